/*
 * Checks the hatch bitmap table. Every number from FirstHatchNumber to LastHatchNumber must give a
 * one-bit pattern that is neither blank nor solid and that differs from all the others. Numbers
 * outside the table must give a null image, and the lookup by pattern number must begin with the
 * horizontal, vertical and diagonal hatches. Rows turns a bitmap into a string so that patterns
 * can be compared and printed in failure messages.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "framework/model/drawing/VyHatches.h"

namespace {
// Reads the top-left 8x8 cells row by row, writing '#' for ink and '.' for background, with '/'
// closing each row, to give a 72-character key. For example, pattern 2 gives "########/" followed
// by seven "......../".
std::string Rows(const QImage &img)
{
    std::string s;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) s += IsPatternInk(img, x, y) ? '#' : '.';
        s += '/';
    }
    return s;
}
}  // namespace

TEST(VyHatches, EightyEightDistinctMonoPatterns)
{
    std::set<std::string> seen;
    for (int n = FirstHatchNumber; n <= LastHatchNumber; ++n) {
        const QImage img = VyHatchBitmap(n);
        ASSERT_TRUE(IsMonoPattern(img)) << n;
        const std::string rows = Rows(img);
        EXPECT_NE(rows.find('#'), std::string::npos) << n << " is blank";
        EXPECT_NE(rows.find('.'), std::string::npos) << n << " is solid";
        // insert reports false when the string is already in the set, so two numbers that share
        // one pattern fail here.
        EXPECT_TRUE(seen.insert(rows).second) << n << " repeats another pattern";
    }
    EXPECT_EQ(seen.size(), 88u);
}

TEST(VyHatches, NumbersOutsideTheSetGiveNoBitmap)
{
    EXPECT_TRUE(VyHatchBitmap(99).isNull());
    EXPECT_TRUE(VyHatchBitmap(188).isNull());
    EXPECT_TRUE(VyHatchBitmapForPattern(1).isNull());
    EXPECT_TRUE(VyHatchBitmapForPattern(90).isNull());
    EXPECT_FALSE(VyHatchBitmapForPattern(2).isNull());
}

TEST(VyHatches, ClassicHatchesComeFirst)
{
    // Pattern 2 ("#100") horizontal, 3 vertical, 4 "\", 5 "/", 6 cross, 7 diagonal cross.
    EXPECT_EQ(Rows(VyHatchBitmapForPattern(2)),
              "########/......../......../......../......../......../......../......../");
    EXPECT_EQ(Rows(VyHatchBitmapForPattern(3)).substr(0, 9), "#......./");
    const QImage fdiag = VyHatchBitmapForPattern(4);
    const QImage bdiag = VyHatchBitmapForPattern(5);
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(IsPatternInk(fdiag, i, i));
        // Row i has ink at column (8 - i) % 8: row 0 at column 0, row 1 at column 7, and row 7 at
        // column 1.
        EXPECT_TRUE(IsPatternInk(bdiag, (8 - i) % 8, i));  // "/" continues across tiles
    }
}
