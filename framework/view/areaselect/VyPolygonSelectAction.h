// TPolygonSelectAction ("POLYGONSEL"): the user clicks the corners of a
// polygon and Enter (or a right click) selects the entities inside it;
// the action then waits for the next polygon. Esc takes back the last
// corner, and ends the action when none is left.
#pragma once

#include <memory>

#include "framework/view/cmdline/VyAction.h"

class TVyRubberShape;

class TPolygonSelectAction : public TVyAction {
public:
    explicit TPolygonSelectAction(TVyCmdLine *cmdLine);
    ~TPolygonSelectAction() override;

    // Corners entered so far.
    int Count() const { return count_; }
    TVyRubberShape &Rubber() const { return *rubber_; }

private:
    void Enter();
    void Escape();

    std::unique_ptr<TVyRubberShape> rubber_;
    int count_ = 0;
};
