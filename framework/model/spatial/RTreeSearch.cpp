// Searches: a depth-first walk over read-only page views, each mode with
// its leaf test and the test that decides whether a subtree can hold a hit.
#include "framework/model/spatial/RTree.h"
#include "framework/model/spatial/RTreeSearchList.h"
#include "framework/model/core/VyIntegerList.h"

using namespace rtree;

namespace {

// The tests evaluate every comparison (& and |, no early exit): random
// boxes make early exits mispredict more than they save.
inline bool Overlap(const TVyRect &e, const TVyRect &q)
{
    return (e.X1 < q.X2) & (q.X1 < e.X2) & (e.Y1 < q.Y2) & (q.Y1 < e.Y2);
}
inline bool Disjoint(const TVyRect &e, const TVyRect &q)
{
    return (e.X1 > q.X2) | (q.X1 > e.X2) | (e.Y1 > q.Y2) | (q.Y1 > e.Y2);
}
inline bool Touch(const TVyRect &e, const TVyRect &q)
{
    return (e.X1 == q.X2) | (q.X1 == e.X2) | (e.Y1 == q.Y2) | (q.Y1 == e.Y2);
}
inline bool Within(const TVyRect &e, const TVyRect &q)
{
    return (q.X1 <= e.X1) & (e.X2 <= q.X2) & (q.Y1 <= e.Y1) & (e.Y2 <= q.Y2);
}
inline bool StrictlyWithin(const TVyRect &e, const TVyRect &q)
{
    return (q.X1 < e.X1) & (e.X2 < q.X2) & (q.Y1 < e.Y1) & (e.Y2 < q.Y2);
}
inline bool Contains(const TVyRect &e, const TVyRect &q)
{
    return (e.X1 <= q.X1) & (q.X2 <= e.X2) & (e.Y1 <= q.Y1) & (q.Y2 <= e.Y2);
}
inline bool Equal(const TVyRect &e, const TVyRect &q)
{
    return SameBytes(e, q);
}
// Closed boxes meet (boundaries count).
inline bool Meet(const TVyRect &c, const TVyRect &q)
{
    return (c.X1 <= q.X2) & (q.X1 <= c.X2) & (c.Y1 <= q.Y2) & (q.Y1 <= c.Y2);
}
// One of the query's edge lines crosses the cover's range on its axis.
inline bool Spans(const TVyRect &c, const TVyRect &q)
{
    return ((c.X1 <= q.X2) & (q.X2 <= c.X2)) | ((c.X1 <= q.X1) & (q.X1 <= c.X2)) |
           ((c.Y1 <= q.Y2) & (q.Y2 <= c.Y2)) | ((c.Y1 <= q.Y1) & (q.Y1 <= c.Y2));
}

template <int Mode> inline bool LeafTest(const TVyRect &e, const TVyRect &q)
{
    if constexpr (Mode == rsOverlap) return Overlap(e, q);
    if constexpr (Mode == rsDisjoint) return Disjoint(e, q);
    if constexpr (Mode == rsTouch) return Touch(e, q);
    if constexpr (Mode == rsWithin) return Within(e, q);
    if constexpr (Mode == rsContains) return Contains(e, q);
    if constexpr (Mode == rsStrictlyWithin) return StrictlyWithin(e, q);
    if constexpr (Mode == rsHolds) return RTreeBoxContains(e, q);
    if constexpr (Mode == rsEqual) return Equal(e, q);
}

// A subtree whose cover fails this test holds no hit. Touch and within
// use the exact conditions: a record box touching the query only along one
// axis, or a point or zero-width box lying on the query's edge, sits in a
// cover that need not overlap the query.
template <int Mode> inline bool DescendTest(const TVyRect &c, const TVyRect &q)
{
    if constexpr (Mode == rsOverlap) return Overlap(c, q);
    if constexpr (Mode == rsDisjoint) return true;
    if constexpr (Mode == rsTouch) return Spans(c, q);
    if constexpr (Mode == rsWithin) return Meet(c, q);
    if constexpr (Mode == rsContains) return Contains(c, q) || RTreeBoxContains(c, q);
    if constexpr (Mode == rsStrictlyWithin)
        return Overlap(c, q) || Within(c, q) || StrictlyWithin(c, q) || Equal(c, q) ||
               Contains(c, q) || RTreeBoxContains(c, q);
    if constexpr (Mode == rsHolds) return RTreeBoxContains(c, q);
    if constexpr (Mode == rsEqual) return Equal(c, q) || Contains(c, q) || RTreeBoxContains(c, q);
}

}  // namespace

void TRTree::Search(uint8_t mode, const TVyRect &box, bool clear, int32_t capacity,
                    std::vector<int32_t> &results)
{
    SearchStarting();
    if (clear) results.clear();
    if (!open_ || root_ <= 0 || mode > rsEqual) return;
    TSearchList hits(capacity, hitBuffer_, sortBuffer_);
    int64_t budget = PageBound() - 1;
    const uint8_t *root = PeekPage(root_);
    switch (mode) {
    case 0: SearchFrom<0>(root, depth_, box, hits, budget); break;
    case 1: SearchFrom<1>(root, depth_, box, hits, budget); break;
    case 2: SearchFrom<2>(root, depth_, box, hits, budget); break;
    case 3: SearchFrom<3>(root, depth_, box, hits, budget); break;
    case 4: SearchFrom<4>(root, depth_, box, hits, budget); break;
    case 5: SearchFrom<5>(root, depth_, box, hits, budget); break;
    case 6: SearchFrom<6>(root, depth_, box, hits, budget); break;
    default: SearchFrom<7>(root, depth_, box, hits, budget); break;
    }
    if (hits.Count() == 0) return;
    if (clear) results.reserve(size_t(hits.Count()));
    hits.AppendTo(results);
}

void TRTree::Search(uint8_t mode, const TVyRect &box, bool clear, int32_t capacity,
                    TVyIntegerList &results)
{
    std::vector<int32_t> hits;
    Search(mode, box, true, capacity, hits);
    if (clear) {
        results.Clear();
        if (!hits.empty()) results.SetCapacity(int(hits.size()));
    }
    for (int32_t r : hits) results.Add(r);
}

// Visits a page at level (0 = leaf). The level, not the page's leaf flag,
// decides how entries are read, so a damaged flag cannot send the walk
// astray; the depth bounds the recursion and the page budget the work.
// The pages of the children to visit are looked up and prefetched before
// the first descent.
// The whole page: the hardware fetches the lines of a page in parallel.
constexpr int PrefetchLines = 32;

template <int Mode>
void TRTree::SearchFrom(const uint8_t *page, int level, const TVyRect &q, TSearchList &hits,
                        int64_t &budget)
{
    const int32_t n = GetI32(page, OffCount);
    if (n < 0 || n > MaxEntries) RaiseCorrupted();
    if (notify_) {
        NodeVisited();
        if (abort_) return;
    }
    if (level == 0) {
        int32_t found[MaxEntries];
        int k = 0;
        bool bad = false;
        for (int i = 0; i < n; ++i) {
            const bool hit = LeafTest<Mode>(GetBox(page, i), q);
            const int32_t recNo = GetRef(page, i);
            found[k] = recNo;
            k += hit;
            bad |= hit & (recNo <= 0);
        }
        if (bad) RaiseCorrupted();
        hits.Add(found, k);
        return;
    }
    const uint8_t *children[MaxEntries];
    int m = 0;
    for (int i = 0; i < n; ++i) {
        if (DescendTest<Mode>(GetBox(page, i), q)) {
            if (--budget < 0) RaiseCorrupted();
            const uint8_t *child = PeekPage(GetRef(page, i));
            for (int line = 0; line < PrefetchLines; ++line) __builtin_prefetch(child + 64 * line);
            children[m++] = child;
        }
    }
    for (int i = 0; i < m; ++i) SearchFrom<Mode>(children[i], level - 1, q, hits, budget);
}

void TRTree::Extension(TVyRect &box)
{
    if (!open_ || root_ <= 0) {
        box = NullRect;
        return;
    }
    TRTNode &w = WorkNode();
    LoadNode(w, root_);
    box = w.Box(0);
    const int n = w.Count();
    for (int i = 1; i < n; ++i) box = Union(box, w.Box(i));
}

bool TRTree::IsEmpty()
{
    if (!open_ || root_ <= 0) return true;
    const uint8_t *page = PeekPage(root_);
    CheckPage(page);
    return GetI32(page, OffCount) == 0;
}
