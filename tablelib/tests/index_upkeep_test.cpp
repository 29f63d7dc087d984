// Index upkeep in every format: keys kept current by appends in ascending,
// descending and random order, by key changes and deletions, then by Pack
// and Reindex; after each step every tag is walked both ways and checked
// against a sort of the table made here, and after the edits (before a
// rebuild hides what upkeep did) against Perl's XBase::Index over the files.
#include "tablelib/dbf/QDO_dBHandler.h"
#include "tablelib/dbf/TqdDBFTable.h"
#include "tablelib/index/QdIndexFormatSet.h"
#include "tablelib/tests/support/DbfTestUtil.h"
#include "tablelib/tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <sstream>

namespace {

enum class Order { Ascending, Descending, Random };

struct TagSpec {
    const char *name;  // tag name (NTX and NDX: the file's base name)
    const char *key;   // key expression
    bool unique;
    bool descending;
};

// Character keys with CP949 text and a leading digit, numeric keys with
// negatives and duplicates; a unique tag on the text; a descending tag.
const TagSpec Tags[] = {
    {"NAME", "NAME", false, false},
    {"NUM", "NUM", false, false},
    {"UNAME", "NAME", true, false},
    {"DNUM", "NUM", false, true},
};

struct Format {
    const char *name;
    const char *extension;
    bool compound;  // one file with every tag, or one file per tag
    // Descending tags are stored ascending and walked backwards (CDX).
    bool storedReversed;
    // The format keeps descending tags (an NDX file has no order flag).
    bool descending;
};

struct UpkeepCase {
    Format format;
    Order order;
    std::string Name() const
    {
        const char *o = order == Order::Ascending    ? "Ascending"
                        : order == Order::Descending ? "Descending"
                                                     : "Random";
        return std::string(format.name) + o;
    }
};

void PrintTo(const UpkeepCase &c, std::ostream *os)
{
    *os << c.Name();
}

std::string cutBlanks(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The texts records take: CP949 names (among them "0 똠 다리" beside
// "0RIVERZ"), plain ones, prefixes of one another.
std::vector<std::string> namePool()
{
    std::vector<std::string> pool = {
        "0 \x8C\x63 \xB4\xD9\xB8\xAE",  // 0 똠 다리
        "0RIVERZ",
        "\xB1\xDD\xB0\xAD",                   // 금강
        "\xB4\xD9\xB8\xAE",                   // 다리
        "\xB1\xB3\xB7\xAE \xB4\xD9\xB8\xAE",  // 교량 다리
        "0",
        "A",
        "AB",
        "AB C",
    };
    const char *prefixes[] = {"R", "0 ", "\xB0\xA1", "Z", "\x8C\x63"};
    for (int i = 0; i < 130; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%s%03d", prefixes[i % 5], (i * 37) % 211);
        pool.emplace_back(text);
    }
    return pool;
}

class IndexUpkeepTest : public ::testing::TestWithParam<UpkeepCase> {
protected:
    void SetUp() override
    {
        QdUseEngineIndexFormats();
        table = dir.File("u.dbf");
        ASSERT_TRUE(TqdDBFTable::CreateDBF(table, "", 3, {"NAME;C;12;0", "NUM;N;8;0"}));
        QDO_dBHandler t(table, false, true);
        const Format &f = GetParam().format;
        for (const TagSpec &tag : tags()) {
            const std::string file = f.compound ? std::string("u") + f.extension : tagFile(tag);
            t.IndexOn(file, f.compound ? tag.name : "", tag.key, "", tag.unique ? 0 : 1,
                      tag.descending ? 1 : 0);
        }
    }

    std::vector<TagSpec> tags() const
    {
        std::vector<TagSpec> out;
        for (const TagSpec &tag : Tags)
            if (!tag.descending || GetParam().format.descending) out.push_back(tag);
        return out;
    }

    std::string tagFile(const TagSpec &tag) const
    {
        std::string lower = tag.name;
        for (char &c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return lower + GetParam().format.extension;
    }

    std::string indexList() const
    {
        const Format &f = GetParam().format;
        if (f.compound) return std::string("u") + f.extension;
        std::string list;
        for (const TagSpec &tag : tags()) list += (list.empty() ? "" : ",") + tagFile(tag);
        return list;
    }

    // A key's sort form: text bytes, or a number made to sort as bytes.
    static std::string sortForm(QDO_dBHandler &t, const TagSpec &tag)
    {
        if (std::string(tag.key) == "NAME") return cutBlanks(t.FieldGet("NAME"));
        const long v = std::stol(t.FieldGet("NUM"));
        char text[32];
        std::snprintf(text, sizeof text, "%012ld", v + 100000000L);
        return text;
    }

    // Every tag walked forwards and backwards against the table's keys.
    // exactUnique: a unique tag holds one entry for every distinct key (a
    // fresh build); otherwise it holds no more (a unique tag's entry leaves
    // with its record's key even when another record has that key too).
    void checkTags(QDO_dBHandler &t, bool exactUnique, const std::string &when)
    {
        for (const TagSpec &tag : tags()) {
            SCOPED_TRACE(when + ", tag " + tag.name);
            std::multiset<std::string> keys;
            for (int r = 1; r <= t.RecordCount(); ++r) {
                t.GoRecord(r);
                keys.insert(sortForm(t, tag));
            }
            t.SetTagTo(tag.name, false);
            std::vector<std::pair<std::string, int>> forward, backward;
            for (t.GoRecord(QDO_dBaseDBF::GoFirst); !t.Eof() && !t.Bof();
                 t.GoRecord(QDO_dBaseDBF::GoNext)) {
                forward.emplace_back(sortForm(t, tag), t.RecNo());
                ASSERT_LE(forward.size(), keys.size()) << "the walk does not end";
            }
            for (t.GoRecord(QDO_dBaseDBF::GoLast); !t.Eof() && !t.Bof();
                 t.GoRecord(QDO_dBaseDBF::GoPrior)) {
                backward.emplace_back(sortForm(t, tag), t.RecNo());
                ASSERT_LE(backward.size(), keys.size()) << "the walk does not end";
            }
            std::reverse(backward.begin(), backward.end());
            EXPECT_EQ(backward, forward);
            for (size_t i = 1; i < forward.size(); ++i) {
                const std::string &a = forward[i - 1].first, &b = forward[i].first;
                const bool inOrder = tag.descending ? a >= b : a <= b;
                ASSERT_TRUE(inOrder && (!tag.unique || a != b))
                    << "entry " << i << " (record " << forward[i].second << ") out of order";
            }
            if (tag.unique) {
                const std::set<std::string> distinct(keys.begin(), keys.end());
                if (exactUnique)
                    EXPECT_EQ(forward.size(), distinct.size());
                else
                    EXPECT_LE(forward.size(), distinct.size());
                continue;
            }
            // Every record exactly once, under the key it holds.
            std::vector<int> records;
            for (const auto &e : forward) records.push_back(e.second);
            std::sort(records.begin(), records.end());
            std::vector<int> all(static_cast<size_t>(t.RecordCount()));
            for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i) + 1;
            EXPECT_EQ(records, all);
        }
        t.SetTagTo("", false);
        // Every text is found by an exact seek in the character tag.
        t.SetTagTo("NAME", false);
        t.SetExact(true);
        std::set<std::string> names;
        for (int r = 1; r <= t.RecordCount(); ++r) {
            t.GoRecord(r);
            names.insert(cutBlanks(t.FieldGet("NAME")));
        }
        for (const std::string &name : names) {
            EXPECT_TRUE(t.Find(name)) << when << ": " << name;
            EXPECT_EQ(cutBlanks(t.FieldGet("NAME")), name);
        }
        t.SetTagTo("", false);
    }

    // The records of a tag in the order Perl's XBase::Index reads them.
    std::vector<int> perlRecords(const TagSpec &tag)
    {
        const Format &f = GetParam().format;
        const std::string ext = std::string(f.extension).substr(1);
        std::string open;
        if (f.compound)
            open = "XBase::" + ext + "->new($ARGV[0], type => \"C\", tag => \"" + tag.name + "\")";
        else
            open = "XBase::" + ext + "->new($ARGV[0], type => \"C\")";
        const std::string file =
            dir.File(f.compound ? std::string("u") + f.extension : tagFile(tag));
        int code = 0;
        const std::string dump =
            RunCommand("perl -MXBase::Index -e '$i = " + open +
                           " or die XBase::Index->errstr; $i->prepare_select; "
                           "while (($k,$v)=$i->fetch){print \"$k\\t$v\\n\"}' '" +
                           file + "' 2>&1",
                       code);
        EXPECT_EQ(code, 0) << "XBase::Index refused " << file << " tag " << tag.name << "\n"
                           << dump;
        std::vector<int> out;
        std::istringstream in(dump);
        std::string line;
        while (std::getline(in, line)) {
            const size_t tab = line.rfind('\t');
            if (tab != std::string::npos) out.push_back(std::stoi(line.substr(tab + 1)));
        }
        return out;
    }

    void checkPeer(QDO_dBHandler &t, const std::string &when)
    {
        for (const TagSpec &tag : tags()) {
            SCOPED_TRACE(when + ", tag " + tag.name);
            t.SetTagTo(tag.name, false);
            std::vector<int> ours;
            for (t.GoRecord(QDO_dBaseDBF::GoFirst); !t.Eof() && !t.Bof();
                 t.GoRecord(QDO_dBaseDBF::GoNext))
                ours.push_back(t.RecNo());
            if (tag.descending && GetParam().format.storedReversed)
                std::reverse(ours.begin(), ours.end());
            EXPECT_EQ(perlRecords(tag), ours);
        }
        t.SetTagTo("", false);
    }

    TempFolder dir;
    std::string table;
};

TEST_P(IndexUpkeepTest, EditsKeepEveryTagInOrder)
{
    int code = 0;
    RunCommand("perl -MXBase::Index -e 1 2>/dev/null", code);
    const bool havePerl = code == 0;

    const std::vector<std::string> pool = namePool();
    constexpr int Appends = 300;
    std::vector<std::pair<std::string, long>> values;
    for (int i = 0; i < Appends; ++i)
        values.emplace_back(pool[static_cast<size_t>(i) % pool.size()], (i / 2) * 7L - 500);
    std::sort(values.begin(), values.end());
    if (GetParam().order == Order::Descending) std::reverse(values.begin(), values.end());
    std::mt19937 random(32);
    if (GetParam().order == Order::Random) std::shuffle(values.begin(), values.end(), random);
    // Numbers follow their own order, so the two keys do not move together.
    std::vector<long> numbers;
    for (const auto &v : values) numbers.push_back(v.second);
    std::sort(numbers.begin(), numbers.end());
    if (GetParam().order == Order::Descending) std::reverse(numbers.begin(), numbers.end());
    if (GetParam().order == Order::Random) std::shuffle(numbers.begin(), numbers.end(), random);

    auto put = [](QDO_dBHandler &t, const std::string &name, long number) {
        t.FieldPut("NAME", name);
        t.FieldPut("NUM", std::to_string(number));
    };
    {
        QDO_dBHandler t(table, true, true);
        ASSERT_EQ(t.OpenIndexes(indexList(), "UNAME"), 0);
        for (size_t i = 0; i < values.size(); ++i) {
            t.BlankRecord();
            put(t, values[i].first, numbers[i]);
            t.AppendRecord();
        }
        checkTags(t, true, "after the appends");

        // Key changes: either key or both, to texts and numbers old and new,
        // with a tag in control: after each write the table stands on the
        // record in that tag's order, so the next step reaches a key not
        // below it and the step back comes home.
        std::uniform_int_distribution<int> anyRecord(1, Appends);
        auto writeAndStep = [&](const TagSpec &tag, int r) {
            t.WriteRecord(r);
            const std::string key = sortForm(t, tag);
            t.GoRecord(QDO_dBaseDBF::GoNext);
            if (t.Eof()) return;
            ASSERT_GE(sortForm(t, tag), key) << "after writing record " << r;
            t.GoRecord(QDO_dBaseDBF::GoPrior);
            ASSERT_EQ(t.RecNo(), r);
        };
        t.SetTagTo("NUM", false);
        for (int i = 0; i < 120; ++i) {
            const int r = anyRecord(random);
            t.GoRecord(r);
            const std::string name = pool[random() % pool.size()];
            const long number = static_cast<long>(random() % 900) - 450;
            if (i % 3 != 1) t.FieldPut("NAME", name);
            if (i % 3 != 0) t.FieldPut("NUM", std::to_string(number));
            writeAndStep(Tags[1], r);
        }
        checkTags(t, false, "after the key changes");

        // Deletions keep their keys; a deleted record's key may change too.
        t.SetTagTo("NAME", false);
        for (int i = 0; i < 40; ++i) {
            const int r = anyRecord(random);
            t.GoRecord(r);
            t.RecordBuffer()[0] = '*';
            if (i % 4 == 0) put(t, pool[random() % pool.size()], i * 11L - 200);
            writeAndStep(Tags[0], r);
        }
        checkTags(t, false, "after the deletions");
    }
    {
        QDO_dBHandler t(table, false, false);
        ASSERT_EQ(t.OpenIndexes(indexList(), ""), 0);
        checkTags(t, false, "reopened after the edits");
        if (havePerl) checkPeer(t, "the edits read by Perl");
    }
    {
        QDO_dBHandler t(table, false, true);
        ASSERT_EQ(t.OpenIndexes(indexList(), ""), 0);
        t.Pack();
        EXPECT_LT(t.RecordCount(), Appends);
        checkTags(t, true, "after Pack");
        // Appends after a pack go on from the rebuilt tags.
        for (int i = 0; i < 30; ++i) {
            t.BlankRecord();
            put(t, pool[static_cast<size_t>(i * 7) % pool.size()], 1000 - i * 13L);
            t.AppendRecord();
        }
        checkTags(t, false, "after appends to the packed table");
        t.Reindex();
        checkTags(t, true, "after Reindex");
    }
    QDO_dBHandler t(table, false, false);
    ASSERT_EQ(t.OpenIndexes(indexList(), ""), 0);
    checkTags(t, true, "reopened after Reindex");
    if (havePerl) checkPeer(t, "the rebuilt tags read by Perl");
}

const Format Cdx{"Cdx", ".cdx", true, true, true};
const Format Mdx{"Mdx", ".mdx", true, false, true};
const Format Ntx{"Ntx", ".ntx", false, false, true};
const Format Ndx{"Ndx", ".ndx", false, false, false};

INSTANTIATE_TEST_SUITE_P(
    Formats, IndexUpkeepTest,
    ::testing::Values(UpkeepCase{Cdx, Order::Ascending}, UpkeepCase{Cdx, Order::Descending},
                      UpkeepCase{Cdx, Order::Random}, UpkeepCase{Mdx, Order::Ascending},
                      UpkeepCase{Mdx, Order::Descending}, UpkeepCase{Mdx, Order::Random},
                      UpkeepCase{Ntx, Order::Ascending}, UpkeepCase{Ntx, Order::Descending},
                      UpkeepCase{Ntx, Order::Random}, UpkeepCase{Ndx, Order::Ascending},
                      UpkeepCase{Ndx, Order::Descending}, UpkeepCase{Ndx, Order::Random}),
    [](const auto &p) { return p.param.Name(); });

}  // namespace
