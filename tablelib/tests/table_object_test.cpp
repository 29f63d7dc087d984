// The table object: states and their checks, posting, the insert-state
// fault (Delete/Recall must act on the new record only) and the field-list
// parser of CreateDBF.
#include "tablelib/core/SysCorv.h"
#include "tablelib/dbf/TqdDBFTable.h"
#include "tablelib/tests/support/DbfTestUtil.h"
#include "tablelib/tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// Each test gets its own TempFolder, and its files are removed after the test.
class TableObjectTest : public ::testing::Test {
protected:
    // Builds the table through the CreateDBF field-list parser. It appends rows with UID 1..rows
    // and NAME "row i" and posts each one.
    std::string makeTable(const std::string &name, int rows)
    {
        const std::string file = dir.File(name);
        EXPECT_TRUE(TqdDBFTable::CreateDBF(file, "", 3, {"UID;N;11;0", "NAME;C;20;0"}));
        TqdDBFTable t(file, false, true, "");
        for (int i = 1; i <= rows; ++i) {
            t.Append();
            t.IntegerPut("UID", i);
            t.Editing().FieldPut("NAME", "row " + std::to_string(i));
            t.Post();
        }
        return file;
    }
    // Reads NAME through Assigned() to show which record the cursor is on.
    static std::string name(TqdDBFTable &t) { return t.Assigned().StringGet("NAME"); }
    TempFolder dir;
};

}  // namespace

// An Append made while on record 2, followed by Delete and Post, must mark only the new record 4.
// Record 2 keeps its name and no deletion mark.
TEST_F(TableObjectTest, DeleteWhileInsertingMarksTheNewRecordOnly)
{
    const std::string file = makeTable("ins.dbf", 3);
    TqdDBFTable t(file, false, true, "");
    t.Go(2);
    t.Append();
    t.IntegerPut("UID", 4);
    t.Delete();
    t.Post();
    EXPECT_EQ(t.RecordCount(), 4);
    t.SetUseDeleted(true);
    t.Go(2);
    EXPECT_FALSE(t.Deleted());
    EXPECT_EQ(name(t), "row 2");
    t.Go(4);
    EXPECT_TRUE(t.Deleted());
    EXPECT_EQ(t.IntegerGetN(1), 4);
}

// Record 1 is deleted, then Recall is called during the following insert. The new record 3 must
// end up unmarked while record 1 keeps its mark.
TEST_F(TableObjectTest, RecallWhileInsertingLeavesThePreviousRecordAlone)
{
    const std::string file = makeTable("rec.dbf", 2);
    TqdDBFTable t(file, false, true, "");
    t.SetUseDeleted(true);
    t.Go(1);
    t.Delete();
    t.Append();
    t.Recall();
    t.Post();
    EXPECT_EQ(t.RecordCount(), 3);
    t.Go(1);
    EXPECT_TRUE(t.Deleted());  // record 1 keeps its mark
    EXPECT_EQ(name(t), "row 1");
    t.Go(3);
    EXPECT_FALSE(t.Deleted());
}

// Takes one table through browse, insert, edit and inactive states, then checks the messages a
// read-only open gives.
TEST_F(TableObjectTest, StatesAndTheirChecks)
{
    const std::string file = makeTable("states.dbf", 2);
    {
        TqdDBFTable t(file, false, true, "");
        EXPECT_EQ(t.GetState(), TqdDBFTable::StateBrowse);
        // Field writes go through Editing(), which throws in browse state.
        EXPECT_EQ(ErrorOf([&] { t.Editing().FieldPut("NAME", "x"); }),
                  "Dataset not in edit or insert mode");
        EXPECT_EQ(name(t), "row 1");
        // Append then Next posts the new record first.
        t.Append();
        t.IntegerPut("UID", 3);
        t.Next();
        // The two rows from makeTable plus the one posted by Next make three.
        EXPECT_EQ(t.RecordCount(), 3);
        // Go(-5) keeps EOF.
        t.Last();
        t.Next();
        EXPECT_TRUE(t.EOF_());
        t.Go(-5);
        EXPECT_TRUE(t.EOF_());
        // Refresh cancels an edit.
        t.Go(1);
        t.Edit();
        t.Editing().FieldPut("NAME", "dropped");
        t.Refresh();
        EXPECT_EQ(t.GetState(), TqdDBFTable::StateBrowse);
        EXPECT_EQ(name(t), "row 1");
        // After SetActive(false), navigation, Edit and reactivation each report that no table is
        // assigned.
        t.SetActive(false);
        EXPECT_FALSE(t.GetActive());
        EXPECT_EQ(ErrorOf([&] { t.First(); }), "A table is not assigned to this object");
        EXPECT_EQ(ErrorOf([&] { t.Edit(); }), "A table is not assigned to this object");
        EXPECT_EQ(ErrorOf([&] { t.SetActive(true); }), "A table is not assigned to this object");
        // These calls on the inactive table must return without throwing; an escaping exception
        // fails the test.
        t.SetUseDeleted(true);
        t.FlushDBF();
        t.Recall();
    }
    {
        // The third argument is false here. Edit and Append fail the read-only check, while Delete
        // gets as far as the write and reports the file name.
        TqdDBFTable ro(file, false, false, "");
        EXPECT_EQ(ErrorOf([&] { ro.Edit(); }), "Cannot modify a read-only dataset");
        EXPECT_EQ(ErrorOf([&] { ro.Append(); }), "Cannot modify a read-only dataset");
        EXPECT_EQ(ErrorOf([&] { ro.Delete(); }), "Error writing to " + file);
    }
}

// Edit on a table with no records switches to insert instead of failing, and Post adds the first
// record.
TEST_F(TableObjectTest, EditOfAnEmptyTableStartsAnInsert)
{
    const std::string file = makeTable("empty.dbf", 0);
    TqdDBFTable t(file, false, true, "");
    t.Edit();
    EXPECT_EQ(t.GetState(), TqdDBFTable::StateInsert);
    t.Editing().FieldPut("NAME", "first");
    t.Post();
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(name(t), "first");
}

TEST_F(TableObjectTest, EditLocksTheRecordAgainstAnotherHandle)
{
    const std::string file = makeTable("lock.dbf", 2);
    // Both objects open the same file with the second argument true. The lock taken by a's Edit on
    // record 2 makes b's Edit fail until a posts.
    TqdDBFTable a(file, true, true, "");
    TqdDBFTable b(file, true, true, "");
    a.Go(2);
    a.Edit();
    b.Go(2);
    EXPECT_EQ(ErrorOf([&] { b.Edit(); }), "Record is locked by another user");
    a.Editing().FieldPut("NAME", "by a");
    a.Post();
    b.Edit();  // the lock is free again and the record is read anew
    EXPECT_EQ(name(b), "by a");
    b.Post();
}

TEST_F(TableObjectTest, FieldListParser)
{
    // Each case pairs a field list with whether CreateDBF must accept it. Rejected lists must
    // throw and must leave no file behind.
    struct Case {
        std::vector<std::string> items;
        bool valid;
    };
    const std::vector<Case> cases = {
        {{"ID;N;5;0", "NAME;C;10;0"}, true},
        {{"NAME;C;10;0;"}, true},            // trailing semicolon removed
        {{"NAME;C;10;0  "}, true},           // trailing blanks removed
        {{"NAME;C;300;0"}, true},            // wide character field
        {{"NAME;C;10;"}, false},             // decimals missing
        {{"NAME;CH;10;0"}, false},           // type of two letters
        {{"ID;N;5;0", "id;C;10;0"}, false},  // same name twice
        {{"NAME"}, false},
        {{""}, false},
        {{"A;N;x;0"}, false},
        {{"A;N;5;y"}, false},
        {{}, false},
    };
    int i = 0;
    for (const Case &c : cases) {
        // Adds the case index to every failure message in this iteration.
        SCOPED_TRACE(i);
        // i is incremented here, so case k writes listk.dbf. list3.dbf is the 300-wide C field
        // that is read back below.
        const std::string file = dir.File("list" + std::to_string(i++) + ".dbf");
        if (c.valid) {
            EXPECT_TRUE(TqdDBFTable::CreateDBF(file, "", 0, c.items));
        } else {
            EXPECT_EQ(ErrorOf([&] { TqdDBFTable::CreateDBF(file, "", 0, c.items); }),
                      "Field list is invalid");
            EXPECT_FALSE(SysCorv::FileExists(file));
        }
    }
    TqdDBFTable wide(dir.File("list3.dbf"), false, false, "");
    // 300 does not fit in one byte, so this checks that the full width survives the round trip.
    EXPECT_EQ(wide.Assigned().FieldLen(1), 300);
}

TEST_F(TableObjectTest, CreateWithAPasswordMakesAnEncipheredTable)
{
    const std::string file = dir.File("secret.dbf");
    ASSERT_TRUE(TqdDBFTable::CreateDBF(file, "pw", 3, {"A;C;8;0", "M;M;10;0"}));
    // Opening with an empty password fails with the file name in the message.
    EXPECT_EQ(ErrorOf([&] { TqdDBFTable t(file, false, true, ""); }),
              "No Password for encrypted file " + file);
    TqdDBFTable t(file, false, true, "pw");
    t.Append();
    t.Editing().FieldPut("A", "hidden");
    t.Post();
    EXPECT_EQ(t.Assigned().StringGet("A"), "hidden");
    // Searches the raw file bytes for the value; npos means the value was not stored in clear.
    EXPECT_EQ(dir.ReadBytes("secret.dbf").find("hidden"), std::string::npos);
}

TEST_F(TableObjectTest, FilterOfTheTableObject)
{
    const std::string file = makeTable("filter.dbf", 4);
    TqdDBFTable t(file, false, true, "");
    // Setting the filter text moves nothing until SetFiltered(true). FilterIgnoreCase lets 'ROW 3'
    // match "row 3".
    t.SetFilter("NAME = 'ROW 3' .OR. UID = 1");
    EXPECT_EQ(t.GetRecNo(), 1);  // not filtered yet: nothing moves
    t.SetFilterOptions(TqdDBFTable::FilterIgnoreCase);
    t.SetFiltered(true);
    std::vector<int64_t> seen;
    for (t.First(); !t.EOF_(); t.Next()) seen.push_back(t.IntegerGetN(1));
    EXPECT_EQ(seen, (std::vector<int64_t>{1, 3}));
    t.SetFilterOptions(0);  // case matters again: only UID = 1
    seen.clear();
    for (t.First(); !t.EOF_(); t.Next()) seen.push_back(t.IntegerGetN(1));
    EXPECT_EQ(seen, (std::vector<int64_t>{1}));
    t.Edit();
    // Turning the filter off is refused while a record is being edited. After Post it succeeds and
    // all four rows show again.
    EXPECT_EQ(ErrorOf([&] { t.SetFiltered(false); }), "Dataset is not in browse mode");
    t.Post();
    t.SetFiltered(false);
    seen.clear();
    for (t.First(); !t.EOF_(); t.Next()) seen.push_back(t.IntegerGetN(1));
    EXPECT_EQ(seen.size(), 4u);
}
