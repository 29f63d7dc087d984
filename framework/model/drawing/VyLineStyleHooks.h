// Where the point vector's drawing meets the line-type collections, which
// register themselves here when they are created:
// - pens of style 2 and above draw with raster line type (style - 2);
// - pens of style below 0 draw along line type (-style - 1) of the
//   line-type library.
// While nothing is registered both behave as empty collections: nothing is
// drawn for those styles.
#pragma once

#include <functional>

#include "framework/model/drawing/VyPolygonFills.h"
#include "framework/model/core/VyTypes.h"

class QPainter;
class TVyGrapher;
class TVyPenTool;
class TVyVector;

struct TVyLineStyleHooks {
    // Draws device polylines (all parts' points one after another, a count per
    // part) with the raster line type at Index; nothing when Index is out of
    // range.
    std::function<void(int index, TVyDevicePoints points, TVyPartCounts partSizes, QPainter &canvas,
                       TVyGrapher *grapher, TColor color, int width, bool flow)>
        DrawRasterLine;
    // The number of line types in the line-type library.
    std::function<int()> LineTypeCount;
    // Draws Vector (through Matrix, inside the world box Clip) along line
    // type Index with Pen (style already set to 1).
    std::function<void(int index, const TVyVector &vector, QPainter &canvas, const TVyRect &clip,
                       TVyGrapher &grapher, const TVyPenTool &pen, const TVyMatrix &matrix,
                       TVyDrawMode drawMode)>
        DrawAlong;
};

// The process's hooks (empty until the collections register).
TVyLineStyleHooks &LineStyleHooks();
