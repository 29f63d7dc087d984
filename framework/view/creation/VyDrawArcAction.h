// TDrawArcAction ("ARCSE", "ARCFCS"): a circular arc from its centre and
// start point (in that order, or start point first), then a sweep given
// by the pointer. Near the start point the pointer chooses the direction
// (counter-clockwise when it leaves the start point turning left).
#pragma once

#include <memory>

#include "framework/view/cmdline/VyAction.h"

class TVyArc;
class TVyEllipse;
class TVyPolyLine;

class TDrawArcAction : public TVyAction {
public:
    enum TKind { akCentreFirst, akStartFirst };

    TDrawArcAction(TVyCmdLine *cmdLine, int kind);
    ~TDrawArcAction() override;

    bool SweepPhase() const { return sweepPhase_; }
    bool CounterClockwise() const { return ccw_; }
    TVyArc *Arc() const { return arc_.get(); }

private:
    TVyPoint Centre() const { return kind_ == akCentreFirst ? points_[0] : points_[1]; }
    TVyPoint Start() const { return kind_ == akCentreFirst ? points_[1] : points_[0]; }
    double Radius() const;
    double StartAngle() const;
    // The sweep from the start point to the pointer's angle a1 in the
    // current direction; small differences (under 1 degree) as they are
    // when smallRule.
    double Sweep(double a1, bool smallRule) const;
    void SetArcTo(const TVyPoint &p, bool smallRule);
    void UpdatePreview(const TVyPoint &p);
    void ShowStatus(double radius);
    void Refresh();

    std::unique_ptr<TVyEllipse> preview_;
    std::unique_ptr<TVyPolyLine> radiusLine_;
    std::unique_ptr<TVyArc> arc_;
    TVyPoint points_[2] = {InvalidPoint, InvalidPoint};
    int count_ = 0;
    int kind_ = akCentreFirst;
    bool sweepPhase_ = false;
    bool ccw_ = false;
};
