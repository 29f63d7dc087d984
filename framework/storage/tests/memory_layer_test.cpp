// The memory layer: records, deletion and pack, the ".VC2" stream form
// (read back by an independent parser of the bytes), window and entity
// filters, the drawing-order moves, and files that must not be lost.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstring>

#include "framework/model/core/VyIntegerList.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyEntityRegistry.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/entities/VyTrueTypeText.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/layers/VyLayerHost.h"
#include "framework/model/spatial/RTree.h"
#include "framework/storage/layers/VyLayerError.h"
#include "framework/storage/layers/VyMemoryLayer.h"

namespace {

// Fake host: ReadOnlyMap and Veto make the layer refuse changes, Modified holds the last value
// passed to SetModified, and Renumbered counts DoRecordsRenumbered calls.
class TestHost : public TVyLayerHost {
public:
    bool ReadOnlyMap = false;
    bool Modified = false;
    int Renumbered = 0;
    bool Veto = false;
    bool IsReadOnly() const override { return ReadOnlyMap; }
    void SetModified(bool v) override { Modified = v; }
    std::vector<TVySelection *> ViewSelections() override { return {}; }
    void DoBeforeOpenLayer(const QString &) override {}
    void DoBeforeCloseLayer(const QString &) override {}
    void DoAfterDeleteLayer(void *, const QString &) override {}
    void DoSelectableLayerChange(void *, const QString &) override {}
    void DoVisibleLayerChange(void *, const QString &) override {}
    bool DoBeforeInsertEntity(TVyBaseLayer *, TVyEntity *) override { return !Veto; }
    void DoAfterInsertEntity(TVyBaseLayer *, int32_t) override {}
    bool DoBeforeDeleteEntity(TVyBaseLayer *, int32_t) override { return true; }
    void DoAfterDeleteEntity(TVyBaseLayer *, int32_t) override {}
    void DoEntityChanged(TVyBaseLayer *, int32_t) override {}
    void DoRecordsRenumbered(TVyBaseLayer *) override { ++Renumbered; }
};

QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    // A failed open records a non-fatal failure and the function returns an empty array, so the
    // calling test goes on.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // ASSERT in a helper returning void only leaves this helper on failure, not the calling test.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

template <typename T> T At(const QByteArray &b, int off)
{
    T v;
    // memcpy reads a T at any byte offset without alignment needs, in the host's byte order.
    std::memcpy(&v, b.constData() + off, sizeof(T));
    return v;
}

std::unique_ptr<TVyEntity> Box(double x1, double y1, double x2, double y2)
{
    // The caller owns the box and passes .get() to AddEntity, which keeps its own copy.
    return std::make_unique<TVyRectangle>(TVyPoint{x1, y1}, TVyPoint{x2, y2});
}

struct Fixture {
    QTemporaryDir dir;
    TestHost host;
    // Declared after host because it is built with &host; members are destroyed in reverse order,
    // so layers goes before host.
    TVyBaseLayers layers{&host};
    QString base() const { return dir.filePath("SCRATCH"); }
    std::unique_ptr<TVyMemoryLayer> Make()
    {
        // The layer is made from the path with ".VC2", while FileName() reports base() without it,
        // as the first test checks.
        return std::make_unique<TVyMemoryLayer>(&layers, base() + ".VC2");
    }
    std::unique_ptr<TVyMemoryLayer> Create()
    {
        auto l = Make();
        // The last argument shows up as oCoordsUnits = 2 in the written header, as checked in the
        // first test.
        l->CreateFiles(base(), true, true, 3, 2);
        l->Open();
        return l;
    }
    // Three boxes: 1 and 2 overlap, 3 lies apart.
    std::unique_ptr<TVyMemoryLayer> Three()
    {
        auto l = Create();
        l->AddEntity(Box(0, 0, 10, 10).get());
        l->AddEntity(Box(5, 5, 15, 15).get());
        l->AddEntity(Box(100, 100, 110, 110).get());
        return l;
    }
};

std::vector<int32_t> Found(TVyMemoryLayer &l, const TVyRect &r)
{
    std::vector<int32_t> v;
    // Returns whatever record numbers the tree search fills in for boxes meeting r.
    l.RTree->Search(0, r, true, 10, v);
    return v;
}

std::vector<int32_t> Walk(TVyMemoryLayer &l)
{
    std::vector<int32_t> v;
    for (l.First(); !l.Eof(); l.Next()) v.push_back(l.GetRecno());
    return v;
}

// Parses ".VC2" bytes on its own: header fields, then kind + record.
struct Parsed {
    int16_t fileID = 0;
    int32_t count = 0;
    std::vector<std::unique_ptr<TVyEntity>> entities;
};

// Reads the file id at offset 0 and the record count at offset 4, then from offset 325, the header
// size, one kind byte followed by one entity record per count. Any bytes left over fail the test.
Parsed Parse(const QByteArray &b)
{
    Parsed p;
    p.fileID = At<int16_t>(b, 0);
    p.count = At<int32_t>(b, 4);
    TVyMemoryStream s(b.constData() + 325, b.size() - 325);
    for (int i = 0; i < p.count; ++i) {
        const uint8_t kind = s.ReadByte();
        p.entities.push_back(ReadEntityRecord(kind, s));
    }
    EXPECT_EQ(s.Remaining(), 0);
    return p;
}

TEST(MemoryLayer, NewLayerHeaderAndCreatedFile)
{
    Fixture f;
    auto l = f.Make();
    EXPECT_FALSE(l->GetActive());
    const TVyLayerHeader &h = l->Header();
    // Header values exist before any file is created: file id 8003, version 200, in memory,
    // visible and selectable, with no tree yet.
    EXPECT_EQ(h.FileID(), 8003);
    EXPECT_EQ(h.Version(), 200);
    EXPECT_EQ(h.Byte(TVyLayerHeader::oInMemory), 1);
    EXPECT_EQ(h.Byte(TVyLayerHeader::oVisible), 1);
    EXPECT_EQ(h.Byte(TVyLayerHeader::oSelectable), 1);
    EXPECT_EQ(h.Byte(TVyLayerHeader::oHasRTree), 0);
    EXPECT_EQ(l->Name(), "SCRATCH.VC2");
    EXPECT_EQ(l->FileName(), f.base());
    // CreateFiles replaces an existing file with the header alone.
    WriteBytes(f.base() + ".VC2", QByteArray(1000, 'x'));
    l->CreateFiles(f.base(), true, true, 3, 2);
    const QByteArray b = FileBytes(f.base() + ".VC2");
    ASSERT_EQ(b.size(), 325);
    EXPECT_EQ(At<int16_t>(b, 0), 8003);
    EXPECT_EQ(At<int32_t>(b, 4), 0);
    EXPECT_EQ(b[TVyLayerHeader::oHasRTree], 1);
    EXPECT_EQ(b[TVyLayerHeader::oHasTable], 0);
    EXPECT_EQ(b[TVyLayerHeader::oDirectPaint], 0);
    EXPECT_EQ(b[TVyLayerHeader::oCoordsUnits], 2);
    EXPECT_EQ(b[TVyLayerHeader::oCoordSystem], 0);
    EXPECT_EQ(b[TVyLayerHeader::oInMemory], 1);
    // Bytes 225 to 324 of a new header are all zero.
    for (int i = 225; i < 325; ++i) EXPECT_EQ(b[i], 0) << i;
    EXPECT_TRUE(l->Modified());
}

TEST(MemoryLayer, AddKeepsACopyAndNumbersIdentifiers)
{
    Fixture f;
    auto l = f.Create();
    auto e = Box(1, 2, 3, 4);
    // Adding the same entity twice gives two records with identifiers 1 and 2, and the stored
    // entity is a different object from the argument.
    ASSERT_EQ(l->AddEntity(e.get()), 1);
    ASSERT_EQ(l->AddEntity(e.get()), 2);
    EXPECT_EQ(l->EntityWithRecno(1)->ID(), 1);
    EXPECT_EQ(l->EntityWithRecno(2)->ID(), 2);
    EXPECT_NE(l->EntityWithRecno(1), e.get());
    EXPECT_EQ(l->Header().LastEntityID(), 2);
    EXPECT_EQ(l->Header().RecordCount(), 2);
    EXPECT_EQ(l->Header().Extension(), (TVyRect{1, 2, 3, 4}));
    // LoadEntityWithRecno hands back a new owned copy, distinct from the entity the layer keeps.
    auto copy = l->LoadEntityWithRecno(2);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), l->EntityWithRecno(2));
    // The query 0,0,5,5 meets both identical boxes 1,2,3,4.
    EXPECT_EQ(Found(*l, {0, 0, 5, 5}), (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(f.host.Modified);
}

TEST(MemoryLayer, RefusedAdditionsLeaveTheIdentifierCounter)
{
    // Each case makes AddEntity refuse: it returns 0, adds no record and leaves LastEntityID at 0,
    // so the next accepted addition still gets identifier 1.
    struct Case {
        const char *name;
        bool readOnly, locked, veto;
    } cases[] = {{"read-only map", true, false, false},
                 {"locked layer", false, true, false},
                 {"vetoed", false, false, true}};
    for (const Case &c : cases) {
        Fixture f;
        auto l = f.Create();
        f.host.ReadOnlyMap = c.readOnly;
        f.host.Veto = c.veto;
        l->Header().SetByte(TVyLayerHeader::oLocked, c.locked ? 1 : 0);
        EXPECT_EQ(l->AddEntity(Box(0, 0, 1, 1).get()), 0) << c.name;
        EXPECT_EQ(l->Header().LastEntityID(), 0) << c.name;
        EXPECT_EQ(l->GetRecordCount(), 0) << c.name;
    }
}

TEST(MemoryLayer, DeletedRecordIsKeptUntilPackAndNotWritten)
{
    Fixture f;
    auto l = f.Three();
    // Deletion only marks: the count stays 3, EntityWithRecno gives null for the record and the
    // tree no longer finds it.
    l->DeleteEntity(2);
    EXPECT_EQ(l->GetRecordCount(), 3);
    l->SetRecno(2);
    EXPECT_TRUE(l->RecIsDeleted());
    EXPECT_EQ(l->EntityWithRecno(2), nullptr);
    EXPECT_TRUE(l->RecountAndHasDeleted());
    EXPECT_EQ(Found(*l, {0, 0, 200, 200}), (std::vector<int32_t>{1, 3}));
    // SaveToStream writes only live records, here identifiers 1 and 3 with a count of 2, while the
    // in-memory header still counts 3.
    TVyMemoryStream s;
    l->SaveToStream(s);
    const Parsed p = Parse(s.ToByteArray());
    EXPECT_EQ(p.count, 2);
    ASSERT_EQ(p.entities.size(), 2u);
    EXPECT_EQ(p.entities[0]->ID(), 1);
    EXPECT_EQ(p.entities[1]->ID(), 3);
    EXPECT_EQ(l->Header().RecordCount(), 3);

    const int before = f.host.Renumbered;
    // Pack moves record 3 to number 2, updates the tree to the new number and tells the host once
    // through DoRecordsRenumbered.
    l->Pack(false);
    EXPECT_EQ(l->GetRecordCount(), 2);
    EXPECT_FALSE(l->RecountAndHasDeleted());
    EXPECT_EQ(l->EntityWithRecno(2)->ID(), 3);
    EXPECT_EQ(Found(*l, {100, 100, 101, 101}), (std::vector<int32_t>{2}));
    EXPECT_EQ(f.host.Renumbered, before + 1);
    l->RTree->CheckIntegrity();
}

TEST(MemoryLayer, UndeleteCurrentMakesTheRecordFoundAgain)
{
    Fixture f;
    auto l = f.Three();
    // Deleting record 3 takes it out of the tree; UndeleteCurrent acts on the record chosen by
    // SetRecno and puts it back.
    l->DeleteEntity(3);
    EXPECT_TRUE(Found(*l, {100, 100, 101, 101}).empty());
    l->SetRecno(3);
    l->UndeleteCurrent();
    EXPECT_FALSE(l->RecIsDeleted());
    EXPECT_EQ(Found(*l, {100, 100, 101, 101}), (std::vector<int32_t>{3}));
}

TEST(MemoryLayer, RecordNumbersOutsideTheLayer)
{
    Fixture f;
    auto l = f.Three();
    // 0, -1 and 4 (one past the last record) make SetRecno throw, the accessors return null and
    // IsDeleted answer true; DeleteEntity and UpdateEntity do nothing, so no record ends up
    // deleted.
    for (int32_t r : {0, -1, 4}) {
        EXPECT_THROW(l->SetRecno(r), EVyError) << r;
        EXPECT_EQ(l->EntityWithRecno(r), nullptr) << r;
        EXPECT_EQ(l->LoadEntityWithRecno(r), nullptr) << r;
        EXPECT_TRUE(l->IsDeleted(r)) << r;
        l->DeleteEntity(r);
        l->UpdateEntity(r, Box(0, 0, 1, 1).get(), nullptr);
    }
    EXPECT_FALSE(l->RecountAndHasDeleted());
}

TEST(MemoryLayer, UpdateReplacesAndReindexes)
{
    Fixture f;
    auto l = f.Three();
    auto moved = Box(50, 50, 60, 60);
    // Moving record 3 to 50..60 re-indexes it: the tree finds it only under its new box.
    l->UpdateEntity(3, moved.get(), nullptr);
    EXPECT_EQ(Found(*l, {55, 55, 56, 56}), (std::vector<int32_t>{3}));
    EXPECT_TRUE(Found(*l, {100, 100, 101, 101}).empty());
    EXPECT_EQ(l->EntityWithRecno(3)->Extent(), (TVyRect{50, 50, 60, 60}));
    // The extent grows only.
    EXPECT_EQ(l->Header().Extension(), (TVyRect{0, 0, 110, 110}));
}

TEST(MemoryLayer, SaveAndOpenAgainKeepsEveryRecord)
{
    Fixture f;
    {
        auto l = f.Three();
        // Non-ASCII text in a text entity and as a polyline's record text checks that these
        // strings survive the file. After Three and these two additions there are five records;
        // deleting record 1 leaves four to save.
        auto t = std::make_unique<TVyTrueTypeText>(TVyPoint{7, 8}, QString::fromUtf8("금강 제방"),
                                                   2.5, 0);
        l->AddEntity(t.get());
        auto line = std::make_unique<TVyPolyLine>(2, true);
        line->Points().AddPoints({{0, 0}, {3, 4}});
        line->SetRecordText(QString::fromUtf8("수위표"));
        l->AddEntity(line.get());
        l->DeleteEntity(1);
        l->SaveToFile();
        EXPECT_FALSE(l->Modified());
    }
    const QByteArray b = FileBytes(f.base() + ".VC2");
    const Parsed p = Parse(b);
    EXPECT_EQ(p.count, 4);
    EXPECT_EQ(b[TVyLayerHeader::oInMemory], 1);
    auto l = f.Make();
    l->Open();
    ASSERT_EQ(l->GetRecordCount(), 4);
    // With record 1 gone, record 1 now holds identifier 2, the text (identifier 4) is record 3 and
    // the polyline record 4; LastEntityID 5 is read back from the header.
    EXPECT_EQ(l->EntityWithRecno(1)->ID(), 2);
    EXPECT_EQ(l->EntityWithRecno(3)->EntityID(), idTrueTypeText);
    EXPECT_EQ(l->EntityWithRecno(4)->RecordText(), QString::fromUtf8("수위표"));
    EXPECT_EQ(l->Header().LastEntityID(), 5);
    EXPECT_EQ(Found(*l, {100, 100, 101, 101}), (std::vector<int32_t>{2}));
    // Saving unchanged content writes the same bytes.
    l->SetModified(true);
    l->SaveToFile();
    EXPECT_EQ(FileBytes(f.base() + ".VC2"), b);
}

TEST(MemoryLayer, SaveToFileWritesOnlyWhenItShould)
{
    struct Case {
        const char *name;
        bool readOnly, locked, modified, writes;
    } cases[] = {{"modified", false, false, true, true},
                 {"not modified", false, false, false, false},
                 {"locked", false, true, true, false},
                 {"read-only map", true, false, true, false}};
    for (const Case &c : cases) {
        Fixture f;
        auto l = f.Three();
        // Create wrote a header-only file and the three records exist only in memory, so any real
        // write changes these bytes.
        const QByteArray before = FileBytes(f.base() + ".VC2");
        l->Header().SetByte(TVyLayerHeader::oLocked, c.locked ? 1 : 0);
        f.host.ReadOnlyMap = c.readOnly;
        l->SetModified(c.modified);
        l->SaveToFile();
        EXPECT_EQ(FileBytes(f.base() + ".VC2") != before, c.writes) << c.name;
        EXPECT_FALSE(l->Modified()) << c.name;
    }
}

TEST(MemoryLayer, LoadFromStreamKeepsTheVisibleByte)
{
    Fixture f;
    auto src = f.Three();
    // The stream carries a visible byte of 0, yet the loading layer keeps its own value of 1 while
    // taking all three records.
    src->Header().SetByte(TVyLayerHeader::oVisible, 0);
    TVyMemoryStream s;
    src->SaveToStream(s);
    TVyBaseLayers other(&f.host);
    TVyMemoryLayer l(&other, f.dir.filePath("OTHER"));
    l.Open();
    // The stream is at its end after saving and must be rewound before loading.
    s.SetPosition(0);
    l.LoadFromStream(s);
    EXPECT_EQ(l.Header().Byte(TVyLayerHeader::oVisible), 1);
    EXPECT_EQ(l.GetRecordCount(), 3);
    EXPECT_EQ(Found(l, {0, 0, 200, 200}), (std::vector<int32_t>{1, 2, 3}));
}

// A damaged file raises, leaves the layer empty and is never overwritten.
TEST(MemoryLayer, DamagedFilesRaiseAndAreNeverOverwritten)
{
    Fixture good;
    QByteArray sound;
    {
        auto l = good.Three();
        l->SaveToFile();
        sound = FileBytes(good.base() + ".VC2");
    }
    struct Case {
        const char *name;
        std::function<void(QByteArray &)> damage;
    } cases[] = {
        {"short header", [](QByteArray &b) { b.truncate(100); }},
        {"wrong file id", [](QByteArray &b) { b[0] = 1; }},
        {"negative count", [](QByteArray &b) { b[7] = char(0x80); }},
        {"count beyond the bytes", [](QByteArray &b) { b[6] = 0x7f; }},
        {"unknown kind", [](QByteArray &b) { b[325] = char(60); }},
        {"truncated record", [](QByteArray &b) { b.chop(5); }},
        {"huge point count", [](QByteArray &b) { b[326 + 4 + 1 + 4 + 4 + 3] = char(0x7f); }},
    };
    // In each case Open throws EVyError, LoadFailed is set and the layer stays empty; a later
    // addition and save must leave the damaged file exactly as it was.
    for (const Case &c : cases) {
        Fixture f;
        QByteArray bad = sound;
        c.damage(bad);
        WriteBytes(f.base() + ".VC2", bad);
        auto l = f.Make();
        EXPECT_THROW(l->Open(), EVyError) << c.name;
        EXPECT_TRUE(l->LoadFailed()) << c.name;
        EXPECT_EQ(l->GetRecordCount(), 0) << c.name;
        l->AddEntity(Box(0, 0, 1, 1).get());
        l->SaveToFile();
        EXPECT_EQ(FileBytes(f.base() + ".VC2"), bad) << c.name;
    }
}

TEST(MemoryLayer, WindowFilter)
{
    Fixture f;
    auto l = f.Three();
    // A window that contains every record leaves the layer unfiltered.
    l->SetGraphicFilter(0, {-1, -1, 200, 200});
    EXPECT_FALSE(l->Filtered());
    EXPECT_EQ(Walk(*l), (std::vector<int32_t>{1, 2, 3}));
    // The window 6,6,7,7 meets only boxes 1 and 2; right after the filter is set no record is
    // current until First.
    l->SetGraphicFilter(0, {6, 6, 7, 7});
    EXPECT_TRUE(l->Filtered());
    EXPECT_EQ(l->GetRecno(), 0);
    l->First();
    EXPECT_EQ(l->GetRecno(), 1);
    l->Next();
    EXPECT_EQ(l->GetRecno(), 2);
    EXPECT_FALSE(l->Eof());
    l->Next();
    EXPECT_TRUE(l->Eof());
    l->CancelFilter();
    EXPECT_EQ(Walk(*l), (std::vector<int32_t>{1, 2, 3}));
}

TEST(MemoryLayer, FilterByEntity)
{
    Fixture f;
    auto l = f.Three();
    auto probe = Box(8, 8, 9, 9);
    // The probe 8,8,9,9 lies in the overlap of boxes 1 and 2. A probe far from every record makes
    // FilterByEntity return false with no filter left, and a blank expression is accepted without
    // filtering.
    EXPECT_TRUE(l->FilterByEntity(probe.get(), 7, QString()));
    EXPECT_EQ(Walk(*l), (std::vector<int32_t>{1, 2}));
    auto far = Box(500, 500, 501, 501);
    EXPECT_FALSE(l->FilterByEntity(far.get(), 7, QString()));
    EXPECT_FALSE(l->Filtered());
    EXPECT_TRUE(l->SetFilterExpression("  "));
    EXPECT_FALSE(l->Filtered());
}

TEST(MemoryLayer, DrawingOrderMoves)
{
    struct Case {
        const char *name;
        // Boxes 1 to 3 overlap one another and box 4 lies apart, so moves happen only among
        // records 1 to 3. The answer is the moved record's new number, or 0 when nothing moves:
        // record 1 sent to the front lands at 3, not 4, and record 4 alone answers 0.
        int32_t (TVyMemoryLayer::*move)(int32_t);
        int32_t recno;
        int32_t answer;
        std::vector<int32_t> ids;  // entity identifiers of records 1..4 after
    } cases[] = {
        {"front from the middle", &TVyMemoryLayer::BringToFront, 2, 3, {1, 3, 2, 4}},
        {"front from the bottom", &TVyMemoryLayer::BringToFront, 1, 3, {2, 3, 1, 4}},
        {"front when on top", &TVyMemoryLayer::BringToFront, 3, 3, {1, 2, 3, 4}},
        {"back from the top", &TVyMemoryLayer::SendToBack, 3, 1, {3, 1, 2, 4}},
        {"forward one", &TVyMemoryLayer::BringForward, 1, 2, {2, 1, 3, 4}},
        {"forward when on top", &TVyMemoryLayer::BringForward, 3, 0, {1, 2, 3, 4}},
        {"backward when lowest", &TVyMemoryLayer::SendBackward, 1, 0, {1, 2, 3, 4}},
        {"backward one", &TVyMemoryLayer::SendBackward, 3, 2, {1, 3, 2, 4}},
        {"front when alone", &TVyMemoryLayer::BringToFront, 4, 0, {1, 2, 3, 4}},
    };
    for (const Case &c : cases) {
        Fixture f;
        auto l = f.Create();
        l->AddEntity(Box(0, 0, 10, 10).get());
        l->AddEntity(Box(1, 1, 11, 11).get());
        l->AddEntity(Box(2, 2, 12, 12).get());
        l->AddEntity(Box(100, 100, 110, 110).get());
        // Calls the member function chosen by the case on the layer.
        EXPECT_EQ(((*l).*(c.move))(c.recno), c.answer) << c.name;
        std::vector<int32_t> ids;
        for (int32_t r = 1; r <= 4; ++r) ids.push_back(l->EntityWithRecno(r)->ID());
        EXPECT_EQ(ids, c.ids) << c.name;
        // Every record is indexed under its own entity's box.
        const auto tree = l->RTree->CheckIntegrity();
        ASSERT_EQ(tree.size(), 4u) << c.name;
        for (const auto &[r, box] : tree)
            EXPECT_EQ(box, l->EntityWithRecno(r)->Extent()) << c.name << " record " << r;
    }
}

// A pack the tree could not follow is refused; a move is a change that
// the next save writes.
TEST(MemoryLayer, PackInReadOnlyMapAndSavedMoves)
{
    Fixture f;
    auto l = f.Three();
    l->DeleteEntity(1);
    f.host.ReadOnlyMap = true;
    // In a read-only map Pack does nothing: the count stays 3 and record 3 is still indexed under
    // 3.
    l->Pack(false);
    EXPECT_EQ(l->GetRecordCount(), 3);
    EXPECT_EQ(Found(*l, {100, 100, 101, 101}), (std::vector<int32_t>{3}));
    f.host.ReadOnlyMap = false;
    l->UndeleteEntity(1);
    // Undelete and save so the layer starts unmodified; a move alone must then set the modified
    // flag.
    l->SaveToFile();
    ASSERT_FALSE(l->Modified());
    // Box 1 overlaps box 2 but not box 3, so bringing record 1 to the front puts it at 2, and the
    // saved order starts with identifiers 2 then 1.
    EXPECT_EQ(l->BringToFront(1), 2);
    EXPECT_TRUE(l->Modified());
    l->SaveToFile();
    const Parsed p = Parse(FileBytes(f.base() + ".VC2"));
    ASSERT_EQ(p.entities.size(), 3u);
    EXPECT_EQ(p.entities[0]->ID(), 2);
    EXPECT_EQ(p.entities[1]->ID(), 1);
}

TEST(MemoryLayer, ZapEmptiesTheLayer)
{
    Fixture f;
    auto l = f.Three();
    l->DeleteEntity(1);
    // Zap removes live and deleted records alike and empties the tree, so the next addition is
    // record 1 again.
    l->Zap();
    EXPECT_EQ(l->GetRecordCount(), 0);
    EXPECT_FALSE(l->RecountAndHasDeleted());
    EXPECT_TRUE(l->RTree->IsEmpty());
    EXPECT_EQ(l->AddEntity(Box(0, 0, 1, 1).get()), 1);
}

TEST(MemoryLayer, ExtensionOfRecordsAndRecalculation)
{
    Fixture f;
    auto l = f.Three();
    TVyIntegerList list;
    list.Add(1);
    list.Add(3);
    list.Add(9);
    TVyRect r;
    // Number 9 lies beyond the layer and is skipped: the result is the union of boxes 1 and 3. A
    // null list gives EmptyRect.
    l->ExtensionOfRecords(&list, r);
    EXPECT_EQ(r, (TVyRect{0, 0, 110, 110}));
    l->ExtensionOfRecords(nullptr, r);
    EXPECT_EQ(r, EmptyRect);
    l->DeleteEntity(3);
    // After deleting record 3 the recalculated extent covers only boxes 1 and 2, 0,0,15,15, and is
    // stored in the header, unlike UpdateEntity, which only grows it.
    l->RecalculateExtension(r);
    EXPECT_EQ(r, (TVyRect{0, 0, 15, 15}));
    EXPECT_EQ(l->Header().Extension(), r);
}

}  // namespace
