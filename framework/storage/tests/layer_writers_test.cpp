// Several processes on one native layer, with real processes (the driver
// program storage_layer_driver) and the real table engine: two writers
// started together, the program and a driver, a writer killed with
// SIGKILL while it adds or packs; afterwards every record agrees with its
// row and the R-tree, and nothing was written by a process that had the
// layer read-only.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>

#include <csignal>
#include <random>

#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/model/tables/VyTableClass.h"
#include "framework/storage/VyDbfLibrary.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/storage/tables/VyNATIVEDbfTable.h"
#include "framework/storage/tests/support/VyMapTestFiles.h"
#include "support/LayerCheck.h"
#include "support/TableTestUtil.h"

using layercheck::AddNamed;
using layercheck::Faults;

namespace {

class Driver {
public:
    explicit Driver(const QStringList &args)
    {
        process.setProgram(QStringLiteral(LAYER_DRIVER));
        process.setArguments(QStringList{QString::fromStdString(tabletest::LibraryFolder())} +
                             args);
        process.start();
    }
    ~Driver()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    QString Line(int ms = 20000)
    {
        while (!process.canReadLine())
            if (!process.waitForReadyRead(ms)) return QStringLiteral("(no line)");
        return QString::fromUtf8(process.readLine()).trimmed();
    }
    void Send() { process.write("\n"); }
    int Finish()
    {
        process.closeWriteChannel();
        process.waitForFinished(60000);
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    QProcess process;
};

class LayerWriters : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tabletest::LoadTableLibrary()) << VyDbfLibrary::Instance().LoadError();
        SetDefaultTableClass(&TVyNATIVEDbfTable::Class());
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override { SetDefaultTableClass(nullptr); }

    QString Base() const { return dir.filePath(QStringLiteral("STV016")); }
    std::unique_ptr<TVyLayer> Opened()
    {
        auto l = std::make_unique<TVyLayer>(&layers, Base() + QStringLiteral(".VD2"));
        l->Open();
        return l;
    }
    void Create(int count)
    {
        auto l = std::make_unique<TVyLayer>(&layers, Base() + QStringLiteral(".VD2"));
        l->CreateFiles(Base(), true, false, 0, 0, layercheck::Fields());
        l->Open();
        l->BeginBatchInsert();
        for (int n = 1; n <= count; ++n) AddNamed(*l, 10 * (n % 50), 10 * (n / 50));
        l->EndBatchInsert();
    }
    QStringList Leftovers() const
    {
        return QDir(dir.path()).entryList({"PAK*", "*.PK2"}, QDir::Files);
    }
    // The layer with 5 records and a map document "m.VM2" listing it.
    QString MapOfFive()
    {
        Create(5);
        const QString doc = dir.filePath(QStringLiteral("m.VM2"));
        WriteFileBytes(doc, WindowsText({"[General]", "Version=200", "FileID=8206", "NumLayers=1",
                                         "[Layers]", "FileName0=STV016", "LayerType0=0"}));
        return doc;
    }
    QStringList Append(int count) const
    {
        return {Base(), QStringLiteral("append"), QString::number(count)};
    }

    QTemporaryDir dir;
    TVyBaseLayers layers{nullptr};
};

}  // namespace

// Both open before either adds: one writes, the other is read-only, says
// so and adds nothing; nothing is lost.
TEST_F(LayerWriters, TwoWritersStartedTogether)
{
    Create(500);
    Driver a(Append(2000) << QStringLiteral("--wait"));
    Driver b(Append(2000) << QStringLiteral("--wait"));
    const QStringList opened = {a.Line(), b.Line()};
    EXPECT_EQ(opened.count(QStringLiteral("open rw")), 1) << opened.join(", ").toStdString();
    EXPECT_EQ(opened.count(QStringLiteral("open ro")), 1) << opened.join(", ").toStdString();
    a.Send();
    b.Send();
    const QStringList said = {a.Line(), b.Line()};
    EXPECT_TRUE(said.contains(QStringLiteral("added 2000"))) << said.join(", ").toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("refused"))) << said.join(", ").toStdString();
    const int codes = a.Finish() + b.Finish();
    EXPECT_EQ(codes, 2);  // 0 for the writer, 2 for the refused one
    auto l = Opened();
    EXPECT_EQ(l->GetRecordCount(), 2500);
    EXPECT_EQ(Faults(*l, true).join("; ").toStdString(), "");
}

// One after the other, both add.
TEST_F(LayerWriters, WritersOneAfterTheOtherBothAdd)
{
    Create(500);
    for (int i = 0; i < 2; ++i) {
        Driver d(Append(300));
        EXPECT_EQ(d.Line(), QStringLiteral("open rw"));
        EXPECT_EQ(d.Line(), QStringLiteral("added 300"));
        EXPECT_EQ(d.Finish(), 0);
    }
    auto l = Opened();
    EXPECT_EQ(l->GetRecordCount(), 1100);
    EXPECT_EQ(Faults(*l, true).join("; ").toStdString(), "");
}

// The program has the map open; a driver that wants to add 300 records is
// refused; the program's close then writes its own state, which is the
// file's.
TEST_F(LayerWriters, DriverRefusedWhileTheProgramHasTheMap)
{
    const QString doc = MapOfFive();
    {
        TVyGIS map;
        map.SetFileName(doc);
        map.SetActive(true);
        EXPECT_FALSE(map.ReadOnly);
        EXPECT_TRUE(map.OpenNotices().isEmpty());
        Driver d(Append(300));
        EXPECT_EQ(d.Line(), QStringLiteral("open ro"));
        EXPECT_EQ(d.Line(), QStringLiteral("refused"));
        EXPECT_EQ(d.Finish(), 2);
        map.Save();
        map.SetActive(false);
    }
    auto l = Opened();
    EXPECT_EQ(l->GetRecordCount(), 5);
    EXPECT_EQ(Faults(*l, true).join("; ").toStdString(), "");
}

// The other way round: a driver holds the layer for writing; the program
// opens the map read-only, says so once, and its close writes nothing, so
// the 300 records the driver adds meanwhile stay.
TEST_F(LayerWriters, ProgramOpensReadOnlyWhileADriverWrites)
{
    const QString doc = MapOfFive();
    const QByteArray docBefore = ReadFileBytes(doc);
    Driver d(Append(300) << QStringLiteral("--wait") << QStringLiteral("--hold"));
    ASSERT_EQ(d.Line(), QStringLiteral("open rw"));
    {
        TVyGIS map;
        map.SetFileName(doc);
        map.SetActive(true);
        EXPECT_TRUE(map.ReadOnly);
        ASSERT_EQ(map.OpenNotices().size(), 1);
        EXPECT_TRUE(map.OpenNotices()[0].contains(QStringLiteral("m.VM2")));
        EXPECT_TRUE(map.OpenNotices()[0].contains(QStringLiteral("read-only")));
        d.Send();
        EXPECT_EQ(d.Line(), QStringLiteral("added 300"));
        map.Save();
        map.SetActive(false);
    }
    d.Send();
    EXPECT_EQ(d.Finish(), 0);
    EXPECT_EQ(ReadFileBytes(doc), docBefore);
    auto l = Opened();
    EXPECT_EQ(l->GetRecordCount(), 305);
    EXPECT_EQ(Faults(*l, true).join("; ").toStdString(), "");
}

// A driver killed at every step of one add, then at random moments of a
// run of adds: the next writable open finds the records, rows and tree in
// step (a row beyond the count, appended by an add that was not counted,
// is cut off), its write lock is free again, and the next add gets the
// right row.
TEST_F(LayerWriters, AddKilledAnywhereLeavesARecognisedState)
{
    Create(20);
    const auto checkAfterKill = [&](const char *what, int n) {
        SCOPED_TRACE(testing::Message() << what << " " << n);
        auto l = Opened();
        EXPECT_FALSE(l->WriteLockedElsewhere());
        EXPECT_EQ(Faults(*l, true).join("; ").toStdString(), "");
        const int32_t before = l->GetRecordCount();
        EXPECT_EQ(AddNamed(*l, 3000, 3000), before + 1);
        EXPECT_EQ(Faults(*l, true).join("; ").toStdString(), "");
    };
    for (int step = 1; step <= 5; ++step) {
        Driver d(Append(3) << QStringLiteral("--kill-step") << QString::number(step)
                           << QStringLiteral("--kill-at") << QStringLiteral("2"));
        EXPECT_EQ(d.Finish(), -1) << "step " << step;
        checkAfterKill("step", step);
    }
    std::mt19937 rng(32);
    std::uniform_int_distribution<int> delay(5, 25);
    for (int kill = 0; kill < 40; ++kill) {
        Driver d(Append(100000));
        ASSERT_EQ(d.Line(), QStringLiteral("open rw"));
        QThread::msleep(delay(rng));
        ::kill(pid_t(d.process.processId()), SIGKILL);
        d.Finish();
        checkAfterKill("random kill", kill);
    }
    EXPECT_TRUE(Leftovers().isEmpty());
}

// A pack killed at random moments (and at each step): one whole set, rows
// in step, no temporary files left.
TEST_F(LayerWriters, PackKilledAnywhereLeavesOneWholeSet)
{
    std::mt19937 rng(9);
    std::uniform_int_distribution<int> delay(0, 40);
    for (int kill = 0; kill < 50; ++kill) {
        SCOPED_TRACE(kill);
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        Create(600);
        const int32_t before = 600;
        QStringList args{Base(), QStringLiteral("pack"), QStringLiteral("0")};
        if (kill < 8) args << QStringLiteral("--kill-step") << QString::number(kill + 1);
        Driver d(args);
        if (kill >= 8) {
            d.Line();
            QThread::msleep(delay(rng));
            ::kill(pid_t(d.process.processId()), SIGKILL);
        }
        d.Finish();
        auto l = Opened();
        EXPECT_EQ(Faults(*l, true).join("; ").toStdString(), "");
        EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(' ').toStdString();
        const int32_t count = l->GetRecordCount();
        EXPECT_TRUE(count == before || count == before - before / 3) << count;
    }
}
