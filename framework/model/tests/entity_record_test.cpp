/*
 * Tests the binary entity records. SaveToStream writes a record, and ReadEntityRecord reads it
 * back given the kind byte. The samples cover each kind with the shared fields filled by
 * SetCommon. The tests compare byte-identical round trips, the base layout field by field, reading
 * version-19 records, StorageSize, the kind registry, and refusal of truncated records or counts
 * that point past the record's end. Record text is stored as CP949 bytes, and any bytes come back
 * unchanged.
 */
#include "framework/model/entities/VyArc.h"
#include "framework/model/entities/VyBezierPointList.h"
#include "framework/model/entities/VyEllipse.h"
#include "framework/model/entities/VyEntityRegistry.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyIntegerList.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/entities/VyPreviewEntity.h"
#include "framework/model/core/VyRecordList.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/core/VyVector.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
QByteArray Record(TVyEntity &e)
{
    TVyMemoryStream s;
    e.SaveToStream(s);
    return s.ToByteArray();
}

// Besides reading, it checks that the reader consumed the whole record, so a field left unread
// shows up in every test.
std::unique_ptr<TVyEntity> ReadBack(uint8_t kind, const QByteArray &bytes)
{
    TVyMemoryStream s(bytes);
    std::unique_ptr<TVyEntity> e = ReadEntityRecord(kind, s);
    EXPECT_EQ(s.Position(), s.Size()) << "record not read to its end";
    return e;
}

// Sets fields every kind shares. The pen, brush, direction-mark and shadow settings apply only
// where the entity has them: a null tool pointer or a failed dynamic_cast skips that part. The two
// 14-byte node associations get distinct bytes, so a swapped or shifted byte changes the record.
void SetCommon(TVyEntity &e)
{
    e.SetID(4711);
    e.SetRecordTag(0xA1B2C3D4u);
    e.SetRecordText(QString::fromUtf8("한강 제방 12"));
    auto nodes = std::make_unique<TVyNodeAssocList>();
    nodes->Flag = 3;
    for (int k = 0; k < 2; ++k) {
        TVyNodeAssoc a;
        for (int i = 0; i < 14; ++i) a.Bytes[i] = uint8_t(k * 20 + i);
        nodes->Add(a);
    }
    e.SetNodeAssocs(std::move(nodes));
    if (TVyPenTool *pen = e.PenTool()) {
        pen->Style = 2;
        pen->Color = 0x00336699;
        pen->Width = -1.5;
        pen->Flow = 1;
    }
    if (TVyBrushTool *brush = e.BrushTool()) {
        brush->Pattern = 7;
        brush->ForeColor = 0x00112233;
        brush->BackColor = clNone;
        brush->FillFactor = 0.5f;
        brush->FillDirection = fdLeftRight;
    }
    if (auto *o = dynamic_cast<TVyOpenedEntity *>(&e)) {
        o->SetDirectionMarks(true);
        o->SetDirectionMarkShape(3);
        o->SetDirectionMarkPositions(5);
    }
    if (auto *c = dynamic_cast<TVyClosedEntity *>(&e)) c->SetShadow(true);
}

std::unique_ptr<TVyEntity> RichPolyline()
{
    auto e = std::make_unique<TVyPolyLine>(2, true);
    e->Points().AddPoints({{0, 0}, {10, 5}, {20, 0}, {30, 5}, {40, 0}, {50, 5}});
    e->ArcSegments().Add(0);
    // One arc segment index and one Bezier segment give the record curve data. These are the 4 * 1
    // and 37 * 1 bytes counted in StorageSizeCountsPartsPointsNodesAndCurves.
    e->SegmentToBezier(3);
    SetCommon(*e);
    return e;
}

std::unique_ptr<TVyEntity> TwoPartPolygon()
{
    auto e = std::make_unique<TVyPolygon>(2, true);
    TVyVector &p = e->Points();
    p.StartNewPart();
    p.AddPoints({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    p.StartNewPart();
    // A second ring of four points makes 5 + 4 = 9 points in two parts.
    p.AddPoints({{2, 2}, {4, 2}, {4, 4}, {2, 2}});
    SetCommon(*e);
    return e;
}

std::unique_ptr<TVyEntity> CurvedPolygon()
{
    auto e = std::make_unique<TVyPolygon>(2, true);
    e->Points().AddPoints({{0, 0}, {10, 0}, {12, 6}, {5, 9}, {-2, 6}, {0, 0}});
    e->ArcSegments().Add(2);
    e->SegmentToBezier(0);
    SetCommon(*e);
    return e;
}

std::unique_ptr<TVyEntity> RoundRectangle()
{
    auto e = std::make_unique<TVyRectangle>(TVyPoint{1, 2}, TVyPoint{11, 8});
    e->SetCornerRadius(1.25);
    e->SetRotangle(0.3);
    SetCommon(*e);
    return e;
}

std::unique_ptr<TVyEntity> PieArc()
{
    auto e = std::make_unique<TVyArc>(TVyPoint{1, 0}, TVyPoint{0, 1}, TVyPoint{-1, 0});
    e->SetKind(1);
    e->SetPointCount(33);
    SetCommon(*e);
    return e;
}

std::unique_ptr<TVyEntity> TurnedEllipse()
{
    auto e = std::make_unique<TVyEllipse>(TVyPoint{5, 5}, TVyPoint{-3, 1});
    e->SetRotangle(-0.75);
    e->SetPointCount(96);
    SetCommon(*e);
    return e;
}

std::unique_ptr<TVyEntity> MapFrame()
{
    auto e = std::make_unique<TVyPreviewEntity>(TVyPoint{5, -1}, TVyPoint{1, -4}, 2, 3);
    e->SetPlottedUnits(3);
    e->SetDrawingUnits(250);
    e->SetPaperUnits(1);
    e->SetPresentation(ppDraft);
    e->SetPrintFrame(false);
    e->SetMapWindow({10, 20, 260, 120});
    SetCommon(*e);
    return e;
}

struct Sample {
    const char *name;
    std::function<std::unique_ptr<TVyEntity>()> make;
};

// Every test that loops over kSamples covers each of these kinds, so a new kind needs a sample
// here.
const Sample kSamples[] = {
    {"polyline with arc and bezier", RichPolyline},
    {"two-part polygon", TwoPartPolygon},
    {"polygon with arc and bezier", CurvedPolygon},
    {"rounded turned rectangle", RoundRectangle},
    {"pie arc", PieArc},
    {"turned ellipse", TurnedEllipse},
    {"map frame", MapFrame},
};
}  // namespace

TEST(EntityRecord, EveryKindRoundTripsByteIdentical)
{
    for (const Sample &s : kSamples) {
        SCOPED_TRACE(s.name);
        std::unique_ptr<TVyEntity> e = s.make();
        const QByteArray first = Record(*e);
        std::unique_ptr<TVyEntity> back = ReadBack(e->EntityID(), first);
        ASSERT_EQ(back->EntityID(), e->EntityID());
        // Writing the read-back entity again must give the same bytes. StoredSize is then the size
        // the read record had, which must match StorageSize.
        EXPECT_EQ(Record(*back), first);
        EXPECT_EQ(back->ID(), 4711);
        EXPECT_EQ(back->RecordTag(), 0xA1B2C3D4u);
        EXPECT_EQ(back->RecordText(), QString::fromUtf8("한강 제방 12"));
        ASSERT_NE(back->NodeAssocs(), nullptr);
        EXPECT_EQ(back->NodeAssocs()->Count(), 2);
        EXPECT_EQ(back->NodeAssocs()->Flag, 3);
        EXPECT_TRUE(back->Points().IsEqual(e->Points()));
        EXPECT_TRUE(back->Extent() == e->Extent());
        EXPECT_EQ(back->StoredSize(), back->StorageSize());
    }
}

TEST(EntityRecord, KindByteWithTheHighFlagReadsTheSameKind)
{
    for (const Sample &s : kSamples) {
        std::unique_ptr<TVyEntity> e = s.make();
        const QByteArray bytes = Record(*e);
        // Setting 0x80 on the kind byte still selects the same class and reads the same record.
        std::unique_ptr<TVyEntity> back = ReadBack(uint8_t(e->EntityID() | 0x80), bytes);
        EXPECT_EQ(back->EntityID(), e->EntityID()) << s.name;
        EXPECT_EQ(Record(*back), bytes) << s.name;
    }
}

TEST(EntityRecord, BaseLayoutOfAPlainPolyline)
{
    TVyPolyLine e(2, true);
    e.Points().AddPoints({{1, 2}, {3, 4}});
    e.SetID(-7);
    e.SetRecordTag(0x01020304);
    e.SetRecordText(QStringLiteral("ab"));
    const QByteArray r = Record(e);
    TVyMemoryStream s(r);
    EXPECT_EQ(s.ReadInt32(), -7);
    // After the ID comes version byte 20, then the tag, the text length and the text bytes.
    EXPECT_EQ(s.ReadByte(), 20);
    EXPECT_EQ(s.ReadUInt32(), 0x01020304u);
    EXPECT_EQ(s.ReadInt32(), 2);
    EXPECT_EQ(s.ReadBytes(2), QByteArray("ab"));
    EXPECT_EQ(s.ReadInt32(), 0);  // one part: no part starts
    EXPECT_EQ(s.ReadInt32(), 2);
    EXPECT_EQ(s.ReadDouble(), 1.0);
    // Skips the first point's Y and both coordinates of the second point.
    s.Seek(3 * 8, soFromCurrent);
    EXPECT_EQ(s.ReadByte(), 0);  // no node associations
    s.Seek(PenRecordSize, soFromCurrent);
    EXPECT_EQ(s.ReadByte(), 0);  // direction-mark flag, shape, positions
    EXPECT_EQ(s.ReadByte(), 0);
    EXPECT_EQ(s.ReadByte(), 0);
    EXPECT_EQ(s.ReadByte(), 0);  // HasCurves
    EXPECT_EQ(s.Remaining(), 0);
    // 16 bytes per point, nothing for one part, no curves.
    EXPECT_EQ(e.StorageSize(), 32);
}

TEST(EntityRecord, DirectionMarkBytesAreFlagShapePositions)
{
    TVyPolyLine e(2, true);
    e.Points().AddPoints({{1, 2}, {3, 4}});
    e.SetDirectionMarks(true);
    e.SetDirectionMarkShape(4);
    e.SetDirectionMarkPositions(6);
    const QByteArray r = Record(e);
    // The record ends with the mark flag 1, shape 4 and positions 6, followed by HasCurves 0.
    EXPECT_EQ(r.right(4), QByteArray("\x01\x04\x06\x00", 4));
}

TEST(EntityRecord, Version19RecordHasNoTextAndKeepsTheCurrentText)
{
    TVyPolygon src(2, true);
    src.Points().AddPoints({{0, 0}, {4, 0}, {4, 3}});
    QByteArray r = Record(src);
    // Turn it into a version-19 record: version byte 19, text field removed.
    r[4] = 19;
    r.remove(9, 4);
    TVyPolygon dst(2, true);
    dst.SetRecordText(QStringLiteral("kept"));
    TVyMemoryStream s(r);
    dst.LoadFromStream(s);
    EXPECT_EQ(s.Remaining(), 0);
    // A version-19 record has no text field, so loading it leaves the entity's current text as it
    // was.
    EXPECT_EQ(dst.RecordText(), QStringLiteral("kept"));
    EXPECT_TRUE(dst.Points().IsEqual(src.Points()));
    // Written again, it becomes a version-20 record with the text.
    TVyMemoryStream out;
    dst.SaveToStream(out);
    EXPECT_EQ(out.Memory()[4], 20);
}

TEST(EntityRecord, StorageSizeCountsPartsPointsNodesAndCurves)
{
    std::unique_ptr<TVyEntity> poly = TwoPartPolygon();
    // 2 part starts, 9 points, 2 node associations.
    EXPECT_EQ(poly->StorageSize(), 4 * 2 + 16 * 9 + 14 * 2 + 4);
    std::unique_ptr<TVyEntity> line = RichPolyline();
    EXPECT_EQ(line->StorageSize(), 16 * 6 + 14 * 2 + 4 + 4 * 1 + 37 * 1);
    // The rectangle's own fields do not count.
    std::unique_ptr<TVyEntity> rect = RoundRectangle();
    EXPECT_EQ(rect->StorageSize(), 16 * 2 + 14 * 2 + 4);
}

TEST(EntityRecord, IsLargerThanStoredAfterGrowing)
{
    TVyPolyLine e(2, true);
    e.Points().AddPoints({{0, 0}, {1, 1}});
    // Before any save or load the stored size is unknown, and the check answers false. After
    // loading, the sizes match until a point is added.
    EXPECT_FALSE(e.IsLargerThanStored());  // stored size unknown
    const QByteArray r = Record(e);
    TVyPolyLine back(2, true);
    TVyMemoryStream s(r);
    back.LoadFromStream(s);
    EXPECT_FALSE(back.IsLargerThanStored());
    back.Points().AddPoint({2, 0});
    EXPECT_TRUE(back.IsLargerThanStored());
}

TEST(EntityRegistry, KindsMapToClassesAndUnknownKindsGiveNone)
{
    EXPECT_NE(TVyEntityClassOf(4), nullptr);
    EXPECT_EQ(TVyEntityClassOf(4), TVyEntityClassOf(132));
    EXPECT_EQ(CreateEntityOfKind(132)->EntityID(), idPolygon);
    // Kinds 3, 5, 6 and 7 each create an entity whose EntityID is that same number.
    for (uint8_t k : {3, 5, 6, 7}) EXPECT_EQ(CreateEntityOfKind(k)->EntityID(), k);
    for (int k : {29, 100, 127, 29 + 128, 255}) {
        EXPECT_EQ(TVyEntityClassOf(uint8_t(k)), nullptr) << k;
        try {
            CreateEntityOfKind(uint8_t(k));
            ADD_FAILURE() << "kind " << k << " created an entity";
        } catch (const EVyError &e) {
            // The message quotes the kind exactly as passed, so 157 is reported as 157, not as 29.
            EXPECT_EQ(std::string(e.what()), "Unknown entity kind " + std::to_string(k));
        }
    }
}

TEST(EntityRecord, EveryTruncationOfARecordRaisesTheReadError)
{
    for (const Sample &s : kSamples) {
        std::unique_ptr<TVyEntity> e = s.make();
        const QByteArray full = Record(*e);
        // Every prefix shorter than the full record, including an empty stream, must raise
        // EVyStreamError rather than return a partly read entity.
        for (int n = 0; n < full.size(); ++n) {
            TVyMemoryStream in(full.constData(), n);
            EXPECT_THROW(ReadEntityRecord(e->EntityID(), in), EVyStreamError)
                << s.name << " cut at " << n;
        }
    }
}

namespace {
// Overwrites the int32 at `offset` of a record.
QByteArray WithInt32(QByteArray r, int offset, int32_t v)
{
    // Writes v low byte first.
    for (int i = 0; i < 4; ++i) r[offset + i] = char((uint32_t(v) >> (8 * i)) & 0xFF);
    return r;
}
}  // namespace

TEST(EntityRecord, CountsBeyondTheRecordAreRefused)
{
    TVyPolyLine e(2, true);
    e.Points().AddPoints({{0, 0}, {1, 1}, {2, 0}});
    e.ArcSegments().Add(0);
    e.SetRecordText(QStringLiteral("t"));
    const QByteArray r = Record(e);
    // The text length follows ID (4), version (1) and tag (4) at offset 9. The part count follows
    // the one-byte text at 14, and the point count is at 18. The record ends with HasCurves,
    // ArcCount, one arc index and BezierCount, so curves is the offset of HasCurves.
    const int textLen = 9, partCount = 14, pointCount = 18;
    const int curves = r.size() - (1 + 4 + 4 + 4);  // HasCurves, ArcCount, index, BezierCount
    struct Case {
        const char *what;
        int offset;
        int32_t value;
    } cases[] = {
        {"text length", textLen, 1000},  {"part count", partCount, 0x40000000},
        {"point count", pointCount, 4},  {"negative point count", pointCount, -1},
        {"arc count", curves + 1, 2},    {"negative arc count", curves + 1, -5},
        {"bezier count", curves + 9, 1},
    };
    // Each case puts a count that is negative or larger than the bytes left. The reader must raise
    // instead of reading past the end or allocating for the count.
    for (const Case &c : cases) {
        TVyMemoryStream in(WithInt32(r, c.offset, c.value));
        EXPECT_THROW(ReadEntityRecord(idPolyline, in), EVyStreamError) << c.what;
    }
}

TEST(EntityRecord, NodeAssociationCountBeyondTheRecordIsRefused)
{
    std::unique_ptr<TVyEntity> e = TwoPartPolygon();
    QByteArray r = Record(*e);
    // The node list follows the flag byte: flag 1, list flag, count.
    const int flagAt = 4 + 1 + 4 + 4 + int(e->RecordTextBytes().size()) + 4 + 4 * 2 + 4 + 16 * 9;
    ASSERT_EQ(r[flagAt], 1);
    TVyMemoryStream in(WithInt32(r, flagAt + 2, 5000));
    EXPECT_THROW(ReadEntityRecord(idPolygon, in), EVyStreamError);
}

TEST(EntityRecord, TextIsStoredAsCp949BytesAndKeptVerbatim)
{
    TVyPolyLine e(2, true);
    e.Points().AddPoints({{0, 0}, {1, 1}});
    e.SetRecordText(QString::fromUtf8("한"));
    // In CP949, 한 is the two bytes C7 D1.
    EXPECT_EQ(e.RecordTextBytes(), QByteArray("\xC7\xD1"));
    // Bytes that are no valid CP949 text still come back unchanged.
    const QByteArray odd("\xFF\x80\x00z", 4);
    // SetRecordTextBytes keeps the raw bytes. The record then carries them unchanged, and writing
    // the read-back entity gives the same record.
    e.SetRecordTextBytes(odd);
    const QByteArray r = Record(e);
    std::unique_ptr<TVyEntity> back = ReadBack(idPolyline, r);
    EXPECT_EQ(back->RecordTextBytes(), odd);
    EXPECT_EQ(Record(*back), r);
}
