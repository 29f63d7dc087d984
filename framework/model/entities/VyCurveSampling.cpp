/*
 * Turns curves into point arrays and supports them with two helpers. AppendCubicBezier evaluates
 * the polynomial form at even steps of t, and SampleArc steps around a circle between two angles
 * in either direction. SampleEllipse builds one quadrant and mirrors it into the other three, then
 * turns the result about the centre. CircleThrough finds a centre and radius from three points,
 * and PointsCollinear tests the same determinant.
 */
#include "framework/model/entities/VyCurveSampling.h"

#include "framework/model/core/VyGeometry.h"

#include <cmath>

void AppendCubicBezier(TVyPointArray &out, const TVyPoint &p0, const TVyPoint &c1,
                       const TVyPoint &c2, const TVyPoint &p3, int n)
{
    // Polynomial form per coordinate: B(t) = ((a t + b) t + c) t + P0.
    const double cx = 3 * (c1.X - p0.X), cy = 3 * (c1.Y - p0.Y);
    const double bx = 3 * (c2.X - c1.X) - cx, by = 3 * (c2.Y - c1.Y) - cy;
    const double ax = p3.X - p0.X - cx - bx, ay = p3.Y - p0.Y - cy - by;
    // This appends n + 1 points with both ends exact; when n is 1 or less, only p0 and p3 are
    // appended.
    out.push_back(p0);
    for (int i = 1; i <= n - 1; ++i) {
        const double t = double(i) / n;
        out.push_back({((ax * t + bx) * t + cx) * t + p0.X, ((ay * t + by) * t + cy) * t + p0.Y});
    }
    out.push_back(p3);
}

TVyCircle CircleThrough(const TVyPoint &p1, const TVyPoint &p2, const TVyPoint &p3)
{
    TVyCircle c;
    const double a = p2.X - p1.X, b = p2.Y - p1.Y;
    const double cc = p3.X - p1.X, d = p3.Y - p1.Y;
    const double e = a * (p1.X + p2.X) + b * (p1.Y + p2.Y);
    const double f = cc * (p1.X + p3.X) + d * (p1.Y + p3.Y);
    const double g = 2 * (a * (p3.Y - p2.Y) - b * (p3.X - p2.X));
    // Collinear points make g zero; the circle is then returned as default-constructed.
    if (g == 0) return c;
    // Example: (1, 0), (0, 1) and (-1, 0) give e 0, f 0 and g 4, so the centre is (0, 0) and the
    // radius is 1.
    c.CenterX = (d * e - b * f) / g;
    c.CenterY = (a * f - cc * e) / g;
    c.Radius = Dist2D(p1, {c.CenterX, c.CenterY});
    return c;
}

bool PointsCollinear(const TVyPoint &p1, const TVyPoint &p2, const TVyPoint &p3)
{
    // This uses the same determinant as g in CircleThrough, compared with exact zero and no
    // tolerance.
    return 2 * ((p3.Y - p2.Y) * (p2.X - p1.X) - (p3.X - p2.X) * (p2.Y - p1.Y)) == 0;
}

TVyPointArray SampleArc(const TVyCircle &circle, const TVyPoint &start, const TVyPoint &end, int n,
                        bool clockwise)
{
    constexpr double twoPi = 2 * M_PI;
    const TVyPoint centre{circle.CenterX, circle.CenterY};
    double a0 = Angle2D(centre, start);
    double a2 = Angle2D(centre, end);
    // Both angles are brought into the range 0 to 2π before the sweep is chosen.
    if (a0 < 0) a0 += twoPi;
    if (a2 < 0) a2 += twoPi;
    double sweep, step;
    const int divisions = n > 1 ? n - 1 : 1;
    if (clockwise) {
        // When the angles are equal, the clockwise sweep is 0 while the counter-clockwise one is a
        // full 2π. Example, counter-clockwise: a0 3π/2 and a2 π/2 give a sweep of π.
        sweep = a2 > a0 ? twoPi - (a2 - a0) : a0 - a2;
        step = -sweep / divisions;
    } else {
        sweep = a2 > a0 ? a2 - a0 : twoPi - (a0 - a2);
        step = sweep / divisions;
    }
    TVyPointArray out;
    out.reserve(size_t(n > 0 ? n : 0));
    // n points span the sweep in n - 1 steps, so the last point is computed at the end angle. n 1
    // gives only the start, and n 0 or less gives an empty array.
    for (int i = 0; i < n; ++i) {
        const double t = a0 + i * step;
        out.push_back(
            {centre.X + circle.Radius * std::cos(t), centre.Y + circle.Radius * std::sin(t)});
    }
    return out;
}

TVyPointArray SampleEllipse(const TVyPoint &corner0, const TVyPoint &corner1, int n,
                            double rotangle)
{
    TVyPointArray out;
    if (n <= 0) return out;
    const double step = 2 * M_PI / n;
    const double a = std::fabs(corner1.X - corner0.X) / 2;
    const double b = std::fabs(corner1.Y - corner0.Y) / 2;
    const double cx = (corner0.X + corner1.X) / 2;
    const double cy = (corner0.Y + corner1.Y) / 2;
    // q points per quadrant after the first: 4q + 1 points in all, with the last equal to the
    // first. Example: n 8 gives q 2, step π/4 and 9 points, with i = 2 reaching the top at index
    // 2.
    const int q = int(std::nearbyint(n / 4.0));
    out.assign(size_t(4 * q + 1), TVyPoint{0, 0});
    for (int i = 0; i <= q; ++i) {
        const double t = i * step;
        const double x = a * std::cos(t), y = b * std::sin(t);
        out[size_t(i)] = {cx + x, cy + y};
        // Indexes 2q - i, 2q + i and 4q - i mirror the first-quadrant point into the other three
        // quadrants.
        out[size_t(2 * q - i)] = {cx - x, cy + y};
        out[size_t(2 * q + i)] = {cx - x, cy - y};
        out[size_t(4 * q - i)] = {cx + x, cy - y};
    }
    if (rotangle != 0) {
        const TVyMatrix m = RotateMatrix2D(rotangle, {cx, cy});
        for (TVyPoint &p : out) p = TransformPoint2D(p, m);
    }
    return out;
}
