// TVyActionTracker: lets application code ask the user to point at stored
// entities without writing an action. TrackEntityClick launches an entity
// click action on the tracker's view; every click is reported through
// OnTrackedEntityClick with the caller's track identifier, until the user
// ends the picking with Enter or Esc; OnFinished tells that the launched
// action is gone.
#pragma once

#include <QString>
#include <Qt>

#include <cstdint>
#include <functional>
#include <memory>

#include "framework/model/layers/VyMapEvents.h"

class TVyBaseDrawBox;
class TVyBaseLayer;
class TEntityClickAction;

using TVyTrackEntityClickEvent = std::function<void(
    void *Sender, const QString &TrackID, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
    int X, int Y, double WX, double WY, TVyBaseLayer *Layer, int32_t Recno, bool &Accept)>;

class TVyActionTracker {
public:
    TVyActionTracker();
    ~TVyActionTracker();
    TVyActionTracker(const TVyActionTracker &) = delete;
    TVyActionTracker &operator=(const TVyActionTracker &) = delete;

    // The view on which the actions are launched (none: TrackEntityClick
    // raises "Assertion failure").
    TVyBaseDrawBox *View() const { return view_; }
    void SetView(TVyBaseDrawBox *view) { view_ = view; }

    // Starts a tracked entity click on layerName ('' for every layer).
    void TrackEntityClick(const QString &trackID, const QString &layerName, bool highlight);
    // Configures CurrentAction from the tracker and launches it.
    void LaunchAction(const QString &trackID);

    // The action being launched (cleared when that action goes away).
    TEntityClickAction *CurrentAction = nullptr;
    Qt::CursorShape Cursor = Qt::CrossCursor;
    bool CanDoOsnap = false;
    bool CanDoAccuDraw = false;

    TVyTrackEntityClickEvent OnTrackedEntityClick;
    TVyNotifyEvent OnFinished;

    // Called by a launched action when it is dropped: fires OnFinished.
    void ActionFreed(TEntityClickAction &action);
    // What a launched action holds: the tracker, or none once the tracker
    // is gone.
    const std::shared_ptr<TVyActionTracker *> &Link() const { return link_; }

private:
    TVyBaseDrawBox *view_ = nullptr;
    std::shared_ptr<TVyActionTracker *> link_;
};
