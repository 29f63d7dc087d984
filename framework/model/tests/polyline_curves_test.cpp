/*
 * Tests curve support in TVyPolyLine and TVyPolygon: Bezier records on segments and arc segment
 * lists. UpdateExtension samples these into a curve vector that replaces the vertices for drawing,
 * using the point counts in GlobalPreferences. The fixture fixes those counts so the expected
 * sizes hold. Further tests cover multi-part entities losing their curves, the side a new Bezier
 * bends to, dragging vertices and control handles, stream round trips, transforms, temporary
 * printer sampling and the script text.
 */
#include "framework/model/entities/VyBezierPointList.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/core/VyIntegerList.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
class PolylineCurves : public ::testing::Test {
protected:
    // These fixed counts set every expected curve size below: 20 points per arc and 50 per Bezier
    // segment.
    void SetUp() override
    {
        GlobalPreferences().ArcPoints = 20;
        GlobalPreferences().BezierPoints = 50;
        GlobalPreferences().ReferencePoint = InvalidPoint;
    }
};

// Builds a single-part entity of type T from the given vertices.
template <class T> std::unique_ptr<T> Make(const TVyPointArray &pts)
{
    auto e = std::make_unique<T>(2, true);
    e->Points().AddPoints(pts);
    return e;
}

void ExpectNear(const TVyPoint &a, const TVyPoint &b, double tol = 1e-9)
{
    EXPECT_NEAR(a.X, b.X, tol);
    EXPECT_NEAR(a.Y, b.Y, tol);
}

// Signed side of p against the directed line a -> b: > 0 left, < 0 right.
double Side(const TVyPoint &a, const TVyPoint &b, const TVyPoint &p)
{
    return Cross3(a, b, p);
}
}  // namespace

// Two vertices plus 50 Bezier samples give 52 curve points, and the end vertex shows up both as
// the last sample and as the appended vertex.
TEST_F(PolylineCurves, OneBezierOnTwoPointsGives52CurvePoints)
{
    auto e = Make<TVyPolyLine>({{0, 0}, {10, 0}});
    TVyBezierPoint r;
    r.Segment = 0;
    r.Control1 = {3, 4};
    r.Control2 = {7, 4};
    e->BezierPoints().Add(r);
    e->UpdateExtension();
    ASSERT_NE(e->CurveVector(), nullptr);
    const TVyVector &c = *e->CurveVector();
    ASSERT_EQ(c.Count(), 52);
    EXPECT_TRUE(c.GetPoint(50) == (TVyPoint{10, 0}));
    EXPECT_TRUE(c.GetPoint(51) == (TVyPoint{10, 0}));
    EXPECT_EQ(&e->DrawPoints(), e->CurveVector());
    // The extent follows the curve, not only the vertices.
    EXPECT_NEAR(e->Extent().Y2, 3.0, 1e-12);
}

// Each arc uses three vertices (start, middle, end) and yields 20 points. With 5 points, arcs at 0
// and 2 give 20 + 20 = 40; with 7 points, arcs at 0 and 3 plus vertex 6 give 41. An arc at count -
// 2 has no third vertex and is not drawn, leaving the 4 plain points.
TEST_F(PolylineCurves, ArcWalkTable)
{
    struct Case {
        const char *name;
        bool polygon;
        int points;
        std::vector<int> arcs;
        int curveCount;
    } cases[] = {
        {"arcs at 0 and 2 of five points", false, 5, {0, 2}, 40},
        {"arcs at 0 and 2 of a five-point polygon", true, 5, {0, 2}, 40},
        {"arcs at 0 and 3 of seven points", false, 7, {0, 3}, 41},
        {"arc at count - 2 draws none", false, 4, {2}, 4},
        {"arc at count - 3 is the last one drawn", false, 4, {1}, 21},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TVyPointArray pts;
        // The vertices zigzag between y = 0 and y = 5, so no three in a row lie on one line.
        for (int i = 0; i < c.points; ++i) pts.push_back({double(i) * 10, (i % 2) ? 5.0 : 0.0});
        std::unique_ptr<TVyEntity> e;
        TVyVector *curve = nullptr;
        if (c.polygon) {
            auto p = Make<TVyPolygon>(pts);
            for (int a : c.arcs) p->ArcSegments().Add(a);
            p->UpdateExtension();
            curve = p->CurveVector();
            e = std::move(p);
        } else {
            auto p = Make<TVyPolyLine>(pts);
            for (int a : c.arcs) p->ArcSegments().Add(a);
            p->UpdateExtension();
            curve = p->CurveVector();
            e = std::move(p);
        }
        ASSERT_NE(curve, nullptr);
        EXPECT_EQ(curve->Count(), c.curveCount);
    }
    // The shared vertex 2 of arcs 0 and 2 occurs twice; arcs 0 and 3 are
    // joined by the straight piece from vertex 2 to vertex 3.
    auto shared = Make<TVyPolyLine>({{0, 0}, {10, 5}, {20, 0}, {30, 5}, {40, 0}});
    shared->ArcSegments().Add(0);
    shared->ArcSegments().Add(2);
    shared->UpdateExtension();
    // Index 19 ends the first arc and index 20 starts the second one, both at vertex 2.
    ExpectNear(shared->CurveVector()->GetPoint(19), {20, 0});
    ExpectNear(shared->CurveVector()->GetPoint(20), {20, 0});
    auto gap = Make<TVyPolyLine>({{0, 0}, {10, 5}, {20, 0}, {30, 0}, {40, 5}, {50, 0}, {60, 0}});
    gap->ArcSegments().Add(0);
    gap->ArcSegments().Add(3);
    gap->UpdateExtension();
    // Here index 20 is vertex 3 at (30,0), the start of the second arc, and index 40 is the final
    // straight vertex.
    ExpectNear(gap->CurveVector()->GetPoint(19), {20, 0});
    ExpectNear(gap->CurveVector()->GetPoint(20), {30, 0});
    EXPECT_TRUE(gap->CurveVector()->GetPoint(40) == (TVyPoint{60, 0}));
}

// Curves set on an entity with two parts are dropped by UpdateExtension, and drawing falls back to
// the plain vertices.
TEST_F(PolylineCurves, MultiPartEntitiesLoseTheirCurves)
{
    auto e = std::make_unique<TVyPolyLine>(2, true);
    TVyVector &p = e->Points();
    p.StartNewPart();
    p.AddPoints({{0, 0}, {10, 0}});
    p.StartNewPart();
    p.AddPoints({{0, 5}, {10, 5}, {20, 5}});
    e->SegmentToBezier(0);
    e->ArcSegments().Add(2);
    e->UpdateExtension();
    EXPECT_FALSE(e->HasBezierPoints());
    EXPECT_FALSE(e->HasArcSegments());
    EXPECT_EQ(e->CurveVector(), nullptr);
    EXPECT_EQ(&e->DrawPoints(), &e->Points());
}

TEST_F(PolylineCurves, SegmentToBezierReplacesAnArcAndBendsToTheRightSide)
{
    // Counter-clockwise polyline: both control points right of the segment.
    auto ccw = Make<TVyPolyLine>({{0, 0}, {10, 0}, {10, 10}});
    ccw->ArcSegments().Add(0);
    ccw->SegmentToBezier(0);
    EXPECT_FALSE(ccw->HasArcSegments());
    ASSERT_EQ(ccw->BezierPoints().Count(), 1);
    const TVyBezierPoint r = ccw->BezierPoints().Item(0);
    // A negative side means right of the segment: the polyline turns left, so the Bezier bends
    // right.
    EXPECT_LT(Side({0, 0}, {10, 0}, r.Control1), 0);
    EXPECT_LT(Side({0, 0}, {10, 0}, r.Control2), 0);
    // 10 degrees off the segment at a quarter of its length.
    ExpectNear(r.Control1,
               {2.5 * std::cos(-0.17453292519943295), 2.5 * std::sin(-0.17453292519943295)});

    auto cw = Make<TVyPolyLine>({{0, 0}, {10, 0}, {10, -10}});
    cw->SegmentToBezier(0);
    const TVyBezierPoint l = cw->BezierPoints().Item(0);
    EXPECT_GT(Side({0, 0}, {10, 0}, l.Control1), 0);
    EXPECT_GT(Side({0, 0}, {10, 0}, l.Control2), 0);

    // A polygon always bends like the counter-clockwise polyline.
    auto pg = Make<TVyPolygon>({{0, 0}, {10, 0}, {10, -10}});
    pg->SegmentToBezier(0);
    EXPECT_LT(Side({0, 0}, {10, 0}, pg->BezierPoints().Item(0).Control1), 0);

    // Out-of-range segments are ignored.
    ccw->SegmentToBezier(-1);
    ccw->SegmentToBezier(2);
    EXPECT_EQ(ccw->BezierPoints().Count(), 1);
}

// AllSegmentsToBezier adds records only for segments that lack one, and an existing record keeps
// its controls.
TEST_F(PolylineCurves, AllSegmentsToBezier)
{
    auto line = Make<TVyPolyLine>({{0, 0}, {10, 0}, {20, 5}, {30, 0}});
    line->SegmentToBezier(1);
    TVyBezierPoint kept = line->BezierPoints().Item(0);
    kept.Control1 = {15, 9};
    // Corner 1 keeps this control where it is set.
    kept.Corner = 1;  // its Control1 does not follow the new neighbour
    line->BezierPoints().Put(0, kept);
    line->AllSegmentsToBezier(true);
    ASSERT_EQ(line->BezierPoints().Count(), 3);
    // The kept record now sits at index 1, between the new ones for segments 0 and 2, so the list
    // stays ordered by segment.
    EXPECT_TRUE(line->BezierPoints().Item(1).Control1 ==
                (TVyPoint{15, 9}));  // existing curve stays
    auto poly = Make<TVyPolygon>({{0, 0}, {10, 0}, {10, 10}, {0, 0}});
    poly->AllSegmentsToBezier(true);
    // A closed 4-vertex ring has 3 segments, so it gets 3 records.
    EXPECT_EQ(poly->BezierPoints().Count(), 3);  // segments 0 .. count - 2
}

TEST_F(PolylineCurves, DraggingControl2TurnsTheSmoothNeighbour)
{
    for (uint8_t corner : {0, 1}) {
        SCOPED_TRACE(int(corner));
        auto e = Make<TVyPolyLine>({{0, 0}, {10, 0}, {20, 0}, {30, 0}});
        // The records sit on segments 1 and 2, which share vertex v = (20,0); r2.Control1 starts
        // sqrt(8) from v.
        TVyBezierPoint r1{1, {12, 2}, {18, 2}, 0}, r2{2, {22, -2}, {28, 2}, corner};
        e->BezierPoints().Add(r1);
        e->BezierPoints().Add(r2);
        const TVyPoint v{20, 0};
        const double dist = Dist2D(v, r2.Control1);
        const TVyPoint moved{17, -3};
        // In SetBezierControl(record, which, point), which = 1 selects Control2.
        e->SetBezierControl(0, 1, moved);
        const TVyBezierPoint n2 = e->BezierPoints().Item(1);
        EXPECT_TRUE(e->BezierPoints().Item(0).Control2 == moved);
        // A smooth neighbour (corner 0) turns its Control1 to the opposite side of v, on the line
        // through moved and v and at the same distance; a corner keeps it unchanged.
        if (corner == 0) {
            EXPECT_NEAR(Dist2D(v, n2.Control1), dist, 1e-9);
            EXPECT_NEAR(Cross3(moved, v, n2.Control1), 0, 1e-9);  // on the line through moved and v
            EXPECT_GT(n2.Control1.X, v.X);                        // beyond the vertex
        } else {
            EXPECT_TRUE(n2.Control1 == r2.Control1);
        }
    }
}

TEST_F(PolylineCurves, PolygonVertexDragKeepsAClosedRingClosed)
{
    auto closed = Make<TVyPolygon>({{0, 0}, {10, 0}, {10, 10}, {0, 0}});
    // The first and last vertices are equal, so moving either one moves both.
    closed->UpdateControlPoint(0, {-1, -1}, nullptr);
    EXPECT_TRUE(closed->Points().GetPoint(0) == (TVyPoint{-1, -1}));
    EXPECT_TRUE(closed->Points().GetPoint(3) == (TVyPoint{-1, -1}));
    closed->UpdateControlPoint(3, {-2, 0}, nullptr);
    EXPECT_TRUE(closed->Points().GetPoint(0) == (TVyPoint{-2, 0}));

    // The last vertex differs from the first here, so only vertex 0 moves, and the extent follows
    // it.
    auto open = Make<TVyPolygon>({{0, 0}, {10, 0}, {10, 10}, {0, 1}});
    open->UpdateControlPoint(0, {-1, -1}, nullptr);
    EXPECT_TRUE(open->Points().GetPoint(3) == (TVyPoint{0, 1}));
    EXPECT_TRUE(open->Extent() == (TVyRect{-1, -1, 10, 10}));
}

TEST_F(PolylineCurves, HandlesBeyondTheRotateHandleAreBezierControls)
{
    auto e = Make<TVyPolyLine>({{0, 0}, {10, 0}, {20, 0}});
    e->SegmentToBezier(1);
    // Handle indices are 0..n-1 for vertices, n for move, n+1 for rotate, then two per Bezier
    // record from n+2.
    const int n = e->Points().Count();
    EXPECT_EQ(e->GetControlPointType(n - 1), cptNode);
    EXPECT_EQ(e->GetControlPointType(n), cptMove);
    EXPECT_EQ(e->GetControlPointType(n + 1), cptRotate);
    EXPECT_EQ(e->GetControlPointType(n + 2), cptBezier);
    EXPECT_EQ(e->GetControlPoints(nullptr)->Count(), n + 2 + 2);
    e->UpdateControlPoint(n + 2, {12, 7}, nullptr);
    EXPECT_TRUE(e->BezierPoints().Item(0).Control1 == (TVyPoint{12, 7}));
    e->UpdateControlPoint(n + 3, {18, 7}, nullptr);
    EXPECT_TRUE(e->BezierPoints().Item(0).Control2 == (TVyPoint{18, 7}));
    // Moving a vertex carries the control points attached to it.
    e->UpdateControlPoint(2, {20, 1}, nullptr);
    // Vertex 2 moved up by 1, and Control2, which belongs to the segment's end vertex, moved with
    // it from (18,7) to (18,8).
    EXPECT_TRUE(e->BezierPoints().Item(0).Control2 == (TVyPoint{18, 8}));
    // The move handle translates vertices and control points.
    const TVyPoint move = e->GetControlPoints(nullptr)->GetPoint(n);
    // A move of (+1,+2) shifts vertices and controls alike, so Control1 goes from (12,7) to
    // (13,9).
    e->UpdateControlPoint(n, {move.X + 1, move.Y + 2}, nullptr);
    ExpectNear(e->Points().GetPoint(0), {1, 2});
    ExpectNear(e->BezierPoints().Item(0).Control1, {13, 9});
}

TEST_F(PolylineCurves, EmptyCurveListsLoadAsAPlainEntity)
{
    auto e = Make<TVyPolyLine>({{0, 0}, {10, 0}});
    TVyMemoryStream s;
    e->SaveToStream(s);
    QByteArray r = s.ToByteArray();
    // The last byte of the plain save is dropped, and the 9 bytes described in the comment below
    // are appended.
    r.chop(1);
    r.append(QByteArray("\x01\x00\x00\x00\x00\x00\x00\x00\x00", 9));  // HasCurves 1, both counts 0
    TVyPolyLine back(2, true);
    TVyMemoryStream in(r);
    back.LoadFromStream(in);
    EXPECT_FALSE(back.HasArcSegments());
    EXPECT_FALSE(back.HasBezierPoints());
    TVyMemoryStream out;
    back.SaveToStream(out);
    // A loaded entity whose curve lists are empty saves back as the plain entity, byte for byte.
    EXPECT_EQ(out.ToByteArray(), s.ToByteArray());
}

TEST_F(PolylineCurves, ApplyTransformMovesTheControlPoints)
{
    auto e = Make<TVyPolyLine>({{0, 0}, {10, 0}});
    e->SegmentToBezier(0);
    const TVyBezierPoint before = e->BezierPoints().Item(0);
    // Translate only sets a transform; ApplyTransform moves the vertices and the Bezier controls,
    // then clears it.
    e->Translate(5, -1);
    e->ApplyTransform();
    EXPECT_FALSE(e->HasTransform());
    const TVyBezierPoint after = e->BezierPoints().Item(0);
    ExpectNear(after.Control1, {before.Control1.X + 5, before.Control1.Y - 1});
    ExpectNear(e->Points().GetPoint(1), {15, -1});
}

TEST_F(PolylineCurves, PrinterSamplingIsTemporary)
{
    auto e = Make<TVyPolyLine>({{0, 0}, {10, 0}});
    e->SegmentToBezier(0);
    TVyGrapher printer(true);
    printer.PrinterDpiY = 300;
    printer.ScreenDpiY = 96;
    e->UpdateExtensionFor(&printer);
    // 50 * 300 / 96 = 156.25 rounds to 156 samples, plus the 2 vertices.
    EXPECT_EQ(e->CurveVector()->Count(), 156 + 2);  // 50 * 300 / 96 rounded
    EXPECT_EQ(GlobalPreferences().BezierPoints, 50);
    // The printer count did not touch the preference, so screen sampling gives 52 again.
    e->UpdateExtension();
    EXPECT_EQ(e->CurveVector()->Count(), 52);
}

TEST_F(PolylineCurves, ScriptTextListsCurvesThenTheGeometry)
{
    auto e = Make<TVyPolyLine>({{0, 0}, {10, 0}, {20, 5}, {30, 0}});
    e->ArcSegments().Add(1);
    TVyBezierPoint r{0, {2.5, -1}, {7.25, 1}, 1};
    e->BezierPoints().Add(r);
    // Each record prints as (segment, Control1, Control2, corner) with two decimals, and the arc
    // and Bezier lines each end in a blank line before the geometry.
    EXPECT_EQ(e->AsString(), QStringLiteral("Arcs at 1\r\n\r\n"
                                            "Beziers at (0,(2.50,-1.00),(7.25,1.00),1)\r\n\r\n"
                                            "PLine ") +
                                 e->Points().AsString());
    auto p = Make<TVyPolygon>({{0, 0}, {1, 0}, {1, 1}});
    EXPECT_TRUE(p->AsString().startsWith(QStringLiteral("Polygon (0, 0),")));
}
