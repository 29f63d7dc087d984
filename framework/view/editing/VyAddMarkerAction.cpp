/*
 * Lets the user place markers: a rubber place entity follows the snapped pointer and each left
 * click hands the click's world coordinates to AddMarkerEntity. The constructor sizes the rubber
 * from the active view's marker symbol and the preferences' default symbol height. It then wires
 * the mouse, key and paint handlers, which share shown_ to decide whether the rubber is drawn. Esc
 * hides the rubber and finishes the action.
 */
#include "framework/view/editing/VyAddMarkerAction.h"

#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/symbols/VySymbols.h"
#include "framework/model/entities/VyPlace.h"
#include "framework/model/system/VyCursors.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/commandtable/VyAddEntityAction.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/control/VyViewServices.h"

TAddMarkerAction::TAddMarkerAction(TVyCmdLine *cmdLine)
    : TVyAction(cmdLine), marker_(std::make_unique<TVyPlace>(TVyPoint{0, 0}))
{
    CanDoOsnap = true;
    Cursor = crDrawCross;
    Caption = QStringLiteral("Please click the point");
    if (TVyBaseDrawBox *view = cmdLine ? cmdLine->ActiveDrawBox() : nullptr) {
        TVySymbols *symbols = GlobalSymbols();
        const int count = symbols ? symbols->Count() : 0;
        // An index at or past the symbol count falls back to 0. For example, SymbolMarker 7 with 5
        // symbols gives 0, and with no symbol table the count is 0, so any non-negative index
        // becomes 0.
        marker_->SymbolTool()->Index = int16_t(view->SymbolMarker < count ? view->SymbolMarker : 0);
        // The height goes through the view's grapher (SizeToWorld) once, here, so later zoom
        // changes do not resize the rubber.
        marker_->SymbolTool()->Height =
            view->Grapher().SizeToWorld(GlobalPreferences().DefaultSymbol.Height);
    }

    OnMouseMove = [this](void *, Qt::KeyboardModifiers, int, int, double, double) {
        TVyPoint p;
        // The rubber uses the snapped point so that osnap shows where the marker would go.
        CmdLine->GetSnappedPoint(p);
        marker_->Points().PutPoint(0, p);
        marker_->UpdateExtension();
        shown_ = true;
        CmdLine->RefreshDrawBoxes();
    };
    OnMouseDown = [this](void *, Qt::MouseButton button, Qt::KeyboardModifiers, int, int, double wx,
                         double wy) {
        if (button != Qt::LeftButton) return;
        // The click passes the event's own world coordinates, not the snapped point used by the
        // rubber.
        if (TVyBaseDrawBox *view = CmdLine->ActiveDrawBox()) AddMarkerEntity(*view, false, wx, wy);
    };
    OnMouseUp = [this](void *, Qt::MouseButton, Qt::KeyboardModifiers, int, int, double, double) {
        CmdLine->RefreshDrawBoxes();
    };
    OnKeyPress = [this](void *, QChar &key) {
        if (key != QChar(0x1B)) return;
        // Clearing the key consumes it so no later handler sees the Esc.
        key = QChar();
        // shown_ is cleared before the refresh, so the repaint no longer draws the rubber.
        shown_ = false;
        CmdLine->RefreshDrawBoxes();
        Finished = true;
    };
    OnPaint = [this](void *sender, QPainter &canvas) {
        if (!shown_ || Finished) return;
        DrawRubberEntityOn(*static_cast<TVyBaseDrawBox *>(sender), canvas, *marker_);
    };
    OnSuspendOperation = [this](void *) { CmdLine->RefreshDrawBoxes(); };
    OnContinueOperation = [this](void *) { CmdLine->RefreshDrawBoxes(); };
}

TAddMarkerAction::~TAddMarkerAction()
{
    // The repaint removes the rubber marker from the views once the action goes away.
    if (CmdLine) CmdLine->RefreshDrawBoxes();
}
