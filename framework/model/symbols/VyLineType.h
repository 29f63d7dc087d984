#pragma once
// TVyLineType: a symbol repeated along every segment of a line. Its base
// line (the centre's Y) is the bottom of its leftmost member.

#include "framework/model/symbols/VySymbol.h"

class TVyPenTool;
class TVyVector;

class TVyLineType : public TVySymbol {
public:
    using TVySymbol::TVySymbol;

    void UpdateExtension() override;

    // Draws every part of Vector (through Matrix) with this line type;
    // Pen is the entity's pen with its style already set to solid.
    void DrawAlong(const TVyVector &vector, const TVyPenTool &pen, TVyGrapher &grapher,
                   QPainter &canvas, const TVyRect &clip, const TVyMatrix &matrix, TVyDrawMode mode,
                   const QRegion *clipRegion);
};
