/*
 * Seeded generators of boxes and query boxes for R-tree tests, a linear-scan oracle that answers a
 * search mode by testing every record, and a wrapper around the library's integrity check. The
 * wrapper turns corruption into a GoogleTest failure. A given seed always yields the same
 * sequence, so a failing case reproduces.
 */
#include "RTreeTestUtil.h"

#include <gtest/gtest.h>

#include <QFile>

#include <limits>
#include <string>

using namespace rtree;

namespace rtreetest {

std::vector<TVyRect> RandomBoxes(size_t n, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pos(0, 4000);
    std::uniform_int_distribution<int> size(1, 60);
    std::uniform_int_distribution<int> kind(0, 19);
    std::vector<TVyRect> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        // Multiplying by 0.5 puts coordinates on a half-unit grid from 0 to 2000, with sizes from
        // 0.5 to 30.
        const double x = pos(rng) * 0.5, y = pos(rng) * 0.5;
        double w = size(rng) * 0.5, h = size(rng) * 0.5;
        // Kinds 0 and 1 (a tenth of draws) make points, kinds 2 and 3 (a twentieth each) make
        // zero-width or zero-height boxes, and the rest keep both sizes.
        switch (kind(rng)) {
        case 0:
        case 1: w = h = 0; break;  // point
        case 2: w = 0; break;      // zero width
        case 3: h = 0; break;      // zero height
        default: break;
        }
        out.push_back({x, y, x + w, y + h});
    }
    return out;
}

std::vector<TVyRect> Queries(const std::vector<TVyRect> &boxes, size_t n, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pos(0, 4000);
    std::uniform_int_distribution<int> size(0, 200);
    // boxes must not be empty, since the pick range ends at size() - 1.
    std::uniform_int_distribution<size_t> pick(0, boxes.size() - 1);
    std::vector<TVyRect> out;
    for (size_t i = 0; i < n; ++i) {
        const TVyRect &b = boxes[pick(rng)];
        const double x = pos(rng) * 0.5, y = pos(rng) * 0.5;
        const double w = size(rng) * 0.5, h = size(rng) * 0.5;
        // The shape cycles with i, so every five queries cover all five shapes; e.g. i = 7 gives
        // the point at stored corner (X2, Y1).
        switch (i % 5) {
        case 0: out.push_back({x, y, x + w, y + h}); break;               // window
        case 1: out.push_back(b); break;                                  // a stored box
        case 2: out.push_back({b.X2, b.Y1, b.X2, b.Y1}); break;           // a stored corner
        case 3: out.push_back({b.X2, b.Y2, b.X2 + w, b.Y2 + h}); break;   // sharing edges
        default: out.push_back({b.X1 - w, b.Y1 - h, b.X2, b.Y2}); break;  // holding b
        }
    }
    return out;
}

std::vector<int32_t> BruteForce(uint8_t mode, const TVyRect &q,
                                const std::map<int32_t, TVyRect> &records)
{
    // Copies the map into pairs in key order, so the results come out ascending.
    return BruteForce(mode, q, Records(records.begin(), records.end()));
}

std::vector<int32_t> BruteForce(uint8_t mode, const TVyRect &q, const Records &records)
{
    std::vector<int32_t> out;
    for (const auto &[recNo, e] : records) {
        bool hit = false;
        switch (mode) {
        // Overlap is strict: boxes that only share an edge, e.g. x ranges [0,5] and [5,8], do not
        // overlap.
        case rsOverlap: hit = e.X1 < q.X2 && q.X1 < e.X2 && e.Y1 < q.Y2 && q.Y1 < e.Y2; break;
        // Disjoint is strict as well, so boxes sharing an edge are neither overlapping nor
        // disjoint.
        case rsDisjoint: hit = e.X1 > q.X2 || q.X1 > e.X2 || e.Y1 > q.Y2 || q.Y1 > e.Y2; break;
        case rsTouch: hit = e.X1 == q.X2 || q.X1 == e.X2 || e.Y1 == q.Y2 || q.Y1 == e.Y2; break;
        // Within and Contains accept shared edges; StrictlyWithin below rejects them.
        case rsWithin: hit = q.X1 <= e.X1 && e.X2 <= q.X2 && q.Y1 <= e.Y1 && e.Y2 <= q.Y2; break;
        case rsContains: hit = e.X1 <= q.X1 && q.X2 <= e.X2 && e.Y1 <= q.Y1 && q.Y2 <= e.Y2; break;
        case rsStrictlyWithin:
            hit = q.X1 < e.X1 && e.X2 < q.X2 && q.Y1 < e.Y1 && e.Y2 < q.Y2;
            break;
        case rsHolds: hit = RTreeBoxContains(e, q); break;
        // Compares the raw bytes of the whole rectangle, so e.g. 0.0 and -0.0 count as different.
        case rsEqual: hit = std::memcmp(&e, &q, sizeof e) == 0; break;
        default: break;
        }
        if (hit) out.push_back(recNo);
    }
    return out;
}

std::map<int32_t, TVyRect> CheckTree(const PageGetter &page, int32_t root, int depth)
{
    std::string failure;
    try {
        return CheckRTreeIntegrity(page, root, depth, std::numeric_limits<int32_t>::max(),
                                   QStringLiteral("test"), &failure);
    } catch (const ERTreeCorrupted &e) {
        // The exception text is reported together with the detail written into failure, and an
        // empty map is returned so the caller's comparisons fail too.
        ADD_FAILURE() << e.what() << ": " << failure;
        return {};
    }
}

std::vector<uint8_t> ReadFileBytes(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened yields an empty vector, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray a = f.readAll();
    return std::vector<uint8_t>(a.begin(), a.end());
}

}  // namespace rtreetest
