// A CDX build writes the same bytes whatever the writer's internals: tags
// in MACHINE and GENERAL collation, ascending and descending, unique, with a
// FOR condition, on character, numeric, date and expression keys, alone and
// many in one file (also after Reindex), over tables of 1 to 100,000 records
// (record numbers past 65535), each file's FNV-1a hash pinned.
#include "tablelib/dbf/QDO_dBHandler.h"
#include "tablelib/dbf/TqdDBFTable.h"
#include "tablelib/index/QdIndexFormatSet.h"
#include "tablelib/tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>

namespace {

// Hashes the file's bytes with 64-bit FNV-1a, xoring each byte in before the multiply. A file that
// cannot be opened reads as empty and gives back the starting value.
uint64_t fileHash(const std::string &file)
{
    std::ifstream in(file, std::ios::binary);
    uint64_t h = 0xcbf29ce484222325ull;
    for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
        h ^= static_cast<uint8_t>(*it);
        h *= 0x100000001b3ull;
    }
    return h;
}

// One IndexOn call: the suffix of the target file, the tag name, the key and FOR expressions, then
// two ints passed through as IndexOn's unique and order arguments. Orders 7 and 8 are the GENERAL
// ones; 0 and 1 are MACHINE ascending and descending.
struct TagCase {
    const char *file, *tag, *key, *forExpr;
    int unique, order;
};

// The twelve "m" cases all go into one file, which gives a multi-tag CDX. Each remaining case gets
// a file of its own, so every collation and direction is also pinned on its own.
const TagCase tagCases[] = {
    {"m", "A", "NAME", "", 1, 0},  {"m", "D", "NAME", "", 1, 1},
    {"m", "U", "NAME", "", 0, 0},  {"m", "F", "NAME", "N > 100", 1, 0},
    {"m", "G", "NAME", "", 1, 7},  {"m", "GD", "NAME", "", 1, 8},
    {"m", "GU", "NAME", "", 0, 7}, {"m", "GF", "UPPER(NAME)", "N < 0", 1, 7},
    {"m", "N", "N", "", 1, 0},     {"m", "ND", "N", "", 1, 1},
    {"m", "DT", "D", "", 1, 0},    {"m", "C", "LEFT(NAME,3)", "", 1, 0},
    {"a", "A", "NAME", "", 1, 0},  {"d", "D", "NAME", "", 1, 1},
    {"g", "G", "NAME", "", 1, 7},  {"gd", "GD", "NAME", "", 1, 8},
    {"u", "U", "NAME", "", 0, 0},  {"f", "F", "NAME", "N > 100", 1, 0},
};

// Eight files per table size: six single-tag files, the multi-tag file m, and r, the copy of m
// rebuilt by Reindex. Any change to the generated data, the tag list or the sizes changes these
// values.
const std::map<std::string, uint64_t> expectedHashes = {
    {"t1_a.cdx", 0xf499b644b6a198dbull},       {"t1_d.cdx", 0x2b5ed4d723d64629ull},
    {"t1_f.cdx", 0xae8e61f0e94e5eccull},       {"t1_g.cdx", 0xb34674b06899ede4ull},
    {"t1_gd.cdx", 0x4139225b499443acull},      {"t1_m.cdx", 0x6164fc9578fdd830ull},
    {"t1_r.cdx", 0xd9bccb268722152cull},       {"t1_u.cdx", 0xfa16c350a3b7a992ull},
    {"t37_a.cdx", 0x9fa6352b849a9f91ull},      {"t37_d.cdx", 0x91d347adc5289febull},
    {"t37_f.cdx", 0x82678113a70dd7f9ull},      {"t37_g.cdx", 0xd6f2e829537a7d8dull},
    {"t37_gd.cdx", 0x95d8d2943c6e0355ull},     {"t37_m.cdx", 0xe12849f5e700e6c1ull},
    {"t37_r.cdx", 0x585faf7f079ace6dull},      {"t37_u.cdx", 0x960db9b24f72cb60ull},
    {"t700_a.cdx", 0x76e6071987d82949ull},     {"t700_d.cdx", 0x4383dde74d0bbe47ull},
    {"t700_f.cdx", 0x38eeafc7e5049addull},     {"t700_g.cdx", 0x581492ad99ae1a99ull},
    {"t700_gd.cdx", 0xe8dc29b597a4c555ull},    {"t700_m.cdx", 0xb3151406aed4d552ull},
    {"t700_r.cdx", 0x571b3462eda3a1afull},     {"t700_u.cdx", 0x74c5209acdbe648bull},
    {"t100000_a.cdx", 0x05bf7b3540d359b5ull},  {"t100000_d.cdx", 0xfd8f81b1c9d9ffcfull},
    {"t100000_f.cdx", 0x1abcaae8919abc7full},  {"t100000_g.cdx", 0x5abee82059f58b39ull},
    {"t100000_gd.cdx", 0xf4e107952c57f1a7ull}, {"t100000_m.cdx", 0x8008013acf0f5288ull},
    {"t100000_r.cdx", 0xe3b5fb137dbe88d3ull},  {"t100000_u.cdx", 0x7612b274933c7931ull},
};

TEST(CdxBuildBytes, FilesKeepTheirBytes)
{
    QdUseEngineIndexFormats();
    TempFolder dir;
    // The last size takes record numbers past 65535.
    for (int size : {1, 37, 700, 100000}) {
        const std::string prefix = dir.File("t" + std::to_string(size));
        const std::string table = prefix + ".dbf";
        ASSERT_TRUE(TqdDBFTable::CreateDBF(table, "", 3, {"NAME;C;12;0", "N;N;8;2", "D;D;8;0"}));
        // Seeded by the size, so each table's contents, and with them its index bytes, come out
        // the same on every run.
        std::mt19937 rng(static_cast<unsigned>(size));
        {
            // Scoped so this handler is gone before the one below opens the same table.
            QDO_dBHandler t(table, false, true);
            // Blanks, case pairs, Latin-1 and CP949 lead bytes, digits.
            const char *alphabet = "ABab  \xc0\xe9\xdf\xb0\xa1xyz0";
            for (int i = 0; i < size; ++i) {
                std::string name;
                // Names are 1 to 12 bytes long, up to NAME's width of 12.
                const int length = 1 + static_cast<int>(rng() % 12);
                for (int c = 0; c < length; ++c) name += alphabet[rng() % 16];
                t.BlankRecord();
                t.FieldPut("NAME", name);
                // rng() % 200000 minus 100000 spans -100000..99999, so N runs from -1000.00 to
                // 999.99 in steps of 0.01.
                t.FloatPut("N", double(int(rng() % 200000) - 100000) / 100.0);
                // Years 1900 to 1999, months 01 to 12 and days 01 to 28, so every date is valid.
                // For example, draws of 42, 5 and 10 give 19000101 + 420000 + 500 + 10 = 19420611.
                t.FieldPut("D", std::to_string(19000101 + (rng() % 100) * 10000 +
                                               (rng() % 12) * 100 + rng() % 28));
                t.AppendRecord();
            }
        }
        QDO_dBHandler t(table, false, true);
        // The m file gains its twelve tags one call at a time in table order, so its pinned bytes
        // also depend on that order.
        for (const TagCase &c : tagCases)
            t.IndexOn(prefix + "_" + c.file + ".cdx", c.tag, c.key, c.forExpr, c.unique, c.order);
        t.CloseIndexes();
        // The copy holds the same tags as m; after Reindex its hash pins the rebuilt file against
        // the one built tag by tag.
        std::filesystem::copy_file(prefix + "_m.cdx", prefix + "_r.cdx");
        t.OpenIndexes(prefix + "_r.cdx", "A");
        t.Reindex();
        t.CloseIndexes();
        for (const char *file : {"a", "d", "f", "g", "gd", "m", "r", "u"}) {
            const std::string name = "t" + std::to_string(size) + "_" + file + ".cdx";
            // at() throws for a name missing from the map, so an unlisted file fails the test
            // instead of being skipped.
            EXPECT_EQ(fileHash(dir.File(name)), expectedHashes.at(name)) << name;
        }
    }
}

}  // namespace
