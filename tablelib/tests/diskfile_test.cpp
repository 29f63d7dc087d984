/*
 * Exercises the disk file wrapper: opening by name regardless of case, reads and writes at
 * offsets, nested region locks and conflicts between handles and processes, truncation under full
 * access, exclusive opens, creation, renaming, and the process-wide list of open files. Each
 * fixture starts from a 10-byte DATA.BIN in a temporary folder. Cross-process cases fork a child
 * so that a lock or an open handle is seen from another process, and pipes order the two processes
 * where timing matters. The last tests check the lock retry policy and that a scoped override
 * restores it.
 */
#include "tablelib/core/CorvelErrors.h"
#include "tablelib/core/QDO_DiskFile.h"
#include "tablelib/core/QDobjFileColl.h"
#include "tablelib/core/SysCorv.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Returns the text of an ECorvelError, or (no error) when f succeeds, so a failure that does not
// happen shows as a mismatched string; other exception types propagate.
std::string messageOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const ECorvelError &e) {
        return e.what();
    }
    return "(no error)";
}

// Runs f in a child process; returns its exit code.
int inChild(const std::function<int()> &f)
{
    const pid_t pid = fork();
    // _exit ends the child without running atexit handlers or flushing stdio buffers inherited
    // from the parent.
    if (pid == 0) _exit(f());
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal reports 99, which differs from the 0 or 1 the checks return.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

struct DiskFileTest : ::testing::Test {
    TempFolder dir;
    std::string path;
    void SetUp() override
    {
        dir.WriteBytes("DATA.BIN", "0123456789");
        path = dir.File("DATA.BIN");
    }
};

TEST_F(DiskFileTest, MissingFileIsNotFound)
{
    QDO_DiskFile f(dir.File("none.bin"), true, true);
    EXPECT_FALSE(f.Exists());
    // Open on a missing file throws and leaves the handle closed.
    EXPECT_EQ(messageOf([&] { f.Open(); }), "File " + dir.File("none.bin") + " could not be found");
    EXPECT_TRUE(f.IsClosed());
}

TEST_F(DiskFileTest, NamesAreFoundWithoutRegardToCase)
{
    QDO_DiskFile f(dir.File("data.bin"), true, false);
    ASSERT_TRUE(f.Exists());
    // The lower-case name resolves to DATA.BIN, and FileName reports the spelling found on disk.
    EXPECT_EQ(f.FileName(), path);
    f.Open();
    char buf[4] = {};
    EXPECT_EQ(f.ReadAt(2, buf, 3), 3u);
    EXPECT_EQ(std::string(buf, 3), "234");
}

TEST_F(DiskFileTest, ReadsAndWrites)
{
    QDO_DiskFile f(path, true, true);
    f.Open();
    // Writing 4 bytes at offset 8 overwrites bytes 8 and 9 and extends the 10-byte file to 12.
    f.WriteAt(8, "ABCD", 4);
    EXPECT_TRUE(f.Written());
    EXPECT_EQ(f.GetFileSize(), 12u);
    char buf[8];
    EXPECT_EQ(f.ReadAt(100, buf, 8), 0u);  // past the end: no error
    // Only bytes 10 and 11 lie past offset 10, so this short read returns 2.
    EXPECT_EQ(f.ReadAt(10, buf, 8), 2u);
    f.Flush();
    // Flush clears the Written flag that WriteAt set.
    EXPECT_FALSE(f.Written());
}

TEST_F(DiskFileTest, ReadOnlyFileRefusesWrites)
{
    QDO_DiskFile f(path, true, false);
    f.Open();
    // A handle opened with a false third argument refuses writes, and the file is left unchanged.
    EXPECT_EQ(messageOf([&] { f.WriteAt(0, "x", 1); }), "Error writing to " + path);
    EXPECT_EQ(dir.ReadBytes("DATA.BIN"), "0123456789");
}

TEST_F(DiskFileTest, LockNesting)
{
    QDO_DiskFile a(path, true, true), b(path, true, true);
    a.Open();
    b.Open();
    EXPECT_TRUE(a.LockRegion(100, 1));
    // A handle holds one region at a time: another region is refused while 100 is locked, but the
    // same region nests and each relock adds a level.
    EXPECT_FALSE(a.LockRegion(200, 1));  // another region while one is held
    EXPECT_EQ(a.LockCount(), 1);
    EXPECT_TRUE(a.LockRegion(100, 1));
    EXPECT_TRUE(a.LockRegion(100, 1));
    EXPECT_EQ(a.LockCount(), 3);
    // A second handle in the same process is refused.
    EXPECT_FALSE(b.LockRegion(100, 1));
    EXPECT_TRUE(b.LockRegion(101, 1));
    b.Unlock();
    // Close with three levels releases the operating-system lock once.
    a.Close();
    EXPECT_EQ(a.LockCount(), 0);
    EXPECT_TRUE(b.LockRegion(100, 1));
}

TEST_F(DiskFileTest, UnlockLevels)
{
    QDO_DiskFile a(path, true, true), b(path, true, true);
    a.Open();
    b.Open();
    ASSERT_TRUE(a.LockRegion(5, 2));
    ASSERT_TRUE(a.LockRegion(5, 2));
    a.Unlock();
    // After the first of two Unlock calls, byte 6 of region 5..6 is still held; the second call
    // releases it.
    EXPECT_FALSE(b.LockRegion(6, 1));
    a.Unlock();
    EXPECT_TRUE(b.LockRegion(6, 1));
    // Unlock with nothing held still reports success.
    EXPECT_TRUE(a.Unlock());  // nothing held
}

TEST_F(DiskFileTest, TruncateNeedsFullAccess)
{
    QDO_DiskFile f(path, true, true);
    f.Open();
    // Truncate throws until the handle has full access, which LockWholeFile gives.
    EXPECT_EQ(messageOf([&] { f.Truncate(4); }), "Truncate requires full access to file " + path);
    ASSERT_TRUE(f.LockWholeFile());
    EXPECT_TRUE(f.HasFullAccess());
    f.Truncate(4);
    EXPECT_EQ(f.GetFileSize(), 4u);
    QDO_DiskFile g(path, false, true);
    f.Close();
    g.Open();
    // An exclusive open made once the other handle is closed also has full access.
    EXPECT_TRUE(g.HasFullAccess());
}

TEST_F(DiskFileTest, ExclusiveOpenRefusesOtherHandles)
{
    QDO_DiskFile ex(path, false, true), sh(path, true, true), ex2(path, false, false);
    ex.Open();
    // The exclusive handle shuts out a shared open and another exclusive one in this process, and
    // a read-only open in a child process, which returns 0 when Open throws.
    EXPECT_EQ(messageOf([&] { sh.Open(); }), "Access denied to file " + path);
    EXPECT_EQ(messageOf([&] { ex2.Open(); }), "Access denied to file " + path);
    EXPECT_EQ(inChild([&] {
                  QDO_DiskFile other(path, true, false);
                  try {
                      other.Open();
                  } catch (const ECorvelError &) {
                      return 0;
                  }
                  return 1;
              }),
              0);
    ex.Close();
    sh.Open();
    // While a shared handle is open an exclusive open is still refused, but a second shared open
    // succeeds.
    EXPECT_EQ(messageOf([&] { ex2.Open(); }), "Access denied to file " + path);
    QDO_DiskFile sh2(path, true, false);
    EXPECT_NO_THROW(sh2.Open());
}

TEST_F(DiskFileTest, CreateNewRefusesAFileInUse)
{
    QDO_DiskFile open(path, true, true);
    open.Open();
    QDO_DiskFile create(dir.File("data.BIN"), false, true);
    // A file open in this process cannot be recreated, even under a name that differs in case, and
    // its bytes stay intact.
    EXPECT_EQ(messageOf([&] { create.CreateNew(); }), "Could not create file " + path);
    EXPECT_EQ(dir.ReadBytes("DATA.BIN"), "0123456789");
    // Another process holding the file open also protects it.
    open.Close();
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t pid = fork();
    // The child opens the file, signals ready, then waits for done, so CreateNew below runs while
    // another process holds the file.
    if (pid == 0) {
        QDO_DiskFile held(path, true, false);
        held.Open();
        char c = 1;
        (void)!write(ready[1], &c, 1);
        (void)!read(done[0], &c, 1);
        _exit(0);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(messageOf([&] { create.CreateNew(); }), "Could not create file " + path);
    (void)!write(done[1], &c, 1);
    waitpid(pid, nullptr, 0);
    EXPECT_EQ(dir.ReadBytes("DATA.BIN"), "0123456789");
    // Once the child has exited, CreateNew succeeds and empties the file.
    create.CreateNew();
    EXPECT_EQ(create.GetFileSize(), 0u);
}

TEST_F(DiskFileTest, SameFileCheck)
{
    QDO_DiskFile f(path, true, false);
    f.Open();
    // A name that differs only in case counts as the same file.
    EXPECT_TRUE(f.IsSameFile(dir.File("data.bin")));
    dir.WriteBytes("OTHER.BIN", "x");
    EXPECT_FALSE(f.IsSameFile(dir.File("OTHER.BIN")));
}

TEST_F(DiskFileTest, RenameKeepsFileOpenAndNeverReplaces)
{
    dir.WriteBytes("TAKEN.BIN", "keep");
    QDO_DiskFile f(path, true, true);
    f.Open();
    // Renaming onto an existing name fails without replacing that file and leaves the handle open.
    EXPECT_EQ(messageOf([&] { f.Rename(dir.File("TAKEN.BIN")); }),
              "Error on Rename of file " + path);
    EXPECT_EQ(dir.ReadBytes("TAKEN.BIN"), "keep");
    EXPECT_FALSE(f.IsClosed());
    // A rename to a free name updates FileName and keeps the handle readable.
    EXPECT_TRUE(f.Rename(dir.File("NEW.BIN")));
    EXPECT_EQ(f.FileName(), dir.File("NEW.BIN"));
    EXPECT_FALSE(f.IsClosed());
    char buf[2];
    EXPECT_EQ(f.ReadAt(0, buf, 2), 2u);
}

TEST_F(DiskFileTest, OpenFileListAndUnload)
{
    QDO_DiskFile a(path, true, true), b(path, true, true);
    a.Open();
    ASSERT_TRUE(a.LockRegion(0, 4));
    const size_t before = QdOpenFiles().Items().size();
    // Of the two handles only a is open, so CloseAllFiles removes one entry from the open-file
    // list and releases a's lock, which lets b take region 0..3.
    QDO_DiskFile::CloseAllFiles();
    EXPECT_EQ(QdOpenFiles().Items().size(), before - 1);
    b.Open();
    EXPECT_TRUE(b.LockRegion(0, 4));
}

}  // namespace

TEST(LockRetry, DefaultIsEvery50MsFor5Seconds)
{
    const SysCorv::RetryPolicy p = SysCorv::LockRetryPolicy();
    EXPECT_EQ(p.intervalMs, 50);
    EXPECT_EQ(p.totalMs, 5000);
    // Attempts 50 ms apart over 5000 ms give 5000 / 50 = 100 attempts.
    EXPECT_EQ(p.Attempts(), 100);
}

TEST(LockRetry, RetriesAsThePolicySaysAndRestoresIt)
{
    // Retrying ends at the first success or when the policy runs out, and makes at least one
    // attempt even for a zero policy. A succeedAt of 0 never matches, since n counts from 1.
    struct Case {
        SysCorv::RetryPolicy policy;
        int succeedAt;  // 0: never
        bool result;
        int attempts;
    } cases[] = {
        {{1, 10}, 0, false, 10}, {{1, 10}, 4, true, 4}, {{2, 3}, 0, false, 1},
        {{0, 0}, 0, false, 1},   {{1, 1}, 1, true, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.policy.totalMs);
        {
            SysCorv::LockRetryScope scope(c.policy);
            int n = 0;
            EXPECT_EQ(SysCorv::RetryLock([&] { return ++n == c.succeedAt; }), c.result);
            EXPECT_EQ(n, c.attempts);
        }
        // Leaving the scope restores the 5000 ms default.
        EXPECT_EQ(SysCorv::LockRetryPolicy().totalMs, 5000);
    }
}
