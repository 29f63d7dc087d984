// Ring orientation of shapefile polygons: outer rings run clockwise and
// holes counter-clockwise. A ring is a hole when it lies inside an odd
// number of the polygon's other rings.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/model/core/VyTypes.h"

// Signed area of a ring (positive when it runs counter-clockwise).
double RingSignedArea(const TVyPoint *points, int32_t count);

// Reverses rings in place so that each runs the way its role needs; starts
// holds the start index of every ring, ascending (empty: one ring).
void OrientShapeRings(std::vector<TVyPoint> &points, const std::vector<int32_t> &starts);
