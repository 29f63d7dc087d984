// Closing the parts of a polygon before a layer stores it.
#pragma once

class TVyEntity;

// Only for polygons (kind 4): every part whose last point does not
// coincide with its first (distance below 1e-6) gets a copy of its first
// point after its last. Other kinds are left alone.
void ClosePolygonParts(TVyEntity *entity);
