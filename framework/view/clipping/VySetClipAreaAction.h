// TSetClipAreaAction ("SETCLIPAREA"): the user gives two corners (two
// clicks, or a drag from corner to corner) and the map views show only
// what lies inside that rectangle (the map header's clip area).
#pragma once

#include <QPoint>

#include <memory>

#include "framework/view/cmdline/VyAction.h"

class TVyRubberShape;

class TSetClipAreaAction : public TVyAction {
public:
    explicit TSetClipAreaAction(TVyCmdLine *cmdLine);
    ~TSetClipAreaAction() override;

    // Corners entered (0 or 1).
    int Count() const { return count_; }
    TVyRubberShape &Rubber() const { return *rubber_; }

private:
    void SetCorner(int k, const TVyPoint &p);
    void Apply();

    std::unique_ptr<TVyRubberShape> rubber_;
    int count_ = 0;
    QPoint firstDevice_;
};
