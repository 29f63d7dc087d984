// TSketchAction ("SKETCH"): a freehand stroke. A left click starts it, every
// pointer move adds a vertex, the next click ends it; the stroke is then
// thinned to the points where its direction changes and stored as a
// polyline. AccuSnap and AccuDraw stay off: the points are the pointer's.
#pragma once

#include <memory>

#include "framework/model/core/VyTypes.h"
#include "framework/view/cmdline/VyAction.h"

class TVyEntity;

// Keeps the first point, every point after which the direction from the
// last kept point changes (exact comparison), and the last point, then
// drops repeated points. Fewer than three points stay as they are.
TVyPointArray SimplifyStroke(const TVyPointArray &points);

class TSketchAction : public TVyAction {
public:
    TSketchAction(TVyCmdLine *cmdLine, std::unique_ptr<TVyEntity> entity);
    ~TSketchAction() override;

    TVyEntity *Entity() const { return entity_.get(); }
    bool Drawing() const { return drawing_; }
    int Count() const { return count_; }

private:
    void Place(const TVyPoint &p);
    void Add(const TVyPoint &p);
    void Refresh();

    std::unique_ptr<TVyEntity> entity_;
    int count_ = 0;
    bool drawing_ = false;
};
