// The tracking step of AccuSnap: alignment and extension lines through the
// vertex references, and the track point they give near the cursor.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/view/cmdline/VyAction.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/commandtable/VyAddEntityAction.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/snapping/VyAccuSnap.h"

namespace {

// One candidate tracking line. A and B are the points it is drawn between. An extension line keeps
// its reference point P and neighbour N, so that the near test can use the whole line through them
// clipped to the window. Foot is set only for a line that passes that test.
struct TLine {
    TVyPoint A, B;           // its drawn points
    bool Extension = false;  // through a reference and a neighbour
    TVyPoint P, N;           // reference point and neighbour of an extension
    TVyPoint Foot;
};

// The line through p and n clipped to the window w: its crossings with the
// edges of w that lie on w, in the order left, right, bottom, top.
std::vector<TVyPoint> ClipThrough(const TVyPoint &p, const TVyPoint &n, const TVyRect &w)
{
    // Assumes X1 <= X2 and Y1 <= Y2, or no crossing counts as on the window. A line through a
    // corner gives that corner twice: p=(0,0), n=(1,1) in (-2,-2)-(2,2) yields (-2,-2), (2,2),
    // (-2,-2), (2,2). Equal p and n give no points.
    std::vector<TVyPoint> out;
    const double dx = n.X - p.X, dy = n.Y - p.Y;
    auto onY = [&](double y) { return y >= w.Y1 && y <= w.Y2; };
    auto onX = [&](double x) { return x >= w.X1 && x <= w.X2; };
    if (dx != 0) {
        for (double x : {w.X1, w.X2}) {
            const double y = p.Y + (x - p.X) * dy / dx;
            if (onY(y)) out.push_back({x, y});
        }
    }
    if (dy != 0) {
        for (double y : {w.Y1, w.Y2}) {
            const double x = p.X + (y - p.Y) * dx / dy;
            if (onX(x)) out.push_back({x, y});
        }
    }
    return out;
}

// Builds a temporary open polyline through pts and asks its PointCode with tolerance d. A code of
// -1 or above counts as near; lower codes are misses.
bool HitsLine(const std::vector<TVyPoint> &pts, const TVyPoint &cur, double d)
{
    if (pts.size() < 2) return false;
    TVyPolyLine line(int(pts.size()), false);
    for (const TVyPoint &q : pts) line.Points().AddPoint(q);
    double dist = 0;
    int picked = 0;
    return line.PointCode(cur, dist, true, false, d, picked) >= -1;
}

}  // namespace

void TVyAccuSnap::UpdateTracking()
{
    // Lines from the previous move are erased and the track point forgotten before any early
    // return, so nothing stale stays on the view.
    if (FSnapEntities->Drawn || !FSnapEntities->Items.empty()) EraseSnapEntities();
    FTrackPoint = InvalidPoint;
    TVyBaseDrawBox *view = View();
    TVyAction *action = FCmdLine ? FCmdLine->CurrentAction() : nullptr;
    if (!view || HasSnap() || !VertexSnapEnabled || FVertexRefs->Count() == 0 || !action ||
        !action->CanDoOsnap)
        return;
    const TVyPoint cur = FCmdLine->CurrentPoint;

    // Two references: along or across their direction from the last click.
    const TVyPoint last = FCmdLine->LastClickedPoint;
    const bool ctrl = KeyState.testFlag(Qt::ControlModifier);
    const bool alt = KeyState.testFlag(Qt::AltModifier);
    const bool shift = KeyState.testFlag(Qt::ShiftModifier);
    // Two-reference constraint. It needs exactly two references, a valid last click, and Ctrl
    // alone or Alt alone. q lies |last,cur| from last along ref0→ref1, and Alt turns that
    // direction a quarter turn. Example: refs (0,0),(10,0), last (5,5), cur (8,9). With Ctrl,
    // q=(10,5) and the track point is (8,5). With Alt, q=(5,10) and the track point is (5,9). No
    // lines are drawn.
    if (FVertexRefs->Count() == 2 && IsSnapPointValid(last) &&
        ((ctrl && !alt && !shift) || (alt && !ctrl && !shift))) {
        double a = Angle2D(FVertexRefs->Items(0)->Point, FVertexRefs->Items(1)->Point);
        if (alt) a += M_PI / 2;
        const double d = Dist2D(last, cur);
        const TVyPoint q{last.X + d * std::cos(a), last.Y + d * std::sin(a)};
        FTrackPoint = PerpendPoint(cur, last, q);
        return;
    }

    TVyGrapher &g = view->Grapher();
    // D is the near threshold: half the compass width, turned to world units on the larger axis,
    // times sqrt 2 times 0.2. Example: width 80 gives 40 px; at 0.5 world units per pixel that is
    // 20 × 1.414 × 0.2 ≈ 5.66.
    const int w = (AccuDraw.Width ? AccuDraw.Width() : 80) / 2;
    const double D =
        std::max(g.ScreenDistToWorldX(w), g.ScreenDistToWorldY(w)) * std::sqrt(2.0) * 0.2;
    const TVyRect V = view->VisibleWindow();
    TVyBaseLayers *layers = view->GIS() ? view->GIS()->Layers() : nullptr;

    std::vector<TLine> lines;
    std::vector<double> verticals, horizontals;
    for (int r = 0; r < FVertexRefs->Count(); ++r) {
        const TVyVertexRef &ref = *FVertexRefs->Items(r);
        std::unique_ptr<TVyEntity> loaded;
        TVyEntity *e = nullptr;
        // A reference with neither a layer name nor a layer stands for the entity under
        // construction.
        if (ref.LayerName.isEmpty() && !ref.Layer) {
            e = EntityUnderConstruction();
        } else {
            // Looked up again by name: the layer may have been closed.
            TVyBaseLayer *layer = layers ? layers->LayerByName(ref.LayerName) : nullptr;
            // A reference whose layer is gone, or now resolves to a different layer object, gives
            // no lines.
            if (!layer || layer != ref.Layer) continue;
            loaded = layer->LoadEntityWithRecno(ref.Recno);
            e = loaded.get();
        }
        if (!e) continue;
        const TVyVector &pts = e->Points();
        const int n = pts.Count(), k = ref.VertexIndex;
        if (k < 0 || k >= n) continue;
        const TVyPoint P = pts[k];
        // References outside the visible window, or whose vertex index no longer fits the entity,
        // are skipped.
        if (!PointInRect2D(P, V)) continue;

        std::vector<TVyPoint> neighbours;
        if (n > 1) {
            // The polygon's point list is read as closed, with its last point repeating its first.
            // In a square of points 0..4, vertex 0 gets neighbours 1 and 3, and vertex 4 gets 3
            // and 1. An open entity's end vertex has one neighbour.
            if (e->EntityID() == idPolygon) {
                if (k == 0) {
                    neighbours = {pts[1], pts[n - 2]};
                } else if (k == n - 1) {
                    neighbours = {pts[k - 1], pts[1]};
                } else {
                    neighbours = {pts[k - 1], pts[k + 1]};
                }
            } else if (k == 0) {
                neighbours = {pts[1]};
            } else if (k == n - 1) {
                neighbours = {pts[k - 1]};
            } else if (n > 2) {
                neighbours = {pts[k - 1], pts[k + 1]};
            }
        }
        // Extension lines form only when the cursor is farther than D from the reference. The
        // neighbour must differ in both X and Y, so horizontal and vertical edges give no
        // extension.
        if (Dist2D(P, cur) > D)
            for (const TVyPoint &N : neighbours)
                if (N.X != P.X && N.Y != P.Y) {
                    TLine l;
                    l.A = P;
                    l.B = N;
                    l.Extension = true;
                    l.P = P;
                    l.N = N;
                    lines.push_back(l);
                }
        // The alignment line spans the visible window. Exact-equality dedupe means two references
        // sharing an X give one vertical line.
        if (std::fabs(cur.X - P.X) <= D &&
            std::find(verticals.begin(), verticals.end(), P.X) == verticals.end()) {
            verticals.push_back(P.X);
            TLine l;
            l.A = {P.X, V.Y1};
            l.B = {P.X, V.Y2};
            lines.push_back(l);
        }
        if (std::fabs(cur.Y - P.Y) <= D &&
            std::find(horizontals.begin(), horizontals.end(), P.Y) == horizontals.end()) {
            horizontals.push_back(P.Y);
            TLine l;
            l.A = {V.X1, P.Y};
            l.B = {V.X2, P.Y};
            lines.push_back(l);
        }
    }

    // At most two lines near the cursor, not parallel to each other.
    std::vector<TLine> used;
    // Lines are taken in the order built, at most two. An extension is tested on its full clipped
    // line, so the cursor may lie beyond the neighbour. A line parallel to one already taken is
    // skipped, so two used lines always cross.
    for (TLine &l : lines) {
        if (used.size() == 2) break;
        const std::vector<TVyPoint> test =
            l.Extension ? ClipThrough(l.P, l.N, V) : std::vector<TVyPoint>{l.A, l.B};
        if (!HitsLine(test, cur, D)) continue;
        bool parallel = false;
        for (const TLine &u : used) {
            TVyPoint i;
            parallel |= (SegmentIntersection2D(u.A, u.B, l.A, l.B, i) & siParallel) != 0;
        }
        if (parallel) continue;
        l.Foot = PerpendPoint(cur, l.A, l.B);
        used.push_back(l);
    }
    if (used.empty()) return;

    std::vector<TLine> keep;
    // With one line, an extension is cut to run from its reference to the foot, and the foot
    // becomes the track point.
    if (used.size() == 1) {
        TLine l = used[0];
        if (l.Extension) l.B = l.Foot;
        FTrackPoint = l.Foot;
        keep.push_back(l);
    } else {
        TLine a = used[0], b = used[1];
        TVyPoint q;
        // q is the crossing of the two chosen lines. atReference compares it with each reference
        // by exact equality.
        SegmentIntersection2D(a.A, a.B, b.A, b.B, q);
        bool atReference = false;
        for (int r = 0; r < FVertexRefs->Count(); ++r) {
            const TVyPoint &p = FVertexRefs->Items(r)->Point;
            atReference |= p.X == q.X && p.Y == q.Y;
        }
        // Two alignment lines keep their full length and track their crossing. For example, x=3
        // and y=7 give (3,7).
        if (!a.Extension && !b.Extension) {
            keep = {a, b};
            FTrackPoint = q;
        } else if (atReference) {
            TLine l = Dist2D(b.Foot, cur) < Dist2D(a.Foot, cur) ? b : a;
            if (l.Extension) l.B = l.Foot;
            FTrackPoint = l.Foot;
            keep.push_back(l);
        } else {
            // Otherwise each extension is cut to end at the crossing.
            if (a.Extension) a.B = q;
            if (b.Extension) b.B = q;
            keep = {a, b};
            FTrackPoint = q;
        }
    }
    // The kept lines become two-point polylines owned by the snap entities and are drawn as one
    // overlay item.
    for (const TLine &l : keep) {
        auto pl = std::make_unique<TVyPolyLine>(2, false);
        pl->Points().AddPoint(l.A);
        pl->Points().AddPoint(l.B);
        FSnapEntities->Items.push_back(std::move(pl));
    }
    if (!FSnapEntities->Items.empty()) DrawSnapEntities(false);
}
