/*
 * Tests the comparison and conversion rules of TqdVariant and the paged bit set TqdHugeSet.
 * Compare returns -1, 0 or 1 and sets matched to the 1-based position of the first differing byte.
 * Optional arguments supply a byte collation table and a prefix result.
 */
#include "tablelib/core/CorvelErrors.h"
#include "tablelib/core/TqdHugeSet.h"
#include "tablelib/core/TqdVariant.h"

#include <gtest/gtest.h>

namespace {

// Builds a text variant from a C string.
TqdVariant text(const char *t)
{
    TqdVariant v;
    v.SetText(t);
    return v;
}

TEST(Variant, TextPrefixUsesCallersResult)
{
    const TqdVariant ab = text("AB"), abc = text("ABC");
    int matched = 0;
    // With prefix 0, "AB" compares equal to "ABC" as its prefix. Passing -1 makes that value the
    // result instead. matched is 3, the position just after the shorter text.
    EXPECT_EQ(ab.Compare(&abc, matched, nullptr, 0), 0);
    EXPECT_EQ(matched, 3);
    EXPECT_EQ(ab.Compare(&abc, matched, nullptr, -1), -1);
    // The longer text compares greater than its prefix whatever prefix value is passed.
    for (int prefix : {-1, 0, 1}) EXPECT_EQ(abc.Compare(&ab, matched, nullptr, prefix), 1);
}

TEST(Variant, MatchedCountsToFirstDifference)
{
    const TqdVariant a = text("ABXD"), b = text("ABCD");
    int matched = 0;
    // X sorts after C at position 3, so a is greater and matched is 3.
    EXPECT_EQ(a.Compare(&b, matched), 1);
    EXPECT_EQ(matched, 3);
    EXPECT_EQ(b.Compare(&a, matched), -1);
}

TEST(Variant, CollationTableMapsBytes)
{
    unsigned char table[256];
    // Mapping a-z onto A-Z makes the compare case-insensitive; without the table the texts differ.
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<unsigned char>(i >= 'a' && i <= 'z' ? i - 32 : i);
    const TqdVariant a = text("abc"), b = text("ABC");
    int matched = 0;
    EXPECT_EQ(a.Compare(&b, matched, table), 0);
    EXPECT_NE(a.Compare(&b, matched), 0);
}

TEST(Variant, TypeRules)
{
    TqdVariant date;
    date.SetDate(2444240);
    const TqdVariant t = text("19800101");
    int matched = 0;
    // Text against a date is a type mismatch and throws, while raw bytes compare against a date by
    // value.
    EXPECT_THROW(t.Compare(&date, matched), ECorvelError);
    try {
        t.Compare(&date, matched);
    } catch (const ECorvelError &e) {
        EXPECT_STREQ(e.what(), "Variant types mismatch for compare");
    }
    TqdVariant raw;
    raw.SetRaw(std::string("\xD1\x4b\x25\x00", 4));  // 2444241 little-endian
    EXPECT_EQ(raw.Compare(&date, matched), 1);
    EXPECT_EQ(date.Compare(&raw, matched), -1);

    TqdVariant none;
    // An unset variant and an empty text sort before any text, and any text sorts after a null
    // pointer.
    EXPECT_EQ(none.Compare(&t, matched), -1);
    EXPECT_EQ(t.Compare(nullptr, matched), 1);
    TqdVariant emptyText = text("");
    EXPECT_EQ(emptyText.Compare(&t, matched), -1);
    EXPECT_EQ(t.Compare(&emptyText, matched), 1);
}

TEST(Variant, FloatsDatesAndLogicals)
{
    TqdVariant a, b;
    a.SetFloat(-2.5);
    b.SetFloat(10);
    int matched = 0;
    EXPECT_EQ(a.Compare(&b, matched), -1);
    EXPECT_EQ(b.Compare(&a, matched), 1);
    a.SetLogical(true);
    b.SetLogical(false);
    EXPECT_EQ(a.Compare(&b, matched), 1);
    b.SetLogical(true);
    EXPECT_EQ(a.Compare(&b, matched), 0);
}

TEST(Variant, CompareKeyTreatsFloatSelfAsBytes)
{
    TqdVariant f;
    f.SetFloat(1.0);
    const TqdVariant t = text("A");
    int matched = 0;
    // Compare rejects float against text, but CompareKey accepts it and leaves the variant's type
    // as Float.
    EXPECT_THROW(f.Compare(&t, matched), ECorvelError);
    EXPECT_NO_THROW(f.CompareKey(&t, matched));
    EXPECT_EQ(f.Type(), TqdVarType::Float);
}

TEST(Variant, Conversions)
{
    TqdVariant v;
    v.SetFloat(12.5);
    EXPECT_EQ(v.AsText(), "12.5");
    // AsJulian truncates 12.5 to 12 and gives 0 for a negative value.
    EXPECT_EQ(v.AsJulian(), 12);
    EXPECT_TRUE(v.AsBoolean());
    v.SetFloat(-3);
    EXPECT_EQ(v.AsJulian(), 0);
    v.SetLogical(false);
    EXPECT_EQ(v.AsText(), "F");
    EXPECT_EQ(v.AsFloat(), 0);
    // Blanks around a number are ignored, and text that is not a number throws EqdConvertError.
    v = text(" 3.25 ");
    EXPECT_DOUBLE_EQ(v.AsFloat(), 3.25);
    v = text("y");
    EXPECT_TRUE(v.AsBoolean());
    v = text("x1");
    EXPECT_THROW(v.AsFloat(), EqdConvertError);
    // Eight-digit text converts as a date to its day number. A date variant gives that number as a
    // float but is false as a boolean.
    v = text("19800101");
    EXPECT_EQ(v.AsJulian(), 2444240);
    v.SetDate(2444240);
    EXPECT_EQ(v.AsFloat(), 2444240);
    EXPECT_FALSE(v.AsBoolean());
}

TEST(Variant, TextOperations)
{
    // The trail byte 0x61 ('a') of a CP949 character stays unchanged.
    TqdVariant v = text("ab\xB0\x61z");
    v.UpperCase();
    EXPECT_EQ(std::string(v.Bytes()), "AB\xB0\x61Z");
    v = text("ab  ");
    // CutBlanks drops trailing blanks, and PadBlanks fills back to the given length.
    v.CutBlanks();
    EXPECT_EQ(v.Length(), 2u);
    v.PadBlanks(5);
    EXPECT_EQ(std::string(v.Bytes()), "ab   ");
}

TEST(HugeSet, BitsAndHighest)
{
    TqdHugeSet s;
    EXPECT_FALSE(s.Test(0));
    s.Change(999, TqdHugeSet::OpSet);
    EXPECT_TRUE(s.Test(999));
    EXPECT_FALSE(s.Test(1000));
    // PageBits + 5 lies on the second page, so touching it allocates that page and the count
    // becomes 2.
    s.Change(TqdHugeSet::PageBits + 5, TqdHugeSet::OpToggle);
    EXPECT_EQ(s.PageCount(), 2u);
    EXPECT_TRUE(s.Test(TqdHugeSet::PageBits + 5));
    s.Change(TqdHugeSet::PageBits + 5, TqdHugeSet::OpToggle);
    EXPECT_FALSE(s.Test(TqdHugeSet::PageBits + 5));
    s.Change(999, TqdHugeSet::OpClear);
    EXPECT_FALSE(s.Test(999));
    s.Change(7, TqdHugeSet::OpSet);
    // Clear resets every bit and Highest to -1 but keeps the allocated pages.
    s.Clear();
    EXPECT_EQ(s.Highest(), -1);
    EXPECT_FALSE(s.Test(7));
    EXPECT_EQ(s.PageCount(), 2u);
}

}  // namespace
