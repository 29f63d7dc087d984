// CDX leaves hold as many compressed entries as fit their 488-byte key area:
// the entry size grows with the largest record number and shrinks with the
// bytes a key shares with the one before. Keys that compress well and badly,
// record numbers crossing the entry-size steps (255, 65535 and 16777215),
// upkeep that rewrites leaves laid out for smaller numbers, and 200,000 keys;
// every file walked by Perl's XBase::Index and by our reader after reopening.
#include "tablelib/core/QdBytes.h"
#include "tablelib/dbf/QDO_dBHandler.h"
#include "tablelib/dbf/TqdDBFTable.h"
#include "tablelib/index/QdIndexFormatSet.h"
#include "tablelib/tests/support/DbfTestUtil.h"
#include "tablelib/tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace {

using Pair = std::pair<std::string, int>;

std::string cutBlanks(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::vector<Pair> walk(QDO_dBHandler &t)
{
    std::vector<Pair> out;
    for (t.GoRecord(QDO_dBaseDBF::GoFirst); !t.Eof() && out.size() < 1000000;
         t.GoRecord(QDO_dBaseDBF::GoNext))
        out.emplace_back(cutBlanks(t.FieldGet("K")), t.RecNo());
    return out;
}

std::vector<Pair> perlWalk(const std::string &file)
{
    int code = 0;
    const std::string dump = RunCommand(
        "perl -MXBase::Index -e '$i = XBase::cdx->new($ARGV[0], type => \"C\", tag => \"K\") "
        "or die XBase::Index->errstr; $i->prepare_select; "
        "while (($k,$v)=$i->fetch){print \"$k\\t$v\\n\"}' " +
            file,
        code);
    EXPECT_EQ(code, 0) << "XBase::Index refused " << file;
    std::vector<Pair> out;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos)
            out.emplace_back(cutBlanks(line.substr(0, tab)), std::stoi(line.substr(tab + 1)));
    }
    return out;
}

struct Leaf {
    int count, free, bytesPerEntry, recordBits;
    bool usedMatches;  // entries and key bytes account for every byte
};

// The leaves of the file's one tag, left to right, as the node headers and
// entries give them.
std::vector<Leaf> leaves(const std::string &bytes, int keyLength)
{
    auto u16 = [&](size_t o) { return QdGetU16LE(reinterpret_cast<const uint8_t *>(&bytes[o])); };
    auto u32 = [&](size_t o) { return QdGetU32LE(reinterpret_cast<const uint8_t *>(&bytes[o])); };
    // The directory at 0 names one tag; its header follows the directory's
    // root leaf.
    uint32_t node = u32(1536);
    while (u16(node) < 2) {
        const auto *e =
            reinterpret_cast<const uint8_t *>(&bytes[node + 12 + size_t(keyLength) + 4]);
        node = (uint32_t(e[0]) << 24) | (uint32_t(e[1]) << 16) | (uint32_t(e[2]) << 8) | e[3];
    }
    std::vector<Leaf> out;
    for (;;) {
        Leaf l{};
        l.count = u16(node + 2);
        l.free = u16(node + 12);
        l.recordBits = static_cast<uint8_t>(bytes[node + 20]);
        l.bytesPerEntry = static_cast<uint8_t>(bytes[node + 23]);
        const int dupBits = static_cast<uint8_t>(bytes[node + 21]);
        const int trailBits = static_cast<uint8_t>(bytes[node + 22]);
        size_t stored = 0;
        for (int n = 0; n < l.count; ++n) {
            uint64_t v = 0;
            for (int b = l.bytesPerEntry - 1; b >= 0; --b)
                v = (v << 8) |
                    static_cast<uint8_t>(bytes[node + 24 + size_t(n * l.bytesPerEntry + b)]);
            const int bits = 8 * l.bytesPerEntry;
            const size_t trail = (v >> (bits - trailBits)) & ((1u << trailBits) - 1);
            const size_t dup = (v >> (bits - trailBits - dupBits)) & ((1u << dupBits) - 1);
            stored += size_t(keyLength) - trail - dup;
        }
        l.usedMatches = size_t(l.count) * size_t(l.bytesPerEntry) + stored + size_t(l.free) == 488;
        out.push_back(l);
        const uint32_t right = u32(node + 8);
        if (right == 0xFFFFFFFFu) break;
        node = right;
    }
    return out;
}

enum class Keys { Sequential, Random };

std::string makeKey(Keys kind, int width, int n, std::mt19937 &rng)
{
    if (kind == Keys::Sequential) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "K%09d", n * 10);
        std::string s(buf);
        s.resize(size_t(width), ' ');  // the blanks are trailing bytes: not stored
        return s;
    }
    std::string s(size_t(width), ' ');
    for (char &c : s) c = static_cast<char>('A' + rng() % 26);
    return s;
}

class CdxLeafSplitTest : public ::testing::Test {
protected:
    void SetUp() override { QdUseEngineIndexFormats(); }
    TempFolder dir;
};

struct Case {
    const char *name;
    int width;  // key length
    Keys kind;
    int built;     // records when the tag is built
    int appended;  // records appended afterwards, the tag kept up
    int edited;    // records whose keys change afterwards
};

TEST_F(CdxLeafSplitTest, LeavesFillByBytesAndNeverOverflow)
{
    const std::vector<Case> cases = {
        // 3 bytes per entry up to record 255, 4 above (key length 200).
        {"wide random across 255", 200, Keys::Random, 200, 120, 60},
        {"wide sequential across 255", 200, Keys::Sequential, 250, 30, 10},
        // 3 bytes up to 65535, 4 above (key length 10).
        {"narrow random across 65535", 10, Keys::Random, 65400, 400, 300},
        {"narrow sequential across 65535", 10, Keys::Sequential, 65500, 300, 300},
        {"narrow random, all kept up", 10, Keys::Random, 0, 3000, 1000},
        {"200,000 random keys", 10, Keys::Random, 200000, 0, 0},
        {"200,000 sequential keys", 10, Keys::Sequential, 200000, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 rng(static_cast<unsigned>(c.width + c.built));
        const std::string file = dir.File("t.dbf");
        std::filesystem::remove(dir.File("t.cdx"));
        ASSERT_TRUE(TqdDBFTable::CreateDBF(file, "", 3, {"K;C;" + std::to_string(c.width) + ";0"}));
        QDO_dBHandler t(file, false, true);
        std::vector<int> order(size_t(c.built + c.appended));
        for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
        std::shuffle(order.begin(), order.end(), rng);
        int next = 0;
        auto append = [&] {
            t.BlankRecord();
            t.FieldPut("K", makeKey(c.kind, c.width, order[size_t(next++)], rng));
            t.AppendRecord();
        };
        for (int i = 0; i < c.built; ++i) append();
        t.IndexOn("t.cdx", "K", "K", "", 1, 0);
        if (c.appended == 0) {
            // As built: every leaf but the last stopped taking keys only when
            // its free bytes fell below twice the most a key can take.
            const std::vector<Leaf> built = leaves(dir.ReadBytes("t.cdx"), c.width);
            for (size_t i = 0; i < built.size(); ++i) {
                ASSERT_TRUE(built[i].usedMatches) << i;
                if (i + 1 < built.size()) {
                    ASSERT_LT(built[i].free, 2 * (built[i].bytesPerEntry + c.width + 8)) << i;
                }
            }
        }
        ASSERT_EQ(t.OpenIndexes("t.cdx", "K"), 0);
        for (int i = 0; i < c.appended; ++i) append();
        for (int i = 0; i < c.edited; ++i) {
            const int r = 1 + static_cast<int>(rng() % unsigned(t.RecordCount()));
            t.GoRecord(r);
            t.FieldPut("K", makeKey(c.kind, c.width, static_cast<int>(rng() % 1000000), rng));
            t.WriteRecord(r);
        }
        std::vector<Pair> want;
        t.SetTagTo("", false);
        for (int r = 1; r <= t.RecordCount(); ++r) {
            t.GoRecord(r);
            want.emplace_back(cutBlanks(t.FieldGet("K")), r);
        }
        std::sort(want.begin(), want.end());
        t.CloseIndexes();

        const std::vector<Leaf> all = leaves(dir.ReadBytes("t.cdx"), c.width);
        int keys = 0, widest = 0;
        for (const Leaf &l : all) {
            EXPECT_TRUE(l.usedMatches);
            EXPECT_LE(l.free, 488);
            keys += l.count;
            widest = std::max(widest, l.bytesPerEntry);
        }
        EXPECT_EQ(keys, t.RecordCount());
        if (t.RecordCount() > 65535 || (c.width == 200 && t.RecordCount() > 255)) {
            EXPECT_EQ(widest, 4);
        }
        EXPECT_EQ(perlWalk(dir.File("t.cdx")), want);
        ASSERT_EQ(t.OpenIndexes("t.cdx", "K"), 0);
        EXPECT_EQ(walk(t), want);
        t.SetExact(true);
        for (size_t i = 0; i < want.size(); i += 1 + want.size() / 50) {
            ASSERT_TRUE(t.Find(want[i].first));
            EXPECT_EQ(cutBlanks(t.FieldGet("K")), want[i].first);
        }
        t.CloseIndexes();
    }
}

struct GrowCase {
    const char *name;
    int records;  // indexed before the table grows
    std::string (*low)(int i);
    std::string (*high)(int i);
    int writes;   // records written past 16,777,215
    bool keptUp;  // the tag built empty and kept up by the appends
};

TEST_F(CdxLeafSplitTest, RecordNumbersAboveSixteenMillionWidenTheLeavesTheyJoin)
{
    // A table indexed, then grown (sparsely) past record 16,777,215: keys of
    // the high records go between the old ones, so leaves laid out for
    // 3-byte entries are rewritten with 5-byte ones. Equal keys take no key
    // bytes, so a leaf of them grows by two thirds and splits more than once.
    static char buf[32];
    const std::vector<GrowCase> cases = {
        {"distinct keys", 2000,
         [](int i) {
             std::snprintf(buf, sizeof buf, "K%08d0", i);
             return std::string(buf);
         },
         [](int i) {
             std::snprintf(buf, sizeof buf, "K%08d5", 1 + i * 20);
             return std::string(buf);
         },
         100, false},
        {"groups of equal keys", 2000,
         [](int i) {
             std::snprintf(buf, sizeof buf, "G%05d", i / 400);
             return std::string(buf);
         },
         [](int i) {
             std::snprintf(buf, sizeof buf, "G%05d", i % 5);
             return std::string(buf);
         },
         20, false},
        {"a root leaf of equal keys", 155, [](int) { return std::string("SAME"); },
         [](int) { return std::string("SAME"); }, 1, true},
    };
    for (const GrowCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.File("s.dbf");
        std::filesystem::remove(dir.File("s.cdx"));
        ASSERT_TRUE(TqdDBFTable::CreateDBF(file, "", 3, {"K;C;10;0"}));
        std::vector<Pair> want;
        {
            QDO_dBHandler t(file, false, true);
            if (c.keptUp) {
                t.IndexOn("s.cdx", "K", "K", "", 1, 0);
                ASSERT_EQ(t.OpenIndexes("s.cdx", "K"), 0);
            }
            for (int i = 1; i <= c.records; ++i) {
                t.BlankRecord();
                t.FieldPut("K", c.low(i));
                t.AppendRecord();
                want.emplace_back(c.low(i), i);
            }
            if (!c.keptUp) t.IndexOn("s.cdx", "K", "K", "", 1, 0);
        }
        const int count = 16777300;
        const std::string header = dir.ReadBytes("s.dbf").substr(0, 12);
        const uint16_t headerLength = QdGetU16LE(reinterpret_cast<const uint8_t *>(&header[8]));
        const uint16_t recordLength = QdGetU16LE(reinterpret_cast<const uint8_t *>(&header[10]));
        const uint64_t end = uint64_t(headerLength) + uint64_t(count) * recordLength;
        {
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            uint8_t n[4];
            QdPutU32LE(n, count);
            f.seekp(4);
            f.write(reinterpret_cast<const char *>(n), 4);
        }
        std::filesystem::resize_file(file, end + 1);
        {
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(static_cast<std::streamoff>(end));
            f.put('\x1A');
        }
        QDO_dBHandler t(file, false, true);
        ASSERT_EQ(t.RecordCount(), count);
        ASSERT_EQ(t.OpenIndexes("s.cdx", "K"), 0);
        for (int i = 0; i < c.writes; ++i) {
            const int r = count - i;
            t.GoRecord(r);
            t.BlankRecord();
            t.FieldPut("K", c.high(i));
            t.WriteRecord(r);
            want.emplace_back(c.high(i), r);
        }
        std::sort(want.begin(), want.end());
        EXPECT_EQ(walk(t), want);
        t.CloseIndexes();
        int widest = 0;
        size_t keys = 0;
        for (const Leaf &l : leaves(dir.ReadBytes("s.cdx"), 10)) {
            EXPECT_TRUE(l.usedMatches);
            widest = std::max(widest, l.bytesPerEntry);
            keys += size_t(l.count);
        }
        EXPECT_EQ(widest, 5);
        EXPECT_EQ(keys, want.size());
        EXPECT_EQ(perlWalk(dir.File("s.cdx")), want);
        ASSERT_EQ(t.OpenIndexes("s.cdx", "K"), 0);
        EXPECT_EQ(walk(t), want);
        t.SetExact(true);
        for (size_t i = 0; i < want.size(); i += 1 + want.size() / 20) {
            ASSERT_TRUE(t.Find(want[i].first));
            EXPECT_EQ(cutBlanks(t.FieldGet("K")), want[i].first);
        }
        t.CloseIndexes();
    }
}

}  // namespace
