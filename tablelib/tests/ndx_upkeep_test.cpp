// NDX upkeep under appends in every order: the walk and seeks against a
// brute-force sort before and after reopening, the header's next free page,
// keys of deleted records, and an independent reader (Perl's XBase::Index)
// over the same files.
#include "tablelib/dbf/QDO_dBHandler.h"
#include "tablelib/dbf/TqdDBFTable.h"
#include "tablelib/index/QdIndexFormatSet.h"
#include "tablelib/tests/support/DbfTestUtil.h"
#include "tablelib/tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <sstream>
#include <utility>

namespace {

using Pair = std::pair<std::string, int>;  // key, record

// Strips trailing spaces so padded field text matches keys printed by the other reader.
std::string cutBlanks(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::vector<Pair> bruteForce(QDO_dBHandler &t)
{
    std::vector<Pair> all;
    for (int r = 1; r <= t.RecordCount(); ++r) {
        t.GoRecord(r);
        // Every physical record, deleted or not, paired with its record number; the stable sort
        // keeps equal keys in record order.
        all.emplace_back(cutBlanks(t.FieldGet("NAME")), r);
    }
    std::stable_sort(all.begin(), all.end(),
                     [](const Pair &a, const Pair &b) { return a.first < b.first; });
    return all;
}

std::vector<Pair> walk(QDO_dBHandler &t, bool backwards)
{
    std::vector<Pair> out;
    t.GoRecord(backwards ? QDO_dBaseDBF::GoLast : QDO_dBaseDBF::GoFirst);
    // The 100000 cap ends a walk that loops instead of hanging the test.
    while (!t.Eof() && !t.Bof() && out.size() < 100000) {
        out.emplace_back(cutBlanks(t.FieldGet("NAME")), t.RecNo());
        t.GoRecord(backwards ? QDO_dBaseDBF::GoPrior : QDO_dBaseDBF::GoNext);
    }
    if (backwards) std::reverse(out.begin(), out.end());
    return out;
}

// The keys Perl's XBase::Index reads from an NDX file, in its order.
std::vector<Pair> perlWalk(const std::string &file)
{
    int code = 0;
    const std::string dump = RunCommand(
        "perl -MXBase::Index -e '$i = XBase::ndx->new($ARGV[0]) or die; $i->prepare_select; "
        "while (($k,$v)=$i->fetch){print \"$k\\t$v\\n\"}' " +
            file,
        code);
    // EXPECT rather than ASSERT because the helper returns a value; lines without a tab are
    // skipped.
    EXPECT_EQ(code, 0) << "XBase::Index refused " << file;
    std::vector<Pair> out;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        out.emplace_back(cutBlanks(line.substr(0, tab)), std::stoi(line.substr(tab + 1)));
    }
    return out;
}

uint32_t u32At(const std::string &bytes, size_t at)
{
    uint32_t v = 0;
    // Little-endian 32-bit read at a byte offset.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
    return v;
}

enum class Order { Ascending, Descending, Random };

struct AppendCase {
    const char *name;
    Order order;
    // name becomes the test-name suffix; count is how many keys are appended.
    int count;
};

class NdxAppendTest : public ::testing::TestWithParam<AppendCase> {
protected:
    void SetUp() override { QdUseEngineIndexFormats(); }
    TempFolder dir;
};

TEST_P(NdxAppendTest, WalkSeekAndPeerAgreeWithASort)
{
    const AppendCase c = GetParam();
    const std::string file = dir.File("a.dbf");
    ASSERT_TRUE(TqdDBFTable::CreateDBF(file, "", 3, {"NAME;C;10;0"}));
    std::vector<int> numbers(static_cast<size_t>(c.count));
    // Keys 1 to count, reversed or shuffled with a fixed seed, so every insertion pattern is
    // repeatable.
    for (int i = 0; i < c.count; ++i) numbers[static_cast<size_t>(i)] = i + 1;
    if (c.order == Order::Descending) std::reverse(numbers.begin(), numbers.end());
    if (c.order == Order::Random) std::shuffle(numbers.begin(), numbers.end(), std::mt19937(11));
    auto keyOf = [](int n) {
        char text[16];
        // Zero-padding to four digits makes text order equal numeric order for counts up to 9999,
        // 2000 included.
        std::snprintf(text, sizeof text, "K%04d", n);
        return std::string(text);
    };
    {
        QDO_dBHandler t(file, false, true);
        // The index is built on the empty table, so every key arrives through append upkeep.
        t.IndexOn("a", "", "NAME", "", 1, 0);
        ASSERT_EQ(t.OpenIndexes("a", "a"), 0);
        for (int n : numbers) {
            t.BlankRecord();
            t.FieldPut("NAME", keyOf(n));
            t.AppendRecord();
        }
        const std::vector<Pair> want = bruteForce(t);
        // Keys are distinct, so the walk must match the sort exactly, not only within runs of
        // equal keys.
        ASSERT_EQ(walk(t, false), want);
        ASSERT_EQ(walk(t, true), want);
        t.SetExact(true);
        for (int n = 1; n <= c.count; ++n) {
            ASSERT_TRUE(t.Find(keyOf(n))) << keyOf(n);
            ASSERT_EQ(cutBlanks(t.FieldGet("NAME")), keyOf(n));
        }
        // A key longer than every stored one must miss.
        EXPECT_FALSE(t.Find("K0000X"));
    }
    // The header's next free page is the file's end: a writer trusting it
    // overwrites nothing.
    const std::string bytes = dir.ReadBytes("a.ndx");
    // For example, an 11264-byte file must record 22 as its next free page.
    EXPECT_EQ(u32At(bytes, 4), bytes.size() / 512);

    QDO_dBHandler t(file, false, false);
    ASSERT_EQ(t.OpenIndexes("a", "a"), 0);
    const std::vector<Pair> want = bruteForce(t);
    EXPECT_EQ(walk(t, false), want);
    t.SetExact(true);
    // Seeks every seventh key after reopening, so the pages are read back from disk.
    for (int n = 1; n <= c.count; n += 7) EXPECT_TRUE(t.Find(keyOf(n))) << keyOf(n);
    EXPECT_EQ(perlWalk(dir.File("a.ndx")), want);
}

INSTANTIATE_TEST_SUITE_P(Orders, NdxAppendTest,
                         ::testing::Values(AppendCase{"Ascending39", Order::Ascending, 39},
                                           AppendCase{"Descending39", Order::Descending, 39},
                                           AppendCase{"Random39", Order::Random, 39},
                                           AppendCase{"AscendingDeep", Order::Ascending, 2000},
                                           AppendCase{"DescendingDeep", Order::Descending, 2000},
                                           AppendCase{"RandomDeep", Order::Random, 2000}),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

// The fixture only selects the engine formats and gives each test a fresh folder.
class NdxDeletedTest : public ::testing::Test {
protected:
    void SetUp() override { QdUseEngineIndexFormats(); }
    TempFolder dir;
};

TEST_F(NdxDeletedTest, IndexOnAndReindexKeepKeysOfDeletedRecords)
{
    const std::string file = dir.File("d.dbf");
    ASSERT_TRUE(TqdDBFTable::CreateDBF(file, "", 3, {"NAME;C;10;0"}));
    QDO_dBHandler t(file, false, true);
    for (int i = 0; i < 10; ++i) {
        t.BlankRecord();
        // Names J down to A, so record order is the reverse of key order.
        t.FieldPut("NAME", std::string(1, static_cast<char>('J' - i)));
        t.AppendRecord();
    }
    for (int r : {2, 5, 9}) {
        t.GoRecord(r);
        // A '*' in the first byte of the record buffer marks records 2, 5 and 9 deleted.
        t.RecordBuffer()[0] = '*';
        t.WriteRecord(r);
    }
    // Deleted records hidden from walks: the build takes them all the same.
    t.SetUseDeleted(false);
    t.IndexOn("d", "", "NAME", "", 1, 0);
    // All 10 keys are built even though walks hide deleted records.
    EXPECT_EQ(perlWalk(dir.File("d.ndx")).size(), 10u);
    ASSERT_EQ(t.OpenIndexes("d", "d"), 0);
    t.Reindex();
    t.CloseIndexes();
    // After Reindex the file still holds every record's key, deleted ones included, in sorted
    // order.
    EXPECT_EQ(perlWalk(dir.File("d.ndx")), bruteForce(t));
    t.SetUseDeleted(true);
    ASSERT_EQ(t.OpenIndexes("d", "d"), 0);
    EXPECT_EQ(walk(t, false), bruteForce(t));

    // Hidden while walking only when asked to.
    t.SetUseDeleted(false);
    // The expected live walk is the full sort minus the three deleted records.
    std::vector<Pair> live = bruteForce(t);
    live.erase(std::remove_if(
                   live.begin(), live.end(),
                   [](const Pair &p) { return p.second == 2 || p.second == 5 || p.second == 9; }),
               live.end());
    EXPECT_EQ(walk(t, false), live);
}

}  // namespace
