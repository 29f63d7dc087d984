// The moves of the alignment palette: for the extents of the selected
// entities (selection order; the first is the reference) and the paper's
// size, the offset by which each entity moves. Page coordinates: X to the
// right, Y upward, the paper from (0, 0) to (width, -height).
#pragma once

#include <vector>

#include "framework/model/core/VyTypes.h"

enum TVyAlignment {
    alLeftEdges,
    alHorzCenters,
    alRightEdges,
    alCenterHorzInPage,
    alSpaceEquallyHorz,
    alTopEdges,
    alVertCenters,
    alBottomEdges,
    alCenterVertInPage,
    alSpaceEquallyVert,
};
inline constexpr int AlignmentCount = 10;

// One offset per extent (none for no extents). The spacings order the
// entities by their left (top) edges as numbers, and leave the order of
// equal edges as selected.
std::vector<TVyPoint> AlignmentOffsets(TVyAlignment alignment, const std::vector<TVyRect> &extents,
                                       double paperWidth, double paperHeight);
