// Builders of new tables: Write() is the only writer, a failed build leaves
// no file, the memo file takes the letter case of the table's extension and
// the header carries the year as dBase writes it.
#include "tablelib/dbf/QDO_DBFBuild.h"
#include "tablelib/dbf/QDO_dBHandler.h"
#include "tablelib/dbf/TqdDBFTable.h"
#include "support/DbfTestUtil.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace {

// Lists the names of every entry directly in the folder, directories included, sorted so that it
// can be compared with a sorted expected vector whatever order the directory yields.
std::vector<std::string> filesIn(const TempFolder &dir)
{
    std::vector<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Kind 2 gives the QDO_DB4Build and kind 3 the QDO_DBFoxBuild; any other kind, 1 in these tests,
// falls back to the plain QDO_DBFBuild.
std::unique_ptr<QDO_DBFBuild> builderOf(int kind, const std::string &file)
{
    if (kind == 2) return std::make_unique<QDO_DB4Build>(file);
    if (kind == 3) return std::make_unique<QDO_DBFoxBuild>(file);
    return std::make_unique<QDO_DBFBuild>(file);
}

}  // namespace

// Fields are added but Write() is never called, so the builder's destruction at the closing brace
// must leave the folder empty for each of the three kinds.
TEST(Builder, DestroyedUnwrittenLeavesNoFile)
{
    for (int kind : {1, 2, 3}) {
        SCOPED_TRACE(kind);
        TempFolder dir;
        {
            auto b = builderOf(kind, dir.File("m.dbf"));
            b->AddField("NAME", 'C', 10, 0);
            b->AddField("NOTE", 'M', 10, 0);
        }
        // The streamed name is only evaluated when the expectation fails, that is when the list is
        // non-empty, so front() then has an element to show.
        EXPECT_TRUE(filesIn(dir).empty()) << filesIn(dir).front();
    }
}

TEST(Builder, CreateDbfWithABadFieldLeavesNoTable)
{
    TempFolder dir;
    const std::string file = dir.File("t.dbf");
    try {
        // The numeric field of width 300 makes the call throw, after the character field and
        // before the memo field; the check below shows that neither a table nor a memo file stays
        // behind.
        TqdDBFTable::CreateDBF(file, "", 3, {"A;C;10;0", "B;N;300;0", "M;M;10;0"});
        ADD_FAILURE() << "no error";
    } catch (const std::out_of_range &e) {
        EXPECT_STREQ(e.what(), "Range check error");
    }
    EXPECT_TRUE(filesIn(dir).empty()) << filesIn(dir).front();
}

TEST(Builder, AFailedMemoFileRemovesTheTable)
{
    // The memo file cannot be made (a folder holds its name): the table
    // written before it goes again.
    TempFolder dir;
    // A directory under the memo file's name makes creating that file fail after the table file
    // has already been written.
    std::filesystem::create_directory(dir.File("t.dbt"));
    QDO_DBFBuild b(dir.File("t.dbf"));
    b.AddField("NOTE", 'M', 10, 0);
    EXPECT_NE(ErrorOf([&] { b.Write(); }), "");
    EXPECT_FALSE(b.Written());
    // Only the blocking directory remains: the table file was removed again and no memo file
    // appeared.
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"t.dbt"});
}

TEST(Builder, MemoExtensionFollowsTheTableExtensionCase)
{
    struct Case {
        int kind;
        const char *table;
        const char *memo;
    } cases[] = {
        {1, "a.dbf", "a.dbt"}, {1, "A.DBF", "A.DBT"}, {2, "b.dbf", "b.dbt"}, {2, "B.DBF", "B.DBT"},
        {3, "c.dbf", "c.fpt"}, {3, "C.DBF", "C.FPT"}, {1, "d", "d.DBT"},     {3, "e.Dbf", "e.fpt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        TempFolder dir;
        ASSERT_TRUE(TqdDBFTable::CreateDBF(dir.File(c.table), "", c.kind, {"NOTE;M;10;0"}));
        // A name without a dot gets the table file "d.DBF", and its memo "d.DBT" takes the same
        // upper case; mixed case "e.Dbf" gives a lower-case memo.
        const std::string table = std::string(c.table).find('.') == std::string::npos
                                      ? std::string(c.table) + ".DBF"
                                      : std::string(c.table);
        // Sorted because filesIn returns sorted names and the two vectors are compared element by
        // element.
        std::vector<std::string> wanted{c.memo, table};
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(filesIn(dir), wanted);
    }
}

TEST(Builder, CopiesNameTheirMemoAfterTheTargetExtension)
{
    TempFolder dir;
    ASSERT_TRUE(TqdDBFTable::CreateDBF(dir.File("src.dbf"), "", 2, {"NOTE;M;10;0"}));
    {
        QDO_dBHandler t(dir.File("src.dbf"), false, true);
        t.CopyStructure(dir.File("s1.dbf"));
        t.CopyTo(dir.File("c1.dbf"), "");
        t.CopyTo(dir.File("C2.DBF"), "");
    }
    const auto names = filesIn(dir);
    // Structure-only and full copies each get a memo file cased like the target's extension:
    // "C2.DBF" yields "C2.DBT", "c1.dbf" yields "c1.dbt".
    for (const char *memo : {"s1.dbt", "c1.dbt", "C2.DBT"})
        EXPECT_NE(std::find(names.begin(), names.end(), memo), names.end()) << memo;
}

TEST(Builder, NewTablesWithMemosOpenInPython3Dbf)
{
    // python3-dbf looks for the memo file in the table's own letter case
    // (it does not read dBase IV tables with memos).
    for (int kind : {1, 3}) {
        SCOPED_TRACE(kind);
        TempFolder dir;
        const std::string file = dir.File("t.dbf");
        ASSERT_TRUE(TqdDBFTable::CreateDBF(file, "", kind, {"NAME;C;10;0", "NOTE;M;10;0"}));
        bool missing = false;
        // The script exits with 3 when the dbf module cannot be imported; otherwise it prints the
        // record count of the opened table.
        const std::string out = RunPython("import sys\n"
                                          "try:\n"
                                          "    import dbf\n"
                                          "except ImportError:\n"
                                          "    sys.exit(3)\n"
                                          "t = dbf.Table('" +
                                              file +
                                              "')\n"
                                              "t.open()\n"
                                              "print(len(t))\n",
                                          missing);
        if (missing) GTEST_SKIP() << "python3-dbf is not installed";
        // A freshly created table holds no records, so the count printed is 0.
        EXPECT_EQ(out, "0\n");
    }
}

TEST(Builder, GdalReadsTheYearOfNewAndWrittenTables)
{
    // The header holds the year since 1900, which GDAL reports as is.
    if (access("/usr/bin/ogrinfo", X_OK) != 0) GTEST_SKIP() << "ogrinfo is not installed";
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // Local time, not UTC, because the header's date is compared as today's local calendar date.
    localtime_r(&now, &local);
    char today[16];
    std::strftime(today, sizeof today, "%Y-%m-%d", &local);
    // Checked once for the table as created and once after a blank record has been appended, so
    // both the creation and the update write today's date.
    for (bool written : {false, true}) {
        SCOPED_TRACE(written);
        TempFolder dir;
        const std::string file = dir.File("t.dbf");
        ASSERT_TRUE(TqdDBFTable::CreateDBF(file, "", 1, {"NAME;C;10;0"}));
        if (written) {
            QDO_dBHandler t(file, false, true);
            t.BlankRecord();
            t.AppendRecord();
        }
        int code = 0;
        const std::string out = RunCommand("/usr/bin/ogrinfo -so -al " + file + " 2>&1", code);
        // ogrinfo reports the header date as DBF_DATE_LAST_UPDATE=YYYY-MM-DD; finding today's full
        // date shows the stored year was read back correctly.
        EXPECT_NE(out.find(std::string("DBF_DATE_LAST_UPDATE=") + today), std::string::npos) << out;
    }
}
