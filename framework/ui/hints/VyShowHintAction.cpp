/*
 * Implements the hint action, which keeps one balloon for its whole life and remembers the entity
 * last shown by layer and record number. A click picks an entity, or steps to the next stacked
 * hit, and asks the view's OnShowHint for text. It shows that text in the balloon at the click and
 * adds a selection-styled copy of the entity to the view's temporary entities as a highlight. Keys
 * hide the balloon or end the action, and the balloon also hides when the application stops being
 * active.
 */
#include "framework/ui/hints/VyShowHintAction.h"

#include <QGuiApplication>

#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/ui/controls/VyBalloon.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/control/VyViewServices.h"

TShowHintAction::TShowHintAction() : balloon_(std::make_unique<TBalloonControl>())
{
    Prompt = QStringLiteral("Move mouse over an entity, then click for show hint. Click again "
                            "for stacked entities. <Esc> finish");
    balloon_->Title = QStringLiteral("Show Hints");
    balloon_->BalloonType = blnInfo;
    // The connection is made only under a QGuiApplication; its lambda captures this, which is why
    // the destructor disconnects it.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        deactivate_ = QObject::connect(app, &QGuiApplication::applicationStateChanged,
                                       [this](Qt::ApplicationState state) {
                                           if (state != Qt::ApplicationActive) HideBalloon();
                                       });
}

TShowHintAction::~TShowHintAction()
{
    QObject::disconnect(deactivate_);
    // The highlight belongs to the view's list, which may be gone with the
    // view; the list frees it.
}

bool TShowHintAction::BalloonShown() const
{
    return balloon_->Balloon() != nullptr;
}

void TShowHintAction::HideBalloon()
{
    if (balloon_->Balloon()) balloon_->ShowAtPixel(true);
}

void TShowHintAction::RemoveHighlight(TVyBaseDrawBox &view)
{
    if (!highlight_ || highlightView_ != &view) return;
    TVyEntityList &list = view.TemporaryEntities();
    // The highlight is deleted only while it is still the last temporary entity; otherwise it
    // stays in the list, and in both cases the pointer is forgotten.
    if (list.Count() > 0 && list.Items(list.Count() - 1) == highlight_)
        list.Delete(list.Count() - 1);
    highlight_ = nullptr;
    view.update();
}

void TShowHintAction::SetHighlight(TVyBaseDrawBox &view, TVyBaseLayer *layer, int32_t recno)
{
    std::unique_ptr<TVyEntity> e = layer->LoadEntityWithRecno(recno);
    if (!e) return;
    if (std::unique_ptr<TVyPolygon> box = HighlightBox(*e)) e = std::move(box);
    const TVyPreferences &prefs = GlobalPreferences();
    if (TVyPenTool *pen = e->PenTool()) pen->Assign(prefs.SelectionPen);
    if (TVyBrushTool *brush = e->BrushTool()) brush->Assign(prefs.SelectionBrush);
    RemoveHighlight(view);
    highlight_ = e.get();
    highlightView_ = &view;
    // The view's list now owns the highlight, and highlight_ keeps only a raw pointer for
    // RemoveHighlight; repaint draws it at once.
    view.TemporaryEntities().Add(std::move(e));
    view.repaint();
}

void TShowHintAction::MouseDown(TVyBaseDrawBox &view, Qt::MouseButton, Qt::KeyboardModifiers, int x,
                                int y, double wx, double wy)
{
    if (view.StackedSelect) {
        // With stacked selection the hit list is reused and emptied for each pick; without it the
        // list is dropped, so PickEntity receives null.
        if (!candidates_) candidates_ = std::make_unique<TVyHitList>();
        candidates_->clear();
    } else {
        candidates_.reset();
    }
    TVyBaseLayer *layer = nullptr;
    int32_t recno = 0;
    int code = 0;
    if (!view.PickEntity(4, QString(), wx, wy, layer, recno, code, candidates_.get())) {
        HideBalloon();
        shownLayer_ = nullptr;
        shownRecno_ = 0;
        return;
    }
    // On a repeated click over a stack, the hit after the one shown (matched by layer name and
    // record) is taken; a negative result keeps what PickEntity chose.
    if (candidates_ && candidates_->size() > 1 && shownLayer_) {
        const int next = NextHitAfter(*candidates_, shownLayer_->Name(), shownRecno_);
        if (next >= 0) {
            layer = (*candidates_)[size_t(next)].Layer;
            recno = (*candidates_)[size_t(next)].Recno;
        }
    }
    // Clicking the entity already shown leaves the balloon and highlight as they are.
    if (layer == shownLayer_ && recno == shownRecno_) return;
    shownLayer_ = layer;
    shownRecno_ = recno;
    HideBalloon();
    if (!view.OnShowHint) return;
    QString hint;
    bool show = false;
    view.OnShowHint(&view, layer, recno, hint, show);
    // An empty or refused hint shows "(Undefined)". Trailing line ends are then cut so the split
    // yields no empty last lines: "A\nB\r\n" becomes "A\nB", shown as two lines.
    if (!show || hint.isEmpty()) hint = QStringLiteral("(Undefined)");
    while (hint.endsWith(QLatin1Char('\n')) || hint.endsWith(QLatin1Char('\r'))) hint.chop(1);
    const QPoint at = view.mapToGlobal(QPoint(x, y - 1) + view.ClientRect().topLeft());
    balloon_->Control = &view;
    balloon_->PixelCoordinateX = at.x();
    balloon_->PixelCoordinateY = at.y();
    balloon_->Text = hint.split(QLatin1Char('\n'));
    balloon_->Title = QStringLiteral("%1 - %2").arg(layer->Name()).arg(recno);
    balloon_->ShowAtPixel(false);
    SetHighlight(view, layer, recno);
}

void TShowHintAction::KeyPress(TVyBaseDrawBox &view, int &key)
{
    if (key == Qt::Key_Escape && BalloonShown()) {
        HideBalloon();
        key = 0;
        return;
    }
    // Other keys pass through untouched. Esc with no balloon, Return or Enter ends the action and
    // clears the highlight; setting key to 0 consumes it.
    if (key != Qt::Key_Escape && key != Qt::Key_Return && key != Qt::Key_Enter) return;
    HideBalloon();
    RemoveHighlight(view);
    Finished = true;
    key = 0;
}
