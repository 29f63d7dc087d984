// The key sort engine: trie, spilled runs and their merge.
#include "tablelib/core/CorvelErrors.h"
#include "tablelib/index/TqdSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Wraps a string as a text variant for AddKey.
TqdVariant text(const std::string &s)
{
    TqdVariant v;
    v.SetText(s);
    return v;
}

// Wraps a double as a float variant for AddKey.
TqdVariant number(double x)
{
    TqdVariant v;
    v.SetFloat(x);
    return v;
}

// All pairs in retrieval order, as "value/record" for texts.
std::vector<std::pair<std::string, int>> drainText(TqdSort &sort, bool distinct = false)
{
    std::vector<std::pair<std::string, int>> out;
    TqdVariant v;
    int32_t rec = 0;
    // FirstKey starts retrieval and the Next calls continue it; each returns false once keys run
    // out. distinct selects NextDistinctKey.
    bool ok = sort.FirstKey(v, rec);
    while (ok) {
        out.emplace_back(v.AsText(), rec);
        ok = distinct ? sort.NextDistinctKey(v, rec) : sort.NextKey(v, rec);
    }
    return out;
}

using Pairs = std::vector<std::pair<std::string, int>>;

TEST(KeySort, EqualKeysComeBackInRecordOrder)
{
    // Arguments as the other tests use them: key length 10, not unique, then ascending true or
    // false.
    TqdSort up(10, false, true);
    TqdSort down(10, false, false);
    for (int rec : {7, 3, 5}) {
        up.AddKey(text("KEY"), rec);
        down.AddKey(text("KEY"), rec);
    }
    up.AddKey(text("A"), 9);
    down.AddKey(text("A"), 9);
    // Equal keys come out in ascending record order (3, 5, 7), and a descending sort reverses the
    // records too (7, 5, 3).
    EXPECT_EQ(drainText(up), (Pairs{{"A", 9}, {"KEY", 3}, {"KEY", 5}, {"KEY", 7}}));
    EXPECT_EQ(drainText(down), (Pairs{{"KEY", 7}, {"KEY", 5}, {"KEY", 3}, {"A", 9}}));
}

TEST(KeySort, TrailingBlanksDoNotCountAndPrefixesComeFirst)
{
    TqdSort sort(10, false, true);
    sort.AddKey(text("ABC"), 1);
    sort.AddKey(text("AB   "), 2);
    sort.AddKey(text("AB"), 3);
    sort.AddKey(text("B"), 4);
    sort.AddKey(text(""), 5);
    // "AB   " and "AB" tie and come out by record, 2 before 3. They are returned without the
    // trailing blanks, the empty key comes first, and "AB" precedes "ABC".
    EXPECT_EQ(drainText(sort), (Pairs{{"", 5}, {"AB", 2}, {"AB", 3}, {"ABC", 1}, {"B", 4}}));
}

TEST(KeySort, UniqueYieldsTheFirstRecordOfEachKey)
{
    TqdSort sort(10, true, true);
    for (int rec = 1; rec <= 3; ++rec) sort.AddKey(text("SAME"), rec);
    // With trailing blanks ignored this is still the key SAME, so distinct retrieval gives only
    // its first record, 1.
    sort.AddKey(text("SAME  "), 4);
    sort.AddKey(text("OTHER"), 5);
    EXPECT_EQ(drainText(sort, true), (Pairs{{"OTHER", 5}, {"SAME", 1}}));
}

TEST(KeySort, NoKeys)
{
    TqdSort sort(10, false, true);
    TqdVariant v;
    int32_t rec = 0;
    // On an empty sort both calls return false.
    EXPECT_FALSE(sort.FirstKey(v, rec));
    EXPECT_FALSE(sort.NextKey(v, rec));
}

TEST(KeySort, FloatsInNumericOrder)
{
    // Mixes signs, tiny and huge magnitudes, and near-equal pairs such as -2.5 and -2.5000001,
    // which must keep their numeric order.
    const std::vector<double> values = {2.5,       -1.0, 0.0,        -1.5, 1e300, -1e-300,
                                        2.5000001, -2.5, -2.5000001, 3.0,  -0.25};
    for (bool ascending : {true, false}) {
        TqdSort sort(8, false, ascending);
        // Large record numbers must not disturb the order of the numbers.
        for (size_t i = 0; i < values.size(); ++i)
            sort.AddKey(number(values[i]), static_cast<int32_t>(0x7F000000 - i * 0x10000));
        std::vector<double> got;
        TqdVariant v;
        int32_t rec = 0;
        for (bool ok = sort.FirstKey(v, rec); ok; ok = sort.NextKey(v, rec)) {
            ASSERT_EQ(v.Type(), TqdVarType::Float);
            got.push_back(v.AsFloat());
        }
        // The plain numeric sort, reversed when descending, is the order the engine must give.
        std::vector<double> expected = values;
        std::sort(expected.begin(), expected.end());
        if (!ascending) std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(got, expected) << (ascending ? "ascending" : "descending");
    }
}

TEST(KeySort, DatesAndRawKeys)
{
    TqdSort sort(8, false, true);
    TqdVariant d;
    // Julian day numbers: the smaller, 2415021, must come first and keep the Date type.
    d.SetDate(2444240);
    sort.AddKey(d, 1);
    d.SetDate(2415021);
    sort.AddKey(d, 2);
    TqdVariant v;
    int32_t rec = 0;
    ASSERT_TRUE(sort.FirstKey(v, rec));
    EXPECT_EQ(v.Type(), TqdVarType::Date);
    EXPECT_EQ(v.AsJulian(), 2415021);
    EXPECT_EQ(rec, 2);
    ASSERT_TRUE(sort.NextKey(v, rec));
    EXPECT_EQ(v.AsJulian(), 2444240);
    EXPECT_FALSE(sort.NextKey(v, rec));

    TqdSort raw(4, false, true);
    TqdVariant r;
    // Raw bytes compare unsigned, so "\x01\xFF" must come before "\xFF\x01" in ascending order.
    r.SetRaw(std::string("\xFF\x01", 2));
    raw.AddKey(r, 1);
    r.SetRaw(std::string("\x01\xFF", 2));
    raw.AddKey(r, 2);
    ASSERT_TRUE(raw.FirstKey(v, rec));
    EXPECT_EQ(v.Type(), TqdVarType::Raw);
    EXPECT_EQ(v.Bytes(), std::string("\x01\xFF", 2));
}

TEST(KeySort, CollationGivesEqualWeightsOneKey)
{
    unsigned char table[256];
    // Maps a-z to A-Z and every other byte to itself, so letters differing only in case get equal
    // weights.
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<unsigned char>(i >= 'a' && i <= 'z' ? i - 32 : i);
    TqdSort sort(10, false, true, table);
    sort.AddKey(text("b"), 1);
    sort.AddKey(text("B"), 2);
    sort.AddKey(text("a"), 3);
    sort.AddKey(text("C"), 4);
    const Pairs got = drainText(sort);
    ASSERT_EQ(got.size(), 4u);
    // "a" comes first and "C" last. b and B share a weight, so only their record order, 1 then 2,
    // is checked, not which spelling is returned.
    EXPECT_EQ(got[0], (std::pair<std::string, int>{"a", 3}));
    EXPECT_EQ(got[1].second, 1);
    EXPECT_EQ(got[2].second, 2);
    EXPECT_EQ(got[3], (std::pair<std::string, int>{"C", 4}));

    TqdSort unique(10, true, true, table);
    unique.AddKey(text("x"), 1);
    unique.AddKey(text("X"), 2);
    // x and X weigh the same, so distinct retrieval returns one key.
    EXPECT_EQ(drainText(unique, true).size(), 1u);
}

TEST(KeySort, ManyKeysSpillIntoRunsAndMergeInOrder)
{
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> letter('A', 'Z');
    std::vector<std::pair<std::string, int>> pairs;
    // 120000 random ten-letter keys. Every seventh copies an earlier key, e.g. record 7 takes
    // pairs[3], record 4's key, giving duplicates that land in different runs.
    for (int rec = 1; rec <= 120000; ++rec) {
        std::string key(10, ' ');
        for (char &c : key) c = static_cast<char>(letter(rng));
        if (rec % 7 == 0) key = pairs[rec / 2].first;  // duplicates across runs
        pairs.emplace_back(key, rec);
    }
    for (bool ascending : {true, false}) {
        TqdSort sort(10, false, ascending);
        for (const auto &p : pairs) sort.AddKey(text(p.first), p.second);
        const Pairs got = drainText(sort);
        // More than one run proves the keys spilled and were merged.
        EXPECT_GT(sort.RunCount(), 1u);
        Pairs expected = pairs;
        // std::sort orders the pairs by key, then record, the order the engine must give;
        // descending reverses both.
        std::sort(expected.begin(), expected.end());
        if (!ascending) std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(got, expected) << (ascending ? "ascending" : "descending");
    }
}

TEST(KeySort, KeysAroundSixteenBytesAgainstABruteForceSort)
{
    // Keys shorter and longer than the sixteen bytes compared first, sharing
    // long prefixes, with zero bytes (raw keys) and prefixes of each other,
    // over several runs, in both orders.
    std::mt19937 rng(9);
    for (const bool raw : {false, true}) {
        std::vector<std::pair<std::string, int>> pairs;
        // A 16-byte stem; the raw stem contains zero bytes.
        const std::string stem = raw ? std::string("AB\0CD\0\0EFGHIJKL", 16) : "ABCDEFGHIJKLMNOP";
        for (int rec = 1; rec <= 150000; ++rec) {
            // Each key takes 0 to 16 bytes of the stem, then 0 to 5 extra bytes: 0 to 2 for raw
            // keys, 'A' to 'C' for text keys.
            std::string key = stem.substr(0, rng() % 17);
            const size_t extra = rng() % 6;
            for (size_t i = 0; i < extra; ++i)
                key.push_back(raw ? static_cast<char>(rng() % 3)
                                  : static_cast<char>('A' + rng() % 3));
            // Text keys are never empty here, so only raw keys can be empty.
            if (!raw && key.empty()) key = "A";
            pairs.emplace_back(key, rec);
        }
        for (const bool ascending : {true, false}) {
            // A key length of 40 holds the longest key, 16 + 5 bytes.
            TqdSort sort(40, false, ascending);
            for (const auto &p : pairs) {
                TqdVariant v;
                if (raw)
                    v.SetRaw(p.first);
                else
                    v.SetText(p.first);
                sort.AddKey(v, p.second);
            }
            std::vector<std::pair<std::string, int>> got;
            TqdVariant v;
            int32_t rec = 0;
            for (bool ok = sort.FirstKey(v, rec); ok; ok = sort.NextKey(v, rec))
                got.emplace_back(std::string(v.Bytes()), rec);
            EXPECT_GT(sort.RunCount(), 1u);
            // The order of the key bytes followed by the record number
            // big-endian (for text keys the same as key, then record).
            const auto bytes = [](const std::pair<std::string, int> &p) {
                std::string b = p.first;
                // Appends the record's four bytes high first, e.g. record 258 adds 00 00 01 02;
                // for positive records the byte order is the numeric order.
                for (int shift = 24; shift >= 0; shift -= 8)
                    b.push_back(static_cast<char>((p.second >> shift) & 0xFF));
                return b;
            };
            auto expected = pairs;
            std::sort(expected.begin(), expected.end(),
                      [&](const auto &a, const auto &b) { return bytes(a) < bytes(b); });
            if (!ascending) std::reverse(expected.begin(), expected.end());
            EXPECT_TRUE(got == expected) << (raw ? "raw " : "text ") << (ascending ? "up" : "down");
        }
    }
}

TEST(KeySort, Errors)
{
    // Runs f and returns the ECorvelError message, or "no error" when nothing is thrown; other
    // exception types pass through.
    const auto message = [](auto &&f) {
        try {
            f();
        } catch (const ECorvelError &e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // The constructor checks the key length against 1-240, so 0 and 241 both fail at once.
    EXPECT_EQ(message([] { TqdSort s(241, false, true); }),
              "Sort key length must be 1-240 bytes, is 241");
    EXPECT_EQ(message([] { TqdSort s(0, false, true); }),
              "Sort key length must be 1-240 bytes, is 0");
    EXPECT_EQ(message([] {
                  TqdSort s(4, false, true);
                  // A 7-byte text in a 4-byte sort is rejected when added, and the message gives
                  // both lengths.
                  s.AddKey(text("TOOLONG"), 1);
              }),
              "Sort key length must be 1-4 bytes, is 7");
    EXPECT_EQ(message([] {
                  TqdSort s(4, false, true);
                  // A default variant has no sortable type.
                  s.AddKey(TqdVariant(), 1);
              }),
              "Variant type cannot be sorted");
    EXPECT_EQ(message([] {
                  TqdSort s(4, false, true);
                  s.AddKey(text("A"), 1);
                  TqdVariant v;
                  int32_t rec;
                  s.FirstKey(v, rec);
                  // Once FirstKey has begun retrieval, AddKey throws.
                  s.AddKey(text("B"), 2);
              }),
              "Cannot add sort keys after beginning retrieval");
}

}  // namespace
