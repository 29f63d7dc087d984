// Buffer geometry: a closed area at a distance around a point, line or
// polygon, an entity parallel to a line at a distance, and the union of
// many pieces that mitred buffers rest on. Rounded buffers are the outline
// of each line resolved by the polygon clipper's winding union; mitred ones
// the union of one piece per segment.
#pragma once

#include <memory>
#include <vector>

#include "framework/model/core/VyTypes.h"

class TVyClipPolygon;
class TVyClosedEntity;
class TVyEntity;

// A new closed entity (the caller owns it): a circle of diameter Distance
// around a point or place; around lines, polygons, rectangles, arcs,
// ellipses and splines the area within Distance of every segment (rounded
// ends and joints with CapPoints points per half circle, and the same
// angular step on the joints, when the preferences' RoundBufferJoints is
// set, else mitres and square ends); every contour of the result is one
// part. Other kinds give a polygon without points.
std::unique_ptr<TVyClosedEntity> CreateBufferPolygon(TVyEntity &Entity, int CapPoints,
                                                     double Distance);

// The same with the joint style given.
std::unique_ptr<TVyClosedEntity> CreateBufferPolygon(TVyEntity &Entity, int CapPoints,
                                                     double Distance, bool Rounded);

// A new entity of the same kind, parallel to Entity at Distance on its
// right (RightSide) or left; a plain copy of the points for unsuitable
// kinds, fewer than two points or several parts.
std::unique_ptr<TVyEntity> CreateOffsetEntity(TVyEntity &Entity, bool RightSide, double Distance);

// The union of Pieces (each a contour set united on its own), formed pair
// by pair so that long lines cost about n log n clipper runs.
void UnionPieces(std::vector<std::unique_ptr<TVyClipPolygon>> &Pieces, TVyClipPolygon &Result);
