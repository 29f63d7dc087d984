#pragma once
// The ten editing handles shared by box-shaped entities (rectangle, ellipse,
// pictures): corners at the even indexes 0, 2, 4, 6 starting at (X1, Y1) and
// turning counter-clockwise, edge midpoints at the odd indexes, 8 the move
// handle, 9 the rotate handle; and the reshape table that drags them.

#include "framework/model/core/VyTypes.h"

#include <array>

using TVyBoxOutline = std::array<TVyPoint, 5>;  // closed: o4 == o0

// The closed five-point outline of a normalised box, turned by `rotangle`
// about the box centre when it is not 0.
TVyBoxOutline BoxOutline(const TVyRect &box, double rotangle);

// Handles 0..7 of a box outline: c0, mid(c0,c1), c1, mid(c1,c2), c2, ...
std::array<TVyPoint, 8> BoxEdgeHandles(const TVyBoxOutline &o);

// Applies the drag of `handle` to `newPos` on the outline, as the reshape
// table says (each assignment uses the outline as updated so far).
// `move` and `rotate` are the positions of handles 8 and 9.
void ReshapeBoxOutline(TVyBoxOutline &o, int handle, const TVyPoint &newPos, const TVyPoint &move,
                       const TVyPoint &rotate);

class TVyVector;

// Adds the nine handles of an unrotated, normalised box (tables, rich-text
// blocks, map frames): handles 0..7 as above, then the centre.
void AddBoxHandles(TVyVector &handles, const TVyRect &box);

// The same drag on a box stored as its five outline points in `pts`, written
// back without change notifications; `o` receives the new outline. False
// (nothing changed) when `pts` holds fewer than five points.
bool ReshapeStoredBoxOutline(TVyVector &pts, TVyBoxOutline &o, int handle, const TVyPoint &newPos,
                             const TVyPoint &move, const TVyPoint &rotate);

// The unrotated box and rotation that an outline stands for: rotation
// Angle2D(o0, o1); the box of width |o0 o1| and height |o0 o3| about the
// centre of the outline's bounding box.
struct TVyBoxShape {
    TVyPoint P0;
    TVyPoint P1;
    double Rotangle;
};
TVyBoxShape BoxShapeFromOutline(const TVyBoxOutline &o);
