// Actions that hand clicks on the map to application code: the entity
// click action picks the entity under each click and reports it through
// its tracker (stepping through stacked entities on repeated clicks,
// highlighting the pick) until Enter or Esc; the custom click action
// fires the view's OnCustomClick for every left click until Esc.
#pragma once

#include <QString>

#include <memory>

#include "framework/view/actions/VyViewAction.h"
#include "framework/view/tracking/VyPickHits.h"

class TVyActionTracker;
class TVyBaseLayer;
class TVyEntity;

class TEntityClickAction : public TVyViewAction {
public:
    // Clears the view's selection and focuses the view.
    TEntityClickAction(TVyBaseDrawBox &view, const QString &layerName);
    ~TEntityClickAction() override;

    void MouseDown(TVyBaseDrawBox &view, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                   int y, double wx, double wy) override;
    void KeyPress(TVyBaseDrawBox &view, int &key) override;
    void SuspendOperation(TVyBaseDrawBox &view) { SetHighlight(view, false); }
    void ContinueOperation(TVyBaseDrawBox &view) { SetHighlight(view, true); }

    // Shows (on) or removes the highlight of the current pick.
    void SetHighlight(TVyBaseDrawBox &view, bool on);

    QString LayerName;
    bool Highlight = false;
    TVyBaseLayer *PickedLayer = nullptr;
    int32_t PickedRecno = 0;
    // Every hit under the last click; only while the view's StackedSelect.
    std::unique_ptr<TVyHitList> HitList;
    // The tracker that launched the action (its clicks are reported there)
    // and the track identifier.
    std::shared_ptr<TVyActionTracker *> Tracker;
    QString ActionID;

private:
    bool highlighted_ = false;
};

class TCustomClickAction : public TVyViewAction {
public:
    TCustomClickAction();
    void MouseDown(TVyBaseDrawBox &view, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                   int y, double wx, double wy) override;
    void KeyPress(TVyBaseDrawBox &view, int &key) override;
    Qt::CursorShape Cursor = Qt::PointingHandCursor;
};
