// The CDX compound index through the table handler: a file another program
// wrote walks and seeks like its peer reads it, tags created into new and
// existing files (the other tags kept), numeric keys in numeric order,
// upkeep on record writes, descending tags, the production flag, reindex,
// and an independent reader (Perl's XBase::Index) over our files.
#include "tablelib/core/CorvelErrors.h"
#include "tablelib/dbf/QDO_dBHandler.h"
#include "tablelib/dbf/TqdDBFTable.h"
#include "tablelib/index/QDobjCDX.h"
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

// Fields come back blank-padded to their width; only trailing blanks are cut, so leading blanks
// stay part of the key.
std::string cutBlanks(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Sorted by key, equal keys by record (the order CDX keeps).
std::vector<Pair> bruteForce(QDO_dBHandler &t, const std::string &field, bool descending = false)
{
    // Reference order built without the index: every record read by number, then sorted as pairs,
    // so equal keys fall in record order.
    std::vector<Pair> all;
    for (int r = 1; r <= t.RecordCount(); ++r) {
        t.GoRecord(r);
        all.emplace_back(cutBlanks(t.FieldGet(field)), r);
    }
    std::sort(all.begin(), all.end());
    // The whole list is reversed, so equal keys also turn around: ("a",1),("a",3) becomes
    // ("a",3),("a",1).
    if (descending) std::reverse(all.begin(), all.end());
    return all;
}

std::vector<Pair> walk(QDO_dBHandler &t, const std::string &field, bool backwards = false)
{
    std::vector<Pair> out;
    t.GoRecord(backwards ? QDO_dBaseDBF::GoLast : QDO_dBaseDBF::GoFirst);
    // Stops at either end of file. The 100000-entry cap ends a walk that would otherwise never
    // reach an end.
    while (!t.Eof() && !t.Bof() && out.size() < 100000) {
        out.emplace_back(cutBlanks(t.FieldGet(field)), t.RecNo());
        t.GoRecord(backwards ? QDO_dBaseDBF::GoPrior : QDO_dBaseDBF::GoNext);
    }
    // A backward walk is collected last first; reversing it lets it be compared directly with a
    // forward walk or with bruteForce.
    if (backwards) std::reverse(out.begin(), out.end());
    return out;
}

// Keys and records of one tag as Perl's XBase::Index reads them.
std::vector<Pair> perlWalk(const std::string &file, const std::string &tag)
{
    int code = 0;
    // Prints one "key<TAB>record" line per entry in the tag's order. The script dies, giving a
    // nonzero exit code, when the module cannot open the file or tag.
    const std::string dump = RunCommand(
        "perl -MXBase::Index -e '$i = XBase::cdx->new($ARGV[0], type => \"C\", tag => $ARGV[1]) "
        "or die XBase::Index->errstr; $i->prepare_select; "
        "while (($k,$v)=$i->fetch){print \"$k\\t$v\\n\"}' " +
            file + " " + tag,
        code);
    EXPECT_EQ(code, 0) << "XBase::Index refused " << file << " tag " << tag;
    std::vector<Pair> out;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        // Lines without a tab carry no entry and are skipped.
        if (tab == std::string::npos) continue;
        out.emplace_back(cutBlanks(line.substr(0, tab)), std::stoi(line.substr(tab + 1)));
    }
    return out;
}

// Record numbers only, for comparisons where keys differ in form, such as a walk that reads
// ROOMNAME while another tag controls the order.
std::vector<int> recordsOf(const std::vector<Pair> &pairs)
{
    std::vector<int> out;
    for (const Pair &p : pairs) out.push_back(p.second);
    return out;
}

class CdxTest : public ::testing::Test {
protected:
    // The engine's index formats are registered before each test, ahead of any IndexOn or
    // OpenIndexes.
    void SetUp() override { QdUseEngineIndexFormats(); }

    std::string makeTable(const std::string &name, const std::vector<std::string> &fields)
    {
        const std::string file = dir.File(name);
        // EXPECT rather than ASSERT: a failed create is reported, but the path is still returned
        // and the test carries on.
        EXPECT_TRUE(TqdDBFTable::CreateDBF(file, "", 3, fields));
        return file;
    }
    TempFolder dir;
};

TEST_F(CdxTest, FixtureTagsWalkLikeThePeerAndASort)
{
    const std::string table = dir.Copy(DbfFixture("dbd-xbase/rooms.dbf"), "rooms.dbf");
    dir.Copy(DbfFixture("dbd-xbase/rooms.cdx"), "rooms.cdx");
    // The third argument is false here, the kind of open that the production-flag test shows
    // leaves the table file untouched.
    QDO_dBHandler t(table, false, false);
    ASSERT_EQ(t.OpenIndexes("rooms.cdx", ""), 0);
    ASSERT_EQ(t.IndexCount(), 5);
    for (const char *tag : {"AUDIO", "FACILITY", "FILM", "MAIN", "ROOMNAME"}) {
        SCOPED_TRACE(tag);
        t.SetTagTo(tag, false);
        const std::vector<Pair> peer = perlWalk(dir.File("rooms.cdx"), tag);
        ASSERT_FALSE(peer.empty());
        // Each tag is checked by record sequence only, since walk always reads ROOMNAME while the
        // compared keys belong to the tag.
        EXPECT_EQ(recordsOf(walk(t, "ROOMNAME")), recordsOf(peer));
        EXPECT_EQ(recordsOf(walk(t, "ROOMNAME", true)), recordsOf(peer));
    }
    t.SetTagTo("ROOMNAME", false);
    const std::vector<Pair> want = bruteForce(t, "ROOMNAME");
    EXPECT_EQ(walk(t, "ROOMNAME"), want);
    t.SetExact(true);
    for (const Pair &p : want) {
        // Empty names are skipped; each remaining name must be found and land on a record holding
        // that name. With duplicates, any holder passes.
        if (p.first.empty()) continue;
        ASSERT_TRUE(t.Find(p.first)) << p.first;
        EXPECT_EQ(cutBlanks(t.FieldGet("ROOMNAME")), p.first);
    }
    EXPECT_FALSE(t.Find("zzz not there"));
}

TEST_F(CdxTest, IndexOnAddsAndReplacesTagsKeepingTheOthers)
{
    const std::string file = makeTable("a.dbf", {"NAME;C;12;0", "CODE;C;4;0", "NUM;N;8;2"});
    QDO_dBHandler t(file, false, true);
    std::mt19937 rng(9);
    for (int i = 0; i < 700; ++i) {
        t.BlankRecord();
        t.FieldPut("NAME", "name" + std::to_string(rng() % 500));
        t.FieldPut("CODE", std::to_string(rng() % 50));
        t.FloatPut("NUM", static_cast<double>(static_cast<int>(rng() % 20001) - 10000) / 100);
        t.AppendRecord();
    }
    t.IndexOn("a.cdx", "NAME", "NAME", "", 1, 0);
    // The first build already writes whole 512-byte blocks.
    const size_t firstSize = dir.ReadBytes("a.cdx").size();
    EXPECT_EQ(firstSize % 512, 0u);
    t.IndexOn("a.cdx", "CODE", "CODE", "", 1, 0);
    t.IndexOn("a.cdx", "NUM", "NUM", "", 1, 0);
    t.IndexOn("a.cdx", "code", "CODE", "", 1, 1);  // replaces CODE, descending
    ASSERT_EQ(t.OpenIndexes("a.cdx", "NAME"), 0);
    // Three tags, because "code" replaced CODE; SetTagTo("CODE") below therefore selects the
    // descending tag, so tag names match without regard to case.
    EXPECT_EQ(t.IndexCount(), 3);
    EXPECT_EQ(walk(t, "NAME"), bruteForce(t, "NAME"));
    EXPECT_EQ(perlWalk(dir.File("a.cdx"), "NAME"), bruteForce(t, "NAME"));
    t.SetTagTo("CODE", false);
    // Stored ascending, walked from the last key.
    EXPECT_EQ(walk(t, "CODE"), bruteForce(t, "CODE", true));
    std::vector<Pair> peerCode = perlWalk(dir.File("a.cdx"), "CODE");
    EXPECT_EQ(peerCode, bruteForce(t, "CODE"));
    t.SetTagTo("NUM", false);
    // NUM is compared as doubles, so the numeric order is checked rather than the order of the
    // formatted text, and equal values may come in any record order.
    std::vector<double> got, want;
    for (t.GoRecord(QDO_dBaseDBF::GoFirst); !t.Eof(); t.GoRecord(QDO_dBaseDBF::GoNext))
        got.push_back(t.FloatGet("NUM"));
    for (int r = 1; r <= t.RecordCount(); ++r) {
        t.GoRecord(r);
        want.push_back(t.FloatGet("NUM"));
    }
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
}

TEST_F(CdxTest, NumericKeysKeepNumericOrder)
{
    EXPECT_EQ(QDobjCDXTag::EncodeNumber(1.0), std::string("\xBF\xF0", 2));
    EXPECT_EQ(QDobjCDXTag::EncodeNumber(0.0), std::string("\x80", 1));
    // Only the first two bytes of -1.0's encoding are pinned.
    EXPECT_EQ(QDobjCDXTag::EncodeNumber(-1.0).substr(0, 2), std::string("\x40\x0F", 2));
    const std::vector<double> values = {-1.0, -1.01, -1e10, -0.5, 0, 0.25, 1, 1.01, 3e8, -3e-5};
    // For every pair, including negatives, byte comparison of the encodings must agree with < on
    // the doubles.
    for (double a : values)
        for (double b : values)
            EXPECT_EQ(a < b, QDobjCDXTag::EncodeNumber(a) < QDobjCDXTag::EncodeNumber(b))
                << a << " " << b;
    const std::string file = makeTable("n.dbf", {"NUM;N;10;2"});
    QDO_dBHandler t(file, false, true);
    for (double v : {-1.0, -1.01, 2.5, -100.0, 0.0, -1.0}) {
        t.BlankRecord();
        t.FloatPut("NUM", v);
        t.AppendRecord();
    }
    t.IndexOn("n.cdx", "NUM", "NUM", "", 1, 0);
    ASSERT_EQ(t.OpenIndexes("n.cdx", "NUM"), 0);
    std::vector<int> records;
    for (t.GoRecord(QDO_dBaseDBF::GoFirst); !t.Eof(); t.GoRecord(QDO_dBaseDBF::GoNext))
        records.push_back(t.RecNo());
    // Traced: -100 (4), -1.01 (2), -1.0 (1), -1.0 (6), 0 (5), 2.5 (3). The two -1.0 keys stay in
    // record order.
    EXPECT_EQ(records, (std::vector<int>{4, 2, 1, 6, 5, 3}));
    t.SetExact(true);
    // Seeking with the field's text finds the record holding that numeric key.
    ASSERT_TRUE(t.Find("-1.01"));
    EXPECT_EQ(t.RecNo(), 2);
}

TEST_F(CdxTest, RecordWritesKeepEveryTagInOrder)
{
    const std::string file = makeTable("u.dbf", {"NAME;C;30;0", "CODE;C;3;0"});
    QDO_dBHandler t(file, false, true);
    std::mt19937 rng(4);
    // Names are "N", 0..399, then up to 19 x's, at most 23 bytes, within NAME's width of 30.
    auto name = [&] { return "N" + std::to_string(rng() % 400) + std::string(rng() % 20, 'x'); };
    for (int i = 0; i < 30; ++i) {
        t.BlankRecord();
        t.FieldPut("NAME", name());
        t.FieldPut("CODE", std::to_string(rng() % 9));
        t.AppendRecord();
    }
    t.IndexOn("u.cdx", "NAME", "NAME", "", 1, 0);
    t.IndexOn("u.cdx", "CODE", "CODE", "", 1, 0);
    ASSERT_EQ(t.OpenIndexes("u.cdx", "NAME"), 0);
    for (int step = 0; step < 1500; ++step) {
        // The first 400 steps always append, forcing the tags to grow. After that, a third of the
        // steps append and the rest rewrite one field of a random record.
        if (step < 400 || rng() % 3 == 0) {
            t.BlankRecord();
            t.FieldPut("NAME", name());
            t.FieldPut("CODE", std::to_string(rng() % 9));
            t.AppendRecord();
        } else {
            const int r = 1 + static_cast<int>(rng() % static_cast<unsigned>(t.RecordCount()));
            t.GoRecord(r);
            if (rng() % 2)
                t.FieldPut("NAME", name());
            else
                t.FieldPut("CODE", std::to_string(rng() % 9));
            t.WriteRecord(r);
        }
        // Every 300th step (299, 599, ...) both tags are checked in full, NAME also walked
        // backwards.
        if (step % 300 == 299) {
            t.SetTagTo("NAME", false);
            ASSERT_EQ(walk(t, "NAME"), bruteForce(t, "NAME"));
            ASSERT_EQ(walk(t, "NAME", true), bruteForce(t, "NAME"));
            t.SetTagTo("CODE", false);
            ASSERT_EQ(walk(t, "CODE"), bruteForce(t, "CODE"));
        }
    }
    // Closed first, so Perl reads the file as written to disk.
    t.CloseIndexes();
    EXPECT_EQ(perlWalk(dir.File("u.cdx"), "NAME"), bruteForce(t, "NAME"));
    EXPECT_EQ(perlWalk(dir.File("u.cdx"), "CODE"), bruteForce(t, "CODE"));
    ASSERT_EQ(t.OpenIndexes("u.cdx", "NAME"), 0);
    t.SetExact(true);
    const std::vector<Pair> want = bruteForce(t, "NAME");
    for (size_t i = 0; i < want.size(); i += 13) {
        ASSERT_TRUE(t.Find(want[i].first)) << want[i].first;
        EXPECT_EQ(cutBlanks(t.FieldGet("NAME")), want[i].first);
    }
    // Reindex must keep both tags and rebuild the same order that upkeep kept.
    t.Reindex();
    EXPECT_EQ(t.IndexCount(), 2);
    EXPECT_EQ(walk(t, "NAME"), bruteForce(t, "NAME"));
    EXPECT_EQ(perlWalk(dir.File("u.cdx"), "CODE"), bruteForce(t, "CODE"));
}

TEST_F(CdxTest, ForConditionDecidesWhichRecordsHaveKeys)
{
    const std::string file = makeTable("f.dbf", {"NAME;C;10;0", "NUM;N;4;0"});
    QDO_dBHandler t(file, false, true);
    for (int i = 0; i < 60; ++i) {
        t.BlankRecord();
        // 7 and 60 share no factor, so the first 60 records get each of K0..K59 exactly once, out
        // of order.
        t.FieldPut("NAME", "K" + std::to_string((i * 7) % 60));
        // NUM cycles 0, 1, 2, so 40 of the 60 records pass "NUM > 0" at first.
        t.FloatPut("NUM", i % 3);
        t.AppendRecord();
    }
    t.IndexOn("f.cdx", "POS", "NAME", "NUM > 0", 1, 0);
    ASSERT_EQ(t.OpenIndexes("f.cdx", "POS"), 0);
    EXPECT_EQ(t.ControllingTag()->ForExpression(), "NUM > 0");
    // Recomputed from the records on each call, so it follows the edits below.
    auto wanted = [&] {
        std::vector<Pair> all;
        for (int r = 1; r <= t.RecordCount(); ++r) {
            t.GoRecord(r);
            if (t.FloatGet("NUM") > 0) all.emplace_back(cutBlanks(t.FieldGet("NAME")), r);
        }
        std::sort(all.begin(), all.end());
        return all;
    };
    EXPECT_EQ(walk(t, "NAME"), wanted());
    // A record whose condition turns false loses its key, and gets it back.
    std::mt19937 rng(2);
    // Random edits flip NUM across 0 and reuse names from K0..K89, so records enter and leave the
    // tag and also share keys.
    for (int step = 0; step < 300; ++step) {
        const int r = 1 + static_cast<int>(rng() % 60);
        t.GoRecord(r);
        if (rng() % 2)
            t.FloatPut("NUM", rng() % 3);
        else
            t.FieldPut("NAME", "K" + std::to_string(rng() % 90));
        t.WriteRecord(r);
    }
    t.BlankRecord();
    t.FieldPut("NAME", "NEW");
    t.AppendRecord();  // NUM 0: no key
    EXPECT_EQ(walk(t, "NAME"), wanted());
    t.CloseIndexes();
    EXPECT_EQ(perlWalk(dir.File("f.cdx"), "POS"), wanted());
    ASSERT_EQ(t.OpenIndexes("f.cdx", "POS"), 0);
    t.Reindex();
    EXPECT_EQ(walk(t, "NAME"), wanted());
}

TEST_F(CdxTest, ProductionFlagIsSetOnlyByAReadWriteOpen)
{
    const std::string file = makeTable("p.dbf", {"NAME;C;10;0"});
    {
        QDO_dBHandler t(file, false, true);
        t.BlankRecord();
        t.FieldPut("NAME", "A");
        t.AppendRecord();
        t.IndexOn("p.cdx", "NAME", "NAME", "", 1, 0);
    }
    // IndexOn's own open is read-write: undo its flag to test the opens.
    std::string bytes = dir.ReadBytes("p.dbf");
    // The whole of byte 28 is cleared; the checks below look only at its low bit.
    bytes[28] = 0;
    dir.WriteBytes("p.dbf", bytes);
    {
        QDO_dBHandler t(file, false, false);
        ASSERT_EQ(t.OpenIndexes("p.cdx", "NAME"), 0);
    }
    // The read-only open must leave every byte of the table unchanged.
    EXPECT_EQ(dir.ReadBytes("p.dbf"), bytes);
    {
        QDO_dBHandler t(file, false, true);
        ASSERT_EQ(t.OpenIndexes("p.cdx", "NAME"), 0);
    }
    // The read-write open sets the low bit of byte 28 again.
    EXPECT_EQ(dir.ReadBytes("p.dbf")[28] & 1, 1);
}

TEST_F(CdxTest, CorruptedFilesAreRefused)
{
    const std::string file = makeTable("b.dbf", {"NAME;C;10;0"});
    {
        QDO_dBHandler t(file, false, true);
        for (const char *n : {"A", "B", "C"}) {
            t.BlankRecord();
            t.FieldPut("NAME", n);
            t.AppendRecord();
        }
        t.IndexOn("b.cdx", "NAME", "NAME", "", 1, 0);
    }
    const std::string good = dir.ReadBytes("b.cdx");
    // At least six 512-byte blocks, so every damaged offset below lies inside the file.
    ASSERT_GE(good.size(), 3072u);
    struct Damage {
        size_t at;
        uint8_t value;
    };
    // Directory root, key length, a leaf's entry size and bits, a tag root.
    for (Damage d :
         {Damage{1, 0x7F}, Damage{12, 0xF1}, Damage{1024 + 23, 9}, Damage{1024 + 20, 40},
          Damage{1024 + 2, 0xFF}, Damage{1536 + 2, 0x7F}, Damage{2560, 0}, Damage{2560 + 23, 1}}) {
        std::string bad = good;
        // Each pass damages a fresh copy of the good file, so only one byte differs at a time.
        bad[d.at] = static_cast<char>(d.value);
        dir.WriteBytes("b.cdx", bad);
        // A new handler per damage, so no state from an earlier damaged file carries over.
        QDO_dBHandler t(file, false, false);
        try {
            // The return value is not checked: the damage must either throw, or leave a file that
            // still walks all three keys.
            t.OpenIndexes("b.cdx", "NAME");
            t.GoRecord(QDO_dBaseDBF::GoFirst);
            t.Find("B");
            // Damage that leaves a readable file must still give the keys.
            EXPECT_EQ(walk(t, "NAME").size(), 3u) << "damage at " << d.at;
        } catch (const ECorvelError &e) {
            // Only ECorvelError is caught, and its message must say "is corrupted"; any other
            // exception escapes and fails the test.
            EXPECT_NE(std::string(e.what()).find("is corrupted"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
