#include "framework/model/drawing/VyEntityCanvas.h"

#include "framework/model/drawing/VyVectorDraw.h"

// The canvas's own clip region stays in force while the vector draws; the
// region is passed for the fills that set and restore a clip of their own.
void EntityDrawOpened(const TVyVector &v, QPainter &canvas, const TVyRect &clip,
                      const TVyRect &extent, TVyGrapher &grapher, const TVyPenTool &pen,
                      const TVyMatrix &matrix, TVyDrawMode mode, const QRegion *)
{
    DrawOpened(v, canvas, clip, extent, grapher, pen, matrix, mode);
}

void EntityDrawClosed(const TVyVector &v, QPainter &canvas, const TVyRect &clip,
                      const TVyRect &extent, TVyGrapher &grapher, const TVyPenTool &pen,
                      const TVyBrushTool &brush, const TVyMatrix &matrix, TVyDrawMode mode,
                      const QImage *bitmap, const QRegion *)
{
    DrawClosed(v, canvas, clip, extent, grapher, pen, brush, matrix, mode, bitmap);
}
