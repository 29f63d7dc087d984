// TSetPolygonClipAreaAction ("CLIPPOLYAREA"): the user clicks the corners
// of a polygon and Enter (or a right click) makes it the map's clip area:
// the views show only what lies inside it. Undo takes back the last
// corner.
#pragma once

#include <memory>

#include "framework/view/cmdline/VyAction.h"

class TVyRubberShape;

class TSetPolygonClipAreaAction : public TVyAction {
public:
    explicit TSetPolygonClipAreaAction(TVyCmdLine *cmdLine);
    ~TSetPolygonClipAreaAction() override;

    int Count() const { return count_; }
    TVyRubberShape &Rubber() const { return *rubber_; }

private:
    void Enter();
    void Apply();

    std::unique_ptr<TVyRubberShape> rubber_;
    int count_ = 0;
};
