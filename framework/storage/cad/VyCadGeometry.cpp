/*
 * Turns arcs, circles, ellipses, bulged polylines, NURBS splines and fit-point curves into point
 * lists that can be drawn as polylines. Arcs and ellipses share SegmentsFor, which gives about one
 * segment per 5 degrees of sweep, so point density follows the angle and not the radius. The
 * functions keep no state and only append or return points. Degenerate input, such as empty lists,
 * zero chords or bad knot vectors, falls back to straight segments or the input points instead of
 * failing.
 */
#include "framework/storage/cad/VyCadGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

int SegmentsFor(double sweepRadians)
{
    // Pi/36 is 5 degrees, so a 90-degree sweep gives 18 segments; the clamp keeps at least 4 and
    // caps a huge sweep at 720.
    return std::clamp(int(std::ceil(std::abs(sweepRadians) / (Pi / 36))), 4, 720);
}

}  // namespace

void AppendArc(QPolygonF &out, QPointF centre, double radius, double startDeg, double endDeg)
{
    double a1 = startDeg * Pi / 180, a2 = endDeg * Pi / 180;
    while (a2 <= a1) a2 += 2 * Pi;
    // The loop above moves the end past the start, so equal angles make a full circle; this line
    // caps the sweep at one turn. Example: 350 to 10 degrees sweeps 20 degrees, which gives 4
    // segments and 5 points.
    if (a2 - a1 > 2 * Pi) a2 = a1 + 2 * Pi;
    const int n = SegmentsFor(a2 - a1);
    for (int i = 0; i <= n; ++i) {
        const double a = a1 + (a2 - a1) * i / n;
        out << QPointF(centre.x() + radius * std::cos(a), centre.y() + radius * std::sin(a));
    }
}

QPolygonF CirclePolygon(QPointF centre, double radius)
{
    QPolygonF out;
    // 0 to 360 degrees becomes a 2 pi sweep: 72 segments and 73 points, the last one back at the
    // first.
    AppendArc(out, centre, radius, 0, 360);
    return out;
}

QPolygonF EllipsePolygon(QPointF centre, QPointF major, double ratio, double startParam,
                         double endParam)
{
    // The minor axis is the major one turned 90 degrees counter-clockwise and scaled by ratio, so
    // parameters run the same way as AppendArc's angles.
    const QPointF minor(-major.y() * ratio, major.x() * ratio);
    double t2 = endParam;
    while (t2 <= startParam) t2 += 2 * Pi;
    if (t2 - startParam > 2 * Pi) t2 = startParam + 2 * Pi;
    const int n = SegmentsFor(t2 - startParam);
    QPolygonF out;
    for (int i = 0; i <= n; ++i) {
        const double t = startParam + (t2 - startParam) * i / n;
        out << centre + major * std::cos(t) + minor * std::sin(t);
    }
    return out;
}

QPolygonF BulgePolygon(const std::vector<TVyBulgeVertex> &vertices, bool closed)
{
    QPolygonF out;
    const size_t n = vertices.size();
    if (n == 0) return out;
    // An open polyline of n vertices has n-1 segments; a closed one also joins the last vertex
    // back to the first through the modulo below, using the last vertex's bulge.
    const size_t segments = closed ? n : n - 1;
    out << vertices[0].Point;
    for (size_t i = 0; i < segments; ++i) {
        const QPointF p1 = vertices[i].Point;
        const QPointF p2 = vertices[(i + 1) % n].Point;
        const double bulge = vertices[i].Bulge;
        const double chord = std::hypot(p2.x() - p1.x(), p2.y() - p1.y());
        // Near-zero, infinite or NaN bulges and coincident vertices draw a straight segment.
        if (std::abs(bulge) < 1e-9 || chord == 0 || !std::isfinite(bulge)) {
            out << p2;
            continue;
        }
        // Bulge is tan(sweep/4), and a positive sweep runs counter-clockwise. Example: bulge 1
        // gives a sweep of pi, a half circle whose radius is half the chord and whose centre is
        // the chord's middle (h = 0).
        const double sweep = 4 * std::atan(bulge);
        const double radius = chord / (2 * std::sin(std::abs(sweep) / 2));
        // Centre: from the chord's middle along its normal.
        const QPointF mid = (p1 + p2) / 2;
        const double h = radius * std::cos(std::abs(sweep) / 2);
        const QPointF dir((p2.x() - p1.x()) / chord, (p2.y() - p1.y()) / chord);
        const QPointF normal(-dir.y(), dir.x());
        // The centre lies left of p1->p2 when the bulge is positive and the arc is under half a
        // turn, or when it is negative and over half a turn; otherwise it lies right.
        const double side = (bulge > 0) == (std::abs(sweep) < Pi) ? 1.0 : -1.0;
        const QPointF centre = mid + normal * (h * side);
        const double a1 = std::atan2(p1.y() - centre.y(), p1.x() - centre.x());
        const int steps = SegmentsFor(sweep);
        for (int k = 1; k <= steps; ++k) {
            const double a = a1 + sweep * k / steps;
            out << QPointF(centre.x() + radius * std::cos(a), centre.y() + radius * std::sin(a));
        }
        // The last computed point is replaced by p2 exactly, so the next segment starts where this
        // one ends.
        out.back() = p2;
    }
    return out;
}

QPolygonF SplinePolygon(int degree, const std::vector<QPointF> &control,
                        const std::vector<double> &knots, const std::vector<double> &weights)
{
    const int n = int(control.size());
    QPolygonF out;
    if (n == 0) return out;
    // The knot vector must hold n + degree + 1 entries and the degree must be below the point
    // count; otherwise the control polygon is returned.
    if (degree < 1 || degree >= n || int(knots.size()) != n + degree + 1) {
        for (const QPointF &p : control) out << p;
        return out;
    }
    // Weights count only when there is one per control point; otherwise every point weighs 1.
    const bool weighted = int(weights.size()) == n;
    // The curve is defined on knots[degree]..knots[n]; an empty or non-finite range also falls
    // back to the control polygon.
    const double u0 = knots[size_t(degree)], u1 = knots[size_t(n)];
    if (!(u1 > u0) || !std::isfinite(u0) || !std::isfinite(u1)) {
        for (const QPointF &p : control) out << p;
        return out;
    }
    // Ten samples per control point, kept within 16..4000; e.g. 4 control points give 40 samples
    // and 41 points.
    const int samples = std::clamp(n * 10, 16, 4000);
    std::vector<double> wx(size_t(degree) + 1), wy(size_t(degree) + 1), ww(size_t(degree) + 1);
    for (int s = 0; s <= samples; ++s) {
        // The last sample is set to u1 exactly, so the curve ends at the domain's end despite
        // rounding; the span search then stays in the last span, n-1.
        const double u = s == samples ? u1 : u0 + (u1 - u0) * s / samples;
        // The span k with knots[k] <= u < knots[k+1], within degree..n-1.
        int k = degree;
        while (k < n - 1 && knots[size_t(k) + 1] <= u) ++k;
        // De Boor's algorithm on homogeneous coordinates: it loads the degree+1 control points of
        // span k, each multiplied by its weight.
        for (int j = 0; j <= degree; ++j) {
            const size_t i = size_t(k - degree + j);
            const double w = weighted ? weights[i] : 1.0;
            wx[size_t(j)] = control[i].x() * w;
            wy[size_t(j)] = control[i].y() * w;
            ww[size_t(j)] = w;
        }
        for (int r = 1; r <= degree; ++r) {
            for (int j = degree; j >= r; --j) {
                const size_t i = size_t(k - degree + j);
                // Repeated knots make a zero-length interval; a is then 0 instead of a division by
                // zero.
                const double denom = knots[i + size_t(degree) + 1 - size_t(r)] - knots[i];
                const double a = denom > 0 ? (u - knots[i]) / denom : 0;
                wx[size_t(j)] = (1 - a) * wx[size_t(j) - 1] + a * wx[size_t(j)];
                wy[size_t(j)] = (1 - a) * wy[size_t(j) - 1] + a * wy[size_t(j)];
                ww[size_t(j)] = (1 - a) * ww[size_t(j) - 1] + a * ww[size_t(j)];
            }
        }
        const double w = ww[size_t(degree)];
        // Dividing by the blended weight projects the point back to the plane; a zero weight drops
        // the sample.
        if (w != 0) out << QPointF(wx[size_t(degree)] / w, wy[size_t(degree)] / w);
    }
    return out;
}

QPolygonF FitPointPolygon(const std::vector<QPointF> &fit)
{
    QPolygonF out;
    const size_t n = fit.size();
    // Fewer than three points are returned as they are.
    if (n < 3) {
        for (const QPointF &p : fit) out << p;
        return out;
    }
    auto at = [&](long i) {
        // Points outside the list are mirrored through the end point, e.g. the point before fit[0]
        // is 2*fit[0]-fit[1], so the end segments also get four neighbours.
        if (i < 0) return fit[0] * 2 - fit[1];
        if (size_t(i) >= n) return fit[n - 1] * 2 - fit[n - 2];
        return fit[size_t(i)];
    };
    auto knot = [](double t, QPointF a, QPointF b) {
        // Centripetal spacing: each knot step is the square root of the chord length, with the
        // length floored at 1e-12 so duplicate points never give a zero step.
        return t + std::sqrt(std::max(1e-12, std::hypot(b.x() - a.x(), b.y() - a.y())));
    };
    constexpr int Steps = 16;
    out << fit[0];
    // Each segment fit[i]..fit[i+1] adds 16 points after the starting fit[0]; e.g. 3 fit points
    // give 1 + 2 * 16 = 33.
    for (long i = 0; i + 1 < long(n); ++i) {
        const QPointF p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        const double t0 = 0, t1 = knot(t0, p0, p1), t2 = knot(t1, p1, p2), t3 = knot(t2, p2, p3);
        for (int s = 1; s <= Steps; ++s) {
            const double t = t1 + (t2 - t1) * s / Steps;
            // A Barry-Goldman pyramid blends three linear interpolations, then two, then one, at t
            // between t1 and t2, so s = 16 lands exactly on p2.
            const QPointF a1 = p0 * ((t1 - t) / (t1 - t0)) + p1 * ((t - t0) / (t1 - t0));
            const QPointF a2 = p1 * ((t2 - t) / (t2 - t1)) + p2 * ((t - t1) / (t2 - t1));
            const QPointF a3 = p2 * ((t3 - t) / (t3 - t2)) + p3 * ((t - t2) / (t3 - t2));
            const QPointF b1 = a1 * ((t2 - t) / (t2 - t0)) + a2 * ((t - t0) / (t2 - t0));
            const QPointF b2 = a2 * ((t3 - t) / (t3 - t1)) + a3 * ((t - t1) / (t3 - t1));
            out << b1 * ((t2 - t) / (t2 - t1)) + b2 * ((t - t1) / (t2 - t1));
        }
    }
    return out;
}
