// Whole-table maintenance: pack, zap, copies and re-enciphering.
#include "tablelib/dbf/QDO_dBHandler.h"
#include "tablelib/memo/QDobjMemo.h"
#include "tablelib/dbf/TqdDBFTable.h"
#include "tablelib/tests/support/DbfTestUtil.h"
#include "tablelib/tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

// Size −1 and inode 0 are what stateOf returns when stat fails, so a missing file compares unequal
// to any real file's size.
struct FileState {
    off_t size = -1;
    ino_t inode = 0;
};

// The inode tells an in-place write apart from the file being replaced by a new one; the pack and
// password tests rely on this.
FileState stateOf(const std::string &file)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return {};
    return {st.st_size, st.st_ino};
}

// Each test runs once for each table type passed as the parameter (see the instantiation below),
// and each gets a fresh TempFolder.
class MaintenanceTest : public ::testing::TestWithParam<int> {
protected:
    // A table of the given type with rows 1..n (UID, NAME, M memo "memo i").
    std::string makeTable(const std::string &name, int type, int rows)
    {
        // The table is closed when t goes out of scope at return. Tests can then open the file
        // with their own handler.
        const std::string file = dir.File(name);
        EXPECT_TRUE(
            TqdDBFTable::CreateDBF(file, "", type, {"UID;N;11;0", "NAME;C;20;0", "M;M;10;0"}));
        TqdDBFTable t(file, false, true, "");
        for (int i = 1; i <= rows; ++i) {
            // Each row goes through Append, field writes and Post. The memo is saved through
            // Editing() before Post, so the record stores its block.
            t.Append();
            t.IntegerPut("UID", i);
            t.Editing().FieldPut("NAME", "row " + std::to_string(i));
            const std::string memo = "memo " + std::to_string(i);
            auto size = static_cast<uint32_t>(memo.size());
            t.Editing().MemoSave("M", memo.data(), size);
            t.Post();
        }
        return file;
    }
    // Marks the records by physical record number, so deleting one does not renumber the others
    // before Pack.
    static void deleteRecords(QDO_dBHandler &t, std::initializer_list<int> records)
    {
        for (int r : records) {
            t.GoRecord(r);
            t.Delete();
        }
    }
    // "uid:name:memo" of every record in natural order.
    static std::vector<std::string> rows(QDO_dBHandler &t)
    {
        std::vector<std::string> out;
        // This changes t's setting for the rest of the test, not only inside this helper.
        t.SetUseDeleted(true);
        for (t.GoRecord(QDO_dBaseDBF::GoFirst); !t.Eof(); t.GoRecord(QDO_dBaseDBF::GoNext))
            out.push_back(t.StringGet("UID") + ":" + t.StringGet("NAME") + ":" + t.StringGet("M"));
        return out;
    }
    TempFolder dir;
};

}  // namespace

TEST_P(MaintenanceTest, PackRemovesDeletedRecordsAndKeepsMemosAttached)
{
    // Ten rows are created; deleting 2, 5 and 9 leaves 7.
    const std::string file = makeTable("pack.dbf", GetParam(), 10);
    {
        QDO_dBHandler t(file, false, true);
        deleteRecords(t, {2, 5, 9});
        t.Pack();
        EXPECT_EQ(t.RecordCount(), 7);
        EXPECT_EQ(t.RecNo(), 1);
        // The file holds the header, 7 records and one end-mark byte. Packing therefore rewrote
        // the file rather than only clearing flags.
        EXPECT_EQ(stateOf(file).size, t.HeaderLength() + 7 * t.RecordLength() + 1);
        EXPECT_EQ(rows(t),
                  (std::vector<std::string>{"1:row 1:memo 1", "3:row 3:memo 3", "4:row 4:memo 4",
                                            "6:row 6:memo 6", "7:row 7:memo 7", "8:row 8:memo 8",
                                            "10:row 10:memo 10"}));
        // The table stays usable and writable after the file was replaced.
        t.GoRecord(3);
        // Record 3 after the pack is the original row 4. Only NAME is changed, so its memo must
        // still read "memo 4" after reopening.
        t.FieldPut("NAME", "after pack");
        t.WriteRecord(3);
        t.BlankRecord();
        t.FieldPut("NAME", "appended");
        t.AppendRecord();
    }
    // Reopened with the third argument false, which the read-only test shows refuses writes. The 7
    // packed rows plus the appended one make 8.
    QDO_dBHandler again(file, false, false);
    EXPECT_EQ(again.RecordCount(), 8);
    again.GoRecord(3);
    EXPECT_EQ(again.StringGet("NAME"), "after pack");
    EXPECT_EQ(again.StringGet("M"), "memo 4");
}

TEST_P(MaintenanceTest, ZapLeavesHeaderAndEndMark)
{
    const std::string file = makeTable("zap.dbf", GetParam(), 4);
    QDO_dBHandler t(file, false, true);
    // The memo file name is kept before Zap so its size can be checked afterwards.
    const std::string memoName = t.MemoFile()->FileName();
    t.Zap();
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_TRUE(t.Eof());
    EXPECT_TRUE(t.Bof());
    EXPECT_EQ(stateOf(file).size, t.HeaderLength() + 1);
    // Zap also truncates the memo file, leaving at most one 512-byte block.
    EXPECT_LE(stateOf(memoName).size, 512);
    // New memos start again at the beginning of the memo file.
    t.BlankRecord();
    const std::string memo = "fresh";
    auto size = static_cast<uint32_t>(memo.size());
    t.MemoSave("M", memo.data(), size);
    t.AppendRecord();
    EXPECT_EQ(t.StringGet("M"), "fresh");
    // The new memo is placed near the start of the memo file, not after the memos that were there
    // before the zap.
    EXPECT_LE(stateOf(memoName).size, 1024);
}

TEST_P(MaintenanceTest, CopyToCopiesVisibleRecordsWithNewMemos)
{
    const std::string file = makeTable("source.dbf", GetParam(), 5);
    const std::string target = dir.File("copy.dbf");
    {
        TqdDBFTable t(file, false, true, "");
        // Record 2 is deleted, and record 4 is made current to check that CopyTo returns to it
        // afterwards.
        t.Go(2);
        t.Delete();
        t.Go(4);
        t.CopyTo(target, "");
        EXPECT_EQ(t.GetRecNo(), 4);  // back on the record that was current
    }
    QDO_dBHandler copy(target, false, false);
    // The copy leaves out the deleted record 2, and each copied row still has its own memo text.
    EXPECT_EQ(rows(copy), (std::vector<std::string>{"1:row 1:memo 1", "3:row 3:memo 3",
                                                    "4:row 4:memo 4", "5:row 5:memo 5"}));
}

// Table types 0, 2 and 3 are passed to CreateDBF in makeTable.
INSTANTIATE_TEST_SUITE_P(TableTypes, MaintenanceTest, ::testing::Values(0, 2, 3));

TEST(Maintenance, PackWithoutDeletedRecordsDoesNotRewrite)
{
    TempFolder dir;
    const std::string file = dir.File("keep.dbf");
    ASSERT_TRUE(TqdDBFTable::CreateDBF(file, "", 3, {"A;C;4;0"}));
    QDO_dBHandler t(file, false, true);
    for (int i = 0; i < 3; ++i) {
        t.BlankRecord();
        t.FieldPut("A", "x");
        t.AppendRecord();
    }
    // Equal inode and size before and after show that Pack did not replace the file when nothing
    // was deleted.
    const FileState before = stateOf(file);
    t.Pack();
    const FileState after = stateOf(file);
    EXPECT_EQ(before.inode, after.inode);
    EXPECT_EQ(before.size, after.size);
    EXPECT_EQ(t.RecordCount(), 3);
}

TEST(Maintenance, PackOfOnlyDeletedRecordsLeavesHeaderAndEndMark)
{
    TempFolder dir;
    const std::string file = dir.File("all.dbf");
    ASSERT_TRUE(TqdDBFTable::CreateDBF(file, "", 0, {"A;C;4;0"}));
    QDO_dBHandler t(file, false, true);
    // Each record is deleted straight after it is appended, so all three are marked when Pack
    // runs.
    for (int i = 0; i < 3; ++i) {
        t.BlankRecord();
        t.AppendRecord();
        t.Delete();
    }
    t.Pack();
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(stateOf(file).size, t.HeaderLength() + 1);
}

TEST(Maintenance, SharedTablesAreRefused)
{
    TempFolder dir;
    const std::string file = dir.File("shared.dbf");
    ASSERT_TRUE(TqdDBFTable::CreateDBF(file, "", 3, {"A;C;4;0"}));
    // With the second argument true the handler is opened shared. Each maintenance operation is
    // then refused with the same message, which names the operation.
    QDO_dBHandler t(file, true, true);
    for (const auto &[name, op] : std::vector<std::pair<std::string, std::function<void()>>>{
             {"Pack", [&] { t.Pack(); }}, {"Zap", [&] { t.Zap(); }}, {"SetPassword", [&] {
                                                                          t.SetPassword("x");
                                                                      }}})
        EXPECT_EQ(ErrorOf(op), name + " requires full access to file " + file);
}

TEST(Maintenance, ReadOnlyTablesAreNotRewritten)
{
    TempFolder dir;
    const std::string file = dir.File("ro.dbf");
    ASSERT_TRUE(TqdDBFTable::CreateDBF(file, "", 3, {"A;C;4;0"}));
    {
        // Writes one deleted record so that Pack would have work to do on this file.
        QDO_dBHandler w(file, false, true);
        w.BlankRecord();
        w.AppendRecord();
        w.Delete();
    }
    const std::string before = dir.ReadBytes("ro.dbf");
    QDO_dBHandler t(file, false, false);
    // The handler is opened without write access. Each operation must fail with the write error,
    // and the bytes compared below show the file was not touched.
    for (const auto &op : std::vector<std::function<void()>>{[&] { t.Pack(); }, [&] { t.Zap(); },
                                                             [&] { t.SetPassword("x"); }})
        EXPECT_EQ(ErrorOf(op), "Error writing to " + file);
    EXPECT_EQ(dir.ReadBytes("ro.dbf"), before);
}

TEST(Maintenance, CopiesOntoAnOpenFileAreRefused)
{
    TempFolder dir;
    const std::string file = dir.File("self.dbf");
    ASSERT_TRUE(TqdDBFTable::CreateDBF(file, "", 3, {"A;C;4;0"}));
    QDO_dBHandler t(file, false, true);
    t.BlankRecord();
    t.FieldPut("A", "keep");
    t.AppendRecord();
    // The same file under another spelling of its name.
    const std::string other = dir.Path() + "/./SELF.DBF";
    EXPECT_EQ(ErrorOf([&] { t.CopyTo(other, ""); }).rfind("Could not create file", 0), 0u);
    EXPECT_EQ(ErrorOf([&] { t.CopyStructure(file); }).rfind("Could not create file", 0), 0u);
    EXPECT_EQ(t.RecordCount(), 1);
    t.GoRecord(1);
    EXPECT_EQ(t.FieldGet("A"), "keep");
}

TEST(Maintenance, CopyStructureKeepsWideCharacterFields)
{
    TempFolder dir;
    const std::string file = dir.File("wide.dbf");
    ASSERT_TRUE(TqdDBFTable::CreateDBF(file, "", 2, {"TEXT;C;300;0", "N;N;12;3"}));
    QDO_dBHandler t(file, false, true);
    // No extension is given, and the structure copy is then opened as wide2.DBF. The 300-wide
    // character field, the numeric width and decimals and the version are all kept, and the copy
    // has no records.
    t.CopyStructure(dir.File("wide2"));
    QDO_dBHandler copy(dir.File("wide2.DBF"), false, false);
    EXPECT_EQ(copy.Version(), t.Version());
    EXPECT_EQ(copy.FieldLen(1), 300);
    EXPECT_EQ(copy.FieldLen(2), 12);
    EXPECT_EQ(copy.FieldDec(2), 3);
    EXPECT_EQ(copy.RecordCount(), 0);
}

TEST(Maintenance, SetPasswordReenciphersRecordsAndMemos)
{
    TempFolder dir;
    const std::string file = dir.File("cipher.dbf");
    ASSERT_TRUE(TqdDBFTable::CreateDBF(file, "", 3, {"A;C;10;0", "M;M;10;0"}));
    {
        QDO_dBHandler t(file, false, true);
        for (const char *text : {"alpha", "beta"}) {
            t.BlankRecord();
            t.FieldPut("A", text);
            const std::string memo = std::string("memo of ") + text;
            auto size = static_cast<uint32_t>(memo.size());
            t.MemoSave("M", memo.data(), size);
            t.AppendRecord();
        }
        // The open handler must still read the memo after re-enciphering, since this call rewrites
        // both the table and the memo file.
        t.SetPassword("s3cret");
        EXPECT_TRUE(t.Encrypted());
        t.GoRecord(2);
        EXPECT_EQ(t.StringGet("M"), "memo of beta");
    }
    // The plain texts no longer appear in either raw file.
    EXPECT_EQ(dir.ReadBytes("cipher.dbf").find("alpha"), std::string::npos);
    EXPECT_EQ(dir.ReadBytes("cipher.fpt").find("memo of"), std::string::npos);
    EXPECT_EQ(ErrorOf([&] { QDO_dBHandler t(file, false, true); }),
              "No Password for encrypted file " + file);
    {
        QDO_dBHandler t(file, false, true, "s3cret");
        t.GoRecord(1);
        EXPECT_EQ(t.StringGet("A"), "alpha");
        EXPECT_EQ(t.StringGet("M"), "memo of alpha");
        // The current password changes nothing.
        const FileState before = stateOf(file);
        // Setting the password already in use leaves the inode unchanged, so the file is not
        // rewritten.
        t.SetPassword("s3cret");
        EXPECT_EQ(stateOf(file).inode, before.inode);
        // An empty password turns enciphering off, and the plain handler below reads both the
        // record and the memo.
        t.SetPassword("");
        EXPECT_FALSE(t.Encrypted());
    }
    QDO_dBHandler plain(file, false, false);
    plain.GoRecord(2);
    EXPECT_EQ(plain.StringGet("A"), "beta");
    EXPECT_EQ(plain.StringGet("M"), "memo of beta");
}

TEST(Maintenance, ACopyOntoATargetInUseLeavesTheTargetAndNoTemporaryFiles)
{
    TempFolder dir;
    const std::string source = dir.File("src.dbf");
    const std::string target = dir.File("dst.dbf");
    ASSERT_TRUE(TqdDBFTable::CreateDBF(source, "", 3, {"A;C;4;0", "M;M;10;0"}));
    ASSERT_TRUE(TqdDBFTable::CreateDBF(target, "", 3, {"B;N;5;0"}));
    QDO_dBHandler t(source, false, true);
    t.BlankRecord();
    t.FieldPut("A", "new");
    t.AppendRecord();
    const std::string before = dir.ReadBytes("dst.dbf");
    {
        // Another handle holds the target open.
        QDO_dBHandler user(target, true, false);
        EXPECT_EQ(ErrorOf([&] { t.CopyTo(target, ""); }), "Could not create file " + target);
    }
    EXPECT_EQ(dir.ReadBytes("dst.dbf"), before);
    int files = 0;
    // No file whose name begins with '~' may remain in the folder, and exactly three files must be
    // present.
    for (const auto &entry : std::filesystem::directory_iterator(dir.Path())) {
        EXPECT_NE(entry.path().filename().string().front(), '~') << entry.path();
        ++files;
    }
    EXPECT_EQ(files, 3);  // src.dbf, src.fpt, dst.dbf
}

TEST(Maintenance, CopyToOfAnUnusualLayoutCopiesFieldByField)
{
    TempFolder dir;
    // A logical field three bytes wide: the copy's builder makes it one byte.
    dir.WriteBytes("odd.dbf",
                   MakeTableBytes(0x03, {{"A", 'C', 4, 0}, {"F", 'L', 3, 0}, {"N", 'N', 5, 0}},
                                  {"abcdT     42", "wxyzF      7"}));
    QDO_dBHandler t(dir.File("odd.dbf"), false, true);
    t.CopyTo(dir.File("even.dbf"), "");
    QDO_dBHandler copy(dir.File("even.dbf"), false, false);
    // In the copy the logical field is one byte wide, while the values read back stay the same.
    EXPECT_EQ(copy.FieldLen(2), 1);
    ASSERT_EQ(copy.RecordCount(), 2);
    copy.GoRecord(1);
    EXPECT_EQ(copy.FieldGet("A"), "abcd");
    EXPECT_TRUE(copy.LogicGet("F"));
    EXPECT_EQ(copy.FloatGet("N"), 42);
    copy.GoRecord(2);
    EXPECT_FALSE(copy.LogicGet("F"));
    EXPECT_EQ(copy.FloatGet("N"), 7);
}

TEST(Maintenance, ProgressOfPackAndCopy)
{
    TempFolder dir;
    const std::string file = dir.File("prog.dbf");
    ASSERT_TRUE(TqdDBFTable::CreateDBF(file, "", 3, {"A;C;4;0"}));
    TqdDBFTable owner(file, false, true, "");
    for (int i = 0; i < 3; ++i) {
        owner.Append();
        owner.Post();
    }
    std::vector<std::array<int, 3>> calls;
    // The callback pushes each (kind, value, total) triple and holds calls by reference, so it
    // must not run after calls is gone.
    owner.Assigned().SetStatus([&](int kind, int value, int total) {
        calls.push_back({kind, value, total});
    });
    owner.Go(2);
    owner.Delete();
    owner.Pack();
    // Pack reports the 3 records as its total, then one call per record numbered 1 to 3, and ends
    // with an all-zero call.
    EXPECT_EQ(calls, (std::vector<std::array<int, 3>>{
                         {-1, 11, 3}, {11, 1, 0}, {11, 2, 0}, {11, 3, 0}, {0, 0, 0}}));
    calls.clear();
    owner.CopyTo(dir.File("prog2.dbf"), "");
    // After the pack, 2 records are left, so CopyTo reports a total of 2, then records 1 and 2,
    // then the all-zero call.
    EXPECT_EQ(calls,
              (std::vector<std::array<int, 3>>{{-1, 6, 2}, {6, 1, 0}, {6, 2, 0}, {0, 0, 0}}));
}
