// TDimAction ("DIMHORZ", "DIMVERT", "DIMPARALL"): a linear dimension from
// two extension-line origins and the location of its text, which sets
// the dimension line's position (horizontal: its Y, vertical: its X,
// parallel: its signed distance from the measured line).
#pragma once

#include <memory>

#include "framework/view/cmdline/VyAction.h"

class TVyDimension;
class TVyPolyLine;

class TDimAction : public TVyAction {
public:
    TDimAction(TVyCmdLine *cmdLine, std::unique_ptr<TVyDimension> dimension);
    ~TDimAction() override;

    TVyDimension *Dimension() const { return dimension_.get(); }
    int Phase() const { return phase_; }
    int Count() const { return count_; }

private:
    void PlaceOrigin(const TVyPoint &p);
    void UpdateDimension();
    void Refresh();

    std::unique_ptr<TVyDimension> dimension_;
    std::unique_ptr<TVyPolyLine> measured_;
    int count_ = 0;
    int phase_ = 0;
    TVyPoint current_ = InvalidPoint;
};
