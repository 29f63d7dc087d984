// TDrawPolygonAction ("FIGURE"): a regular polygon from a typed number of
// sides, a typed option (inscribed in or circumscribed about the circle)
// and two points, the centre and a point giving the radius.
#pragma once

#include <memory>

#include "framework/view/cmdline/VyAction.h"

class TVyPolyLine;
class TVyPolygon;

class TDrawPolygonAction : public TVyAction {
public:
    explicit TDrawPolygonAction(TVyCmdLine *cmdLine);
    ~TDrawPolygonAction() override;

    int Step() const { return step_; }
    int Sides() const { return sides_; }
    bool Inscribed() const { return inscribed_; }
    TVyPolygon *Polygon() const { return polygon_.get(); }

private:
    void Build(const TVyPoint &radiusPoint);
    void Complete();
    void RubberChanged(bool shown);

    std::unique_ptr<TVyPolygon> polygon_;
    std::unique_ptr<TVyPolyLine> radius_;
    int step_ = 0;
    int sides_ = 4;
    bool inscribed_ = true;
    int count_ = 0;
    bool rubberShown_ = false;
};
