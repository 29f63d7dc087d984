// Builds a subject and a clip polygon from bytes and runs every clipping
// operation on them; nothing may crash or hang. Inputs on a small integer
// grid (collinear edges, shared vertices, zero-area rings) must also keep
// the area identities of the four operations.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/model/spatial/VyClipPolygon.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/spatial/VyPolygonClip.h"
#include "framework/model/core/VyVector.h"

namespace {

struct Reader {
    const uint8_t *data;
    size_t size;
    size_t pos = 0;
    bool Has(size_t n) const { return size - pos >= n; }
    uint8_t Byte() { return Has(1) ? data[pos++] : 0; }
    double Number(bool grid)
    {
        if (grid) return double(int(Byte() % 16));
        double d = 0;
        if (!Has(sizeof d)) return 0;
        std::memcpy(&d, data + pos, sizeof d);
        pos += sizeof d;
        return d;
    }
};

void ReadPolygon(Reader &r, bool grid, TVyClipPolygon &poly)
{
    const int contours = r.Byte() % 5;
    for (int c = 0; c < contours && r.Has(1); ++c) {
        const int n = r.Byte() % 24;
        TVyPointArray pts;
        for (int i = 0; i < n && r.Has(1); ++i) {
            const double x = r.Number(grid);
            const double y = r.Number(grid);
            pts.push_back({x, y});
        }
        poly.Add(TVyClipContour(std::move(pts)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Reader r{data, size};
    const bool grid = (r.Byte() & 1) == 0;
    TVyClipPolygon subject, clip;
    ReadPolygon(r, grid, subject);
    ReadPolygon(r, grid, clip);

    double area[4] = {0, 0, 0, 0};
    for (int op = 0; op <= 4; ++op) {
        TVyClipPolygon result;
        ClipPolygons(op, subject, clip, result);
        if (op == 4 && result.Count() != 0) std::abort();
        for (int i = 0; i < result.Count(); ++i)
            if (result.Contour(i).UsableCount() < 3) std::abort();
        if (op < 4) area[op] = result.Area();
    }
    if (grid) {
        // difference + intersection = subject; xor + intersection = union.
        TVyClipPolygon empty, s, c;
        ClipPolygons(pcUnion, subject, empty, s);
        ClipPolygons(pcUnion, clip, empty, c);
        const double tol = 1e-6;
        if (std::fabs(area[pcDiff] + area[pcInt] - s.Area()) > tol) std::abort();
        if (std::fabs(area[pcXor] + area[pcInt] - area[pcUnion]) > tol) std::abort();
        if (std::fabs(s.Area() + c.Area() - area[pcInt] - area[pcUnion]) > tol) std::abort();
    }

    // The entity path: the subject's contours as one multi-part polygon.
    TVyPolygon entity(1, true);
    for (int i = 0; i < subject.Count(); ++i) {
        const TVyClipContour &k = subject.Contour(i);
        if (k.UsableCount() == 0) continue;
        if (entity.Points().Count() > 0) entity.Points().StartNewPart();
        entity.Points().AddPoints(k.Points->data(), k.UsableCount());
    }
    std::vector<std::unique_ptr<TVyEntity>> out;
    std::vector<bool> holes;
    PolygonClip(pcXor, {&entity}, {}, out, &holes);
    if (holes.size() != out.size() + 1) std::abort();
    return 0;
}
