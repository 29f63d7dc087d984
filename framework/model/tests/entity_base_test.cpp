/*
 * Exercises the shared entity behaviour through polylines and polygons. Translate, Rotate and
 * Scale compose a pending matrix, which Extent and PointCode use while the stored points stay
 * unchanged until ApplyTransform. Other tests cover Assign and Clone, PointCode hit codes, area
 * and perimeter, visibility against a minimum size, control handles, script text, and the state of
 * the points after a truncated load. Several results depend on the global preferences, which the
 * fixture resets before each test.
 */
#include "framework/model/entities/VyArc.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/core/VyVector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
class EntityBase : public ::testing::Test {
protected:
    // The preferences are global and OpenedHandlesAreVerticesThenMoveThenRotate sets
    // ReferencePoint. Each test therefore starts with no reference point and a visibility
    // threshold of 5 per mille.
    void SetUp() override
    {
        TVyPreferences &p = GlobalPreferences();
        p.ReferencePoint = InvalidPoint;
        p.MinVisiblePermille = 5;
    }
};

std::unique_ptr<TVyPolygon> Square(double x, double y, double side)
{
    // The ring has five points, the last repeating the first. That is why two vertices share (0,0)
    // in the hit tests.
    auto e = std::make_unique<TVyPolygon>(2, true);
    e->Points().AddPoints({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}});
    return e;
}
}  // namespace

TEST_F(EntityBase, IdentityTransformIsNeverStored)
{
    TVyPolyLine e(2, true);
    e.Points().AddPoints({{0, 0}, {2, 1}});
    e.Translate(3, 0);
    // Translate stores a pending matrix, and setting the identity drops it entirely rather than
    // keeping an identity matrix.
    EXPECT_TRUE(e.HasTransform());
    e.SetTransformMatrix(IdentityMatrix);
    EXPECT_FALSE(e.HasTransform());
    EXPECT_TRUE(e.GetTransformMatrix() == IdentityMatrix);
    e.Translate(1, 1);
    e.Translate(-1, -1);  // back to the identity
    EXPECT_FALSE(e.HasTransform());
    // The extent follows the stored points again.
    EXPECT_TRUE(e.Extent() == (TVyRect{0, 0, 2, 1}));
    // ResetTransform throws away the pending turn, so the extent is again the box of the stored
    // points.
    e.Rotate({0, 0}, 1);
    e.ResetTransform();
    EXPECT_TRUE(e.Extent() == (TVyRect{0, 0, 2, 1}));
}

TEST_F(EntityBase, TransformStepsApplyAfterThePendingOne)
{
    TVyPolyLine e(2, true);
    e.Points().AddPoints({{1, 0}, {2, 0}});
    e.Translate(1, 0);           // (2,0) (3,0)
    e.Rotate({0, 0}, M_PI / 2);  // (0,2) (0,3)
    // Scaling X by 2 about the origin leaves X = 0 at 0.
    e.Scale({0, 0}, 2, 1);       // unchanged in X: (0,2) (0,3)
    EXPECT_NEAR(e.Extent().X1, 0, 1e-12);
    EXPECT_NEAR(e.Extent().Y1, 2, 1e-12);
    EXPECT_NEAR(e.Extent().Y2, 3, 1e-12);
    // The stored points wait for ApplyTransform.
    EXPECT_TRUE(e.Points().GetPoint(0) == (TVyPoint{1, 0}));
    // ApplyTransform writes the matrix into the stored points and then clears it.
    e.ApplyTransform();
    EXPECT_FALSE(e.HasTransform());
    EXPECT_NEAR(e.Points().GetPoint(1).Y, 3, 1e-12);
    EXPECT_NEAR(e.Points().GetPoint(1).X, 0, 1e-12);
}

TEST_F(EntityBase, ClearedPointsGiveTheTransformedEmptyBox)
{
    TVyPolyLine e(2, true);
    e.Points().AddPoints({{0, 0}, {2, 1}});
    e.Points().Clear();
    // An empty point list gives this huge box. A single point then gives a box of zero size at
    // that point.
    EXPECT_TRUE(e.Extent() == (TVyRect{-1e100, -1e100, 1e100, 1e100}));
    e.Points().AddPoint({5, 6});
    EXPECT_TRUE(e.Extent() == (TVyRect{5, 6, 5, 6}));
}

TEST_F(EntityBase, AssignCopiesOnlyTheSameKind)
{
    TVyPolyLine line(2, true);
    line.Points().AddPoints({{0, 0}, {2, 1}});
    line.SetRecordTag(99);
    auto square = Square(0, 0, 1);
    square->SetRecordTag(5);
    line.Assign(*square);  // another kind: nothing changes
    EXPECT_EQ(line.RecordTag(), 99u);
    EXPECT_EQ(line.Points().Count(), 2);

    square->Translate(2, 3);
    // A clone keeps the kind, the record tag, the pending matrix and the points.
    std::unique_ptr<TVyEntity> copy = square->Clone();
    EXPECT_EQ(copy->EntityID(), idPolygon);
    EXPECT_EQ(copy->RecordTag(), 5u);
    EXPECT_TRUE(copy->GetTransformMatrix() == square->GetTransformMatrix());
    EXPECT_TRUE(copy->Points().IsEqual(square->Points()));
}

// Hit tests of a polyline (0,0)-(10,0)-(10,10) and a square (0,0)-(10,10)
// with aperture 1.
TEST_F(EntityBase, PointCodeAnswers)
{
    TVyPolyLine line(2, true);
    line.Points().AddPoints({{0, 0}, {10, 0}, {10, 10}});
    auto square = Square(0, 0, 10);
    // code is a vertex index when the point is within the aperture of a vertex. It is -1 on a
    // segment, -2 inside a closed entity (only when testInside is set) and -3 for a miss. picked
    // is the vertex, or the segment's start index, or -3. On the square the two vertices at (0,0)
    // tie and index 0 wins. The closing edge from (0,10) to (0,0) is segment 3.
    struct Case {
        const char *name;
        TVyEntity *e;
        TVyPoint p;
        bool testInside;
        int code;
        int picked;
    } cases[] = {
        {"vertex 1", &line, {10.5, 0.5}, true, 1, 1},
        {"nearest of two vertices", square.get(), {0.3, 0.2}, true, 0, 0},
        {"on segment 1", &line, {10.4, 5}, true, -1, 1},
        {"off the line", &line, {5, 5}, true, -3, -3},
        {"inside the square", square.get(), {5, 5}, true, -2, -3},
        {"inside without the test", square.get(), {5, 5}, false, -3, -3},
        {"outside the square", square.get(), {15, 5}, true, -3, -3},
        {"on the closing edge", square.get(), {0.5, 5}, true, -1, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // d starts at -1, so the check for an inside hit proves PointCode wrote it. Here it
        // receives 1.0, which equals the aperture argument.
        double d = -1;
        int picked = 0;
        EXPECT_EQ(c.e->PointCode(c.p, d, true, c.testInside, 1.0, picked), c.code);
        EXPECT_EQ(picked, c.picked);
        if (c.code == -2) {
            EXPECT_EQ(d, 1.0);
        }
    }
}

TEST_F(EntityBase, PointCodeGoesThroughThePendingMatrixAndParts)
{
    auto square = Square(0, 0, 10);
    // Hits follow the pending translation. (105,5) is inside, the old position (5,5) misses, and
    // (110,10.2) picks vertex 2, which now lies at (110,10).
    square->Translate(100, 0);
    double d = 0;
    int picked = 0;
    EXPECT_EQ(square->PointCode({105, 5}, d, true, true, 1, picked), -2);
    EXPECT_EQ(square->PointCode({5, 5}, d, true, true, 1, picked), -3);
    EXPECT_EQ(square->PointCode({110, 10.2}, d, true, true, 1, picked), 2);

    TVyPolyLine two(2, true);
    TVyVector &p = two.Points();
    p.StartNewPart();
    p.AddPoints({{0, 0}, {10, 0}});
    p.StartNewPart();
    p.AddPoints({{0, 5}, {10, 5}});
    // No segment joins the end of part 0 to the start of part 1.
    EXPECT_EQ(two.PointCode({5, 2.5}, d, true, true, 1, picked), -3);
    // (5,5.5) is within aperture 1 of the second part's segment. That segment starts at point
    // index 2, which is what picked reports.
    EXPECT_EQ(two.PointCode({5, 5.5}, d, true, true, 1, picked), -1);
    EXPECT_EQ(picked, 2);
}

TEST_F(EntityBase, MeasuresWorkOnTheDrawnPoints)
{
    auto square = Square(0, 0, 2);
    // The 2 by 2 square has area 4, perimeter 8 and centroid (1,1). The arc is half of the unit
    // circle, and the 1e-2 tolerance allows its length to be measured along drawn points rather
    // than as exactly pi.
    EXPECT_DOUBLE_EQ(square->Area(), 4);
    EXPECT_DOUBLE_EQ(square->Perimeter(), 8);
    const TVyPoint c = square->Centroid();
    EXPECT_NEAR(c.X, 1, 1e-12);
    EXPECT_NEAR(c.Y, 1, 1e-12);
    TVyArc arc({1, 0}, {0, 1}, {-1, 0});
    EXPECT_NEAR(arc.Perimeter(), M_PI, 1e-2);
}

TEST_F(EntityBase, VisibilityUsesTheMinimumSize)
{
    auto small = Square(0, 0, 0.4);  // 4 per mille of a 100-wide view
    // A side of 0.4 is 4 per mille of the 100-wide view, under the threshold of 5. A side of 1 is
    // 10 per mille. The view starting at (50,50) does not overlap the unit square at all.
    EXPECT_FALSE(small->IsVisible({0, 0, 100, 100}));
    auto big = Square(0, 0, 1);
    EXPECT_TRUE(big->IsVisible({0, 0, 100, 100}));
    EXPECT_FALSE(big->IsVisible({50, 50, 100, 100}));
}

TEST_F(EntityBase, OpenedHandlesAreVerticesThenMoveThenRotate)
{
    TVyPolyLine line(2, true);
    line.Points().AddPoints({{0, 0}, {6, 0}, {6, 3}});
    // Three vertex handles come first, then the move handle at the mean ((0 + 6 + 6) / 3, (0 + 0 +
    // 3) / 3) = (4, 1). The rotate handle's X lies two thirds of the way from 4 to the largest X,
    // 6, which is about 5.333.
    std::unique_ptr<TVyVector> h = line.GetControlPoints(nullptr);
    ASSERT_EQ(h->Count(), 5);
    EXPECT_NEAR(h->GetPoint(3).X, 4, 1e-12);  // centroid of an open entity: the mean
    EXPECT_NEAR(h->GetPoint(3).Y, 1, 1e-12);
    EXPECT_NEAR(h->GetPoint(4).X, 4 + (6 - 4) * 2.0 / 3, 1e-12);
    // With a valid reference point, the move handle sits there instead of at the mean.
    GlobalPreferences().ReferencePoint = {1, 1};
    h = line.GetControlPoints(nullptr);
    EXPECT_TRUE(h->GetPoint(3) == (TVyPoint{1, 1}));
    EXPECT_EQ(line.GetControlPointType(2), cptNode);
    EXPECT_EQ(line.GetControlPointType(3), cptMove);
    EXPECT_EQ(line.GetControlPointType(4), cptRotate);
}

TEST_F(EntityBase, ScriptText)
{
    auto square = Square(0, 0, 1);
    TVyPenTool &pen = *square->PenTool();
    pen.Style = 1;
    pen.Color = 0xFF;
    pen.Width = 0.25;
    pen.Flow = 0;
    TVyBrushTool &brush = *square->BrushTool();
    brush.Pattern = 1;
    brush.ForeColor = 0x00FF00;
    brush.BackColor = clNone;
    brush.GradientFill = 1;
    brush.GradientDirection = 2;
    brush.FillFactor = 0.5f;
    brush.FillDirection = 1;
    // Colours are written as $ plus eight hex digits, Flow 0 as False and GradientFill 1 as True,
    // with the fill factor to two decimals. clNone comes out as $1FFFFFFF.
    EXPECT_EQ(
        square->AttribsAsString(),
        QStringLiteral("Pen 1,$000000FF,0.25,False\r\nBrush 1,$0000FF00,$1FFFFFFF,True,2,0.50,1"));
    // A 'C' field is written quoted and an 'N' field unquoted, while the 'M' field is left out of
    // the script.
    const std::vector<TVyScriptField> fields = {
        {QStringLiteral("NAME"), 'C', QString::fromUtf8("제방")},
        {QStringLiteral("MEMO"), 'M', QStringLiteral("skipped")},
        {QStringLiteral("LEN"), 'N', QStringLiteral("12.5")},
    };
    const QString geometry = square->AsString();
    // Without attributes or fields the script is just the geometry line plus CRLF. With both, the
    // attributes come first, then braces around the geometry and a Data Info block.
    EXPECT_EQ(square->AsScript(false, false, nullptr), geometry + QStringLiteral("\r\n"));
    EXPECT_EQ(square->AsScript(true, true, &fields),
              square->AttribsAsString() + QStringLiteral("\r\n{\r\n") + geometry +
                  QStringLiteral("\r\nData Info\r\n") + QString::fromUtf8("NAME : \"제방\" \r\n") +
                  QStringLiteral("LEN : 12.5 \r\n}\r\n"));
}

// A record that ends early raises, and the entity's points still report
// their changes afterwards (the extent follows new points), also when the
// caller had suspended them before: the outer suspension is kept.
TEST_F(EntityBase, ShortRecordLeavesThePointsNotifying)
{
    auto square = Square(0, 0, 10);
    TVyMemoryStream full;
    square->SaveToStream(full);
    const QByteArray bytes = full.ToByteArray();
    for (bool suspendedBefore : {false, true}) {
        SCOPED_TRACE(suspendedBefore ? "suspended before" : "notifying before");
        TVyPolygon back(2, true);
        back.Points().DisableEvents = suspendedBefore;
        // The stream holds only the first half of the saved record, so the load must stop partway.
        TVyMemoryStream half(bytes.constData(), bytes.size() / 2);
        EXPECT_THROW(back.LoadFromStream(half), EVyStreamError);
        // The load restores DisableEvents to whatever it was before, so a caller's own suspension
        // is not undone.
        EXPECT_EQ(back.Points().DisableEvents, suspendedBefore);
        back.Points().DisableEvents = false;
        back.Points().Clear();
        back.Points().AddPoints({{0, 0}, {50, 20}});
        EXPECT_EQ(back.Extent().X2, 50);
        EXPECT_EQ(back.Extent().Y2, 20);
    }
}
