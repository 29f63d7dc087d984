// Drawing of a point vector on a canvas through a grapher: polylines with
// pen styles, filled polygons with solid, hatch, bitmap and gradient fills,
// and line types. Clip is the world box being drawn, Extent the box of the
// thing drawn (an entity's extent; parts lie wholly inside Clip when it
// does, and are then not clipped). Points go through Matrix first.
#pragma once

#include "framework/model/core/VyTypes.h"

class QImage;
class QPainter;
class TVyBrushTool;
class TVyGrapher;
class TVyPenTool;
class TVyVector;

// Polylines of every part with the pen: dmNormal in the pen's colour and
// width (at least 1 pixel), dmSelection in the selection pen's colour at
// least 4 pixels wide, dmRubberPen with the canvas's pen as it is. Pen
// style 0 draws nothing (except in dmRubberPen), 1 solid lines, 2 and more
// the raster line type style - 2, below 0 the line type (DrawLineType).
void DrawOpened(const TVyVector &vector, QPainter &canvas, const TVyRect &clip,
                const TVyRect &extent, TVyGrapher &grapher, const TVyPenTool &pen,
                const TVyMatrix &matrix, TVyDrawMode drawMode);

// The parts as polygons (even-odd between parts) filled with the brush,
// then outlined with the pen. Pattern 0 is hollow; 1 solid in the fore
// colour, or a gradient from the back to the fore colour with GradientFill;
// a given Bitmap fills as a pattern (fore and back colour; back clNone is
// transparent), enlarged by printer / screen resolution on a printer
// grapher. dmSelection fills with the selection brush, dmRubberPen does not
// fill. Fewer than 3 points draw as DrawOpened.
void DrawClosed(const TVyVector &vector, QPainter &canvas, const TVyRect &clip,
                const TVyRect &extent, TVyGrapher &grapher, const TVyPenTool &pen,
                const TVyBrushTool &brush, const TVyMatrix &matrix, TVyDrawMode drawMode,
                const QImage *bitmap = nullptr);

// The vector along line type -Style - 1 of the line-type library (line
// type 0 when that number is beyond the library); nothing while the
// library is empty.
void DrawLineType(const TVyVector &vector, QPainter &canvas, const TVyRect &clip,
                  TVyGrapher &grapher, const TVyPenTool &pen, const TVyMatrix &matrix,
                  TVyDrawMode drawMode);
