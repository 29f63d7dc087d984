// TGuideLineAction ("HGLINE", "VGLINE"): adds a horizontal (kind 0) or
// vertical (kind 1) guideline to the map where the user clicks, or at the
// coordinate typed into the command line; the line follows the pointer
// across the view until then.
#pragma once

#include <memory>

#include "framework/view/cmdline/VyAction.h"

class TVyBaseDrawBox;
class TVyRubberShape;

// The guideline of kind (0 horizontal, 1 vertical) through p across the
// view's visible window: two points.
void GuideLineAcross(const TVyBaseDrawBox &view, int kind, const TVyPoint &p, TVyPoint &from,
                     TVyPoint &to);

class TGuideLineAction : public TVyAction {
public:
    TGuideLineAction(TVyCmdLine *cmdLine, int kind);
    ~TGuideLineAction() override;

    int Kind() const { return kind_; }
    TVyRubberShape &Rubber() const { return *rubber_; }

private:
    void Place(const TVyPoint &p);
    void Add();

    std::unique_ptr<TVyRubberShape> rubber_;
    int kind_;
};
