// The table handler: natural-order navigation through the read-ahead
// buffer, EOF/BOF rules, hidden deleted records, Find without a tag, the
// filter set and index operations before any index format exists.
#include "tablelib/dbf/QDO_dBHandler.h"
#include "tablelib/dbf/TqdDBFTable.h"
#include "tablelib/tests/support/DbfTestUtil.h"
#include "tablelib/tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Each test gets its own fixture, so dir and the tables made in it belong to one test only.
class HandlerTest : public ::testing::Test {
protected:
    // rows 1..n: UID = i, NAME = "row i".
    std::string makeTable(int rows, const std::string &name = "h.dbf")
    {
        const std::string file = dir.File(name);
        // EXPECT_TRUE rather than ASSERT_TRUE, because gtest's ASSERT macros only work in
        // functions returning void. The record is one deletion byte plus 11 plus 20, so 32 bytes
        // long.
        EXPECT_TRUE(TqdDBFTable::CreateDBF(file, "", 3, {"UID;N;11;0", "NAME;C;20;0"}));
        // Opened exclusive (second argument false); the shared handles further down pass true. It
        // closes when makeTable returns, before the test opens the file itself.
        QDO_dBHandler t(file, false, true);
        for (int i = 1; i <= rows; ++i) {
            t.BlankRecord();
            t.FloatPut("UID", i);
            t.FieldPut("NAME", "row " + std::to_string(i));
            t.AppendRecord();
        }
        return file;
    }
    static int uid(QDO_dBHandler &t) { return static_cast<int>(t.FloatGet("UID")); }
    static std::vector<int> walk(QDO_dBHandler &t)
    {
        std::vector<int> out;
        // Follows whatever order, filter and deleted-record setting the handle has at the time.
        // When GoFirst finds nothing to show it lands on Eof, so the result is empty.
        for (t.GoRecord(QDO_dBaseDBF::GoFirst); !t.Eof(); t.GoRecord(QDO_dBaseDBF::GoNext))
            out.push_back(uid(t));
        return out;
    }
    TempFolder dir;
};

}  // namespace

TEST_F(HandlerTest, EndsOfTheNaturalOrder)
{
    const std::string file = makeTable(3);
    QDO_dBHandler t(file, false, true);
    t.GoRecord(3);
    // Stepping past the last record sets Eof but keeps record 3 in the buffer.
    t.GoRecord(QDO_dBaseDBF::GoNext);
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(uid(t), 3);  // the last record's data stays
    t.GoRecord(1);
    // Stepping before the first record sets Bof and stays on record 1.
    t.GoRecord(QDO_dBaseDBF::GoPrior);
    EXPECT_TRUE(t.Bof());
    EXPECT_EQ(uid(t), 1);
    // One past the last record (RecordCount + 1) is allowed. It is Eof with a blank buffer, so
    // NAME reads as 20 spaces.
    t.GoRecord(4);
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.FieldGet("NAME"), std::string(20, ' '));  // blank buffer
    // Only numbers beyond RecordCount + 1 raise an error.
    EXPECT_EQ(ErrorOf([&] { t.GoRecord(5); }), "Record number 5 is not in table " + file);
}

TEST_F(HandlerTest, WalksThroughManyBufferFillsAndSeesItsOwnWrites)
{
    // 2500 records take three fills of 1024, 1024 and 452.
    const std::string file = makeTable(2500);  // record length 32: 1024 per fill
    QDO_dBHandler t(file, false, true);
    // Without read-ahead this test would not exercise the buffer at all.
    ASSERT_TRUE(t.ReadAheadEnabled());
    t.GoRecord(1000);  // inside the buffered range
    t.FieldPut("NAME", "rewritten");
    // Record 1000 is written while the buffer holds it. The walk below and the later step from 999
    // must both see the new text.
    t.WriteRecord(1000);
    std::vector<int> seen = walk(t);
    ASSERT_EQ(seen.size(), 2500u);
    // Each UID appears once and in order, so no record is lost or repeated at the fill edges
    // 1024/1025 and 2048/2049.
    for (int i = 0; i < 2500; ++i) ASSERT_EQ(seen[static_cast<size_t>(i)], i + 1);
    t.GoRecord(999);
    t.GoRecord(QDO_dBaseDBF::GoNext);
    EXPECT_EQ(t.StringGet("NAME"), "rewritten");
}

TEST_F(HandlerTest, ReadingAgainSeesAnotherUsersWrite)
{
    const std::string file = makeTable(5);
    QDO_dBHandler a(file, true, true);
    QDO_dBHandler b(file, true, true);
    a.SetTagTo("", false);  // natural order with read-ahead, also when shared
    a.GoRecord(2);
    b.GoRecord(2);
    b.FieldPut("NAME", "from b");
    b.WriteRecord(2);
    // GoReread must go to the file, not the buffer filled before b wrote.
    a.GoRecord(QDO_dBaseDBF::GoReread);
    EXPECT_EQ(a.StringGet("NAME"), "from b");
}

TEST_F(HandlerTest, AFailedIndexOnLeavesASharedHandleReadingFresh)
{
    // A shared handle reads every record from the file. An IndexOn that
    // fails must give it back that mode: else the next walk reads a record
    // from the read-ahead buffer after another process has rewritten it.
    const std::string file = makeTable(5);
    // Each entry makes IndexOn fail for a different reason.
    struct Case {
        const char *file, *tag, *key;
    } cases[] = {
        {"h.cdx", "", "UID"},  // no tag name for a compound file
        {"h.mdx", " ", "UID"},
        {"h.ndx", "", "UID +"},  // a key that does not compile
        {"h.idx", "", "UID"},    // no such format
    };
    // A different text each round, so a value left by an earlier round cannot pass.
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        QDO_dBHandler t(file, true, true);
        ASSERT_FALSE(t.ReadAheadEnabled());
        // Only requires that IndexOn reported some error.
        EXPECT_NE(ErrorOf([&] { t.IndexOn(c.file, c.tag, c.key, "", 1, 0); }), "(no error)");
        EXPECT_FALSE(t.ReadAheadEnabled());
        // Positioned before the child writes, so a buffered read-ahead would already hold the old
        // record 2.
        t.GoRecord(QDO_dBaseDBF::GoFirst);
        const std::string written = "other " + std::to_string(++round);
        // The child writes through its own shared handle. _exit skips atexit handlers and static
        // destructors, and any exception turns into exit status 1.
        const pid_t child = fork();
        if (child == 0) {
            try {
                QDO_dBHandler other(file, true, true);
                other.GoRecord(2);
                other.FieldPut("NAME", written);
                other.WriteRecord(2);
            } catch (...) {
                _exit(1);
            }
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The write must have succeeded, or the check below would test nothing.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        t.GoRecord(QDO_dBaseDBF::GoNext);
        // The handle must read record 2 fresh and see the child's text.
        EXPECT_EQ(t.StringGet("NAME"), written);
    }
}

TEST_F(HandlerTest, DeletedRecordsAreHiddenUnlessWanted)
{
    const std::string file = makeTable(5);
    QDO_dBHandler t(file, false, true);
    for (int r : {1, 3, 5}) {
        t.GoRecord(r);
        t.Delete();
    }
    // With deleted records hidden, only 2 and 4 remain, and GoLast lands on 4, skipping 5.
    t.SetUseDeleted(false);
    EXPECT_EQ(walk(t), (std::vector<int>{2, 4}));
    t.GoRecord(QDO_dBaseDBF::GoLast);
    EXPECT_EQ(uid(t), 4);
    t.GoRecord(2);
    t.Delete();
    t.GoRecord(4);
    t.Delete();
    // All five are now deleted, so GoFirst finds nothing and gives Eof at once.
    t.GoRecord(QDO_dBaseDBF::GoFirst);
    EXPECT_TRUE(t.Eof());
    t.SetUseDeleted(true);
    EXPECT_EQ(walk(t).size(), 5u);
}

TEST_F(HandlerTest, SkipMovesAndStopsAtTheEnds)
{
    const std::string file = makeTable(6);
    QDO_dBHandler t(file, false, true);
    t.GoRecord(2);
    t.Skip(3);
    EXPECT_EQ(uid(t), 5);
    // From 5, five steps would reach 10. The handle stops at Eof and keeps record 6's data.
    t.Skip(5);
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(uid(t), 6);
    // From 6, minus ten stops at Bof on record 1.
    t.Skip(-10);
    EXPECT_TRUE(t.Bof());
    EXPECT_EQ(uid(t), 1);
    t.GoRecord(4);
    t.Delete();
    t.SetUseDeleted(false);
    t.GoRecord(3);
    // Record 4 is deleted and hidden, so one step from 3 reaches 5.
    t.Skip(1);
    EXPECT_EQ(uid(t), 5);
}

TEST_F(HandlerTest, FindWithoutATagEndsAtEof)
{
    const std::string empty = makeTable(0, "e.dbf");
    QDO_dBHandler e(empty, false, true);
    EXPECT_FALSE(e.Find("x"));
    EXPECT_EQ(e.RecNo(), 0);

    const std::string file = makeTable(3);
    QDO_dBHandler t(file, false, true);
    t.GoRecord(1);
    // With no tag, Find fails even for a value record 1 holds, and ends at Eof on the last record,
    // 3.
    EXPECT_FALSE(t.Find("row 1"));
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.RecNo(), 3);
}

TEST_F(HandlerTest, FilterSetFollowsTheExpressionAndRecordWrites)
{
    const std::string file = makeTable(8);
    QDO_dBHandler t(file, false, true);
    t.EnableFilter(true);
    // Record 2 passes even though its NAME holds lower-case "row 2".
    t.SetFilterExpression("UID > 5 .OR. NAME = 'ROW 2'", true, true);
    EXPECT_TRUE(t.FilterActive());
    EXPECT_EQ(walk(t), (std::vector<int>{2, 6, 7, 8}));
    t.GoRecord(QDO_dBaseDBF::GoLast);
    EXPECT_EQ(uid(t), 8);
    // A record write updates its bit.
    t.GoRecord(7);
    // Record 7 drops to UID 1 and leaves the set; record 3 rises to 30 and joins it. The walk,
    // still in record order, gives 2, 30, 6, 8.
    t.FloatPut("UID", 1);
    t.WriteRecord(7);
    t.GoRecord(3);
    t.FloatPut("UID", 30);
    t.WriteRecord(3);
    EXPECT_EQ(walk(t), (std::vector<int>{2, 30, 6, 8}));
    // Reading again keeps a record of the set.
    t.GoRecord(6);
    t.GoRecord(QDO_dBaseDBF::GoReread);
    EXPECT_EQ(t.RecNo(), 6);
    // A record outside the filter can be reached by number.
    t.GoRecord(7);
    EXPECT_TRUE(t.OutsideOrder());
    // A numeric expression is rejected.
    EXPECT_EQ(ErrorOf([&] { t.SetFilterExpression("UID + 1", false, true); }),
              "Filter expression must return boolean result");
    t.EnableFilter(false);
    EXPECT_EQ(walk(t).size(), 8u);
}

TEST_F(HandlerTest, IndexOperationsWithoutIndexFormats)
{
    const std::string file = makeTable(2);
    QDO_dBHandler t(file, false, true);
    // A list holding only blanks and separators returns 1 instead of throwing.
    EXPECT_EQ(t.OpenIndexes("  ,; ", "TAG"), 1);
    EXPECT_EQ(ErrorOf([&] { t.OpenIndexes("h.cdx", "UID"); }),
              "File " + dir.File("h.cdx") + " could not be found");
    // A quoted bare name gets ".ndx" appended.
    EXPECT_EQ(ErrorOf([&] { t.OpenIndexes("\"name\"", ""); }),
              "File " + dir.File("name.ndx") + " could not be found");
    EXPECT_EQ(ErrorOf([&] { t.OpenIndexes("h.idx", ""); }),
              "File " + dir.File("h.idx") + " could not be found");
    // A compound file needs a tag name; the message ends with the empty name.
    EXPECT_EQ(ErrorOf([&] { t.IndexOn("h.cdx", "", "UID", "", 1, 0); }), "Cannot find index tag ");
    EXPECT_EQ(ErrorOf([&] { t.IndexOn("h.cdx", "UID", "UID", "", 1, 0); }),
              "File " + dir.File("h.cdx") + " could not be found");
    EXPECT_EQ(ErrorOf([&] { t.SetTagTo("uid", true); }), "Cannot find index tag uid");
    EXPECT_EQ(t.IndexCount(), 0);
    EXPECT_EQ(t.TagByNumber(1), nullptr);
    EXPECT_EQ(t.FindInTag("UID", "1"), -1);
    t.GoRecord(2);
    // Clearing the tag returns 0 and keeps the record.
    EXPECT_EQ(t.SetTagTo("", true), 0);
    EXPECT_EQ(t.RecNo(), 2);
    // With no index open, Reindex still moves to record 1.
    t.Reindex();
    EXPECT_EQ(t.RecNo(), 1);
}
