#include "framework/storage/shapefile/VyShapeRings.h"

#include <algorithm>

double RingSignedArea(const TVyPoint *p, int32_t n)
{
    if (n < 3) return 0;
    // Relative to the first vertex, so large coordinates keep their digits.
    double twice = 0;
    for (int32_t i = 1; i + 1 < n; ++i)
        twice +=
            (p[i].X - p[0].X) * (p[i + 1].Y - p[0].Y) - (p[i + 1].X - p[0].X) * (p[i].Y - p[0].Y);
    return twice / 2;
}

namespace {

// Even-odd containment of q in the ring.
bool InRing(const TVyPoint &q, const TVyPoint *p, int32_t n)
{
    bool inside = false;
    for (int32_t i = 0, j = n - 1; i < n; j = i++) {
        if ((p[i].Y > q.Y) != (p[j].Y > q.Y)) {
            const double x = p[j].X + (q.Y - p[j].Y) * (p[i].X - p[j].X) / (p[i].Y - p[j].Y);
            if (q.X < x) inside = !inside;
        }
    }
    return inside;
}

// A point of the ring that lies on no edge of another ring as far as can
// be helped: the midpoint of its first edge.
TVyPoint SamplePoint(const TVyPoint *p, int32_t n)
{
    if (n < 2) return p[0];
    return {(p[0].X + p[1].X) / 2, (p[0].Y + p[1].Y) / 2};
}

}  // namespace

void OrientShapeRings(std::vector<TVyPoint> &points, const std::vector<int32_t> &startsIn)
{
    std::vector<int32_t> starts = startsIn;
    if (starts.empty()) starts.push_back(0);
    const int32_t total = int32_t(points.size());
    const size_t rings = starts.size();
    auto range = [&](size_t k, int32_t &first, int32_t &last) {
        first = std::clamp(starts[k], 0, total);
        last = k + 1 < rings ? std::clamp(starts[k + 1], first, total) : total;
    };
    std::vector<bool> hole(rings, false);
    for (size_t k = 0; k < rings && rings > 1; ++k) {
        int32_t f, l;
        range(k, f, l);
        if (l - f < 1) continue;
        const TVyPoint q = SamplePoint(points.data() + f, l - f);
        int depth = 0;
        for (size_t m = 0; m < rings; ++m) {
            if (m == k) continue;
            int32_t f2, l2;
            range(m, f2, l2);
            if (l2 - f2 >= 3 && InRing(q, points.data() + f2, l2 - f2)) ++depth;
        }
        hole[k] = depth % 2 == 1;
    }
    for (size_t k = 0; k < rings; ++k) {
        int32_t f, l;
        range(k, f, l);
        const double area = RingSignedArea(points.data() + f, l - f);
        // Outer rings clockwise (negative area), holes counter-clockwise.
        if ((!hole[k] && area > 0) || (hole[k] && area < 0))
            std::reverse(points.begin() + f, points.begin() + l);
    }
}
