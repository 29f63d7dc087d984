// Native layer maintenance: pack (also killed at each of its steps in a
// child process), zap, recount, extents, filters and the drawing-order
// moves.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/layers/VyLayerHost.h"
#include "framework/model/spatial/RTree.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyReporter.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/storage/layers/VyLayerError.h"
#include "framework/storage/tests/support/VyFakeTable.h"

namespace {

// Host stub that allows every insert and delete. ReadOnlyMap lets a test make the map read-only.
// Renumbered counts DoRecordsRenumbered calls, so a test can check that a pack reports renumbering
// exactly once.
class TestHost : public TVyLayerHost {
public:
    bool ReadOnlyMap = false;
    int Renumbered = 0;
    bool IsReadOnly() const override { return ReadOnlyMap; }
    void SetModified(bool) override {}
    std::vector<TVySelection *> ViewSelections() override { return {}; }
    void DoBeforeOpenLayer(const QString &) override {}
    void DoBeforeCloseLayer(const QString &) override {}
    void DoAfterDeleteLayer(void *, const QString &) override {}
    void DoSelectableLayerChange(void *, const QString &) override {}
    void DoVisibleLayerChange(void *, const QString &) override {}
    bool DoBeforeInsertEntity(TVyBaseLayer *, TVyEntity *) override { return true; }
    void DoAfterInsertEntity(TVyBaseLayer *, int32_t) override {}
    bool DoBeforeDeleteEntity(TVyBaseLayer *, int32_t) override { return true; }
    void DoAfterDeleteEntity(TVyBaseLayer *, int32_t) override {}
    void DoEntityChanged(TVyBaseLayer *, int32_t) override {}
    void DoRecordsRenumbered(TVyBaseLayer *) override { ++Renumbered; }
};

// Returns the whole file, or an empty array when the file cannot be opened, so a missing file
// compares like an empty one.
QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Reads the first two bytes of the .VX2 index as a native-endian int16, or returns 0 when the file
// is missing or shorter than two bytes. Tests compare this value to tell whether a pack rewrote
// the index.
int16_t IndexFileID(const QString &base)
{
    const QByteArray x = FileBytes(base + ".VX2");
    int16_t v = 0;
    if (x.size() >= 2) std::memcpy(&v, x.constData(), 2);
    return v;
}

// The caller owns the rectangle. AddEntity only gets the raw pointer through get(), and the
// temporary frees the entity at the end of the statement.
std::unique_ptr<TVyEntity> Box(double x1, double y1, double x2, double y2)
{
    return std::make_unique<TVyRectangle>(TVyPoint{x1, y1}, TVyPoint{x2, y2});
}

// Members are built in declaration order. host exists before layers takes its address, and
// scopeBoxes exists before scopeReports routes reports to it. Each Fixture has its own temporary
// folder, so cases never share files.
struct Fixture {
    QTemporaryDir dir;
    TestHost host;
    TVyBaseLayers layers{&host};
    TVyRecordingDialogs dialogs;
    TVyDialogsScope scope{dialogs};
    // Reports of the lower layers show as boxes, as in the program.
    TVyDialogsReporter scopeBoxes;
    TVyReporterScope scopeReports{scopeBoxes};
    // All of the layer's files share this base name and differ only by extension (.VD2, .VX2,
    // .RX2, .PK2).
    QString base() const { return dir.filePath("RIVER"); }
    std::unique_ptr<TVyLayer> Make()
    {
        return std::make_unique<TVyLayer>(&layers, base() + ".VD2");
    }
    // Unlike Make, this opens files that must already exist.
    std::unique_ptr<TVyLayer> Opened()
    {
        auto l = Make();
        l->Open();
        return l;
    }
    // Records 1..5 side by side (record n at x = 10n), 2 and 4 deleted.
    std::unique_ptr<TVyLayer> FiveWithTwoDeleted()
    {
        // The deleted records keep their slots, so GetRecordCount stays 5 until a pack.
        auto l = Make();
        l->CreateFiles(base(), false, 0, 0);
        l->Open();
        for (int n = 1; n <= 5; ++n) l->AddEntity(Box(10 * n, 0, 10 * n + 5, 5).get());
        l->DeleteEntity(2);
        l->DeleteEntity(4);
        return l;
    }
    // Pack temporaries are named PAK* and the marker is *.PK2. After any pack, finished or
    // refused, this list must be empty.
    QStringList Leftovers() const
    {
        return QDir(dir.path()).entryList({"PAK*", "*.PK2"}, QDir::Files);
    }
};

// Identifiers of records 1..count, 0 for a deleted record.
std::vector<int32_t> Ids(TVyLayer &l)
{
    // A null load marks a deleted slot, so before packing FiveWithTwoDeleted gives {1, 0, 3, 0,
    // 5}.
    std::vector<int32_t> v;
    for (int32_t r = 1; r <= l.GetRecordCount(); ++r) {
        auto e = l.LoadEntityWithRecno(r);
        v.push_back(e ? e->ID() : 0);
    }
    return v;
}

std::vector<int32_t> Walk(TVyLayer &l)
{
    std::vector<int32_t> v;
    // Uses the layer's own cursor, so unlike Ids it follows any active filter.
    for (l.First(); !l.Eof(); l.Next()) v.push_back(l.GetRecno());
    return v;
}

// Returns the record numbers the layer's RTree finds for rectangle r. The other search arguments
// are the same in every test.
std::vector<int32_t> Found(TVyLayer &l, const TVyRect &r)
{
    std::vector<int32_t> v;
    l.RTree->Search(0, r, true, 10, v);
    return v;
}

TEST(NativeMaintenance, PackKeepsOrderAndIdentifiers)
{
    Fixture f;
    auto l = f.FiveWithTwoDeleted();
    l->Pack(false);
    // Record numbers close up while identifiers stay. Records 1..3 now hold identifiers 1, 3 and
    // 5.
    EXPECT_EQ(Ids(*l), (std::vector<int32_t>{1, 3, 5}));
    EXPECT_EQ(l->Header().LastEntityID(), 5);
    EXPECT_EQ(l->Header().RecordCount(), 3);
    // Identifier 5's box at x = 50 moved from record 5 to record 3, and the tree was rebuilt to
    // match.
    EXPECT_EQ(Found(*l, {50, 0, 51, 1}), (std::vector<int32_t>{3}));
    EXPECT_EQ(f.host.Renumbered, 1);
    EXPECT_TRUE(f.Leftovers().isEmpty()) << f.Leftovers().join(' ').toStdString();
    l->RTree->CheckIntegrity();
    // Closing the layer puts the final index bytes on disk before IndexFileID reads them.
    l.reset();
    EXPECT_EQ(IndexFileID(f.base()), 8203);
    auto again = f.Opened();
    EXPECT_EQ(Ids(*again), (std::vector<int32_t>{1, 3, 5}));
    EXPECT_EQ(again->Header().LastEntityID(), 5);
    // New records go on after the kept identifiers.
    auto e = Box(0, 0, 1, 1);
    // The next record number after the three kept ones is 4. Its identifier is 6 because
    // LastEntityID (5) survives the pack.
    EXPECT_EQ(again->AddEntity(e.get()), 4);
    EXPECT_EQ(e->ID(), 6);
}

TEST(NativeMaintenance, PackWithoutDeletedRecords)
{
    // A non-interactive pack rewrites even with nothing deleted and asks nothing. An interactive
    // pack shows one Confirm box and rewrites only on IDYES.
    struct Case {
        const char *name;
        bool interactive;
        std::deque<int> answers;
        bool rewrites;
        size_t boxes;
    } cases[] = {{"not interactive", false, {}, true, 0},
                 {"interactive, no", true, {IDNO}, false, 1},
                 {"interactive, yes", true, {IDYES}, true, 1}};
    for (const Case &c : cases) {
        Fixture f;
        auto l = f.Make();
        l->CreateFiles(f.base(), false, 0, 0);
        l->Open();
        l->AddEntity(Box(0, 0, 1, 1).get());
        // The recording dialogs hand out these queued answers when Pack shows its Confirm box.
        f.dialogs.Answers = c.answers;
        l->Pack(c.interactive);
        EXPECT_EQ(IndexFileID(f.base()), c.rewrites ? 8203 : 8204) << c.name;
        ASSERT_EQ(f.dialogs.Shown.size(), c.boxes) << c.name;
        if (c.boxes) {
            EXPECT_EQ(f.dialogs.Shown[0].Caption, "Confirm");
        }
        EXPECT_EQ(Ids(*l), (std::vector<int32_t>{1})) << c.name;
    }
}

TEST(NativeMaintenance, PackDropsDamagedAndOutOfRangeRecords)
{
    Fixture f;
    {
        // The inner layer closes at the end of this block, so its files are complete before the
        // test edits their bytes.
        auto l = f.Make();
        l->CreateFiles(f.base(), false, 0, 0);
        l->Open();
        l->AddEntity(Box(0, 0, 1, 1).get());
        l->AddEntity(Box(2, 2, 3, 3).get());
        auto far = std::make_unique<TVyPolyLine>(2, true);
        // A coordinate of 1e101 puts record 3 out of range. AddEntity accepts it; the pack must
        // drop it.
        far->Points().AddPoints({{0, 0}, {1e101, 1}});
        l->AddEntity(far.get());
        l->AddEntity(Box(4, 4, 5, 5).get());
    }
    // Record 2's data: a kind byte that does not match its slot.
    QByteArray d = FileBytes(f.base() + ".VD2");
    QByteArray x = FileBytes(f.base() + ".VX2");
    int32_t off2;
    // Slot n of the index starts at n * 38, with slot 0 the header. Its first four bytes are the
    // record's offset in .VD2.
    std::memcpy(&off2, x.constData() + 2 * 38, 4);
    d[off2 + 5] = char(idPolygon);
    QFile df(f.base() + ".VD2");
    ASSERT_TRUE(df.open(QIODevice::WriteOnly | QIODevice::Truncate));
    df.write(d);
    df.close();
    auto l = f.Opened();
    l->Pack(false);
    // Record 2 (damaged) and record 3 (out of range) are dropped. The survivors keep identifiers 1
    // and 4.
    EXPECT_EQ(Ids(*l), (std::vector<int32_t>{1, 4}));
    ASSERT_EQ(f.dialogs.Shown.size(), 1u);
    // Only one warning is shown, and it counts one damaged record.
    EXPECT_EQ(f.dialogs.Shown[0].Text, "Cannot recover 1 damaged records");
    EXPECT_EQ(f.dialogs.Shown[0].Caption, "Warning");
}

TEST(NativeMaintenance, ZapLeavesAnEmptyLayer)
{
    Fixture f;
    auto l = f.FiveWithTwoDeleted();
    l->Zap();
    EXPECT_EQ(l->GetRecordCount(), 0);
    l.reset();
    // These are the sizes of an empty layer's data file and index as this test expects them.
    EXPECT_EQ(FileBytes(f.base() + ".VD2").size(), 325);
    EXPECT_EQ(FileBytes(f.base() + ".VX2").size(), 38);
    EXPECT_EQ(f.Opened()->GetRecordCount(), 0);
}

TEST(NativeMaintenance, RefusedOnLockedLayerOrReadOnlyMap)
{
    // One pass locks the layer and writes the lock into its header before closing. The other pass
    // makes the host report a read-only map. In both passes Pack, Zap and BringToFront must change
    // nothing: 5 slots, the same index bytes, and 0 from the move.
    for (bool readOnly : {false, true}) {
        Fixture f;
        {
            auto l = f.FiveWithTwoDeleted();
            if (!readOnly) l->LayerInfo()->SetLocked(true);
            l->WriteHeaders(true);
        }
        f.host.ReadOnlyMap = readOnly;
        auto l = f.Opened();
        const QByteArray before = FileBytes(f.base() + ".VX2");
        l->Pack(false);
        l->Zap();
        EXPECT_EQ(l->GetRecordCount(), 5);
        EXPECT_EQ(FileBytes(f.base() + ".VX2"), before);
        EXPECT_EQ(l->BringToFront(1), 0);
    }
}

// A child process packs and is killed at one step; the parent then opens
// the layer and must find the old or the new set, whole.
TEST(NativeMaintenance, PackKilledAtEachStepLeavesOneWholeSet)
{
    // Steps 1..8 are the values PackStepHook is called with. Each pass kills the child at one of
    // them.
    for (int step = 1; step <= 8; ++step) {
        Fixture f;
        // Closing here leaves whole files on disk before the fork. The child then opens its own
        // handle.
        f.FiveWithTwoDeleted().reset();
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The hook is static and is set only in the child, so the parent's own packs run to
            // the end.
            TVyLayer::PackStepHook = [step](int s) {
                if (s == step) std::raise(SIGKILL);
            };
            auto l = f.Opened();
            l->Pack(false);
            // _exit skips destructors, so the child does not remove the QTemporaryDir the parent
            // still uses. Reaching this line means the hook never fired, and the parent's
            // assertion fails.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "step " << step;
        // A read-only open does not finish the pack; it says so.
        if (step >= 4 && step <= 7) {
            f.host.ReadOnlyMap = true;
            EXPECT_THROW(f.Opened(), EVyLayerError) << "step " << step;
            f.host.ReadOnlyMap = false;
        }
        auto l = f.Opened();
        const std::vector<int32_t> want =
            step < 4 ? std::vector<int32_t>{1, 0, 3, 0, 5} : std::vector<int32_t>{1, 3, 5};
        EXPECT_EQ(Ids(*l), want) << "step " << step;
        const auto tree = l->RTree->CheckIntegrity();
        EXPECT_EQ(tree.size(), 3u) << "step " << step;
        for (const auto &[r, box] : tree) EXPECT_EQ(box, l->LoadEntityWithRecno(r)->Extent());
        l.reset();
        // The writable open and close must remove the .PK2 marker.
        EXPECT_FALSE(QFile::exists(f.base() + ".PK2")) << "step " << step;
        // The interrupted pack can be run again.
        auto again = f.Opened();
        again->Pack(false);
        EXPECT_EQ(Ids(*again), (std::vector<int32_t>{1, 3, 5})) << "step " << step;
    }
}

TEST(NativeMaintenance, MarkerNamingAnotherFolderIsRefused)
{
    Fixture f;
    f.FiveWithTwoDeleted().reset();
    // Each marker names a file outside the folder, or the layer's own base name. Opening must
    // throw and leave the index at 6 * 38 bytes: the header slot plus five record slots.
    for (const char *bad : {"../PAKabc", "/etc/passwd", "PAK/../../x", "RIVER"}) {
        QFile m(f.base() + ".PK2");
        ASSERT_TRUE(m.open(QIODevice::WriteOnly | QIODevice::Truncate));
        m.write(bad);
        m.close();
        EXPECT_THROW(f.Opened(), EVyLayerError) << bad;
        EXPECT_EQ(FileBytes(f.base() + ".VX2").size(), 6 * 38) << bad;
    }
}

TEST(NativeMaintenance, RecountAndExtension)
{
    Fixture f;
    auto l = f.FiveWithTwoDeleted();
    // This is true while deleted slots remain. The count stays 5 because recounting does not drop
    // slots.
    EXPECT_TRUE(l->RecountAndHasDeleted());
    EXPECT_EQ(l->GetRecordCount(), 5);
    TVyRect r;
    l->RecalculateExtension(r);
    // Boxes span x 10..15 up to 50..55 and y 0..5, so the extension is 10, 0, 55, 5.
    EXPECT_EQ(r, (TVyRect{10, 0, 55, 5}));
    EXPECT_EQ(l->Header().Extension(), r);
    l->Pack(false);
    EXPECT_FALSE(l->RecountAndHasDeleted());
}

// Slot extents come back from the entities; the tree follows them.
TEST(NativeMaintenance, ExtentsRecalculatedFromEntities)
{
    Fixture f;
    f.FiveWithTwoDeleted().reset();
    QFile x(f.base() + ".VX2");
    ASSERT_TRUE(x.open(QIODevice::ReadWrite));
    const TVyRect wrong{900, 900, 901, 901};
    // Byte 5 of slot 1 (offset 38 + 5) is where this test writes record 1's stored extent.
    // Removing .RX2 makes the open build the tree from these wrong slot extents.
    x.seek(38 + 5);
    x.write(reinterpret_cast<const char *>(&wrong), sizeof wrong);
    x.close();
    QFile::remove(f.base() + ".RX2");
    auto l = f.Opened();
    EXPECT_EQ(Found(*l, {900, 900, 901, 901}), (std::vector<int32_t>{1}));
    TVyRect r;
    // Recomputes each slot extent from the loaded entity, then updates the header and the tree.
    // The old 900 box is no longer found.
    l->RecalculateExtensionFromEntities(r);
    EXPECT_EQ(r, (TVyRect{10, 0, 55, 5}));
    EXPECT_EQ(l->Header().Extension(), r);
    EXPECT_TRUE(Found(*l, {900, 900, 901, 901}).empty());
    EXPECT_EQ(Found(*l, {10, 0, 11, 1}), (std::vector<int32_t>{1}));
    l.reset();
    // A reopen shows that the corrected slots and tree were written to disk.
    auto again = f.Opened();
    EXPECT_EQ(Found(*again, {10, 0, 11, 1}), (std::vector<int32_t>{1}));
    again->RTree->CheckIntegrity();
}

TEST(NativeMaintenance, WindowFilter)
{
    Fixture f;
    auto l = f.FiveWithTwoDeleted();
    // A window that holds every record does not count as a filter.
    l->SetGraphicFilter(0, {-100, -100, 100, 100});
    EXPECT_FALSE(l->Filtered());
    // Window x 20..41 touches record 2 (20..25) and record 4 (40..45), both deleted, and misses
    // record 3 (30..35). Only record 3 is walked.
    l->SetGraphicFilter(0, {20, 0, 41, 1});
    EXPECT_TRUE(l->Filtered());
    EXPECT_EQ(Walk(*l), (std::vector<int32_t>{3}));
    l->SetGraphicFilter(0, {200, 200, 300, 300});
    EXPECT_TRUE(Walk(*l).empty());
    l->Last();
    EXPECT_TRUE(l->Eof());
    l->CancelFilter();
    // The unfiltered cursor visits every slot, including deleted 2 and 4.
    EXPECT_EQ(Walk(*l), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    TVyRect r;
    l->SetGraphicFilter(0, {20, 0, 41, 1});
    // While a graphic filter is set, both calls throw EVyError.
    EXPECT_THROW(l->RecalculateExtension(r), EVyError);
    EXPECT_THROW(l->SetFilterExpression(""), EVyError);
}

TEST(NativeMaintenance, ExpressionAndEntityFilters)
{
    Fixture f;
    auto l = f.FiveWithTwoDeleted();
    // A blank expression returns true but leaves no filter.
    EXPECT_TRUE(l->SetFilterExpression("  "));
    EXPECT_FALSE(l->Filtered());
    auto probe = Box(12, 1, 31, 2);  // boxes of records 1 and 3 (2 is deleted)
    // The probe returns true when records match. Filtering again while filtered throws.
    EXPECT_TRUE(l->FilterByEntity(probe.get(), 7, QString()));
    EXPECT_EQ(Walk(*l), (std::vector<int32_t>{1, 3}));
    EXPECT_THROW(l->FilterByEntity(probe.get(), 7, QString()), EVyError);
    l->CancelFilter();
    auto far = Box(500, 500, 501, 501);
    // A probe far from every record finds nothing, returns false and leaves no filter.
    EXPECT_FALSE(l->FilterByEntity(far.get(), 7, QString()));
    EXPECT_FALSE(l->Filtered());
}

TEST(NativeMaintenance, DrawingOrderMoves)
{
    // Records 1..3 overlap; record 4 stands apart. Example: BringToFront(2) returns 3 and gives
    // {1, 3, 2, 4}. Record 2 moves just above record 3, the highest one it overlaps, not past
    // record 4. Record 4 overlaps nothing, so it returns 0. Record 3 already on top returns 3 and
    // nothing moves.
    struct Case {
        const char *name;
        int32_t (TVyLayer::*move)(int32_t);
        int32_t recno;
        int32_t answer;
        std::vector<int32_t> ids;
    } cases[] = {
        {"front from the middle", &TVyLayer::BringToFront, 2, 3, {1, 3, 2, 4}},
        {"back from the top", &TVyLayer::SendToBack, 3, 1, {3, 1, 2, 4}},
        {"forward one", &TVyLayer::BringForward, 1, 2, {2, 1, 3, 4}},
        {"backward when lowest", &TVyLayer::SendBackward, 1, 0, {1, 2, 3, 4}},
        {"front when alone", &TVyLayer::BringToFront, 4, 0, {1, 2, 3, 4}},
        {"front when on top", &TVyLayer::BringToFront, 3, 3, {1, 2, 3, 4}},
    };
    for (const Case &c : cases) {
        Fixture f;
        {
            auto l = f.Make();
            l->CreateFiles(f.base(), false, 0, 0);
            l->Open();
            l->AddEntity(Box(0, 0, 10, 10).get());
            l->AddEntity(Box(1, 1, 11, 11).get());
            l->AddEntity(Box(2, 2, 12, 12).get());
            l->AddEntity(Box(100, 100, 110, 110).get());
            // Calls the move through its member pointer. The layer closes at the end of the block,
            // so the reopened files show the result.
            EXPECT_EQ(((*l).*(c.move))(c.recno), c.answer) << c.name;
        }
        auto l = f.Opened();
        EXPECT_EQ(Ids(*l), c.ids) << c.name;
        // Moves renumber records, so each tree entry is checked against the extent of the entity
        // now at that number.
        const auto tree = l->RTree->CheckIntegrity();
        for (const auto &[r, box] : tree)
            EXPECT_EQ(box, l->LoadEntityWithRecno(r)->Extent()) << c.name << " record " << r;
    }
}

// Another handle on the layer (here in the same process) keeps a pack
// from starting.
TEST(NativeMaintenance, PackNeedsTheLayerToItself)
{
    Fixture f;
    auto l = f.FiveWithTwoDeleted();
    // Writing the headers first puts the five records on disk before a second handle opens the
    // same files.
    l->WriteHeaders(true);
    auto other = f.Opened();
    const QByteArray before = FileBytes(f.base() + ".VX2");
    EXPECT_THROW(l->Pack(true), EVyLayerError);
    ASSERT_EQ(f.dialogs.Shown.size(), 1u);
    EXPECT_EQ(f.dialogs.Shown[0].Text, "Cannot open file in exclusive mode !");
    EXPECT_EQ(f.dialogs.Shown[0].Caption, "Error");
    EXPECT_EQ(FileBytes(f.base() + ".VX2"), before);
    EXPECT_TRUE(l->GetActive());
    // The refused Zap must not mark any record deleted, which the unchanged index bytes confirm.
    EXPECT_THROW(l->Zap(), EVyLayerError);  // and nothing is marked deleted
    EXPECT_EQ(FileBytes(f.base() + ".VX2"), before);
    other.reset();
    // Once the other handle is gone, the same layer can pack.
    l->Pack(true);
    EXPECT_EQ(Ids(*l), (std::vector<int32_t>{1, 3, 5}));
}

// A native layer whose attribute table is the in-memory fake.
class TableLayer : public TVyLayer {
public:
    using TVyLayer::TVyLayer;
    // GetDBTable hands the layer this in-memory table, so pack and moves carry its rows.
    TVyFakeTable Table;
    TVyBaseTable *GetDBTable() override { return &Table; }
};

std::unique_ptr<TableLayer> WithRows(Fixture &f, const std::vector<TVyRect> &boxes)
{
    // Builds one row per record: UID is the record number and NAME a letter from 'a'. Record 3
    // gets {"3", "c"}. The false flag marks the row as not deleted.
    auto l = std::make_unique<TableLayer>(&f.layers, f.base() + ".VD2");
    l->CreateFiles(f.base(), false, 0, 0);
    l->Open();
    // Set before adding, so the layer treats the table as its own from the first record on.
    l->LayerInfo()->SetHasTable(true);
    l->Table.Names = {"UID", "NAME"};
    for (const TVyRect &r : boxes) {
        const int32_t n = l->AddEntity(Box(r.X1, r.Y1, r.X2, r.Y2).get());
        l->Table.Rows.push_back({{QString::number(n), QString(QChar('a' + n - 1))}, false});
    }
    return l;
}

std::vector<QString> Column(TVyFakeTable &t, const QString &name)
{
    std::vector<QString> v;
    // Reads one field from rows 1..RecordCount of the fake table.
    for (int32_t r = 1; r <= t.RecordCount(); ++r) v.push_back(t.Get(r, name));
    return v;
}

TEST(NativeMaintenance, PackCarriesRowsAndKeepsUidTheRecordNumber)
{
    Fixture f;
    auto l = WithRows(
        f, {{10, 0, 15, 5}, {20, 0, 25, 5}, {30, 0, 35, 5}, {40, 0, 45, 5}, {50, 0, 55, 5}});
    l->DeleteEntity(2);
    // Rows is zero-based, so Rows[3] is the row of record 4.
    l->Table.Rows[3].Deleted = true;  // deleted in the table: record 4 goes too
    l->Pack(false);
    EXPECT_EQ(Ids(*l), (std::vector<int32_t>{1, 3, 5}));
    EXPECT_EQ(Column(l->Table, "NAME"), (std::vector<QString>{"a", "c", "e"}));
    // NAME shows which rows survived. UID is rewritten to each row's new record number.
    EXPECT_EQ(Column(l->Table, "UID"), (std::vector<QString>{"1", "2", "3"}));
    EXPECT_EQ(l->Table.Packs, 1);
}

TEST(NativeMaintenance, DrawingOrderCarriesRows)
{
    Fixture f;
    auto l = WithRows(f, {{0, 0, 10, 10}, {1, 1, 11, 11}, {2, 2, 12, 12}});
    // All three boxes overlap, so record 1 moves to 3 and records 2 and 3 shift down to 1 and 2.
    // Rows follow them, and UID again equals the record number.
    EXPECT_EQ(l->BringToFront(1), 3);
    EXPECT_EQ(Ids(*l), (std::vector<int32_t>{2, 3, 1}));
    EXPECT_EQ(Column(l->Table, "NAME"), (std::vector<QString>{"b", "c", "a"}));
    EXPECT_EQ(Column(l->Table, "UID"), (std::vector<QString>{"1", "2", "3"}));
}

TEST(NativeMaintenance, PackMakesAnInvisibleLayerVisible)
{
    Fixture f;
    auto l = f.FiveWithTwoDeleted();
    // The pack must set the visible byte from 0 back to 1.
    l->Header().SetByte(TVyLayerHeader::oVisible, 0);
    l->Pack(false);
    EXPECT_EQ(l->Header().Byte(TVyLayerHeader::oVisible), 1);
}

}  // namespace
