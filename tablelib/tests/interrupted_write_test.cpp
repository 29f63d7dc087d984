// A table whose writer was killed in the middle of a record write: the next
// open finds every row under its key (the indexes are rebuilt when the
// write had not finished), or a read-only open says the index is out of
// step. The writer is a real process (the plain C caller of the library)
// killed at random points of its appends.
#include "tablelib/dbf/QDO_dBHandler.h"
#include "tablelib/dbf/TqdDBFTable.h"
#include "tablelib/index/QdIndexFormatSet.h"
#include "tablelib/tests/support/DbfTestUtil.h"
#include "tablelib/tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

extern char **environ;

namespace {

const std::string Library = std::string(USTRAVI_BINARY_DIR) + "/tablelib/libtessdb10.so";
const std::string Driver = std::string(USTRAVI_BINARY_DIR) + "/tablelib/tessdb_c_caller";

std::string keyText(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "R%07d", n);
    return text;
}

uint8_t byteAt(const std::string &file, long offset)
{
    FILE *f = std::fopen(file.c_str(), "rb");
    if (!f) return 0xFF;
    std::fseek(f, offset, SEEK_SET);
    const int c = std::fgetc(f);
    std::fclose(f);
    return static_cast<uint8_t>(c);
}

void setByte(const std::string &file, long offset, uint8_t value)
{
    FILE *f = std::fopen(file.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fseek(f, offset, SEEK_SET);
    std::fputc(value, f);
    std::fclose(f);
}

long sizeOf(const std::string &file)
{
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

class InterruptedWriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QdUseEngineIndexFormats();
        table = dir.File("k.dbf");
        ASSERT_TRUE(TqdDBFTable::CreateDBF(table, "", 3, {"N;N;8;0", "NAME;C;10;0"}));
        QDO_dBHandler t(table, false, true);
        t.IndexOn("k.cdx", "N", "N", "", 1, 0);
        t.IndexOn("k.cdx", "NAME", "NAME", "", 1, 0);
    }

    // Every record holds its own number, and both tags find it.
    void expectRowsKeyed(QDO_dBHandler &t, int from)
    {
        for (int r = std::max(1, from); r <= t.RecordCount(); ++r) {
            t.GoRecord(r);
            ASSERT_EQ(std::stoi(t.FieldGet("N")), r) << "a torn row inside the table";
            ASSERT_EQ(t.FindInTag("N", std::to_string(r)), r) << "record " << r << " has no key";
            ASSERT_EQ(t.FindInTag("NAME", keyText(r)), r) << "record " << r << " has no key";
        }
    }

    TempFolder dir;
    std::string table;
};

TEST_F(InterruptedWriteTest, AWriterKilledWhileAppendingLeavesNoRowWithoutItsKey)
{
    std::mt19937 random(9);
    std::uniform_int_distribution<int> delayUs(0, 15000);
    int marked = 0, before = 0;
    for (int kill = 0; kill < 50; ++kill) {
        const long start = sizeOf(table);
        const char *argv[] = {Driver.c_str(), Library.c_str(), table.c_str(), "append-loop",
                              nullptr};
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, Driver.c_str(), nullptr, nullptr,
                              const_cast<char *const *>(argv), environ),
                  0);
        // Kill it at a random point once it appends.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (sizeOf(table) == start && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the writer ended by itself, code " << WEXITSTATUS(status);
        if (byteAt(table, 14) != 0) ++marked;

        QDO_dBHandler t(table, false, true);
        ASSERT_EQ(t.OpenIndexes("k.cdx", "N"), 0);
        EXPECT_EQ(byteAt(table, 14), 0) << "the mark stays after the repair";
        // The rows appended by this run, and the last of the earlier ones.
        expectRowsKeyed(t, before);
        before = t.RecordCount();
    }
    // The kills fell inside writes (a good share of them at least).
    EXPECT_GT(marked, 0);
    RecordProperty("kills_inside_a_write", marked);

    QDO_dBHandler t(table, false, false);
    ASSERT_EQ(t.OpenIndexes("k.cdx", "N"), 0);
    int walked = 0;
    for (t.GoRecord(QDO_dBaseDBF::GoFirst); !t.Eof(); t.GoRecord(QDO_dBaseDBF::GoNext))
        ASSERT_EQ(t.RecNo(), ++walked);
    EXPECT_EQ(walked, t.RecordCount());
}

TEST_F(InterruptedWriteTest, AnUnfinishedWriteIsRepairedReadWriteAndReportedReadOnly)
{
    {
        QDO_dBHandler t(table, false, true);
        ASSERT_EQ(t.OpenIndexes("k.cdx", "N"), 0);
        for (int n = 1; n <= 20; ++n) {
            t.BlankRecord();
            t.FieldPut("N", std::to_string(n));
            t.FieldPut("NAME", keyText(n));
            t.AppendRecord();
        }
        EXPECT_EQ(byteAt(table, 14), 0);
        // A row whose keys never reached the index, as a writer killed
        // after writing it leaves it.
        t.CloseIndexes();
        t.BlankRecord();
        t.FieldPut("N", "21");
        t.FieldPut("NAME", keyText(21));
        t.AppendRecord();
    }
    setByte(table, 14, 1);
    const std::string index = dir.File("k.cdx");
    {
        QDO_dBHandler t(table, false, false);
        const std::string error = ErrorOf([&] { t.OpenIndexes("k.cdx", "N"); });
        EXPECT_NE(error.find("k.cdx"), std::string::npos) << error;
        EXPECT_NE(error.find("corrupted"), std::string::npos) << error;
    }
    {
        QDO_dBHandler t(table, true, true);
        ASSERT_EQ(t.OpenIndexes("k.cdx", "N"), 0);
        expectRowsKeyed(t, 1);
    }
    EXPECT_EQ(byteAt(table, 14), 0);
    QDO_dBHandler t(table, false, false);
    ASSERT_EQ(t.OpenIndexes("k.cdx", "N"), 0);
    expectRowsKeyed(t, 1);
}

TEST_F(InterruptedWriteTest, AHeaderWriteLeavesAnotherWritersMarkAlone)
{
    // Another writer sets the mark, this one reads the header meanwhile,
    // the other writer finishes: this one's next header write must not set
    // the mark again (nor clear one that is set).
    QDO_dBHandler t(table, true, true);
    setByte(table, 14, 1);
    t.ReadHeader();
    setByte(table, 14, 0);
    t.BlankRecord();
    t.FieldPut("N", "1");
    t.AppendRecord();
    EXPECT_EQ(byteAt(table, 14), 0);
    setByte(table, 14, 1);
    t.GoRecord(1);
    t.FieldPut("NAME", keyText(1));
    t.WriteRecord(1);
    EXPECT_EQ(byteAt(table, 14), 1);
}

}  // namespace
