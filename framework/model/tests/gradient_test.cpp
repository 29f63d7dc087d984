/*
 * Tests how TVyGradient splits a rectangle into solid-colour bands, with Bands returning a list of
 * rectangle and colour pairs. The band count follows the length being filled, with 1000 pixels
 * giving 256 bands and 10 pixels giving 10. Direction picks where the start colour lies, and a
 * middle colour splits the run into two halves.
 */
#include <gtest/gtest.h>

#include "framework/model/drawing/VyGradient.h"

// Packs red into the low byte, green into the next and blue into the third, matching the TColor
// layout the expectations compare against.
static TColor RGBColor(int r, int g, int b)
{
    return TColor(r | (g << 8) | (b << 16));
}

TEST(Gradient, NewGradientDefaults)
{
    TVyGradient g;
    EXPECT_EQ(g.Direction, fdTopBottom);
    EXPECT_EQ(g.StartColor, 0x00FFFF);
    EXPECT_EQ(g.MiddleColor, 0x1FFFFFFF);
    EXPECT_EQ(g.EndColor, 0xFFFFFF);
}

TEST(Gradient, BandCountFollowsLength)
{
    TVyGradient g;
    g.StartColor = clBlack;
    g.EndColor = clWhite;
    const auto tall = g.Bands({0, 0, 50, 1000});
    ASSERT_EQ(tall.size(), 256u);
    EXPECT_EQ(tall.front().Color, clBlack);
    EXPECT_EQ(tall.back().Color, clWhite);
    EXPECT_EQ(tall.back().Rect.Bottom, 1000);
    EXPECT_EQ(g.Bands({0, 0, 50, 10}).size(), 10u);
}

TEST(Gradient, SinglePixelBandDoesNotDivideByZero)
{
    TVyGradient g;
    g.StartColor = RGBColor(10, 20, 30);
    const auto bands = g.Bands({0, 0, 40, 1});
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0].Color, RGBColor(10, 20, 30));
    EXPECT_EQ(bands[0].Rect, (TRect{0, 0, 40, 1}));
    // A zero-height rectangle yields no bands at all.
    EXPECT_TRUE(g.Bands({0, 0, 40, 0}).empty());
    g.Direction = fdFromCenter;
    EXPECT_EQ(g.Bands({0, 0, 1, 1}).size(), 1u);
}

TEST(Gradient, DirectionsAndMiddleColour)
{
    TVyGradient g;
    g.StartColor = clBlack;
    g.EndColor = clWhite;
    g.Direction = fdBottomTop;
    auto bands = g.Bands({0, 0, 10, 4});
    ASSERT_EQ(bands.size(), 4u);
    // The first band always carries the start colour, so with fdBottomTop it is the bottom row (3
    // to 4) of the 4-pixel height.
    EXPECT_EQ(bands[0].Rect, (TRect{0, 3, 10, 4}));  // start colour at the bottom
    EXPECT_EQ(bands[0].Color, clBlack);
    g.Direction = fdRightLeft;
    bands = g.Bands({0, 0, 4, 10});
    EXPECT_EQ(bands[0].Rect, (TRect{3, 0, 4, 10}));

    g.Direction = fdLeftRight;
    g.MiddleColor = RGBColor(255, 0, 0);
    bands = g.Bands({0, 0, 20, 5});
    ASSERT_EQ(bands.size(), 20u);
    EXPECT_EQ(bands[0].Color, clBlack);
    // With 20 bands, the start-to-middle half is bands 0 to 9, ending at x = 10, and the
    // middle-to-end half starts again at the middle colour with band 10.
    EXPECT_EQ(bands[9].Color, RGBColor(255, 0, 0));
    EXPECT_EQ(bands[9].Rect.Right, 10);
    EXPECT_EQ(bands[10].Color, RGBColor(255, 0, 0));
    EXPECT_EQ(bands[19].Color, clWhite);

    g.Direction = fdFromCenter;  // ignores the middle colour
    bands = g.Bands({0, 0, 6, 4});
    // From the centre, the first band covers the whole rectangle.
    EXPECT_EQ(bands.front().Rect, (TRect{0, 0, 6, 4}));
    EXPECT_EQ(bands.front().Color, clBlack);
    EXPECT_EQ(bands.back().Color, clWhite);
}
