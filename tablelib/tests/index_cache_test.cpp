// Index pages kept in memory: a table opened exclusively for writing keeps
// the pages it read and wrote, and they follow its own record writes,
// reindex, pack and zap (and match the file after reopening); tables opened
// shared read every page from the file, so each handle sees the other's
// index writes.
#include "tablelib/dbf/QDO_dBHandler.h"
#include "tablelib/dbf/TqdDBFTable.h"
#include "tablelib/index/QdIndexFormatSet.h"
#include "tablelib/tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

struct Format {
    const char *file;
    const char *tag;
};

std::string key(unsigned n)
{
    char text[16];
    std::snprintf(text, sizeof text, "K%05u", n % 100000);
    return text;
}

std::string trimmed(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

class IndexCacheTest : public ::testing::TestWithParam<Format> {
protected:
    void SetUp() override
    {
        QdUseEngineIndexFormats();
        table = dir.File("t.dbf");
        ASSERT_TRUE(TqdDBFTable::CreateDBF(table, "", 3, {"NAME;C;10;0"}));
        index = dir.File(GetParam().file);
    }

    void append(QDO_dBHandler &t, const std::string &name)
    {
        t.BlankRecord();
        t.FieldPut("NAME", name);
        t.AppendRecord();
    }

    // Every record's key is found on a record holding it; the walk is in
    // key order and holds every record once.
    void expectConsistent(QDO_dBHandler &t)
    {
        std::vector<std::string> names;
        for (int r = 1; r <= t.RecordCount(); ++r) {
            t.GoRecord(r);
            names.push_back(trimmed(t.FieldGet("NAME")));
        }
        for (const std::string &name : names) {
            ASSERT_TRUE(t.Find(name)) << name;
            EXPECT_EQ(trimmed(t.FieldGet("NAME")), name);
        }
        EXPECT_FALSE(t.Find("NONE"));
        std::vector<std::string> walked;
        t.GoRecord(QDO_dBaseDBF::GoFirst);
        while (!t.Eof() && walked.size() <= names.size()) {
            walked.push_back(trimmed(t.FieldGet("NAME")));
            t.GoRecord(QDO_dBaseDBF::GoNext);
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(walked, names);
    }

    TempFolder dir;
    std::string table, index;
};

TEST_P(IndexCacheTest, ExclusiveHandleFollowsItsOwnWrites)
{
    std::mt19937 rng(5);
    {
        QDO_dBHandler t(table, false, true);
        for (int i = 0; i < 400; ++i) append(t, key(rng()));
        t.IndexOn(index, GetParam().tag, "NAME", "", 1, 0);
    }
    QDO_dBHandler t(table, false, true);
    ASSERT_EQ(t.OpenIndexes(index, GetParam().tag), 0);
    t.SetExact(true);
    expectConsistent(t);  // the pages are in memory now
    for (int i = 0; i < 1500; ++i) append(t, key(rng()));
    for (int i = 0; i < 300; ++i) {
        const int r = 1 + static_cast<int>(rng() % static_cast<unsigned>(t.RecordCount()));
        t.GoRecord(r);
        t.FieldPut("NAME", key(rng()));
        t.WriteRecord(r);
    }
    expectConsistent(t);
    t.Reindex();
    expectConsistent(t);
    for (int r = 1; r <= t.RecordCount(); r += 3) {
        t.GoRecord(r);
        t.Delete();
        t.WriteRecord(r);
    }
    t.Pack();
    expectConsistent(t);
    if (HasFailure()) return;
    t.CloseIndexes();
    ASSERT_EQ(t.OpenIndexes(index, GetParam().tag), 0);
    expectConsistent(t);
    t.Zap();
    EXPECT_FALSE(t.Find(key(1)));
    for (int i = 0; i < 50; ++i) append(t, key(rng()));
    expectConsistent(t);
}

// Seeks within kept pages: keys repeated across many pages, keys between
// them, below and above them are found exactly when a record holds them,
// also right after appends changed the pages.
TEST_P(IndexCacheTest, ExclusiveSeeksAmongRepeatedKeys)
{
    std::mt19937 rng(9);
    std::vector<std::string> names;
    {
        QDO_dBHandler t(table, false, true);
        for (int i = 0; i < 600; ++i) {
            names.push_back(key(rng() % 40 * 7));
            append(t, names.back());
        }
        t.IndexOn(index, GetParam().tag, "NAME", "", 1, 0);
    }
    QDO_dBHandler t(table, false, true);
    ASSERT_EQ(t.OpenIndexes(index, GetParam().tag), 0);
    t.SetExact(true);
    for (int round = 0; round < 3; ++round) {
        std::vector<std::string> sorted = names;
        std::sort(sorted.begin(), sorted.end());
        for (unsigned n = 0; n < 300; ++n) {
            const std::string probe = key(n);
            const bool expected = std::binary_search(sorted.begin(), sorted.end(), probe);
            ASSERT_EQ(t.Find(probe), expected) << probe << " round " << round;
            if (expected) {
                EXPECT_EQ(trimmed(t.FieldGet("NAME")), probe);
            }
        }
        for (int i = 0; i < 300; ++i) {
            names.push_back(key(rng() % 41 * 7));
            append(t, names.back());
            if (i % 50 == 0) {
                EXPECT_TRUE(t.Find(names.back()));
            }
        }
    }
}

TEST_P(IndexCacheTest, SharedHandlesSeeEachOthersIndexWrites)
{
    {
        QDO_dBHandler t(table, false, true);
        for (unsigned n : {10u, 30u, 50u}) append(t, key(n));
        t.IndexOn(index, GetParam().tag, "NAME", "", 1, 0);
    }
    QDO_dBHandler a(table, true, true);
    QDO_dBHandler b(table, true, true);
    for (QDO_dBHandler *t : {&a, &b}) {
        ASSERT_EQ(t->OpenIndexes(index, GetParam().tag), 0);
        t->SetExact(true);
    }
    EXPECT_FALSE(b.Find(key(20)));
    EXPECT_TRUE(b.Find(key(30)));
    append(a, key(20));
    EXPECT_TRUE(b.Find(key(20)));
    EXPECT_EQ(b.RecNo(), 4);
    ASSERT_TRUE(a.Find(key(30)));
    a.FieldPut("NAME", key(40));
    a.WriteRecord(a.RecNo());
    EXPECT_FALSE(b.Find(key(30)));
    EXPECT_TRUE(b.Find(key(40)));
}

INSTANTIATE_TEST_SUITE_P(Formats, IndexCacheTest,
                         ::testing::Values(Format{"t.ndx", "t"}, Format{"t.ntx", "t"},
                                           Format{"t.cdx", "NAMES"}, Format{"t.mdx", "NAMES"}),
                         [](const ::testing::TestParamInfo<Format> &p) {
                             return std::string(p.param.file).substr(2);
                         });

}  // namespace
