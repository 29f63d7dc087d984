// Shared tables are read through a shared mapping of the file: another
// user's change, growth or truncation must be seen by the next read exactly
// as with a read of the file, and truncation must never crash the reader.
#include "tablelib/core/QdSharedMap.h"
#include "tablelib/dbf/QDO_dBaseDBF.h"
#include "support/DbfTestUtil.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int Width = 200;  // record length 201, so a few records span pages

std::string recordText(char who, int seq)
{
    std::string r(Width, ' ');
    r[0] = who;
    const std::string s = std::to_string(seq);
    r.replace(Width - s.size(), s.size(), s);
    return r;
}

std::string makeTable(int records)
{
    std::vector<std::string> rows;
    for (int i = 1; i <= records; ++i) rows.push_back(recordText('A', i));
    return MakeTableBytes(0x03, {{"WHO", 'C', 1, 0}, {"SEQ", 'N', Width - 1, 0}}, rows);
}

// Runs f in a forked child (a different process with its own descriptors);
// true when it ended normally with status 0.
bool inChild(const std::function<void()> &f)
{
    const pid_t pid = fork();
    if (pid == 0) {
        int code = 0;
        try {
            f();
        } catch (...) {
            code = 1;
        }
        _exit(code);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Raw file surgery as another program would do it.
void pwriteAll(const std::string &path, off_t at, const std::string &bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY);
    if (fd < 0 || ::pwrite(fd, bytes.data(), bytes.size(), at) != ssize_t(bytes.size()))
        throw std::runtime_error("write failed");
    ::close(fd);
}
void truncateTo(const std::string &path, off_t size)
{
    if (::truncate(path.c_str(), size) != 0) throw std::runtime_error("truncate failed");
}

struct SharedReads : ::testing::Test {
    TempFolder dir;
    std::string path;
    int headerLength = 0;
    void make(int records)
    {
        dir.WriteBytes("MAPPED.DBF", makeTable(records));
        path = dir.File("MAPPED.DBF");
        headerLength = 32 + 2 * 32 + 1;
    }
    off_t offsetOf(int recNo) const { return headerLength + off_t(recNo - 1) * (Width + 1); }
    static int seqOf(const QDO_dBaseDBF &t) { return std::stoi(RawField(t, 2)); }
};

TEST_F(SharedReads, ChangedRecordIsSeenOnTheNextRead)
{
    make(3);
    QDO_dBaseDBF reader(path, true, false);
    ASSERT_TRUE(reader.MappedReads());
    reader.GoRecord(2);
    ASSERT_EQ(seqOf(reader), 2);

    // Another process through the engine, another process by hand, and a
    // second handle of this process with its own descriptor.
    const std::vector<std::pair<const char *, std::function<void()>>> writers = {
        {"engine in a child",
         [&] {
             ASSERT_TRUE(inChild([&] {
                 QDO_dBaseDBF t(path, true, true);
                 t.GoRecord(2);
                 PutRaw(t, 2, "20", false);
                 t.WriteRecord(2);
             }));
         }},
        {"pwrite in a child",
         [&] {
             ASSERT_TRUE(inChild([&] { pwriteAll(path, offsetOf(2), " " + recordText('B', 21)); }));
         }},
        {"second handle",
         [&] {
             QDO_dBaseDBF t(path, true, true);
             t.GoRecord(2);
             PutRaw(t, 2, "22", false);
             t.WriteRecord(2);
         }},
    };
    int expected = 20;
    for (const auto &[name, write] : writers) {
        SCOPED_TRACE(name);
        write();
        reader.GoRecord(2);
        EXPECT_EQ(seqOf(reader), expected++);
    }
}

TEST_F(SharedReads, GrowthByAnotherProcessIsSeen)
{
    make(3);
    QDO_dBaseDBF reader(path, true, false);
    reader.GoRecord(3);
    ASSERT_EQ(reader.RecordCount(), 3);
    // A few records, then far more than any mapping made for the small file
    // can hold (about 20 MB).
    for (const int total : {5, 100000}) {
        SCOPED_TRACE(total);
        ASSERT_TRUE(inChild([&] {
            std::string bytes;
            for (int i = reader.RecordCount() + 1; i <= total; ++i)
                bytes += " " + recordText('C', i);
            pwriteAll(path, offsetOf(reader.RecordCount() + 1), bytes);
        }));
        reader.GoRecord(total);
        EXPECT_EQ(reader.RecordCount(), total);
        EXPECT_EQ(seqOf(reader), total);
        reader.GoRecord(QDO_dBaseDBF::GoFirst);
        EXPECT_EQ(seqOf(reader), 1);
    }
}

TEST_F(SharedReads, TruncationByAnotherProcessIsAnErrorNotACrash)
{
    // A cut inside the page of the record read next (the mapped page reads
    // as zeros past the end) and a cut many pages before it (touching the
    // page raises SIGBUS).
    struct Case {
        int records, keep, read;
    };
    for (const Case c : {Case{10, 2, 4}, Case{50000, 1, 40000}}) {
        SCOPED_TRACE(c.read);
        make(c.records);
        QDO_dBaseDBF reader(path, true, false);
        reader.GoRecord(c.read);
        ASSERT_EQ(seqOf(reader), c.read);
        ASSERT_TRUE(inChild([&] { truncateTo(path, offsetOf(c.keep + 1)); }));
        EXPECT_THROW(reader.GoRecord(c.read), std::exception);
        // The records that are left still read, and the count follows the
        // file once the reader looks at the header.
        reader.GoRecord(c.keep);
        EXPECT_EQ(seqOf(reader), c.keep);
        reader.ReadHeader();
        EXPECT_EQ(reader.RecordCount(), c.keep);
        // Grown again by the other process: the new bytes are seen.
        ASSERT_TRUE(
            inChild([&] { pwriteAll(path, offsetOf(c.keep + 1), " " + recordText('D', 77)); }));
        reader.GoRecord(c.keep + 1);
        EXPECT_EQ(seqOf(reader), 77);
    }
}

TEST(SharedMapCopy, SigbusOnlyEndsOurCopy)
{
    TempFolder dir;
    const std::string file = dir.File("pages.bin");
    dir.WriteBytes("pages.bin", std::string(3 * 4096, 'x'));
    const int fd = ::open(file.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    void *p = ::mmap(nullptr, 3 * 4096, PROT_READ, MAP_SHARED, fd, 0);
    ASSERT_NE(p, MAP_FAILED);
    const auto *base = static_cast<const char *>(p);
    char buffer[16] = {};
    ASSERT_TRUE(QdSharedMap::GuardedCopy(buffer, base + 2 * 4096, sizeof buffer));
    EXPECT_EQ(buffer[0], 'x');
    ASSERT_EQ(::ftruncate(fd, 4096), 0);
    EXPECT_FALSE(QdSharedMap::GuardedCopy(buffer, base + 2 * 4096, sizeof buffer));
    // The guard is armed only inside a copy: any other bad access still
    // ends the program as it would without us.
    EXPECT_DEATH({ [[maybe_unused]] volatile char c = base[2 * 4096]; }, "");
    ::munmap(p, 3 * 4096);
    ::close(fd);
}

}  // namespace
