/*
 * Checks the handle geometry shared by box-shaped entities: BoxOutline turns a box and an angle
 * into a closed five-point outline, BoxEdgeHandles gives its eight handles, ReshapeBoxOutline
 * moves the outline for a dragged handle given the move and rotate handle positions, and
 * BoxShapeFromOutline reads box and turn back.
 */
#include "framework/model/entities/VyBoxHandles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
void ExpectBox(const TVyBoxShape &s, TVyRect box, double rot)
{
    EXPECT_NEAR(s.P0.X, box.X1, 1e-9);
    EXPECT_NEAR(s.P0.Y, box.Y1, 1e-9);
    EXPECT_NEAR(s.P1.X, box.X2, 1e-9);
    EXPECT_NEAR(s.P1.Y, box.Y2, 1e-9);
    EXPECT_NEAR(s.Rotangle, rot, 1e-12);
}
}  // namespace

TEST(BoxHandles, OutlineAndEdgeHandlesTurnCounterClockwiseFromX1Y1)
{
    const TVyBoxOutline o = BoxOutline({0, 0, 10, 4}, 0);
    const auto h = BoxEdgeHandles(o);
    const TVyPoint expected[8] = {{0, 0},  {5, 0}, {10, 0}, {10, 2},
                                  {10, 4}, {5, 4}, {0, 4},  {0, 2}};
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(h[size_t(i)] == expected[i]) << i;
    EXPECT_TRUE(o[4] == o[0]);
}

// Drags of the unrotated box (0,0)-(10,4); move handle at the centre (5,2),
// rotate handle at (8,2).
TEST(BoxHandles, ReshapeTable)
{
    // A corner handle moves both of its edges, an edge handle only the coordinate across its edge
    // (handle 1 keeps X), handle 8 shifts the box by the drag from (5,2) to (6,3), and handle 9
    // turns it about the centre by the drag's angle.
    struct Case {
        int handle;
        TVyPoint to;
        TVyRect box;
        double rot;
    } cases[] = {
        {0, {-2, -1}, {-2, -1, 10, 4}, 0},
        {1, {3, -3}, {0, -3, 10, 4}, 0},
        {2, {12, 1}, {0, 1, 12, 4}, 0},
        {3, {15, 9}, {0, 0, 15, 4}, 0},
        {4, {11, 6}, {0, 0, 11, 6}, 0},
        {5, {1, 5}, {0, 0, 10, 5}, 0},
        {6, {-1, 5}, {-1, 0, 10, 5}, 0},
        {7, {2, 0}, {2, 0, 10, 4}, 0},
        {8, {6, 3}, {1, 1, 11, 5}, 0},
        {9, {5, 5}, {0, 0, 10, 4}, M_PI / 2},  // a quarter turn about the centre
    };
    for (const Case &c : cases) {
        TVyBoxOutline o = BoxOutline({0, 0, 10, 4}, 0);
        ReshapeBoxOutline(o, c.handle, c.to, {5, 2}, {8, 2});
        EXPECT_TRUE(o[4] == o[0]) << c.handle;
        SCOPED_TRACE(c.handle);
        ExpectBox(BoxShapeFromOutline(o), c.box, c.rot);
    }
}

TEST(BoxHandles, DraggingACornerOfATurnedBoxKeepsTheTurn)
{
    TVyBoxOutline o = BoxOutline({0, 0, 10, 4}, M_PI / 2);  // corners (7,-3) (7,7) (3,7) (3,-3)
    // Handle 4 is the corner (3,7); measured from (7,-3) the drag to (1,9) is (-6,12), which is 12
    // along the turned X axis (0,1) and 6 along the turned Y axis (-1,0).
    ReshapeBoxOutline(o, 4, {1, 9}, {5, 2}, {5, 5});
    const TVyBoxShape s = BoxShapeFromOutline(o);
    EXPECT_NEAR(s.Rotangle, M_PI / 2, 1e-12);
    EXPECT_NEAR(s.P1.X - s.P0.X, 12, 1e-9);  // along the turned X axis
    EXPECT_NEAR(s.P1.Y - s.P0.Y, 6, 1e-9);
}
