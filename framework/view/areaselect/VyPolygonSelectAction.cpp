/*
 * Runs polygon selection on the command line through lambdas set in the constructor. Each left
 * click fixes the pointer's point as corner count_, and moves then place the pointer's point at
 * the next index. A right button or Enter closes the polygon and selects inside it. Esc removes
 * the last corner, or ends the action when there is none.
 */
#include "framework/view/areaselect/VyPolygonSelectAction.h"

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/system/VyCursors.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/commandtable/VyAddEntityAction.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/rubber/VyRubberShape.h"
#include "framework/view/tracking/VyAreaSelection.h"

namespace {

const char *const kFromPoint = "From point : ";
const char *const kToPoint = "To point : ";

}  // namespace

TPolygonSelectAction::TPolygonSelectAction(TVyCmdLine *cmdLine)
    : TVyAction(cmdLine),
      rubber_(std::make_unique<TVyRubberShape>(cmdLine, std::make_unique<TVyPolygon>(1, true)))
{
    Cursor = crDrawCross;
    CanBeSuspended = false;
    MouseDrawElements = TVyMouseDrawElements{mdCursor, mdFullViewCursor};
    Caption = QString::fromLatin1(kFromPoint);

    OnMouseDown = [this](void *, Qt::MouseButton button, Qt::KeyboardModifiers, int, int, double,
                         double) {
        // Any other button acts as Enter.
        if (button != Qt::LeftButton) {
            Enter();
            return;
        }
        rubber_->SetPointFrom(count_, CmdLine->CurrentPoint);
        ++count_;
        SetCaption(QString::fromLatin1(kToPoint));
    };
    OnMouseMove = [this](void *, Qt::KeyboardModifiers, int, int, double, double) {
        rubber_->Erase();
        rubber_->SetPointFrom(count_, CmdLine->CurrentPoint);
        rubber_->Draw();
    };
    OnKeyPress = [this](void *, QChar &key) {
        if (key == QChar(u'\r')) {
            key = QChar();
            Enter();
        } else if (key == QChar(0x1B)) {
            key = QChar();
            Escape();
        }
    };
    OnPaint = [this](void *sender, QPainter &canvas) { rubber_->Paint(sender, canvas); };
}

TPolygonSelectAction::~TPolygonSelectAction() = default;

void TPolygonSelectAction::Enter()
{
    // Fewer than two corners shows an error box, and the action goes on.
    if (count_ <= 1) {
        ShowErrorBox(QString::fromLatin1(SNeedMorePoints));
        return;
    }
    rubber_->Erase();
    // The corners entered; the point following the pointer (and any left
    // behind by Esc) goes.
    TVyVector &v = rubber_->Points();
    v.SetCount(count_);
    if (TVyBaseDrawBox *view = CmdLine->ActiveDrawBox())
        SelectInClosedEntity(*view, rubber_->Entity());
    v.Clear();
    // One point is left for the pointer to move, and counting starts again at 0.
    v.AddPoint({0, 0});
    count_ = 0;
    SetCaption(QString::fromLatin1(kFromPoint));
}

void TPolygonSelectAction::Escape()
{
    rubber_->Erase();
    // Esc with no corners ends the action. Otherwise the last corner is dropped and the pointer's
    // point takes its index.
    if (count_ == 0) {
        Finished = true;
        return;
    }
    --count_;
    rubber_->SetPointFrom(count_, CmdLine->CurrentPoint);
    rubber_->Draw();
    if (count_ == 0) SetCaption(QString::fromLatin1(kFromPoint));
}
