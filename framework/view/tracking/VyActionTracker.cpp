/*
 * Launches an entity click action on a command line for application code and follows it until the
 * command line frees it. TrackEntityClick builds the click action and wraps it in a hooked action
 * that drops its highlight while suspended and when destroyed, then LaunchAction copies the
 * tracker's cursor and drawing settings onto it and pushes it. The click action reaches the
 * tracker through the shared slot link_, which the destructor nulls. The wrapper holds a raw
 * tracker pointer, which ActionFreed and the destructor keep from dangling.
 */
#include "framework/view/tracking/VyActionTracker.h"

#include <memory>

#include "framework/model/core/VyErrors.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/cmdline/VyHookedViewAction.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/tracking/VyEntityClickAction.h"

namespace {

// The click action as the command line runs it: its highlight goes while
// another action is stacked over it, and when it is freed.
class TTrackedClickAction : public TVyHookedViewAction {
public:
    TTrackedClickAction(TVyCmdLine *cmdLine, std::unique_ptr<TEntityClickAction> click)
        : TVyHookedViewAction(cmdLine, std::move(click))
    {
        // These hooks run when another action is stacked over this one and when it returns; with
        // no command line or active view they do nothing.
        OnSuspendOperation = [this](void *) {
            if (TVyBaseDrawBox *view = ActiveView()) Click().SuspendOperation(*view);
        };
        OnContinueOperation = [this](void *) {
            if (TVyBaseDrawBox *view = ActiveView()) Click().ContinueOperation(*view);
        };
    }
    ~TTrackedClickAction() override
    {
        if (TVyBaseDrawBox *view = ActiveView()) Click().SetHighlight(*view, false);
    }

private:
    // The cast holds because the constructor only ever wraps a TEntityClickAction.
    TEntityClickAction &Click() { return static_cast<TEntityClickAction &>(Inner()); }
    TVyBaseDrawBox *ActiveView() const { return CmdLine ? CmdLine->ActiveDrawBox() : nullptr; }
};

}  // namespace

// The slot pointing at this tracker is shared with every click action it launches.
TVyActionTracker::TVyActionTracker() : link_(std::make_shared<TVyActionTracker *>(this)) {}

// Nulling the shared slot makes every click action still holding it see no tracker; the launched
// action also stops pointing here.
TVyActionTracker::~TVyActionTracker()
{
    *link_ = nullptr;
    if (launched_) launched_->Tracker = nullptr;
}

TVyCmdLine *TVyActionTracker::CmdLine() const
{
    // cmdLine_ is a QPointer, so this gives null once the command line has been destroyed.
    return cmdLine_.data();
}

void TVyActionTracker::SetCmdLine(TVyCmdLine *value)
{
    cmdLine_ = value;
}

void TVyActionTracker::TrackEntityClick(const QString &trackID, const QString &layerName,
                                        bool highlight)
{
    if (!cmdLine_) throw EVyError("Assertion failure");
    TVyBaseDrawBox *view = cmdLine_->ActiveDrawBox();
    if (!view) throw EVyError(SNoActiveView);
    // Building the click action clears the view's selection and focuses the view.
    auto click = std::make_unique<TEntityClickAction>(*view, layerName);
    click->Highlight = highlight;
    // CurrentAction keeps a raw pointer taken before ownership moves into the wrapper; ActionFreed
    // clears it.
    CurrentAction = click.get();
    launching_ = std::make_unique<TTrackedClickAction>(cmdLine_.data(), std::move(click));
    LaunchAction(trackID);
}

void TVyActionTracker::LaunchAction(const QString &trackID)
{
    // launching_ is consumed by the move below, so a second call with no new action does nothing.
    if (!launching_ || !cmdLine_ || !CurrentAction) return;
    std::unique_ptr<TVyAction> action = std::move(launching_);
    CurrentAction->Tracker = link_;
    CurrentAction->ActionID = trackID;
    action->Tracker = this;
    action->Cursor = Cursor;
    action->CanDoOsnap = CanDoOsnap;
    action->CanDoAccuDraw = CanDoAccuDraw;
    action->MouseDrawElements = MouseDrawElements;
    // Recorded before Push takes ownership, so ActionFreed can still match it later.
    launched_ = action.get();
    cmdLine_->Push(std::move(action), true, QStringLiteral("TRACKING"), trackID);
}

void TVyActionTracker::ActionFinished(TVyAction &)
{
    if (OnFinished) OnFinished(this);
}

void TVyActionTracker::ActionFreed(TVyAction &action)
{
    // Notices about actions this tracker did not launch are ignored.
    if (&action != launched_) return;
    launched_ = nullptr;
    CurrentAction = nullptr;
}
