// What the map component asks of a view (draw box) that shows it. The map
// view implements it; until then the tests' views do.
#pragma once

#include "framework/model/core/VyTypes.h"

class TVyBaseGIS;
class TVySelection;

class TVyMapView {
public:
    virtual ~TVyMapView() = default;

    // The view's own selection.
    virtual TVySelection &ViewSelection() = 0;
    // Called when the map component goes away: the view's map reference
    // becomes none.
    virtual void DetachGIS() = 0;
    virtual void ClearTemporaryEntities() = 0;
    virtual void ClearViewHistory() = 0;
    virtual void ZoomWindow(const TVyRect &rect) = 0;
    virtual void SetLastView(const TVyRect &) {}
    virtual void Repaint() = 0;
};
