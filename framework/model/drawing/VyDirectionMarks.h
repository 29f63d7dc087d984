#pragma once
// Direction marks: small triangles or arrows placed at the start, middle or
// end of every segment of a line, pointing along the segment.

#include "framework/model/core/VyTypes.h"

#include <vector>

// One mark: one or two closed rings (shape 4 has two triangles).
using TVyDirectionMark = std::vector<TVyPointArray>;

// Position bits of the direction-mark positions set.
inline constexpr uint8_t dmpStart = 1, dmpMiddle = 2, dmpEnd = 4;

// Builds the marks of every segment of every part. q is the mark length in
// world units, s the gap between the two triangles of shape 4.
std::vector<TVyDirectionMark> BuildDirectionMarks(const std::vector<TVyPointArray> &parts, double q,
                                                  double s, int shape, uint8_t positions);

// Shapes 0, 2 and values above 4 are filled; 1, 3 and 4 are hollow.
inline bool DirectionMarkIsSolid(int shape)
{
    return shape == 0 || shape == 2 || shape > 4;
}
