/*
 * Builds and edits the ten-handle frame of box-shaped entities. BoxOutline makes a closed
 * five-point outline, turned about the box centre when needed, and BoxEdgeHandles reads corners
 * and edge middles from it. ReshapeBoxOutline applies one handle's drag to an outline.
 * ReshapeStoredBoxOutline does the same on a point vector, and BoxShapeFromOutline recovers the
 * unturned box and angle.
 */
#include "framework/model/entities/VyBoxHandles.h"

#include "framework/model/core/VyNotifySuspension.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyVector.h"

#include <algorithm>

namespace {
TVyPoint Mid(const TVyPoint &a, const TVyPoint &b)
{
    return {(a.X + b.X) / 2, (a.Y + b.Y) / 2};
}
}  // namespace

void AddBoxHandles(TVyVector &handles, const TVyRect &box)
{
    // Handle 8 here is the centre, since the outline is built unturned.
    for (const TVyPoint &p : BoxEdgeHandles(BoxOutline(box, 0))) handles.AddPoint(p);
    handles.AddPoint(Mid(box.X1Y1(), box.X2Y2()));
}

TVyBoxOutline BoxOutline(const TVyRect &box, double rotangle)
{
    TVyBoxOutline o{TVyPoint{box.X1, box.Y1}, TVyPoint{box.X2, box.Y1}, TVyPoint{box.X2, box.Y2},
                    TVyPoint{box.X1, box.Y2}, TVyPoint{box.X1, box.Y1}};
    if (rotangle != 0) {
        const TVyMatrix m = RotateMatrix2D(rotangle, Mid(box.X1Y1(), box.X2Y2()));
        for (TVyPoint &p : o) p = TransformPoint2D(p, m);
    }
    return o;
}

std::array<TVyPoint, 8> BoxEdgeHandles(const TVyBoxOutline &o)
{
    return {o[0], Mid(o[0], o[1]), o[1], Mid(o[1], o[2]),
            o[2], Mid(o[2], o[3]), o[3], Mid(o[3], o[0])};
}

void ReshapeBoxOutline(TVyBoxOutline &o, int handle, const TVyPoint &n, const TVyPoint &move,
                       const TVyPoint &rotate)
{
    // Both lambdas capture the outline by reference, so each foot is taken from the outline as
    // already changed by the earlier steps in the same case.
    auto foot = [&](int a, int b) { return PerpendPoint(n, o[a], o[b]); };
    // Writing o[0] and o[4] together keeps the outline closed.
    auto set0 = [&](const TVyPoint &p) {
        o[0] = p;
        o[4] = p;
    };
    switch (handle) {
    case 0:
        set0(n);
        o[3] = foot(2, 3);
        o[1] = foot(1, 2);
        break;
    case 1:
        set0(foot(0, 3));
        o[1] = foot(1, 2);
        break;
    case 2:
        o[1] = n;
        o[2] = foot(2, 3);
        set0(foot(0, 3));
        break;
    case 3:
        o[1] = foot(0, 1);
        o[2] = foot(2, 3);
        break;
    case 4:
        o[2] = n;
        o[1] = foot(0, 1);
        o[3] = foot(0, 3);
        break;
    case 5:
        o[2] = foot(1, 2);
        o[3] = foot(0, 3);
        break;
    case 6:
        o[3] = n;
        set0(foot(0, 1));
        o[2] = foot(1, 2);
        break;
    case 7:
        o[3] = foot(2, 3);
        set0(foot(0, 1));
        break;
    case 8: {
        const double dx = n.X - move.X, dy = n.Y - move.Y;
        // The loop shifts all five points, including o[4], so the outline stays closed.
        for (TVyPoint &p : o) p = {p.X + dx, p.Y + dy};
        break;
    }
    case 9: {
        const TVyMatrix m = RotateMatrix2D(Angle2D(n, move) - Angle2D(rotate, move), move);
        for (TVyPoint &p : o) p = TransformPoint2D(p, m);
        break;
    }
    // Any other handle index leaves the outline unchanged.
    default: break;
    }
}

TVyBoxShape BoxShapeFromOutline(const TVyBoxOutline &o)
{
    TVyRect box = EmptyRect;
    for (int i = 0; i < 4; ++i) {
        box.X1 = std::min(box.X1, o[i].X);
        box.Y1 = std::min(box.Y1, o[i].Y);
        box.X2 = std::max(box.X2, o[i].X);
        box.Y2 = std::max(box.Y2, o[i].Y);
    }
    const double cx = (box.X1 + box.X2) / 2, cy = (box.Y1 + box.Y2) / 2;
    // The edge lengths give the unturned size, centred on the bounding-box centre. Example: a
    // square with side 2 turned 45 degrees about (0, 0) yields the box (-1, -1) to (1, 1) with
    // angle Angle2D(o0, o1).
    const double w = Dist2D(o[0], o[1]), h = Dist2D(o[0], o[3]);
    return {{cx - w / 2, cy - h / 2}, {cx + w / 2, cy + h / 2}, Angle2D(o[0], o[1])};
}

bool ReshapeStoredBoxOutline(TVyVector &pts, TVyBoxOutline &o, int handle, const TVyPoint &newPos,
                             const TVyPoint &move, const TVyPoint &rotate)
{
    // With fewer than five points, neither pts nor o is touched.
    if (pts.Count() < 5) return false;
    for (int i = 0; i < 5; ++i) o[i] = pts.GetPoint(i);
    ReshapeBoxOutline(o, handle, newPos, move, rotate);
    // Notifications are suspended so that writing the five points does not fire one change per
    // point.
    const TVyNotifySuspension quiet(pts);
    for (int i = 0; i < 5; ++i) pts.PutPoint(i, o[i]);
    return true;
}
