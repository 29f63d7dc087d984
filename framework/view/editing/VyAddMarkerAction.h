// TAddMarkerAction (command "MARKER"): a rubber marker symbol follows the
// (snapped) pointer; each click puts a marker among the active view's
// temporary drawings, which no layer stores. Runs until Esc.
#pragma once

#include <memory>

#include "framework/view/cmdline/VyAction.h"

class QPainter;
class TVyBaseDrawBox;
class TVyPlace;

class TAddMarkerAction : public TVyAction {
public:
    explicit TAddMarkerAction(TVyCmdLine *cmdLine);
    ~TAddMarkerAction() override;

    // The rubber marker: the view's marker symbol at the preferences'
    // symbol height.
    TVyPlace &Marker() const { return *marker_; }
    bool MarkerShown() const { return shown_; }

private:
    std::unique_ptr<TVyPlace> marker_;
    bool shown_ = false;
};
