// TVyActionTracker: lets application code ask the user to point at stored
// entities without writing an action. TrackEntityClick pushes an entity
// click action on the tracker's command line (command "TRACKING", the
// caller's track identifier as its action identifier); every click is
// reported through OnTrackedEntityClick with that identifier, until the
// user ends the picking with Enter or Esc; OnFinished tells that the
// launched action is being freed (also when the stack is cleared, or when
// the command line refused it).
#pragma once

#include <QPointer>
#include <QString>
#include <Qt>

#include <cstdint>
#include <functional>
#include <memory>

#include "framework/model/core/VyTypes.h"
#include "framework/model/layers/VyMapEvents.h"
#include "framework/model/system/VyCursors.h"
#include "framework/view/cmdline/VyAction.h"

class TVyBaseLayer;
class TVyCmdLine;
class TEntityClickAction;

using TVyTrackEntityClickEvent = std::function<void(
    void *Sender, const QString &TrackID, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
    int X, int Y, double WX, double WY, TVyBaseLayer *Layer, int32_t Recno, bool &Accept)>;

class TVyActionTracker : public TVyActionTrackerLink {
public:
    TVyActionTracker();
    ~TVyActionTracker() override;
    TVyActionTracker(const TVyActionTracker &) = delete;
    TVyActionTracker &operator=(const TVyActionTracker &) = delete;

    // The command line on which the actions are launched (none:
    // TrackEntityClick raises "Assertion failure"); the link clears itself
    // when that command line is freed.
    TVyCmdLine *CmdLine() const;
    void SetCmdLine(TVyCmdLine *value);

    // Starts a tracked entity click on layerName ('' for every layer).
    void TrackEntityClick(const QString &trackID, const QString &layerName, bool highlight);
    // Configures the action being launched from the tracker and pushes it
    // (clearing the stack first) as "TRACKING" with trackID.
    void LaunchAction(const QString &trackID);

    // The click action being launched (cleared when that action goes away).
    TEntityClickAction *CurrentAction = nullptr;
    int Cursor = crCross;
    bool CanDoOsnap = false;
    bool CanDoAccuDraw = false;
    TVyMouseDrawElements MouseDrawElements{mdCursorFrame, mdFullViewCursor};

    TVyTrackEntityClickEvent OnTrackedEntityClick;
    TVyNotifyEvent OnFinished;

    // The command line is about to free a launched action: OnFinished.
    void ActionFinished(TVyAction &action) override;
    // A launched action is freed: the tracker has no action any more.
    void ActionFreed(TVyAction &action) override;
    // What a launched click action holds to report its clicks: the
    // tracker, or none once the tracker is gone.
    const std::shared_ptr<TVyActionTracker *> &Link() const { return link_; }

private:
    QPointer<TVyCmdLine> cmdLine_;
    std::unique_ptr<TVyAction> launching_;
    TVyAction *launched_ = nullptr;
    std::shared_ptr<TVyActionTracker *> link_;
};
