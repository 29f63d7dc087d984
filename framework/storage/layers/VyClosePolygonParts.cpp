/*
 * Closes each part of a polygon entity. A part whose last point lies 1e-6 or more from its first
 * gets a copy of that first point after its last. Empty parts, empty point vectors and other
 * entities are left alone.
 */
#include "framework/storage/layers/VyClosePolygonParts.h"

#include <cmath>

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyEntity.h"

namespace {
bool Coincide(const TVyPoint &a, const TVyPoint &b)
{
    double d = std::hypot(a.X - b.X, a.Y - b.Y);
    if (d < 1e-6) d = 0;
    return d == 0;
}
}  // namespace

void ClosePolygonParts(TVyEntity *entity)
{
    if (!entity || entity->EntityID() != idPolygon) return;
    TVyVector &v = entity->Points();
    if (v.Count() == 0) return;
    const int32_t parts = v.PartCount();
    for (int32_t k = 0; k < parts; ++k) {
        int32_t first = 0, last = 0;
        v.PartRange(k, first, last);
        if (last - first < 1) continue;
        const TVyPoint start = v[first];
        if (Coincide(v[last - 1], start)) continue;
        // The final part ends at the vector's end, so its copy is appended; earlier parts get it
        // inserted.
        if (last >= v.Count())
            v.AddPoint(start);
        else
            v.Insert(last, start);  // joins part k; later starts move on
    }
}
