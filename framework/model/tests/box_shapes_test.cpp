/*
 * Checks rectangles, arcs and ellipses: their sampled draw points, handles and reshaping,
 * transforms made permanent, the stored corner radius and point counts, and the bounds on
 * sampling.
 */
#include "framework/model/entities/VyArc.h"
#include "framework/model/entities/VyEllipse.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
// Fixes the global sample settings the counts below depend on, 20 points per arc or rounded corner
// among them, and clears the reference point before and after each test because one test sets it.
class BoxShapes : public ::testing::Test {
protected:
    void SetUp() override
    {
        GlobalPreferences().ArcPoints = 20;
        GlobalPreferences().EllipsePoints = 50;
        GlobalPreferences().ReferencePoint = InvalidPoint;
    }
    void TearDown() override { GlobalPreferences().ReferencePoint = InvalidPoint; }
};

void ExpectNear(const TVyPoint &a, const TVyPoint &b, double tol = 1e-9)
{
    EXPECT_NEAR(a.X, b.X, tol);
    EXPECT_NEAR(a.Y, b.Y, tol);
}

void ExpectRect(const TVyRect &a, const TVyRect &b, double tol = 1e-9)
{
    EXPECT_NEAR(a.X1, b.X1, tol);
    EXPECT_NEAR(a.Y1, b.Y1, tol);
    EXPECT_NEAR(a.X2, b.X2, tol);
    EXPECT_NEAR(a.Y2, b.Y2, tol);
}
}  // namespace

TEST_F(BoxShapes, RectangleOutlineIsPlainOrRounded)
{
    // The corners are given in reverse order and normalised, so point 0 is the lower left.
    TVyRectangle r({10, 4}, {0, 0});
    EXPECT_TRUE(r.Points().GetPoint(0) == (TVyPoint{0, 0}));  // normalised
    // A diameter of 5 exceeds the height of 4, so the outline falls back to the plain closed box
    // of 5 points.
    r.SetCornerRadius(2.5);                                   // 2r > height
    EXPECT_EQ(r.DrawPoints().Count(), 5);
    r.SetCornerRadius(1);
    const TVyVector &o = r.DrawPoints();
    // Four corner arcs of 20 samples each about centres inset by the radius, plus the closing
    // point: 81; the first arc runs from (0,1) to (1,0) about (1,1).
    ASSERT_EQ(o.Count(), 4 * 20 + 1);
    const TVyPoint centres[4] = {{1, 1}, {9, 1}, {9, 3}, {1, 3}};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 20; ++i)
            EXPECT_NEAR(Dist2D(o.GetPoint(c * 20 + i), centres[c]), 1.0, 1e-9) << c << "/" << i;
    ExpectNear(o.GetPoint(0), {0, 1});
    ExpectNear(o.GetPoint(19), {1, 0});
    EXPECT_TRUE(o.GetPoint(80) == (TVyPoint{0, 1}));
    ExpectRect(r.Extent(), {0, 0, 10, 4});
}

TEST_F(BoxShapes, NegativeOrNanCornerRadiusIsSavedAsZero)
{
    for (double bad : {-1.0, std::numeric_limits<double>::quiet_NaN()}) {
        TVyRectangle r({0, 0}, {10, 4});
        r.SetCornerRadius(bad);
        TVyMemoryStream s;
        r.SaveToStream(s);
        EXPECT_EQ(r.CornerRadius(), 0.0);
        // The radius is the last 8 bytes of the record, written as 0 for a negative or NaN value.
        s.SetPosition(s.Size() - 8);
        EXPECT_EQ(s.ReadDouble(), 0.0);
    }
}

TEST_F(BoxShapes, TurnedRectangleExtentAndScriptText)
{
    TVyRectangle r({0, 0}, {10, 4});
    r.SetRotangle(M_PI / 2);
    // A quarter turn about the centre (5,2) makes X run 5 ± 2 and Y run 2 ± 5.
    ExpectRect(r.Extent(), {3, -3, 7, 7});
    // The script text gives both corners, the turn in degrees with two decimals and the corner
    // radius.
    EXPECT_EQ(r.AsString(), QStringLiteral("Rectangle (0, 0),\r\n(10, 4)\r\n,90.00,0.00"));
}

TEST_F(BoxShapes, RectangleHandlesAndReshape)
{
    TVyRectangle r({0, 0}, {10, 4});
    std::unique_ptr<TVyVector> h = r.GetControlPoints(nullptr);
    ASSERT_EQ(h->Count(), 10);
    EXPECT_TRUE(h->GetPoint(8) == (TVyPoint{5, 2}));
    // The rotate handle sits two thirds of the half-width right of the centre: 5 + 10/3.
    ExpectNear(h->GetPoint(9), {5 + 5.0 * 2 / 3, 2});
    EXPECT_EQ(r.GetControlPointType(8), cptMove);
    EXPECT_EQ(r.GetControlPointType(9), cptRotate);
    EXPECT_EQ(r.GetControlPointType(3), cptNode);

    // Handle 2 is the lower right corner, so X2 becomes 12 and Y1 becomes 1.
    r.UpdateControlPoint(2, {12, 1}, nullptr);
    ExpectNear(r.Points().GetPoint(0), {0, 1});
    ExpectNear(r.Points().GetPoint(1), {12, 4});
    EXPECT_EQ(r.Rotangle(), 0.0);
    ExpectRect(r.Extent(), {0, 1, 12, 4});

    // Handle 9 turns the box about the move handle.
    h = r.GetControlPoints(nullptr);
    // Handles are fetched again because the reshape moved the centre to (6, 2.5).
    const TVyPoint move = h->GetPoint(8);
    // A drag to straight above the centre gives a quarter turn; the turn goes into Rotangle, so
    // point 0 stays (0,1).
    r.UpdateControlPoint(9, {move.X, move.Y + 3}, nullptr);
    EXPECT_NEAR(r.Rotangle(), M_PI / 2, 1e-12);
    ExpectNear(r.Points().GetPoint(0), {0, 1});
}

TEST_F(BoxShapes, RectangleApplyTransformKeepsBoxAndTurn)
{
    TVyRectangle r({0, 0}, {10, 4});
    r.Rotate({5, 2}, M_PI / 2);
    r.Translate(1, 0);
    // The pending turn and shift already show in the extent: 3..7 across, then shifted by 1.
    ExpectRect(r.Extent(), {4, -3, 8, 7});
    // Folding the transform in shifts the stored corners by 1 and keeps the turn in Rotangle, so
    // the extent is unchanged.
    r.ApplyTransform();
    EXPECT_FALSE(r.HasTransform());
    EXPECT_NEAR(r.Rotangle(), M_PI / 2, 1e-12);
    ExpectNear(r.Points().GetPoint(0), {1, 0});
    ExpectNear(r.Points().GetPoint(1), {11, 4});
    ExpectRect(r.Extent(), {4, -3, 8, 7});
}

TEST_F(BoxShapes, ArcDrawnPointsRunInTheTurnOfTheThreePoints)
{
    TVyArc ccw({1, 0}, {0, 1}, {-1, 0});
    ASSERT_EQ(ccw.PointCount(), 20);
    ASSERT_EQ(ccw.DrawPoints().Count(), 20);
    // The 20 samples split the half circle into 19 equal steps, running from the first point
    // through the second to the third.
    for (int i = 0; i < 20; ++i)
        ExpectNear(ccw.DrawPoints().GetPoint(i),
                   {std::cos(M_PI * i / 19), std::sin(M_PI * i / 19)});
    // Given the other way round the same points run clockwise, from angle π down to 0.
    TVyArc cw({-1, 0}, {0, 1}, {1, 0});
    for (int i = 0; i < 20; ++i) {
        const double t = M_PI - M_PI * i / 19;
        ExpectNear(cw.DrawPoints().GetPoint(i), {std::cos(t), std::sin(t)});
    }
    EXPECT_TRUE(ccw.IsValid());
    ExpectNear(ccw.Centroid(), {0, 0});
    // The samples nearest the top lie at 9π/19 and 10π/19, whose height cos(π/38) is about 0.9966,
    // inside the 1e-2 tolerance.
    ExpectRect(ccw.Extent(), {-1, 0, 1, 1}, 1e-2);  // sampled: the top lies between samples
}

TEST_F(BoxShapes, CollinearArcDegeneratesToItsPoints)
{
    TVyArc a({0, 0}, {1, 1}, {2, 2});
    EXPECT_FALSE(a.IsValid());
    a.CalcCircle();
    EXPECT_EQ(a.CenterX(), 0.0);
    EXPECT_EQ(a.Radius(), 0.0);
    // Collinear points leave centre and radius at 0 and draw just the three given points.
    EXPECT_TRUE(a.DrawPoints().IsEqual(a.Points()));
}

TEST_F(BoxShapes, ArcKindDecidesClosedness)
{
    TVyArc a({1, 0}, {0, 1}, {-1, 0});
    // Kind 0 is open; kinds 1 and 2 are closed.
    const bool expected[3] = {false, true, true};
    for (uint8_t k = 0; k < 3; ++k) {
        a.SetKind(k);
        EXPECT_EQ(a.IsClosed(), expected[k]) << int(k);
    }
}

TEST_F(BoxShapes, SetArcPlacesThreePoints)
{
    TVyArc a(3, true);
    // The points go on the unit circle about the origin from angle 0 over a quarter turn; the last
    // flag picks counterclockwise, with the middle at π/4 and the end at (0,1), or clockwise, with
    // the middle at -π/4 and the end at (0,-1).
    a.SetArc(0, 0, 1, 0, M_PI / 2, true);
    ExpectNear(a.Points().GetPoint(0), {1, 0});
    ExpectNear(a.Points().GetPoint(1), {std::cos(M_PI / 4), std::sin(M_PI / 4)});
    ExpectNear(a.Points().GetPoint(2), {0, 1});
    a.SetArc(0, 0, 1, 0, M_PI / 2, false);
    ExpectNear(a.Points().GetPoint(1), {std::cos(M_PI / 4), -std::sin(M_PI / 4)});
    ExpectNear(a.Points().GetPoint(2), {0, -1});
}

TEST_F(BoxShapes, ArcHandlesMoveAndTurn)
{
    TVyArc a({1, 0}, {0, 1}, {-1, 0});
    std::unique_ptr<TVyVector> h = a.GetControlPoints(nullptr);
    ASSERT_EQ(h->Count(), 5);
    ExpectNear(h->GetPoint(3), {0, 0});
    // After the three points come the move handle at the centre and the rotate handle 0.75 to its
    // right on this unit circle.
    ExpectNear(h->GetPoint(4), {0.75, 0});
    EXPECT_EQ(a.GetControlPointType(3), cptMove);
    EXPECT_EQ(a.GetControlPointType(4), cptRotate);
    // Moving the centre from (0,0) to (2,3) shifts every point alike, so (1,0) goes to (3,3).
    a.UpdateControlPoint(3, {2, 3}, nullptr);
    ExpectNear(a.Points().GetPoint(0), {3, 3});
    // The rotate handle at (2.75,3) is dragged to (2,4), a change of direction from 0 to π/2 about
    // (2,3), so (3,3) goes to (2,4).
    a.UpdateControlPoint(4, {2, 4}, nullptr);  // a quarter turn about (2, 3)
    ExpectNear(a.Points().GetPoint(0), {2, 4});
}

TEST_F(BoxShapes, EllipseSampleCounts)
{
    TVyEllipse e({0, 0}, {10, 4});
    EXPECT_EQ(e.PointCount(), 80);
    // The 80 samples plus a closing copy of the first make 81 draw points; 52 likewise gives 53.
    ASSERT_EQ(e.DrawPoints().Count(), 81);
    EXPECT_TRUE(e.DrawPoints().GetPoint(0) == e.DrawPoints().GetPoint(80));
    e.SetPointCount(52);
    EXPECT_EQ(e.DrawPoints().Count(), 53);
    ExpectRect(e.Extent(), {0, 0, 10, 4});
}

TEST_F(BoxShapes, EllipseHandlesTurnWithItAndReshape)
{
    TVyEllipse e({0, 0}, {10, 4});
    e.SetRotangle(M_PI / 2);
    std::unique_ptr<TVyVector> h = e.GetControlPoints(nullptr);
    ASSERT_EQ(h->Count(), 10);
    ExpectNear(h->GetPoint(0), {7, -3});
    ExpectNear(h->GetPoint(8), {5, 2});
    // A quarter turn keeps the box axis-aligned, so the extent is exact: 5 ± 2 across, 2 ± 5 up.
    ExpectRect(e.Extent(), {3, -3, 7, 7}, 1e-9);
    // Dragging the far corner of the turned box keeps the turn.
    e.UpdateControlPoint(4, {1, 9}, nullptr);
    // Same drag as in the box handle test: 12 along the turned X axis and 6 along the turned Y
    // axis.
    EXPECT_NEAR(e.Rotangle(), M_PI / 2, 1e-12);
    const TVyPoint p0 = e.Points().GetPoint(0), p1 = e.Points().GetPoint(1);
    EXPECT_NEAR(p1.X - p0.X, 12, 1e-9);
    EXPECT_NEAR(p1.Y - p0.Y, 6, 1e-9);
}

TEST_F(BoxShapes, EllipseApplyTransformTurnsAboutItsOwnCentre)
{
    // A reference point set by an editing action must not move the ellipse.
    GlobalPreferences().ReferencePoint = {100, 100};
    TVyEllipse e({0, 0}, {10, 4});
    e.Rotate({0, 0}, M_PI / 2);
    e.ApplyTransform();
    EXPECT_FALSE(e.HasTransform());
    EXPECT_NEAR(e.Rotangle(), M_PI / 2, 1e-12);
    // The centre (5,2) turns about the origin to (-2,5) and the corners are rebuilt around it with
    // half-sizes 5 and 2, the turn kept in Rotangle; the reference point (100,100) plays no part.
    ExpectNear(e.Points().GetPoint(0), {-2 - 5, 5 - 2});
    ExpectNear(e.Points().GetPoint(1), {-2 + 5, 5 + 2});
    ExpectRect(e.Extent(), {-4, 0, 0, 10}, 1e-9);
}

TEST_F(BoxShapes, LoadedShapesDoNotGrowTheirPoints)
{
    TVyEllipse e({0, 0}, {10, 4});
    TVyMemoryStream s;
    e.SaveToStream(s);
    s.SetPosition(0);
    TVyEllipse back(2, true);
    back.LoadFromStream(s);
    // Loaded points cannot grow, yet the draw points are sampled in full as before.
    EXPECT_FALSE(back.Points().CanGrow);
    EXPECT_EQ(back.DrawPoints().Count(), 81);
}

TEST_F(BoxShapes, HugeStoredEllipseCountIsSampledWithinBounds)
{
    TVyEllipse e({0, 0}, {10, 4});
    e.SetPointCount(0x7FFFFFF0);
    // Sampling is capped while the stored count is kept as given; the ellipse's cap includes its
    // closing point.
    EXPECT_LE(e.DrawPoints().Count(), 10001);
    EXPECT_EQ(e.PointCount(), 0x7FFFFFF0);
    e.SetPointCount(-5);
    // A negative count gives no draw points.
    EXPECT_EQ(e.DrawPoints().Count(), 0);
    TVyArc a({1, 0}, {0, 1}, {-1, 0});
    a.SetPointCount(65535);
    EXPECT_EQ(a.DrawPoints().Count(), 10000);
    EXPECT_EQ(a.PointCount(), 65535);
}
