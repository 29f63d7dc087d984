// The NDX single index through the table handler: real files open and walk
// in key order, seeks, creation, upkeep on every record write with page
// splits, unique tags, and refusal of corrupted files.
#include "tablelib/core/CorvelErrors.h"
#include "tablelib/dbf/QDO_dBHandler.h"
#include "tablelib/index/QDobjNDX.h"
#include "tablelib/index/QdIndexFormatSet.h"
#include "tablelib/dbf/TqdDBFTable.h"
#include "tablelib/core/SysCorv.h"
#include "tablelib/tests/support/DbfFixtures.h"
#include "tablelib/tests/support/DbfTestUtil.h"
#include "tablelib/tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <sstream>

namespace {

// One index key as the tests compare it: character keys live in text, numeric and date keys in
// number, and record is the record number the key points to.
struct Entry {
    std::string text;   // character keys
    double number = 0;  // numeric and date keys
    int record = 0;
};

// Only 'C' compares text; 'N' and 'D' both compare number, so one helper serves all three key
// kinds.
bool keyLess(const Entry &a, const Entry &b, char type)
{
    return type == 'C' ? a.text < b.text : a.number < b.number;
}
bool keyEqual(const Entry &a, const Entry &b, char type)
{
    return type == 'C' ? a.text == b.text : a.number == b.number;
}

// Strips trailing spaces only, so a blank-padded field value and a key printed by another reader
// compare equal; leading blanks stay.
std::string cutBlanks(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The key of the current record as the index keeps it.
Entry currentKey(QDO_dBHandler &t, const std::string &field, char type)
{
    Entry e;
    e.record = t.RecNo();
    if (type == 'C')
        e.text = cutBlanks(t.FieldGet(field));
    else if (type == 'N')
        e.number = t.FloatGet(field);
    else {
        // A blank date reads as 0 and is mapped to 1e100 so it sorts after every real date, as the
        // index places it: in the date test, record 2 has day 0 and walks last.
        const int32_t day = t.DateGet(field);
        e.number = day == 0 ? 1e100 : day;
    }
    return e;
}

// Every record's key, sorted the slow way (stable: equal keys in record order).
std::vector<Entry> bruteForce(QDO_dBHandler &t, const std::string &field, char type)
{
    std::vector<Entry> all;
    // Visits every physical record by number, so the table's position is left on the last record
    // and deleted records are included too.
    for (int r = 1; r <= t.RecordCount(); ++r) {
        t.GoRecord(r);
        all.push_back(currentKey(t, field, type));
    }
    // The stable sort keeps equal keys in record order, which is the order the index is expected
    // to give them when appended.
    std::stable_sort(all.begin(), all.end(),
                     [&](const Entry &a, const Entry &b) { return keyLess(a, b, type); });
    return all;
}

std::vector<Entry> walk(QDO_dBHandler &t, const std::string &field, char type,
                        bool backwards = false)
{
    std::vector<Entry> out;
    // Walks through the controlling order; the 100000 cap ends a walk whose pages loop instead of
    // hanging the test.
    t.GoRecord(backwards ? QDO_dBaseDBF::GoLast : QDO_dBaseDBF::GoFirst);
    while (!t.Eof() && !t.Bof() && out.size() < 100000) {
        out.push_back(currentKey(t, field, type));
        t.GoRecord(backwards ? QDO_dBaseDBF::GoPrior : QDO_dBaseDBF::GoNext);
    }
    // A backward walk is reversed so it can be compared directly with the ascending expectation.
    if (backwards) std::reverse(out.begin(), out.end());
    return out;
}

// Same key sequence, and among equal keys the same records.
void expectSameOrder(const std::vector<Entry> &got, const std::vector<Entry> &want, char type)
{
    // The ASSERTs here return only from this helper, so callers that must stop check
    // HasFatalFailure themselves.
    ASSERT_EQ(got.size(), want.size());
    size_t i = 0;
    while (i < want.size()) {
        size_t j = i;
        std::vector<int> a, b;
        // Takes each run of equal keys in want; got must hold the same key at every position of
        // the run and the same set of records, in any order. For example, want A(1) A(3) B(2)
        // matches got A(3) A(1) B(2).
        while (j < want.size() && keyEqual(want[j], want[i], type)) {
            ASSERT_TRUE(keyEqual(got[j], want[i], type)) << "position " << j;
            a.push_back(got[j].record);
            b.push_back(want[j].record);
            ++j;
        }
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        ASSERT_EQ(a, b) << "records of equal keys at " << i;
        i = j;
    }
}

QDobjIndexTag *controlling(QDO_dBHandler &t)
{
    // Null when no tag is controlling or it is not this tag class; the tests assert on that before
    // dereferencing.
    return dynamic_cast<QDobjIndexTag *>(t.ControllingTag());
}

class NdxTest : public ::testing::Test {
protected:
    // Selects the engine's index formats before each test, ahead of any IndexOn or OpenIndexes
    // call.
    void SetUp() override { QdUseEngineIndexFormats(); }

    // Builds a table with NAME C10, NUM N8.2 and DAY D8, one record per name; NUM gets (i*7)%13,
    // so i = 0,1,2,3,4 give 0,7,1,8,2 and the values repeat every 13 records, while DAY stays
    // blank.
    std::string makeTable(const std::string &name, const std::vector<std::string> &names)
    {
        const std::string file = dir.File(name);
        // EXPECT rather than ASSERT because a fatal assert cannot return from a function that
        // yields a string.
        EXPECT_TRUE(TqdDBFTable::CreateDBF(file, "", 3, {"NAME;C;10;0", "NUM;N;8;2", "DAY;D;8;0"}));
        // The handler closes when this scope ends, so the records are written before the caller
        // reopens the file.
        QDO_dBHandler t(file, false, true);
        for (size_t i = 0; i < names.size(); ++i) {
            t.BlankRecord();
            t.FieldPut("NAME", names[i]);
            t.FloatPut("NUM", static_cast<double>((i * 7) % 13));
            t.AppendRecord();
        }
        return file;
    }
    TempFolder dir;
};

// base names both the .dbf and .ndx fixture and the tag; field is the keyed field and type its key
// kind.
struct FixtureCase {
    const char *base;
    const char *field;
    char type;
};

class NdxFixtureTest : public NdxTest, public ::testing::WithParamInterface<FixtureCase> {};

TEST_P(NdxFixtureTest, WalksAndSeeksLikeASortOfTheTable)
{
    const FixtureCase c = GetParam();
    const std::string table = dir.Copy(DbfFixture(std::string("dbd-xbase/") + c.base + ".dbf"),
                                       std::string(c.base) + ".dbf");
    dir.Copy(DbfFixture(std::string("dbd-xbase/") + c.base + ".ndx"), std::string(c.base) + ".ndx");
    QDO_dBHandler t(table, false, false);
    // The expected order is taken from the table alone, before any index is opened.
    const std::vector<Entry> want = bruteForce(t, c.field, c.type);
    ASSERT_EQ(t.OpenIndexes(c.base, c.base), 0);
    ASSERT_NE(controlling(t), nullptr);
    EXPECT_EQ(controlling(t)->KeyType(), c.type);
    expectSameOrder(walk(t, c.field, c.type), want, c.type);
    expectSameOrder(walk(t, c.field, c.type, true), want, c.type);

    // Every key is found and the tag then stands on its first occurrence.
    QDobjIndexTag *tag = controlling(t);
    // Equal keys sit next to each other in the sorted expectation, so only the first of each run
    // is sought.
    for (size_t i = 0; i < want.size(); ++i) {
        if (i > 0 && keyEqual(want[i], want[i - 1], c.type)) continue;
        TqdVariant key;
        if (c.type == 'C')
            key.SetText(want[i].text);
        else
            key.SetFloat(want[i].number);
        // A result of 0 means the key was found; the tag then holds the record number the table is
        // moved to.
        ASSERT_EQ(tag->KeyFind(key, true), 0) << i;
        t.GoRecord(tag->Record());
        const Entry got = currentKey(t, c.field, c.type);
        EXPECT_TRUE(keyEqual(got, want[i], c.type)) << i;
        // TagSkip returns the record it lands on, or 0 off the front; here a nonzero result must
        // carry a smaller key, which holds only if the seek stood on the first of the equal keys.
        const int prior = tag->TagSkip(-2);
        EXPECT_EQ(prior == 0, i == 0) << i;
        if (i > 0) {
            EXPECT_EQ(prior, tag->Record());
            t.GoRecord(tag->Record());
            EXPECT_TRUE(keyLess(currentKey(t, c.field, c.type), want[i], c.type)) << i;
        }
    }
}

// One fixture per key kind: character, numeric and date.
INSTANTIATE_TEST_SUITE_P(Fixtures, NdxFixtureTest,
                         ::testing::Values(FixtureCase{"ndx-char", "V1", 'C'},
                                           FixtureCase{"ndx-num", "FIELD1", 'N'},
                                           FixtureCase{"ndx-date", "FIELD1", 'D'}));

TEST_F(NdxTest, HandlerFindUsesTheIndex)
{
    const std::string table = dir.Copy(DbfFixture("dbd-xbase/ndx-num.dbf"), "n.dbf");
    dir.Copy(DbfFixture("dbd-xbase/ndx-num.ndx"), "n.ndx");
    QDO_dBHandler t(table, false, false);
    ASSERT_EQ(t.OpenIndexes("n", "n"), 0);
    // With exact matching on, a missed Find leaves the table at Eof instead of on a near key.
    t.SetExact(true);
    ASSERT_TRUE(t.Find("1003"));
    EXPECT_EQ(t.FloatGet("FIELD1"), 1003);
    EXPECT_FALSE(t.Find("99999"));
    EXPECT_TRUE(t.Eof());
}

TEST_F(NdxTest, CreatedIndexHasTheLayoutAndOrder)
{
    std::vector<std::string> names;
    // 37 and 101 share no factor, so the first 101 names cover every value K0 to K100 once and the
    // other 99 repeat them in a scrambled order.
    for (int i = 0; i < 200; ++i) names.push_back("K" + std::to_string((i * 37) % 101));
    const std::string file = makeTable("c.dbf", names);
    {
        QDO_dBHandler t(file, false, true);
        t.IndexOn("c", "", "NAME", "", 1, 0);
    }
    const std::string bytes = dir.ReadBytes("c.ndx");
    ASSERT_GE(bytes.size(), 1024u);
    // Header fields are read as little-endian 16-bit values; 25 entries of 20 bytes fill 500 bytes
    // of a 512-byte page.
    auto u16 = [&](size_t at) {
        return static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8);
    };
    EXPECT_EQ(u16(12), 10);  // key length
    EXPECT_EQ(u16(14), 25);  // keys per page
    EXPECT_EQ(u16(16), 0);   // character
    EXPECT_EQ(u16(18), 20);  // entry size
    // Reads up to the first NUL byte, so the expression must be stored NUL-terminated.
    EXPECT_EQ(std::string(bytes.data() + 24), "NAME");
    EXPECT_EQ(bytes.size() % 512, 0u);

    QDO_dBHandler t(file, false, false);
    ASSERT_EQ(t.OpenIndexes("c.ndx", "c"), 0);
    expectSameOrder(walk(t, "NAME", 'C'), bruteForce(t, "NAME", 'C'), 'C');

    // An independent reader sees the same keys in the same order. Only a
    // missing reader skips; a reader refusing our file fails.
    int code = 0;
    // Probes only for the module; its exit code decides between skipping and running the reader.
    RunCommand("perl -MXBase::Index -e 1 2>/dev/null", code);
    if (code != 0) GTEST_SKIP() << "XBase::Index is not installed";
    const std::string dump = RunCommand(
        "perl -MXBase::Index -e '$i = XBase::ndx->new($ARGV[0]) or die; $i->prepare_select; "
        "while (($k,$v)=$i->fetch){print \"$k\\t$v\\n\"}' " +
            dir.File("c.ndx"),
        code);
    ASSERT_EQ(code, 0) << "XBase::Index refused our index:\n" << dump;
    std::istringstream in(dump);
    std::string line;
    std::vector<Entry> theirs;
    while (std::getline(in, line)) {
        // Each output line is "key<TAB>record"; the key is trimmed to match cutBlanks on our side.
        const size_t tab = line.find('\t');
        Entry e;
        e.text = cutBlanks(line.substr(0, tab));
        e.record = std::stoi(line.substr(tab + 1));
        theirs.push_back(e);
    }
    expectSameOrder(theirs, bruteForce(t, "NAME", 'C'), 'C');
}

TEST_F(NdxTest, EmptyTableGivesHeaderAndEmptyRoot)
{
    const std::string file = makeTable("e.dbf", {});
    QDO_dBHandler t(file, false, true);
    t.IndexOn("e", "", "NUM", "", 1, 0);
    const std::string bytes = dir.ReadBytes("e.ndx");
    // Two 512-byte pages: the header and one empty root page.
    EXPECT_EQ(bytes.size(), 1024u);
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 1);    // root page 1
    EXPECT_EQ(static_cast<uint8_t>(bytes[18]), 20);  // numeric entry size
    EXPECT_EQ(static_cast<uint8_t>(bytes[14]), 25);
    ASSERT_EQ(t.OpenIndexes("e", "e"), 0);
    t.GoRecord(QDO_dBaseDBF::GoFirst);
    EXPECT_TRUE(t.Eof());
    // On an empty tag a skip finds no record and leaves the tag at both Bof and Eof.
    EXPECT_EQ(controlling(t)->TagSkip(-5), 0);
    EXPECT_TRUE(controlling(t)->Bof());
    EXPECT_TRUE(controlling(t)->Eof());
}

TEST_F(NdxTest, NonExactFindTakesTheFirstKeyWithThePrefix)
{
    // Sorted keys are AA(2), AB(3), ABA(4), ABX(1), B(5).
    const std::string file = makeTable("p.dbf", {"ABX", "AA", "AB", "ABA", "B"});
    QDO_dBHandler t(file, false, true);
    t.IndexOn("p", "", "NAME", "", 1, 0);
    ASSERT_EQ(t.OpenIndexes("p", "p"), 0);
    QDobjIndexTag *tag = controlling(t);
    TqdVariant key;
    key.SetText("AB");
    // true asks for the whole key: "AB" is found exactly at record 3, while "ABB" stops on the
    // next greater key ABX, record 1, and returns -1.
    EXPECT_EQ(tag->KeyFind(key, true), 0);
    EXPECT_EQ(tag->Record(), 3);
    key.SetText("ABB");
    EXPECT_EQ(tag->KeyFind(key, true), -1);  // on the next greater key
    EXPECT_EQ(tag->Record(), 1);
    EXPECT_EQ(tag->KeyFind(key, false), -1);
    key.SetText("A");
    // false accepts a prefix: "A" is found on the first key starting with it, AA, record 2; with
    // true the same key misses and returns -1.
    EXPECT_EQ(tag->KeyFind(key, false), 0);
    EXPECT_EQ(tag->Record(), 2);
    EXPECT_EQ(tag->KeyFind(key, true), -1);
    key.SetText("C");
    // A key past every entry returns 1 and leaves the tag at Eof with record 0.
    EXPECT_EQ(tag->KeyFind(key, true), 1);
    EXPECT_TRUE(tag->Eof());
    EXPECT_EQ(tag->Record(), 0);
    EXPECT_EQ(tag->TagSkip(-2), 5);  // back from the end to the last key
    // FindInTag returns the found record number, or 0 when the key is absent.
    EXPECT_EQ(t.FindInTag("P", "ABA"), 4);
    EXPECT_EQ(t.FindInTag("P", "ZZ"), 0);
}

TEST_F(NdxTest, HandlerFindCountsAPrefixOnlyWhenExactIsOff)
{
    const std::string file = makeTable("q.dbf", {"ABC", "B"});
    QDO_dBHandler t(file, false, true);
    t.IndexOn("q", "", "NAME", "", 1, 0);
    ASSERT_EQ(t.OpenIndexes("q", "q"), 0);
    // With exact off, a Find key that is a prefix of ABC counts as a hit.
    t.SetExact(false);
    EXPECT_TRUE(t.Find("AB"));
    EXPECT_EQ(t.RecNo(), 1);
    t.SetExact(true);
    EXPECT_FALSE(t.Find("AB"));
    EXPECT_TRUE(t.Eof());
    // Near keeps the miss but leaves the table on the next greater key instead of at Eof.
    t.SetNear(true);
    EXPECT_FALSE(t.Find("AB"));
    EXPECT_FALSE(t.Eof());
    EXPECT_EQ(t.RecNo(), 1);  // near: on the next greater key
}

TEST_F(NdxTest, RecordWritesKeepTheIndexInOrder)
{
    std::vector<std::string> names;
    // 30 records over nine names N0 to N8 give many equal keys from the start.
    for (int i = 0; i < 30; ++i) names.push_back("N" + std::to_string(i % 9));
    const std::string file = makeTable("u.dbf", names);
    QDO_dBHandler t(file, false, true);
    t.IndexOn("u", "", "NAME", "", 1, 0);
    ASSERT_EQ(t.OpenIndexes("u", "u"), 0);
    // A fixed seed makes the 600 steps, and any failure, repeatable.
    std::mt19937 rng(7);
    for (int step = 0; step < 600; ++step) {
        // About a third of the steps append; the empty-table guard also keeps the modulo below
        // from dividing by zero.
        if (rng() % 3 == 0 || t.RecordCount() == 0) {
            t.BlankRecord();
            t.FieldPut("NAME", "N" + std::to_string(rng() % 50));
            t.AppendRecord();
        } else {
            // A record number from 1 to RecordCount inclusive.
            const int r = 1 + static_cast<int>(rng() % static_cast<unsigned>(t.RecordCount()));
            t.GoRecord(r);
            // A quarter of the rewrites change only NUM, so the write must leave the index entry
            // alone; the rest move the key among 50 values.
            if (rng() % 4 == 0)
                t.FloatPut("NUM", 1);  // key unchanged
            else
                t.FieldPut("NAME", "N" + std::to_string(rng() % 50));
            t.WriteRecord(r);
        }
        // Checked at steps 99, 199, … 599; the return stops the test once a fatal assert in the
        // helper has failed.
        if (step % 100 == 99) {
            expectSameOrder(walk(t, "NAME", 'C'), bruteForce(t, "NAME", 'C'), 'C');
            if (HasFatalFailure()) return;
        }
    }
    // Closing and reopening makes the next walk read the pages from disk rather than from memory.
    t.CloseIndexes();
    // The pages on disk hold the same: reopened, and rebuilt from scratch.
    ASSERT_EQ(t.OpenIndexes("u", "u"), 0);
    expectSameOrder(walk(t, "NAME", 'C'), bruteForce(t, "NAME", 'C'), 'C');
    t.Reindex();
    expectSameOrder(walk(t, "NAME", 'C'), bruteForce(t, "NAME", 'C'), 'C');
}

TEST_F(NdxTest, EqualKeysGoAfterTheExistingOnes)
{
    // Records A(1), B(2), A(3), then a fourth A is appended; its key must go after the A keys
    // already indexed, giving 1, 3, 4, 2.
    const std::string file = makeTable("q.dbf", {"A", "B", "A"});
    QDO_dBHandler t(file, false, true);
    t.IndexOn("q", "", "NAME", "", 1, 0);
    ASSERT_EQ(t.OpenIndexes("q", "q"), 0);
    t.BlankRecord();
    t.FieldPut("NAME", "A");
    t.AppendRecord();
    std::vector<int> records;
    for (const Entry &e : walk(t, "NAME", 'C')) records.push_back(e.record);
    EXPECT_EQ(records, (std::vector<int>{1, 3, 4, 2}));
}

TEST_F(NdxTest, UniqueTagKeepsOneKeyPerValue)
{
    const std::string file = makeTable("w.dbf", {"X", "Y", "X"});
    QDO_dBHandler t(file, false, true);
    // The fifth argument 0 makes the tag unique, as Unique() confirms; the other tests pass 1.
    t.IndexOn("w", "", "NAME", "", 0, 0);
    ASSERT_EQ(t.OpenIndexes("w", "w"), 0);
    EXPECT_TRUE(controlling(t)->Unique());
    std::vector<int> records;
    for (const Entry &e : walk(t, "NAME", 'C')) records.push_back(e.record);
    // The second X (record 3) gets no key: the first record of a value keeps it.
    EXPECT_EQ(records, (std::vector<int>{1, 2}));
    t.BlankRecord();
    t.FieldPut("NAME", "Y");
    t.AppendRecord();  // written, but no second key
    EXPECT_EQ(t.RecordCount(), 4);
    records.clear();
    for (const Entry &e : walk(t, "NAME", 'C')) records.push_back(e.record);
    EXPECT_EQ(records, (std::vector<int>{1, 2}));
}

uint32_t rootOf(const std::string &bytes)
{
    uint32_t v = 0;
    // Reads the first four bytes as a little-endian 32-bit number, byte 0 lowest.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[static_cast<size_t>(i)]);
    return v;
}

TEST_F(NdxTest, RootSplitKeepsTheRootPage)
{
    const std::string file = makeTable("r.dbf", {"M"});
    QDO_dBHandler t(file, false, true);
    t.IndexOn("r", "", "NAME", "", 1, 0);
    const uint32_t root = rootOf(dir.ReadBytes("r.ndx"));
    ASSERT_EQ(t.OpenIndexes("r", "r"), 0);
    // 80 keys, K1000 down to K921, overflow a 25-entry root page, so the root must split while its
    // page number in the header stays the same.
    for (int i = 0; i < 80; ++i) {
        t.BlankRecord();
        t.FieldPut("NAME", "K" + std::to_string(1000 - i));
        t.AppendRecord();
    }
    // Flushed so the grown pages are on disk before the file is read.
    t.Flush();
    const std::string bytes = dir.ReadBytes("r.ndx");
    EXPECT_EQ(rootOf(bytes), root);
    EXPECT_GT(bytes.size(), 4u * 512);  // the tree has grown below the root
    expectSameOrder(walk(t, "NAME", 'C'), bruteForce(t, "NAME", 'C'), 'C');
}

TEST_F(NdxTest, EmptiedPagesLeaveTheTree)
{
    std::vector<std::string> names;
    // Keys A100 to A189 in record order.
    for (int i = 0; i < 90; ++i) names.push_back("A" + std::to_string(100 + i));
    const std::string file = makeTable("d.dbf", names);
    QDO_dBHandler t(file, false, true);
    t.IndexOn("d", "", "NAME", "", 1, 0);
    ASSERT_EQ(t.OpenIndexes("d", "d"), 0);
    // Move the lowest keys to the top: the first leaves empty out, and the
    // last key of a page changes.
    for (int r = 1; r <= 60; ++r) {
        t.GoRecord(r);
        t.FieldPut("NAME", "Z" + std::to_string(r));
        t.WriteRecord(r);
    }
    // Renaming records 90 down to 85 replaces the highest A keys with B keys, which also changes
    // the last key of a page.
    for (int r = 90; r >= 85; --r) {
        t.GoRecord(r);
        t.FieldPut("NAME", "B" + std::to_string(r));
        t.WriteRecord(r);
    }
    const std::vector<Entry> want = bruteForce(t, "NAME", 'C');
    expectSameOrder(walk(t, "NAME", 'C'), want, 'C');
    expectSameOrder(walk(t, "NAME", 'C', true), want, 'C');
    t.SetExact(true);
    EXPECT_TRUE(t.Find("B88"));
    EXPECT_EQ(t.RecNo(), 88);
    // A100 was renamed to Z1, so exact Find must miss it.
    EXPECT_FALSE(t.Find("A100"));
}

TEST_F(NdxTest, DateAndNumericKeysSortByValue)
{
    const std::string file = makeTable("t.dbf", {"a", "b", "c", "d", "e"});
    QDO_dBHandler t(file, false, true);
    // Record 2 keeps a blank date; the others sort by ascending value as records 3, 5, 1, 4.
    const int32_t days[] = {2451545, 0, 2444240, 2460000, 2451000};
    for (int r = 1; r <= 5; ++r) {
        t.GoRecord(r);
        t.DatePut("DAY", days[r - 1]);
        // NUM becomes 2.5, 1.5, 0.5, -0.5 and -1.5 for records 1 to 5, so the ascending walk runs
        // 5, 4, 3, 2, 1.
        t.FloatPut("NUM", 3.5 - r);
        t.WriteRecord(r);
    }
    t.IndexOn("tday", "", "DAY", "", 1, 0);
    t.IndexOn("tnum", "", "NUM", "", 1, 0);
    // Both index files are opened, and the second argument picks the controlling tag.
    ASSERT_EQ(t.OpenIndexes("tday,tnum", "tday"), 0);
    std::vector<int> records;
    for (const Entry &e : walk(t, "DAY", 'D')) records.push_back(e.record);
    EXPECT_EQ(records, (std::vector<int>{3, 5, 1, 4, 2}));  // the blank date last
    // Switches the controlling tag to the numeric index for the walk and Find below.
    t.SetTagTo("tnum", false);
    records.clear();
    for (const Entry &e : walk(t, "NUM", 'N')) records.push_back(e.record);
    EXPECT_EQ(records, (std::vector<int>{5, 4, 3, 2, 1}));
    t.SetExact(true);
    EXPECT_TRUE(t.Find("-0.5"));
    EXPECT_EQ(t.RecNo(), 4);
}

TEST_F(NdxTest, DescendingRequestIsRefused)
{
    // An NDX file has no order flag, so every reader would take a descending
    // build for an ascending one: the request fails and leaves no file.
    const std::string file = makeTable("s.dbf", {"B", "C", "A"});
    QDO_dBHandler t(file, false, true);
    // Both nonzero order values tried here must be refused the same way.
    for (int order : {1, 8}) {
        try {
            // The sixth argument is the order; every other test passes 0 and gets an ascending
            // build.
            t.IndexOn("s", "", "NAME", "", 1, order);
            ADD_FAILURE() << "descending NDX built with order " << order;
        } catch (const ECorvelError &e) {
            EXPECT_STREQ(e.what(), "Index file s cannot hold a descending order");
        }
        EXPECT_EQ(dir.ReadBytes("s.ndx"), "");
    }
    // The table stays usable for an ascending index.
    t.IndexOn("s", "", "NAME", "", 1, 0);
    ASSERT_EQ(t.OpenIndexes("s", "s"), 0);
    std::vector<int> records;
    for (const Entry &e : walk(t, "NAME", 'C')) records.push_back(e.record);
    EXPECT_EQ(records, (std::vector<int>{3, 1, 2}));
}

TEST_F(NdxTest, PagesOfAnEncryptedTableAreEnciphered)
{
    const std::string file = dir.File("x.dbf");
    // The table is created with a password, and the index built over it inherits the encryption.
    ASSERT_TRUE(TqdDBFTable::CreateDBF(file, "secret", 3, {"NAME;C;10;0"}));
    {
        QDO_dBHandler t(file, false, true, "secret");
        for (const char *name : {"PEAR", "APPLE", "PLUM"}) {
            t.BlankRecord();
            t.FieldPut("NAME", name);
            t.AppendRecord();
        }
        t.IndexOn("x", "", "NAME", "", 1, 0);
    }
    std::string bytes = dir.ReadBytes("x.ndx");
    // Neither a key nor the key expression may appear as plain text in the index file.
    EXPECT_EQ(bytes.find("APPLE"), std::string::npos);
    EXPECT_EQ(bytes.find("NAME"), std::string::npos);
    // Opens the table with the given password and returns the records in the index's order,
    // expected APPLE(2), PEAR(1), PLUM(3).
    auto order = [&](const std::string &password) {
        QDO_dBHandler t(file, false, true, password);
        EXPECT_EQ(t.OpenIndexes("x", "x"), 0);
        std::vector<int> records;
        for (const Entry &e : walk(t, "NAME", 'C')) records.push_back(e.record);
        return records;
    };
    EXPECT_EQ(order("secret"), (std::vector<int>{2, 1, 3}));
    {
        QDO_dBHandler t(file, false, true, "secret");
        ASSERT_EQ(t.OpenIndexes("x", "x"), 0);
        // Changing the password with the index open must leave the index readable under the new
        // password, as the order check after this block shows.
        t.SetPassword("other");
    }
    EXPECT_EQ(order("other"), (std::vector<int>{2, 1, 3}));
}

TEST_F(NdxTest, PackRebuildsTheIndex)
{
    const std::string file = makeTable("k.dbf", {"D", "B", "C", "A"});
    QDO_dBHandler t(file, false, true);
    t.IndexOn("k", "", "NAME", "", 1, 0);
    ASSERT_EQ(t.OpenIndexes("k", "k"), 0);
    t.GoRecord(2);
    // A '*' in the record buffer's first byte marks record 2 deleted, so Pack removes it.
    t.RecordBuffer()[0] = '*';
    t.WriteRecord(2);
    t.Pack();
    ASSERT_EQ(t.RecordCount(), 3);
    expectSameOrder(walk(t, "NAME", 'C'), bruteForce(t, "NAME", 'C'), 'C');
    // Zap empties the table, and the index shrinks back to a header and one empty root page.
    t.Zap();
    t.GoRecord(QDO_dBaseDBF::GoFirst);
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(dir.ReadBytes("k.ndx").size(), 1024u);
}

TEST_F(NdxTest, SecondWriterCannotLockTheIndex)
{
    const std::string file = makeTable("l.dbf", {"A", "B"});
    {
        QDO_dBHandler t(file, false, true);
        t.IndexOn("l", "", "NAME", "", 1, 0);
    }
    // Limits lock retrying while in scope, so the refused lock fails quickly.
    SysCorv::LockRetryScope quick({1, 20});
    QDO_dBHandler first(file, true, true), second(file, true, true);
    ASSERT_EQ(first.OpenIndexes("l", "l"), 0);
    ASSERT_EQ(second.OpenIndexes("l", "l"), 0);
    first.LockIndexes();
    // ErrorOf yields the message of the error the lambda throws.
    EXPECT_EQ(ErrorOf([&] { second.LockIndexes(); }), "Can not Lock file " + dir.File("l.ndx"));
}

// ---- corrupted files

void put32(std::string &b, size_t at, uint32_t v)
{
    // Writes v little-endian, lowest byte first, at offset at.
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}
void put16(std::string &b, size_t at, uint16_t v)
{
    b[at] = static_cast<char>(v);
    b[at + 1] = static_cast<char>(v >> 8);
}

// A description for failure messages and a function that damages the file's bytes in place.
struct Damage {
    const char *what;
    void (*apply)(std::string &);
};

class NdxCorruptTest : public NdxTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(NdxCorruptTest, IsRefusedWithTheCorruptionMessage)
{
    const std::string table = dir.Copy(DbfFixture("dbd-xbase/ndx-num.dbf"), "k.dbf");
    dir.Copy(DbfFixture("dbd-xbase/ndx-num.ndx"), "k.ndx");
    std::string bytes = dir.ReadBytes("k.ndx");
    // 22 pages of 512 bytes; pinning the size keeps every offset written below inside the file.
    ASSERT_EQ(bytes.size(), 11264u);
    GetParam().apply(bytes);
    dir.WriteBytes("k.ndx", bytes);
    QDO_dBHandler t(table, false, false);
    // Corruption may show on open or only while walking pages, so both run under ErrorOf.
    const std::string error = ErrorOf([&] {
        t.OpenIndexes("k", "k");
        for (t.GoRecord(QDO_dBaseDBF::GoFirst); !t.Eof();) t.GoRecord(QDO_dBaseDBF::GoNext);
    });
    EXPECT_EQ(error, "Index file " + dir.File("k.ndx") + " is corrupted") << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Damages, NdxCorruptTest,
    ::testing::Values(
        Damage{"root past the end", [](std::string &b) { put32(b, 0, 5000); }},
        Damage{"root on the header", [](std::string &b) { put32(b, 0, 0); }},
        Damage{"no keys per page", [](std::string &b) { put16(b, 14, 0); }},
        Damage{"entries overflow the page", [](std::string &b) { put16(b, 14, 200); }},
        Damage{"entry shorter than the key", [](std::string &b) { put16(b, 18, 4); }},
        Damage{"character kind for a numeric key", [](std::string &b) { put16(b, 16, 0); }},
        Damage{"truncated file", [](std::string &b) { b.resize(b.size() - 700); }},
        Damage{"root count too big",
               [](std::string &b) {
                   // The root page number is read from the header's low two bytes, then 1000 is
                   // written at the start of that page.
                   const uint32_t root =
                       static_cast<uint8_t>(b[0]) | (static_cast<uint8_t>(b[1]) << 8);
                   put32(b, root * 512, 1000);
               }},
        Damage{"root pointing to itself", [](std::string &b) {
                   const uint32_t root =
                       static_cast<uint8_t>(b[0]) | (static_cast<uint8_t>(b[1]) << 8);
                   // Offset 4 of the root page is overwritten with the root's own page number,
                   // making the tree point back at itself.
                   put32(b, root * 512 + 4, root);
               }}));

}  // namespace
