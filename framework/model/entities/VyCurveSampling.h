#pragma once
// Sampling of the curved geometry of entities into straight pieces: cubic
// Bezier segments, circular arcs through three points and ellipse outlines.

#include "framework/model/core/VyTypes.h"

// Appends P0, the n - 1 inner samples of the cubic Bezier P0 C1 C2 P3 at
// t = i / n, and P3: n + 1 points in all.
void AppendCubicBezier(TVyPointArray &out, const TVyPoint &p0, const TVyPoint &c1,
                       const TVyPoint &c2, const TVyPoint &p3, int n);

// Circle through three points (centre and radius 0 when they are collinear).
struct TVyCircle {
    double CenterX = 0;
    double CenterY = 0;
    double Radius = 0;
};
TVyCircle CircleThrough(const TVyPoint &p1, const TVyPoint &p2, const TVyPoint &p3);

// True when the three points lie on one line (the arc degenerates).
bool PointsCollinear(const TVyPoint &p1, const TVyPoint &p2, const TVyPoint &p3);

// n points (n >= 2) of the arc from `start` to `end` on `circle`, turning
// clockwise or counter-clockwise.
TVyPointArray SampleArc(const TVyCircle &circle, const TVyPoint &start, const TVyPoint &end, int n,
                        bool clockwise);

// Outline of the ellipse inscribed in the box of two corners: one quadrant
// computed and mirrored, 4q + 1 points with q = n / 4 rounded, the last equal
// to the first; turned by `rotangle` about the centre when it is not 0.
TVyPointArray SampleEllipse(const TVyPoint &corner0, const TVyPoint &corner1, int n,
                            double rotangle);
