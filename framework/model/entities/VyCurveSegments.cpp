/*
 * Keeps a shape's arc and Bezier segment lists beside its vertices and turns them into one sampled
 * curve vector. An arc entry is a vertex index whose next two vertices lie on the arc. A Bezier
 * record holds a segment index, two control points and a corner flag. Generate walks the vertices
 * once, with a cursor into each list, and its skip loops rely on both lists ascending by start
 * index. Editing calls keep neighbouring handles in line through a shared vertex unless a corner
 * is marked. Streaming writes a flag byte and then the two counted lists.
 */
#include "framework/model/entities/VyCurveSegments.h"

#include "framework/model/core/VyNotifySuspension.h"
#include "framework/model/entities/VyArc.h"
#include "framework/model/entities/VyBezierPointList.h"
#include "framework/model/entities/VyCurveSampling.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/core/VyIntegerList.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/entities/VyScriptFormat.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"

#include <algorithm>
#include <cmath>

namespace {
// Ten degrees in radians (pi / 18): how far SegmentToBezier bends each new control point off the
// straight segment.
constexpr double TenDegrees = 0.17453292519943295;

// Scales v by num / den through double arithmetic and rounds with the current rounding mode. For
// example, 20 * 600 / 96 = 125, and 50 * 600 / 96 = 312.5 becomes 312 under the default
// round-to-even.
int MulDivRound(int v, int num, int den)
{
    // A zero denominator leaves the count as it is rather than dividing by zero.
    if (den == 0) return v;
    return int(std::nearbyint(double(v) * num / den));
}

// Sets the preferences' sample counts for a printer grapher and puts them
// back when it goes out of scope.
class TSampleCountScope {
public:
    // A BezierPoints below 1 is raised to 50 for good, because the saved value is read after that
    // fix. For a printer grapher both counts are scaled by PrinterDpiY / ScreenDpiY. For example,
    // ArcPoints 20 at 600 / 96 becomes 125.
    explicit TSampleCountScope(TVyGrapher *g)
    {
        TVyPreferences &p = GlobalPreferences();
        if (p.BezierPoints < 1) p.BezierPoints = 50;
        FArc = p.ArcPoints;
        FBezier = p.BezierPoints;
        if (g && g->ForPrinter) {
            FActive = true;
            p.ArcPoints = MulDivRound(FArc, g->PrinterDpiY, g->ScreenDpiY);
            p.BezierPoints = MulDivRound(FBezier, g->PrinterDpiY, g->ScreenDpiY);
        }
    }
    // Restores only when the counts were scaled, so screen generation leaves the preferences as
    // they were. As a scope object it also restores them when Generate throws.
    ~TSampleCountScope()
    {
        if (FActive) {
            GlobalPreferences().ArcPoints = FArc;
            GlobalPreferences().BezierPoints = FBezier;
        }
    }

private:
    // True only after the printer scaling, which tells the destructor whether anything needs to be
    // put back.
    bool FActive = false;
    int FArc = 0;
    int FBezier = 0;
};

TVyPoint Turned(const TVyPoint &p, const TVyPoint &centre, double angle)
{
    return TransformPoint2D(p, RotateMatrix2D(angle, centre));
}

// Turns the neighbour's handle h about the pivot v with the moved handle
// (from `old` to `now`) and puts it on the line from `now` through v.
TVyPoint AdjustNeighbour(TVyPoint h, const TVyPoint &v, const TVyPoint &now, const TVyPoint &old)
{
    // First turns h about v by the same angle the moved handle turned about v.
    h = Turned(h, v, Angle2D(v, now) - Angle2D(v, old));
    // beta is the direction from the moved handle towards the pivot. The other handle belongs on
    // that ray beyond v, so the join stays smooth.
    const double beta = Angle2D(now, v);
    // When h is off that direction by more than 1e-8 rad, it is put on the ray at its own distance
    // from v.
    if (std::fabs(Angle2D(now, h) - beta) > 1e-8) {
        const double len = Dist2D(v, h);
        h = {v.X + len * std::cos(beta), v.Y + len * std::sin(beta)};
    }
    return h;
}
}  // namespace

// AppendCubicBezier yields BezierPoints + 1 points, both ends included. With BezierPoints 50, that
// is 51 points added to the vector.
void AddCubicBezier(TVyVector &vector, const TVyPoint &p0, const TVyPoint &c1, const TVyPoint &c2,
                    const TVyPoint &p3)
{
    TVyPointArray pts;
    AppendCubicBezier(pts, p0, c1, c2, p3, GlobalPreferences().BezierPoints);
    for (const TVyPoint &p : pts) vector.AddPoint(p);
}

// FPolygon links the first and last segments' handles in SetBezierControl and fixes the direction
// of the ten-degree bend in SegmentToBezier.
TVyCurveSegments::TVyCurveSegments(bool polygon) : FPolygon(polygon) {}

TVyCurveSegments::~TVyCurveSegments() = default;

// A list that exists but is empty counts as no arcs, so HasCurves depends on content, not on
// allocation.
bool TVyCurveSegments::HasArcSegments() const
{
    return FArcs && FArcs->Count() > 0;
}

bool TVyCurveSegments::HasBezierPoints() const
{
    return FBeziers && FBeziers->Count() > 0;
}

// Creates an empty list on first access so callers can add to it. HasCurves stays false until an
// item is added.
TVyIntegerList &TVyCurveSegments::ArcSegments()
{
    if (!FArcs) FArcs = std::make_unique<TVyIntegerList>();
    return *FArcs;
}

TVyBezierPointList &TVyCurveSegments::BezierPoints()
{
    if (!FBeziers) FBeziers = std::make_unique<TVyBezierPointList>();
    return *FBeziers;
}

// Only the sampled vector goes. CurveVector() is null, and drawing falls back to the raw points
// until Generate runs again.
void TVyCurveSegments::DropCurveVector()
{
    FCurve.reset();
}

// FCurve is kept here; the next Generate sees no curves and frees it.
void TVyCurveSegments::Clear()
{
    FBeziers.reset();
    FArcs.reset();
}

void TVyCurveSegments::Generate(TVyVector &points, TVyGrapher *grapher)
{
    // With no curves or a multi-part point vector, the lists are freed as well. This means curves
    // are discarded once the vector gains a second part.
    if (!HasCurves() || points.Parts().Count() >= 2) {
        FCurve.reset();
        FArcs.reset();
        FBeziers.reset();
        return;
    }
    // Must outlive the whole walk, because the capacity and AddCubicBezier read the sample counts
    // while they may be scaled.
    TSampleCountScope counts(grapher);
    const TVyPreferences &prefs = GlobalPreferences();
    const int arcCount = FArcs ? FArcs->Count() : 0;
    const int bezCount = FBeziers ? FBeziers->Count() : 0;
    const int n = points.Count();
    // Only curves that start at a vertex can be drawn: at most n of each.
    const int capacity =
        std::min(arcCount, n) * prefs.ArcPoints + std::min(bezCount, n) * prefs.BezierPoints + n;
    // Reuses the existing vector, cleared and resized. For example, 2 arcs, 1 Bezier and 10
    // vertices with ArcPoints 20 and BezierPoints 50 reserve 40 + 50 + 10 = 100.
    if (FCurve) {
        FCurve->Clear();
        FCurve->SetCapacity(capacity);
    } else {
        // max(1, ...) keeps the initial size positive when there are no vertices.
        FCurve = std::make_unique<TVyVector>(std::max(1, capacity));
    }
    TVyVector &out = *FCurve;
    const TVyNotifySuspension quiet(out);
    // i indexes arcs, j indexes Bezier records, and k is the current vertex.
    int i = 0, j = 0, k = 0;
    while (k < n) {
        // Curves whose start the walk has passed are skipped.
        while (i < arcCount && FArcs->Items(i) < k) ++i;
        while (j < bezCount && FBeziers->Item(j).Segment < k) ++j;
        // An arc needs vertices k, k + 1 and k + 2, so it can only start below n - 2. At the same
        // vertex, an arc is taken before a Bezier.
        if (i < arcCount && FArcs->Items(i) == k && k < n - 2) {
            const TVyPointArray arc =
                TVyArc::SampleThrough(points.GetPoint(k), points.GetPoint(k + 1),
                                      points.GetPoint(k + 2), TVyArc::DefaultPointCount());
            for (const TVyPoint &p : arc) out.AddPoint(p);
            ++i;
            // When the next arc starts at this arc's last vertex, k stops there so that vertex
            // begins it. Arcs at 0 and 2 give k = 0, 2, 5. A lone arc at 0 gives k = 0, 3, and
            // vertex 2 is not added on its own.
            k += (i < arcCount && FArcs->Items(i) == k + 2) ? 2 : 3;
        } else if (j < bezCount && FBeziers->Item(j).Segment == k && k < n - 1) {
            const TVyBezierPoint &r = FBeziers->Item(j);
            // The sampled curve ends on vertex k + 1. That vertex is added again when the walk
            // reaches it, either as a plain point or as the start of the next curve.
            AddCubicBezier(out, points.GetPoint(k), r.Control1, r.Control2, points.GetPoint(k + 1));
            ++j;
            ++k;
        } else {
            // Plain vertices, and curves too close to the end to be drawn, add just their vertex.
            out.AddPoint(points.GetPoint(k));
            ++k;
        }
    }
}

void TVyCurveSegments::SegmentToBezier(TVyVector &points, int a, bool clockwise)
{
    // The segment runs from vertex a to a + 1, so a must lie in 0 .. n - 2.
    if (a < 0 || a > points.Count() - 2) return;
    // An arc starting at a would win over the Bezier in Generate, so it is removed.
    if (FArcs) {
        const int at = FArcs->IndexOf(a);
        if (at >= 0) FArcs->Delete(at);
    }
    const TVyPoint p = points.GetPoint(a), q = points.GetPoint(a + 1);
    const double len = Dist2D(p, q), theta = Angle2D(p, q);
    TVyBezierPoint rec;
    rec.Segment = a;
    // The controls sit at one quarter and three quarters along the straight segment, so the fresh
    // curve is still the straight line. For p = (0, 0) and q = (8, 0), they are (2, 0) and (6, 0).
    rec.Control1 = {p.X + 0.25 * len * std::cos(theta), p.Y + 0.25 * len * std::sin(theta)};
    rec.Control2 = {p.X + 0.75 * len * std::cos(theta), p.Y + 0.75 * len * std::sin(theta)};
    rec.Corner = 0;
    TVyBezierPointList &list = BezierPoints();
    // An existing record for this segment is replaced, so a segment never has two records.
    const int existing = list.IndexOfSegment(a);
    if (existing >= 0)
        list.Put(existing, rec);
    else
        list.Add(rec);
    // Sorting keeps the ascending order Generate relies on. The record's index is looked up again
    // afterwards because sorting can move it.
    list.Sort();
    // Polygons always use +10 degrees; polylines flip the sign when drawn clockwise.
    double v = TenDegrees;
    if (!FPolygon && clockwise) v = -v;
    const int index = list.IndexOfSegment(a);
    // The controls are turned by opposite angles about opposite ends, which leaves both on the
    // same side so the segment bows. Going through SetBezierControl also realigns smooth
    // neighbours.
    SetBezierControl(points, index, 0, Turned(rec.Control1, p, -v));
    SetBezierControl(points, index, 1, Turned(rec.Control2, q, v));
}

void TVyCurveSegments::SetBezierControl(TVyVector &points, int r, int which, const TVyPoint &newPos)
{
    TVyBezierPointList &list = BezierPoints();
    TVyBezierPoint rec = list.Item(r);
    const int n = points.Count();
    // Copies the neighbour record, realigns one of its handles about the shared vertex and writes
    // it back, since the list hands out records by value.
    auto adjust = [&](int nb, bool control1, const TVyPoint &pivot, const TVyPoint &old) {
        TVyBezierPoint other = list.Item(nb);
        TVyPoint &h = control1 ? other.Control1 : other.Control2;
        h = AdjustNeighbour(h, pivot, newPos, old);
        list.Put(nb, other);
    };
    // Control2 sits at the segment's end vertex, which is shared with the next segment's Control1.
    // A record's Corner marks the vertex at its start, so the next record's flag decides here.
    if (which == 1) {
        const TVyPoint old = rec.Control2;
        rec.Control2 = newPos;
        int nb = rec.Segment < n - 1 ? list.IndexOfSegment(rec.Segment + 1) : -1;
        if (nb >= 0 && list.Item(nb).Corner == 0) {
            adjust(nb, true, points.GetPoint(rec.Segment + 1), old);
        } else if (FPolygon && rec.Segment == n - 2) {
            nb = list.IndexOfSegment(0);
            if (nb >= 0 && nb != r && list.Item(nb).Corner == 0)
                adjust(nb, true, points.GetPoint(0), old);
        }
    } else {
        const TVyPoint old = rec.Control1;
        rec.Control1 = newPos;
        // Control1 sits at the start vertex, which is shared with the previous segment's Control2.
        // This record's own Corner flag decides whether that handle follows.
        if (rec.Segment > 0 && rec.Corner == 0) {
            const int nb = list.IndexOfSegment(rec.Segment - 1);
            if (nb >= 0) adjust(nb, false, points.GetPoint(rec.Segment), old);
        } else if (FPolygon && rec.Segment == 0 && rec.Corner == 0 && n >= 2) {
            const int nb = list.IndexOfSegment(n - 2);
            if (nb >= 0 && nb != r) adjust(nb, false, points.GetPoint(0), old);
        }
    }
    // Written last, after any neighbour change, so a neighbour write cannot overwrite the moved
    // handle.
    list.Put(r, rec);
}

// Vertex a starts segment a (Control1) and ends segment a - 1 (Control2). Both handles move with
// it, so the curve keeps its shape near the vertex.
void TVyCurveSegments::MoveVertexControls(int a, double dx, double dy)
{
    if (!FBeziers) return;
    for (int i = 0; i < FBeziers->Count(); ++i) {
        TVyBezierPoint r = FBeziers->Item(i);
        if (r.Segment == a) r.Control1 = {r.Control1.X + dx, r.Control1.Y + dy};
        if (r.Segment + 1 == a) r.Control2 = {r.Control2.X + dx, r.Control2.Y + dy};
        FBeziers->Put(i, r);
    }
}

void TVyCurveSegments::TransformControls(const TVyMatrix &m)
{
    if (!FBeziers) return;
    for (int i = 0; i < FBeziers->Count(); ++i) {
        TVyBezierPoint r = FBeziers->Item(i);
        r.Control1 = TransformPoint2D(r.Control1, m);
        r.Control2 = TransformPoint2D(r.Control2, m);
        FBeziers->Put(i, r);
    }
}

// Each record adds two parts, and each part's start index is recorded before its points are added.
// For example, the first record's parts start at 0 and 2. Records whose segment is out of range
// are skipped.
void TVyCurveSegments::GuideLines(TVyVector &points, TVyVector &out) const
{
    if (!FBeziers) return;
    const int n = points.Count();
    for (int i = 0; i < FBeziers->Count(); ++i) {
        const TVyBezierPoint &r = FBeziers->Item(i);
        if (r.Segment < 0 || r.Segment > n - 2) continue;
        out.Parts().Add(out.Count());
        out.AddPoint(points.GetPoint(r.Segment));
        out.AddPoint(r.Control1);
        out.Parts().Add(out.Count());
        out.AddPoint(points.GetPoint(r.Segment + 1));
        out.AddPoint(r.Control2);
    }
}

// The layout is a byte flag, then an int32 arc count and the arcs, then an int32 record count and
// the records. With no curves, only the flag is written.
void TVyCurveSegments::SaveToStream(TVyStream &s) const
{
    const bool curves = HasCurves();
    s.WriteByte(curves ? 1 : 0);
    if (!curves) return;
    const int arcs = FArcs ? FArcs->Count() : 0;
    s.WriteInt32(arcs);
    for (int i = 0; i < arcs; ++i) s.WriteInt32(FArcs->Items(i));
    const int beziers = FBeziers ? FBeziers->Count() : 0;
    s.WriteInt32(beziers);
    for (int i = 0; i < beziers; ++i) FBeziers->Item(i).SaveToStream(s);
}

void TVyCurveSegments::LoadFromStream(TVyStream &s)
{
    // Both lists are freed first, so a zero flag leaves the object with no curves.
    FArcs.reset();
    FBeziers.reset();
    if (s.ReadByte() == 0) return;
    const int32_t arcs = s.ReadInt32();
    // The count and item size (4 bytes per int32) are passed to the stream before any capacity is
    // reserved. A count of zero or less leaves the list null.
    s.CheckAvailable(arcs, 4);
    if (arcs > 0) {
        auto list = std::make_unique<TVyIntegerList>();
        list->SetCapacity(arcs);
        for (int i = 0; i < arcs; ++i) list->Add(s.ReadInt32());
        FArcs = std::move(list);
    }
    const int32_t beziers = s.ReadInt32();
    s.CheckAvailable(beziers, TVyBezierPoint::StreamSize);
    if (beziers > 0) {
        auto list = std::make_unique<TVyBezierPointList>();
        list->SetCapacity(beziers);
        for (int i = 0; i < beziers; ++i) {
            TVyBezierPoint r;
            r.LoadFromStream(s);
            list->Add(r);
        }
        FBeziers = std::move(list);
    }
}

// Counts only the list items, not the flag byte or the two counts. For example, 3 arcs and 2
// records give 12 + 2 * StreamSize.
int TVyCurveSegments::StorageSize() const
{
    int size = 0;
    if (HasArcSegments()) size += 4 * FArcs->Count();
    if (HasBezierPoints()) size += TVyBezierPoint::StreamSize * FBeziers->Count();
    return size;
}

// Each item ends with CRLF, and all but the last get ", " before it. An extra CRLF closes each
// block. For example, arcs 1 and 4 give "Arcs at 1, \r\n4\r\n\r\n".
QString TVyCurveSegments::AsString() const
{
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    if (HasArcSegments()) {
        QString items;
        for (int i = 0; i < FArcs->Count(); ++i) {
            items += QString::number(FArcs->Items(i));
            if (i < FArcs->Count() - 1) items += QStringLiteral(", ");
            items += crlf;
        }
        text += QStringLiteral("Arcs at ") + items + crlf;
    }
    if (HasBezierPoints()) {
        QString items;
        for (int i = 0; i < FBeziers->Count(); ++i) {
            const TVyBezierPoint &r = FBeziers->Item(i);
            items += QStringLiteral("(%1,(%2,%3),(%4,%5),%6)")
                         .arg(r.Segment)
                         .arg(ScriptReal(r.Control1.X), ScriptReal(r.Control1.Y),
                              ScriptReal(r.Control2.X), ScriptReal(r.Control2.Y))
                         .arg(int(r.Corner));
            if (i < FBeziers->Count() - 1) items += QStringLiteral(", ");
            items += crlf;
        }
        text += QStringLiteral("Beziers at ") + items + crlf;
    }
    return text;
}
