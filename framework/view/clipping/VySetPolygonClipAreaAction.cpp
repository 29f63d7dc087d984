/*
 * Collects the corners of a clip polygon from snapped clicks while the rubber point after the last
 * corner follows the pointer. Enter or a non-left click calls Enter, which needs at least three
 * corners and then runs Apply. Apply trims the points to the corners entered, closes the ring,
 * stores it as the GIS's polygonal clip area with its bounding rectangle and kind 1, then repaints
 * and notifies. Undo steps count_ back by one, and Esc ends the action without any change.
 */
#include "framework/view/clipping/VySetPolygonClipAreaAction.h"

#include <exception>

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/map/VyBaseMapInfo.h"
#include "framework/model/system/VyCursors.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/commandtable/VyAddEntityAction.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/rubber/VyRubberShape.h"

namespace {

const char *const kPrompt = "Clipping entity, ";

}  // namespace

TSetPolygonClipAreaAction::TSetPolygonClipAreaAction(TVyCmdLine *cmdLine)
    : TVyAction(cmdLine),
      rubber_(std::make_unique<TVyRubberShape>(cmdLine, std::make_unique<TVyPolygon>(1, true)))
{
    // WaitingForPoint is left false, so an empty Enter in the edit does not type the last clicked
    // point.
    Cursor = crDrawCross;
    CanDoOsnap = true;
    CanDoAccuDraw = true;
    MouseDrawElements = TVyMouseDrawElements{mdCursorFrame, mdFullViewCursor};
    Caption = QString::fromLatin1(kPrompt);

    OnMouseDown = [this](void *, Qt::MouseButton button, Qt::KeyboardModifiers, int, int, double,
                         double) {
        if (button != Qt::LeftButton) {
            Enter();
            return;
        }
        TVyPoint p;
        // The corner goes through the command line's snapping and compass, not the raw click
        // position.
        CmdLine->GetSnappedPoint(p);
        // The point at index count_ becomes a fixed corner, and after the increment the next mouse
        // move writes the new pointer point one index further on.
        rubber_->SetPointFrom(count_, p);
        ++count_;
        SetCaption(QString::fromLatin1(kPrompt));
    };
    OnMouseMove = [this](void *, Qt::KeyboardModifiers, int, int, double, double) {
        TVyPoint p;
        CmdLine->GetSnappedPoint(p);
        rubber_->Erase();
        rubber_->SetPointFrom(count_, p);
        rubber_->Draw();
    };
    OnUndo = [this](void *) {
        rubber_->Erase();
        // Undo with no corners stays at zero, and the index count_ then goes back to following the
        // pointer.
        if (count_ > 0) --count_;
        TVyPoint p;
        CmdLine->GetSnappedPoint(p);
        rubber_->SetPointFrom(count_, p);
        rubber_->Draw();
        SetCaption(QString::fromLatin1(kPrompt));
    };
    OnKeyPress = [this](void *, QChar &key) {
        if (key == QChar(u'\r')) {
            key = QChar();
            Enter();
        } else if (key == QChar(0x1B)) {
            key = QChar();
            rubber_->Erase();
            Finished = true;
        }
    };
    OnSuspendOperation = [this](void *) { rubber_->Erase(); };
    OnContinueOperation = [this](void *) { rubber_->Draw(); };
    OnPaint = [this](void *sender, QPainter &canvas) { rubber_->Paint(sender, canvas); };
}

TSetPolygonClipAreaAction::~TSetPolygonClipAreaAction() = default;

void TSetPolygonClipAreaAction::Enter()
{
    // Two corners or fewer cannot enclose an area; an error box is shown and the action keeps
    // collecting corners.
    if (count_ <= 2) {
        ShowErrorBox(QString::fromLatin1(SNeedMorePoints));
        return;
    }
    try {
        Apply();
    } catch (const std::exception &e) {
        ShowErrorBox(e);
    }
    // The action ends even when Apply threw, once the error has been shown.
    Finished = true;
}

void TSetPolygonClipAreaAction::Apply()
{
    rubber_->Erase();
    TVyVector &v = rubber_->Points();
    // The corners entered; the point following the pointer (and any left
    // behind by undo) goes, and the ring is closed.
    v.SetCount(count_);
    // The ring closes only when needed. Corners (0,0), (4,0), (4,3) get (0,0) appended to make
    // four points, and a last click exactly on the first corner adds nothing.
    const TVyPoint first = v[0], last = v[count_ - 1];
    if (first.X != last.X || first.Y != last.Y) v.AddPoint(first);
    TVyBaseDrawBox *view = CmdLine->ActiveDrawBox();
    TVyBaseGIS *gis = view ? view->GIS() : nullptr;
    // With no GIS the method returns without storing anything, and Enter still finishes the
    // action.
    if (!gis) return;
    gis->ClipPolygonalArea().Assign(v);
    if (TVyBaseMapInfo *info = gis->MapInfo()) {
        info->SetIsAreaClipped(true);
        // The map info keeps the polygon's extension as the clipped rectangle next to the polygon
        // itself.
        info->SetAreaClipped(v.Extension());
        info->SetClipAreaKind(1);
    }
    // Only the active view repaints here, unlike the rectangular action, which repaints every
    // view.
    view->Repaint();
    if (gis->OnClippedAreaChanged) gis->OnClippedAreaChanged(gis);
}
