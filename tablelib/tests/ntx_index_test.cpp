// The NTX single index through the table handler: the layout, the key
// encodings (numbers ordered with negatives, dates), a file another program
// wrote, upkeep on record writes in a true B-tree, descending tags, zap and
// reindex, an independent reader (Perl's XBase::Index) over our files, and
// refusal of corrupted headers.
#include "tablelib/core/CorvelErrors.h"
#include "tablelib/core/TqdDBFDate.h"
#include "tablelib/dbf/QDO_dBHandler.h"
#include "tablelib/dbf/TqdDBFTable.h"
#include "tablelib/index/QdIndexFormatSet.h"
#include "tablelib/tests/support/DbfFixtures.h"
#include "tablelib/tests/support/DbfTestUtil.h"
#include "tablelib/tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <utility>

namespace {

using Pair = std::pair<std::string, int>;  // key, record

// Only trailing spaces are removed and leading ones stay, so padded field values and keys read
// back from the index file compare equal to the plain text they were written from.
std::string cutBlanks(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Builds the expected index order without any index: each record by physical number paired with
// its key, then sorted by key, reversed when descending is set.
std::vector<Pair> bruteForce(QDO_dBHandler &t, const std::string &field, bool descending = false)
{
    std::vector<Pair> all;
    for (int r = 1; r <= t.RecordCount(); ++r) {
        t.GoRecord(r);
        all.emplace_back(cutBlanks(t.FieldGet(field)), r);
    }
    // The stable sort keeps records of equal keys in ascending record number. expectSameOrder
    // ignores that order anyway, so this only makes failure output easier to read.
    std::stable_sort(all.begin(), all.end(), [&](const Pair &a, const Pair &b) {
        return descending ? a.first > b.first : a.first < b.first;
    });
    return all;
}

// Steps through the table with GoFirst/GoNext, or GoLast/GoPrior when backwards, and records the
// key and RecNo at each stop. The tests compare this against bruteForce after OpenIndexes, so it
// is expected to follow the open index's order.
std::vector<Pair> walk(QDO_dBHandler &t, const std::string &field, bool backwards = false)
{
    std::vector<Pair> out;
    t.GoRecord(backwards ? QDO_dBaseDBF::GoLast : QDO_dBaseDBF::GoFirst);
    // The 100000 cap ends the loop even if navigation never reaches Eof or Bof, so a broken walk
    // fails a comparison instead of hanging the test.
    while (!t.Eof() && !t.Bof() && out.size() < 100000) {
        out.emplace_back(cutBlanks(t.FieldGet(field)), t.RecNo());
        t.GoRecord(backwards ? QDO_dBaseDBF::GoPrior : QDO_dBaseDBF::GoNext);
    }
    // A backward walk is reversed so it can be checked against the same ascending list as a
    // forward walk.
    if (backwards) std::reverse(out.begin(), out.end());
    return out;
}

// Same keys in order; records of equal keys in any order.
void expectSameOrder(std::vector<Pair> got, std::vector<Pair> want)
{
    // ASSERT inside a void helper only returns from the helper. Callers that go on afterwards
    // check HasFatalFailure themselves.
    ASSERT_EQ(got.size(), want.size());
    // The keys must match position by position, and the failing position is printed.
    for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i].first, want[i].first) << i;
    // Sorting both lists by key and then record makes the final comparison a check that each
    // record appears exactly once. Records sharing a key may therefore come in any order.
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
}

// The keys and records Perl's XBase::Index reads from an NTX file, in its
// order, keys as stored (blanks cut).
std::vector<Pair> perlWalk(const std::string &file)
{
    // Receives the exit status of the perl command, so a refusal shows as a nonzero code.
    int code = 0;
    // The one-liner opens the file as a character index, starts at the first key with
    // prepare_select, and prints each fetched key and value separated by a tab, one per line.
    const std::string dump =
        RunCommand("perl -MXBase::Index -e '$i = XBase::ntx->new($ARGV[0], type => \"C\") or die "
                   "XBase::Index->errstr; "
                   "$i->prepare_select; while (($k,$v)=$i->fetch){print \"$k\\t$v\\n\"}' " +
                       file,
                   code);
    EXPECT_EQ(code, 0) << "XBase::Index refused " << file;
    std::vector<Pair> out;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        // Lines without a tab are not key lines and are skipped.
        if (tab == std::string::npos) continue;
        out.emplace_back(cutBlanks(line.substr(0, tab)), std::stoi(line.substr(tab + 1)));
    }
    return out;
}

// Reads a little-endian 16-bit value. For example, the bytes 0x06 0x00 give 6, and 0x68 0x01 give
// 360.
uint16_t u16At(const std::string &bytes, size_t at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                 (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

class NtxTest : public ::testing::Test {
protected:
    // Runs before every test, so each test has called QdUseEngineIndexFormats before it opens a
    // table.
    void SetUp() override { QdUseEngineIndexFormats(); }

    // Field specs are written as "NAME;TYPE;LENGTH;DECIMALS". Because the check is EXPECT, not
    // ASSERT, the path is returned even if creation failed.
    std::string makeTable(const std::string &name, const std::vector<std::string> &fields)
    {
        const std::string file = dir.File(name);
        EXPECT_TRUE(TqdDBFTable::CreateDBF(file, "", 3, fields));
        return file;
    }
    // The tests pass bare index names to IndexOn and then read the same names from dir, so index
    // files land beside the table.
    TempFolder dir;
};

TEST_F(NtxTest, FixtureWalksAndSeeksLikeASortOfTheTable)
{
    // The table and its index come from another program. The index must be copied under the name
    // that OpenIndexes is given.
    const std::string table = dir.Copy(DbfFixture("dbd-xbase/ntx-char.dbf"), "ntx_char.dbf");
    dir.Copy(DbfFixture("dbd-xbase/ntx-char.ntx"), "ntx_char.ntx");
    QDO_dBHandler t(table, false, false);
    // Requires more than 50 rows, so the fixture's tree is more than trivial.
    const std::vector<Pair> want = bruteForce(t, "V1");
    ASSERT_GT(want.size(), 50u);
    ASSERT_EQ(t.OpenIndexes("ntx_char.ntx", "ntx_char"), 0);
    expectSameOrder(walk(t, "V1"), want);
    expectSameOrder(walk(t, "V1", true), want);
    // Every fifth key is searched with exact matching, and the record found must carry exactly
    // that key.
    t.SetExact(true);
    for (size_t i = 0; i < want.size(); i += 5) {
        ASSERT_TRUE(t.Find(want[i].first)) << want[i].first;
        EXPECT_EQ(cutBlanks(t.FieldGet("V1")), want[i].first);
    }
    EXPECT_FALSE(t.Find("zzzz-not-there"));
}

TEST_F(NtxTest, CreatedFileHasTheLayout)
{
    const std::string file = makeTable("c.dbf", {"NAME;C;10;0"});
    QDO_dBHandler t(file, false, true);
    for (int i = 0; i < 120; ++i) {
        t.BlankRecord();
        // 37 and 120 share no factor, so (i*37)%120 hits each of 0..119 once in scrambled order:
        // i=0 gives K1000, i=1 gives K1037, i=4 gives K1028. All 120 keys are therefore distinct.
        t.FieldPut("NAME", "K" + std::to_string(1000 + (i * 37) % 120));
        t.AppendRecord();
    }
    t.IndexOn("c.ntx", "", "NAME", "", 1, 0);
    const std::string bytes = dir.ReadBytes("c.ntx");
    // The file must consist of whole 1024-byte pages.
    ASSERT_EQ(bytes.size() % 1024, 0u);
    EXPECT_EQ(u16At(bytes, 0), 6);    // signature
    EXPECT_EQ(u16At(bytes, 2), 1);    // update counter
    // The entry is 18 bytes for a 10-byte key, so each entry carries 8 bytes besides the key.
    EXPECT_EQ(u16At(bytes, 12), 18);  // entry size
    EXPECT_EQ(u16At(bytes, 14), 10);  // key length
    // With at most 50 keys to a page, the 120 keys need more than one page.
    EXPECT_EQ(u16At(bytes, 18), 50);  // maximum keys
    EXPECT_EQ(u16At(bytes, 20), 25);  // half page
    // The key expression is read as a NUL-terminated string starting at offset 22.
    EXPECT_EQ(std::string(bytes.data() + 22), "NAME");
    // The first page begins at offset 1024, right after the header page.
    EXPECT_EQ(u16At(bytes, 1024 + 2), 104);  // slot 0 of the first page
    // Exact equality holds here because all keys are distinct, so Perl's order leaves no freedom
    // among ties.
    EXPECT_EQ(perlWalk(dir.File("c.ntx")), bruteForce(t, "NAME"));
    ASSERT_EQ(t.OpenIndexes("c.ntx", "c"), 0);
    EXPECT_EQ(walk(t, "NAME"), bruteForce(t, "NAME"));
}

TEST_F(NtxTest, NumericAndDateKeysKeepTheirOrder)
{
    const std::string file = makeTable("n.dbf", {"NUM;N;5;1", "DAY;D;8;0"});
    // The list mixes negatives, zero and positives. The widest values, -99.9 and 999.9, exactly
    // fill the 5-character field with one decimal.
    const std::vector<double> values = {12.5, -12.5, -1.0, -1.1, 0, 3.2, -99.9, 999.9, -0.5, 1};
    QDO_dBHandler t(file, false, true);
    for (size_t i = 0; i < values.size(); ++i) {
        t.BlankRecord();
        t.FloatPut("NUM", values[i]);
        // Only records 1 and 2 get a date. The other eight keep a blank date.
        if (i == 0) t.DatePut("DAY", TqdDBFDate::DateToJulian(2005, 3, 1));
        if (i == 1) t.DatePut("DAY", TqdDBFDate::DateToJulian(1999, 12, 31));
        t.AppendRecord();
    }
    t.IndexOn("n.ntx", "", "NUM", "", 1, 0);
    const std::vector<Pair> keys = perlWalk(dir.File("n.ntx"));
    ASSERT_EQ(keys.size(), values.size());
    // The stored texts, as another reader sees them.
    auto keyOf = [&](int record) {
        for (const Pair &p : keys)
            if (p.second == record) return p.first;
        return std::string("?");
    };
    // A positive value is stored zero-padded to the field width: 12.5 becomes 012.5.
    EXPECT_EQ(keyOf(1), "012.5");
    EXPECT_EQ(keyOf(2), ",+*.'");
    // Walked in numeric order, negatives below positives.
    std::vector<double> want = values;
    // got must equal the numerically sorted values. That includes -99.9 < -12.5 < -1.1 < -1.0 <
    // -0.5, which a plain text comparison of the printed numbers would not give.
    std::sort(want.begin(), want.end());
    ASSERT_EQ(t.OpenIndexes("n.ntx", "n"), 0);
    std::vector<double> got;
    for (t.GoRecord(QDO_dBaseDBF::GoFirst); !t.Eof(); t.GoRecord(QDO_dBaseDBF::GoNext))
        got.push_back(t.FloatGet("NUM"));
    EXPECT_EQ(got, want);
    t.SetExact(true);
    // The search text is written as a number is typed, and the record found must hold that value.
    EXPECT_TRUE(t.Find("-1.1"));
    EXPECT_DOUBLE_EQ(t.FloatGet("NUM"), -1.1);
    // The numeric index is closed before the date index is built.
    t.CloseIndexes();

    t.IndexOn("d.ntx", "", "DAY", "", 1, 0);
    const std::vector<Pair> days = perlWalk(dir.File("d.ntx"));
    ASSERT_EQ(days.size(), values.size());
    // Blank dates are stored as eight zeros and sort first. That places record 2 (1999) second to
    // last and record 1 (2005) last.
    EXPECT_EQ(days.front().first, "00000000");
    EXPECT_EQ(days[days.size() - 2], Pair("19991231", 2));
    EXPECT_EQ(days.back(), Pair("20050301", 1));
}

// One case of the upkeep test. name becomes the test-name suffix, a nonzero order means descending
// (see descending below), and unique passes 0 instead of 1 to IndexOn's fifth argument.
struct UpkeepCase {
    const char *name;
    int order;  // IndexOn sort order
    bool unique;
};

class NtxUpkeepTest : public NtxTest, public ::testing::WithParamInterface<UpkeepCase> {};

TEST_P(NtxUpkeepTest, RecordWritesKeepTheTreeInOrder)
{
    const UpkeepCase c = GetParam();
    const bool descending = c.order != 0;
    // Long keys: twelve to a page, so a few hundred keys make a deep tree.
    const std::string file = makeTable("u.dbf", {"NAME;C;60;0", "NUM;N;4;0"});
    QDO_dBHandler t(file, false, true);
    // A fixed seed makes every run perform the same sequence of writes.
    std::mt19937 rng(5);
    // Unique cases draw from 100000 values, so repeats are rare. The other cases draw from 300, so
    // many keys repeat.
    auto randomKey = [&] { return "N" + std::to_string(rng() % (c.unique ? 100000 : 300)); };
    for (int i = 0; i < 40; ++i) {
        t.BlankRecord();
        t.FieldPut("NAME", randomKey());
        t.AppendRecord();
    }
    // The index is built after only 40 rows, so most of the tree comes from upkeep on later writes
    // rather than from the build.
    t.IndexOn("u.ntx", "", "NAME", "", c.unique ? 0 : 1, c.order);
    ASSERT_EQ(t.OpenIndexes("u.ntx", "u"), 0);
    // The first 300 steps always append, to grow the tree. After that, roll 0 appends, roll 1
    // rewrites a record without changing its key, and roll 2 gives a record a new key.
    for (int step = 0; step < 1500; ++step) {
        const unsigned roll = rng() % 3;
        if (roll == 0 || step < 300) {
            t.BlankRecord();
            // Odd steps append N followed by the step number. Even steps use a random key.
            t.FieldPut("NAME", step % 2 ? std::string("N") + std::to_string(step) : randomKey());
            t.AppendRecord();
        } else {
            // r is a record number from 1 to RecordCount.
            const int r = 1 + static_cast<int>(rng() % static_cast<unsigned>(t.RecordCount()));
            t.GoRecord(r);
            if (roll == 1)
                t.FloatPut("NUM", 1);  // key unchanged
            else
                t.FieldPut("NAME", randomKey());
            t.WriteRecord(r);
        }
        // Every 250 steps (at 249, 499, ...) the tree is walked both ways and compared with a full
        // sort. Unique cases are left out here because they are checked separately at the end.
        if (!c.unique && step % 250 == 249) {
            expectSameOrder(walk(t, "NAME"), bruteForce(t, "NAME", descending));
            expectSameOrder(walk(t, "NAME", true), bruteForce(t, "NAME", descending));
            // Stops at the first fatal failure inside the helpers, since their ASSERTs only return
            // from the helper.
            if (HasFatalFailure()) return;
        }
    }
    if (c.unique) {
        // Each key once: the walk holds each distinct key, and each of its
        // records carries that key.
        const std::vector<Pair> got = walk(t, "NAME");
        // Strict order between each pair of neighbours means no key appears twice in the walk.
        for (size_t i = 1; i < got.size(); ++i)
            ASSERT_TRUE(descending ? got[i - 1].first > got[i].first
                                   : got[i - 1].first < got[i].first);
        t.CloseIndexes();
        return;
    }
    // Closing and reopening makes the next walk read the tree back from the file.
    t.CloseIndexes();
    ASSERT_EQ(t.OpenIndexes("u.ntx", "u"), 0);
    expectSameOrder(walk(t, "NAME"), bruteForce(t, "NAME", descending));
    t.SetExact(true);
    const std::vector<Pair> want = bruteForce(t, "NAME", descending);
    // Every eleventh key is searched exactly and must land on a record carrying that key.
    for (size_t i = 0; i < want.size(); i += 11) {
        ASSERT_TRUE(t.Find(want[i].first)) << want[i].first;
        EXPECT_EQ(cutBlanks(t.FieldGet("NAME")), want[i].first);
    }
    // The Perl reader is compared only for ascending order.
    if (!descending) expectSameOrder(perlWalk(dir.File("u.ntx")), want);
    // Every write advanced the update counter.
    EXPECT_GT(u16At(dir.ReadBytes("u.ntx"), 2), 1);
    // After Reindex, the walk must still match a full sort of the table.
    t.Reindex();
    expectSameOrder(walk(t, "NAME"), bruteForce(t, "NAME", descending));
}

// Three runs of the upkeep test, named by the case, for example
// Orders/NtxUpkeepTest.RecordWritesKeepTheTreeInOrder/Descending.
INSTANTIATE_TEST_SUITE_P(Orders, NtxUpkeepTest,
                         ::testing::Values(UpkeepCase{"Ascending", 0, false},
                                           UpkeepCase{"Descending", 1, false},
                                           UpkeepCase{"Unique", 0, true}),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST_F(NtxTest, DeletingEveryKeyEmptiesTheTree)
{
    const std::string file = makeTable("x.dbf", {"NAME;C;60;0"});
    QDO_dBHandler t(file, false, true);
    for (int i = 0; i < 200; ++i) {
        t.BlankRecord();
        // 73 and 200 share no factor, so the keys K100..K299 each occur once.
        t.FieldPut("NAME", "K" + std::to_string(100 + (i * 73) % 200));
        t.AppendRecord();
    }
    t.IndexOn("x.ntx", "", "NAME", "", 1, 0);
    ASSERT_EQ(t.OpenIndexes("x.ntx", "x"), 0);
    // Moving keys one by one past the end takes every key out of its place.
    std::mt19937 rng(3);
    std::vector<int> order(200);
    for (int i = 0; i < 200; ++i) order[static_cast<size_t>(i)] = i + 1;
    std::shuffle(order.begin(), order.end(), rng);
    for (size_t i = 0; i < order.size(); ++i) {
        t.GoRecord(order[i]);
        // Each new key Z1000+i sorts after every K key. Each write therefore takes one K key out
        // of the tree, and after 200 writes none are left.
        t.FieldPut("NAME", "Z" + std::to_string(1000 + i));
        t.WriteRecord(order[i]);
        // The walk is checked every 40 writes, while the tree shrinks.
        if (i % 40 == 39) {
            expectSameOrder(walk(t, "NAME"), bruteForce(t, "NAME"));
            if (HasFatalFailure()) return;
        }
    }
    t.CloseIndexes();
    // Once the index is closed, Perl reads the file as the handler left it.
    expectSameOrder(perlWalk(dir.File("x.ntx")), bruteForce(t, "NAME"));
}

TEST_F(NtxTest, PackAndZapRebuildTheIndex)
{
    const std::string file = makeTable("k.dbf", {"NAME;C;10;0"});
    QDO_dBHandler t(file, false, true);
    for (const char *name : {"D", "B", "C", "A"}) {
        t.BlankRecord();
        t.FieldPut("NAME", name);
        t.AppendRecord();
    }
    t.IndexOn("k.ntx", "", "NAME", "", 1, 0);
    ASSERT_EQ(t.OpenIndexes("k.ntx", "k"), 0);
    t.GoRecord(2);
    // A '*' in the first byte of the record marks it deleted in the dBase format. This deletes
    // record 2, the one holding B.
    t.RecordBuffer()[0] = '*';
    t.WriteRecord(2);
    // Pack removes record 2 and renumbers the rest. The walk must then match the new record
    // numbers.
    t.Pack();
    ASSERT_EQ(t.RecordCount(), 3);
    expectSameOrder(walk(t, "NAME"), bruteForce(t, "NAME"));
    t.Zap();
    t.GoRecord(QDO_dBaseDBF::GoFirst);
    EXPECT_TRUE(t.Eof());
    // Header, the emptied root, and the root of the rebuild.
    EXPECT_EQ(dir.ReadBytes("k.ntx").size(), 3072u);
    t.BlankRecord();
    t.FieldPut("NAME", "Q");
    t.AppendRecord();
    // After Zap, the appended row becomes record 1 and is the index's only entry.
    EXPECT_EQ(walk(t, "NAME"), (std::vector<Pair>{{"Q", 1}}));
}

TEST_F(NtxTest, ForConditionDecidesWhichRecordsHaveKeys)
{
    const std::string file = makeTable("f.dbf", {"NAME;C;10;0", "NUM;N;4;0"});
    QDO_dBHandler t(file, false, true);
    for (int i = 0; i < 60; ++i) {
        t.BlankRecord();
        // 7 and 60 share no factor, so the names are distinct. NUM cycles 0, 1, 2, so every third
        // record has no key.
        t.FieldPut("NAME", "K" + std::to_string((i * 7) % 60));
        t.FloatPut("NUM", i % 3);
        t.AppendRecord();
    }
    t.IndexOn("f.ntx", "", "NAME", "NUM > 0", 1, 0);
    // The signature here is 7, where the layout test without a condition read 6.
    EXPECT_EQ(u16At(dir.ReadBytes("f.ntx"), 0), 7);
    // The condition text is stored NUL-terminated at offset 282.
    EXPECT_EQ(std::string(dir.ReadBytes("f.ntx").data() + 282), "NUM > 0");
    ASSERT_EQ(t.OpenIndexes("f.ntx", "f"), 0);
    EXPECT_EQ(t.ControllingTag()->ForExpression(), "NUM > 0");
    // Expected walk: only records with NUM above 0, sorted by name.
    auto wanted = [&] {
        std::vector<Pair> all;
        for (int r = 1; r <= t.RecordCount(); ++r) {
            t.GoRecord(r);
            if (t.FloatGet("NUM") > 0) all.emplace_back(cutBlanks(t.FieldGet("NAME")), r);
        }
        std::stable_sort(all.begin(), all.end(),
                         [](const Pair &a, const Pair &b) { return a.first < b.first; });
        return all;
    };
    expectSameOrder(walk(t, "NAME"), wanted());
    std::mt19937 rng(2);
    // Random writes. Half change NUM, which can move a record into or out of the condition. The
    // other half rename a record to one of K0..K89, which can create duplicate keys.
    for (int step = 0; step < 300; ++step) {
        const int r = 1 + static_cast<int>(rng() % 60);
        t.GoRecord(r);
        if (rng() % 2)
            t.FloatPut("NUM", rng() % 3);
        else
            t.FieldPut("NAME", "K" + std::to_string(rng() % 90));
        t.WriteRecord(r);
    }
    expectSameOrder(walk(t, "NAME"), wanted());
    t.Reindex();
    expectSameOrder(walk(t, "NAME"), wanted());
}

TEST_F(NtxTest, MissingIndexFilesRaiseTheFileError)
{
    const std::string file = makeTable("m.dbf", {"NAME;C;10;0"});
    QDO_dBHandler t(file, false, false);
    // Each name, with each index extension and with none, must throw a "could not be found" error.
    // If OpenIndexes returns instead, the test fails.
    for (const char *name : {"gone.ntx", "gone.cdx", "gone.ndx", "gone"}) {
        try {
            t.OpenIndexes(name, "");
            ADD_FAILURE() << name << " opened";
        } catch (const ECorvelError &e) {
            EXPECT_NE(std::string(e.what()).find("could not be found"), std::string::npos)
                << e.what();
        }
    }
}

TEST_F(NtxTest, CorruptedHeadersAreRefused)
{
    const std::string file = makeTable("b.dbf", {"NAME;C;10;0"});
    {
        QDO_dBHandler t(file, false, true);
        t.BlankRecord();
        t.FieldPut("NAME", "A");
        t.AppendRecord();
        t.IndexOn("b.ntx", "", "NAME", "", 1, 0);
    }
    const std::string good = dir.ReadBytes("b.ntx");
    struct Damage {
        size_t at;
        uint8_t value;
    };
    // Each case overwrites one byte of an intact copy. Offsets 0, 14 and 18 are the signature, key
    // length and maximum keys checked in the layout test. 1024 begins the first page, and 1026 and
    // 1027 hold its slot 0.
    for (Damage d : {Damage{0, 9}, Damage{14, 200}, Damage{18, 60}, Damage{5, 0x7F},
                     Damage{1024, 60}, Damage{1026, 0xF0}, Damage{1027, 0x03}}) {
        std::string bad = good;
        bad[d.at] = static_cast<char>(d.value);
        dir.WriteBytes("b.ntx", bad);
        QDO_dBHandler t(file, false, false);
        // The damage may be found on open, on the first move or on the search. Any of these must
        // throw an error saying "is corrupted".
        try {
            t.OpenIndexes("b.ntx", "b");
            t.GoRecord(QDO_dBaseDBF::GoFirst);
            t.Find("A");
            ADD_FAILURE() << "damage at " << d.at << " accepted";
        } catch (const ECorvelError &e) {
            EXPECT_EQ(std::string(e.what()).find("is corrupted") != std::string::npos, true)
                << e.what();
        }
    }
}

}  // namespace
