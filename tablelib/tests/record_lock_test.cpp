// Record locks and memo edits through the table object, as the program uses
// them: Edit locks, Post writes and unlocks, Refresh cancels.
#include "tablelib/dbf/QDO_DBFBuild.h"
#include "tablelib/dbf/TqdDBFTable.h"
#include "support/DbfTestUtil.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Builds the three-record test table with a memo field. Each row goes through Append, Editing and
// Post, so each memo is written once.
std::string makeTable(const TempFolder &dir)
{
    QDO_DB4Build b(dir.File("locks.dbf"));
    b.AddField("NAME", 'C', 10, 0);
    b.AddField("NOTE", 'M', 10, 0);
    b.Write();
    TqdDBFTable t(b.FileName(), true, true, "");
    for (const char *name : {"one", "two", "three"}) {
        t.Append();
        t.Editing().StringPut("NAME", name);
        t.Editing().StringPut("NOTE", std::string("memo of ") + name);
        t.Post();
    }
    return b.FileName();
}

TEST(RecordLocks, SecondHandleIsRefused)
{
    TempFolder dir;
    const std::string path = makeTable(dir);
    TqdDBFTable a(path, true, true, ""), b(path, true, true, "");
    a.Go(2);
    a.Edit();
    b.Go(2);
    // The second handle of this process cannot lock a record the first is editing. It gets this
    // message and stays in browse state.
    EXPECT_EQ(ErrorOf([&] { b.Edit(); }), "Record is locked by another user");
    EXPECT_EQ(b.GetState(), TqdDBFTable::StateBrowse);
    b.Go(3);
    // Another record is still free to edit.
    EXPECT_NO_THROW(b.Edit());
    b.Post();
    a.Post();
    b.Go(2);
    // After a.Post, record 2 can be locked by b. Refresh then cancels the edit.
    EXPECT_NO_THROW(b.Edit());
    b.Refresh();
}

TEST(RecordLocks, OtherProcessIsRefused)
{
    TempFolder dir;
    const std::string path = makeTable(dir);
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t pid = fork();
    // The child locks record 1 and signals 1 on ready, then blocks on done. If it fails, it
    // signals 0, so the parent's check fails instead of waiting forever.
    if (pid == 0) {
        char c = 0;
        try {
            TqdDBFTable t(path, true, true, "");
            t.Go(1);
            t.Edit();
            c = 1;
            (void)!write(ready[1], &c, 1);
            (void)!read(done[0], &c, 1);  // holds the lock until told
        } catch (...) {
            (void)!write(ready[1], &c, 1);
        }
        // _exit ends the child without running the parent's cleanup.
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 1);
    TqdDBFTable t(path, true, true, "");
    t.Go(1);
    EXPECT_EQ(ErrorOf([&] { t.Edit(); }), "Record is locked by another user");
    (void)!write(done[1], &c, 1);
    // The child is waited for, so by the next line its process, and with it its lock, are gone.
    waitpid(pid, nullptr, 0);
    EXPECT_NO_THROW(t.Edit());  // the lock went with the process
    t.Post();
}

TEST(RecordLocks, CancelledMemoEditLeavesEveryMemo)
{
    TempFolder dir;
    const std::string path = makeTable(dir);
    TqdDBFTable t(path, true, true, "");
    t.Go(1);
    t.Edit();
    t.Editing().StringPut("NOTE", "a different text for the first record");
    // Refresh cancels the edit of record 1's memo before a fourth record is appended.
    t.Refresh();
    t.Append();
    t.Editing().StringPut("NAME", "four");
    t.Editing().StringPut("NOTE", "memo of four, written after the cancel");
    t.Post();
    const char *expected[] = {"memo of one", "memo of two", "memo of three",
                              "memo of four, written after the cancel"};
    for (int r = 1; r <= 4; ++r) {
        t.Go(r);
        // Every memo, including the cancelled one, must read as it was written.
        EXPECT_EQ(t.Assigned().StringGet("NOTE"), expected[r - 1]) << r;
    }
}

}  // namespace
