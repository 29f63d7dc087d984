/*
 * Computes measures and relations of point vectors: area, centroid and perimeter walk the parts
 * through PartCount and PartRange, while the intersection and minimum-distance searches pair every
 * segment of one vector with the points or segments of the other. Two clippers cut a ring or each
 * segment to a box. The helpers in the anonymous namespaces serve only this file. No state is kept
 * between calls. Results come back through return values and out parameters, and Result vectors
 * are filled with Assign, AddPoints or AddPoint; only VectIntersect clears its Result first.
 */
#include "framework/model/core/VyVectorGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyVector.h"

namespace {
// Even-odd test of P against the ring V[first..last).
bool InsideRing(const TVyVector &V, int32_t first, int32_t last, const TVyPoint &P)
{
    bool inside = false;
    // j trails i and starts at last - 1, so the first edge tested is the ring's closing edge. An
    // edge flips the answer when it straddles P.Y and crosses the rightward ray from P; straddling
    // guarantees a.Y != b.Y, so the division is defined.
    for (int32_t i = first, j = last - 1; i < last; j = i++) {
        const TVyPoint &a = V[i];
        const TVyPoint &b = V[j];
        if ((a.Y > P.Y) != (b.Y > P.Y) && P.X < (b.X - a.X) * (P.Y - a.Y) / (b.Y - a.Y) + a.X)
            inside = !inside;
    }
    return inside;
}
}  // namespace

double VectorArea(const TVyVector &V)
{
    // Each ring's area is summed relative to its first vertex (absolute map
    // coordinates would swamp small areas). A ring inside an odd number of
    // the other rings is a hole, as the even-odd fill draws it, whichever
    // way it runs.
    const int32_t parts = V.PartCount();
    double total = 0.0;
    for (int32_t k = 0; k < parts; ++k) {
        int32_t first, last;
        V.PartRange(k, first, last);
        // Parts of fewer than three points enclose nothing; the hole test below skips them for the
        // same reason.
        if (last - first < 3) continue;
        const TVyPoint o = V[first];
        double sum = 0.0;
        for (int32_t i = first; i < last; ++i) {
            const TVyPoint &a = V[i];
            const TVyPoint &b = V[i + 1 < last ? i + 1 : first];
            // Example: the square (1000,1000), (1001,1000), (1001,1001), (1000,1001) taken
            // relative to its first vertex gives terms 0, 1, 1, 0. The sum is 2, so the area is 1.
            sum += (a.X - o.X) * (b.Y - o.Y) - (b.X - o.X) * (a.Y - o.Y);
        }
        int depth = 0;
        // Only this ring's first vertex is tested against the other rings, so depth is the number
        // of rings that contain that single point.
        for (int32_t m = 0; m < parts && parts > 1; ++m) {
            if (m == k) continue;
            int32_t f2, l2;
            V.PartRange(m, f2, l2);
            if (l2 - f2 >= 3 && InsideRing(V, f2, l2, o)) ++depth;
        }
        // The turning direction is dropped by fabs, and depth parity alone sets the sign. Example:
        // a 10x10 outer ring holding a 2x2 ring gives 100 - 4 = 96.
        total += (depth % 2 ? -1.0 : 1.0) * std::fabs(sum) / 2.0;
    }
    return std::fabs(total);
}

void VectorCentroid(const TVyVector &V, bool Closed, TVyPoint &C)
{
    const int32_t n = V.Count();
    if (Closed && n > 2) {
        const TVyPoint &p0 = V[0];
        // Fan triangles (p0, p[i+1], p[i+2]) number n - 2 for an open ring. When the last point
        // repeats the first, that extra triangle would be degenerate, so it is left out. A square
        // gives 2 either way, with 4 points open or 5 closed.
        const int32_t limit = n - 3 + (V[0] == V[n - 1] ? 0 : 1);
        double wx = 0.0, wy = 0.0, total = 0.0;
        for (int32_t i = 0; i < limit; ++i) {
            const TVyPoint &p1 = V[i + 1];
            const TVyPoint &p2 = V[i + 2];
            const double a2 = Cross3(p0, p1, p2);
            wx += (p0.X + p1.X + p2.X) * a2;
            wy += (p0.Y + p1.Y + p2.Y) * a2;
            total += a2;
        }
        // A zero total, for example collinear points, falls back to the plain mean below.
        if (total != 0.0) {
            C = {wx / (3.0 * total), wy / (3.0 * total)};
            return;
        }
    }
    double sx = 0.0, sy = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        sx += V[i].X;
        sy += V[i].Y;
    }
    // No points gives (0, 0) rather than a division by zero.
    C = n ? TVyPoint{sx / n, sy / n} : TVyPoint{0.0, 0.0};
}

double VectorPerimeter(const TVyVector *Vector, bool Closed)
{
    // Fewer than two points return 0 even when Closed.
    if (!Vector || Vector->Count() < 2) return 0.0;
    double sum = 0.0;
    for (int32_t k = 0; k < Vector->PartCount(); ++k) {
        int32_t first, last;
        Vector->PartRange(k, first, last);
        if (last - first < 1) continue;
        for (int32_t i = first; i + 1 < last; ++i) sum += Dist2D((*Vector)[i], (*Vector)[i + 1]);
        // Each part is closed on its own first point. A one-point part adds a zero-length segment.
        if (Closed) sum += Dist2D((*Vector)[last - 1], (*Vector)[first]);
    }
    return sum;
}

bool VectIntersect(const TVyVector &A, const TVyVector &B, TVyVector &Result, bool IncludeTouch,
                   bool Strict)
{
    Result.Clear();
    bool found = false;
    // These masks mean "the meeting lies on P" and "lies on Q", at either end or inside.
    constexpr uint16_t kOnP = siInsideP | siAtP1 | siAtP2;
    constexpr uint16_t kOnQ = siInsideQ | siAtQ1 | siAtQ2;
    // A strict meeting lies on both segments (within the coordinate
    // tolerance), so pairs whose boxes stay apart by more than a margin
    // above it cannot meet and are passed over without the exact test.
    double margin = 1e-6;
    TVyRect bBox{1e300, 1e300, -1e300, -1e300};
    for (int32_t j = 0; j < B.Count(); ++j) {
        const TVyPoint &q = B[j];
        bBox = {std::min(bBox.X1, q.X), std::min(bBox.Y1, q.Y), std::max(bBox.X2, q.X),
                std::max(bBox.Y2, q.Y)};
        // The margin grows with the size of B's coordinates. Coordinates near 5,000,000 give 5e-3,
        // so rounding at large map coordinates does not reject a real meeting.
        margin = std::max(margin, 1e-9 * std::max(std::fabs(q.X), std::fabs(q.Y)));
    }
    const auto apart = [&margin](const TVyPoint &p1, const TVyPoint &p2, double x1, double y1,
                                 double x2, double y2) {
        return std::max(p1.X, p2.X) < x1 - margin || std::min(p1.X, p2.X) > x2 + margin ||
               std::max(p1.Y, p2.Y) < y1 - margin || std::min(p1.Y, p2.Y) > y2 + margin;
    };
    for (int32_t i = 0; i + 1 < A.Count(); ++i) {
        // An A segment clear of B's whole box cannot meet any B segment, so the inner loop is
        // skipped.
        if (Strict && apart(A[i], A[i + 1], bBox.X1, bBox.Y1, bBox.X2, bBox.Y2)) continue;
        for (int32_t j = 0; j + 1 < B.Count(); ++j) {
            if (Strict &&
                apart(A[i], A[i + 1], std::min(B[j].X, B[j + 1].X), std::min(B[j].Y, B[j + 1].Y),
                      std::max(B[j].X, B[j + 1].X), std::max(B[j].Y, B[j + 1].Y)))
                continue;
            TVyPoint at;
            const uint16_t code = SegmentIntersection2D(A[i], A[i + 1], B[j], B[j + 1], at);
            bool counts;
            // Parallel segments never count, even when they overlap.
            if (code & siParallel) {
                counts = false;
            } else if (Strict) {
                counts = (code & siInsideP) && (code & siInsideQ);
                // A touch lies at an end of one segment and on the other one.
                if (IncludeTouch && !counts) counts = (code & kOnP) && (code & kOnQ);
            } else {
                // Non-strict mode counts every non-parallel pair. `at` is then where the two lines
                // cross, which can lie beyond both segments.
                counts = true;
            }
            if (!counts) continue;
            bool known = false;
            // Repeats are found by exact equality against every point found so far.
            for (int32_t k = 0; k < Result.Count() && !known; ++k) known = Result[k] == at;
            if (!known) {
                Result.AddPoint(at);
                found = true;
            }
        }
    }
    return found;
}

namespace {

void NearestFeet(const TVyVector &segs, const TVyVector &verts, double &D, TVyPoint &Vertex,
                 TVyPoint &Foot)
{
    for (int32_t i = 0; i + 1 < segs.Count(); ++i) {
        const TVyPoint &s = segs[i];
        const TVyPoint dir = SubPoint(segs[i + 1], s);
        // A zero-length segment has no direction to project onto and is skipped. Its point is
        // still used as a vertex in the swapped call.
        if (dir.X == 0.0 && dir.Y == 0.0) continue;
        for (int32_t j = 0; j < verts.Count(); ++j) {
            const TVyPoint &v = verts[j];
            const double t = ProjectParam(s, dir, v);
            const TVyPoint foot =
                t <= 0 ? s : (t >= 1 ? segs[i + 1] : TVyPoint{s.X + t * dir.X, s.Y + t * dir.Y});
            const double d = Dist2D(v, foot);
            // The strict comparison keeps the first pair found on ties. D carries over from the
            // previous call, so only a nearer pair replaces the result.
            if (d < D) {
                D = d;
                Vertex = v;
                Foot = foot;
            }
        }
    }
}

// One pass of the ring clipper: keeps the start of every segment that is
// not rejected and the moved end of every segment whose end moved, then
// closes the ring on its first point.
std::vector<TVyPoint> ClipPass(const std::vector<TVyPoint> &ring, const TVyRect &box,
                               int (*clip)(const TVyRect &, TVyPoint &, TVyPoint &))
{
    std::vector<TVyPoint> out;
    const size_t n = ring.size();
    if (n == 0) return out;
    // Each segment adds at most two points, plus one for the closing point.
    out.reserve(2 * n + 1);
    // A ring already closed on its first point has no extra closing segment.
    const size_t segments = (n > 1 && ring.front() == ring.back()) ? n - 1 : n;
    for (size_t i = 0; i < segments; ++i) {
        TVyPoint a = ring[i], b = ring[(i + 1) % n];
        const int r = clip(box, a, b);
        if (r & csOutside) continue;
        out.push_back(a);
        if (r & csEndMoved) out.push_back(b);
    }
    // A ring clipped away entirely stays empty. Any other result gains a closing point, so it
    // always has at least two points.
    if (!out.empty()) out.push_back(out.front());
    return out;
}

}  // namespace

void MinDistVectors(const TVyVector &A, const TVyVector &B, double &D, TVyPoint &Vertex,
                    TVyPoint &Foot)
{
    // D starts at 1e100 so the first real distance replaces it. If neither vector has a segment of
    // non-zero length, D stays 1e100 and Vertex and Foot are left untouched.
    D = 1e100;
    NearestFeet(A, B, D, Vertex, Foot);
    // In this swapped call a winning pair has Vertex on A and Foot on a segment of B.
    NearestFeet(B, A, D, Vertex, Foot);
}

void ClipPolygonToRect(const TVyVector &V, TVyVector &Result, const TVyRect &Box)
{
    // Two or fewer points leave Result untouched.
    if (V.Count() <= 2) return;
    if (RectInRect2D(V.Extension(), Box)) {
        // Here Result's contents are replaced by the whole unclipped ring, whereas the clipped
        // path below appends to Result.
        Result.Assign(V);
        return;
    }
    const std::vector<TVyPoint> ring(V.Points(), V.Points() + V.Count());
    const std::vector<TVyPoint> xs = ClipPass(ring, Box, ClipSegmentX);
    const std::vector<TVyPoint> ys = ClipPass(xs, Box, ClipSegmentY);
    if (ys.size() > 1) Result.AddPoints(ys.data(), static_cast<int32_t>(ys.size()));
}

void ClipVectorSegments(const TVyVector &V, const TVyRect &Box, const TVyMatrix &Matrix,
                        const std::function<void(const TVyPoint &, const TVyPoint &)> &OnPiece,
                        TVyVector *Result)
{
    for (int32_t k = 0; k < V.PartCount(); ++k) {
        int32_t first, last;
        V.PartRange(k, first, last);
        for (int32_t i = first; i + 1 < last; ++i) {
            TVyPoint a = V[i], b = V[i + 1];
            // ClipSegment2D moves a and b onto the box in place. Clipping happens in world
            // coordinates; Matrix is applied only to the ends handed to OnPiece, and Result
            // receives the world coordinates, one part per piece.
            if (ClipSegment2D(Box, a, b) & csOutside) continue;
            if (OnPiece) OnPiece(TransformPoint2D(a, Matrix), TransformPoint2D(b, Matrix));
            if (Result) {
                Result->StartNewPart();
                Result->AddPoint(a);
                Result->AddPoint(b);
            }
        }
    }
}
