#pragma once
// The entity side of polygon clipping: lists of entities are turned into
// contour sets, clipped, and the result comes back as new polygon entities.
// Also the area of the common part of two areas, which the spatial
// relations of entities ask for.

#include "framework/model/core/VyTypes.h"

#include <memory>
#include <vector>

class TVyClipPolygon;
class TVyEntity;

// The contours of an entity: each part of its own points for polylines and
// polygons, of its drawn points for other kinds, added to Polygon.
void AddEntityContours(const TVyEntity &Entity, TVyClipPolygon &Polygon);

// Clips the entities of Subject against those of Clip (all taken as closed
// contours; whether they are closed is the caller's check) and appends one
// new polygon entity per result contour to Result, its ring closed by
// repeating the first vertex. HoleFlags, when given, is sized to the number
// of result contours + 1 and receives each contour's hole flag. Subject and
// Clip are not changed; an operation code outside 0..3 appends nothing.
void PolygonClip(int Op, const std::vector<TVyEntity *> &Subject,
                 const std::vector<TVyEntity *> &Clip,
                 std::vector<std::unique_ptr<TVyEntity>> &Result,
                 std::vector<bool> *HoleFlags = nullptr);

// The area common to two closed shapes, their drawn points taken through
// their pending matrices (holes of the common part subtract).
double ClipIntersectionArea(const TVyEntity &A, const TVyEntity &B);

// Installs ClipIntersectionArea as the entities' intersection-area hook.
void InstallPolygonClipper();
