// "HINTS": shows, in a balloon, the application's hint text for the entity
// clicked (the view's OnShowHint), highlights that entity, and steps
// through stacked entities on repeated clicks. Esc hides the balloon, or
// ends the action when none is shown; Enter ends it. The balloon hides
// when the application loses the focus.
#pragma once

#include <QMetaObject>
#include <QString>

#include <memory>

#include "framework/view/actions/VyViewAction.h"
#include "framework/view/tracking/VyPickHits.h"

class TBalloonControl;
class TVyBaseLayer;
class TVyEntity;

class TShowHintAction : public TVyViewAction {
public:
    TShowHintAction();
    ~TShowHintAction() override;

    void MouseDown(TVyBaseDrawBox &view, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                   int y, double wx, double wy) override;
    void KeyPress(TVyBaseDrawBox &view, int &key) override;

    TBalloonControl &HintBalloon() { return *balloon_; }
    bool BalloonShown() const;
    TVyBaseLayer *ShownLayer() const { return shownLayer_; }
    int32_t ShownRecno() const { return shownRecno_; }

private:
    void HideBalloon();
    void SetHighlight(TVyBaseDrawBox &view, TVyBaseLayer *layer, int32_t recno);
    void RemoveHighlight(TVyBaseDrawBox &view);

    std::unique_ptr<TBalloonControl> balloon_;
    TVyBaseLayer *shownLayer_ = nullptr;
    int32_t shownRecno_ = 0;
    std::unique_ptr<TVyHitList> candidates_;
    // The highlight in the view's temporary entity list (owned there).
    TVyEntity *highlight_ = nullptr;
    TVyBaseDrawBox *highlightView_ = nullptr;
    QMetaObject::Connection deactivate_;
};
