// The DBF-backed attribute table over the table engine library, and the
// start-up that binds the library and sets DefaultTableClass.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyReporter.h"
#include "framework/model/system/VyStartup.h"
#include "framework/model/tables/VyTableClass.h"
#include "framework/storage/VyDbfLibrary.h"
#include "framework/storage/tables/VyNATIVEDbfTable.h"
#include "framework/storage/tables/VyTableLibraryStartup.h"
#include "support/TableTestUtil.h"
#include "tablelib/api/TessDbError.h"

namespace {

// Field definitions as "name;type;length;decimals". The 1-based field numbers the tests use follow
// this order: UID is 1, 이름 2, AREA 3, DAY 4, OK 5 and NOTE 6. AREA's 12 and 3 come back from
// FieldLen and FieldDec.
const QStringList Fields = {QStringLiteral("UID;N;11;0"),  QStringLiteral("이름;C;20;0"),
                            QStringLiteral("AREA;N;12;3"), QStringLiteral("DAY;D;8;0"),
                            QStringLiteral("OK;L;1;0"),    QStringLiteral("NOTE;M;10;0")};

class NativeDbfTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test needs the engine library bound; on failure the message carries the library's
        // own load error.
        ASSERT_TRUE(tabletest::LoadTableLibrary()) << VyDbfLibrary::Instance().LoadError();
        ASSERT_TRUE(dir.isValid());
        base = dir.path() + QStringLiteral("/roads");
        // A table built with no file serves file operations only, and a nonzero CreateTable result
        // means the table was made. The tests then open it by its base name and read its bytes at
        // base + ".dbf".
        TVyNATIVEDbfTable maker(nullptr);
        ASSERT_NE(maker.CreateTable(base + QStringLiteral(".VD2"), Fields), 0);
    }
    QTemporaryDir dir;
    QString base;
};

}  // namespace

TEST_F(NativeDbfTable, RowsDatesAndMemosSurviveReopening)
{
    // The memo mixes CP949 text with 9000 filler bytes, and the reopened table must give back its
    // exact size and bytes.
    const QByteArray memo = StringToCp949(QStringLiteral("제방 점검 메모")) + QByteArray(9000, 'x');
    {
        TVyNATIVEDbfTable t(nullptr, base, true, true);
        EXPECT_TRUE(t.GetActive());
        EXPECT_EQ(t.FieldCount(), 6);
        EXPECT_EQ(t.Field(2), QStringLiteral("이름"));
        EXPECT_EQ(t.FieldNo(QStringLiteral("이름")), 2);
        EXPECT_EQ(t.FieldType(4), QStringLiteral("D"));
        EXPECT_EQ(t.FieldLen(3), 12);
        EXPECT_EQ(t.FieldDec(3), 3);
        for (int r = 1; r <= 3; ++r) {
            // Append(r) puts r into UID, which the reopened table reads back. Edit then opens the
            // row for the puts that follow; without it the engine refuses a put, as the error test
            // below shows.
            t.Append(r);
            t.Edit();
            t.FieldPut(QStringLiteral("이름"), QStringLiteral("금강%1").arg(r));
            t.FloatPut(QStringLiteral("AREA"), 100.5 * r);
            t.DatePut(QStringLiteral("DAY"), 37685 + r);  // 2003-03-05 + r days
            // Field 5 is OK: rows 1 and 3 get true and row 2 gets false, and both values are
            // checked after reopening.
            t.LogicPutN(5, r % 2 == 1);
            if (r == 2) {
                TVyMemoryStream s(memo);
                t.MemoSave(QStringLiteral("NOTE"), s);
            }
            t.Post();
        }
        EXPECT_EQ(t.RecordCount(), 3);
    }
    // Reopening by the ".dbf" name reads what the first handle, now destroyed, left in the file.
    TVyNATIVEDbfTable t(nullptr, base + QStringLiteral(".dbf"), false, true);
    t.Go(2);
    EXPECT_EQ(t.GetRecNo(), 2);
    EXPECT_EQ(t.IntegerGet(QStringLiteral("UID")), 2);
    EXPECT_EQ(t.StringGet(QStringLiteral("이름")).trimmed(), QStringLiteral("금강2"));
    // Row 2's AREA was 100.5 × 2 = 201.0.
    EXPECT_DOUBLE_EQ(t.FloatGetN(3), 201.0);
    // The date stored as 37685 + 2 = 37687 reads back both as the text 20030307 and as the same
    // serial number.
    EXPECT_EQ(t.FieldGet(QStringLiteral("DAY")), QStringLiteral("20030307"));
    EXPECT_EQ(t.DateGet(QStringLiteral("DAY")), 37687);
    EXPECT_FALSE(t.LogicGet(QStringLiteral("OK")));
    EXPECT_EQ(t.MemoSize(QStringLiteral("NOTE")), memo.size());
    TVyMemoryStream loaded;
    t.MemoLoad(QStringLiteral("NOTE"), loaded);
    EXPECT_EQ(loaded.Position(), 0);
    EXPECT_EQ(loaded.ToByteArray(), memo);
    // A row without a memo loads an empty stream at 0.
    t.Go(1);
    TVyMemoryStream empty;
    t.MemoLoadN(6, empty);
    EXPECT_EQ(empty.Size(), 0);
    EXPECT_EQ(empty.Position(), 0);
    EXPECT_TRUE(t.LogicGetN(5));
    // There are three rows, so Last lands on 3 and Next past it sets Eof.
    t.Last();
    EXPECT_EQ(t.GetRecNo(), 3);
    t.Next();
    EXPECT_TRUE(t.Eof());
}

TEST_F(NativeDbfTable, AppendWritesTheRecordNumberOnlyIntoUid)
{
    TVyNATIVEDbfTable maker(nullptr);
    const QString plain = dir.path() + QStringLiteral("/plain");
    // This table has no UID field, so Append(7) writes the number nowhere and NAME stays blank.
    // The fixture table's first field, UID, receives the 7.
    ASSERT_NE(maker.CreateTable(plain, {QStringLiteral("NAME;C;10;0")}), 0);
    TVyNATIVEDbfTable t(nullptr, plain, true, true);
    t.Append(7);
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.FieldGetN(1).trimmed(), QString());

    TVyNATIVEDbfTable u(nullptr, base, true, true);
    u.Append(7);
    EXPECT_EQ(u.IntegerGetN(1), 7);
}

TEST_F(NativeDbfTable, DeleteRecallAndDeletedRowsInTheNumbering)
{
    TVyNATIVEDbfTable t(nullptr, base, true, true);
    for (int r = 1; r <= 3; ++r) t.Append(r);
    // With deleted rows in use, the walk below still counts the deleted row 2, which gives 3.
    t.SetUseDeleted(true);
    t.SetRecNo(2);
    t.Delete();
    EXPECT_TRUE(t.Deleted());
    t.First();
    int seen = 0;
    while (!t.Eof()) {
        ++seen;
        t.Next();
    }
    EXPECT_EQ(seen, 3);
    t.SetRecNo(2);
    // Recall clears row 2's deletion mark, so Deleted reports false after the refresh.
    t.Recall();
    t.Refresh();
    EXPECT_FALSE(t.Deleted());
}

TEST_F(NativeDbfTable, EngineErrorsCrossWithTheirText)
{
    TVyNATIVEDbfTable t(nullptr, base, true, true);
    t.Append(1);
    try {
        // There was no Edit after Append, so the engine raises its own error, and its text arrives
        // unchanged through what().
        t.FieldPut(QStringLiteral("UID"), QStringLiteral("2"));
        ADD_FAILURE() << "no error";
    } catch (const ETessDbError &e) {
        EXPECT_STREQ(e.what(), "Dataset not in edit or insert mode");
    }
    // Opening a table whose file does not exist throws.
    EXPECT_THROW(TVyNATIVEDbfTable(nullptr, dir.path() + QStringLiteral("/absent"), true, true),
                 std::runtime_error);
    // A table without a file serves file operations only.
    TVyNATIVEDbfTable tool(nullptr);
    EXPECT_FALSE(tool.HasHandle());
    EXPECT_TRUE(tool.TableExists(base + QStringLiteral(".VD2")));
    // Without a handle, record operations raise EVyError, while TableExists still answers.
    EXPECT_THROW(tool.RecordCount(), EVyError);
}

TEST_F(NativeDbfTable, KoreanNamesAndValuesAreCp949BytesThatPeersRead)
{
    {
        TVyNATIVEDbfTable t(nullptr, base, true, true);
        t.Append(1);
        t.Edit();
        t.FieldPut(QStringLiteral("이름"), QStringLiteral("금강 제방"));
        t.DatePutN(4, 38352);
        t.Post();
    }
    QFile f(base + QStringLiteral(".dbf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Names and values are stored as CP949 bytes, and the UTF-8 form of the text appears nowhere
    // in the file.
    EXPECT_TRUE(bytes.contains(StringToCp949(QStringLiteral("이름"))));
    EXPECT_TRUE(bytes.contains(StringToCp949(QStringLiteral("금강 제방"))));
    EXPECT_FALSE(bytes.contains(QStringLiteral("금강").toUtf8()));

    bool missing = false;
    // The script exits with code 3 when dbfread is absent, and the test is skipped rather than
    // failed when missing comes back set.
    const std::string out =
        tabletest::RunPython("import sys\n"
                             "try:\n"
                             "    import dbfread\n"
                             "except ImportError:\n"
                             "    sys.exit(3)\n"
                             "t = dbfread.DBF('" +
                                 QFile::encodeName(f.fileName()).toStdString() +
                                 "', encoding='cp949', load=True)\n"
                                 "print(','.join(t.field_names))\n"
                                 "r = t.records[0]\n"
                                 "print(r['UID'], r['이름'], r['DAY'].isoformat())\n",
                             missing);
    if (missing) GTEST_SKIP() << "python3-dbfread is not installed";
    // An outside reader sees the six field names in order, and row 1 as UID 1, the stored text and
    // the serial date 38352 as 2004-12-31.
    EXPECT_EQ(out, "UID,이름,AREA,DAY,OK,NOTE\n1 금강 제방 2004-12-31\n");
}

TEST_F(NativeDbfTable, ReadsKoreanNamesAndValuesAPeerWrote)
{
    const QString file = dir.path() + QStringLiteral("/peer.dbf");
    bool missing = false;
    const std::string out = tabletest::RunPython(
        "import sys, datetime\n"
        "try:\n"
        "    import dbf\n"
        "except ImportError:\n"
        "    sys.exit(3)\n"
        "t = dbf.Table('" +
            QFile::encodeName(file).toStdString() +
            "', '이름 C(20); AREA N(10,2); DAY D', codepage='cp949', dbf_type='db3')\n"
            "t.open(dbf.READ_WRITE)\n"
            "t.append(('금강 제방', 12.5, datetime.date(2004, 12, 31)))\n"
            "t.close()\n",
        missing);
    if (missing) GTEST_SKIP() << "python3-dbf is not installed";
    // The script prints nothing, so any output means it failed.
    ASSERT_EQ(out, "");
    TVyNATIVEDbfTable t(nullptr, file, false, true);
    EXPECT_EQ(t.Field(1), QStringLiteral("이름"));
    EXPECT_EQ(t.FieldGet(QStringLiteral("이름")).trimmed(), QStringLiteral("금강 제방"));
    EXPECT_DOUBLE_EQ(t.FloatGetN(2), 12.5);
    // The peer's date 2004-12-31 reads back as 38352, the serial that the test above wrote for the
    // same day.
    EXPECT_EQ(t.DateGetN(3), 38352);
}

TEST(TableLibraryStartup, MissingLibraryIsReportedOnceAndTablesRaise)
{
    // Starts with no library and no default class, so the failing registration below is the first
    // load attempt seen.
    VyDbfLibrary::Instance().Unload();
    SetDefaultTableClass(nullptr);
    TVyRecordingDialogs dialogs;
    TVyDialogsScope scope(dialogs);
    // Reports of the lower layers show as boxes, as in the program.
    TVyDialogsReporter scopeBoxes;
    TVyReporterScope scopeReports{scopeBoxes};
    // This folder does not hold the library, so the load fails once the framework scope starts.
    RegisterTableLibrary(QStringLiteral("/nonexistent-folder"));
    {
        TVyFrameworkScope framework;
        // The failure is shown once, as an error box.
        ASSERT_EQ(dialogs.Shown.size(), 1u);
        EXPECT_EQ(dialogs.Shown[0].Text,
                  QStringLiteral("VyGIS: Unable to load required libtessdb10.so"));
        EXPECT_EQ(dialogs.Shown[0].Caption, QStringLiteral("Error"));
        EXPECT_EQ(dialogs.Shown[0].Flags, MB_OK | MB_ICONERROR);
        // The default class is still set despite the failure; its calls raise the load error
        // instead of reaching the unbound functions.
        ASSERT_EQ(DefaultTableClass(), &TVyNATIVEDbfTable::Class());
        // Nothing reaches the unbound functions.
        try {
            DefaultTableClass()->Create(nullptr, QStringLiteral("/tmp/x"), true, true);
            ADD_FAILURE() << "no error";
        } catch (const EVyError &e) {
            EXPECT_STREQ(e.what(), "VyGIS: Unable to load required libtessdb10.so");
        }
        auto tool = DefaultTableClass()->CreateWithoutFile(nullptr);
        // Even a table without a file refuses CreateTable.
        EXPECT_THROW(tool->CreateTable(QStringLiteral("/tmp/x"), {}), EVyError);
    }
    // Leaving the scope clears the default class.
    EXPECT_EQ(DefaultTableClass(), nullptr);

    RegisterTableLibrary(QString::fromStdString(tabletest::LibraryFolder()));
    {
        TVyFrameworkScope framework;
        // A successful load shows no further box, so the count stays at the one from the failed
        // load.
        EXPECT_EQ(dialogs.Shown.size(), 1u);
        EXPECT_TRUE(VyDbfLibrary::Instance().Loaded());
        EXPECT_EQ(DefaultTableClass(), &TVyNATIVEDbfTable::Class());
    }
    // The library is unloaded again when the scope ends.
    EXPECT_FALSE(VyDbfLibrary::Instance().Loaded());
    // Registers null for the table library global, so this test's registration does not stay
    // behind.
    RegisterFrameworkGlobal(gsTableLibrary, nullptr, nullptr);
}
