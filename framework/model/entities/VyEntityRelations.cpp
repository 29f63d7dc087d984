// Spatial relations between two entities, as the query language asks them.
// Every geometry is taken through its entity's pending matrix; the parts of
// multi-part vectors are tested one by one (no segment joins two parts).

#include "framework/model/entities/VyEntity.h"

#include <algorithm>

#include "framework/model/entities/VyClosedEntity.h"
#include "framework/model/entities/VyEntityParts.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/core/VyVectorGeometry.h"

#include <cmath>

namespace {
bool IsClosedKind(const TVyEntity &e)
{
    return dynamic_cast<const TVyClosedEntity *>(&e) != nullptr;
}

// The point lies inside or on the drawn outline of `shape`.
bool PointInShape(const TVyPoint &p, const TVyEntity &shape)
{
    double d = 0;
    return shape.DrawPoints().PointInPolygon(p, d, shape.GetTransformMatrix(), 0) >= pcInside;
}

// Any segment of a single-part vector meets any segment of the parts
// (crossings inside both segments and touches at segment ends).
bool VectorMeetsParts(const TVyVector &a, const TVyPartList &b)
{
    for (const auto &pb : b) {
        TVyVector hits(4);
        if (VectIntersect(a, *pb, hits, true, true)) return true;
    }
    return false;
}

bool PartsIntersect(const TVyPartList &a, const TVyPartList &b)
{
    for (const auto &pa : a)
        if (VectorMeetsParts(*pa, b)) return true;
    return false;
}

// The geometry an entity contributes to Intersects: its drawn points, or the
// closed ring of its extent when it is a single point.
TVyPartList IntersectGeometry(const TVyEntity &e)
{
    if (e.Points().Count() == 1) {
        const TVyRect r = e.Extent();
        return PartsFromArrays(
            {{{r.X1, r.Y1}, {r.X2, r.Y1}, {r.X2, r.Y2}, {r.X1, r.Y2}, {r.X1, r.Y1}}});
    }
    return SplitParts(e.DrawPoints(), e.GetTransformMatrix());
}

// The box round every point of the parts (the empty box for none).
TVyRect PartsBox(const TVyPartList &parts)
{
    TVyRect r{1e100, 1e100, -1e100, -1e100};
    for (const auto &part : parts)
        for (int i = 0; i < part->Count(); ++i) {
            const TVyPoint p = part->GetPoint(i);
            r = {std::min(r.X1, p.X), std::min(r.Y1, p.Y), std::max(r.X2, p.X),
                 std::max(r.Y2, p.Y)};
        }
    return r;
}

// An area of one part with more than two points and an area above 0:
// IsWithin compares such areas by their common area (an area of 0 has
// nothing in common with any other).
bool SinglePartArea(const TVyEntity &e)
{
    return e.IsClosed() && IsClosedKind(e) && e.Points().Count() > 2 &&
           e.Points().Parts().Count() < 2 && e.DrawPoints().Count() > 2 && std::fabs(e.Area()) > 0;
}

bool SameSegment(const TVyPoint &a1, const TVyPoint &a2, const TVyPoint &b1, const TVyPoint &b2)
{
    return (a1 == b1 && a2 == b2) || (a1 == b2 && a2 == b1);
}

bool SharesSegment(const TVyEntity &a, const TVyEntity &b)
{
    const TVyPartList pa = SplitParts(a.Points(), a.GetTransformMatrix());
    const TVyPartList pb = SplitParts(b.Points(), b.GetTransformMatrix());
    for (const auto &va : pa)
        for (int i = 0; i + 1 < va->Count(); ++i)
            for (const auto &vb : pb)
                for (int j = 0; j + 1 < vb->Count(); ++j)
                    if (SameSegment(va->GetPoint(i), va->GetPoint(i + 1), vb->GetPoint(j),
                                    vb->GetPoint(j + 1)))
                        return true;
    return false;
}
}  // namespace

bool TVyEntity::IsWithin(const TVyEntity &other, bool entirely) const
{
    const TVyVector &mine = Points();
    const TVyVector &theirs = other.Points();
    const bool otherClosed = IsClosedKind(other);
    const bool thisClosed = IsClosedKind(*this);

    // 1. Single points against single points and areas.
    if (mine.Parts().Count() < 2) {
        if (mine.Count() == 1 && theirs.Count() == 1) return mine.GetPoint(0) == theirs.GetPoint(0);
        if (mine.Count() == 1 && otherClosed && other.DrawPoints().Count() > 1)
            return PointInShape(mine.GetPoint(0), other);
        if (thisClosed && DrawPoints().Count() > 1 && theirs.Count() == 1)
            return PointInShape(theirs.GetPoint(0), *this);
    }

    // 2. Two areas of more than two points each (rectangles and ellipses,
    // defined by two points, take the vertex test below): compare the area
    // of their intersection with this area.
    if (thisClosed && otherClosed && mine.Count() > 2 && theirs.Count() > 2) {
        // Single-part outlines that do not meet: apart, or one wholly inside
        // the other; one vertex decides, without clipping. The other
        // wholly inside this one is the exception for "entirely": the
        // whole units of its area decide, as below.
        if (SinglePartArea(*this) && SinglePartArea(other)) {
            const TVyPartList a = IntersectGeometry(*this), b = IntersectGeometry(other);
            if (!RectsOverlap2D(PartsBox(a), PartsBox(b))) return false;
            if (!PartsIntersect(a, b)) {
                if (PointInShape(a.front()->GetPoint(0), other)) return true;
                const bool holdsOther = PointInShape(b.front()->GetPoint(0), *this);
                if (!entirely || !holdsOther) return holdsOther;
            }
        }
        const TVyIntersectionArea areaOf = IntersectionAreaFunction();
        if (!areaOf) throw EVyError(SRelationNotAvailable);
        const double common = areaOf(*this, other);
        if (!entirely) return common > 0;
        // An empty intersection never makes a shape "entirely within",
        // however small its own area is.
        // Whole units are compared; rounding noise of the clipped area
        // (349.99999999999994 for 350) is removed first.
        const double own = Area();
        const double noise = 1e-9 * std::max(1.0, std::fabs(own));
        return common > 0 && std::trunc(common + noise) >= std::trunc(own);
    }

    // 3. Anything against an area: a vertex inside and no crossing.
    if (otherClosed) {
        const TVyPartList parts = mine.Parts().Count() >= 2
                                      ? SplitParts(mine, GetTransformMatrix())
                                      : SplitParts(DrawPoints(), GetTransformMatrix());
        const TVyPartList outline = SplitParts(other.DrawPoints(), other.GetTransformMatrix());
        for (const auto &part : parts) {
            bool vertexInside = false;
            for (int i = 0; i < part->Count() && !vertexInside; ++i) {
                double d = 0;
                int picked = 0;
                vertexInside =
                    other.PointCode(part->GetPoint(i), d, true, true, 0, picked) >= pcInside;
            }
            const bool crossing = VectorMeetsParts(*part, outline);
            if (entirely ? (vertexInside && !crossing) : (vertexInside || crossing)) return true;
        }
        return false;
    }
    return false;
}

bool TVyEntity::Intersects(const TVyEntity &other, bool withContainment) const
{
    const TVyPartList mine = IntersectGeometry(*this);
    const TVyPartList theirs = IntersectGeometry(other);
    // Apart boxes: no crossing, and neither can hold the other.
    if (!RectsOverlap2D(PartsBox(mine), PartsBox(theirs))) return false;
    if (PartsIntersect(mine, theirs)) return true;
    if (!withContainment) return false;
    // Two single-part areas whose outlines do not meet lie apart or one
    // wholly inside the other: one vertex decides, without clipping.
    if (SinglePartArea(*this) && SinglePartArea(other))
        return PointInShape(mine.front()->GetPoint(0), other) ||
               PointInShape(theirs.front()->GetPoint(0), *this);
    bool result = false;
    if (other.IsClosed()) result = IsWithin(other, true);
    if (!result && IsClosed()) result = other.IsWithin(*this, true);
    return result;
}

bool TVyEntity::CrossOrTouch(const TVyEntity &other) const
{
    if (IsWithin(other, false) || other.IsWithin(*this, false)) return false;
    const TVyPartList a = SplitParts(DrawPoints(), GetTransformMatrix());
    const TVyPartList b = SplitParts(other.DrawPoints(), other.GetTransformMatrix());
    if (PartsIntersect(a, b)) return true;
    double d = 1e100;
    TVyPoint vertex{0, 0}, foot{0, 0};
    MinDistVectors(*TransformedCopy(DrawPoints(), GetTransformMatrix()),
                   *TransformedCopy(other.DrawPoints(), other.GetTransformMatrix()), d, vertex,
                   foot);
    return d <= 1e-6;
}

bool TVyEntity::SharesVertex(const TVyEntity &other) const
{
    const TVyMatrix ma = GetTransformMatrix(), mb = other.GetTransformMatrix();
    const TVyVector &a = DrawPoints();
    const TVyVector &b = other.DrawPoints();
    for (int i = 0; i < a.Count(); ++i) {
        const TVyPoint p = TransformPoint2D(a.GetPoint(i), ma);
        for (int j = 0; j < b.Count(); ++j)
            if (p == TransformPoint2D(b.GetPoint(j), mb)) return true;
    }
    return false;
}

bool TVyEntity::SpatialRelation(const TVyEntity &b, int code) const
{
    const TVyEntity &a = *this;
    switch (code) {
    case 0: return a.IsWithin(b, false);
    case 1: return a.IsWithin(b, true);
    case 2: return b.IsWithin(a, false);
    case 3: return b.IsWithin(a, true);
    case 4: return b.Intersects(a, true);
    case 5: return !a.CrossOrTouch(b) && a.IsWithin(b, true);
    case 6: return !a.CrossOrTouch(b) && b.IsWithin(a, true);
    case 7: return RectsOverlap2D(a.Extent(), b.Extent());
    case 8: return a.SharesVertex(b);
    case 9: return SharesSegment(a, b);
    case 10: return b.Intersects(a, false);
    case 11: return a.SharesVertex(b) || a.Intersects(b, false);
    case 12: return a.CrossOrTouch(b);
    case 13: return a.Intersects(b, false) || a.CrossOrTouch(b);
    case 14:
        return b.IsClosed() && a.Points().Count() > 0 && PointInShape(a.Points().GetPoint(0), b);
    case 15: return b.IsClosed() && a.Points().Count() > 0 && PointInShape(a.Centroid(), b);
    case 16: return a.Points().IsEqual(b.Points());
    default: return false;
    }
}
