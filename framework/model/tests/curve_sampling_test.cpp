/*
 * Tests the helpers that turn cubic Bezier segments, three-point circles, arcs and ellipses into
 * point arrays. Each test checks the point count and the end points, and compares samples with
 * closed-form values: the Bezier midpoint, cosine and sine along an arc, and the quadrant points
 * of an ellipse.
 */
#include "framework/model/entities/VyCurveSampling.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// Compares each axis separately, within 1e-12 by default.
void ExpectNear(const TVyPoint &a, const TVyPoint &b, double tol = 1e-12)
{
    EXPECT_NEAR(a.X, b.X, tol);
    EXPECT_NEAR(a.Y, b.Y, tol);
}
}  // namespace

TEST(CurveSampling, CubicBezierAddsNPlusOnePointsWithBothEnds)
{
    // Each count n of segments yields n+1 points, with both ends exactly equal to the end points.
    for (int n : {1, 2, 3, 50}) {
        TVyPointArray out;
        AppendCubicBezier(out, {0, 0}, {1, 2}, {3, 2}, {4, 0}, n);
        ASSERT_EQ(out.size(), size_t(n + 1)) << n;
        EXPECT_TRUE(out.front() == (TVyPoint{0, 0}));
        EXPECT_TRUE(out.back() == (TVyPoint{4, 0}));
    }
    TVyPointArray out;
    // With n=2 the middle sample is at t=1/2: x = (0+3·1+3·3+4)/8 = 2 and y = (0+3·2+3·2+0)/8 =
    // 1.5.
    AppendCubicBezier(out, {0, 0}, {1, 2}, {3, 2}, {4, 0}, 2);
    // B(1/2) = (P0 + 3 C1 + 3 C2 + P3) / 8
    ExpectNear(out[1], {(0 + 3 + 9 + 4) / 8.0, (0 + 6 + 6 + 0) / 8.0});
}

TEST(CurveSampling, CircleThroughThreePointsAndCollinearPoints)
{
    const TVyCircle c = CircleThrough({1, 0}, {0, 1}, {-1, 0});
    EXPECT_NEAR(c.CenterX, 0, 1e-15);
    EXPECT_NEAR(c.CenterY, 0, 1e-15);
    EXPECT_NEAR(c.Radius, 1, 1e-15);
    // Collinear points return an all-zero circle rather than failing.
    const TVyCircle line = CircleThrough({0, 0}, {1, 1}, {2, 2});
    EXPECT_EQ(line.CenterX, 0);
    EXPECT_EQ(line.CenterY, 0);
    EXPECT_EQ(line.Radius, 0);
    EXPECT_TRUE(PointsCollinear({0, 0}, {1, 1}, {2, 2}));
    EXPECT_FALSE(PointsCollinear({1, 0}, {0, 1}, {-1, 0}));
}

TEST(CurveSampling, ArcRunsCounterClockwiseOrClockwiseInEqualSteps)
{
    struct Case {
        TVyPoint start, end;
        bool clockwise;
        double a0, a1;
    } cases[] = {
        {{1, 0}, {-1, 0}, false, 0, M_PI},
        {{-1, 0}, {1, 0}, true, M_PI, 0},
        {{0, -1}, {1, 0}, false, 1.5 * M_PI, 2 * M_PI},  // wraps through 2 pi
    };
    const TVyCircle unit{0, 0, 1};
    for (const Case &c : cases) {
        // The 20 samples include both ends, so the angle steps by (a1-a0)/19; the clockwise case
        // runs with decreasing angle, and the third case runs from 1.5π up to 2π.
        const TVyPointArray pts = SampleArc(unit, c.start, c.end, 20, c.clockwise);
        ASSERT_EQ(pts.size(), 20u);
        for (int i = 0; i < 20; ++i) {
            const double t = c.a0 + (c.a1 - c.a0) * i / 19;
            ExpectNear(pts[size_t(i)], {std::cos(t), std::sin(t)}, 1e-12);
        }
    }
}

TEST(CurveSampling, EllipseQuadrantsAreMirroredAndClosed)
{
    struct Case {
        int n;
        size_t count;
    } cases[] = {{80, 81}, {52, 53}, {4, 5}, {50, 49}};  // 50/4 = 12.5 -> 12 (half-even)
    for (const Case &c : cases) {
        // The two points span 0..10 by 0..4, so the centre is (5,2) and the semi-axes are 5 and 2;
        // sampling starts at the right end (10,2) and passes the left end (0,2) halfway.
        const TVyPointArray pts = SampleEllipse({0, 0}, {10, 4}, c.n, 0);
        ASSERT_EQ(pts.size(), c.count) << c.n;
        EXPECT_TRUE(pts.front() == pts.back());
        ExpectNear(pts.front(), {10, 2});
        ExpectNear(pts[pts.size() / 2], {0, 2});
    }
    // A turned ellipse keeps its centre.
    const TVyPointArray turned = SampleEllipse({0, 0}, {10, 4}, 80, M_PI / 2);
    // Turning by π/2 carries the right end to (5, 2+5), which is (5,7).
    ExpectNear(turned[0], {5, 7});
}
