// Native layers with their attribute table through the real table engine
// (TVyNATIVEDbfTable over libtessdb10.so): pack, zap and the drawing-order
// moves keep row n the row of record n, checked row by row after
// reopening; a pack killed at each step; a pack that cannot write its new
// files; an add killed after its row was appended; the layer's files
// deleted; batch inserts and AutoFlush.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <map>

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/spatial/RTree.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/model/tables/VyTableClass.h"
#include "framework/model/tests/support/VyTestMap.h"
#include "framework/storage/VyDbfLibrary.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/storage/layers/VyLayerHeader.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/storage/map/VyLayers.h"
#include "framework/storage/tables/VyNATIVEDbfTable.h"
#include "support/LayerCheck.h"
#include "support/TableTestUtil.h"

using layercheck::AddNamed;
using layercheck::Faults;

namespace {

class NativeTablePack : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tabletest::LoadTableLibrary()) << VyDbfLibrary::Instance().LoadError();
        SetDefaultTableClass(&TVyNATIVEDbfTable::Class());
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        TVyLayer::PackStepHook = nullptr;
        TVyLayer::AddStepHook = nullptr;
        SetDefaultTableClass(nullptr);
    }

    QString Base() const { return dir.filePath(QStringLiteral("STV016")); }
    std::unique_ptr<TVyLayer> Opened()
    {
        auto l = std::make_unique<TVyLayer>(gis.Layers(), Base() + QStringLiteral(".VD2"));
        l->Open();
        return l;
    }
    // count squares side by side (record n at x = 10n), each with its row.
    std::unique_ptr<TVyLayer> Created(int count)
    {
        auto l = std::make_unique<TVyLayer>(gis.Layers(), Base() + QStringLiteral(".VD2"));
        l->CreateFiles(Base(), true, false, 0, 0, layercheck::Fields());
        l->Open();
        for (int n = 1; n <= count; ++n) AddNamed(*l, 10 * n, 0);
        return l;
    }
    // The entity identifiers of the records, 0 for a deleted one.
    static std::vector<int32_t> Ids(TVyLayer &l)
    {
        std::vector<int32_t> v;
        for (int32_t r = 1; r <= l.GetRecordCount(); ++r) {
            auto e = l.LoadEntityWithRecno(r);
            v.push_back(e ? e->ID() : 0);
        }
        return v;
    }
    QStringList Leftovers() const
    {
        return QDir(dir.path()).entryList({"PAK*", "*.PK2"}, QDir::Files);
    }
    // The bytes of every file of the layer, by extension.
    std::map<QString, QByteArray> Files() const
    {
        std::map<QString, QByteArray> files;
        for (const char *ext : {".VD2", ".VX2", ".RX2", ".dbf", ".fpt"}) {
            QFile f(Base() + QLatin1String(ext));
            if (f.open(QIODevice::ReadOnly)) files[QLatin1String(ext)] = f.readAll();
        }
        return files;
    }
    // The row count in the table file's header.
    int32_t StoredRows() const
    {
        QFile f(Base() + QStringLiteral(".dbf"));
        if (!f.open(QIODevice::ReadOnly)) return -1;
        const QByteArray h = f.read(8);
        int32_t n = 0;
        std::memcpy(&n, h.constData() + 4, 4);
        return n;
    }

    QTemporaryDir dir;
    TVyTestGIS gis;
};

}  // namespace

TEST_F(NativeTablePack, PackDropsTheRowsOfDroppedRecords)
{
    {
        auto l = Created(5);
        l->DeleteEntity(2);
        l->Pack(false);
        EXPECT_EQ(l->GetRecordCount(), 4);
        EXPECT_EQ(l->GetDBTable()->RecordCount(), 4);
        EXPECT_EQ(Faults(*l, true).join("; ").toStdString(), "");
    }
    auto l = Opened();
    EXPECT_EQ(Ids(*l), (std::vector<int32_t>{1, 3, 4, 5}));
    EXPECT_EQ(Faults(*l, true).join("; ").toStdString(), "");
    EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(' ').toStdString();
    // The next record gets the next row.
    EXPECT_EQ(AddNamed(*l, 100, 100), 5);
    EXPECT_EQ(Faults(*l, true).join("; ").toStdString(), "");
}

TEST_F(NativeTablePack, ZapEmptiesTheTableToo)
{
    {
        auto l = Created(4);
        l->Zap();
        EXPECT_EQ(l->GetRecordCount(), 0);
    }
    auto l = Opened();
    EXPECT_EQ(l->GetRecordCount(), 0);
    EXPECT_EQ(l->GetDBTable()->RecordCount(), 0);
    EXPECT_EQ(AddNamed(*l, 0, 0), 1);
    EXPECT_EQ(Faults(*l, true).join("; ").toStdString(), "");
}

TEST_F(NativeTablePack, DrawingOrderMovesCarryTheRows)
{
    struct Case {
        const char *name;
        int32_t (TVyLayer::*move)(int32_t);
        int32_t recno;
        std::vector<int32_t> ids;
    } cases[] = {
        {"front", &TVyLayer::BringToFront, 1, {2, 3, 1}},
        {"back", &TVyLayer::SendToBack, 3, {3, 1, 2}},
        {"forward", &TVyLayer::BringForward, 2, {1, 3, 2}},
        {"backward", &TVyLayer::SendBackward, 2, {2, 1, 3}},
    };
    for (const Case &c : cases) {
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        {
            auto l = std::make_unique<TVyLayer>(gis.Layers(), Base() + QStringLiteral(".VD2"));
            l->CreateFiles(Base(), true, false, 0, 0, layercheck::Fields());
            l->Open();
            // Three overlapping squares.
            for (int n = 0; n < 3; ++n) AddNamed(*l, n, n);
            ((*l).*(c.move))(c.recno);
        }
        auto l = Opened();
        EXPECT_EQ(Ids(*l), c.ids) << c.name;
        EXPECT_EQ(Faults(*l, true).join("; ").toStdString(), "") << c.name;
    }
}

// A pack killed at each of its steps: the next writable open finds one
// whole set, its rows in step, and no temporary file.
TEST_F(NativeTablePack, PackKilledAtEachStepLeavesRowsInStep)
{
    for (int step = 1; step <= 8; ++step) {
        SCOPED_TRACE(step);
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        {
            auto l = Created(6);
            l->DeleteEntity(2);
            l->DeleteEntity(5);
        }
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            TVyLayer::PackStepHook = [step](int s) {
                if (s == step) std::raise(SIGKILL);
            };
            Opened()->Pack(false);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        auto l = Opened();
        const std::vector<int32_t> want =
            step < 4 ? std::vector<int32_t>{1, 0, 3, 4, 0, 6} : std::vector<int32_t>{1, 3, 4, 6};
        EXPECT_EQ(Ids(*l), want);
        EXPECT_EQ(Faults(*l, true).join("; ").toStdString(), "");
        EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(' ').toStdString();
    }
}

// Another layer's pack files in the same folder are left alone.
TEST_F(NativeTablePack, StalePackFilesOfOtherLayersStay)
{
    Created(2).reset();
    const QString other = dir.filePath(QStringLiteral("PAKotherXYZ.VD2"));
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    Opened().reset();
    EXPECT_TRUE(QFile::exists(other));
}

// Through the map's layer list, as the user deletes a layer with its files.
TEST_F(NativeTablePack, DeleteLayerRemovesEveryFileOfTheLayer)
{
    Created(2).reset();
    const QString doc = dir.filePath(QStringLiteral("m.VM2"));
    QFile d(doc);
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    d.write("[General]\r\nVersion=200\r\nFileID=8206\r\nNumLayers=1\r\n[Layers]\r\n"
            "FileName0=STV016\r\nLayerType0=0\r\n");
    d.close();
    TVyGIS map;
    map.SetFileName(doc);
    map.SetActive(true);
    ASSERT_NE(map.Layers()->LayerByName(QStringLiteral("STV016")), nullptr);
    {
        // Open elsewhere: refused, the layer stays and is open again.
        auto other = Opened();
        EXPECT_THROW(map.MapLayers()->DeleteLayer(QStringLiteral("STV016"), true), EVyError);
        TVyBaseLayer *kept = map.Layers()->LayerByName(QStringLiteral("STV016"));
        ASSERT_NE(kept, nullptr);
        EXPECT_TRUE(kept->GetActive());
    }
    EXPECT_TRUE(map.MapLayers()->DeleteLayer(QStringLiteral("STV016"), true));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("m.VM2")});
}

TEST_F(NativeTablePack, DeleteLayerFilesRefusedWhileLockedOrOpenElsewhere)
{
    {
        auto l = Created(2);
        l->LayerInfo()->SetLocked(true);
        l->WriteHeaders(true);
        l->DoClose();
        EXPECT_FALSE(l->DeleteLayerFiles());
        EXPECT_TRUE(QFile::exists(Base() + QStringLiteral(".VD2")));
        l->LayerInfo()->SetLocked(false);
        l->Open();
        l->WriteHeaders(true);
    }
    auto reader = Opened();
    auto l = std::make_unique<TVyLayer>(nullptr, Base() + QStringLiteral(".VD2"));
    EXPECT_FALSE(l->DeleteLayerFiles());
    EXPECT_TRUE(QFile::exists(Base() + QStringLiteral(".VX2")));
    reader.reset();
    EXPECT_TRUE(l->DeleteLayerFiles());
    EXPECT_FALSE(QFile::exists(Base() + QStringLiteral(".VX2")));
}

// A batch leaves the tree alone until it ends, writes its records in
// blocks, and ends with the same files as adding one by one (but for the
// tree's page layout).
TEST_F(NativeTablePack, BatchInsertWritesTheSameRecordsAndRebuildsTheTree)
{
    QByteArray single[2];
    {
        auto l = Created(40);
        l->WriteHeaders(true);
        single[0] = [&] {
            QFile f(Base() + QStringLiteral(".VD2"));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
    }
    QDir(dir.path()).removeRecursively();
    QDir().mkpath(dir.path());
    {
        auto l = std::make_unique<TVyLayer>(gis.Layers(), Base() + QStringLiteral(".VD2"));
        l->CreateFiles(Base(), true, false, 0, 0, layercheck::Fields());
        l->Open();
        l->BeginBatchInsert();
        for (int n = 1; n <= 40; ++n) AddNamed(*l, 10 * n, 0);
        // Reading in the middle of a batch sees every record.
        EXPECT_EQ(l->LoadEntityWithRecno(40)->ID(), 40);
        l->EndBatchInsert();
        EXPECT_EQ(Faults(*l, true).join("; ").toStdString(), "");
        l->WriteHeaders(true);
        QFile f(Base() + QStringLiteral(".VD2"));
        f.open(QIODevice::ReadOnly);
        single[1] = f.readAll();
    }
    EXPECT_EQ(single[1], single[0]);
    auto l = Opened();
    EXPECT_EQ(l->GetRecordCount(), 40);
    EXPECT_EQ(Faults(*l, true).join("; ").toStdString(), "");
}

// AutoFlush: the header reaches the file with the change, not at the
// next WriteHeaders.
TEST_F(NativeTablePack, AutoFlushWritesTheHeaderAtOnce)
{
    for (bool autoFlush : {false, true}) {
        SCOPED_TRACE(autoFlush);
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        auto l = Created(2);
        l->WriteHeaders(true);
        l->AutoFlush = autoFlush;
        auto moved = layercheck::Square(500, 500);
        l->UpdateEntity(1, moved.get(), nullptr);
        QFile f(Base() + QStringLiteral(".VD2"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        TVyLayerHeader h;
        f.read(reinterpret_cast<char *>(h.Bytes.data()), TVyLayerHeader::Size);
        EXPECT_EQ(h.Extension().X2 == 505, autoFlush);
        EXPECT_EQ(l->Modified(), !autoFlush);
    }
}

// A pack whose new files cannot be written (here: the process may not write
// beyond 8 KB into any file, as on a full disk) says which file and why,
// and leaves the layer as it was: the same files, no temporary ones, and
// a pack that can write succeeds afterwards.
TEST_F(NativeTablePack, PackThatCannotWriteNamesTheFileAndKeepsTheLayer)
{
    {
        auto l = Created(200);
        l->DeleteEntity(1);
    }
    const auto before = Files();
    ASSERT_GT(before.at(QStringLiteral(".VD2")).size(), 3 * 8192);
    auto l = Opened();
    std::string message;
    {
        rlimit old{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit small = old;
        small.rlim_cur = 8192;
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        try {
            l->Pack(false);
        } catch (const std::exception &e) {
            message = e.what();
        }
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    EXPECT_NE(message.find("Cannot write file " + folder + "/PAK"), std::string::npos) << message;
    EXPECT_NE(message.find(".VD2: "), std::string::npos) << message;
    EXPECT_NE(message.find(QString::fromLocal8Bit(std::strerror(EFBIG)).toStdString()),
              std::string::npos)
        << message;
    EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(' ').toStdString();
    EXPECT_EQ(l->GetRecordCount(), 200);
    EXPECT_EQ(Faults(*l, true).join("; ").toStdString(), "");
    l.reset();
    EXPECT_EQ(Files(), before);
    // Nothing is held that keeps the next pack from running.
    l = Opened();
    l->Pack(false);
    EXPECT_EQ(l->GetRecordCount(), 199);
    EXPECT_EQ(Faults(*l, true).join("; ").toStdString(), "");
}

// An add killed after its row was appended and before its record was
// counted (a real process killed at that step): the next writable open
// cuts the row off, so that the layer, the table engine and other programs
// reading the file (dbfread, OGR) all see one row per record; an index of
// the table is rebuilt without the row's key. The next add takes the next
// row.
TEST_F(NativeTablePack, RowOfAnAddKilledBeforeItsCountIsCutAtTheNextWritableOpen)
{
    for (const bool indexed : {false, true}) {
        SCOPED_TRACE(indexed ? "with an index" : "without an index");
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        {
            auto l = Created(4);
            if (indexed)
                l->GetDBTable()->IndexOn(Base() + QStringLiteral(".cdx"), QStringLiteral("UIDS"),
                                         QStringLiteral("UID"), QString(), 0, 0);
        }
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            TVyLayer::AddStepHook = [](int s) {
                if (s == 3) std::raise(SIGKILL);
            };
            AddNamed(*Opened(), 100, 100);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ASSERT_EQ(StoredRows(), 5);  // the row the kill left
        {
            auto l = Opened();
            EXPECT_EQ(l->GetRecordCount(), 4);
            EXPECT_EQ(Faults(*l, true).join("; ").toStdString(), "");
            if (indexed) {
                TVyBaseTable *t = l->GetDBTable();
                t->Index(Base() + QStringLiteral(".cdx"), QStringLiteral("UIDS"));
                t->SetTagTo(QStringLiteral("UIDS"));
                QStringList uids;
                for (t->First(); !t->Eof(); t->Next())
                    uids << QString::number(t->IntegerGet(QStringLiteral("UID")));
                EXPECT_EQ(uids.join(' ').toStdString(), "1 2 3 4");
                t->SetTagTo(QString());
            }
        }
        EXPECT_EQ(StoredRows(), 4);
        const QByteArray dbf = Files().at(QStringLiteral(".dbf"));
        const int headerLength = uint8_t(dbf[8]) | uint8_t(dbf[9]) << 8;
        const int recordLength = uint8_t(dbf[10]) | uint8_t(dbf[11]) << 8;
        EXPECT_EQ(dbf.size(), headerLength + 4 * recordLength + 1);
        EXPECT_EQ(dbf.back(), '\x1A');
        bool missing = false;
        const std::string out = tabletest::RunPython(
            "import sys\n"
            "try:\n"
            "    import dbfread\n"
            "    from osgeo import ogr\n"
            "except ImportError:\n"
            "    sys.exit(3)\n"
            "name = '" +
                QFile::encodeName(Base() + ".dbf").toStdString() +
                "'\n"
                "t = dbfread.DBF(name, encoding='cp949', load=True)\n"
                "print(len(t.records), [int(r['UID']) for r in t.records],\n"
                "      [r['NAME'] for r in t.records])\n"
                "ds = ogr.Open(name)\n"
                "layer = ds.GetLayer(0)\n"
                "print(layer.GetFeatureCount(), [f.GetField('UID') for f in layer])\n",
            missing);
        if (missing) GTEST_SKIP() << "python3-dbfread or python3-gdal is not installed";
        EXPECT_EQ(out, "4 [1, 2, 3, 4] ['n1', 'n2', 'n3', 'n4']\n4 [1, 2, 3, 4]\n");
        auto l = Opened();
        EXPECT_EQ(AddNamed(*l, 100, 100), 5);
        EXPECT_EQ(l->GetDBTable()->RecordCount(), 5);
        EXPECT_EQ(Faults(*l, true).join("; ").toStdString(), "");
    }
}
