#include "framework/view/tracking/VyActionTracker.h"

#include <memory>

#include "framework/model/core/VyErrors.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/tracking/VyEntityClickAction.h"

TVyActionTracker::TVyActionTracker() : link_(std::make_shared<TVyActionTracker *>(this)) {}

TVyActionTracker::~TVyActionTracker()
{
    *link_ = nullptr;
}

void TVyActionTracker::TrackEntityClick(const QString &trackID, const QString &layerName,
                                        bool highlight)
{
    if (!view_) throw EVyError("Assertion failure");
    auto action = std::make_unique<TEntityClickAction>(*view_, layerName);
    action->Highlight = highlight;
    CurrentAction = action.get();
    action->Tracker = link_;
    action->ActionID = trackID;
    action->Cursor = Cursor;
    // The view's former action is dropped before the new one takes over.
    view_->SetAction(nullptr);
    view_->setCursor(Cursor);
    view_->SetAction(std::move(action));
    LaunchAction(trackID);
}

void TVyActionTracker::LaunchAction(const QString &trackID)
{
    if (!CurrentAction) return;
    CurrentAction->Tracker = link_;
    CurrentAction->ActionID = trackID;
    CurrentAction->Cursor = Cursor;
}

void TVyActionTracker::ActionFreed(TEntityClickAction &action)
{
    if (CurrentAction == &action) CurrentAction = nullptr;
    if (OnFinished) OnFinished(this);
}
