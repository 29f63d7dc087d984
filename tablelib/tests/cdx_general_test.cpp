// CDX tags in the GENERAL collation (IndexOn orders 7 and 8): case and
// accents rank below the letters, expansions (AE, SS) equal their letters,
// CP949 text takes the weights of its bytes. The expected orders below are
// read off the collation's weight tables by hand.
#include "tablelib/dbf/QDO_dBHandler.h"
#include "tablelib/dbf/TqdDBFTable.h"
#include "tablelib/index/QdGeneralCollation.h"
#include "tablelib/index/QdIndexFormatSet.h"
#include "tablelib/tests/support/DbfTestUtil.h"
#include "tablelib/tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <sstream>

namespace {

std::string cutBlanks(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string hex(std::string_view bytes)
{
    static const char *digits = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        out += digits[static_cast<uint8_t>(c) >> 4];
        out += digits[static_cast<uint8_t>(c) & 15];
    }
    return out;
}

// Texts in collation order; the texts of one group have equal keys. Each
// comment gives the key: primary weights, then the secondary codes (F0h and
// up) up to the last one above F0h.
const std::vector<std::vector<std::string>> Ranked = {
    {""},                                   // (empty)
    {"\xB0\xA1"},                           // CP949 GA: 48 3B
    {"\xB4\xD9"},                           // CP949 DA: 4A 78 F2
    {"10"},                                 // 57 56
    {"1abc"},                               // 57 60 61 62
    {"\xB3\xAA"},                           // CP949 NA: 59 44
    {"9"},                                  // 5F
    {"a"},                                  // 60
    {"a b"},                                // 60 11 61
    {"a/"},                                 // 60 20: ends in a weight equal to a blank
    {"ab"},                                 // 60 61
    {"abc", "ABC", "Abc"},                  // 60 61 62
    {"\341bc", "\301BC", "\301bc"},         // a acute (octal 341, 301): 60 61 62 F1
    {"\340bc"},                             // a grave: 60 61 62 F2
    {"abd"},                                // 60 61 64
    {"aeb", "\346b", "AEB"},                // ae ligature expands: 60 66 61
    {"ass", "a\337"},                       // sharp s at the end: 60 76 76
    {"cn"},                                 // 62 70
    {"\xC7\xD1\xB0\xAD"},                   // CP949 HANGANG: 62 70 48 1E F7 F5
    {"Cnh"},                                // 62 70 69
    {"s\341"},                              // 76 60 F0 F1
    {"strasse", "stra\337e", "Stra\337e"},  // sharp s expands: 76 77 75 60 76 76 66
    {"zoe"},                                // 7E 72 66
    {"zo\353"},                             // 7E 72 66 F0 F4
};

int rankOf(const std::string &text)
{
    for (size_t g = 0; g < Ranked.size(); ++g)
        for (const std::string &t : Ranked[g])
            if (t == text) return static_cast<int>(g);
    ADD_FAILURE() << "text not in the table: " << hex(text);
    return -1;
}

using Pair = std::pair<std::string, int>;

std::vector<Pair> walk(QDO_dBHandler &t, bool backwards = false)
{
    std::vector<Pair> out;
    t.GoRecord(backwards ? QDO_dBaseDBF::GoLast : QDO_dBaseDBF::GoFirst);
    while (!t.Eof() && !t.Bof() && out.size() < 1000000) {
        out.emplace_back(cutBlanks(t.FieldGet("NAME")), t.RecNo());
        t.GoRecord(backwards ? QDO_dBaseDBF::GoPrior : QDO_dBaseDBF::GoNext);
    }
    if (backwards) std::reverse(out.begin(), out.end());
    return out;
}

// The table's records in the order of the hand-made ranks, equal keys by
// record number.
std::vector<Pair> rankedOrder(QDO_dBHandler &t, bool descending = false)
{
    std::vector<std::pair<std::pair<int, int>, std::string>> all;
    for (int r = 1; r <= t.RecordCount(); ++r) {
        t.GoRecord(r);
        const std::string text = cutBlanks(t.FieldGet("NAME"));
        all.push_back({{rankOf(text), r}, text});
    }
    std::sort(all.begin(), all.end());
    std::vector<Pair> out;
    for (const auto &[rank, text] : all) out.emplace_back(text, rank.second);
    if (descending) {
        // Descending: groups reversed, records within a group as well.
        std::reverse(out.begin(), out.end());
    }
    return out;
}

// Keys (as hex of the stored bytes) and records of a tag as Perl's
// XBase::Index reads them: it knows nothing of the collation and gives the
// bytes as stored.
std::vector<Pair> perlWalk(const std::string &file, const std::string &tag)
{
    int code = 0;
    const std::string dump = RunCommand(
        "perl -MXBase::Index -e '$i = XBase::cdx->new($ARGV[0], type => \"C\", tag => $ARGV[1]) "
        "or die XBase::Index->errstr; $i->prepare_select; "
        "while (($k,$v)=$i->fetch){print unpack(\"H*\", $k), \"\\t$v\\n\"}' " +
            file + " " + tag,
        code);
    EXPECT_EQ(code, 0) << "XBase::Index refused " << file << " tag " << tag;
    std::vector<Pair> out;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        out.emplace_back(line.substr(0, tab), std::stoi(line.substr(tab + 1)));
    }
    return out;
}

std::vector<int> recordsOf(const std::vector<Pair> &pairs)
{
    std::vector<int> out;
    for (const Pair &p : pairs) out.push_back(p.second);
    return out;
}

class CdxGeneralTest : public ::testing::Test {
protected:
    void SetUp() override { QdUseEngineIndexFormats(); }
    std::string makeTable(const std::string &name)
    {
        const std::string file = dir.File(name);
        EXPECT_TRUE(TqdDBFTable::CreateDBF(file, "", 3, {"NAME;C;12;0", "N;N;6;0"}));
        return file;
    }
    void append(QDO_dBHandler &t, const std::string &text)
    {
        t.BlankRecord();
        t.FieldPut("NAME", text);
        t.FloatPut("N", t.RecordCount() + 1);
        t.AppendRecord();
    }
    TempFolder dir;
};

TEST_F(CdxGeneralTest, KeysFollowTheWeightTables)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"abc", "606162"},
        {"ABC", "606162"},
        {"\341bc", "606162f1"},
        {"s\xE1", "7660f0f1"},
        {"\346b", "606661"},
        {"stra\337e", "76777560767666"},
        {"\xC7\xD1\xB0\xAD", "6270481ef7f5"},
        {"a/", "6020"},
        {"\x8C", "7266"},  // OE ligature: two letters, their secondaries end in F0h
        {"\xDE", "7769"},  // thorn: TH without secondaries
        {"\x9F", "7df4"},  // Y diaeresis
    };
    for (const auto &[text, key] : cases) EXPECT_EQ(hex(QdGeneralKey(text)), key) << hex(text);

    // Stored form: the trailing run from F0h up loses its high nibble and
    // comes back when read; a key without one is stored as it is.
    const std::vector<std::pair<std::string, std::string>> stored = {
        {"7660f0f1", "76600001"}, {"606162f1", "60616201"}, {"6020", "6020"}, {"60", "60"}};
    for (const auto &[key, disk] : stored) {
        std::string bytes;
        for (size_t i = 0; i < key.size(); i += 2)
            bytes += static_cast<char>(std::stoi(key.substr(i, 2), nullptr, 16));
        QdGeneralToStored(bytes);
        EXPECT_EQ(hex(bytes), disk);
        QdGeneralFromStored(bytes);
        EXPECT_EQ(hex(bytes), key);
    }
}

TEST_F(CdxGeneralTest, TagWalksSeeksAndKeepsUpInCollationOrder)
{
    const std::string file = makeTable("g.dbf");
    QDO_dBHandler t(file, false, true);
    // Every text once, in an order unlike the collation's.
    std::vector<std::string> texts;
    for (const auto &group : Ranked)
        for (const std::string &text : group) texts.push_back(text);
    std::mt19937 rng(14);
    std::shuffle(texts.begin(), texts.end(), rng);
    const size_t half = texts.size() / 2;
    for (size_t i = 0; i < half; ++i) append(t, texts[i]);
    t.IndexOn("g.cdx", "NAME", "NAME", "", 1, 7);
    t.IndexOn("g.cdx", "NAMED", "NAME", "", 1, 8);
    t.IndexOn("g.cdx", "PLAIN", "NAME", "", 1, 0);

    // Header: signature 2 and the collation's name; key length twice the text.
    const std::string bytes = dir.ReadBytes("g.cdx");
    ASSERT_EQ(t.OpenIndexes("g.cdx", "NAME"), 0);
    EXPECT_EQ(walk(t), rankedOrder(t));
    {
        size_t general = 0, machine = 0;
        for (size_t off = 1024; off + 1024 <= bytes.size(); off += 512) {
            const std::string expr = bytes.substr(off + 512, 5);
            if (expr != std::string("NAME\0", 5) || bytes[off + 14] != '\x60') continue;
            EXPECT_EQ(static_cast<uint8_t>(bytes[off + 12]) +
                          256 * static_cast<uint8_t>(bytes[off + 13]),
                      bytes[off + 15] == 2 ? 24 : 12);
            if (bytes[off + 15] == 2) {
                EXPECT_EQ(bytes.substr(off + 494, 8), std::string("GENERAL\0", 8));
                ++general;
            } else {
                EXPECT_EQ(bytes.substr(off + 494, 8), std::string(8, '\0'));
                ++machine;
            }
        }
        EXPECT_EQ(general, 2u);
        EXPECT_EQ(machine, 1u);
    }

    // The rest by appends, then edits that move records between groups.
    for (size_t i = half; i < texts.size(); ++i) append(t, texts[i]);
    EXPECT_EQ(walk(t), rankedOrder(t));
    for (const auto &[record, text] : std::vector<std::pair<int, std::string>>{
             {2, "zo\xEB"}, {5, "ABC"}, {7, "\xB0\xA1"}, {9, "a/"}}) {
        t.GoRecord(record);
        t.FieldPut("NAME", text);
        t.WriteRecord(record);
    }
    const std::vector<Pair> want = rankedOrder(t);
    EXPECT_EQ(walk(t), want);
    EXPECT_EQ(walk(t, true), want);

    // Seeks take the same translation: any text of a group finds it, case
    // and the ligatures included.
    t.SetExact(true);
    std::vector<bool> present(Ranked.size());
    for (const Pair &p : want) present[static_cast<size_t>(rankOf(p.first))] = true;
    for (const auto &group : Ranked) {
        if (group[0].empty()) continue;
        if (!present[static_cast<size_t>(rankOf(group[0]))]) {
            EXPECT_FALSE(t.Find(group[0])) << hex(group[0]);
            continue;
        }
        for (const std::string &text : group) {
            ASSERT_TRUE(t.Find(text)) << hex(text);
            EXPECT_EQ(rankOf(cutBlanks(t.FieldGet("NAME"))), rankOf(group[0])) << hex(text);
        }
    }
    EXPECT_FALSE(t.Find("sa"));   // the accent is part of the key
    EXPECT_FALSE(t.Find("a//"));  // a weight-20h ending is not a blank
    t.SetExact(false);
    ASSERT_TRUE(t.Find("STR"));  // a prefix of primary weights
    EXPECT_EQ(rankOf(cutBlanks(t.FieldGet("NAME"))), rankOf("strasse"));

    // The descending tag walks the other way; the MACHINE tag by plain bytes.
    t.SetTagTo("NAMED", false);
    EXPECT_EQ(walk(t), rankedOrder(t, true));
    t.SetTagTo("PLAIN", false);
    std::vector<Pair> plain = rankedOrder(t);
    std::sort(plain.begin(), plain.end());
    EXPECT_EQ(walk(t), plain);

    // Reopened: the collation comes from the header.
    t.CloseIndexes();
    ASSERT_EQ(t.OpenIndexes("g.cdx", "NAME"), 0);
    EXPECT_EQ(walk(t), want);
    t.SetExact(true);
    ASSERT_TRUE(t.Find("STRASSE"));
    append(t, "Stra\337e");
    append(t, "\301bc");
    append(t, "\xC7\xD1\xB0\xAD");
    append(t, "\346b");
    append(t, "s\341");
    append(t, "zo\353");
    append(t, "a/");
    append(t, "a\337");
    EXPECT_EQ(walk(t), rankedOrder(t));

    // Perl's reader walks the same records and sees the stored bytes.
    t.CloseIndexes();
    const std::vector<Pair> peer = perlWalk(dir.File("g.cdx"), "NAME");
    EXPECT_EQ(recordsOf(peer), recordsOf(rankedOrder(t)));
    std::map<std::string, std::string> storedOf;
    for (const Pair &p : peer) {
        t.GoRecord(p.second);
        storedOf[cutBlanks(t.FieldGet("NAME"))] = p.first;
    }
    EXPECT_EQ(storedOf["s\xE1"], "76600001");
    EXPECT_EQ(storedOf["zo\xEB"], "7e72660004");
    EXPECT_EQ(storedOf["\xC7\xD1\xB0\xAD"], "6270481e0705");
    EXPECT_EQ(storedOf["a/"], "6020");
    EXPECT_EQ(storedOf["\346b"], "606661");
    EXPECT_EQ(storedOf["a\337"], "607676");

    // A rebuild gives the same order.
    ASSERT_EQ(t.OpenIndexes("g.cdx", "NAME"), 0);
    t.Reindex();
    EXPECT_EQ(walk(t), rankedOrder(t));
}

TEST_F(CdxGeneralTest, UpkeepAgreesWithTheBuildAcrossSplits)
{
    // Many records of mixed-case, accented and CP949 texts: the tree built
    // at once and the tree kept up record by record hold the same order.
    const std::string file = makeTable("m.dbf");
    QDO_dBHandler t(file, false, true);
    const std::vector<std::string> pieces = {"a",        "A",        "\xE1", "\xC0", "b", "e",
                                             "\xE9",     "s",        "\xDF", "/",    " ", "1",
                                             "\xB0\xA1", "\xC7\xD1", "o",    "\xF6", "z", "\xE6"};
    std::mt19937 rng(5);
    auto text = [&] {
        std::string s;
        while (s.size() < 10) {
            const std::string &p = pieces[rng() % pieces.size()];
            if (s.size() + p.size() > 12) break;
            s += p;
        }
        return s;
    };
    for (int i = 0; i < 400; ++i) append(t, text());
    t.IndexOn("m.cdx", "NAME", "NAME", "", 1, 7);
    ASSERT_EQ(t.OpenIndexes("m.cdx", "NAME"), 0);
    for (int step = 0; step < 3000; ++step) {
        if (step % 3 != 0) {
            append(t, text());
        } else {
            const int r = 1 + static_cast<int>(rng() % static_cast<unsigned>(t.RecordCount()));
            t.GoRecord(r);
            t.FieldPut("NAME", text());
            t.WriteRecord(r);
        }
    }
    const std::vector<Pair> kept = walk(t);
    ASSERT_EQ(kept.size(), static_cast<size_t>(t.RecordCount()));
    // In order of the keys, equal keys by record.
    for (size_t i = 1; i < kept.size(); ++i) {
        const std::string a = QdGeneralKey(kept[i - 1].first), b = QdGeneralKey(kept[i].first);
        ASSERT_TRUE(a < b || (a == b && kept[i - 1].second < kept[i].second)) << i;
    }
    t.SetExact(true);
    for (size_t i = 0; i < kept.size(); i += 37) {
        if (kept[i].first.empty()) continue;
        ASSERT_TRUE(t.Find(kept[i].first)) << hex(kept[i].first);
        EXPECT_EQ(QdGeneralKey(cutBlanks(t.FieldGet("NAME"))), QdGeneralKey(kept[i].first));
    }
    t.Reindex();
    EXPECT_EQ(walk(t), kept);
    t.CloseIndexes();
    EXPECT_EQ(recordsOf(perlWalk(dir.File("m.cdx"), "NAME")), recordsOf(kept));
}

TEST_F(CdxGeneralTest, OtherFormatsBuildTheirUsualKeysForTheGeneralOrders)
{
    const std::string file = makeTable("o.dbf");
    QDO_dBHandler t(file, false, true);
    for (const char *text : {"b", "B", "a", "\xE1", "A"}) append(t, text);
    for (const auto &[index, tag] : std::vector<std::pair<std::string, std::string>>{
             {"o.ndx", "O"}, {"o.ntx", "O"}, {"o.mdx", "NAME"}}) {
        SCOPED_TRACE(index);
        t.IndexOn(index, "NAME", "NAME", "", 1, 7);
        ASSERT_EQ(t.OpenIndexes(index, tag), 0);
        // Plain byte order: A B a b, then the accented letter.
        std::vector<int> records;
        for (const Pair &p : walk(t)) records.push_back(p.second);
        EXPECT_EQ(records, (std::vector<int>{5, 2, 3, 1, 4}));
        t.CloseIndexes();
    }
}

}  // namespace
