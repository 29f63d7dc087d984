// TCircleSelectAction ("CIRCLESEL"): a first click sets the centre, the
// pointer draws the circle, a second click selects the entities inside
// it; the action then waits for the next circle until Esc.
#pragma once

#include <memory>

#include "framework/view/cmdline/VyAction.h"

class TVyRubberShape;

class TCircleSelectAction : public TVyAction {
public:
    explicit TCircleSelectAction(TVyCmdLine *cmdLine);
    ~TCircleSelectAction() override;

    bool CentreSet() const { return centreSet_; }
    TVyPoint Centre() const { return centre_; }
    TVyRubberShape &Rubber() const { return *rubber_; }

private:
    // The 36-corner circle about the centre through p.
    void Build(const TVyPoint &p);

    std::unique_ptr<TVyRubberShape> rubber_;
    bool centreSet_ = false;
    TVyPoint centre_{0, 0};
};
