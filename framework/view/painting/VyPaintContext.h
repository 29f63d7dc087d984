// What one drawing of the painter works with: the world rectangle, the map
// component, the canvas, the transform and the view's selection. Passed to
// the painter per drawing instead of being kept in globals.
#pragma once

#include <cstdint>

#include "framework/model/core/VyTypes.h"

class QImage;
class QPainter;
class QRegion;
class TVyBaseGIS;
class TVyGrapher;
class TVySelection;

struct TVyPaintContext {
    TVyRect Rect = NullRect;  // world rectangle to draw (each layer's walk)
    TVyBaseGIS *GIS = nullptr;
    QPainter *Canvas = nullptr;
    TVyGrapher *Grapher = nullptr;
    TVySelection *Selection = nullptr;    // the view's selection, or none
    bool IsAerial = false;                // drawing for an overview view
    bool DirectPaint = false;             // on screen: only the direct-paint layers
    uint8_t PrintMode = pmAll;            // TVyPrintMode
    QImage *Bitmap = nullptr;             // handed to the entities that draw pictures
    const QRegion *ClipRegion = nullptr;  // handed to every entity's Draw
};
