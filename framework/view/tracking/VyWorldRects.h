// Small world-rectangle helpers of the interactive actions.
#pragma once

#include <algorithm>
#include <utility>

#include "framework/model/core/VyTypes.h"

inline TVyRect OrderedRect(TVyRect r)
{
    // Swaps corners so that X1 <= X2 and Y1 <= Y2; e.g. (5, 0, 1, 3) becomes (1, 0, 5, 3).
    if (r.X1 > r.X2) std::swap(r.X1, r.X2);
    if (r.Y1 > r.Y2) std::swap(r.Y1, r.Y2);
    return r;
}

inline bool IsNoRect(const TVyRect &r)
{
    // Inverted corners count as no rectangle, as do the EmptyRect and NullRect markers.
    return r == EmptyRect || r == NullRect || r.X1 > r.X2 || r.Y1 > r.Y2;
}

inline bool RectsMeet(const TVyRect &a, const TVyRect &b)
{
    // Edges are inclusive, so rectangles that only touch still meet.
    return a.X1 <= b.X2 && b.X1 <= a.X2 && a.Y1 <= b.Y2 && b.Y1 <= a.Y2;
}

inline TVyRect RectUnion(const TVyRect &a, const TVyRect &b)
{
    // A missing side returns the other unchanged, so a union can start from EmptyRect.
    if (IsNoRect(a)) return b;
    if (IsNoRect(b)) return a;
    return {std::min(a.X1, b.X1), std::min(a.Y1, b.Y1), std::max(a.X2, b.X2), std::max(a.Y2, b.Y2)};
}
