#include "framework/model/VyEntityCanvas.h"

// Interim: the point vector's drawing has not landed yet; entities draw
// nothing until these forward to it.
void EntityDrawOpened(const TVyVector &, QPainter &, const TVyRect &, const TVyRect &,
                      TVyGrapher &, const TVyPenTool &, const TVyMatrix &, TVyDrawMode,
                      const QRegion *)
{
}

void EntityDrawClosed(const TVyVector &, QPainter &, const TVyRect &, const TVyRect &,
                      TVyGrapher &, const TVyPenTool &, const TVyBrushTool &, const TVyMatrix &,
                      TVyDrawMode, const QImage *, const QRegion *)
{
}
