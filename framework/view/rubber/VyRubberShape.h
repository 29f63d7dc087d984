// TVyRubberShape: the temporary shape an action draws while the user
// points (a selection polygon, a measure line, a guideline, a clip
// frame). It is shown on every view of the command line, drawn inverted by
// each view's paint through the action's paint handler; erasing it is
// hiding it and invalidating the views.
#pragma once

#include <memory>

#include "framework/model/core/VyTypes.h"

class QPainter;
class TVyCmdLine;
class TVyEntity;
class TVyVector;

class TVyRubberShape {
public:
    TVyRubberShape(TVyCmdLine *cmdLine, std::unique_ptr<TVyEntity> entity);
    ~TVyRubberShape();
    TVyRubberShape(const TVyRubberShape &) = delete;
    TVyRubberShape &operator=(const TVyRubberShape &) = delete;

    TVyEntity &Entity() const { return *entity_; }
    TVyVector &Points() const;
    bool Shown() const { return shown_; }
    // Shows the shape on every view (each view repaints it).
    void Draw();
    // Hides the shape; the views repaint without it.
    void Erase();
    // Point k and every point after it become p; a vector shorter than k
    // grows to it.
    void SetPointFrom(int k, const TVyPoint &p);
    // The paint handler's part: draws the shape on the view being painted
    // (sender) while it is shown.
    void Paint(void *sender, QPainter &canvas) const;

private:
    TVyCmdLine *cmdLine_;
    std::unique_ptr<TVyEntity> entity_;
    bool shown_ = false;
};
