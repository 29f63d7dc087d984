/*
 * Checks BuildDirectionMarks and DirectionMarkIsSolid. Marks are built along polylines for a size
 * q, and the dmp flags choose the start, middle or end positions. The tests pin where each mark's
 * tip lies, that marks turn with the segment they sit on, and which shape numbers count as solid.
 */
#include "framework/model/drawing/VyDirectionMarks.h"

#include <gtest/gtest.h>

namespace {
// Both coordinates must agree within 1e-12. That is tight enough that only exact arithmetic in the
// mark builder passes.
void ExpectNear(const TVyPoint &a, const TVyPoint &b)
{
    EXPECT_NEAR(a.X, b.X, 1e-12);
    EXPECT_NEAR(a.Y, b.Y, 1e-12);
}
}  // namespace

TEST(DirectionMarks, TipsLieAtStartPlusQMidpointPlusHalfQAndEnd)
{
    const std::vector<TVyPointArray> line{{{0, 0}, {10, 0}}};
    // With q = 2 on the 10-long segment, the tips are 0 + 2 = 2 at the start, 5 + 1 = 6 at the
    // middle and 10 at the end. The result has one mark per position and one ring per mark.
    const auto marks = BuildDirectionMarks(line, 2, 0, 0, dmpStart | dmpMiddle | dmpEnd);
    ASSERT_EQ(marks.size(), 3u);
    const TVyPoint tips[3] = {{2, 0}, {6, 0}, {10, 0}};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(marks[size_t(i)].size(), 1u);
        const TVyPointArray &ring = marks[size_t(i)][0];
        ASSERT_EQ(ring.size(), 4u);
        ExpectNear(ring[0], tips[i]);
        EXPECT_NEAR(ring[1].Y, 1, 1e-12);  // half-width r = q / 2
        EXPECT_NEAR(ring[2].Y, -1, 1e-12);
    }
}

TEST(DirectionMarks, MarksTurnWithTheSegmentAndShapesDiffer)
{
    const std::vector<TVyPointArray> line{{{0, 0}, {0, 10}, {-10, 10}}};
    // Two segments give two start marks. The first segment runs up, so its tip is at (0, 3). The
    // second runs left from (0, 10), so its tip is at (-3, 10).
    const auto arrows = BuildDirectionMarks(line, 3, 0, 2, dmpStart);
    ASSERT_EQ(arrows.size(), 2u);
    ExpectNear(arrows[0][0][0], {0, 3});
    ExpectNear(arrows[0][0][2], {0, 1});  // the arrow's notch at q/3
    ExpectNear(arrows[1][0][0], {-3, 10});

    // With 0.5 as the third argument and shape 4, the single end mark has two rings. Their second
    // points lie 0.5 apart, stepping back from 10 to 9.5 along the segment.
    const auto twin = BuildDirectionMarks({{{0, 0}, {10, 0}}}, 2, 0.5, 4, dmpEnd);
    ASSERT_EQ(twin.size(), 1u);
    ASSERT_EQ(twin[0].size(), 2u);
    ExpectNear(twin[0][0][1], {10, 0});
    ExpectNear(twin[0][1][1], {9.5, 0});

    // Shapes 0, 2 and 7 are solid, and 1, 3 and 4 are not, so solidity does not follow the order
    // of the shape numbers.
    EXPECT_TRUE(DirectionMarkIsSolid(0));
    EXPECT_FALSE(DirectionMarkIsSolid(1));
    EXPECT_TRUE(DirectionMarkIsSolid(2));
    EXPECT_FALSE(DirectionMarkIsSolid(3));
    EXPECT_FALSE(DirectionMarkIsSolid(4));
    EXPECT_TRUE(DirectionMarkIsSolid(7));
}
