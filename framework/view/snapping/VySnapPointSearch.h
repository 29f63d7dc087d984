// The snap point search: for one snap kind, the point of an entity under
// the cursor (or of the entity under construction) onto which a click
// should land.
#pragma once

#include <QString>

#include <cstdint>

#include "framework/model/core/VyTypes.h"
#include "framework/view/snapping/VyOsnapSetting.h"

class TVyBaseLayer;
class TVyBaseDrawBox;
class TVyCmdLine;

// World radius of an aperture in pixels on view: the larger screen-to-world
// distance of aperture div 2, times the square root of 2.
double SnapWorldRadius(TVyBaseDrawBox &view, int aperture);

// Searches around the command line's current point on its active view.
// layerName limits the search to one layer when not empty. Out: the layer
// (null for the entity under construction) and record of the snapped
// entity, the point, whether it lies on the entity, the vertex it equals
// (-1: none) and, for perpendicular and parallel snaps, the segment used
// (segStart becomes the vertex when the point is one).
bool FindSnapPoint(TVyCmdLine *cmdLine, int aperture, TVyOSNAPSetting kind,
                   const QString &layerName, TVyBaseLayer *&layer, int32_t &recno,
                   TVyPoint &snapPoint, bool &onEntity, int32_t &vertexIndex, TVyPoint &segStart,
                   TVyPoint &segEnd, bool includeAll);
