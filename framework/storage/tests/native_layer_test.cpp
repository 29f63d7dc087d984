// The native layer file set: header and index bytes, the round trip of
// every stored entity kind through close and reopen, deleting and
// undeleting, records that grow, read-only layers without a tree file,
// and damaged files.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <functional>

#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyArc.h"
#include "framework/model/entities/VyEllipse.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/entities/VyTrueTypeText.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/layers/VyLayerHost.h"
#include "framework/model/spatial/RTree.h"
#include "framework/storage/layers/VyClosePolygonParts.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/storage/layers/VyLayerError.h"
#include "framework/storage/layers/VyLayerInfo.h"

namespace {

// A layer host whose read-only answer is set by the test. It records the modified mark and counts
// visible and selectable change events. Its other callbacks do nothing, and it allows every insert
// and delete.
class TestHost : public TVyLayerHost {
public:
    bool ReadOnlyMap = false;
    bool Modified = false;
    int VisibleEvents = 0;
    int SelectableEvents = 0;
    bool IsReadOnly() const override { return ReadOnlyMap; }
    void SetModified(bool v) override { Modified = v; }
    std::vector<TVySelection *> ViewSelections() override { return {}; }
    void DoBeforeOpenLayer(const QString &) override {}
    void DoBeforeCloseLayer(const QString &) override {}
    void DoAfterDeleteLayer(void *, const QString &) override {}
    void DoSelectableLayerChange(void *, const QString &) override { ++SelectableEvents; }
    void DoVisibleLayerChange(void *, const QString &) override { ++VisibleEvents; }
    bool DoBeforeInsertEntity(TVyBaseLayer *, TVyEntity *) override { return true; }
    void DoAfterInsertEntity(TVyBaseLayer *, int32_t) override {}
    bool DoBeforeDeleteEntity(TVyBaseLayer *, int32_t) override { return true; }
    void DoAfterDeleteEntity(TVyBaseLayer *, int32_t) override {}
    void DoEntityChanged(TVyBaseLayer *, int32_t) override {}
};

// A failed open is recorded as a test failure but still returns, giving an empty array.
QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Reads a value of type T at a byte offset. memcpy avoids a misaligned access into the array, and
// the bytes are taken in host order.
template <typename T> T At(const QByteArray &b, int off)
{
    T v;
    std::memcpy(&v, b.constData() + off, sizeof(T));
    return v;
}

// The entity's serialized form. A stored record carries exactly these bytes after its six-byte
// prefix, as the first-entity test checks.
QByteArray Record(TVyEntity &e)
{
    TVyMemoryStream s;
    e.SaveToStream(s);
    return s.ToByteArray();
}

std::unique_ptr<TVyEntity> Polyline(std::initializer_list<TVyPoint> pts)
{
    auto e = std::make_unique<TVyPolyLine>(2, true);
    for (const TVyPoint &p : pts) e->Points().AddPoint(p);
    return e;
}

// One entity of every stored kind there is, Korean record text included.
std::vector<std::unique_ptr<TVyEntity>> AllKinds()
{
    std::vector<std::unique_ptr<TVyEntity>> v;
    v.push_back(Polyline({{0, 0}, {10, 5}, {20, 0}}));
    auto pg = std::make_unique<TVyPolygon>(2, true);
    pg->Points().AddPoints({{0, 0}, {10, 0}, {12, 6}, {5, 9}, {0, 0}});
    v.push_back(std::move(pg));
    v.push_back(std::make_unique<TVyRectangle>(TVyPoint{1, 2}, TVyPoint{11, 8}));
    v.push_back(std::make_unique<TVyArc>(TVyPoint{1, 0}, TVyPoint{0, 1}, TVyPoint{-1, 0}));
    v.push_back(std::make_unique<TVyEllipse>(TVyPoint{5, 5}, TVyPoint{-3, 1}));
    v.push_back(std::make_unique<TVyTrueTypeText>(TVyPoint{100, 200},
                                                  QString::fromUtf8("금강 제방"), 2.5, 0));
    // The record text includes the entity's kind number, so each record's text differs.
    for (auto &e : v) e->SetRecordText(QString::fromUtf8("한강 수위표 %1").arg(e->EntityID()));
    return v;
}

// Each Fixture has its own temporary folder, so the RIVER layer files never collide between tests
// or cases. Make only constructs a layer on RIVER.VD2; Create writes a new file set and opens it.
struct Fixture {
    QTemporaryDir dir;
    TestHost host;
    TVyBaseLayers layers{&host};
    QString base() const { return dir.filePath("RIVER"); }
    std::unique_ptr<TVyLayer> Make()
    {
        auto l = std::make_unique<TVyLayer>(&layers, base() + ".VD2");
        return l;
    }
    std::unique_ptr<TVyLayer> Create()
    {
        auto l = Make();
        l->CreateFiles(base(), false, 0, 0);
        l->Open();
        return l;
    }
};

TEST(NativeLayer, NewLayerHeaderAndIndexBytes)
{
    Fixture f;
    {
        auto l = f.Create();
        ASSERT_TRUE(l->GetActive());
    }
    const QByteArray d = FileBytes(f.base() + ".VD2");
    const QByteArray x = FileBytes(f.base() + ".VX2");
    // A new data file is a 325-byte header, and a new index file is a 38-byte header, with no
    // records in either.
    ASSERT_EQ(d.size(), 325);
    ASSERT_EQ(x.size(), 38);
    // Each row gives an offset, a width in bytes and the expected value, compared as a double. The
    // extent doubles at 8 to 32 start at 1e100 for the minima and -1e100 for the maxima.
    struct Field {
        int off;
        int size;
        double want;
    } fields[] = {
        {0, 2, 8003},    {2, 2, 200}, {4, 4, 0},     {8, 8, 1e100}, {16, 8, 1e100}, {24, 8, -1e100},
        {32, 8, -1e100}, {40, 4, 0},  {44, 1, 1},    {45, 1, 1},    {46, 1, 0},     {47, 1, 0},
        {48, 1, 1},      {49, 1, 0},  {50, 1, 0},    {51, 1, 0},    {53, 1, 0},     {54, 4, 0},
        {58, 1, 0},      {106, 1, 1}, {107, 4, 1.0}, {211, 1, 0},   {217, 8, 0},
    };
    for (const Field &fd : fields) {
        double got = 0;
        switch (fd.size) {
        case 1: got = uint8_t(d[fd.off]); break;
        case 2: got = At<int16_t>(d, fd.off); break;
        // Offset 107 is the one 4-byte field read as a float; the other 4-byte fields are read as
        // int32.
        case 4: got = fd.off == 107 ? At<float>(d, fd.off) : At<int32_t>(d, fd.off); break;
        case 8: got = At<double>(d, fd.off); break;
        }
        EXPECT_EQ(got, fd.want) << "header offset " << fd.off;
    }
    // Bytes 225 to 324 of a new header are all zero.
    for (int i = 225; i < 325; ++i) EXPECT_EQ(d[i], 0) << "reserved byte " << i;
    EXPECT_EQ(At<int16_t>(x, 0), 8204);
    EXPECT_EQ(At<int16_t>(x, 2), 200);
    EXPECT_EQ(At<int32_t>(x, 4), 0);
    for (int i = 8; i < 38; ++i) EXPECT_EQ(x[i], 0);
}

TEST(NativeLayer, FirstEntityFillsSlotOneAndIdentifierOne)
{
    Fixture f;
    auto l = f.Create();
    auto e = Polyline({{1, 2}, {3, 7}});
    ASSERT_EQ(l->AddEntity(e.get()), 1);
    EXPECT_EQ(e->ID(), 1);
    EXPECT_EQ(l->Header().LastEntityID(), 1);
    l.reset();
    const QByteArray x = FileBytes(f.base() + ".VX2");
    const QByteArray d = FileBytes(f.base() + ".VD2");
    // 76 bytes are the 38-byte header plus one 38-byte slot. The slot holds an int32 data offset
    // at 38, the kind byte at 42, and the extent doubles at 43, 51, 59 and 67 (1, 2, 3, 7 for the
    // points (1,2) and (3,7)), with a zero byte at 75.
    ASSERT_EQ(x.size(), 76);
    // The index header's int32 at offset 4 counts the slots.
    EXPECT_EQ(At<int32_t>(x, 4), 1);
    EXPECT_EQ(At<int32_t>(x, 38), 325);
    EXPECT_EQ(uint8_t(x[42]), idPolyline);
    EXPECT_EQ(At<double>(x, 43), 1.0);
    EXPECT_EQ(At<double>(x, 51), 2.0);
    EXPECT_EQ(At<double>(x, 59), 3.0);
    EXPECT_EQ(At<double>(x, 67), 7.0);
    EXPECT_EQ(x[75], 0);
    // The record starts where the slot points, at 325, just after the header. It holds an int32
    // end offset (here the file size, since it is the only record), a deleted byte at 329, the
    // kind at 330, and the serialized entity from 331 on.
    EXPECT_EQ(At<int32_t>(d, 325), d.size());
    EXPECT_EQ(d[329], 0);
    EXPECT_EQ(uint8_t(d[330]), idPolyline);
    EXPECT_EQ(d.mid(331), Record(*e));
    // The data header now holds count 1 and the extent: minimum x 1.0 at offset 8 and maximum y
    // 7.0 at offset 32.
    EXPECT_EQ(At<int32_t>(d, 4), 1);
    EXPECT_EQ(At<double>(d, 8), 1.0);
    EXPECT_EQ(At<double>(d, 32), 7.0);
}

TEST(NativeLayer, EveryKindRoundTripsReadOnlyAndReadWrite)
{
    Fixture f;
    auto kinds = AllKinds();
    std::vector<QByteArray> records;
    {
        auto l = f.Create();
        for (auto &e : kinds) {
            ASSERT_GT(l->AddEntity(e.get()), 0) << int(e->EntityID());
            records.push_back(Record(*e));
        }
    }
    // The Korean record text is stored as CP949 bytes.
    const QByteArray d0 = FileBytes(f.base() + ".VD2");
    EXPECT_TRUE(d0.contains(QByteArray("\xC7\xD1\xB0\xAD", 4))) << "CP949 of 한강";
    EXPECT_TRUE(d0.contains(QByteArray("\xB1\xDD\xB0\xAD", 4))) << "CP949 of 금강";
    const QByteArray x0 = FileBytes(f.base() + ".VX2");
    const QByteArray r0 = FileBytes(f.base() + ".RX2");

    // The layer is reopened once read-only and once read-write; neither pass may change any of the
    // three files.
    for (bool ro : {true, false}) {
        f.host.ReadOnlyMap = ro;
        auto l = f.Make();
        l->Open();
        ASSERT_TRUE(l->GetActive());
        ASSERT_EQ(l->GetRecordCount(), int(kinds.size()));
        int n = 0;
        for (l->First(); !l->Eof(); l->Next(), ++n) {
            // Records come back in insertion order, so record n+1 matches kinds[n].
            EXPECT_EQ(l->RecEntityID(), kinds[size_t(n)]->EntityID());
            auto back = l->RecLoadEntity();
            ASSERT_TRUE(back);
            EXPECT_EQ(Record(*back), records[size_t(n)]) << "record " << n + 1;
            // The text entity's record carries no record text of its own.
            if (back->EntityID() != idTrueTypeText) {
                EXPECT_EQ(back->RecordText(), kinds[size_t(n)]->RecordText());
            }
        }
        EXPECT_EQ(n, int(kinds.size()));
        std::vector<int32_t> hits;
        // A small window around the text's anchor (100, 200) must find record 6, the text entity,
        // through the tree.
        l->RTree->Search(0, TVyRect{99, 199, 101, 201}, true, 100, hits);
        EXPECT_NE(std::find(hits.begin(), hits.end(), 6), hits.end()) << "text found by window";
        l.reset();
        // With no edit made, closing writes nothing in either mode.
        EXPECT_EQ(FileBytes(f.base() + ".VD2"), d0) << "ro=" << ro;
        EXPECT_EQ(FileBytes(f.base() + ".VX2"), x0) << "ro=" << ro;
        EXPECT_EQ(FileBytes(f.base() + ".RX2"), r0) << "ro=" << ro;
    }

    // Deleting and undeleting gives back the data and index bytes.
    f.host.ReadOnlyMap = false;
    {
        auto l = f.Make();
        l->Open();
        // Record 3 is the rectangle; once it is deleted, it no longer loads.
        l->DeleteEntity(3);
        EXPECT_FALSE(l->LoadEntityWithRecno(3));
        l->DeleteEntity(3);  // already deleted: nothing
        l->UndeleteEntity(3);
        l->UndeleteEntity(3);  // not deleted: nothing
        auto back = l->LoadEntityWithRecno(3);
        ASSERT_TRUE(back);
        EXPECT_EQ(Record(*back), records[2]);
    }
    // After the undelete and the close, both files match the originals byte for byte.
    EXPECT_EQ(FileBytes(f.base() + ".VD2"), d0);
    EXPECT_EQ(FileBytes(f.base() + ".VX2"), x0);
}

TEST(NativeLayer, DeleteShrinksAndUndeleteGrowsTheExtent)
{
    Fixture f;
    auto l = f.Create();
    auto a = Polyline({{0, 0}, {1, 1}});
    auto b = Polyline({{100, 100}, {200, 300}});
    l->AddEntity(a.get());
    l->AddEntity(b.get());
    // The header extent spans both lines.
    EXPECT_EQ(l->Header().Extension(), (TVyRect{0, 0, 200, 300}));
    l->DeleteEntity(2);
    // Deleting record 2 recomputes the extent from the remaining record, (0,0)-(1,1), instead of
    // keeping the old bounds.
    EXPECT_EQ(l->Header().Extension(), (TVyRect{0, 0, 1, 1}));
    l->UndeleteEntity(2);
    EXPECT_EQ(l->Header().Extension(), (TVyRect{0, 0, 200, 300}));
    EXPECT_TRUE(l->Modified());
    l.reset();
    const QByteArray d = FileBytes(f.base() + ".VD2");
    // The data header's maximum y at offset 32 shows that the restored 300 was written on close.
    EXPECT_EQ(At<double>(d, 32), 300.0) << "the grown extent reaches the file";
}

TEST(NativeLayer, GrownRecordMovesToTheEndAndShrunkStaysInPlace)
{
    Fixture f;
    auto l = f.Create();
    auto first = Polyline({{0, 0}, {1, 1}});
    auto second = Polyline({{5, 5}, {6, 6}, {7, 5}});
    l->AddEntity(first.get());
    l->AddEntity(second.get());
    const QByteArray secondRec = Record(*second);
    // Slot 1's data offset before the update, used afterwards to find the old copy's deleted byte.
    const int32_t offset1 = l->ReadSlot(1).Offset;

    // A fresh entity knows nothing of the stored size: the layer must.
    auto bigger = Polyline({{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}});
    // Gives the replacement the identifier of the record it replaces.
    bigger->SetID(first->ID());
    const int64_t endBefore = FileBytes(f.base() + ".VD2").size();
    l->UpdateEntity(1, bigger.get(), nullptr);
    const TVyLayer::TSlot moved = l->ReadSlot(1);
    // Five points do not fit in the space record 1's two points took. The record is therefore
    // written at the data file's former end, slot 1 points there, and its extent becomes
    // (0,0)-(4,1).
    EXPECT_EQ(moved.Offset, endBefore);
    EXPECT_EQ(moved.Extent, (TVyRect{0, 0, 4, 1}));
    auto back2 = l->LoadEntityWithRecno(2);
    ASSERT_TRUE(back2);
    EXPECT_EQ(Record(*back2), secondRec) << "the next record is intact";
    auto back1 = l->LoadEntityWithRecno(1);
    ASSERT_TRUE(back1);
    EXPECT_EQ(Record(*back1), Record(*bigger));
    l.reset();
    const QByteArray d = FileBytes(f.base() + ".VD2");
    // Byte 4 of a record is its deleted flag; the abandoned copy of record 1 has it set to 1.
    EXPECT_EQ(d[offset1 + 4], 1) << "the old record is marked deleted";

    auto l2 = f.Make();
    l2->Open();
    auto smaller = Polyline({{0, 0}, {2, 2}});
    smaller->SetID(first->ID());
    l2->UpdateEntity(1, smaller.get(), nullptr);
    // Two points fit in the space the five-point record took, so the update writes at the same
    // offset.
    EXPECT_EQ(l2->ReadSlot(1).Offset, moved.Offset) << "rewritten in place";
    auto back = l2->LoadEntityWithRecno(1);
    ASSERT_TRUE(back);
    EXPECT_EQ(Record(*back), Record(*smaller));
}

TEST(NativeLayer, ReadOnlyWithoutTreeFileBuildsTheTreeInMemory)
{
    Fixture f;
    {
        auto l = f.Create();
        auto a = Polyline({{0, 0}, {1, 1}});
        auto b = Polyline({{50, 50}, {60, 60}});
        l->AddEntity(a.get());
        l->AddEntity(b.get());
    }
    ASSERT_TRUE(QFile::remove(f.base() + ".RX2"));
    f.host.ReadOnlyMap = true;
    auto l = f.Make();
    // A read-only layer with no tree file builds its tree from the slots in memory. The window
    // (40,40)-(70,70) covers only record 2.
    l->Open();
    ASSERT_TRUE(l->RTree);
    std::vector<int32_t> hits;
    l->RTree->Search(0, TVyRect{40, 40, 70, 70}, true, 100, hits);
    EXPECT_EQ(hits, std::vector<int32_t>{2});
    l.reset();
    EXPECT_FALSE(QFile::exists(f.base() + ".RX2")) << "a read-only layer writes no file";
}

TEST(NativeLayer, LockedOrReadOnlyRefusesEdits)
{
    Fixture f;
    auto l = f.Create();
    // With the header's locked byte set, AddEntity refuses the entity and returns 0.
    l->Header().SetByte(TVyLayerHeader::oLocked, 1);
    auto a = Polyline({{0, 0}, {1, 1}});
    EXPECT_EQ(l->AddEntity(a.get()), 0);
    l->Header().SetByte(TVyLayerHeader::oLocked, 0);
    l.reset();
    // The index is still just its 38-byte header, so the refused add wrote no slot.
    EXPECT_EQ(FileBytes(f.base() + ".VX2").size(), 38);
    f.host.ReadOnlyMap = true;
    auto r = f.Make();
    r->Open();
    // A read-only map refuses adds the same way.
    EXPECT_EQ(r->AddEntity(a.get()), 0);
    EXPECT_THROW(r->SetRecno(1), EVyError);
}

TEST(NativeLayer, DamagedFilesRaiseTheLayerError)
{
    // onOpen says whether Open itself finds the damage, or only reading slot 2's record does.
    struct Case {
        const char *name;
        std::function<void(QByteArray &d, QByteArray &x)> damage;
        bool onOpen;
    } cases[] = {
        {"data shorter than its header", [](QByteArray &d, QByteArray &) { d.truncate(100); },
         true},
        {"wrong file id", [](QByteArray &d, QByteArray &) { d[0] = 1; }, true},
        {"count beyond the index",
         [](QByteArray &d, QByteArray &) {
             // Offset 4 of the data header is the record count; 1000 exceeds the two slots the
             // index holds.
             int32_t n = 1000;
             std::memcpy(d.data() + 4, &n, 4);
         },
         true},
        {"negative count",
         [](QByteArray &d, QByteArray &) {
             int32_t n = -5;
             std::memcpy(d.data() + 4, &n, 4);
         },
         true},
        {"slot offset past the end",
         [](QByteArray &, QByteArray &x) {
             // Offset 76 is slot 2's data offset, just after the 38-byte header and the 38-byte
             // slot 1.
             int32_t o = 1 << 30;
             std::memcpy(x.data() + 76, &o, 4);
         },
         false},
        {"slot offset inside the header",
         [](QByteArray &, QByteArray &x) {
             // An offset of 10 points inside the 325-byte header.
             int32_t o = 10;
             std::memcpy(x.data() + 76, &o, 4);
         },
         false},
        {"end offset past the end",
         [](QByteArray &d, QByteArray &x) {
             // A record's first int32 is its end offset; this one points 100 bytes beyond the
             // file.
             const int32_t off = At<int32_t>(x, 76);
             int32_t e = d.size() + 100;
             std::memcpy(d.data() + off, &e, 4);
         },
         false},
        {"end offset before the record",
         [](QByteArray &d, QByteArray &x) {
             const int32_t off = At<int32_t>(x, 76);
             // An end 2 bytes after the start lies inside the record's six-byte prefix.
             int32_t e = off + 2;
             std::memcpy(d.data() + off, &e, 4);
         },
         false},
        {"truncated record", [](QByteArray &d, QByteArray &) { d.chop(5); }, false},
        {"kind differs from the slot",
         [](QByteArray &d, QByteArray &x) { d[At<int32_t>(x, 76) + 5] = char(idEllipse); }, false},
        {"record shorter than its kind needs",
         [](QByteArray &d, QByteArray &x) {
             const int32_t off = At<int32_t>(x, 76);
             // An end 8 bytes after the start leaves two body bytes, too few for a polyline
             // record.
             int32_t e = off + 8;
             std::memcpy(d.data() + off, &e, 4);
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        {
            auto l = f.Create();
            auto a = Polyline({{0, 0}, {1, 1}});
            auto b = Polyline({{2, 2}, {3, 3}, {4, 2}});
            l->AddEntity(a.get());
            l->AddEntity(b.get());
        }
        QByteArray d = FileBytes(f.base() + ".VD2"), x = FileBytes(f.base() + ".VX2");
        c.damage(d, x);
        WriteBytes(f.base() + ".VD2", d);
        WriteBytes(f.base() + ".VX2", x);
        // Removing the tree file makes Open rebuild the tree from the slots, so slot damage may
        // surface during Open.
        QFile::remove(f.base() + ".RX2");
        // Read-only, so the final check can require the files to equal the damaged bytes.
        f.host.ReadOnlyMap = true;
        auto l = f.Make();
        if (c.onOpen) {
            EXPECT_THROW(l->Open(), EVyLayerError);
            EXPECT_FALSE(l->GetActive());
        } else {
            // The broken record is slot 2: its tree entry is built on open
            // from the slot, reading the record raises.
            try {
                l->Open();
            } catch (const EVyLayerError &) {
                continue;  // the slot itself was refused while building the tree
            }
            EXPECT_THROW(l->LoadEntityWithRecno(2), EVyLayerError);
            auto ok = l->LoadEntityWithRecno(1);
            EXPECT_TRUE(ok) << "the sound record still reads";
        }
        EXPECT_EQ(FileBytes(f.base() + ".VD2"), d) << "nothing written";
    }
}

TEST(NativeLayer, LayerInfoSettersFollowTheHeaderRules)
{
    Fixture f;
    auto l = f.Create();
    TVyBaseLayerInfo &info = *l->LayerInfo();
    // Both marks are cleared first, so each setter's effect on them can be seen.
    l->SetModified(false);
    f.host.Modified = false;

    info.SetVisible(true);  // unchanged: no event, no mark
    info.SetSelectable(true);
    EXPECT_EQ(f.host.VisibleEvents + f.host.SelectableEvents, 0);
    EXPECT_FALSE(l->Modified());
    // A real change fires one visible event, marks both the layer and the host modified, and
    // clears the header's visible byte.
    info.SetVisible(false);
    EXPECT_EQ(f.host.VisibleEvents, 1);
    EXPECT_TRUE(l->Modified());
    EXPECT_TRUE(f.host.Modified);
    EXPECT_EQ(l->Header().Byte(TVyLayerHeader::oVisible), 0);

    l->SetModified(false);
    info.SetLocked(false);  // marks even when unchanged
    EXPECT_TRUE(l->Modified());

    // While coordinate system 1 is set, the units read 21 and the units setter has no effect.
    // After the switch to 0 the setter takes hold.
    info.SetCoordSystem(1);
    EXPECT_EQ(info.GetCoordsUnits(), 21);
    info.SetCoordsUnits(TVyCoordsUnits(5));
    EXPECT_EQ(info.GetCoordsUnits(), 21);
    info.SetCoordSystem(0);
    EXPECT_EQ(info.GetCoordsUnits(), 21);
    info.SetCoordsUnits(TVyCoordsUnits(5));
    EXPECT_EQ(info.GetCoordsUnits(), 5);

    // The fixed text size is kept as the header's text screen size.
    info.SetTextFixedSize(200);
    EXPECT_EQ(l->Header().TextScreenSize(), 200);
    EXPECT_EQ(info.GetTextFixedSize(), 200);

    l->SetModified(false);
    info.SetDisplayOption2(7);  // stored without a mark
    info.SetFloatSetting(2.5);
    EXPECT_FALSE(l->Modified());
    EXPECT_EQ(l->Header().Byte(212), 7);
    // The two values land in header byte 212 and in the value at offset 217.
    EXPECT_EQ(l->Header().LayerValue217(), 2.5);

    EXPECT_TRUE(info.GetUseRTree());
    l->SetActive(false);
    EXPECT_FALSE(info.GetUseRTree()) << "no tree while closed";
}

TEST(NativeLayer, PolygonPartsAreClosedBeforeStoring)
{
    // Two open parts gain one point each; closed ones and polylines stay.
    auto two = std::make_unique<TVyPolygon>(2, true);
    two->Points().AddPoints({{0, 0}, {4, 0}, {4, 4}});
    two->Points().StartNewPart();
    two->Points().AddPoints({{10, 10}, {12, 10}, {12, 12}});
    ClosePolygonParts(two.get());
    const TVyVector &v = two->Points();
    // Each three-point part gets its first point appended. Part 0 becomes indexes 0 to 3, with
    // (0,0) at 3; part 1 starts at 4, with (10,10) at 7. PartRange reports its last as 8, one past
    // the final index.
    ASSERT_EQ(v.Count(), 8);
    EXPECT_EQ(v[3], (TVyPoint{0, 0}));
    EXPECT_EQ(v[7], (TVyPoint{10, 10}));
    int32_t first = 0, last = 0;
    v.PartRange(1, first, last);
    EXPECT_EQ(first, 4);
    EXPECT_EQ(last, 8);

    auto closed = std::make_unique<TVyPolygon>(2, true);
    // The last point is 1e-7 from the first, which counts as closed, so no point is added.
    closed->Points().AddPoints({{0, 0}, {4, 0}, {4, 4}, {1e-7, 0}});
    ClosePolygonParts(closed.get());
    EXPECT_EQ(closed->Points().Count(), 4);

    auto line = Polyline({{0, 0}, {4, 0}, {4, 4}});
    ClosePolygonParts(line.get());
    // A polyline keeps its points.
    EXPECT_EQ(line->Points().Count(), 3);

    Fixture f;
    auto l = f.Create();
    auto open = std::make_unique<TVyPolygon>(2, true);
    open->Points().AddPoints({{0, 0}, {4, 0}, {4, 4}});
    // AddEntity closes the open polygon before storing it, so its three points read back as four.
    ASSERT_EQ(l->AddEntity(open.get()), 1);
    auto back = l->LoadEntityWithRecno(1);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Points().Count(), 4);
}

}  // namespace
