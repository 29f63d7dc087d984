/*
 * Implements a rectangle entity stored as two corner points plus a rotation angle and a corner
 * radius. Box normalises the corners, BuildOutline turns box, radius and angle into a closed
 * outline, and UpdateExtension caches that outline in FOutline and sets the extent from it; both
 * setters go through UpdateExtension. Handle drags and transforms rebuild the rotated box, change
 * it, then store it back as two axis-aligned corners plus a new angle. The record appends the
 * angle and radius after the closed-entity fields.
 */
#include "framework/model/entities/VyRectangle.h"

#include "framework/model/entities/VyBoxHandles.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/core/VyIntegerList.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/entities/VyScriptFormat.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"

#include <QPainter>

#include <cmath>

namespace {
// Angles are held in radians and written to script text in degrees.
constexpr double RadToDeg = 180.0 / M_PI;
// Used to place a middle point on each rounded corner arc.
constexpr double FortyFiveDegrees = 0.7853981633974483;

// Midpoint, used as the rotation centre and as the default move handle.
TVyPoint Mid(const TVyPoint &a, const TVyPoint &b)
{
    return {(a.X + b.X) / 2, (a.Y + b.Y) / 2};
}
}  // namespace

TVyRectangle::TVyRectangle(int nPoints, bool canGrow) : TVyClosedEntity(nPoints, canGrow) {}

// The corners are stored normalised: (5,1) and (2,4) become point 0 = (2,1) and point 1 = (5,4).
TVyRectangle::TVyRectangle(const TVyPoint &c1, const TVyPoint &c2) : TVyClosedEntity(2, true)
{
    BeginUpdate();
    Points().AddPoint({std::min(c1.X, c2.X), std::min(c1.Y, c2.Y)});
    Points().AddPoint({std::max(c1.X, c2.X), std::max(c1.Y, c2.Y)});
    EndUpdate();
}

TVyRectangle::~TVyRectangle() = default;

bool TVyRectangle::IsValid() const
{
    // Valid only with exactly two corners.
    return Points().Count() == 2;
}

TVyRect TVyRectangle::Box() const
{
    const TVyVector &p = Points();
    // With fewer than two points there is no box, so the extension of whatever points exist is
    // used.
    if (p.Count() < 2) return p.Extension();
    return ReorderRect2D({p.GetPoint(0).X, p.GetPoint(0).Y, p.GetPoint(1).X, p.GetPoint(1).Y});
}

void TVyRectangle::SetRotangle(double value)
{
    FRotangle = value;
    UpdateExtension();
}

void TVyRectangle::SetCornerRadius(double value)
{
    FCornerRadius = value;
    // The radius changes the outline's shape, so the cache is dropped; UpdateExtension rebuilds it
    // only when both corners exist, otherwise DrawPoints rebuilds it on next use.
    FOutline.reset();
    UpdateExtension();
}

std::unique_ptr<TVyVector> TVyRectangle::BuildOutline() const
{
    auto outline = std::make_unique<TVyVector>(5);
    if (Points().Count() == 0) return outline;
    const TVyRect b = Box();
    const double r = FCornerRadius;
    // Square corners when the radius is not positive (NaN included, since the test is negated) or
    // does not fit: a 10 by 4 box with r = 3 needs 6 > 4 and stays square. The outline closes by
    // repeating its first point.
    if (!(r > 0) || 2 * r > b.X2 - b.X1 || 2 * r > b.Y2 - b.Y1) {
        outline->AddPoints({{b.X1, b.Y1}, {b.X2, b.Y1}, {b.X2, b.Y2}, {b.X1, b.Y2}, {b.X1, b.Y1}});
    } else {
        // Four quarter circles as arc segments of a polygon, joined by the
        // straight edges.
        const TVyPoint c1{b.X1 + r, b.Y1 + r}, c2{b.X2 - r, b.Y1 + r};
        const TVyPoint c3{b.X2 - r, b.Y2 - r}, c4{b.X1 + r, b.Y2 - r};
        // Rotates an arc's start point by 45 degrees about that corner's centre, giving a point
        // halfway along the quarter circle.
        auto mid = [](const TVyPoint &p, const TVyPoint &c) {
            return TransformPoint2D(p, RotateMatrix2D(FortyFiveDegrees, c));
        };
        // Thirteen points: three per corner arc (start, middle, end), the last repeating the first
        // to close the shape.
        TVyPolygon round(9, true);
        round.BeginUpdate();
        round.Points().AddPoints({{b.X1, b.Y1 + r},
                                  mid({b.X1, b.Y1 + r}, c1),
                                  {b.X1 + r, b.Y1},
                                  {b.X2 - r, b.Y1},
                                  mid({b.X2 - r, b.Y1}, c2),
                                  {b.X2, b.Y1 + r},
                                  {b.X2, b.Y2 - r},
                                  mid({b.X2, b.Y2 - r}, c3),
                                  {b.X2 - r, b.Y2},
                                  {b.X1 + r, b.Y2},
                                  mid({b.X1 + r, b.Y2}, c4),
                                  {b.X1, b.Y2 - r},
                                  {b.X1, b.Y1 + r}});
        // Marks the first point of each three-point arc, so the polygon's DrawPoints gives the
        // rounded corners.
        for (int k : {0, 3, 6, 9}) round.ArcSegments().Add(k);
        round.EndUpdate();
        outline->Assign(round.DrawPoints());
    }
    if (FRotangle != 0) {
        // The whole outline turns about the box centre.
        const TVyMatrix m = RotateMatrix2D(FRotangle, Mid(b.X1Y1(), b.X2Y2()));
        for (int i = 0; i < outline->Count(); ++i)
            outline->PutPoint(i, TransformPoint2D(outline->GetPoint(i), m));
    }
    outline->CanGrow = true;
    return outline;
}

const TVyVector &TVyRectangle::DrawPoints() const
{
    // Built lazily on first use and kept until UpdateExtension or SetCornerRadius replaces it.
    if (!FOutline) FOutline = BuildOutline();
    return *FOutline;
}

void TVyRectangle::UpdateExtension()
{
    // An incomplete rectangle keeps its old cache and extent.
    if (Points().Count() < 2) return;
    FOutline = BuildOutline();
    // The extent follows the rounded, rotated outline rather than the stored corners.
    SetExtent(TransformedBox(FOutline->Extension()));
}

// ---------------------------------------------------------------- record

void TVyRectangle::SaveToStream(TVyStream &s)
{
    // A negative or NaN radius is written as 0 and also corrected in the entity itself.
    if (!(FCornerRadius >= 0)) FCornerRadius = 0;  // negative or not a number
    TVyClosedEntity::SaveToStream(s);
    s.WriteDouble(FRotangle);
    s.WriteDouble(FCornerRadius);
}

void TVyRectangle::LoadFromStream(TVyStream &s)
{
    TVyClosedEntity::LoadFromStream(s);
    FRotangle = s.ReadDouble();
    FCornerRadius = s.ReadDouble();
    // A loaded rectangle keeps its two points; UpdateExtension then rebuilds the outline with the
    // loaded angle and radius.
    Points().CanGrow = false;
    UpdateExtension();
}

QString TVyRectangle::AsString()
{
    // An angle of pi/2 is written as "90.00".
    return QStringLiteral("Rectangle %1,%2,%3")
        .arg(Points().AsString(), ScriptReal(FRotangle * RadToDeg), ScriptReal(FCornerRadius));
}

// ---------------------------------------------------------------- handles

std::unique_ptr<TVyVector> TVyRectangle::GetControlPoints(TVyGrapher *grapher)
{
    // Box handles first, then the move handle, then the rotate handle only when CanRotate.
    auto v = std::make_unique<TVyVector>(10);
    const TVyRect b = Box();
    // Handles come from the rotated outline, so they sit on the drawn box.
    for (const TVyPoint &h : BoxEdgeHandles(BoxOutline(b, FRotangle))) v->AddPoint(h);
    const TVyPoint ref = GlobalPreferences().ReferencePoint;
    // The move handle sits at the preferences' reference point when one is set, otherwise at the
    // box centre.
    const TVyPoint move = ref == InvalidPoint ? Mid(b.X1Y1(), b.X2Y2()) : ref;
    v->AddPoint(move);
    if (CanRotate()) {
        TVyPoint rotate;
        if (grapher) {
            // A third of an inch on screen to the right, so the handle keeps its screen distance
            // at any zoom.
            rotate = {move.X + grapher->ScreenDistToWorldX(grapher->ScreenDpiX / 3), move.Y};
        } else {
            const TVyVector &p = Points();
            // Without a grapher, two thirds of the way to the right edge: move X 5 and right edge
            // 11 give 5 + 6 * 2 / 3 = 9.
            const double right = p.Count() >= 2 ? std::max(p.GetPoint(0).X, p.GetPoint(1).X) : b.X2;
            rotate = {move.X + (right - move.X) * 2 / 3, move.Y};
        }
        // The rotate handle turns with the box about the move point.
        if (FRotangle != 0) rotate = TransformPoint2D(rotate, RotateMatrix2D(FRotangle, move));
        v->AddPoint(rotate);
    }
    return v;
}

TVyControlPointType TVyRectangle::GetControlPointType(int index) const
{
    // Matches the order built by GetControlPoints.
    if (index == 8) return cptMove;
    if (index == 9) return cptRotate;
    return cptNode;
}

void TVyRectangle::UpdateControlPoint(int index, const TVyPoint &n, TVyGrapher *grapher)
{
    if (index < 0 || index > 9 || Points().Count() < 2) return;
    const std::unique_ptr<TVyVector> handles = GetControlPoints(grapher);
    // A non-rotating kind has no handle 9.
    if (index >= handles->Count()) return;
    const TVyPoint move = handles->GetPoint(8);
    const TVyPoint rotate = handles->Count() > 9 ? handles->GetPoint(9) : move;
    TVyBoxOutline o = BoxOutline(Box(), FRotangle);
    // The drag is applied to the rotated outline, then turned back into two corners and an angle.
    ReshapeBoxOutline(o, index, n, move, rotate);
    const TVyBoxShape shape = BoxShapeFromOutline(o);
    // Kinds that cannot rotate keep their angle.
    if (CanRotate()) FRotangle = shape.Rotangle;
    BeginUpdate();
    Points().PutPoint(0, shape.P0);
    Points().PutPoint(1, shape.P1);
    EndUpdate();
}

void TVyRectangle::ApplyTransform()
{
    if (Points().Count() < 2) {
        TVyClosedEntity::ApplyTransform();
        return;
    }
    const TVyRect b = Box();
    const TVyPoint centre = Mid(Points().GetPoint(0), Points().GetPoint(1));
    // Corners in order, so c[0] to c[1] is the first edge and c[2] is opposite c[0].
    TVyPoint c[4] = {{b.X1, b.Y1}, {b.X2, b.Y1}, {b.X2, b.Y2}, {b.X1, b.Y2}};
    if (CanRotate() && FRotangle != 0) {
        const TVyMatrix r = RotateMatrix2D(FRotangle, centre);
        for (TVyPoint &p : c) p = TransformPoint2D(p, r);
    }
    const TVyMatrix m = GetTransformMatrix();
    for (TVyPoint &p : c) p = TransformPoint2D(p, m);
    const TVyPoint newCentre = TransformPoint2D(centre, m);
    // The new angle is the direction of the transformed first edge; a move or scale alone leaves
    // it 0.
    FRotangle = Angle2D(c[0], c[1]);
    if (FRotangle != 0) {
        // Turning the corners back about the new centre makes c[0] and c[2] the axis-aligned
        // corners to store.
        const TVyMatrix back = RotateMatrix2D(-FRotangle, newCentre);
        for (TVyPoint &p : c) p = TransformPoint2D(p, back);
    }
    if (!CanRotate()) FRotangle = 0;
    // The matrix is cleared so it is not applied a second time.
    ResetTransform();
    BeginUpdate();
    Points().PutPoint(0, c[0]);
    Points().PutPoint(1, c[2]);
    EndUpdate();
}

// ---------------------------------------------------------------- drawing

void TVyRectangle::Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip,
                        TVyDrawMode mode, const QRegion *clipRegion)
{
    // Rubber-band drawing uses a dotted pen, except for an entity whose ID is -2.
    const bool dotted = mode == dmRubberPen && ID() != -2;
    const QPen old = canvas.pen();
    if (dotted) {
        QPen pen = old;
        pen.setStyle(Qt::DotLine);
        canvas.setPen(pen);
    }
    DrawClosedShape(DrawPoints(), grapher, canvas, clip, mode, clipRegion);
    // The caller's pen is restored.
    if (dotted) canvas.setPen(old);
}
