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

void PrintTo(const DamageFormat &f, std::ostream *os)
{
    *os << f.name;
}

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
        t.SetActive(false);
        // One 512-byte block of the index overwritten: the first one (from
        // the middle on) after which the table still opens and reaches its
        // first and last records, while a walk between them meets the
        // damage.
        const std::string good = dir.ReadBytes(GetParam().file);
        for (size_t at = good.size() / 2 / 512 * 512; at + 512 <= good.size() && !damaged;
             at += 512)
            damaged = tryDamage(good, at);
        if (!damaged)
            for (size_t at = 512; at < good.size() / 2 && !damaged; at += 512)
                damaged = tryDamage(good, at);
    }

    bool tryDamage(const std::string &good, size_t at)
    {
        std::string bytes = good;
        std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                  bytes.begin() + static_cast<std::ptrdiff_t>(at + 512), '\xFF');
        dir.WriteBytes(GetParam().file, bytes);
        try {
            TqdDBFTable t(table, false, false, "");
            t.Index(GetParam().file, tagName());
            t.Last();
            t.First();
        } catch (const std::exception &) {
            return false;
        }
        try {
            TqdDBFTable t(table, false, false, "");
            t.Index(GetParam().file, tagName());
            for (t.First(); !t.EOF_();) t.Next();
        } catch (const std::exception &) {
            return true;
        }
        return false;
    }

    std::string tagName() const { return GetParam().tag[0] ? GetParam().tag : "W"; }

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
    bool damaged = false;
};

TEST_P(DamagedIndexWalkTest, AFailedStepEndsTheWalk)
{
    ASSERT_TRUE(damaged) << "no block of the index could be damaged in the middle";
    TqdDBFTable t(table, false, false, "");
    t.Index(GetParam().file, tagName());
    for (bool backwards : {true, false}) {
        SCOPED_TRACE(backwards ? "backwards" : "forwards");
        backwards ? t.Last() : t.First();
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
                         [](const auto &p) { return std::string(p.param.name); });

}  // namespace
