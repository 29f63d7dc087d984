// Two small actions started over whatever runs: "SELECT" selects by
// frames (two clicks; the frame's direction chooses window or crossing)
// and SHIFT-clicks until Enter or Esc, adding to the selection;
// "GRIDORIGIN" moves the grid so that it passes through a clicked point.
#pragma once

#include "framework/model/core/VyTypes.h"
#include "framework/view/actions/VyViewAction.h"

class TVyGridInfo;

class TSelectAction : public TVyViewAction {
public:
    explicit TSelectAction(int aperture);
    ~TSelectAction() override;
    void MouseDown(TVyBaseDrawBox &view, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                   int y, double wx, double wy) override;
    void MouseMove(TVyBaseDrawBox &view, Qt::KeyboardModifiers shift, int x, int y, double wx,
                   double wy) override;
    void KeyPress(TVyBaseDrawBox &view, int &key) override;
    void Paint(TVyBaseDrawBox &view, QPainter &painter) override;

    static constexpr bool CanBeSuspended = false;
    bool FrameActive() const { return frameActive_; }

private:
    int aperture_;
    bool frameActive_ = false;
    TVyPoint frameStart_{0, 0}, frameEnd_{0, 0};
};

// The offset that makes a grid of step (sx, sy) pass through p: each
// coordinate less its whole steps counted towards zero. A step of 0 raises
// EVyError "Floating point division by zero" and changes nothing.
TVyPoint GridOffsetThrough(const TVyPoint &p, double sx, double sy);

class TChangeGridOriginAction : public TVyViewAction {
public:
    // grid: the grid drawn on the view the action runs on.
    explicit TChangeGridOriginAction(TVyGridInfo &grid);
    void MouseDown(TVyBaseDrawBox &view, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                   int y, double wx, double wy) override;
    void KeyPress(TVyBaseDrawBox &view, int &key) override;

private:
    TVyGridInfo &grid_;
};
