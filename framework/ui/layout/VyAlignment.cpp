/*
 * Works out how far each extent in a list must move to align, centre or space the list. The result
 * holds one offset per extent, in input order, and moves nothing itself. The first extent is the
 * reference for edge and centre alignment.
 */
#include "framework/ui/layout/VyAlignment.h"

#include <algorithm>
#include <numeric>

namespace {

double CenterX(const TVyRect &r)
{
    return (r.X1 + r.X2) / 2;
}
double CenterY(const TVyRect &r)
{
    return (r.Y1 + r.Y2) / 2;
}

// Spacing along one axis. lead(r): the edge the order follows (left, or
// minus the top so that the topmost comes first); size(r): the extent's
// length along the axis. Returns the moves along that axis.
template <typename Lead, typename Size>
std::vector<double> SpaceEqually(const std::vector<TVyRect> &extents, Lead lead, Size size)
{
    const size_t n = extents.size();
    std::vector<double> moves(n, 0.0);
    // Fewer than two extents need no spacing and get zero moves.
    if (n < 2) return moves;
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t(0));
    // stable_sort keeps the input order for equal leading edges.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return lead(extents[a]) < lead(extents[b]); });
    const TVyRect &first = extents[order.front()];
    const TVyRect &last = extents[order.back()];
    double inner = 0;
    for (size_t k = 1; k + 1 < n; ++k) inner += size(extents[order[k]]);
    // The span from the first lead to the last lead, less the first size and the inner sizes, is
    // split into n - 1 gaps. For example, leads 0, 5 and 10 with sizes 2, 1 and 3 give inner 1 and
    // gap 3.5, so the middle extent moves by 0.5 and the last by 0. The first and last extents
    // stay put.
    const double gap = (lead(last) - lead(first) - size(first) - inner) / double(n - 1);
    double next = lead(first) + size(first) + gap;
    for (size_t k = 1; k < n; ++k) {
        const TVyRect &r = extents[order[k]];
        moves[order[k]] = next - lead(r);
        next += size(r) + gap;
    }
    return moves;
}

}  // namespace

std::vector<TVyPoint> AlignmentOffsets(TVyAlignment alignment, const std::vector<TVyRect> &extents,
                                       double paperWidth, double paperHeight)
{
    std::vector<TVyPoint> d(extents.size(), TVyPoint{0, 0});
    if (extents.empty()) return d;
    const TVyRect &ref = extents.front();
    auto each = [&](auto move) {
        for (size_t i = 0; i < extents.size(); ++i) d[i] = move(extents[i]);
    };
    auto meanOf = [&](auto centre) {
        double sum = 0;
        for (const TVyRect &r : extents) sum += centre(r);
        return sum / double(extents.size());
    };
    switch (alignment) {
    case alLeftEdges: each([&](const TVyRect &r) { return TVyPoint{ref.X1 - r.X1, 0}; }); break;
    case alHorzCenters:
        each([&](const TVyRect &r) { return TVyPoint{CenterX(ref) - CenterX(r), 0}; });
        break;
    case alRightEdges: each([&](const TVyRect &r) { return TVyPoint{ref.X2 - r.X2, 0}; }); break;
    case alCenterHorzInPage: {
        // One shift applies to all extents: for example, centres 2 and 4 on a paper 10 wide give
        // mean 3 and dx 2.
        const double dx = paperWidth / 2 - meanOf(CenterX);
        each([&](const TVyRect &) { return TVyPoint{dx, 0}; });
        break;
    }
    case alSpaceEquallyHorz: {
        const std::vector<double> m = SpaceEqually(
            extents, [](const TVyRect &r) { return r.X1; },
            [](const TVyRect &r) { return r.X2 - r.X1; });
        for (size_t i = 0; i < d.size(); ++i) d[i] = {m[i], 0};
        break;
    }
    // Top edges are the larger Y, so Y2 is compared.
    case alTopEdges: each([&](const TVyRect &r) { return TVyPoint{0, ref.Y2 - r.Y2}; }); break;
    case alVertCenters:
        each([&](const TVyRect &r) { return TVyPoint{0, CenterY(ref) - CenterY(r)}; });
        break;
    case alBottomEdges: each([&](const TVyRect &r) { return TVyPoint{0, ref.Y1 - r.Y1}; }); break;
    case alCenterVertInPage: {
        // The page's vertical centre is taken at -paperHeight / 2. For example, height 11 and
        // centres -3 and -5 give dy = -5.5 + 4 = -1.5.
        const double dy = -paperHeight / 2 - meanOf(CenterY);
        each([&](const TVyRect &) { return TVyPoint{0, dy}; });
        break;
    }
    case alSpaceEquallyVert: {
        // Downward distance from the paper's top edge orders top to bottom.
        const std::vector<double> m = SpaceEqually(
            extents, [](const TVyRect &r) { return -r.Y2; },
            [](const TVyRect &r) { return r.Y2 - r.Y1; });
        // Moves come back in lead space, where down is positive, so they are negated into Y.
        for (size_t i = 0; i < d.size(); ++i) d[i] = {0, -m[i]};
        break;
    }
    }
    return d;
}
