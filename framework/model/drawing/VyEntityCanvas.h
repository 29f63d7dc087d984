#pragma once
// The two drawing primitives entities draw with: a vector as polylines with
// a pen, and a vector as filled polygons with a brush and an outline.

#include "framework/model/core/VyTypes.h"

class QImage;
class QPainter;
class QRegion;
class TVyBrushTool;
class TVyGrapher;
class TVyPenTool;
class TVyVector;

void EntityDrawOpened(const TVyVector &v, QPainter &canvas, const TVyRect &clip,
                      const TVyRect &extent, TVyGrapher &grapher, const TVyPenTool &pen,
                      const TVyMatrix &matrix, TVyDrawMode mode, const QRegion *clipRegion);

void EntityDrawClosed(const TVyVector &v, QPainter &canvas, const TVyRect &clip,
                      const TVyRect &extent, TVyGrapher &grapher, const TVyPenTool &pen,
                      const TVyBrushTool &brush, const TVyMatrix &matrix, TVyDrawMode mode,
                      const QImage *bitmap, const QRegion *clipRegion);
