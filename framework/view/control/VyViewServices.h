// Services on a map view that the framework shares: guidelines, the screen
// grid, highlighting and blinking an entity, marker entities, and icons
// turned into bitmaps.
#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>

#include <memory>

#include "framework/model/core/VyTypes.h"
#include "framework/model/core/VyRecordList.h"

class QPainter;
class TVyBaseDrawBox;
class TVyBaseLayer;
class TVyEntity;
class TVyPolygon;

// Dotted blue lines across the window at the guidelines within it (not on
// overviews).
void DrawGuidelines(TVyBaseDrawBox &view, QPainter &canvas, const TVyDoubleList &hGuidelines,
                    const TVyDoubleList &vGuidelines);
// The view's screen grid on its bitmap over box: lines at the multiples of
// the steps; nothing when a step is below 8 pixels.
void DrawScreenGrid(TVyBaseDrawBox &view, QPainter &bitmapCanvas, const TVyRect &box);
// Shows the entity in selection mode over the map (the bitmap is left
// alone); pictures, places, tables, dimensions, fitted texts and inserts
// show as their extent box. UnHiliteEntity shows the bitmap there again.
void HiliteEntity(TVyEntity &entity, TVyBaseDrawBox &view);
// The closed five-point polygon of the extent box (no fill, pen style 1)
// that stands for a picture, place, table, dimension, fitted text or
// insert when it is highlighted; null for kinds highlighted as themselves.
std::unique_ptr<TVyPolygon> HighlightBox(const TVyEntity &entity);
void UnHiliteEntity(TVyEntity &entity, TVyBaseDrawBox &view);
// Highlights and un-highlights BlinkCount times, BlinkRate milliseconds
// each (blocking); nothing for idNone or an entity outside the window.
void BlinkEntity(TVyBaseDrawBox &view, TVyEntity &entity);
void BlinkEntityOfRecord(TVyBaseDrawBox &view, TVyBaseLayer &layer, int32_t recno);
// A place with the view's marker symbol at (x, y) among the view's
// temporary entities; with centre the view is moved to show it in the
// middle. Nothing when the symbol library is empty.
void AddMarkerEntity(TVyBaseDrawBox &view, bool centre, double x, double y);
QImage IconToBitmap(const QIcon &icon, const QColor &backColor);
