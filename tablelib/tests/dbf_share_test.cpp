/*
 * Tests locking on one shared table, both between two handles in one process and between forked
 * processes. A record lock held elsewhere refuses the same record. A table lock blocks record and
 * append locks from other handles. An append gives up with the lock error once its retries for the
 * append lock run out. Concurrent appenders never land in the same slot. The memo test repeats
 * concurrent appends with a memo field for three builder kinds and checks every memo, rewritten
 * ones included. Children report back through a pipe or their exit status, and the parent checks
 * only after waitpid.
 */
#include "tablelib/dbf/QDO_DBFBuild.h"
#include "tablelib/dbf/QDO_dBaseDBF.h"
#include "tablelib/dbf/QDO_dBaseFld.h"
#include "tablelib/core/SysCorv.h"
#include "support/DbfTestUtil.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct SharedTable : ::testing::Test {
    TempFolder dir;
    std::string path;
    void SetUp() override
    {
        // Each raw record is WHO followed by SEQ, right-aligned in six places.
        dir.WriteBytes("SHARED.DBF", MakeTableBytes(0x03, {{"WHO", 'C', 1, 0}, {"SEQ", 'N', 6, 0}},
                                                    {"A     1", "A     2", "A     3"}));
        path = dir.File("SHARED.DBF");
    }
};

// A child that holds a lock on record 2 until told to finish.
struct LockHolder {
    // -1 means no child was started; the destructor waits only for a positive pid.
    pid_t pid = -1;
    // The child sends one byte on ready: 1 when the lock is held, 2 when it was refused, 3 when
    // opening failed. The parent's byte on done lets the child exit and drop its lock.
    int ready[2] = {-1, -1};
    int done[2] = {-1, -1};
    explicit LockHolder(const std::string &path)
    {
        if (pipe(ready) != 0 || pipe(done) != 0) return;
        pid = fork();
        // The child opens its own handle, so the lock belongs to another process, and it blocks on
        // done while holding it.
        if (pid == 0) {
            char c = 0;
            try {
                QDO_dBaseDBF t(path, true, true);
                t.GoRecord(2);
                c = t.LockRecord() ? 1 : 2;
                (void)!write(ready[1], &c, 1);
                (void)!read(done[0], &c, 1);
            } catch (...) {
                c = 3;
                (void)!write(ready[1], &c, 1);
            }
            // _exit skips the exit handlers and destructors the child inherited from the parent.
            _exit(0);
        }
    }
    bool Locked()
    {
        char c = 0;
        // This blocks until the child reports, so the lock is surely taken or refused before the
        // test goes on.
        return read(ready[0], &c, 1) == 1 && c == 1;
    }
    ~LockHolder()
    {
        // The parent still holds the read end of done, so this write succeeds even if the child
        // has already exited.
        char c = 1;
        (void)!write(done[1], &c, 1);
        if (pid > 0) waitpid(pid, nullptr, 0);
        for (int fd : {ready[0], ready[1], done[0], done[1]})
            if (fd >= 0) close(fd);
    }
};

TEST_F(SharedTable, RecordLockConflictBetweenProcesses)
{
    LockHolder other(path);
    ASSERT_TRUE(other.Locked());
    QDO_dBaseDBF t(path, true, true);
    t.GoRecord(2);
    // A refused lock adds nothing to LockCount, and record 3 is still free.
    EXPECT_FALSE(t.LockRecord());
    EXPECT_EQ(t.LockCount(), 0);
    t.GoRecord(3);
    EXPECT_TRUE(t.LockRecord());
    EXPECT_TRUE(t.Release());
}

TEST_F(SharedTable, RecordLockConflictBetweenHandles)
{
    QDO_dBaseDBF a(path, true, true), b(path, true, true);
    a.GoRecord(1);
    b.GoRecord(1);
    ASSERT_TRUE(a.LockRecord());
    EXPECT_FALSE(b.LockRecord());
    // A table lock covers the records and the append byte.
    EXPECT_FALSE(b.LockTable());
    // Once a drops its record lock, b can take it.
    a.Release();
    EXPECT_TRUE(b.LockRecord());
    b.Release();
    ASSERT_TRUE(b.LockTable());
    // While b holds the table lock, a can take neither a record lock nor the append lock.
    EXPECT_FALSE(a.LockRecord());
    EXPECT_FALSE(a.LockAppend());
    EXPECT_TRUE(b.LockRecord());  // under its own table lock: one more level
    b.Release();
    // Two releases undo the two levels; only then is the append lock free for a.
    b.Release();
    EXPECT_TRUE(a.LockAppend());
    a.Release();
}

TEST_F(SharedTable, AppendWaitsForTheAppendLock)
{
    // A short wait: the policy is what the engine retries by.
    SysCorv::LockRetryScope quick({1, 20});
    QDO_dBaseDBF a(path, true, true), b(path, true, true);
    ASSERT_TRUE(a.LockAppend());
    // b retries for the full wait, then gives up with the lock error.
    PutRaw(b, 1, "B");
    // The failed append leaves the count at 3. After a releases, the same pending record appends.
    EXPECT_EQ(ErrorOf([&] { b.AppendRecord(); }), "Can not Lock file " + b.FileName());
    EXPECT_EQ(b.RecordCount(), 3);
    a.Release();
    b.AppendRecord();
    EXPECT_EQ(b.RecordCount(), 4);
}

TEST_F(SharedTable, ConcurrentAppendsNeverShareASlot)
{
    constexpr int PerProcess = 1000;
    auto appender = [&](char who) {
        QDO_dBaseDBF t(path, true, true);
        for (int i = 1; i <= PerProcess; ++i) {
            PutRaw(t, 1, std::string(1, who));
            // Each process writes its own letter and a sequence number, so every appended record
            // has a unique pair.
            PutRaw(t, 2, std::to_string(i), false);
            t.AppendRecord();
        }
    };
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        if (children[c] == 0) {
            try {
                appender(c == 0 ? 'X' : 'Y');
            } catch (...) {
                // Exit status 1 makes the parent's WIFEXITED check fail.
                _exit(1);
            }
            _exit(0);
        }
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    QDO_dBaseDBF t(path, false, false);
    ASSERT_EQ(t.RecordCount(), 3 + 2 * PerProcess);
    std::set<std::string> seen;
    for (int r = 4; r <= t.RecordCount(); ++r) {
        t.GoRecord(r);
        seen.insert(RawField(t, 1) + RawField(t, 2));
    }
    // 2000 distinct pairs in 2000 slots means no append overwrote another's slot.
    EXPECT_EQ(seen.size(), 2u * PerProcess);
    const std::string bytes = dir.ReadBytes("SHARED.DBF");
    EXPECT_EQ(bytes.back(), '\x1a');
    // Bytes 4 and 5 hold the low 16 bits of the record count; 2003 fits.
    EXPECT_EQ(static_cast<unsigned char>(bytes[4]) | static_cast<unsigned char>(bytes[5]) << 8,
              3 + 2 * PerProcess);
}

TEST(SharedMemos, ConcurrentWritersKeepEveryMemo)
{
    constexpr int PerProcess = 150;
    // Kinds 3, 4 and 5 select QDO_DBFBuild, QDO_DB4Build and QDO_DBFoxBuild.
    for (int kind = 3; kind <= 5; ++kind) {
        SCOPED_TRACE(kind);
        TempFolder dir;
        std::unique_ptr<QDO_DBFBuild> b;
        if (kind == 3) b = std::make_unique<QDO_DBFBuild>(dir.File("memo.dbf"));
        if (kind == 4) b = std::make_unique<QDO_DB4Build>(dir.File("memo.dbf"));
        if (kind == 5) b = std::make_unique<QDO_DBFoxBuild>(dir.File("memo.dbf"));
        b->AddField("WHO", 'C', 1, 0);
        b->AddField("SEQ", 'N', 6, 0);
        b->AddField("NOTE", 'M', 10, 0);
        b->Write();
        const std::string path = b->FileName();
        auto text = [](char who, int i) {
            // Lengths vary with i. For example, i = 10 gives 71 copies of the letter followed by
            // "10", so the memos span different sizes.
            return std::string(static_cast<size_t>(i * 7 % 900 + 1), who) + std::to_string(i);
        };
        pid_t children[2];
        for (int c = 0; c < 2; ++c) {
            children[c] = fork();
            if (children[c] == 0) {
                try {
                    const char who = c == 0 ? 'X' : 'Y';
                    QDO_dBaseFld t(path, true, true);
                    for (int i = 1; i <= PerProcess; ++i) {
                        t.BlankRecord();
                        t.FieldPut("WHO", std::string(1, who));
                        t.FloatPut("SEQ", i);
                        t.StringPut("NOTE", text(who, i));
                        t.AppendRecord();
                        if (i % 10 == 0) {  // rewrite an earlier memo of ours
                            // The record just appended is reloaded, and its memo is rewritten with
                            // "!" added.
                            t.GoRecord(t.RecNo());
                            t.StringPut("NOTE", text(who, i) + "!");
                            t.WriteRecord(t.RecNo());
                        }
                    }
                } catch (...) {
                    _exit(1);
                }
                _exit(0);
            }
        }
        for (pid_t pid : children) {
            int status = 0;
            waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        QDO_dBaseFld t(path, false, false);
        ASSERT_EQ(t.RecordCount(), 2 * PerProcess);
        for (int r = 1; r <= t.RecordCount(); ++r) {
            t.GoRecord(r);
            const char who = t.FieldGet("WHO")[0];
            const int i = static_cast<int>(t.FloatGet("SEQ"));
            // Each memo must match what its writer produced for its WHO and SEQ, with "!" on every
            // tenth.
            EXPECT_EQ(t.StringGet("NOTE"), text(who, i) + (i % 10 == 0 ? "!" : "")) << r;
        }
    }
}

}  // namespace
