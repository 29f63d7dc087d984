/*
 * Implements the two click actions. On each press, the entity click action picks through the
 * view's PickEntity and, with StackedSelect on, steps through entities stacked under the cursor.
 * It reports each result through the tracker's OnTrackedEntityClick and keeps and highlights the
 * pick when the handler accepts it, until Enter or Esc. The highlight is a paint callback on the
 * view, removed before each pick and at the end. The custom click action forwards left clicks to
 * the view's OnCustomClick until Esc.
 */
#include "framework/view/tracking/VyEntityClickAction.h"

#include <QPainter>

#include <memory>

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/control/VyViewServices.h"
#include "framework/view/tracking/VyActionTracker.h"

TEntityClickAction::TEntityClickAction(TVyBaseDrawBox &view, const QString &layerName)
    : LayerName(layerName)
{
    view.Selection().Clear();
    // Focus is taken only when the view accepts it, so that Enter and Esc reach the view.
    if (view.focusPolicy() != Qt::NoFocus) view.setFocus();
    Prompt = QStringLiteral("Click an entity on the map");
}

TEntityClickAction::~TEntityClickAction() = default;

void TEntityClickAction::SetHighlight(TVyBaseDrawBox &view, bool on)
{
    // Removing always clears the flag, but repaints only when a highlight was installed.
    if (!on) {
        if (highlighted_) {
            view.SetHilite(nullptr);
            view.update();
        }
        highlighted_ = false;
        return;
    }
    // Showing needs both Highlight and a current pick; the record is reloaded by PickedRecno each
    // time.
    if (!Highlight || !PickedLayer) return;
    std::shared_ptr<TVyEntity> e = PickedLayer->LoadEntityWithRecno(PickedRecno);
    if (!e || e->EntityID() == idNone) return;
    // When HighlightBox gives a polygon, that polygon is drawn in place of the entity.
    if (std::shared_ptr<TVyPolygon> box = HighlightBox(*e)) e = box;
    TVyBaseDrawBox *target = &view;
    // The callback holds the entity's shared_ptr, keeping it alive as long as the view keeps the
    // callback.
    view.SetHilite([target, e](QPainter &p) {
        e->Draw(target->Grapher(), p, target->Grapher().Window(), dmSelection, nullptr);
    });
    highlighted_ = true;
    view.update();
}

void TEntityClickAction::MouseDown(TVyBaseDrawBox &view, Qt::MouseButton button,
                                   Qt::KeyboardModifiers shift, int x, int y, double wx, double wy)
{
    SetHighlight(view, false);
    // With StackedSelect the hit list is kept and emptied for each click; otherwise it is dropped,
    // and PickEntity gets no list and stops at the first hit.
    if (view.StackedSelect) {
        if (!HitList) HitList = std::make_unique<TVyHitList>();
        HitList->clear();
    } else {
        HitList.reset();
    }
    TVyBaseLayer *layer = nullptr;
    int32_t recno = 0;
    int code = 0;
    const bool found = view.PickEntity(GlobalPreferences().Aperture, LayerName, wx, wy, layer,
                                       recno, code, HitList.get());
    // The slot holds null once the tracker is gone; clicks are then picked but not reported.
    TVyActionTracker *tracker = Tracker ? *Tracker : nullptr;
    bool accept = false;
    // A miss clears the pick and is reported with no layer, recno 0 and accept false.
    if (!found) {
        PickedLayer = nullptr;
        PickedRecno = 0;
        if (tracker && tracker->OnTrackedEntityClick)
            tracker->OnTrackedEntityClick(tracker, ActionID, button, shift, x, y, wx, wy, nullptr,
                                          0, accept);
        return;
    }
    // With several hits, the hit after the previous pick is taken; without a previous pick, or
    // when NextHitAfter answers negative, the first hit is used.
    if (HitList && HitList->size() >= 2) {
        int index = 0;
        if (PickedLayer) {
            const int next = NextHitAfter(*HitList, PickedLayer->Name(), PickedRecno);
            if (next >= 0) index = next;
        }
        layer = (*HitList)[size_t(index)].Layer;
        recno = (*HitList)[size_t(index)].Recno;
    }
    // The layer's cursor is moved to the record before the handler runs, so the handler reads that
    // record.
    layer->SetRecno(recno);
    // A hit is accepted unless the handler sets accept to false; a rejected hit clears the pick
    // and shows no highlight.
    accept = true;
    if (tracker && tracker->OnTrackedEntityClick)
        tracker->OnTrackedEntityClick(tracker, ActionID, button, shift, x, y, wx, wy, layer, recno,
                                      accept);
    if (accept) {
        PickedLayer = layer;
        PickedRecno = recno;
        SetHighlight(view, true);
    } else {
        PickedLayer = nullptr;
        PickedRecno = 0;
    }
}

void TEntityClickAction::KeyPress(TVyBaseDrawBox &view, int &key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape) return;
    SetHighlight(view, false);
    Finished = true;
    // Zeroing the key keeps it from being handled any further.
    key = 0;
}

// ---------------------------------------------------------------------------

TCustomClickAction::TCustomClickAction()
{
    Prompt = QStringLiteral("Please click the point");
}

void TCustomClickAction::MouseDown(TVyBaseDrawBox &view, Qt::MouseButton button,
                                   Qt::KeyboardModifiers, int x, int y, double wx, double wy)
{
    // Only left clicks are forwarded; other buttons are ignored.
    if (button == Qt::LeftButton && view.OnCustomClick) view.OnCustomClick(&view, x, y, wx, wy);
}

void TCustomClickAction::KeyPress(TVyBaseDrawBox &, int &key)
{
    // Only Esc ends this action; Enter does not.
    if (key != Qt::Key_Escape) return;
    Finished = true;
    key = 0;
}
