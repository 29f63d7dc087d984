// libtessdb10.so through dlopen and dlsym alone: its export list, a full
// create/append/edit/delete/pack cycle, other readers' view of the files it
// writes, and walking every fixture table field by field.
#include "tablelib/api/TessDbBinding.h"
#include "tablelib/api/TessDbError.h"
#include "tablelib/api/tessdb10.h"
#include "tablelib/tests/support/DbfTestUtil.h"
#include "tablelib/tests/support/TempFolder.h"
#include "tablelib/tests/support/TessDbLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dlfcn.h>
#include <filesystem>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::string ErrorText(const std::function<void()> &f)
{
    try {
        f();
    } catch (const ETessDbError &e) {
        return e.what();
    } catch (const std::exception &e) {
        return std::string("(other error) ") + e.what();
    }
    return "(no error)";
}

class ApiTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Lib().Loaded()) << dlerror(); }
    const Api &A() const { return Lib().api; }
    TempFolder dir;
};

const char *FieldList = "UID;N;11;0\\NAME;C;20;0\\D;D;8;0\\M;M;10;0\\";

// Appends rows 1..n: UID = i, NAME = "row i", D = 2004-12-i, M = "memo i".
void appendRows(const Api &a, TessHandle h, int n, int first = 1)
{
    for (int i = first; i < first + n; ++i) {
        a.Append(h);
        a.IntegerPut(h, "UID", i);
        a.FieldPut(h, "NAME", ("row " + std::to_string(i)).c_str());
        a.FieldPut(h, "D", ("200412" + std::string(i < 10 ? "0" : "") + std::to_string(i)).c_str());
        const std::string memo = "memo " + std::to_string(i);
        int32_t size = static_cast<int32_t>(memo.size());
        a.MemoSave(h, "M", memo.data(), &size);
        a.Post(h);
    }
}

std::string dbfreadDump(const std::string &file)
{
    bool missing = false;
    const std::string out =
        RunPython("import sys\n"
                  "try:\n"
                  "    import dbfread\n"
                  "except ImportError:\n"
                  "    sys.exit(3)\n"
                  "t = dbfread.DBF('" +
                      file +
                      "', load=True, char_decode_errors='replace')\n"
                      "for r in t.records:\n"
                      // dbfread takes a dBase IV memo's stored length (which
                      // counts the 8-byte block header) as its data length.
                      "    print('|'.join(str(v).rstrip('\\x00') for v in r.values()))\n"
                      "print('deleted', len(t.deleted))\n",
                  missing);
    if (missing) return "(missing)";
    return out;
}

}  // namespace

TEST_F(ApiTest, ExportsTheSeventySixFunctionsAndLastError)
{
    int code = 0;
    const std::string out = RunCommand("nm -D --defined-only '" + LibraryPath + "'", code);
    ASSERT_EQ(code, 0);
    std::set<std::string> names;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t space = line.rfind(' ');
        names.insert(line.substr(space + 1));
    }
    std::set<std::string> expected;
#define TESSDB_NAME(id, symbol, result, args) expected.insert(symbol);
    TESSDB10_FUNCTIONS(TESSDB_NAME)
#undef TESSDB_NAME
    EXPECT_EQ(expected.size(), 76u);
    expected.insert("LastError");
    EXPECT_EQ(expected.size(), static_cast<size_t>(TESSDB10_EXPORT_COUNT));
    EXPECT_EQ(names, expected);
    EXPECT_NE(A().LastError, nullptr);
    // Every one binds by name.
#define TESSDB_CHECK(id, symbol, result, args) EXPECT_NE(A().id, nullptr) << symbol;
    TESSDB10_FUNCTIONS(TESSDB_CHECK)
#undef TESSDB_CHECK
}

TEST_F(ApiTest, CreateAppendReadPackCycleThroughPointers)
{
    const Api &a = A();
    const std::string file = dir.File("cycle.dbf");
    ASSERT_EQ(a.CreateDBF(file.c_str(), nullptr, 3, FieldList), 1);
    TessHandle h = a.InitDBFTable(file.c_str(), "", 1, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(a.FieldCount(h), 4);
    EXPECT_STREQ(a.Field(h, 2), "NAME");
    EXPECT_EQ(a.FieldType(h, 4), 'M');
    EXPECT_EQ(a.FieldLen(h, 1), 11);
    appendRows(a, h, 10);
    EXPECT_EQ(a.RecordCount(h), 10);

    // Edit row 4, delete rows 2, 5 and 9.
    a.Go(h, 4);
    a.Edit(h);
    a.FieldPut(h, "NAME", "changed");
    a.Post(h);
    for (int r : {2, 5, 9}) {
        a.Go(h, r);
        a.Delete(h);
    }
    a.Go(h, 5);
    EXPECT_EQ(a.Deleted(h), 1);

    a.Pack(h);
    EXPECT_EQ(a.RecordCount(h), 7);
    a.First(h);
    std::vector<std::string> seen;
    while (!a.EOF_(h)) {
        // Each text result is copied before the next call on the handle.
        std::string row = std::to_string(a.IntegerGet(h, "UID")) + ":";
        row += a.StringGet(h, "NAME");
        row += ":";
        row += a.StringGet(h, "M");
        seen.push_back(row);
        a.Next(h);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "1:row 1:memo 1", "3:row 3:memo 3", "4:changed:memo 4", "6:row 6:memo 6",
                        "7:row 7:memo 7", "8:row 8:memo 8", "10:row 10:memo 10"}));
    a.ReleaseDBFTable(h);

    // Header 5 x 32 + 1 bytes, record 1 + 11 + 20 + 8 + 10 = 50.
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 161 + 7 * 50 + 1);
}

TEST_F(ApiTest, OtherReadersSeeWhatTheLibraryWrote)
{
    const Api &a = A();
    for (uint8_t type : {0, 2, 3}) {
        SCOPED_TRACE(int(type));
        const std::string file = dir.File("readers" + std::to_string(type) + ".dbf");
        ASSERT_EQ(a.CreateDBF(file.c_str(), "", type, FieldList), 1);
        TessHandle h = a.InitDBFTable(file.c_str(), "", 1, 0);
        appendRows(a, h, 4);
        a.Go(h, 2);
        a.Edit(h);
        a.FieldPut(h, "NAME", "edited");
        a.Post(h);
        a.Go(h, 3);
        a.Delete(h);
        a.Go(h, 4);
        a.Delete(h);
        a.Recall(h);
        a.ReleaseDBFTable(h);

        const std::string dump = dbfreadDump(file);
        if (dump == "(missing)") GTEST_SKIP() << "python3-dbfread is missing";
        EXPECT_EQ(dump, "1|row 1|2004-12-01|memo 1\n"
                        "2|edited|2004-12-02|memo 2\n"
                        "4|row 4|2004-12-04|memo 4\n"
                        "deleted 1\n");

        // shapelib's dbfdump: one line per record, blanks collapsed; UID and
        // NAME lead, "(DELETED)" ends a deleted record's line.
        int code = 0;
        const std::string shp = RunCommand("dbfdump '" + file + "' 2>&1", code);
        if (code != 127) {
            std::vector<std::string> lines;
            std::istringstream in(shp);
            std::string line;
            std::getline(in, line);  // the field names
            while (std::getline(in, line)) {
                std::string collapsed;
                for (char ch : line)
                    if (ch != ' ' || (!collapsed.empty() && collapsed.back() != ' '))
                        collapsed += ch;
                lines.push_back(collapsed);
            }
            ASSERT_EQ(lines.size(), 4u) << shp;
            const std::vector<std::pair<std::string, bool>> expected = {
                {"1 row 1 ", false}, {"2 edited ", false}, {"3 row 3 ", true}, {"4 row 4 ", false}};
            for (size_t i = 0; i < 4; ++i) {
                EXPECT_EQ(lines[i].rfind(expected[i].first, 0), 0u) << lines[i];
                EXPECT_EQ(lines[i].find("(DELETED)") != std::string::npos, expected[i].second)
                    << lines[i];
            }
        }

        // After Pack the deleted record is gone and the memos still match.
        h = a.InitDBFTable(file.c_str(), "", 1, 0);
        a.Pack(h);
        a.ReleaseDBFTable(h);
        EXPECT_EQ(dbfreadDump(file), "1|row 1|2004-12-01|memo 1\n"
                                     "2|edited|2004-12-02|memo 2\n"
                                     "4|row 4|2004-12-04|memo 4\n"
                                     "deleted 0\n");
        const std::string packed = RunCommand("dbfdump '" + file + "' 2>&1", code);
        if (code != 127) {
            EXPECT_EQ(std::count(packed.begin(), packed.end(), '\n'), 4) << packed;
        }

        // After Zap both readers see an empty table.
        h = a.InitDBFTable(file.c_str(), "", 1, 0);
        a.Zap(h);
        EXPECT_EQ(a.RecordCount(h), 0);
        EXPECT_EQ(a.EOF_(h), 1);
        a.ReleaseDBFTable(h);
        EXPECT_EQ(dbfreadDump(file), "deleted 0\n");
    }
}

TEST_F(ApiTest, ErrorsCarryTheEngineText)
{
    const Api &a = A();
    const std::string missing = dir.File("absent.dbf");
    EXPECT_EQ(ErrorText([&] { a.InitDBFTable(missing.c_str(), "", 1, 0); }),
              "File " + missing + " could not be found");
    EXPECT_EQ(
        ErrorText([&] { a.CreateDBF(dir.File("x.dbf").c_str(), "", 3, "A;N;5;0\\\\B;C;4;0"); }),
        "Field list is invalid");
    a.ReleaseDBFTable(nullptr);

    const std::string file = dir.File("big.dbf");
    ASSERT_EQ(a.CreateDBF(file.c_str(), "", 3, "N;N;14;1\\"), 1);
    TessHandle h = a.InitDBFTable(file.c_str(), "", 1, 0);
    a.Append(h);
    a.FloatPut(h, "N", 5000000000.7);
    a.Post(h);
    EXPECT_EQ(a.IntegerGetN(h, 1), 5000000000LL);
    // The 32-bit result does not hide the overflow in its low bits.
    try {
        a.IntegerGet(h, "N");
        ADD_FAILURE() << "no error";
    } catch (const ETessDbError &e) {
        EXPECT_EQ(e.ErrorKind(), ETessDbError::Range);
        EXPECT_STREQ(e.what(), "Range check error");
    }
    EXPECT_EQ(ErrorText([&] { a.FieldPut(h, "N", "1"); }), "Dataset not in edit or insert mode");
    EXPECT_EQ(ErrorText([&] { a.FloatGet(h, "NOPE"); }),
              "There is no field name " + file + "->NOPE");
    // Index formats are not there yet: the file is not found.
    EXPECT_EQ(ErrorText([&] { a.Index(h, "big.cdx", "N"); }),
              "File " + dir.File("big.cdx") + " could not be found");
    EXPECT_NE(a.Index(h, "", ""), 0);
    a.SetActive(h, 0);
    EXPECT_EQ(a.GetActive(h), 0);
    EXPECT_EQ(ErrorText([&] { a.First(h); }), "A table is not assigned to this object");
    a.ReleaseDBFTable(h);
}

TEST_F(ApiTest, TextResultBelongsToTheHandle)
{
    const Api &a = A();
    const std::string file = dir.File("text.dbf");
    ASSERT_EQ(a.CreateDBF(file.c_str(), "", 3, "A;C;5;0\\B;C;5;0\\"), 1);
    TessHandle h = a.InitDBFTable(file.c_str(), "", 1, 0);
    a.Append(h);
    a.FieldPut(h, "A", "one");
    a.FieldPut(h, "B", "two");
    a.Post(h);
    const char *first = a.StringGet(h, "A");
    EXPECT_STREQ(first, "one");
    const char *second = a.StringGet(h, "B");
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "two");
    EXPECT_STREQ(a.FieldGet(h, "A"), "one  ");
    a.ReleaseDBFTable(h);
}

TEST_F(ApiTest, PackOfATableAnotherProcessHoldsOpenIsRefused)
{
    const Api &a = A();
    const std::string file = dir.File("held.dbf");
    ASSERT_EQ(a.CreateDBF(file.c_str(), "", 3, FieldList), 1);
    TessHandle h = a.InitDBFTable(file.c_str(), "", 1, 1);
    appendRows(a, h, 3);
    a.Go(h, 1);
    a.Delete(h);

    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The other process: holds the table open (shared) until told.
        TessHandle other = Lib().api.InitDBFTable(file.c_str(), "", 1, 1);
        char c = 1;
        (void)!write(ready[1], &c, 1);
        (void)!read(done[0], &c, 1);
        Lib().api.ReleaseDBFTable(other);
        _exit(0);
    }
    // Only the child writes "ready" and reads "done": a child that dies
    // early then ends the wait with end of file instead of hanging it.
    close(ready[1]);
    close(done[0]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(ErrorText([&] { a.Pack(h); }), "Pack requires full access to file " + file);
    EXPECT_EQ(ErrorText([&] { a.Zap(h); }), "Zap requires full access to file " + file);
    // Nor can this process take the table exclusively meanwhile.
    EXPECT_EQ(ErrorText([&] { a.InitDBFTable(file.c_str(), "", 1, 0); }),
              "Access denied to file " + file);
    (void)!write(done[1], &c, 1);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(a.RecordCount(h), 3);
    a.ReleaseDBFTable(h);
}

TEST_F(ApiTest, CopyOntoATableAnotherProcessHoldsOpenLeavesItIntact)
{
    const Api &a = A();
    const std::string source = dir.File("from.dbf"), target = dir.File("into.dbf");
    ASSERT_EQ(a.CreateDBF(source.c_str(), "", 3, FieldList), 1);
    ASSERT_EQ(a.CreateDBF(target.c_str(), "", 3, "B;N;5;0\\"), 1);
    TessHandle h = a.InitDBFTable(source.c_str(), "", 1, 0);
    appendRows(a, h, 2);
    const std::string before = dir.ReadBytes("into.dbf");

    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TessHandle other = Lib().api.InitDBFTable(target.c_str(), "", 0, 1);
        char c = 1;
        (void)!write(ready[1], &c, 1);
        (void)!read(done[0], &c, 1);
        Lib().api.ReleaseDBFTable(other);
        _exit(0);
    }
    // Only the child writes "ready" and reads "done": a child that dies
    // early then ends the wait with end of file instead of hanging it.
    close(ready[1]);
    close(done[0]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(ErrorText([&] { a.CopyTo(h, target.c_str(), ""); }),
              "Access denied to file " + target);
    (void)!write(done[1], &c, 1);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(dir.ReadBytes("into.dbf"), before);
    for (const auto &entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_NE(entry.path().filename().string().front(), '~') << entry.path();
    // Once free, the copy replaces it.
    a.CopyTo(h, target.c_str(), "");
    a.ReleaseDBFTable(h);
    EXPECT_EQ(dbfreadDump(target).substr(0, 26), "1|row 1|2004-12-01|memo 1\n");
}

TEST_F(ApiTest, EveryFixtureTableWalksToTheEnd)
{
    const Api &a = A();
    const std::string root = std::string(USTRAVI_FIXTURES_DIR) + "/dbf";
    int tables = 0;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root)) {
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
        if (ext != ".dbf") continue;
        // Read-only and shared: nothing is written to the fixtures.
        const std::string copy = entry.path().string();
        SCOPED_TRACE(entry.path().string());
        TessHandle h = nullptr;
        try {
            h = a.InitDBFTable(copy.c_str(), "", 0, 1);
        } catch (const ETessDbError &e) {
            // Versions the engine does not open are refused with its text.
            EXPECT_NE(std::string(e.what()).find("Table Header for"), std::string::npos)
                << e.what();
            continue;
        }
        ++tables;
        a.SetUseDeleted(h, 1);
        a.First(h);
        int records = 0, failures = 0;
        while (!a.EOF_(h)) {
            ++records;
            for (int f = 1; f <= a.FieldCount(h); ++f) {
                try {
                    (void)a.FieldGetN(h, f);
                    (void)a.StringGetN(h, f);
                } catch (const ETessDbError &e) {
                    // Damaged values and missing memo files raise, never crash.
                    ++failures;
                }
            }
            a.Next(h);
        }
        EXPECT_EQ(records, a.RecordCount(h));
        a.ReleaseDBFTable(h);
        (void)failures;
    }
    EXPECT_GT(tables, 10);
}

TEST_F(ApiTest, KoreanTextCrossesAsItsStoredBytes)
{
    // Names in the Korean code page: the library hands the stored bytes
    // through unchanged (dbfread decodes and re-encodes them for the check).
    const Api &a = A();
    const std::string file =
        std::string(USTRAVI_FIXTURES_DIR) + "/korea/skorea-municipalities-2012.dbf";
    bool missing = false;
    const std::string expected = RunPython("import sys\n"
                                           "try:\n"
                                           "    import dbfread\n"
                                           "except ImportError:\n"
                                           "    sys.exit(3)\n"
                                           "t = dbfread.DBF('" +
                                               file +
                                               "', encoding='cp949')\n"
                                               "for r in t:\n"
                                               "    print(r['name'].encode('cp949').hex())\n",
                                           missing);
    if (missing) GTEST_SKIP() << "python3-dbfread is missing";
    TessHandle h = a.InitDBFTable(file.c_str(), "", 0, 1);
    std::string ours;
    static const char digits[] = "0123456789abcdef";
    for (a.First(h); !a.EOF_(h); a.Next(h)) {
        for (const char *p = a.StringGet(h, "NAME"); *p; ++p) {
            const auto byte = static_cast<unsigned char>(*p);
            ours += digits[byte >> 4];
            ours += digits[byte & 15];
        }
        ours += '\n';
    }
    EXPECT_EQ(a.RecordCount(h), 251);
    a.ReleaseDBFTable(h);
    EXPECT_EQ(ours, expected);
}

TEST_F(ApiTest, FieldNoFoldsAsciiLettersOnly)
{
    // Two Korean names whose trail bytes differ only in letter case (63h
    // "c", 43h "C"), and an ASCII name.
    const Api &a = A();
    const std::string file = dir.File("k.dbf");
    ASSERT_EQ(a.CreateDBF(file.c_str(), "", 3, "\x8c\x63;C;5;0\\\x8c\x43;C;5;0\\Name;C;5;0\\"), 1);
    TessHandle h = a.InitDBFTable(file.c_str(), "", 1, 0);
    struct Case {
        const char *name;
        int32_t number;
    } cases[] = {{"\x8c\x63", 1}, {"\x8c\x43", 2}, {"NAME", 3}, {"name", 3},
                 {"nAmE", 3},     {"\x8c", 0},     {"NAM", 0},  {"", 0}};
    for (const Case &c : cases) EXPECT_EQ(a.FieldNo(h, c.name), c.number) << c.name;
    a.ReleaseDBFTable(h);
}

TEST_F(ApiTest, FailuresStayInTheLibraryAsLastErrors)
{
    // The raw exports: nothing is thrown, the failure value is returned and
    // the failure kept per handle and per thread.
    void *lib = Lib().Handle();
    auto init = reinterpret_cast<TessHandle (*)(const char *, const char *, TessBool, TessBool)>(
        dlsym(lib, "InitDBFTable"));
    auto fieldPut =
        reinterpret_cast<void (*)(TessHandle, const char *, const char *)>(dlsym(lib, "FieldPut"));
    auto fieldGet =
        reinterpret_cast<const char *(*)(TessHandle, const char *)>(dlsym(lib, "FieldGet"));
    auto recordCount = reinterpret_cast<int32_t (*)(TessHandle)>(dlsym(lib, "RecordCount"));
    auto release = reinterpret_cast<void (*)(TessHandle)>(dlsym(lib, "ReleaseDBFTable"));
    const auto lastError = A().LastError;
    ASSERT_TRUE(init && fieldPut && fieldGet && recordCount && release && lastError);

    const char *text = nullptr;
    const std::string missing = dir.File("absent.dbf");
    EXPECT_EQ(init(missing.c_str(), "", 1, 0), nullptr);
    EXPECT_EQ(lastError(nullptr, &text), 1 + ETessDbError::General);
    EXPECT_EQ(std::string(text), "File " + missing + " could not be found");

    const std::string file = dir.File("e.dbf");
    ASSERT_EQ(A().CreateDBF(file.c_str(), "", 3, "A;C;4;0\\"), 1);
    TessHandle h1 = init(file.c_str(), "", 1, 1);
    TessHandle h2 = init(file.c_str(), "", 1, 1);
    ASSERT_NE(h1, nullptr);
    ASSERT_NE(h2, nullptr);
    EXPECT_EQ(lastError(nullptr, &text), 0);
    EXPECT_STREQ(text, "");

    fieldPut(h1, "A", "x");  // not in edit mode
    EXPECT_EQ(lastError(h1, &text), 1 + ETessDbError::General);
    EXPECT_STREQ(text, "Dataset not in edit or insert mode");
    EXPECT_EQ(lastError(nullptr, nullptr), 1 + ETessDbError::General);
    EXPECT_STREQ(fieldGet(h2, "NOPE"), "");  // an empty text on failure
    EXPECT_EQ(lastError(h2, &text), 1 + ETessDbError::General);
    EXPECT_EQ(std::string(text), "There is no field name " + file + "->NOPE");
    // A call that succeeds clears its handle's and the thread's error, not
    // another handle's.
    EXPECT_EQ(recordCount(h2), 0);
    EXPECT_EQ(lastError(h2, nullptr), 0);
    EXPECT_EQ(lastError(nullptr, nullptr), 0);
    EXPECT_EQ(lastError(h1, &text), 1 + ETessDbError::General);
    EXPECT_STREQ(text, "Dataset not in edit or insert mode");
    // Each thread has its own.
    int otherThread = -1;
    std::thread([&] { otherThread = lastError(nullptr, nullptr); }).join();
    fieldPut(h1, "A", "x");
    std::thread([&] { otherThread = lastError(nullptr, nullptr); }).join();
    EXPECT_EQ(otherThread, 0);
    EXPECT_NE(lastError(nullptr, nullptr), 0);
    // A null handle fails instead of crashing.
    EXPECT_EQ(recordCount(nullptr), 0);
    EXPECT_EQ(lastError(nullptr, &text), 1 + ETessDbError::General);
    EXPECT_STREQ(text, "A table is not assigned to this object");
    release(h1);
    release(h2);
}

TEST_F(ApiTest, APlainCProgramSurvivesEveryFailure)
{
    // A C caller knows nothing of C++ exceptions: tables of refused
    // versions, missing files and wrong calls must all come back as
    // results and last errors (the program prints what it saw).
    const std::string program = std::string(USTRAVI_BINARY_DIR) + "/tablelib/tessdb_c_caller";
    int code = 0;
    const std::string out = RunCommand("'" + program + "' '" + LibraryPath + "' '" + dir.Path() +
                                           "' '" + USTRAVI_FIXTURES_DIR + "' 2>&1",
                                       code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("done"), std::string::npos) << out;
}

TEST_F(ApiTest, AProgramThatEndsWithATableOpenExitsCleanly)
{
    // The library's end closes what the program left open, after the exit
    // handlers ran (the sanitized build sees any use of freed memory).
    const std::string program = std::string(USTRAVI_BINARY_DIR) + "/tablelib/tessdb_c_caller";
    int code = 0;
    const std::string out = RunCommand(
        "'" + program + "' '" + LibraryPath + "' '" + dir.Path() + "' leave-open 2>&1", code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("done"), std::string::npos) << out;
}
