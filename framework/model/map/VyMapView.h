// What the map component asks of a view (draw box) that shows it. The map
// view implements it; until then the tests' views do.
#pragma once

#include <cstdint>

#include "framework/model/core/VyTypes.h"

class TVyBaseGIS;
class TVyBaseLayer;
class TVySelection;

class TVyMapView {
public:
    virtual ~TVyMapView() = default;

    // The view's own selection.
    virtual TVySelection &ViewSelection() = 0;
    // The map component the view shows; none once detached.
    virtual TVyBaseGIS *MapComponent() = 0;
    // Called when the map component goes away: the view's map reference
    // becomes none.
    virtual void DetachGIS() = 0;
    virtual void ClearTemporaryEntities() = 0;
    virtual void ClearViewHistory() = 0;
    virtual void ZoomWindow(const TVyRect &rect) = 0;
    virtual void SetLastView(const TVyRect &) {}
    // The view's colour (a Windows RGB value) and the world window it shows
    // (NullRect when it shows none); single-file maps keep both.
    virtual uint32_t Color() const { return 0; }
    virtual void SetColor(uint32_t) {}
    virtual TVyRect GetVisibleWindow() const { return NullRect; }
    virtual void Repaint() = 0;
    // A layer's record numbers changed (pack, zap, reordering): the view's
    // undo history no longer fits and is dropped.
    virtual void RecordsRenumbered(TVyBaseLayer *) {}
};
