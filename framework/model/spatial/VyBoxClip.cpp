/*
 * Cuts a ring down to an axis-parallel box with four passes of ClipSide, one per box side. The
 * passes alternate between the arrays a and b. Each pass takes a lambda that tests the inner side
 * and a lambda that places the crossing point with AtX or AtY.
 */
#include "framework/model/spatial/VyBoxClip.h"

namespace {

// Keeps the points on the inner side of one box side; Inside tells the
// side, Cross the crossing of an edge with it.
template <class TInside, class TCross>
void ClipSide(const TVyPointArray &In, TVyPointArray &Out, TInside Inside, TCross Cross)
{
    Out.clear();
    const size_t n = In.size();
    if (n == 0) return;
    // Starting from the last vertex makes the first step handle the closing edge from the last
    // point back to the first.
    TVyPoint prev = In[n - 1];
    bool prevIn = Inside(prev);
    for (size_t i = 0; i < n; ++i) {
        const TVyPoint cur = In[i];
        const bool curIn = Inside(cur);
        // With side X1 = 1, prev (0,0) outside and cur (2,2) inside, this emits (1,1) and then
        // (2,2).
        if (curIn != prevIn) Out.push_back(Cross(prev, cur));
        if (curIn) Out.push_back(cur);
        prev = cur;
        prevIn = curIn;
    }
}

TVyPoint AtX(const TVyPoint &A, const TVyPoint &B, double X)
{
    // It is only called for an edge whose ends lie on opposite sides of X, so B.X differs from
    // A.X.
    const double t = (X - A.X) / (B.X - A.X);
    return {X, A.Y + t * (B.Y - A.Y)};
}

TVyPoint AtY(const TVyPoint &A, const TVyPoint &B, double Y)
{
    const double t = (Y - A.Y) / (B.Y - A.Y);
    return {A.X + t * (B.X - A.X), Y};
}

}  // namespace

TVyPointArray ClipRingToBox(const TVyPointArray &Ring, const TVyRect &Box)
{
    TVyPointArray a = Ring, b;
    // ClipSide closes the ring itself, so a repeated closing vertex would add a zero-length edge.
    if (a.size() > 1 && a.front() == a.back()) a.pop_back();
    ClipSide(
        a, b, [&](const TVyPoint &p) { return p.X >= Box.X1; },
        [&](const TVyPoint &p, const TVyPoint &q) { return AtX(p, q, Box.X1); });
    ClipSide(
        b, a, [&](const TVyPoint &p) { return p.X <= Box.X2; },
        [&](const TVyPoint &p, const TVyPoint &q) { return AtX(p, q, Box.X2); });
    ClipSide(
        a, b, [&](const TVyPoint &p) { return p.Y >= Box.Y1; },
        [&](const TVyPoint &p, const TVyPoint &q) { return AtY(p, q, Box.Y1); });
    ClipSide(
        b, a, [&](const TVyPoint &p) { return p.Y <= Box.Y2; },
        [&](const TVyPoint &p, const TVyPoint &q) { return AtY(p, q, Box.Y2); });
    // The passes write b, a, b, a, so the result of the last side is in a.
    return a;
}
