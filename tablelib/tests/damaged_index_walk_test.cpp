// A walk through a damaged index ends: a step that fails reports its error
// and leaves the table at BOF (moving backwards) or EOF (moving forwards),
// so that a plain caller's loop "while not BOF: Prior" or "while not EOF:
// Next" stops, in every index format.
#include "tablelib/dbf/TqdDBFTable.h"
#include "tablelib/index/QdIndexFormatSet.h"
#include "tablelib/tests/support/DbfTestUtil.h"
#include "tablelib/tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

struct DamageFormat {
    const char *name;
    const char *file;
    const char *tag;  // CDX and MDX name it; NTX and NDX take the file's name
};

class DamagedIndexWalkTest : public ::testing::TestWithParam<DamageFormat> {
protected:
    void SetUp() override
    {
        QdUseEngineIndexFormats();
        table = dir.File("w.dbf");
        ASSERT_TRUE(TqdDBFTable::CreateDBF(table, "", 3, {"NAME;C;20;0"}));
        TqdDBFTable t(table, false, true, "");
        for (int i = 0; i < 600; ++i) {
            char text[32];
            std::snprintf(text, sizeof text, "KEY%05d", (i * 7919) % 600);
            t.Append();
            t.Assigned().FieldPut("NAME", text);
            t.Post();
        }
        t.IndexOn(GetParam().file, GetParam().tag, "NAME", "", 1, 0);
        // The pages in the middle of the index overwritten: the first and
        // last keys stay reachable, the steps between them fail.
        std::string bytes = dir.ReadBytes(GetParam().file);
        const size_t page = 512;
        for (size_t at = bytes.size() * 2 / 5 / page * page; at < bytes.size() * 3 / 5; ++at)
            bytes[at] = static_cast<char>(0xFF);
        dir.WriteBytes(GetParam().file, bytes);
    }

    // Steps until the end flag or a bound; returns the steps that failed.
    int walk(TqdDBFTable &t, bool backwards, bool &ended)
    {
        int failed = 0;
        ended = false;
        for (int step = 0; step < 5000; ++step) {
            if (backwards ? t.BOF() : t.EOF_()) {
                ended = true;
                break;
            }
            try {
                backwards ? t.Prior() : t.Next();
            } catch (const std::exception &) {
                ++failed;
            }
        }
        return failed;
    }

    TempFolder dir;
    std::string table;
};

TEST_P(DamagedIndexWalkTest, AFailedStepEndsTheWalk)
{
    TqdDBFTable t(table, false, false, "");
    const std::string tag = GetParam().tag[0] ? GetParam().tag : "W";
    try {
        t.Index(GetParam().file, tag);
    } catch (const std::exception &e) {
        GTEST_SKIP() << "the damage is found at opening: " << e.what();
    }
    for (bool backwards : {true, false}) {
        SCOPED_TRACE(backwards ? "backwards" : "forwards");
        try {
            backwards ? t.Last() : t.First();
        } catch (const std::exception &) {
            // The end itself may lie in the damage; the walk must end all
            // the same.
        }
        bool ended = false;
        const int failed = walk(t, backwards, ended);
        EXPECT_TRUE(ended) << "the walk did not end";
        EXPECT_EQ(failed, 1) << "the walk met the damage once and ended there";
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, DamagedIndexWalkTest,
                         ::testing::Values(DamageFormat{"Cdx", "w.cdx", "W"},
                                           DamageFormat{"Mdx", "w.mdx", "W"},
                                           DamageFormat{"Ntx", "w.ntx", ""},
                                           DamageFormat{"Ndx", "w.ndx", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
