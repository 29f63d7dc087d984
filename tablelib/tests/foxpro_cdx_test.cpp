// Compound indexes that Visual FoxPro wrote: tags on integer (I) fields and
// on a 50-byte character field, keys named by long field names (their
// database container beside them). Every tag opens, walks in the order of
// its keys (checked against a sort of the table and against Perl's
// XBase::Index), seeks, and stays in order through appends and key changes.
#include "tablelib/dbf/QDO_dBHandler.h"
#include "tablelib/index/QdIndexFormatSet.h"
#include "tablelib/tests/support/DbfTestUtil.h"
#include "tablelib/tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

const std::string Data = std::string(USTRAVI_SOURCE_DIR) + "/tablelib/tests/data/foxprodb/";

struct FoxTag {
    const char *table;  // base name; the files are .dbf, .CDX and maybe .FPT
    const char *tag;
    const char *field;  // the field the key expression names
    bool integer;       // an integer field, else a character one
};

void PrintTo(const FoxTag &t, std::ostream *os)
{
    *os << t.table << " " << t.tag;
}

std::string cutBlanks(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

class FoxproCdxTest : public ::testing::TestWithParam<FoxTag> {
protected:
    void SetUp() override
    {
        QdUseEngineIndexFormats();
        const std::string base = GetParam().table;
        for (const char *ext : {".dbf", ".CDX", ".FPT"}) {
            const std::string from = Data + base + ext;
            if (FILE *f = std::fopen(from.c_str(), "rb")) {
                std::fclose(f);
                dir.Copy(from, base + ext);
            }
        }
        // The database container that holds the long field names.
        for (const char *ext : {".DBC", ".DCT"})
            dir.Copy(Data + "FOXPRO-DB-TEST" + ext, std::string("FOXPRO-DB-TEST") + ext);
        table = dir.File(base + ".dbf");
        index = base + ".CDX";
    }

    // The key of the current record in a form whose byte order is the
    // tag's order.
    std::string keyOf(QDO_dBHandler &t)
    {
        const std::string raw = t.FieldGet(GetParam().field);
        if (!GetParam().integer) return cutBlanks(raw);
        char text[32];
        std::snprintf(text, sizeof text, "%012lld",
                      static_cast<long long>(t.FloatGet(GetParam().field)) + 100000000000LL);
        return text;
    }

    // The tag walked forwards (and backwards, which must agree): key, record.
    std::vector<std::pair<std::string, int>> walk(QDO_dBHandler &t)
    {
        t.SetTagTo(GetParam().tag, false);
        std::vector<std::pair<std::string, int>> forward, backward;
        for (t.GoRecord(QDO_dBaseDBF::GoFirst); !t.Eof() && forward.size() < 10000;
             t.GoRecord(QDO_dBaseDBF::GoNext))
            forward.emplace_back(keyOf(t), t.RecNo());
        for (t.GoRecord(QDO_dBaseDBF::GoLast); !t.Bof() && backward.size() < 10000;
             t.GoRecord(QDO_dBaseDBF::GoPrior))
            backward.emplace_back(keyOf(t), t.RecNo());
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(backward, forward);
        return forward;
    }

    // Every record once, keys in order.
    void expectInOrder(QDO_dBHandler &t, const std::string &when)
    {
        SCOPED_TRACE(when);
        const auto entries = walk(t);
        std::vector<std::pair<std::string, int>> want;
        for (int r = 1; r <= t.RecordCount(); ++r) {
            t.GoRecord(r);
            want.emplace_back(keyOf(t), r);
        }
        std::sort(want.begin(), want.end());
        auto got = entries;
        std::stable_sort(got.begin(), got.end());
        EXPECT_EQ(got, want);
        EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(),
                                   [](const auto &a, const auto &b) { return a.first < b.first; }));
    }

    std::vector<int> perlRecords()
    {
        int code = 0;
        RunCommand("perl -MXBase::Index -e 1 2>/dev/null", code);
        if (code != 0) return {};
        const std::string dump = RunCommand(
            std::string("perl -MXBase::Index -e '$i = XBase::cdx->new($ARGV[0], type => \"") +
                (GetParam().integer ? "N" : "C") +
                "\", tag => $ARGV[1]) or die XBase::Index->errstr; $i->prepare_select; "
                "while (($k,$v)=$i->fetch){print \"$v\\n\"}' '" +
                dir.File(index) + "' " + GetParam().tag + " 2>&1",
            code);
        EXPECT_EQ(code, 0) << dump;
        std::vector<int> out;
        std::istringstream in(dump);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) out.push_back(std::stoi(line));
        return out;
    }

    TempFolder dir;
    std::string table, index;
};

TEST_P(FoxproCdxTest, TagsOpenWalkAndSeek)
{
    QDO_dBHandler t(table, false, false);
    ASSERT_EQ(t.OpenIndexes(index, GetParam().tag), 0);
    ASSERT_GT(t.RecordCount(), 0);
    expectInOrder(t, "as FoxPro wrote it");
    std::vector<int> records;
    for (const auto &e : walk(t)) records.push_back(e.second);
    const std::vector<int> perl = perlRecords();
    if (!perl.empty()) {
        EXPECT_EQ(perl, records);
    }

    // Every key is found by a seek.
    t.SetExact(true);
    for (int r = 1; r <= t.RecordCount(); ++r) {
        t.SetTagTo("", false);
        t.GoRecord(r);
        const std::string key = cutBlanks(t.FieldGet(GetParam().field));
        const std::string text =
            GetParam().integer
                ? std::to_string(static_cast<long long>(t.FloatGet(GetParam().field)))
                : key;
        const std::string want = keyOf(t);
        t.SetTagTo(GetParam().tag, false);
        ASSERT_TRUE(t.Find(text)) << text;
        EXPECT_EQ(keyOf(t), want);
    }
}

TEST_P(FoxproCdxTest, EditsKeepTheTagInOrder)
{
    const std::string before = dir.ReadBytes(index);
    {
        QDO_dBHandler t(table, false, true);
        ASSERT_EQ(t.OpenIndexes(index, GetParam().tag), 0);
        const int count = t.RecordCount();
        // Appended keys below, between and above the others; a changed key.
        auto put = [&](const char *text, double number) {
            if (GetParam().integer)
                t.FloatPut(GetParam().field, number);
            else
                t.FieldPut(GetParam().field, text);
        };
        const char *texts[] = {"0", "ZZZ", "M", "A"};
        const double numbers[] = {-5, 1000000, 2, 0};
        for (int i = 0; i < 4; ++i) {
            t.GoRecord(1 + i % count);
            put(texts[i], numbers[i]);
            t.AppendRecord();
        }
        t.GoRecord(1);
        put("Q", 7);
        t.WriteRecord(1);
        expectInOrder(t, "after the edits");
    }
    // The tags' headers (here at 1536, 3072 and 4608) keep FoxPro's
    // candidate-key bit.
    const std::string after = dir.ReadBytes(index);
    for (size_t header : {1536u, 3072u, 4608u})
        if (header + 15 < before.size() && (before[header + 14] & 0x04)) {
            EXPECT_TRUE(after[header + 14] & 0x04) << "tag header at " << header;
        }
    QDO_dBHandler t(table, false, false);
    ASSERT_EQ(t.OpenIndexes(index, GetParam().tag), 0);
    expectInOrder(t, "reopened after the edits");
    std::vector<int> records;
    for (const auto &e : walk(t)) records.push_back(e.second);
    const std::vector<int> perl = perlRecords();
    if (!perl.empty()) {
        EXPECT_EQ(perl, records);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, FoxproCdxTest,
                         ::testing::Values(FoxTag{"calls", "CALL_ID", "CALL_ID", true},
                                           FoxTag{"calls", "CONTACT_ID", "CONTACT_ID", true},
                                           FoxTag{"contacts", "CONTACT_ID", "CONTACT_ID", true},
                                           FoxTag{"contacts", "TYPE_ID", "CONTACT_TY", true},
                                           FoxTag{"types", "TYPE_ID", "CONTACT_TY", true},
                                           FoxTag{"setup", "KEY_NAME", "KEY_NAME", false}),
                         [](const auto &test) {
                             return std::string(test.param.table) + "_" + test.param.tag;
                         });

}  // namespace
