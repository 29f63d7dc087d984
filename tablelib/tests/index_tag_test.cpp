// What every index format shares: scopes restrict walks and finds, builds
// report their progress, and compound files drop single tags.
#include "tablelib/dbf/QDO_dBHandler.h"
#include "tablelib/dbf/TqdDBFTable.h"
#include "tablelib/index/QDobjCDX.h"
#include "tablelib/index/QDobjIndexTag.h"
#include "tablelib/index/QDobjMDX.h"
#include "tablelib/index/QdIndexFormatSet.h"
#include "tablelib/tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps every Progress call as {kind, value, total}, so a test can count the calls by kind.
struct Reports : QDO_dBHandler {
    using QDO_dBHandler::QDO_dBHandler;
    void Progress(int kind, int value, int total) override
    {
        calls.push_back({kind, value, total});
    }
    std::vector<std::vector<int>> calls;
};

struct FormatCase {
    const char *file;
    const char *tag;
};

class IndexTagTest : public ::testing::TestWithParam<FormatCase> {
protected:
    // 17 and 50 share no factor, so (i*17)%50 gives each of K00..K49 exactly once, in scrambled
    // order: K00, K17, K34, K01, and so on. NUM alternates 0 and 1.
    void SetUp() override
    {
        QdUseEngineIndexFormats();
        table = dir.File("s.dbf");
        ASSERT_TRUE(TqdDBFTable::CreateDBF(table, "", 3, {"NAME;C;10;0", "NUM;N;4;0"}));
        QDO_dBHandler t(table, false, true);
        for (int i = 0; i < 50; ++i) {
            t.BlankRecord();
            char name[8];
            std::snprintf(name, sizeof name, "K%02d", (i * 17) % 50);
            t.FieldPut("NAME", name);
            t.FloatPut("NUM", i % 2);
            t.AppendRecord();
        }
    }
    TempFolder dir;
    std::string table;
};

// The expected walks show Move(-3) landing on the first key in scope and Move(-1) stepping to the
// next. The 1000 cap stops a walk that never ends.
std::vector<std::string> tagWalk(QDO_dBHandler &t, QdIndexTag &tag)
{
    std::vector<std::string> out;
    for (tag.Move(-3); !tag.Eof() && !tag.Bof() && out.size() < 1000; tag.Move(-1)) {
        t.GoRecord(tag.Record());
        // NAME is 10 wide and padded, so only the three-character key is kept.
        out.push_back(t.FieldGet("NAME").substr(0, 3));
    }
    return out;
}

TEST_P(IndexTagTest, ScopeRestrictsWalksAndFinds)
{
    const FormatCase c = GetParam();
    QDO_dBHandler t(table, false, true);
    t.IndexOn(c.file, c.tag, "NAME", "", 1, 0);
    ASSERT_EQ(t.OpenIndexes(c.file, c.tag), 0);
    // The scope calls need the concrete tag type, and ASSERT stops the test if the cast fails.
    auto *tag = dynamic_cast<QDobjIndexTag *>(t.ControllingTag());
    ASSERT_NE(tag, nullptr);
    EXPECT_FALSE(tag->HasScope());
    const std::string low = "K10", high = "K13";
    // Both bounds count as inside: K10 through K13.
    EXPECT_TRUE(tag->SetScope(&low, &high, false));
    EXPECT_TRUE(tag->HasScope());
    EXPECT_EQ(tagWalk(t, *tag), (std::vector<std::string>{"K10", "K11", "K12", "K13"}));
    // Move(-4) lands on the last key in scope, K13.
    tag->Move(-4);
    t.GoRecord(tag->Record());
    EXPECT_EQ(t.FieldGet("NAME").substr(0, 3), "K13");
    // K20 is held by a record but lies outside the scope, so Seek fails.
    EXPECT_FALSE(tag->Seek("K20", true));
    EXPECT_TRUE(tag->Seek("K11", true));
    // A high bound taken as a prefix lets every key that begins with it in.
    const std::string k1 = "K1";
    // K1 as both bounds with prefix matching admits K10 through K19, ten keys.
    tag->SetScope(&k1, &k1, true);
    EXPECT_EQ(tagWalk(t, *tag).size(), 10u);
    tag->ClearScope();
    EXPECT_FALSE(tag->HasScope());
    EXPECT_EQ(tagWalk(t, *tag).size(), 50u);
}

TEST_P(IndexTagTest, BuildReportsProgress)
{
    const FormatCase c = GetParam();
    Reports t(table, false, true);
    t.IndexOn(c.file, c.tag, "NAME", "", 1, 0);
    ASSERT_FALSE(t.calls.empty());
    // The first call carries the record total, 50. After it there is one kind-1 call per record,
    // one kind-2 call per key, and two kind-0 calls.
    EXPECT_EQ(t.calls.front(), (std::vector<int>{-1, 1, 50}));
    int records = 0, keys = 0, ends = 0;
    for (const auto &call : t.calls) {
        if (call[0] == 1) ++records;
        if (call[0] == 2) ++keys;
        if (call[0] == 0) ++ends;
    }
    EXPECT_EQ(records, 50);
    EXPECT_EQ(keys, 50);
    EXPECT_EQ(ends, 2);
}

INSTANTIATE_TEST_SUITE_P(Formats, IndexTagTest,
                         ::testing::Values(FormatCase{"s.ndx", "s"}, FormatCase{"s.ntx", "s"},
                                           FormatCase{"s.cdx", "NAME"},
                                           FormatCase{"s.mdx", "NAME"}),
                         [](const auto &testInfo) {
                             // Drops "s." so the test names end in ndx, ntx, cdx and mdx.
                             return std::string(testInfo.param.file).substr(2);
                         });

TEST(IndexTagFiles, CompoundFilesDropOneTagAndKeepTheOthers)
{
    QdUseEngineIndexFormats();
    TempFolder dir;
    const std::string table = dir.File("d.dbf");
    ASSERT_TRUE(TqdDBFTable::CreateDBF(table, "", 3, {"NAME;C;10;0", "NUM;N;4;0"}));
    QDO_dBHandler t(table, false, true);
    for (int i = 0; i < 20; ++i) {
        t.BlankRecord();
        t.FieldPut("NAME", "N" + std::to_string(i));
        t.FloatPut("NUM", i);
        t.AppendRecord();
    }
    for (const char *file : {"d.cdx", "d.mdx"}) {
        SCOPED_TRACE(file);
        t.IndexOn(file, "A", "NAME", "", 1, 0);
        t.IndexOn(file, "B", "NUM", "", 1, 0);
        {
            // The inner block ends this file object's life before the handler opens the file
            // again.
            std::unique_ptr<QdIndexFile> opened =
                QdRegisteredIndexFormats()->Open(t, dir.File(file));
            ASSERT_EQ(opened->TagCount(), 2);
            bool dropped = false;
            if (auto *cdx = dynamic_cast<QDobjCDXFile *>(opened.get()))
                dropped = cdx->DeleteTag("a") && !cdx->DeleteTag("a");
            if (auto *mdx = dynamic_cast<QDobjMDXFile *>(opened.get()))
                dropped = mdx->DeleteTag("a") && !mdx->DeleteTag("a");
            // Stays false if the file is neither type.
            EXPECT_TRUE(dropped);
        }
        ASSERT_EQ(t.OpenIndexes(file, "B"), 0);
        EXPECT_EQ(t.IndexCount(), 1);
        t.GoRecord(QDO_dBaseDBF::GoLast);
        // Tag B still orders by NUM, so the last record in its order holds 19.
        EXPECT_EQ(t.FloatGet("NUM"), 19);
        t.CloseIndexes();
    }
}

}  // namespace
