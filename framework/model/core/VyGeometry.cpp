/*
 * Plane geometry over TVyPoint, TVyRect and the 3x3 TVyMatrix. It covers rectangle ordering, union
 * and intersection, box tests built on per-point out codes, visibility by size relative to a view,
 * and affine matrices applied to column vectors and composed by left multiplication. It also has
 * point and segment measures, a segment intersection that reports position and side as bit flags,
 * and Liang-Barsky clipping. Fuzzy comparisons share the two tolerances below.
 */
#include "framework/model/core/VyGeometry.h"

#include <cmath>
#include <utility>

namespace {
// kZero is the distance under which FuzzEqualPoint2D treats points as equal. kCoordEps is the
// per-coordinate tolerance used by FuzzEqual and by the parallel test of SegmentIntersection2D.
constexpr double kZero = 1e-6;
constexpr double kCoordEps = 1e-8;
}  // namespace

// --- Construction and comparison ------------------------------------------

TVyRect ReorderRect2D(const TVyRect &R)
{
    TVyRect r = R;
    // Swapping equal values is harmless, so afterwards X1 <= X2 and Y1 <= Y2.
    if (r.X1 >= r.X2) std::swap(r.X1, r.X2);
    if (r.Y1 >= r.Y2) std::swap(r.Y1, r.Y2);
    return r;
}

TRect ReorderRect(const TRect &R)
{
    TRect r = R;
    if (r.Left > r.Right) std::swap(r.Left, r.Right);
    if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
    return r;
}

void InflateRect2D(TVyRect &R, double dX, double dY)
{
    // This expects an ordered rectangle; negative amounts shrink it.
    R.X1 -= dX;
    R.Y1 -= dY;
    R.X2 += dX;
    R.Y2 += dY;
}

double SnapToZero(double X)
{
    return std::fabs(X) < kZero ? 0.0 : X;
}

bool FuzzEqualPoint2D(const TVyPoint &A, const TVyPoint &B)
{
    // Points closer than 1e-6 compare equal.
    return SnapToZero(Dist2D(A, B)) == 0.0;
}

bool FuzzEqual(double A, double B)
{
    // For example, 1.0 and 1.000000005 compare equal, but 1.0 and 1.00000002 do not.
    return std::fabs(B - A) <= kCoordEps;
}

double RectWidth2D(const TVyRect &R)
{
    return std::fabs(R.X2 - R.X1);
}
double RectHeight2D(const TVyRect &R)
{
    return std::fabs(R.Y2 - R.Y1);
}

void MaxBound(TVyPoint &P, const TVyPoint &Q)
{
    if (Q.X > P.X) P.X = Q.X;
    if (Q.Y > P.Y) P.Y = Q.Y;
}

void MinBound(TVyPoint &P, const TVyPoint &Q)
{
    if (Q.X < P.X) P.X = Q.X;
    if (Q.Y < P.Y) P.Y = Q.Y;
}

void ExtendRect2D(TVyRect &R, const TVyRect &S)
{
    // Both rectangles are taken as ordered: the result keeps the larger upper corner and the
    // smaller lower corner.
    TVyPoint hi = R.X2Y2(), lo = R.X1Y1();
    MaxBound(hi, S.X2Y2());
    MinBound(lo, S.X1Y1());
    R = {lo.X, lo.Y, hi.X, hi.Y};
}

TVyRect UnionRect2D(const TVyRect &A, const TVyRect &B)
{
    const TVyRect a = ReorderRect2D(A), b = ReorderRect2D(B);
    return {DMin(a.X1, b.X1), DMin(a.Y1, b.Y1), DMax(a.X2, b.X2), DMax(a.Y2, b.Y2)};
}

TVyRect IntersectRect2D(const TVyRect &A, const TVyRect &B)
{
    // Only ordered inputs give a meaningful result. Disjoint rectangles give NullRect, while
    // rectangles that only touch give a zero-width or zero-height rectangle.
    const TVyRect r{DMax(A.X1, B.X1), DMax(A.Y1, B.Y1), DMin(A.X2, B.X2), DMin(A.Y2, B.Y2)};
    if (r.X1 > r.X2 || r.Y1 > r.Y2) return NullRect;
    return r;
}

// --- Box relations ---------------------------------------------------------

int OutCode2D(const TVyPoint &P, const TVyRect &R)
{
    // Bit 1 means beyond X1, bit 4 beyond X2, bit 2 beyond Y1 and bit 8 beyond Y2. For a reversed
    // rectangle, "beyond X1" means greater than X1, so the bits keep their meaning either way.
    int code = 0;
    if (R.X1 <= R.X2) {
        if (P.X < R.X1) code |= 1;
        if (P.X > R.X2) code |= 4;
    } else {
        if (P.X > R.X1) code |= 1;
        if (P.X < R.X2) code |= 4;
    }
    if (R.Y1 <= R.Y2) {
        if (P.Y < R.Y1) code |= 2;
        if (P.Y > R.Y2) code |= 8;
    } else {
        if (P.Y > R.Y1) code |= 2;
        if (P.Y < R.Y2) code |= 8;
    }
    return code;
}

bool PointInRect2D(const TVyPoint &P, const TVyRect &R)
{
    return OutCode2D(P, R) == 0;
}

bool RectInRect2D(const TVyRect &A, const TVyRect &B)
{
    // Both corners of A lying within B is enough, since B is an axis-aligned box.
    return OutCode2D(A.X1Y1(), B) == 0 && OutCode2D(A.X2Y2(), B) == 0;
}

bool RectsOverlap2D(const TVyRect &A, const TVyRect &B)
{
    // Overlap is rejected only when both corners share an outside bit. For A (0,0)-(1,1) against B
    // (2,2)-(3,3), both codes hold bits 1 and 2, so the result is false.
    return (OutCode2D(A.X1Y1(), B) & OutCode2D(A.X2Y2(), B)) == 0;
}

bool BoxOverlaps2D(const TVyRect &Box, const TVyRect &View)
{
    // This needs ordered rectangles. Touching edges count as overlapping.
    return Box.X1 <= View.X2 && Box.X2 >= View.X1 && Box.Y1 <= View.Y2 && Box.Y2 >= View.Y1;
}

int BoxSizePermille(const TVyRect &Box, const TVyRect &View)
{
    auto ratio = [](double boxSpan, double viewSpan, bool &failed) -> long long {
        // A view of zero extent on an axis adds 0 for that axis.
        if (viewSpan == 0.0) return 0;
        const double r = std::nearbyint(boxSpan / viewSpan * 1000.0);
        if (!std::isfinite(r) || std::fabs(r) > 2147483647.0) {
            failed = true;
            return 0;
        }
        return static_cast<long long>(r);
    };
    bool failed = false;
    const long long x = ratio(Box.X2 - Box.X1, View.X2 - View.X1, failed);
    const long long y = ratio(Box.Y2 - Box.Y1, View.Y2 - View.Y1, failed);
    // A ratio that is NaN, infinite or beyond int range makes the box count as 1000 permille.
    // Otherwise the larger axis wins: a 5 by 20 box in a 100 by 100 view gives max(50, 200) = 200.
    if (failed) return 1000;
    return static_cast<int>(x > y ? x : y);
}

bool IsBoxVisible(const TVyRect &Box, const TVyRect &View, int MinVisiblePermille)
{
    if (!BoxOverlaps2D(Box, View)) return false;
    // A box that is a single point has no size, so it is visible exactly when it lies inside the
    // view.
    if (Box.X1Y1() == Box.X2Y2()) return PointInRect2D(Box.X1Y1(), View);
    return BoxSizePermille(Box, View) >= MinVisiblePermille;
}

bool IsPointNear2D(const TVyPoint &Centre, const TVyPoint &P, double &D, double Aperture)
{
    const TVyRect box{Centre.X - Aperture, Centre.Y - Aperture, Centre.X + Aperture,
                      Centre.Y + Aperture};
    // The square aperture test comes first. D is set only when the point passes it.
    if (OutCode2D(P, box) != 0) return false;
    D = Dist2D(P, Centre);
    return true;
}

// --- Matrices --------------------------------------------------------------

TVyMatrix TranslateMatrix2D(double Tx, double Ty)
{
    // m13 and m23 form the translation column for points taken as column vectors.
    TVyMatrix m = IdentityMatrix;
    m.m13 = Tx;
    m.m23 = Ty;
    return m;
}

TVyMatrix RotateMatrix2D(double Angle, const TVyPoint &Centre)
{
    const double c = std::cos(Angle), s = std::sin(Angle);
    TVyMatrix m = IdentityMatrix;
    m.m11 = c;
    m.m12 = -s;
    // These terms keep Centre fixed. For example, with Centre (1,0) and Angle pi/2, m13 = 1 and
    // m23 = -1, so (2,0) maps to (1,1).
    m.m13 = (1 - c) * Centre.X + s * Centre.Y;
    m.m21 = s;
    m.m22 = c;
    m.m23 = (1 - c) * Centre.Y - s * Centre.X;
    return m;
}

TVyMatrix ScaleMatrix2D(double Sx, double Sy, const TVyPoint &Centre)
{
    TVyMatrix m = IdentityMatrix;
    m.m11 = Sx;
    // The term (1 - S) times the centre keeps Centre fixed while scaling.
    m.m13 = (1 - Sx) * Centre.X;
    m.m22 = Sy;
    m.m23 = (1 - Sy) * Centre.Y;
    return m;
}

TVyMatrix MirrorMatrix2D()
{
    TVyMatrix m = IdentityMatrix;
    // This mirrors across the X axis by negating Y.
    m.m22 = -1.0;
    return m;
}

TVyMatrix MultiplyMatrix(const TVyMatrix &A, const TVyMatrix &B)
{
    // Identity operands skip the nine-term product.
    if (A == IdentityMatrix) return B;
    if (B == IdentityMatrix) return A;
    const double a[3][3] = {{A.m11, A.m12, A.m13}, {A.m21, A.m22, A.m23}, {A.m31, A.m32, A.m33}};
    const double b[3][3] = {{B.m11, B.m12, B.m13}, {B.m21, B.m22, B.m23}, {B.m31, B.m32, B.m33}};
    double r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    return {r[0][0], r[0][1], r[0][2], r[1][0], r[1][1], r[1][2], r[2][0], r[2][1], r[2][2]};
}

void MultiplyMatrix2D(const TVyMatrix &A, TVyMatrix &M)
{
    // M becomes A times M, so A applies after what M already does.
    M = MultiplyMatrix(A, M);
}

TVyMatrix BuildTransformMatrix2D(double Sx, double Sy, double Angle, double Tx, double Ty,
                                 const TVyPoint &Centre)
{
    TVyMatrix m = IdentityMatrix;
    // The result scales first, then rotates, then translates, all about Centre. Steps with neutral
    // values are left out.
    if (Sx != 1.0 || Sy != 1.0) MultiplyMatrix2D(ScaleMatrix2D(Sx, Sy, Centre), m);
    if (Angle != 0.0) MultiplyMatrix2D(RotateMatrix2D(Angle, Centre), m);
    if (Tx != 0.0 || Ty != 0.0) MultiplyMatrix2D(TranslateMatrix2D(Tx, Ty), m);
    return m;
}

TVyPoint TransformPoint2D(const TVyPoint &P, const TVyMatrix &M)
{
    if (M == IdentityMatrix) return P;
    return {M.m11 * P.X + M.m12 * P.Y + M.m13, M.m21 * P.X + M.m22 * P.Y + M.m23};
}

TVyRect TransformRect2D(const TVyRect &R, const TVyMatrix &M)
{
    // Only the two stored corners are mapped, so under rotation or mirroring the result may be
    // unordered or smaller than the true extent. TransformBoundingBox covers all four corners.
    const TVyPoint a = TransformPoint2D(R.X1Y1(), M), b = TransformPoint2D(R.X2Y2(), M);
    return {a.X, a.Y, b.X, b.Y};
}

TVyRect TransformBoundingBox(const TVyRect &R, const TVyMatrix &M)
{
    const TVyPoint corners[4] = {{R.X1, R.Y1}, {R.X2, R.Y1}, {R.X2, R.Y2}, {R.X1, R.Y2}};
    // The box starts from EmptyRect and grows by each of the four transformed corners.
    TVyRect box = EmptyRect;
    for (const TVyPoint &c : corners) ExtendRectByPoint2D(box, TransformPoint2D(c, M));
    return box;
}

// --- Points and segments ---------------------------------------------------

double Dist2D(const TVyPoint &A, const TVyPoint &B)
{
    const double dx = B.X - A.X, dy = B.Y - A.Y;
    return std::sqrt(dx * dx + dy * dy);
}

double VecLength(const TVyPoint &V)
{
    return std::sqrt(V.X * V.X + V.Y * V.Y);
}

double Angle2D(const TVyPoint &A, const TVyPoint &B)
{
    const double dx = B.X - A.X, dy = B.Y - A.Y;
    // A zero vector has angle 0, and a vertical one gives exactly plus or minus pi/2. Otherwise
    // atan2 gives a value in (-pi, pi].
    if (dx == 0.0 && dy == 0.0) return 0.0;
    if (dx == 0.0) return dy > 0 ? M_PI / 2 : -M_PI / 2;
    return std::atan2(dy, dx);
}

TVyPoint OrthoPoint(const TVyPoint &Ref, const TVyPoint &P)
{
    // P snaps to the horizontal or vertical line through Ref, whichever keeps P's larger move.
    // With Ref (0,0), P (3,1) becomes (3,0); ties snap to the vertical line.
    if (std::fabs(P.X - Ref.X) > std::fabs(P.Y - Ref.Y)) return {P.X, Ref.Y};
    return {Ref.X, P.Y};
}

TVyPoint PerpendPoint(const TVyPoint &P, const TVyPoint &A, const TVyPoint &B)
{
    const double dx = B.X - A.X, dy = B.Y - A.Y;
    const double len2 = dx * dx + dy * dy;
    // A zero-length segment answers A. Otherwise t is not clamped, so the foot may fall on the
    // extended line.
    if (len2 == 0.0) return A;
    const double t = ((P.X - A.X) * dx + (P.Y - A.Y) * dy) / len2;
    return {A.X + t * dx, A.Y + t * dy};
}

bool PointSegmentDistance(const TVyPoint &P, const TVyPoint &A, const TVyPoint &B, double &D)
{
    const double dx = B.X - A.X, dy = B.Y - A.Y;
    const double len2 = dx * dx + dy * dy;
    if (len2 == 0.0) return false;
    const double t = ((P.X - A.X) * dx + (P.Y - A.Y) * dy) / len2;
    // Only feet within the segment count. D is then the cross product divided by the segment
    // length.
    if (t < 0.0 || t > 1.0) return false;
    D = std::fabs(dx * (A.Y - P.Y) - dy * (A.X - P.X)) / std::sqrt(len2);
    return true;
}

double ProjectParam(const TVyPoint &P0, const TVyPoint &D, const TVyPoint &Q)
{
    // This gives the parameter t of Q's projection on the line P0 + t*D, with t = 1 at P0 + D.
    return ((Q.X - P0.X) * D.X + (Q.Y - P0.Y) * D.Y) / (D.X * D.X + D.Y * D.Y);
}

double Cross3(const TVyPoint &A, const TVyPoint &B, const TVyPoint &C)
{
    // The result is positive when C lies to the left of A->B (a counterclockwise turn) and zero
    // when the three points are collinear.
    return (B.X - A.X) * (C.Y - A.Y) - (C.X - A.X) * (B.Y - A.Y);
}

int Orientation(const TVyPoint &Prev, const TVyPoint &P, const TVyPoint &Next)
{
    const double c = Cross3(Prev, P, Next);
    return c > 0 ? 1 : (c < 0 ? -1 : 0);
}

// --- Segment intersection --------------------------------------------------

namespace {

bool NearPoint(const TVyPoint &a, const TVyPoint &b)
{
    return FuzzEqual(a.X, b.X) && FuzzEqual(a.Y, b.Y);
}

// These are exact comparisons. Callers first snap t to 0 or 1 when the point is within kCoordEps
// of an endpoint.
uint16_t PositionBits(double t, uint16_t before, uint16_t atStart, uint16_t inside, uint16_t atEnd,
                      uint16_t beyond)
{
    if (t < 0.0) return before;
    if (t == 0.0) return atStart;
    if (t < 1.0) return inside;
    if (t == 1.0) return atEnd;
    return beyond;
}

}  // namespace

uint16_t SegmentIntersection2D(const TVyPoint &P1, const TVyPoint &P2, const TVyPoint &Q1,
                               const TVyPoint &Q2, TVyPoint &I)
{
    const TVyPoint dP = SubPoint(P2, P1), dQ = SubPoint(Q2, Q1);

    // Where the intersection lies on Q.
    const double e = dP.Y * dQ.X - dP.X * dQ.Y;
    // e is the shared denominator. When it is within kCoordEps the lines are parallel: a near-zero
    // g as well answers siParallel alone, otherwise a side bit is added from g's sign.
    double g = dP.Y * (P1.X - Q1.X) + dP.X * (Q1.Y - P1.Y);
    if (std::fabs(e) <= kCoordEps) {
        if (std::fabs(g) <= kCoordEps) return siParallel;
        return siParallel | (g > 0 ? siQSideLeft : siQSideRight);
    }
    // t places the intersection on Q, with 0 at Q1 and 1 at Q2.
    double t = g / e;
    I = {Q1.X + t * dQ.X, Q1.Y + t * dQ.Y};
    // An intersection within kCoordEps of Q1 snaps t to 0, flipping g's sign when t was positive,
    // which changes the side bit chosen below. Near Q2, t snaps to 1.
    if (NearPoint(I, Q1)) {
        if (t > 0) g = -g;
        t = 0.0;
    } else if (NearPoint(I, Q2)) {
        t = 1.0;
    }
    uint16_t code = 0;
    // The side comes from g's sign, or from e's sign when g is exactly zero.
    if (g > 0)
        code |= siQSideLeft;
    else if (g < 0)
        code |= siQSideRight;
    else if (e > 0)
        code |= siQSideRight;
    else if (e < 0)
        code |= siQSideLeft;
    code |= PositionBits(t, siBeforeQ1, siAtQ1, siInsideQ, siAtQ2, siBeyondQ2);

    // Where it lies on P.
    const double m = dP.X * dQ.Y - dP.Y * dQ.X;
    double h = dQ.Y * (Q1.X - P1.X) + dQ.X * (P1.Y - Q1.Y);
    if (std::fabs(m) <= kCoordEps) {
        if (std::fabs(h) > kCoordEps) code |= h > 0 ? siPSideLeft : siPSideRight;
        return code;
    }
    // s places the intersection on P, with 0 at P1 and 1 at P2, and is snapped near endpoints and
    // turned into bits the same way as t.
    double s = h / m;
    if (NearPoint(I, P1)) {
        if (s > 0) h = -h;
        s = 0.0;
    } else if (NearPoint(I, P2)) {
        s = 1.0;
    }
    if (h > 0)
        code |= siPSideLeft;
    else if (h < 0)
        code |= siPSideRight;
    else if (m > 0)
        code |= siPSideRight;
    else if (m < 0)
        code |= siPSideLeft;
    code |= PositionBits(s, siBeforeP1, siAtP1, siInsideP, siAtP2, siBeyondP2);
    return code;
}

// --- Liang-Barsky clipping -------------------------------------------------

namespace {

// One edge test; false when the segment is rejected.
inline bool ClipEdge(double num, double den, double &t0, double &t1)
{
    // A positive den marks an entering crossing, which raises t0. A negative den marks a leaving
    // one, which lowers t1. The segment is rejected once t0 would pass t1, or when it runs
    // parallel to the edge on its outer side (den 0, num > 0).
    if (den > 0) {
        const double r = num / den;
        if (r > t1) return false;
        if (r > t0) t0 = r;
    } else if (den < 0) {
        const double r = num / den;
        if (r < t0) return false;
        if (r < t1) t1 = r;
    } else if (num > 0) {
        return false;
    }
    return true;
}

int ClipEdges(const TVyRect &Box, TVyPoint &P1, TVyPoint &P2, bool xEdges, bool yEdges)
{
    const TVyPoint d = SubPoint(P2, P1);
    // A zero-length segment inside the checked axes is inside at once. One outside them is
    // rejected by ClipEdge's parallel rule.
    if (d.X == 0.0 && d.Y == 0.0) {
        const bool inX = P1.X >= Box.X1 && P1.X <= Box.X2;
        const bool inY = P1.Y >= Box.Y1 && P1.Y <= Box.Y2;
        if ((!xEdges || inX) && (!yEdges || inY)) return csInside;
    }
    double t0 = 0.0, t1 = 1.0;
    if (xEdges) {
        if (!ClipEdge(Box.X1 - P1.X, d.X, t0, t1)) return csOutside;
        if (!ClipEdge(P1.X - Box.X2, -d.X, t0, t1)) return csOutside;
    }
    if (yEdges) {
        if (!ClipEdge(Box.Y1 - P1.Y, d.Y, t0, t1)) return csOutside;
        if (!ClipEdge(P1.Y - Box.Y2, -d.Y, t0, t1)) return csOutside;
    }
    // Both ends are computed from the saved start, so moving P2 cannot disturb P1. For box
    // (0,0)-(10,10), P1 (-5,5) and P2 (5,5) give t0 = 0.5, so P1 becomes (0,5) and csStartMoved is
    // returned.
    int result = 0;
    const TVyPoint start = P1;
    if (t1 < 1.0) {
        P2 = {start.X + t1 * d.X, start.Y + t1 * d.Y};
        result |= csEndMoved;
    }
    if (t0 > 0.0) {
        P1 = {start.X + t0 * d.X, start.Y + t0 * d.Y};
        result |= csStartMoved;
    }
    return result ? result : csInside;
}

}  // namespace

int ClipSegment2D(const TVyRect &Box, TVyPoint &P1, TVyPoint &P2)
{
    // Box is expected to be ordered (X1 <= X2, Y1 <= Y2) for all three clippers.
    return ClipEdges(Box, P1, P2, true, true);
}

int ClipSegmentX(const TVyRect &Box, TVyPoint &P1, TVyPoint &P2)
{
    // This clips against the left and right edges only; Y may stay outside the box.
    return ClipEdges(Box, P1, P2, true, false);
}

int ClipSegmentY(const TVyRect &Box, TVyPoint &P1, TVyPoint &P2)
{
    return ClipEdges(Box, P1, P2, false, true);
}
