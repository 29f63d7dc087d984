// Find through libtessdb10.so on a compound key with a FOR condition, in
// each index format: every key of a live record is found, and a key that is
// one byte longer than an existing key is not (all formats agree).
#include "tablelib/tests/support/TempFolder.h"
#include "tablelib/tests/support/TessDbRawLibrary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Format {
    const char *extension;
    uint8_t tableType;
};

void PrintTo(const Format &f, std::ostream *os)
{
    *os << f.extension;
}

class ApiFindTest : public ::testing::TestWithParam<Format> {
protected:
    void SetUp() override
    {
        a = TessDbRawLibrary();
        ASSERT_NE(a, nullptr) << dlerror();
        const std::string table = dir.File("t.dbf");
        ASSERT_EQ(a->CreateDBF(table.c_str(), "", GetParam().tableType, "NAME;C;10;0\\NUM;N;6;0"),
                  1);
        h = a->InitDBFTable(table.c_str(), "", 1, 0);
        ASSERT_NE(h, nullptr);
        // 260 records: 37 names, numbers 0 to 1293 (some above the FOR
        // limit), every tenth of the first 250 deleted.
        for (int i = 0; i < 260; ++i) {
            a->Append(h);
            char name[8];
            std::snprintf(name, sizeof name, "N%03d", i % 37);
            a->FieldPut(h, "NAME", name);
            a->IntegerPut(h, "NUM", i * 7 % 1300);
            a->Post(h);
        }
        for (int r = 1; r <= 250; r += 10) {
            a->Go(h, r);
            a->Delete(h);
        }
        ASSERT_EQ(a->ErrorKind(h), 0) << a->ErrorText(h);
        index = std::string("k.") + GetParam().extension;
        a->IndexOn(h, index.c_str(), "K", "NAME + STR(NUM, 5)", "NUM < 1000", 1, 0);
        ASSERT_EQ(a->ErrorKind(h), 0) << a->ErrorText(h);
        ASSERT_EQ(a->Index(h, index.c_str(), "K"), 0) << a->ErrorText(h);
    }
    void TearDown() override
    {
        if (a) a->ReleaseDBFTable(h);
    }

    // The key of each live record inside the FOR condition, with its record.
    std::vector<std::pair<std::string, int>> liveKeys()
    {
        std::vector<std::pair<std::string, int>> keys;
        for (int r = 1; r <= 260; ++r) {
            a->Go(h, r);
            if (a->Deleted(h) || a->IntegerGet(h, "NUM") >= 1000) continue;
            char key[32];
            std::snprintf(key, sizeof key, "%s%5d", a->FieldGet(h, "NAME"),
                          static_cast<int>(a->IntegerGet(h, "NUM")));
            keys.emplace_back(key, r);
        }
        return keys;
    }

    const TessDbRawApi *a = nullptr;
    TessHandle h = nullptr;
    TempFolder dir;
    std::string index;
};

TEST_P(ApiFindTest, AKeyOneByteLongerThanAStoredKeyIsNotFound)
{
    const auto keys = liveKeys();
    ASSERT_GT(keys.size(), 150u);
    for (const auto &[key, record] : keys) {
        SCOPED_TRACE(key);
        ASSERT_EQ(a->Find(h, key.c_str(), 1, 0), 1);
        EXPECT_EQ(a->EOF_(h), 0);
        EXPECT_EQ(a->GetRecNo(h), record);
        // Longer by a letter, a digit or a byte above every key byte; with
        // exact on and off, near off: not found, at EOF.
        for (const char *extra : {"X", "0", "\xFF"}) {
            for (uint8_t exact : {1, 0}) {
                const std::string longer = key + extra;
                EXPECT_EQ(a->Find(h, longer.c_str(), exact, 0), 0)
                    << "extra " << extra << " exact " << int(exact);
                EXPECT_EQ(a->EOF_(h), 1) << "extra " << extra << " exact " << int(exact);
                EXPECT_EQ(a->ErrorKind(h), 0) << a->ErrorText(h);
            }
        }
    }
    // A proper prefix still finds the key with exact off, and not with it on.
    const std::string prefix = keys.front().first.substr(0, 4);
    EXPECT_EQ(a->Find(h, prefix.c_str(), 0, 0), 1);
    EXPECT_EQ(a->Find(h, prefix.c_str(), 1, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Formats, ApiFindTest,
                         ::testing::Values(Format{"cdx", 3}, Format{"mdx", 2}, Format{"ntx", 0}),
                         [](const auto &test) { return std::string(test.param.extension); });

}  // namespace
