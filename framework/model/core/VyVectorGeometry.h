// Geometry over point vectors: area, centroid, perimeter, intersections,
// minimum distance and clipping of rings and segments to a box.
#pragma once

#include <functional>

#include "framework/model/core/VyTypes.h"

class TVyVector;

// Shoelace area, each part closed on its own first point; the absolute
// total / 2 (parts of opposite turning subtract). 0 for an empty vector.
double VectorArea(const TVyVector &V);

// Fan triangles from point 0 when Closed with more than 2 points and a
// non-zero area; else the mean of the points ((0, 0) for none).
void VectorCentroid(const TVyVector &V, bool Closed, TVyPoint &C);

// Sum of the segment lengths of each part, plus each closing segment when
// Closed. 0 for none or fewer than 2 points.
double VectorPerimeter(const TVyVector *Vector, bool Closed);

// Intersection points of every segment of A with every segment of B (parts
// not separated), without repeats. Strict: inside both segments, and with
// IncludeTouch also at an end of one segment while on the other; otherwise
// every crossing of the two lines. True when a point was found.
bool VectIntersect(const TVyVector &A, const TVyVector &B, TVyVector &Result, bool IncludeTouch,
                   bool Strict);

// Smallest distance between a vertex of one vector and a segment of the
// other (both ways); Vertex and Foot are the two nearest points.
void MinDistVectors(const TVyVector &A, const TVyVector &B, double &D, TVyPoint &Vertex,
                    TVyPoint &Foot);

// Clips the ring V (one part) to Box in two passes (X edges, then Y edges)
// and appends the clipped ring, closed on its first point, to Result.
void ClipPolygonToRect(const TVyVector &V, TVyVector &Result, const TVyRect &Box);

// Clips every segment of every part of V to Box. Each visible piece is
// handed to OnPiece with its ends taken through Matrix (the canvas draws
// it) and appended to Result as a two-point part when Result is given.
void ClipVectorSegments(const TVyVector &V, const TVyRect &Box, const TVyMatrix &Matrix,
                        const std::function<void(const TVyPoint &, const TVyPoint &)> &OnPiece,
                        TVyVector *Result);
