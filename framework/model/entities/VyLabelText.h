#pragma once
// The text entity that labels a segment: laid out horizontally from the
// segment's left end with the segment's length, anchored by one of nine
// placements (centred, above or below; at the start, centre or end), then
// turned with the segment.

#include "framework/model/core/VyTypes.h"

#include <QString>

#include <memory>

class TVyBaseFontTool;
class TVyEntity;

// Alignment: 0 centred on the segment, 1 above centred, 2 above at the
// start, 3 above at the end, 4 on it at the start, 5 on it at the end,
// 6 below at the start, 7 below centred, 8 below at the end (values above
// 8 are taken as 0). Angle 0 lays the text level at the mean height of the
// ends; any other angle is replaced by the segment's own direction.
// IsTrueType makes a TVyTrueTypeText with every font field copied;
// otherwise a TVyFittedVectorText of the font's height and colour, its
// width taken from the text (a maker installed below replaces it).
std::unique_ptr<TVyEntity> CreateTextEntity(const QString &text, uint8_t alignment,
                                            const TVyPoint &p1, double angle, const TVyPoint &p2,
                                            const TVyBaseFontTool &fontStyle, bool isTrueType);

// Maker of the fitted vector text of a label: base point, text, height,
// colour. The vector text module installs it.
using TVyVectorLabelMaker = std::unique_ptr<TVyEntity> (*)(const TVyPoint &base,
                                                           const QString &text, double height,
                                                           TColor color);
void SetVectorLabelMaker(TVyVectorLabelMaker maker);
// Puts the base point of a label made by that maker and turns it.
using TVyVectorLabelPlacer = void (*)(TVyEntity &label, const TVyPoint &base, double angle);
void SetVectorLabelPlacer(TVyVectorLabelPlacer placer);
