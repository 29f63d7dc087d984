// The page-layout side of the zoom and pan actions: with CTRL held on a
// page view, they act on the map shown inside a map frame instead of on
// the page.
#pragma once

#include <QRect>

#include <cstdint>
#include <memory>

#include "framework/model/core/VyTypes.h"

class TVyBaseDrawBox;
class TVyBaseLayer;
class TVyPreviewBox;
class TVyPreviewEntity;

// A map frame found on a page view, read from its record.
struct TVyPickedFrame {
    TVyBaseLayer *Layer = nullptr;
    int32_t Recno = 0;
    std::unique_ptr<TVyPreviewEntity> Frame;
};

// The page view, when view is one and CTRL is in modifiers.
TVyPreviewBox *FramePageView(TVyBaseDrawBox &view, Qt::KeyboardModifiers modifiers);

// Picks at (wx, wy) with the preferences' aperture. A record found becomes
// its layer's current record; true when it is a map frame (read into
// picked), false for nothing or another kind.
bool PickMapFrame(TVyPreviewBox &view, double wx, double wy, TVyPickedFrame &picked);

// The frame's map window made to fit its box at its scale: kept from the
// upper-left corner, as wide and high as the box at the ratio of map units
// per page unit.
TVyRect FrameMapWindow(const TVyPreviewEntity &frame);

// Click zoom inside a frame about the device pixel (x, y): factor 0.85
// zooms in, 1/0.85 out. Writes the frame back and repaints the page.
void ZoomFrameAbout(TVyPreviewBox &view, TVyPickedFrame &picked, double factor, int x, int y);

// The frame's device box on the page view, inside its outline pen,
// limited to the client area.
QRect FrameInnerDeviceBox(TVyPreviewBox &view, TVyPreviewEntity &frame);

// Moves the frame's map by a drag of (dx, dy) pixels on the page view and
// writes it back.
void PanFrame(TVyPreviewBox &view, const TVyPickedFrame &picked, int dx, int dy);

// Zoom window inside one frame: both corners of rect (page units) must
// fall on the same frame; true when the frame was zoomed.
bool ZoomFrameWindow(TVyPreviewBox &view, const TVyRect &rect);
