/*
 * Lets the user set a rectangular clip area from two corners, given as two clicks, as a drag of at
 * least kDragPixels in both directions, or as one click followed by Enter at the pointer. The
 * constructor installs every handler. Mouse down fixes corner 0 and remembers its pixel position,
 * mouse move keeps the free corner of the rubber rectangle on the pointer, and mouse up tells a
 * drag from a click. Apply normalizes the two corners into the map info's clip rectangle,
 * repaints, notifies and sets Finished, so the command line pops the action once the handler
 * returns.
 */
#include "framework/view/clipping/VySetClipAreaAction.h"

#include <algorithm>
#include <cstdlib>

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/map/VyBaseMapInfo.h"
#include "framework/model/system/VyCursors.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/rubber/VyRubberShape.h"

namespace {

// A drag shorter than this in either direction is a click.
constexpr int kDragPixels = 6;

}  // namespace

// The rubber rectangle holds two points: index 0 is the first corner and index 1 follows the
// pointer.
TSetClipAreaAction::TSetClipAreaAction(TVyCmdLine *cmdLine)
    : TVyAction(cmdLine),
      rubber_(std::make_unique<TVyRubberShape>(cmdLine, std::make_unique<TVyRectangle>(2, false)))
{
    Cursor = crZoomIn;
    CanDoOsnap = true;
    CanDoAccuDraw = true;
    CanBeSuspended = true;
    WaitingForPoint = true;
    MouseDrawElements = TVyMouseDrawElements{mdCursorFrame, mdFullViewCursor};
    Caption = QStringLiteral("First corner");

    OnMouseDown = [this](void *, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y,
                         double, double) {
        // Any other button behaves like Enter through the action's own key handler: after the
        // first corner it applies at the pointer, and before it the action ends unchanged.
        if (button != Qt::LeftButton) {
            QChar enter(u'\r');
            OnKeyPress(this, enter);
            return;
        }
        // count_ is 0 or 1, so the first click writes corner 0 and the second click writes corner
        // 1 before Apply.
        SetCorner(count_, CmdLine->CurrentPoint);
        if (count_ == 0) {
            // Kept in pixels so that OnMouseUp can measure the drag in screen distance, whatever
            // the zoom.
            firstDevice_ = QPoint(x, y);
            count_ = 1;
            SetCaption(QStringLiteral("other corner"));
            rubber_->Draw();
            return;
        }
        Apply();
    };
    OnMouseMove = [this](void *, Qt::KeyboardModifiers, int, int, double, double) {
        rubber_->Erase();
        SetCorner(count_, CmdLine->CurrentPoint);
        // Before the first click, corner 0 follows the pointer but nothing is drawn.
        if (count_ > 0) rubber_->Draw();
    };
    OnMouseUp = [this](void *, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y, double,
                       double) {
        if (count_ != 1) return;
        // Both axes must move at least 6 pixels. For example, a press at (100,100) and a release
        // at (110,103) has dy = 3, so it counts as a click and the action waits for a second
        // click.
        if (std::abs(x - firstDevice_.x()) >= kDragPixels &&
            std::abs(y - firstDevice_.y()) >= kDragPixels) {
            // The command line sets CurrentPoint to the release position before it calls
            // OnMouseUp, so corner 1 is where the drag ended.
            SetCorner(1, CmdLine->CurrentPoint);
            Apply();
        }
    };
    OnKeyPress = [this](void *, QChar &key) {
        // Esc consumes the key and ends the action without touching the map's clip settings.
        if (key == QChar(0x1B)) {
            key = QChar();
            rubber_->Erase();
            Finished = true;
        } else if (key == QChar(u'\r')) {
            key = QChar();
            // Enter after the first corner takes the pointer as the other
            // one; before it there is no rectangle and nothing changes.
            if (count_ == 1)
                Apply();
            else {
                rubber_->Erase();
                Finished = true;
            }
        }
    };
    OnSuspendOperation = [this](void *) { rubber_->Erase(); };
    OnContinueOperation = [this](void *) {
        if (count_ > 0) rubber_->Draw();
    };
    OnPaint = [this](void *sender, QPainter &canvas) { rubber_->Paint(sender, canvas); };
}

TSetClipAreaAction::~TSetClipAreaAction()
{
    Caption.clear();
}

void TSetClipAreaAction::SetCorner(int k, const TVyPoint &p)
{
    rubber_->SetPointFrom(k, p);
    // Fixing corner 0 clears WaitingForPoint, which stops an empty Enter in the edit from typing
    // the last clicked point.
    if (k == 0) WaitingForPoint = false;
}

void TSetClipAreaAction::Apply()
{
    rubber_->Erase();
    const TVyVector &v = rubber_->Points();
    const TVyPoint a = v[0], b = v[1];
    // The corners are normalized whatever the order they were given in. For example, a = (5,8) and
    // b = (2,10) give r = (2,8)-(5,10).
    const TVyRect r{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
    TVyBaseDrawBox *view = CmdLine->ActiveDrawBox();
    TVyBaseGIS *gis = view ? view->GIS() : nullptr;
    // Without an active view, GIS or map info, no clip is stored, but the views still repaint, the
    // callback fires and the action finishes.
    if (gis && gis->MapInfo()) {
        TVyBaseMapInfo &info = *gis->MapInfo();
        info.SetIsAreaClipped(true);
        info.SetAreaClipped(r);
        // Kind 0 marks a rectangular clip; the polygon clip action stores kind 1 together with a
        // polygon.
        info.SetClipAreaKind(0);
    }
    // Every served view repaints, not just the active one.
    CmdLine->RepaintDrawBoxes();
    if (gis && gis->OnClippedAreaChanged) gis->OnClippedAreaChanged(gis);
    Finished = true;
}
