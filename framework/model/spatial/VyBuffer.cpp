#include "framework/model/spatial/VyBuffer.h"

#include <cmath>

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyEllipse.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyEntityRegistry.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/spatial/VyClipPolygon.h"
#include "framework/model/system/VyPreferences.h"

namespace {
constexpr double kSkip = 1e-8;      // segments this short are skipped
constexpr double kParallel = 1e-8;  // angle difference of parallel lines
constexpr double kClosed = 1e-6;    // last point this near the first: closed

struct Segment {
    TVyPoint P, Q;
    TVyPoint d, n;  // unit direction, left normal
    double D;

    Segment(const TVyPoint &p, const TVyPoint &q, double dist) : P(p), Q(q), D(dist)
    {
        const double len = Dist2D(p, q);
        d = {(q.X - p.X) / len, (q.Y - p.Y) / len};
        n = {-d.Y, d.X};
    }
    TVyPoint Back() const { return {P.X - D * d.X, P.Y - D * d.Y}; }
    TVyPoint Front() const { return {Q.X + D * d.X, Q.Y + D * d.Y}; }
    TVyPoint LeftStart() const { return {P.X + D * n.X, P.Y + D * n.Y}; }
    TVyPoint RightStart() const { return {P.X - D * n.X, P.Y - D * n.Y}; }
    TVyPoint LeftEnd() const { return {Q.X + D * n.X, Q.Y + D * n.Y}; }
    TVyPoint RightEnd() const { return {Q.X - D * n.X, Q.Y - D * n.Y}; }
    TVyPoint Start(bool right) const { return right ? RightStart() : LeftStart(); }
    TVyPoint End(bool right) const { return right ? RightEnd() : LeftEnd(); }
};

bool Usable(const TVyPoint &p, const TVyPoint &q)
{
    return Dist2D(p, q) > kSkip;
}

// Where the offset lines of a and b on one side meet; fallback when they
// are parallel or do not meet.
TVyPoint MitreCorner(const Segment &a, const Segment &b, bool right, const TVyPoint &fallback)
{
    const double angleA = Angle2D(a.P, a.Q), angleB = Angle2D(b.P, b.Q);
    if (std::fabs(angleA - angleB) < kParallel) return fallback;
    const TVyPoint pa = a.Start(right), pb = b.Start(right);
    const double cross = a.d.X * b.d.Y - a.d.Y * b.d.X;
    if (cross == 0 || !std::isfinite(cross)) return fallback;
    const double t = ((pb.X - pa.X) * b.d.Y - (pb.Y - pa.Y) * b.d.X) / cross;
    const TVyPoint c{pa.X + t * a.d.X, pa.Y + t * a.d.Y};
    return std::isfinite(c.X) && std::isfinite(c.Y) ? c : fallback;
}

// CapPoints points on the half circle about c from angle a0, turning by
// +pi (counter-clockwise).
void HalfCircle(const TVyPoint &c, double r, double a0, int capPoints, TVyPointArray &out)
{
    const int n = std::max(capPoints, 2);
    for (int i = 0; i < n; ++i) {
        const double a = a0 + M_PI * i / (n - 1);
        out.push_back({c.X + r * std::cos(a), c.Y + r * std::sin(a)});
    }
}

// The capsule around one segment: the half circle about P from the left
// start through the back point to the right start, the one about Q from
// the right end through the front point to the left end.
TVyPointArray Capsule(const Segment &s, int capPoints)
{
    TVyPointArray ring;
    const double a = std::atan2(s.n.Y, s.n.X);
    HalfCircle(s.P, s.D, a, capPoints, ring);
    HalfCircle(s.Q, s.D, a + M_PI, capPoints, ring);
    return ring;
}

std::unique_ptr<TVyClipPolygon> Piece(TVyPointArray ring)
{
    auto p = std::make_unique<TVyClipPolygon>();
    p->Add(TVyClipContour(std::move(ring)));
    return p;
}

// The rings to buffer: the entity's drawing points, part by part; a
// closed entity's ring gains its closing edge when it does not repeat its
// first point, an open one loses bit-identical repeated points.
std::vector<TVyPointArray> Rings(TVyEntity &e, bool &closed)
{
    closed = e.IsClosed();
    std::vector<TVyPointArray> rings;
    const TVyVector &v = e.DrawPoints();
    for (int32_t k = 0; k < v.PartCount(); ++k) {
        int32_t first, last;
        v.PartRange(k, first, last);
        TVyPointArray r;
        for (int32_t i = first; i < last; ++i) {
            const TVyPoint &p = v[i];
            if (!closed && !r.empty() && r.back() == p) continue;
            r.push_back(p);
        }
        if (closed && r.size() > 2 && !(r.back() == r.front())) r.push_back(r.front());
        if (!r.empty()) rings.push_back(std::move(r));
    }
    return rings;
}

// Points strictly between the start and the end of an arc about c: from
// angle a0 turning by sweep in steps equal parts.
void ArcBetween(const TVyPoint &c, double r, double a0, double sweep, int steps, TVyPointArray &out)
{
    for (int k = 1; k < steps; ++k) {
        const double a = a0 + sweep * k / steps;
        out.push_back({c.X + r * std::cos(a), c.Y + r * std::sin(a)});
    }
}

// The right offsets of the segments in their order, each joint rounded
// where the line turns left (the right side is outside) and passed through
// the joint's point where it turns right: the loop this leaves inside the
// buffer winds round it counter-clockwise like the rest of the outline.
void RightSide(const std::vector<Segment> &segs, double step, TVyPointArray &out)
{
    for (size_t i = 0; i < segs.size(); ++i) {
        const Segment &b = segs[i];
        if (i > 0) {
            const Segment &a = segs[i - 1];
            const double cross = a.d.X * b.d.Y - a.d.Y * b.d.X;
            const double dot = a.d.X * b.d.X + a.d.Y * b.d.Y;
            if (cross > 0 || (cross == 0 && dot < 0)) {
                const double turn = std::atan2(cross, dot);  // (0, pi]
                const int steps = std::max(1, int(turn / step + 0.5));
                ArcBetween(b.P, b.D, std::atan2(-a.n.Y, -a.n.X), turn, steps, out);
            } else if (cross < -kParallel) {
                out.push_back(b.P);
            }
        }
        out.push_back(b.RightStart());
        out.push_back(b.RightEnd());
    }
}

// The outline of the rounded buffer of one line: its right side forward,
// the half circle about the last point, its left side backward, the half
// circle about the first point; counter-clockwise round the buffer, so
// that the region it winds round positively is the union of the segments'
// capsules (CapPoints points on each half circle, the same angular step on
// the joints).
TVyPointArray RoundedOutline(const TVyPointArray &r, int capPoints, double distance)
{
    std::vector<Segment> forward, backward;
    for (size_t i = 0; i + 1 < r.size(); ++i)
        if (Usable(r[i], r[i + 1])) forward.emplace_back(r[i], r[i + 1], distance);
    TVyPointArray out;
    if (forward.empty()) return out;
    for (size_t i = forward.size(); i-- > 0;)
        backward.emplace_back(forward[i].Q, forward[i].P, distance);
    const int n = std::max(capPoints, 2);
    const double step = M_PI / (n - 1);
    out.reserve(4 * forward.size() + 2 * size_t(n));
    RightSide(forward, step, out);
    const Segment &last = forward.back(), &first = forward.front();
    ArcBetween(last.Q, distance, std::atan2(-last.n.Y, -last.n.X), M_PI, n - 1, out);
    RightSide(backward, step, out);
    ArcBetween(first.P, distance, std::atan2(first.n.Y, first.n.X), M_PI, n - 1, out);
    return out;
}

void RoundedPieces(const TVyPointArray &r, int capPoints, double distance,
                   std::vector<std::unique_ptr<TVyClipPolygon>> &pieces)
{
    for (size_t i = 0; i + 1 < r.size(); ++i)
        if (Usable(r[i], r[i + 1]))
            pieces.push_back(Piece(Capsule(Segment(r[i], r[i + 1], distance), capPoints)));
}

// Mitre pieces of one ring: four-sided pieces whose corners are the
// intersections of the neighbouring offset lines.
void MitrePieces(const TVyPointArray &r, bool storedClosed, double distance,
                 std::vector<std::unique_ptr<TVyClipPolygon>> &pieces)
{
    std::vector<Segment> segs;
    for (size_t i = 0; i + 1 < r.size(); ++i)
        if (Usable(r[i], r[i + 1])) segs.emplace_back(r[i], r[i + 1], distance);
    if (segs.empty()) return;
    const size_t m = segs.size();
    const bool closed = storedClosed && m > 1;
    TVyPoint R0 = segs[0].RightStart(), L0 = segs[0].LeftStart();
    if (closed) {
        R0 = MitreCorner(segs[m - 1], segs[0], true, R0);
        L0 = MitreCorner(segs[m - 1], segs[0], false, L0);
    }
    const TVyPoint firstR = R0, firstL = L0;
    for (size_t i = 0; i < m; ++i) {
        TVyPoint R1, L1;
        if (i + 1 < m) {
            R1 = MitreCorner(segs[i], segs[i + 1], true, segs[i + 1].RightStart());
            L1 = MitreCorner(segs[i], segs[i + 1], false, segs[i + 1].LeftStart());
        } else if (closed) {
            R1 = firstR;
            L1 = firstL;
        } else {
            R1 = segs[i].RightEnd();
            L1 = segs[i].LeftEnd();
        }
        pieces.push_back(Piece({R0, R1, L1, L0}));
        R0 = R1;
        L0 = L1;
    }
}

void CopyStyles(TVyEntity &from, TVyEntity &to)
{
    if (from.PenTool() && to.PenTool()) to.PenTool()->Assign(*from.PenTool());
    if (from.BrushTool() && to.BrushTool()) to.BrushTool()->Assign(*from.BrushTool());
}

bool IsLineKind(TVyEntityID k)
{
    return (k >= idPolyline && k <= idEllipse) || k == idSpline;
}
}  // namespace

void UnionPieces(std::vector<std::unique_ptr<TVyClipPolygon>> &pieces, TVyClipPolygon &result)
{
    result.Clear();
    if (pieces.empty()) return;
    TVyClipPolygon empty;
    const bool single = pieces.size() == 1;
    while (pieces.size() > 1) {
        std::vector<std::unique_ptr<TVyClipPolygon>> next;
        for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
            auto u = std::make_unique<TVyClipPolygon>();
            ClipPolygons(pcUnion, *pieces[i], *pieces[i + 1], *u);
            next.push_back(std::move(u));
        }
        if (pieces.size() % 2) next.push_back(std::move(pieces.back()));
        pieces = std::move(next);
    }
    // A single piece is united with nothing, so that its contours come out
    // as the clipper's result does (a crossed mitre piece is resolved);
    // a union result already is one.
    if (single) {
        ClipPolygons(pcUnion, *pieces[0], empty, result);
    } else {
        for (int32_t i = 0; i < pieces[0]->Count(); ++i) {
            const int32_t k = result.Add(pieces[0]->Contour(i));
            result.SetHole(k, pieces[0]->Hole(i));
        }
    }
    pieces.clear();
}

std::unique_ptr<TVyClosedEntity> CreateBufferPolygon(TVyEntity &Entity, int CapPoints,
                                                     double Distance)
{
    return CreateBufferPolygon(Entity, CapPoints, Distance, GlobalPreferences().RoundBufferJoints);
}

std::unique_ptr<TVyClosedEntity> CreateBufferPolygon(TVyEntity &Entity, int CapPoints,
                                                     double Distance, bool Rounded)
{
    const TVyEntityID kind = Entity.EntityID();
    if (kind == idPoint || kind == idPlace) {
        const TVyPoint c = Entity.Points().Count() > 0 ? Entity.Points()[0] : TVyPoint{0, 0};
        const double h = Distance / 2;
        return std::make_unique<TVyEllipse>(TVyPoint{c.X - h, c.Y - h}, TVyPoint{c.X + h, c.Y + h});
    }
    auto result = std::make_unique<TVyPolygon>(4, true);
    if (!IsLineKind(kind)) return result;

    bool closed = false;
    const std::vector<TVyPointArray> rings = Rings(Entity, closed);
    // The stored points decide whether mitre corners close the ring.
    const TVyVector &own = Entity.Points();
    const bool storedClosed =
        closed || (own.Count() > 2 && Dist2D(own[0], own[own.Count() - 1]) <= kClosed);
    TVyClipPolygon output;
    if (Rounded && Distance > 0) {
        // One outline per ring, all resolved in one run.
        TVyClipPolygon outlines;
        for (const TVyPointArray &r : rings) {
            TVyPointArray outline = RoundedOutline(r, CapPoints, Distance);
            if (!outline.empty()) outlines.Add(TVyClipContour(std::move(outline)));
        }
        UnionByWinding(outlines, output);
    } else {
        std::vector<std::unique_ptr<TVyClipPolygon>> pieces;
        for (const TVyPointArray &r : rings) {
            if (Rounded)
                RoundedPieces(r, CapPoints, Distance, pieces);
            else
                MitrePieces(r, storedClosed, Distance, pieces);
        }
        UnionPieces(pieces, output);
    }
    TVyVector &pts = result->Points();
    for (int32_t i = 0; i < output.Count(); ++i) {
        const TVyClipContour &c = output.Contour(i);
        if (output.Count() > 1) pts.Parts().Add(pts.Count());
        pts.AddPoints(c.Points->data(), c.UsableCount());
    }
    CopyStyles(Entity, *result);
    return result;
}

std::unique_ptr<TVyEntity> CreateOffsetEntity(TVyEntity &Entity, bool RightSide, double Distance)
{
    const TVyEntityID kind = Entity.EntityID();
    TVyVector &own = Entity.Points();
    auto result = CreateEntityOfKind(uint8_t(kind), std::max(own.Count(), 2), true);
    if (!IsLineKind(kind) || own.Count() < 2 || own.PartCount() > 1) {
        result->Points().AddPoints(own.ToArray());
        return result;
    }
    // Segments of zero length are kept: their direction is that of the
    // zero vector, and the corners fall back to the plain start points.
    std::vector<Segment> segs;
    for (int32_t i = 0; i + 1 < own.Count(); ++i) {
        if (Usable(own[i], own[i + 1]))
            segs.emplace_back(own[i], own[i + 1], Distance);
        else {
            Segment s(own[i], own[i] == own[i + 1] ? TVyPoint{own[i].X + 1, own[i].Y} : own[i + 1],
                      Distance);
            s.Q = own[i + 1];
            segs.push_back(s);
        }
    }
    TVyVector &out = result->Points();
    const size_t m = segs.size();
    TVyPoint start = segs[0].Start(RightSide);
    if (kind == idPolygon && m > 1) start = MitreCorner(segs[m - 1], segs[0], RightSide, start);
    out.AddPoint(start);
    for (size_t i = 0; i + 1 < m; ++i)
        out.AddPoint(MitreCorner(segs[i], segs[i + 1], RightSide, segs[i + 1].Start(RightSide)));
    out.AddPoint(kind == idPolygon && m > 1 ? start : segs[m - 1].End(RightSide));
    CopyStyles(Entity, *result);
    return result;
}
