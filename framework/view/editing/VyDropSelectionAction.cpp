/*
 * Drops copies of the view's selection at clicked points while showing them as a rubber preview
 * that follows the pointer. The constructor works out the selection's mean centroid once. Each
 * mouse move stores the world pointer and refreshes, and each paint reloads the selected entities
 * and draws them shifted so that this centre sits under the pointer. Left clicks hand the point to
 * the view's DropSelectionAt and keep the action running; only Esc ends it.
 */
#include "framework/view/editing/VyDropSelectionAction.h"

#include <QPainter>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/system/VyCursors.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/commandtable/VyAddEntityAction.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/editing/VyTransformSelectionAction.h"

TDropSelectionAction::TDropSelectionAction(TVyCmdLine *cmdLine) : TVyAction(cmdLine)
{
    View = cmdLine ? cmdLine->ActiveDrawBox() : nullptr;
    // Without an active view, or with nothing selected, the action is never built.
    if (!View || View->Selection().NumSelected() == 0) throw EVyError(SNoEntitiesSelected);
    Cursor = crHandPoint;
    Caption = QStringLiteral("Please click the point");
    // The mean of the selected entities' centroids.
    double sx = 0, sy = 0;
    int n = 0;
    TVySelection &sel = View->Selection();
    for (int i = 0; i < sel.Count(); ++i) {
        TVySelectionLayer *sl = sel.Items(i);
        if (!sl->Layer) continue;
        for (int k = 0; k < sl->Recnos.Count(); ++k) {
            std::unique_ptr<TVyEntity> e = sl->Layer->LoadEntityWithRecno(sl->Recnos[k]);
            if (!e) continue;
            const TVyPoint c = e->Centroid();
            sx += c.X;
            sy += c.Y;
            ++n;
        }
    }
    // For example, centroids (0,0) and (4,2) give Centre (2,1); when no entity loads, Centre stays
    // (0,0).
    if (n > 0) Centre = {sx / n, sy / n};

    OnMouseMove = [this](void *, Qt::KeyboardModifiers, int, int, double wx, double wy) {
        Pointer = {wx, wy};
        CmdLine->RefreshDrawBoxes();
    };
    OnMouseDown = [this](void *, Qt::MouseButton button, Qt::KeyboardModifiers, int, int, double wx,
                         double wy) {
        // The action does not finish here, so several drops can follow one another.
        if (button != Qt::LeftButton || !View) return;
        View->DropSelectionAt(wx, wy);
        CmdLine->RepaintDrawBoxes();
        CmdLine->RefreshDrawBoxes();
    };
    OnKeyPress = [this](void *, QChar &key) {
        if (key != QChar(0x1B)) return;
        // The key is cleared so Esc is consumed here, and Pointer is reset so any later paint
        // draws nothing.
        key = QChar();
        Pointer = InvalidPoint;
        CmdLine->RefreshDrawBoxes();
        Finished = true;
    };
    OnPaint = [this](void *sender, QPainter &canvas) {
        Draw(*static_cast<TVyBaseDrawBox *>(sender), canvas);
    };
}

TDropSelectionAction::~TDropSelectionAction()
{
    // Refreshing clears the rubber preview that is left on the views.
    if (CmdLine) CmdLine->RefreshDrawBoxes();
}

void TDropSelectionAction::Draw(TVyBaseDrawBox &view, QPainter &canvas)
{
    // Nothing is drawn before the first mouse move sets Pointer.
    if (Finished || !View || Pointer.X == InvalidPoint.X) return;
    TVySelection &sel = View->Selection();
    // Every entity moves by Pointer minus Centre: Centre (2,1) and Pointer (10,5) shift each one
    // by (8,4).
    const TVyMatrix m = TranslateMatrix2D(Pointer.X - Centre.X, Pointer.Y - Centre.Y);
    for (int i = 0; i < sel.Count(); ++i) {
        TVySelectionLayer *sl = sel.Items(i);
        if (!sl->Layer) continue;
        for (int k = 0; k < sl->Recnos.Count(); ++k) {
            std::unique_ptr<TVyEntity> e = sl->Layer->LoadEntityWithRecno(sl->Recnos[k]);
            if (!e) continue;
            e->SetTransformMatrix(m);
            DrawRubberEntityOn(view, canvas, *e);
        }
    }
}
