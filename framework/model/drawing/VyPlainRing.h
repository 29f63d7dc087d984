// The common case of a map polygon drawn on screen: one ring of world
// points lying inside the clip box, no transform, a solid fill or none and
// a solid outline or none, normal mode. The ring's device points are
// computed once for the fill and the outline into buffers kept between
// calls; the painter receives the same calls as on the general path of
// DrawClosed, so the pixels are the same.
#pragma once

#include <cstdint>

#include "framework/model/core/VyTypes.h"

class QPainter;
class TVyBrushTool;
class TVyGrapher;
class TVyPenTool;

// Draws the ring (count points, extent their box) and answers true, or
// draws nothing and answers false when the ring is not such a case (fewer
// than 3 points, extent not inside clipBox, another fill or pen style).
// The canvas keeps its brush unless keepCanvasBrush is false: a caller
// drawing many rings then puts its brush back once, after the last.
bool DrawPlainRingPoints(const TVyPoint *points, int32_t count, const TVyRect &extent,
                         QPainter &canvas, const TVyRect &clipBox, TVyGrapher &grapher,
                         const TVyPenTool &pen, const TVyBrushTool &brush,
                         bool keepCanvasBrush = true);
