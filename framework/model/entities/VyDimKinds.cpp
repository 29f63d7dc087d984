// The three dimension kinds: their construction, line position, handles
// and layout rules. Lines, extension lines and arrows are built in a local
// frame where the measured direction runs along +X and the dimension line
// lies at height L; each kind maps that frame to the map (the horizontal
// kind as it is, the vertical kind with X and Y exchanged, the parallel kind
// turned about its first point).

#include "framework/model/entities/VyDims.h"

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyNotifySuspension.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/core/VyVectorGeometry.h"
#include "framework/model/entities/VyFittedVectorText.h"

#include <cmath>
#include <cstring>
#include <functional>

namespace {
using TToMap = std::function<TVyPoint(const TVyPoint &)>;

// Compares the stored bytes of both coordinates, so only an exact match counts and 0.0 differs
// from -0.0. It is used to detect coincident ends and the AutoLabelPoint marker.
bool BitEqual(const TVyPoint &a, const TVyPoint &b)
{
    return std::memcmp(&a.X, &b.X, sizeof(double)) == 0 &&
           std::memcmp(&a.Y, &b.Y, sizeof(double)) == 0;
}

TVyPoint Swap(const TVyPoint &p)
{
    // Exchanging X and Y is its own inverse, so the vertical kind uses the one function both to
    // enter the local frame and to map back.
    return {p.Y, p.X};
}

// Extension line at a measured point (local frame): a tick across the
// line when the point lies within one text height of it, else from the
// point to half a text height past the line.
void ExtensionLine(const TVyPoint &a, double l, double t, TVyPoint &from, TVyPoint &to)
{
    // Example with l = 10 and t = 2: a point at height 0 gets a line from (x, 0) to (x, 11); a
    // point at 9.5 gets a tick from (x, 11) to (x, 9).
    if (std::fabs(a.Y - l) < t) {
        from = {a.X, l + t / 2};
        to = {a.X, l - t / 2};
    } else {
        from = a;
        to = {a.X, l + (l > a.Y ? t / 2 : -t / 2)};
    }
}
}  // namespace

// Extension lines and arrows of every kind, from the ends in the local frame.
static void BuildEnds(const TToMap &toMap, const TVyPoint &a, const TVyPoint &b, double l, double t,
                      bool outside,
                      const std::function<void(int, std::initializer_list<TVyPoint>)> &put)
{
    TVyPoint f, e;
    ExtensionLine(a, l, t, f, e);
    put(TVyDimension::geExtensionA, {toMap(f), toMap(e)});
    ExtensionLine(b, l, t, f, e);
    put(TVyDimension::geExtensionB, {toMap(f), toMap(e)});
    // Each arrow is a closed triangle: the tip, two base corners a quarter text height either
    // side, then the tip again. Inside arrows have their base t inwards from the end; outside
    // arrows flip it beyond the end.
    const double len = outside ? -t : t;
    const TVyPoint ta{a.X, l}, tb{b.X, l};
    put(TVyDimension::geArrowA, {toMap(ta), toMap({ta.X + len, ta.Y + t / 4}),
                                 toMap({ta.X + len, ta.Y - t / 4}), toMap(ta)});
    put(TVyDimension::geArrowB, {toMap(tb), toMap({tb.X - len, tb.Y + t / 4}),
                                 toMap({tb.X - len, tb.Y - t / 4}), toMap(tb)});
}

// ================================================================ horizontal

TVyDimHorizontal::TVyDimHorizontal(int nPoints, bool canGrow) : TVyDimension(nPoints, canGrow) {}

// Points 0 and 1 are the measured ends and point 2 is the label base. The line height travels in
// point 3's Y, with X unused.
TVyDimHorizontal::TVyDimHorizontal(const TVyPoint &first, const TVyPoint &second, double lineY)
    : TVyDimension(4, true)
{
    CreatePoints(first, second, {0, lineY});
}

double TVyDimHorizontal::GetLinePosition() const
{
    return Points().GetPoint(3).Y;
}

void TVyDimHorizontal::SetLinePosition(double y)
{
    Points().PutPoint(3, {0, y});
    UpdateExtension();
}

// The handles are, in order: the line above p0, p0, the line above p1, p1 and the label point.
// MoveKindHandle relies on this order.
void TVyDimHorizontal::KindHandles(TVyVector &h) const
{
    const TVyPoint p0 = Points().GetPoint(0), p1 = Points().GetPoint(1);
    const double l = GetLinePosition();
    h.AddPoint({p0.X, l});
    h.AddPoint(p0);
    h.AddPoint({p1.X, l});
    h.AddPoint(p1);
    h.AddPoint(Points().GetPoint(2));
}

void TVyDimHorizontal::MoveKindHandle(int index, const TVyPoint &p)
{
    switch (index) {
    case 0:
    // Only Y is kept, so dragging either line-end handle moves the whole line.
    case 2: Points().PutPoint(3, {0, p.Y}); break;
    case 1: Points().PutPoint(0, p); break;
    case 3: Points().PutPoint(1, p); break;
    // Index 4, and any index outside 0 to 3, moves the label point.
    default: Points().PutPoint(2, p); break;
    }
}

void TVyDimHorizontal::Layout()
{
    EnsureEntities();
    const TVyVector &pts = Points();
    // Nothing is laid out until all four points exist.
    if (pts.Count() < 4) return;  // still being built
    const TVyPoint p0 = pts.GetPoint(0), p1 = pts.GetPoint(1), p2 = pts.GetPoint(2),
                   p3 = pts.GetPoint(3);
    // Coincident ends measure nothing and leave the sub-entities as they were.
    if (BitEqual(p0, p1)) return;
    // a is the left end, so the line and arrows run left to right. On equal X, p1 becomes a.
    const TVyPoint a = p0.X < p1.X ? p0 : p1;
    const TVyPoint b = p0.X < p1.X ? p1 : p0;
    const double l = p3.Y, t = TextHeight(), h = t;
    const auto put = [this](int i, std::initializer_list<TVyPoint> p) { PutEntityPoints(i, p); };

    PutEntityPoints(geLine, {{a.X, l}, {b.X, l}});
    const double length = std::fabs(b.X - a.X);
    // The returned w is used as the label width when centring and when choosing outside arrows.
    const double w = SetLabel(length);
    const TVyPoint mid{(a.X + b.X) / 2, l};
    TVyFittedVectorText &label = Label();
    TVyPoint base = p2;
    // The marker point means automatic placement. The label is centred on the line's midpoint,
    // 1.25 text heights above it, and written back so later layouts keep it. For mid (50, 10), w =
    // 20 and h = 2, the base is (40, 12.5).
    if (BitEqual(p2, AutoLabelPoint)) {
        base = {mid.X - w / 2, mid.Y + 1.25 * h};
        WriteLabelPoint(base);
    }
    label.SetBasePoint(base);

    TVyPoint leaderEnd;
    // When the label's lower zone reaches between the line and 1.25t above it, the label is lifted
    // to exactly 1.25t above the line. The leader then ends under its centre, the mean X of
    // corners 0 and 3. Automatic placement always lands in this case.
    if (l <= base.Y - t / 2 && base.Y - t / 2 <= l + 1.25 * t) {
        label.SetBasePoint({base.X, l + 1.25 * t});
        const TVyVector &c = label.Points();
        leaderEnd = {(c.GetPoint(0).X + c.GetPoint(3).X) / 2, l};
    } else {
        leaderEnd = LeaderEndOffLine(mid);
    }
    PutEntityPoints(geLeader, {mid, leaderEnd});

    // The arrows go outside when two text heights plus the label width reach the measured length.
    // With t = 2 and w = 20, that is any length up to 24. The line then extends 2t past each end.
    const bool outside = 2 * t + w >= length;
    if (outside) PutEntityPoints(geLine, {{a.X - 2 * t, l}, {b.X + 2 * t, l}});
    BuildEnds([](const TVyPoint &p) { return p; }, a, b, l, t, outside, put);
}

// ================================================================ vertical

TVyDimVertical::TVyDimVertical(int nPoints, bool canGrow) : TVyDimension(nPoints, canGrow) {}

// The line's X travels in point 3's X, with Y unused.
TVyDimVertical::TVyDimVertical(const TVyPoint &first, const TVyPoint &second, double lineX)
    : TVyDimension(4, true)
{
    CreatePoints(first, second, {lineX, 0});
}

double TVyDimVertical::GetLinePosition() const
{
    return Points().GetPoint(3).X;
}

void TVyDimVertical::SetLinePosition(double x)
{
    Points().PutPoint(3, {x, 0});
    UpdateExtension();
}

void TVyDimVertical::KindHandles(TVyVector &h) const
{
    const TVyPoint p0 = Points().GetPoint(0), p1 = Points().GetPoint(1);
    const double l = GetLinePosition();
    h.AddPoint({l, p0.Y});
    h.AddPoint(p0);
    h.AddPoint({l, p1.Y});
    h.AddPoint(p1);
    h.AddPoint(Points().GetPoint(2));
}

void TVyDimVertical::MoveKindHandle(int index, const TVyPoint &p)
{
    switch (index) {
    case 0:
    case 2: Points().PutPoint(3, {p.X, 0}); break;
    case 1: Points().PutPoint(0, p); break;
    case 3: Points().PutPoint(1, p); break;
    default: Points().PutPoint(2, p); break;
    }
}

void TVyDimVertical::Layout()
{
    EnsureEntities();
    const TVyVector &pts = Points();
    if (pts.Count() < 4) return;  // still being built
    const TVyPoint p0 = pts.GetPoint(0), p1 = pts.GetPoint(1), p2 = pts.GetPoint(2),
                   p3 = pts.GetPoint(3);
    if (BitEqual(p0, p1)) return;
    // a is the lower end in Y.
    const TVyPoint a = p0.Y < p1.Y ? p0 : p1;
    const TVyPoint b = p0.Y < p1.Y ? p1 : p0;
    const double l = p3.X, t = TextHeight(), h = t;
    const auto put = [this](int i, std::initializer_list<TVyPoint> p) { PutEntityPoints(i, p); };

    PutEntityPoints(geLine, {{l, a.Y}, {l, b.Y}});
    const double length = std::fabs(b.Y - a.Y);
    const double w = SetLabel(length);
    const TVyPoint mid{l, (a.Y + b.Y) / 2};
    TVyFittedVectorText &label = Label();
    TVyPoint base = p2;
    if (BitEqual(p2, AutoLabelPoint)) {
        // Automatic placement centres the label across the line, half a text height above the
        // midpoint.
        base = {mid.X - w / 2, mid.Y + h / 2};
        WriteLabelPoint(base);
    }
    label.SetBasePoint(base);

    // The vertical kind decides on outside arrows before a cut, so the two
    // parts of a cut line keep the measured ends.
    const bool outside = 2 * t + w >= length;
    if (outside) PutEntityPoints(geLine, {{l, a.Y - 2 * t}, {l, b.Y + 2 * t}});

    TVyPoint leaderEnd;
    // True when the label's left or right edge lies within w / 2 of the line. With l = 100 and w =
    // 20, that holds for a base X from 70 to 110.
    const bool onLine = (l - w / 2 <= base.X && base.X <= l + w / 2) ||
                        (l - w / 2 <= base.X + w && base.X + w <= l + w / 2);
    if (onLine) {
        // The label is recentred across the line and the position is written back.
        base = {l - w / 2, base.Y};
        WriteLabelPoint(base);
        label.SetBasePoint(base);
        const TVyVector &c = label.Points();
        const double top = c.GetPoint(0).Y, bottom = c.GetPoint(1).Y;
        const auto within = [&](double y) { return a.Y <= y && y <= b.Y; };
        // When the label fits between the ends in Y, the line is split into two pieces. The gap
        // reaches 0.2 text heights beyond corners 1 and 0, and the leader collapses to the
        // midpoint.
        if (within(top) && within(bottom)) {
            leaderEnd = mid;
            PutEntityPoints(geLine, {{l, a.Y}, {l, bottom - 0.2 * t}, {l, top + 0.2 * t}, {l, b.Y}},
                            2);
        } else {
            // A label reaching past an end gets no gap; its leader ends on the line at the label's
            // mid-height.
            leaderEnd = {l, (top + bottom) / 2};
        }
    } else {
        leaderEnd = LeaderEndOffLine(mid);
    }
    PutEntityPoints(geLeader, {mid, leaderEnd});
    // The ends are swapped into the local frame, where the measured direction runs along X and the
    // line's X (l) serves as the height.
    BuildEnds(&Swap, Swap(a), Swap(b), l, t, outside, put);
}

// ================================================================ parallel

TVyDimParallel::TVyDimParallel(int nPoints, bool canGrow) : TVyDimension(nPoints, canGrow) {}

TVyDimParallel::TVyDimParallel(const TVyPoint &first, const TVyPoint &second, double offset)
    : TVyDimension(4, true)
{
    // Layout reads the offset from this field; point 3 only carries it into CreatePoints.
    FTextLineDistanceApart = offset;
    CreatePoints(first, second, {0, offset});
}

void TVyDimParallel::SetOffset(double value)
{
    FTextLineDistanceApart = value;
    UpdateExtension();
}

// Written after the common dimension record, in the same order LoadKindFields reads it.
void TVyDimParallel::SaveKindFields(TVyStream &s)
{
    s.WriteDouble(FTextLineDistanceApart);
}

void TVyDimParallel::LoadKindFields(TVyStream &s)
{
    FTextLineDistanceApart = s.ReadDouble();
}

// The handles are computed in a frame where p0 to p1 runs along +X from p0, with the line at lp,
// then turned onto the map. The order is p0, the line above p0, p1, the line above p1 and the
// label point.
void TVyDimParallel::KindHandles(TVyVector &h) const
{
    const TVyPoint p0 = Points().GetPoint(0), p1 = Points().GetPoint(1);
    const TVyMatrix r = RotateMatrix2D(Angle2D(p0, p1), p0);
    const double d = Dist2D(p0, p1), lp = p0.Y + FTextLineDistanceApart;
    h.AddPoint(p0);
    h.AddPoint(TransformPoint2D({p0.X, lp}, r));
    h.AddPoint(p1);
    h.AddPoint(TransformPoint2D({p0.X + d, lp}, r));
    h.AddPoint(Points().GetPoint(2));
}

void TVyDimParallel::MoveKindHandle(int index, const TVyPoint &p)
{
    switch (index) {
    case 0: Points().PutPoint(0, p); break;
    case 2: Points().PutPoint(1, p); break;
    case 4: Points().PutPoint(2, p); break;
    // Indices 1, 3 and any index other than 0, 2 and 4 set the offset. The point is turned back
    // into the local frame, and its height above p0 becomes the offset.
    default: {
        const TVyPoint p0 = Points().GetPoint(0), p1 = Points().GetPoint(1);
        const TVyPoint local = TransformPoint2D(p, RotateMatrix2D(-Angle2D(p0, p1), p0));
        FTextLineDistanceApart = local.Y - p0.Y;
        break;
    }
    }
}

void TVyDimParallel::Layout()
{
    EnsureEntities();
    TVyVector &pts = Points();
    if (pts.Count() < 4) return;  // still being built
    if (BitEqual(pts.GetPoint(0), pts.GetPoint(1))) return;
    // The ends are stored so the first has the smaller X. This rewrites points 0 and 1, so handles
    // 0 and 2 change ends afterwards.
    if (pts.GetPoint(1).X < pts.GetPoint(0).X) {
        const TVyNotifySuspension quiet(pts);
        const TVyPoint first = pts.GetPoint(0);
        pts.PutPoint(0, pts.GetPoint(1));
        pts.PutPoint(1, first);
    }
    const TVyPoint a = pts.GetPoint(0), b = pts.GetPoint(1), p2 = pts.GetPoint(2);
    const double t = TextHeight(), h = t;
    const double d = Dist2D(a, b);
    // m turns the local frame, measured along +X from a at distance d, onto the a-to-b direction
    // about a.
    const TVyMatrix m = RotateMatrix2D(Angle2D(a, b), a);
    const double lp = a.Y + FTextLineDistanceApart;
    const TToMap toMap = [&m](const TVyPoint &p) { return TransformPoint2D(p, m); };
    const auto put = [this](int i, std::initializer_list<TVyPoint> p) { PutEntityPoints(i, p); };

    const TVyPoint l0 = toMap({a.X, lp}), l1 = toMap({a.X + d, lp});
    PutEntityPoints(geLine, {l0, l1});
    const double w = SetLabel(d);
    const TVyPoint mid{(l0.X + l1.X) / 2, (l0.Y + l1.Y) / 2};
    TVyFittedVectorText &label = Label();
    TVyPoint base = p2;
    if (BitEqual(p2, AutoLabelPoint)) {
        // Automatic placement works as in the horizontal kind, but in map coordinates, so the
        // label is not turned with the line.
        base = {mid.X - w / 2, mid.Y + 1.25 * h};
        WriteLabelPoint(base);
    }
    label.SetBasePoint(base);

    TVyPoint leaderEnd;
    TVyVector line(2), hits;
    line.AddPoint(l0);
    line.AddPoint(l1);
    // When the label outline crosses the line, the label is moved to the foot of the perpendicular
    // from its centre, the mean of corners 0 and 2. It is shifted w / 2 left and one text height
    // up from there, and the leader ends at that foot.
    if (VectIntersect(label.Points(), line, hits, true, true)) {
        const TVyVector &c = label.Points();
        const TVyPoint centre{(c.GetPoint(0).X + c.GetPoint(2).X) / 2,
                              (c.GetPoint(0).Y + c.GetPoint(2).Y) / 2};
        const TVyPoint ft = PerpendPoint(centre, l0, l1);
        label.SetBasePoint({ft.X - w / 2, ft.Y + h});
        leaderEnd = ft;
        // The line is cut only when the foot lies strictly inside the line's bounding box in both
        // X and Y.
        const bool inside = std::min(l0.X, l1.X) < ft.X && ft.X < std::max(l0.X, l1.X) &&
                            std::min(l0.Y, l1.Y) < ft.Y && ft.Y < std::max(l0.Y, l1.Y);
        if (inside) {
            const double g = 0.2 * t;
            const TVyPoint c0 = c.GetPoint(0), c1 = c.GetPoint(1), c2 = c.GetPoint(2),
                           c3 = c.GetPoint(3);
            // The label outline is grown by 0.2 text heights on each side and closed with a fifth
            // point, to find where the line must break.
            TVyVector grown(5);
            grown.AddPoint({c0.X - g, c0.Y + g});
            grown.AddPoint({c1.X - g, c1.Y - g});
            grown.AddPoint({c2.X + g, c2.Y - g});
            grown.AddPoint({c3.X + g, c3.Y + g});
            grown.AddPoint({c0.X - g, c0.Y + g});
            TVyVector cut;
            // The cut needs exactly two crossings. The one nearer l0 comes first, so the line
            // splits into l0 to q1 and q2 to l1, and the leader collapses to the midpoint.
            if (VectIntersect(grown, line, cut, true, true) && cut.Count() == 2) {
                TVyPoint q1 = cut.GetPoint(0), q2 = cut.GetPoint(1);
                if (Dist2D(l0, q2) < Dist2D(l0, q1)) std::swap(q1, q2);
                PutEntityPoints(geLine, {l0, q1, q2, l1}, 2);
                leaderEnd = mid;
            }
        }
    } else {
        leaderEnd = LeaderEndOffLine(mid);
    }
    PutEntityPoints(geLeader, {mid, leaderEnd});

    // The ends in the local frame are at a's height. BuildEnds maps them through m, with lp as the
    // line height.
    const TVyPoint la{a.X, a.Y}, lb{a.X + d, a.Y};
    const bool outside = 2 * t + w >= d;
    BuildEnds(toMap, la, lb, lp, t, outside, put);
    // With outside arrows, the first and last points of the line entity, including a cut line's
    // outer ends, are pushed 2t past each end along the line. The entity's extent is then rebuilt.
    if (outside) {
        TVyEntity *e = Entities().Items(geLine);
        TVyVector &v = e->Points();
        {
            const TVyNotifySuspension quiet(v);
            v.PutPoint(0, toMap({a.X - 2 * t, lp}));
            v.PutPoint(v.Count() - 1, toMap({a.X + d + 2 * t, lp}));
        }
        e->UpdateExtension();
    }
}
