// Random sequences of insertions, deletions and updates on an in-memory
// R-tree, read from the bytes; after the sequence every search mode must
// report exactly what a filter over the live records reports, and the
// integrity check must pass and list exactly the live records.
#include "framework/model/core/VyErrors.h"
#include "framework/storage/MemRTree.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace {

// Consumes the input from front to back. Once it is used up, Byte returns 0, so Coord and Box keep
// producing values without reading past the buffer.
struct Reader {
    const uint8_t *p;
    size_t n;
    uint8_t Byte() { return n ? (--n, *p++) : 0; }
    // A signed byte halved gives -64 to 63.5 in steps of 0.5; for example 0xFF is -1, which gives
    // -0.5.
    double Coord() { return double(int8_t(Byte())) * 0.5; }
    TVyRect Box()
    {
        const double x = Coord(), y = Coord();
        // The low four bits give 0 to 7.5 in each direction. Boxes are never inverted but may have
        // zero width or height; for example a byte of 0x13 gives 3, which is a width of 1.5.
        const uint8_t w = Byte() & 15, h = Byte() & 15;
        return {x, y, x + w * 0.5, y + h * 0.5};
    }
};

// This is the reference filter the tree's Search is checked against, one rule per mode. 0: strict
// overlap. 1: strictly apart on some axis. 2: an edge coordinate shared. 3: entry within the
// query, edges included. 4: query within the entry. 5: entry strictly inside. 6: the library's
// containment test. Any other mode: byte-for-byte equal boxes.
bool Matches(uint8_t mode, const TVyRect &e, const TVyRect &q)
{
    switch (mode) {
    case 0: return e.X1 < q.X2 && q.X1 < e.X2 && e.Y1 < q.Y2 && q.Y1 < e.Y2;
    case 1: return e.X1 > q.X2 || q.X1 > e.X2 || e.Y1 > q.Y2 || q.Y1 > e.Y2;
    case 2: return e.X1 == q.X2 || q.X1 == e.X2 || e.Y1 == q.Y2 || q.Y1 == e.Y2;
    case 3: return q.X1 <= e.X1 && e.X2 <= q.X2 && q.Y1 <= e.Y1 && e.Y2 <= q.Y2;
    case 4: return e.X1 <= q.X1 && q.X2 <= e.X2 && e.Y1 <= q.Y1 && q.Y2 <= e.Y2;
    case 5: return q.X1 < e.X1 && e.X2 < q.X2 && q.Y1 < e.Y1 && e.Y2 < q.Y2;
    case 6: return RTreeBoxContains(e, q);
    default: return std::memcmp(&e, &q, sizeof e) == 0;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // One operation byte can insert up to 40 boxes, so this cap keeps each run short.
    if (size > 16384) return 0;
    Reader in{data, size};
    TMemRTree tree;
    tree.CreateIndex(QString());
    std::map<int32_t, TVyRect> live;
    int32_t next = 1;
    while (in.n) {
        // 0 to 3 insert one box, 4 inserts forty, 5 and 6 delete, and 7 updates. While nothing is
        // live, every byte inserts.
        const uint8_t op = in.Byte() % 8;
        if (op < 5 || live.empty()) {  // insert, mostly in runs to force splits
            const int run = op == 4 ? 40 : 1;
            for (int i = 0; i < run; ++i) {
                const TVyRect b = in.Box();
                // Record numbers start at 1 and only grow, so no number is ever inserted twice.
                if (tree.Insert(b, next) != 0) std::abort();
                live[next++] = b;
            }
        } else {
            // This picks the first live record at or after byte*7 mod next, wrapping to the first
            // one. For example, byte 10 with next 30 gives 70 % 30 = 10.
            auto it = live.lower_bound(int32_t(in.Byte()) * 7 % next);
            if (it == live.end()) it = live.begin();
            if (op == 5 || op == 6) {
                if (tree.Delete(it->second, it->first) != 0) std::abort();
                live.erase(it);
            } else {
                const TVyRect b = in.Box();
                // Update's result is not checked; the model takes the new box either way.
                tree.Update(it->second, it->first, b);
                it->second = b;
            }
        }
    }
    // The tree must be sound and hold exactly the live records.
    std::map<int32_t, TVyRect> stored;
    try {
        // The check returns the stored record-to-box map; a corruption error turns into an abort.
        stored = tree.CheckIntegrity();
    } catch (const ERTreeCorrupted &) {
        std::abort();
    }
    if (stored.size() != live.size()) std::abort();
    for (const auto &[recNo, box] : live) {
        const auto it = stored.find(recNo);
        // Boxes must match exactly, byte for byte, with no tolerance.
        if (it == stored.end() || std::memcmp(&it->second, &box, sizeof box) != 0) std::abort();
    }
    std::vector<int32_t> got;
    const TVyRect queries[] = {
        {-10, -10, 10, 10}, {0, 0, 0, 0}, {-64, -64, 64, 64}, {3, -20, 3.5, 40}};
    for (const TVyRect &q : queries) {
        for (uint8_t mode = 0; mode < 8; ++mode) {
            // The expected list is built in ascending record order from the map, so the search
            // must match it in both content and order.
            tree.Search(mode, q, true, 100, got);
            std::vector<int32_t> want;
            for (const auto &[r, e] : live)
                if (Matches(mode, e, q)) want.push_back(r);
            if (got != want) std::abort();
        }
    }
    if (live.empty() != tree.IsEmpty()) std::abort();
    return 0;
}
