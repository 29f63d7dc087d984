// The buffer actions: the user gives a reference length by two points,
// then draws a path; the area within twice that length on each side of the
// path (the buffer) is shown as the path grows. "SELPLINE"
// (TBufferSelectAction) selects what lies inside the buffer at Enter,
// "POLYGONBUFFER" (TPolygonFromBufferAction) stores the buffer as a
// polygon in the current layer. Neither can be suspended: while one runs
// the command line refuses every other action.
#pragma once

#include <memory>

#include "framework/view/cmdline/VyAction.h"

class TVyEntity;
class TVyPolyLine;

class TBufferPathAction : public TVyAction {
public:
    ~TBufferPathAction() override;

    void UndoOperation() override;

    // 0 while the reference length is given, 1 while the path is drawn.
    int Phase() const { return phase_; }
    int Count() const { return count_; }
    // Twice the reference length.
    double Distance() const { return distance_; }
    TVyPolyLine &ReferenceLine() const { return *reference_; }
    TVyPolyLine &Path() const { return *path_; }
    TVyEntity &Buffer() const { return *buffer_; }

protected:
    explicit TBufferPathAction(TVyCmdLine *cmdLine);
    // What Enter does with the finished buffer (the action then finishes).
    virtual void Complete(std::unique_ptr<TVyEntity> buffer) = 0;
    virtual bool ReaimsAtReferenceStart() const { return false; }
    virtual bool ShowsRadius() const { return false; }

private:
    void Place(const TVyPoint &p);
    void RebuildBuffer();
    void Click(const TVyPoint &p);
    void Enter();
    void Refresh();

    std::unique_ptr<TVyPolyLine> reference_;
    std::unique_ptr<TVyPolyLine> path_;
    std::unique_ptr<TVyEntity> buffer_;
    int phase_ = 0;
    int count_ = 0;
    double distance_ = 0;
};

class TBufferSelectAction : public TBufferPathAction {
public:
    explicit TBufferSelectAction(TVyCmdLine *cmdLine);

protected:
    void Complete(std::unique_ptr<TVyEntity> buffer) override;
    bool ReaimsAtReferenceStart() const override { return true; }
    bool ShowsRadius() const override { return true; }
};

class TPolygonFromBufferAction : public TBufferPathAction {
public:
    explicit TPolygonFromBufferAction(TVyCmdLine *cmdLine);

protected:
    void Complete(std::unique_ptr<TVyEntity> buffer) override;
};
