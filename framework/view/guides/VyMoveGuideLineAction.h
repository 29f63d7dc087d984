// TMoveGuideLineAction ("MOVEGLINE"): the pointer over a guideline takes
// it (a split cursor shows which), a drag moves it, and dropping it
// outside the visible window deletes it. Horizontal guidelines are looked
// at before vertical ones.
#pragma once

#include <memory>

#include "framework/view/cmdline/VyAction.h"

class TVyRubberShape;

class TMoveGuideLineAction : public TVyAction {
public:
    explicit TMoveGuideLineAction(TVyCmdLine *cmdLine);
    ~TMoveGuideLineAction() override;

    bool Over() const { return over_; }
    bool Moving() const { return moving_; }
    // 0 horizontal, 1 vertical.
    int Kind() const { return kind_; }
    int Index() const { return index_; }
    TVyRubberShape &Rubber() const { return *rubber_; }

private:
    void HitTest();
    void Drop();
    void Place(int kind, const TVyPoint &p);

    std::unique_ptr<TVyRubberShape> rubber_;
    bool over_ = false;
    bool moving_ = false;
    int kind_ = 0;
    int index_ = -1;
};
