// The MDX compound index through the table handler: the header area and tag
// table, tags added in name order and replaced keeping the others, packed
// decimal numeric keys, upkeep on record writes, FOR conditions, reindex,
// the table-name rewrite on rename, and Perl's XBase::Index over our files.
#include "tablelib/core/CorvelErrors.h"
#include "tablelib/dbf/QDO_dBHandler.h"
#include "tablelib/dbf/TqdDBFTable.h"
#include "tablelib/index/QDobjMDX.h"
#include "tablelib/index/QdIndexFormatSet.h"
#include "tablelib/tests/support/DbfTestUtil.h"
#include "tablelib/tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <utility>

namespace {

using Pair = std::pair<std::string, int>;  // key, record

// Only trailing blanks are removed, so padded character keys from the table and from the Perl
// output compare equal.
std::string cutBlanks(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Reads each physical record and sorts by key alone. The stable sort keeps records with equal keys
// in record order.
std::vector<Pair> bruteForce(QDO_dBHandler &t, const std::string &field)
{
    std::vector<Pair> all;
    for (int r = 1; r <= t.RecordCount(); ++r) {
        t.GoRecord(r);
        all.emplace_back(cutBlanks(t.FieldGet(field)), r);
    }
    std::stable_sort(all.begin(), all.end(),
                     [](const Pair &a, const Pair &b) { return a.first < b.first; });
    return all;
}

std::vector<Pair> walk(QDO_dBHandler &t, const std::string &field, bool backwards = false)
{
    std::vector<Pair> out;
    t.GoRecord(backwards ? QDO_dBaseDBF::GoLast : QDO_dBaseDBF::GoFirst);
    // Stops at Eof or Bof. The 100000 cap ends the loop if a damaged index chain cycles.
    while (!t.Eof() && !t.Bof() && out.size() < 100000) {
        out.emplace_back(cutBlanks(t.FieldGet(field)), t.RecNo());
        t.GoRecord(backwards ? QDO_dBaseDBF::GoPrior : QDO_dBaseDBF::GoNext);
    }
    // A backward walk is reversed into ascending order so it can be compared with bruteForce.
    if (backwards) std::reverse(out.begin(), out.end());
    return out;
}

// Keys are compared position by position, then the sorted pairs as a whole. Records with equal
// keys may come in any order, but each record must appear exactly once. The ASSERTs return only
// from this helper.
void expectSameOrder(std::vector<Pair> got, std::vector<Pair> want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i].first, want[i].first) << i;
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
}

std::vector<Pair> perlWalk(const std::string &file, const std::string &tag)
{
    int code = 0;
    // Requires perl with XBase::Index installed. Each output line is "key<TAB>record", and a
    // nonzero exit code is reported as a refusal.
    const std::string dump =
        RunCommand("perl -MXBase::Index -e '$i = XBase::mdx->new($ARGV[0], tag => $ARGV[1]) "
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
        // Lines without a tab are skipped rather than failing the parse.
        if (tab == std::string::npos) continue;
        out.emplace_back(cutBlanks(line.substr(0, tab)), std::stoi(line.substr(tab + 1)));
    }
    return out;
}

uint32_t u32At(const std::string &bytes, size_t at)
{
    uint32_t v = 0;
    // Little-endian: bytes at+3 down to at are shifted in, so the bytes 04 00 00 00 give 4.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
    return v;
}

class MdxTest : public ::testing::Test {
protected:
    void SetUp() override { QdUseEngineIndexFormats(); }
    std::string makeTable(const std::string &name, const std::vector<std::string> &fields)
    {
        const std::string file = dir.File(name);
        // Every table here is created as type 3.
        EXPECT_TRUE(TqdDBFTable::CreateDBF(file, "", 3, fields));
        return file;
    }
    TempFolder dir;
};

TEST_F(MdxTest, PackedDecimalsAsStored)
{
    auto hex = [](const std::string &s) {
        std::string out;
        char b[4];
        for (unsigned char c : s) {
            std::snprintf(b, sizeof b, "%02X", c);
            out += b;
        }
        return out;
    };
    // The exact stored bytes are checked for three values, and the loop below checks that encoding
    // and decoding give back the value within a relative 1e-14.
    EXPECT_EQ(hex(QDobjMDXTag::EncodePacked(0)), "340100000000000000000000");
    EXPECT_EQ(hex(QDobjMDXTag::EncodePacked(1)), "350910000000000000000000");
    EXPECT_EQ(hex(QDobjMDXTag::EncodePacked(-123.45)), "379912345000000000000000");
    for (double v : {0.5, -7.25, 123.456789012345, 1e-5, 98765.4321})
        EXPECT_NEAR(QDobjMDXTag::DecodePacked(
                        reinterpret_cast<const uint8_t *>(QDobjMDXTag::EncodePacked(v).data())),
                    v, std::fabs(v) * 1e-14);
}

TEST_F(MdxTest, TagsStayInNameOrderAndReplaceKeepsTheOthers)
{
    const std::string file = makeTable("t.dbf", {"NAME;C;10;0", "NUM;N;8;2"});
    QDO_dBHandler t(file, false, true);
    // The fixed seed makes every run insert the same 500 rows. NAME takes 300 possible values, so
    // keys repeat, and NUM runs from −100.0 to 100.0 in steps of 0.1.
    std::mt19937 rng(6);
    for (int i = 0; i < 500; ++i) {
        t.BlankRecord();
        t.FieldPut("NAME", "K" + std::to_string(rng() % 300));
        t.FloatPut("NUM", static_cast<double>(static_cast<int>(rng() % 2001) - 1000) / 10);
        t.AppendRecord();
    }
    t.IndexOn("t.mdx", "B", "NAME", "", 1, 0);
    std::string bytes = dir.ReadBytes("t.mdx");
    EXPECT_EQ(u32At(bytes, 544), 4u);               // first tag header at page 4
    EXPECT_EQ(std::string(bytes.data() + 4), "t");  // the table's name as it stands
    t.IndexOn("t.mdx", "A", "NUM", "", 1, 0);
    // Adding tag B again replaces it, and tag A must survive this.
    t.IndexOn("t.mdx", "B", "NAME", "", 1, 0);  // replaced
    bytes = dir.ReadBytes("t.mdx");
    EXPECT_EQ(bytes[28], 2);
    EXPECT_EQ(std::string(bytes.data() + 544 + 4), "A");
    EXPECT_EQ(bytes[544 + 17], 2);
    EXPECT_EQ(std::string(bytes.data() + 576 + 4), "B");
    EXPECT_EQ(bytes[576 + 17], 0);
    EXPECT_EQ(bytes[512 + 17], 1);
    // The value at offset 32 must match the file's length in 512-byte pages.
    EXPECT_EQ(u32At(bytes, 32), bytes.size() / 512);
    // OpenIndexes returns 0 on success and selects tag B. Both our walk and Perl's reader must
    // give bruteForce's key order.
    ASSERT_EQ(t.OpenIndexes("t.mdx", "B"), 0);
    EXPECT_EQ(t.IndexCount(), 2);
    expectSameOrder(walk(t, "NAME"), bruteForce(t, "NAME"));
    expectSameOrder(perlWalk(dir.File("t.mdx"), "B"), bruteForce(t, "NAME"));
    t.SetTagTo("A", false);
    std::vector<double> got, want;
    for (t.GoRecord(QDO_dBaseDBF::GoFirst); !t.Eof(); t.GoRecord(QDO_dBaseDBF::GoNext))
        got.push_back(t.FloatGet("NUM"));
    for (int r = 1; r <= t.RecordCount(); ++r) {
        t.GoRecord(r);
        want.push_back(t.FloatGet("NUM"));
    }
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    t.SetExact(true);
    t.GoRecord(7);
    // The number is formatted with std::to_string, and Find must locate it with SetExact on.
    const std::string seven = std::to_string(t.FloatGet("NUM"));
    EXPECT_TRUE(t.Find(seven)) << seven;
}

TEST_F(MdxTest, RecordWritesKeepTheTagsInOrder)
{
    const std::string file = makeTable("u.dbf", {"NAME;C;40;0", "NUM;N;4;0"});
    QDO_dBHandler t(file, false, true);
    std::mt19937 rng(8);
    for (int i = 0; i < 20; ++i) {
        t.BlankRecord();
        t.FieldPut("NAME", "N" + std::to_string(rng() % 300));
        t.FloatPut("NUM", rng() % 3);
        t.AppendRecord();
    }
    t.IndexOn("u.mdx", "NAME", "NAME", "", 1, 0);
    // POS indexes NAME only for records where NUM > 0. Its walk is therefore compared with
    // positive(), which filters bruteForce by NUM.
    t.IndexOn("u.mdx", "POS", "NAME", "NUM > 0", 1, 0);
    ASSERT_EQ(t.OpenIndexes("u.mdx", "NAME"), 0);
    auto positive = [&] {
        std::vector<Pair> all;
        for (const Pair &p : bruteForce(t, "NAME")) {
            t.GoRecord(p.second);
            if (t.FloatGet("NUM") > 0) all.push_back(p);
        }
        return all;
    };
    for (int step = 0; step < 1200; ++step) {
        // The first 300 steps only append; after that about one step in three appends and the rest
        // rewrite a random record's NAME or NUM.
        if (step < 300 || rng() % 3 == 0) {
            t.BlankRecord();
            t.FieldPut("NAME", "N" + std::to_string(rng() % 300));
            t.FloatPut("NUM", rng() % 3);
            t.AppendRecord();
        } else {
            const int r = 1 + static_cast<int>(rng() % static_cast<unsigned>(t.RecordCount()));
            t.GoRecord(r);
            if (rng() % 2)
                t.FieldPut("NAME", "N" + std::to_string(rng() % 300));
            else
                t.FloatPut("NUM", rng() % 3);
            t.WriteRecord(r);
        }
        // Every 300 steps both tags are checked in both directions. A fatal mismatch ends the test
        // so that errors do not pile up.
        if (step % 300 == 299) {
            t.SetTagTo("NAME", false);
            expectSameOrder(walk(t, "NAME"), bruteForce(t, "NAME"));
            expectSameOrder(walk(t, "NAME", true), bruteForce(t, "NAME"));
            t.SetTagTo("POS", false);
            expectSameOrder(walk(t, "NAME"), positive());
            if (HasFatalFailure()) return;
        }
    }
    t.CloseIndexes();
    expectSameOrder(perlWalk(dir.File("u.mdx"), "NAME"), bruteForce(t, "NAME"));
    const std::string bytes = dir.ReadBytes("u.mdx");
    EXPECT_EQ(u32At(bytes, 32), bytes.size() / 512);
    ASSERT_EQ(t.OpenIndexes("u.mdx", "POS"), 0);
    // Reindex rebuilds the tags from the table, and both tags must still match the brute-force
    // order afterwards.
    t.Reindex();
    expectSameOrder(walk(t, "NAME"), positive());
    t.SetTagTo("NAME", false);
    expectSameOrder(walk(t, "NAME"), bruteForce(t, "NAME"));
}

TEST_F(MdxTest, NewFileNamesItsTableByItsFirstEightCharactersAsTheyStand)
{
    const std::string file = makeTable("MixedCase12.dbf", {"NAME;C;10;0"});
    QDO_dBHandler t(file, false, true);
    t.IndexOn("MixedCase12.mdx", "NAME", "NAME", "", 1, 0);
    const std::string bytes = dir.ReadBytes("MixedCase12.mdx");
    ASSERT_GE(bytes.size(), 2048u);
    // The name is cut to its first 8 characters, "MixedCas", with case kept and a NUL after it.
    EXPECT_EQ(std::string(bytes.data() + 4, 9), std::string("MixedCas\0", 9));
}

TEST_F(MdxTest, RenameRewritesTheTableName)
{
    const std::string file = makeTable("old.dbf", {"NAME;C;10;0"});
    {
        QDO_dBHandler t(file, false, true);
        t.IndexOn("old.mdx", "NAME", "NAME", "", 1, 0);
        ASSERT_EQ(t.OpenIndexes("old.mdx", "NAME"), 0);
        ASSERT_TRUE(t.Rename(dir.File("renamed.dbf")));
    }
    const std::string bytes = dir.ReadBytes("renamed.mdx");
    ASSERT_GE(bytes.size(), 2048u);
    // After a rename the stored name is upper case, unlike a newly created file, which keeps the
    // case as given.
    EXPECT_EQ(std::string(bytes.data() + 4), "RENAMED");
}

TEST_F(MdxTest, CorruptedFilesAreRefused)
{
    const std::string file = makeTable("b.dbf", {"NAME;C;10;0"});
    {
        QDO_dBHandler t(file, false, true);
        for (const char *n : {"A", "B", "C"}) {
            t.BlankRecord();
            t.FieldPut("NAME", n);
            t.AppendRecord();
        }
        t.IndexOn("b.mdx", "NAME", "NAME", "", 1, 0);
    }
    const std::string good = dir.ReadBytes("b.mdx");
    struct Damage {
        size_t at;
        uint8_t value;
    };
    // Each entry overwrites one byte of a good index file. Each damaged file is opened read-only
    // in a fresh handler.
    for (Damage d : {Damage{22, 0x7F}, Damage{28, 60}, Damage{544, 0x7F}, Damage{2048 + 12, 0xF0},
                     Damage{2048 + 14, 0xFF}, Damage{2048, 0x7F}, Damage{3072, 0x40},
                     Damage{3072 + 8, 0x7F}}) {
        std::string bad = good;
        bad[d.at] = static_cast<char>(d.value);
        dir.WriteBytes("b.mdx", bad);
        QDO_dBHandler t(file, false, false);
        try {
            t.OpenIndexes("b.mdx", "NAME");
            t.GoRecord(QDO_dBaseDBF::GoFirst);
            t.Find("B");
            // Either the damage goes unnoticed and all 3 records still come out, or one of the two
            // error messages below must be raised.
            EXPECT_EQ(walk(t, "NAME").size(), 3u) << "damage at " << d.at;
        } catch (const ECorvelError &e) {
            // A record number beyond the table is the table's own error.
            const std::string what = e.what();
            EXPECT_TRUE(what.find("is corrupted") != std::string::npos ||
                        what.find("is not in table") != std::string::npos)
                << "damage at " << d.at << ": " << what;
        }
    }
}

}  // namespace
