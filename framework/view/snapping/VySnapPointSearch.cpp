/*
 * Finds the snap point of one snap kind near the cursor. It picks entities within the aperture on
 * the active view and may add the entity under construction. That entity's rubber point is dropped
 * while it is examined and always put back. Candidates are tried in hit order until a kind rule
 * yields a point, so an entity later in the list is used only when the ones before it give none.
 * Curve helpers change an entity's point count for sampling and restore it on scope exit. Results
 * go out through reference parameters, and layer and recno are cleared when nothing is found.
 */
#include "framework/view/snapping/VySnapPointSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyScopeExit.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/core/VyVectorGeometry.h"
#include "framework/model/entities/VyArc.h"
#include "framework/model/entities/VyEllipse.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/view/cmdline/VyAction.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/commandtable/VyAddEntityAction.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/snapping/VyAccuSnap.h"
#include "framework/view/tracking/VyPickHits.h"

// The half-diagonal of the aperture square in world units, using the larger axis. Example:
// aperture 10 at 2 world units per pixel gives 5 px, that is 10 units, times 1.414 ≈ 14.14.
double SnapWorldRadius(TVyBaseDrawBox &view, int aperture)
{
    const int h = aperture / 2;
    TVyGrapher &g = view.Grapher();
    return std::max(g.ScreenDistToWorldX(h), g.ScreenDistToWorldY(h)) * std::sqrt(2.0);
}

namespace {

// The entity under construction with its rubber point (the last one) left
// out while it lives; the point count is put back on every path.
class TWithoutRubberPoint {
public:
    // Expects the entity's last point to be the rubber point; the count drops by one while this
    // object lives.
    explicit TWithoutRubberPoint(TVyEntity *e) : e_(e)
    {
        if (!e_) return;
        TVyVector &v = e_->Points();
        count_ = v.Count();
        canGrow_ = v.CanGrow;
        v.CanGrow = true;
        v.SetCount(count_ - 1);
    }
    // Undoes the constructor in reverse order: first the count, then the saved CanGrow.
    ~TWithoutRubberPoint()
    {
        if (!e_) return;
        TVyVector &v = e_->Points();
        v.SetCount(count_);
        v.CanGrow = canGrow_;
    }
    TWithoutRubberPoint(const TWithoutRubberPoint &) = delete;
    TWithoutRubberPoint &operator=(const TWithoutRubberPoint &) = delete;

private:
    TVyEntity *e_;
    int32_t count_ = 0;
    bool canGrow_ = true;
};

// a wins only when strictly nearer.
TVyPoint Nearer(const TVyPoint &cur, const TVyPoint &a, const TVyPoint &b)
{
    // b on a tie.
    return Dist2D(cur, a) < Dist2D(cur, b) ? a : b;
}

// Index of the point of w nearest cur (the first on a tie); -1 for none.
int NearestIndex(const TVyPointArray &w, const TVyPoint &cur)
{
    int best = -1;
    double d = std::numeric_limits<double>::infinity();
    for (int i = 0; i < int(w.size()); ++i)
        if (const double di = Dist2D(cur, w[i]); di < d) {
            d = di;
            best = i;
        }
    return best;
}

TVyPointArray PointsOf(const TVyVector &v)
{
    TVyPointArray out;
    for (int i = 0; i < v.Count(); ++i) out.push_back(v[i]);
    return out;
}

// The tangent rule on an arc or an ellipse, seen from last.
bool TangentPoint(TVyEntity &e, const TVyPoint &last, const TVyPoint &cur, TVyPoint &result)
{
    // Seen from the last point, a tangent chord is one whose line passes through it. The curve is
    // sampled at 200 points, and the chord whose line has its foot nearest last is m. The best
    // other chord is m2. Whichever has its start nearer the cursor is taken, with m2 winning a
    // tie, and its midpoint is returned. An arc is handled as a temporary circle-shaped ellipse,
    // so only a real ellipse needs its point count restored.
    if (!IsSnapPointValid(last)) return false;
    std::unique_ptr<TVyEllipse> temp;
    TVyEllipse *curve = nullptr;
    double r = 0;
    if (auto *arc = dynamic_cast<TVyArc *>(&e)) {
        arc->CalcCircle();
        const double cx = arc->CenterX(), cy = arc->CenterY();
        r = arc->Radius();
        temp = std::make_unique<TVyEllipse>(TVyPoint{cx - r, cy - r}, TVyPoint{cx + r, cy + r});
        curve = temp.get();
    } else if (auto *ell = dynamic_cast<TVyEllipse *>(&e)) {
        curve = ell;
        const TVyVector &p = ell->Points();
        if (p.Count() >= 2) r = std::fabs(p[1].X - p[0].X) / 2;
    } else {
        return false;
    }
    if (r == 0) return false;
    const int saved = curve->PointCount();
    TVyScopeExit restore([&] {
        if (curve != temp.get()) {
            curve->SetPointCount(saved);
            curve->CalcDrawPoints();
        }
    });
    curve->SetPointCount(200);
    curve->CalcDrawPoints();
    const TVyPointArray pts = PointsOf(curve->DrawPoints());
    auto nearestChord = [&](int skip) {
        int best = -1;
        double d = std::numeric_limits<double>::infinity();
        for (int i = 0; i + 1 < int(pts.size()); ++i) {
            if (i == skip) continue;
            const double di = Dist2D(last, PerpendPoint(last, pts[i], pts[i + 1]));
            if (di <= d) {  // a later chord wins a tie
                d = di;
                best = i;
            }
        }
        return best;
    };
    const int m = nearestChord(-1);
    if (m < 0) return false;
    const int m2 = nearestChord(m);
    int j = m;
    if (m2 >= 0 && !(Dist2D(cur, pts[m]) < Dist2D(cur, pts[m2]))) j = m2;
    result = {(pts[j].X + pts[j + 1].X) / 2, (pts[j].Y + pts[j + 1].Y) / 2};
    return true;
}

// The key points of an arc or an ellipse (s equal parts).
bool CurveKeyPoints(TVyEntity &e, int s, TVyPointArray &w)
{
    // An arc gets s + 1 draw points, that is s equal parts between its ends; an ellipse gets 4s.
    // With s=2, an arc gives 3 points and an ellipse 8. The count is restored afterwards.
    if (auto *arc = dynamic_cast<TVyArc *>(&e)) {
        const int saved = arc->PointCount();
        TVyScopeExit restore([&] {
            arc->SetPointCount(saved);
            arc->CalcDrawPoints();
        });
        arc->SetPointCount(s + 1);
        arc->CalcDrawPoints();
        w = PointsOf(arc->DrawPoints());
        return true;
    }
    if (auto *ell = dynamic_cast<TVyEllipse *>(&e)) {
        const int saved = ell->PointCount();
        TVyScopeExit restore([&] {
            ell->SetPointCount(saved);
            ell->CalcDrawPoints();
        });
        ell->SetPointCount(s * 4);
        ell->CalcDrawPoints();
        w = PointsOf(ell->DrawPoints());
        return true;
    }
    return false;
}

// The key points of a loaded polyline or polygon with arc segments: each
// arc through its three points in s equal parts, each straight segment's
// start and its s - 1 inner points.
template <class E> bool ArcSegmentKeyPoints(TVyEntity &e, int s, TVyPointArray &w)
{
    // arcs is walked with a forward index, so it is read in ascending order. An arc start at n-2
    // or later is treated as straight. A straight segment adds its start and s-1 inner points: s=2
    // from (0,0) to (4,0) adds (0,0) and (2,0). The last point adds no inner points.
    auto *c = dynamic_cast<E *>(&e);
    if (!c || !c->HasArcSegments()) return false;
    const TVyVector &p = c->Points();
    TVyIntegerList &arcs = c->ArcSegments();
    const int n = p.Count();
    int a = 0;
    for (int i = 0; i < n;) {
        while (a < arcs.Count() && arcs[a] < i) ++a;
        if (a < arcs.Count() && arcs[a] == i && i < n - 2) {
            const TVyPointArray arc = TVyArc::SampleThrough(p[i], p[i + 1], p[i + 2], s + 1);
            w.insert(w.end(), arc.begin(), arc.end());
            i += 2;
            continue;
        }
        w.push_back(p[i]);
        if (i < n - 1) {
            const double len = Dist2D(p[i], p[i + 1]), ang = Angle2D(p[i], p[i + 1]);
            for (int k = 1; k < s; ++k)
                w.push_back(
                    {p[i].X + k * len / s * std::cos(ang), p[i].Y + k * len / s * std::sin(ang)});
        }
        ++i;
    }
    return true;
}

// Entity points at one of three holders: the borrowed entity under construction, a copy loaded
// here (Loaded), or the pick's own copy kept alive (Shared).
struct TCandidate {
    TVyBaseLayer *Layer = nullptr;
    int32_t Recno = 0;
    TVyEntity *Entity = nullptr;
    std::unique_ptr<TVyEntity> Loaded;
    std::shared_ptr<TVyEntity> Shared;
};

}  // namespace

bool FindSnapPoint(TVyCmdLine *cmdLine, int aperture, TVyOSNAPSetting kind,
                   const QString &layerName, TVyBaseLayer *&layer, int32_t &recno,
                   TVyPoint &snapPoint, bool &onEntity, int32_t &vertexIndex, TVyPoint &segStart,
                   TVyPoint &segEnd, bool includeAll)
{
    // Outputs are reset first, so an early return leaves no layer and vertexIndex -1. segStart and
    // segEnd change only where a rule sets them.
    layer = nullptr;
    recno = 0;
    snapPoint = {0, 0};
    onEntity = false;
    vertexIndex = -1;
    if (!cmdLine) return false;
    TVyBaseDrawBox *view = cmdLine->ActiveDrawBox();
    if (!view || !view->GIS()) return false;
    const int divisor = cmdLine->AccuSnap() ? cmdLine->AccuSnap()->SnapDivisor : 2;

    TVyOSNAPSetting k = kind;
    // Key points with a divisor under 2 give only ends, so they are searched as end points.
    // Parallel is searched as nearest, but kind still keeps Parallel for the checks below.
    if (k == osKeyPoint && divisor < 2) k = osEndPoint;
    if (k == osParallel) k = osNearest;

    const TVyPoint cur = cmdLine->CurrentPoint;
    const TVyPoint last =
        cmdLine->CurrentAction() ? cmdLine->CurrentAction()->LastPoint : InvalidPoint;
    const bool pickInside = GlobalPreferences().PickInsideClosed;

    TVyHitList hits;
    int code = pcNothing;
    bool hit =
        view->PickEntity(aperture, layerName, cur.X, cur.Y, layer, recno, code, &hits, includeAll);
    const double r = SnapWorldRadius(*view, aperture);

    // The entity under construction, without its rubber point.
    TVyEntity *euc = EntityUnderConstruction();
    bool eucHit = false;
    int eucCode = pcNothing, eucPicked = pcNothing;
    // The entity under construction is tried only when the pick missed for a non-intersection
    // kind, or hit for the intersection kind. It must have more than two points, that is at least
    // two without the rubber point, and must not be an arc.
    if (euc && ((!hit && k != osIntersect) || (hit && k == osIntersect)) &&
        euc->Points().Count() > 2 && euc->EntityID() != idArc) {
        TWithoutRubberPoint without(euc);
        double d = 0;
        eucCode = euc->PointCode(cur, d, true, pickInside, r, eucPicked);
        // For intersection, it joins the hits as an empty name with recno 0, which loadHit maps
        // back to it. Otherwise it becomes the sole candidate.
        if (eucCode >= -2 && d <= r) {
            hit = true;
            if (k == osIntersect)
                hits.push_back({QString(), nullptr, 0, eucCode, nullptr});
            else
                eucHit = true;
        }
    }
    if (!hit) return false;

    // Fills a candidate from a hit. It prefers the hit's layer object, else looks the layer up by
    // name. It reuses the pick's entity when given, else loads it by recno. It fails when the
    // layer or entity can't be had.
    const auto loadHit = [&](const TVyPickHit &h, TCandidate &c) {
        if (h.Recno == 0 && h.LayerName.isEmpty()) {
            c.Entity = euc;
            return c.Entity != nullptr;
        }
        c.Layer = h.Layer ? h.Layer
                          : (view->GIS()->Layers() ? view->GIS()->Layers()->LayerByName(h.LayerName)
                                                   : nullptr);
        if (!c.Layer) return false;
        c.Recno = h.Recno;
        // The pick read the entity already.
        if (h.Entity) {
            c.Shared = h.Entity;
            c.Entity = c.Shared.get();
            return true;
        }
        c.Loaded = c.Layer->LoadEntityWithRecno(h.Recno);
        c.Entity = c.Loaded.get();
        return c.Entity != nullptr;
    };

    bool found = false;
    // With eucHit there is one pass, reusing the codes found above.
    const int candidates = eucHit ? 1 : int(hits.size());
    for (int ci = 0; ci < candidates && !found; ++ci) {
        TCandidate c;
        int pc = pcNothing, picked = pcNothing;
        std::unique_ptr<TWithoutRubberPoint> without;
        if (eucHit) {
            c.Entity = euc;
            without = std::make_unique<TWithoutRubberPoint>(euc);
            pc = eucCode;
            picked = eucPicked;
        } else {
            if (!loadHit(hits[ci], c)) continue;
            // A pick hit that is the entity under construction also has its rubber point dropped.
            // The guard ends with the pass.
            if (c.Entity == euc) without = std::make_unique<TWithoutRubberPoint>(euc);
            double d = 0;
            pc = c.Entity->PointCode(cur, d, true, pickInside, r, picked);
        }
        TVyEntity &e = *c.Entity;
        layer = c.Layer;
        recno = c.Recno;
        const TVyVector &stored = e.Points();
        const int n = stored.Count();
        const bool singleOk = k == osEndPoint || k == osMidPoint || k == osCenter ||
                              k == osNearest || k == osOrigin || k == osKeyPoint;
        // An entity with one point is accepted only by kinds that can answer with that point.
        if (!(n >= 2 || (n == 1 && singleOk))) continue;

        const TVyVector &drawn = e.DrawPoints();
        // A segment comes from a vertex code (pc >= 0) or the picked segment index. Its second
        // point wraps to 0 at the last drawn point: with 5 drawn points, i1=4 gives i2=0.
        const bool segment = pc >= -1 && picked >= 0 && drawn.Count() > 1;
        TVyPoint p1, p2;
        if (segment) {
            const int i1 = pc >= 0 ? pc : picked;
            const int i2 = i1 >= drawn.Count() - 1 ? 0 : i1 + 1;
            p1 = drawn[i1];
            p2 = drawn[i2];
        }

        // found starts true, and each rule clears it when it can't give a point.
        found = true;
        switch (k) {
        case osEndPoint:
        case osMidPoint:
        case osPerpend:
        case osNearest:
            // A one-point entity answers with its point, but perpendicular and parallel need a
            // segment and reject it.
            if ((pc >= -1 && n == 1 && picked == 0) || ((pc == -1 || pc == -2) && n == 1)) {
                snapPoint = stored[0];
                if (kind == osPerpend || kind == osParallel) found = false;
            } else if (segment) {
                if (k == osEndPoint) {
                    snapPoint = Nearer(cur, p1, p2);
                } else if (k == osMidPoint) {
                    // For arcs and ellipses the mid point is their centroid, not the chord's
                    // middle.
                    if (e.EntityID() == idArc || e.EntityID() == idEllipse)
                        snapPoint = e.Centroid();
                    else
                        snapPoint = {(p1.X + p2.X) / 2, (p1.Y + p2.Y) / 2};
                } else if (k == osPerpend) {
                    // The foot is dropped from the last point, or from the cursor when there is
                    // none, and the segment is reported.
                    snapPoint = PerpendPoint(IsSnapPointValid(last) ? last : cur, p1, p2);
                    segStart = p1;
                    segEnd = p2;
                } else {
                    snapPoint = PerpendPoint(cur, p1, p2);
                    if (kind == osParallel) {
                        segStart = p1;
                        segEnd = p2;
                    }
                }
            } else {
                found = false;
            }
            break;
        case osCenter: snapPoint = n > 1 ? e.Centroid() : stored[0]; break;
        case osOrigin:
            if (n > 0)
                snapPoint = stored[0];
            else
                found = false;
            break;
        // Half the perimeter along the drawn points.
        case osBisector:
            if (n > 1) {
                int32_t i1 = 0, i2 = 0;
                found = VectorPointAtDistance(drawn, e.Perimeter() / 2, snapPoint, i1, i2);
            } else {
                snapPoint = stored[0];
            }
            break;
        case osTangent: found = TangentPoint(e, last, cur, snapPoint); break;
        // Curves come first; arc-segment key points are used only for loaded or picked copies. A
        // plain segment is cut into divisor parts with its ends made exact. Example: (0,0)-(6,0)
        // with divisor 3 gives (0,0), (2,0), (4,0), (6,0), and a cursor at (3.2,1) picks (4,0).
        case osKeyPoint: {
            TVyPointArray w;
            if (n == 1) {
                snapPoint = stored[0];
            } else if ((CurveKeyPoints(e, divisor, w) ||
                        ((c.Loaded || c.Shared) &&
                         (ArcSegmentKeyPoints<TVyPolyLine>(e, divisor, w) ||
                          ArcSegmentKeyPoints<TVyPolygon>(e, divisor, w)))) &&
                       !w.empty()) {
                snapPoint = w[NearestIndex(w, cur)];
            } else if (segment) {
                const double len = Dist2D(p1, p2), a = Angle2D(p1, p2);
                for (int j = 0; j <= divisor; ++j) {
                    const double t = j * len / divisor;
                    w.push_back({p1.X + t * std::cos(a), p1.Y + t * std::sin(a)});
                }
                w.front() = p1;
                w.back() = p2;
                snapPoint = w[NearestIndex(w, cur)];
            } else {
                found = false;
            }
            break;
        }
        // Drawn points of every hit are copied, the entity under construction without its rubber
        // point. Only neighbouring hits in pick order are crossed, and the crossing nearest the
        // cursor is kept. A hit that fails to load breaks both pairs it belongs to.
        case osIntersect: {
            found = false;
            if (hits.size() < 2) break;
            std::vector<TCandidate> all(hits.size());
            std::vector<std::unique_ptr<TVyVector>> vectors(hits.size());
            std::vector<bool> ok(hits.size(), false);
            for (size_t h = 0; h < hits.size(); ++h) {
                if (!loadHit(hits[h], all[h])) continue;
                const TVyVector &dp = all[h].Entity->DrawPoints();
                int cnt = dp.Count();
                if (all[h].Entity == euc) --cnt;  // without its rubber point
                vectors[h] = std::make_unique<TVyVector>(std::max(1, cnt));
                for (int j = 0; j < cnt; ++j) vectors[h]->AddPoint(dp[j]);
                ok[h] = true;
            }
            double best = std::numeric_limits<double>::infinity();
            for (size_t h = 0; h + 1 < hits.size(); ++h) {
                if (!ok[h] || !ok[h + 1]) continue;
                TVyVector crossings;
                if (!VectIntersect(*vectors[h], *vectors[h + 1], crossings, false, true)) continue;
                for (int j = 0; j < crossings.Count(); ++j)
                    if (const double d = Dist2D(cur, crossings[j]); d < best) {
                        best = d;
                        snapPoint = crossings[j];
                        found = true;
                    }
            }
            break;
        }
        default: found = false; break;
        }

        // The snap point is coded against the entity with tolerance r. A vertex code overwrites
        // segStart with that vertex, including a segment start set above; any code other than
        // pcNothing marks it on the entity.
        if (found) {
            double d = 0;
            int dummy = 0;
            vertexIndex = e.PointCode(snapPoint, d, false, false, r, dummy);
            onEntity = vertexIndex != pcNothing;
            if (vertexIndex >= 0) segStart = stored[vertexIndex];
        }
        // The intersection rule looks at every hit at once.
        if (eucHit || k == osIntersect) break;
    }
    // snapPoint may still hold a value from a rule that then failed.
    if (!found) {
        layer = nullptr;
        recno = 0;
    }
    return found;
}
