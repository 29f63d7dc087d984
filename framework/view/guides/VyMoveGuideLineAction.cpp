/*
 * Lets the user pick a guideline of the active view's map and drag it to a new place. While no
 * move is under way, each mouse move runs HitTest, which lays the two-point rubber line over each
 * guideline inside the visible window in turn and checks the pointer against it with the aperture
 * from the preferences; a hit records kind_ and index_ and sets over_. A left press on a hit sets
 * moving_, after which the rubber follows the pointer, and the release calls Drop, which either
 * writes the pointer's coordinate into the list or deletes the entry.
 */
#include "framework/view/guides/VyMoveGuideLineAction.h"

#include <QCursor>

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/system/VyCursors.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/commandtable/VyCommandTable.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/guides/VyGuideLineAction.h"
#include "framework/view/rubber/VyRubberShape.h"

namespace {

const char *const kSelectPrompt = "Select the guideline to move";
const char *const kMovePrompt = "Move the guideline to its new position";

}  // namespace

TMoveGuideLineAction::TMoveGuideLineAction(TVyCmdLine *cmdLine)
    : TVyAction(cmdLine),
      rubber_(std::make_unique<TVyRubberShape>(cmdLine, std::make_unique<TVyPolyLine>(2, false)))
{
    Cursor = crHandPoint;
    Caption = QString::fromLatin1(kSelectPrompt);

    OnMouseMove = [this](void *, Qt::KeyboardModifiers, int, int, double, double) {
        // While moving, the rubber is erased before its points change so that the old line's image
        // is removed; otherwise the pointer is hit-tested again.
        if (moving_) {
            rubber_->Erase();
            Place(kind_, CmdLine->CurrentPoint);
            rubber_->Draw();
            return;
        }
        HitTest();
    };
    OnMouseDown = [this](void *, Qt::MouseButton button, Qt::KeyboardModifiers, int, int, double,
                         double) {
        // Only a left press while over a guideline starts a move; over_ is cleared once the move
        // begins.
        if (button != Qt::LeftButton || !over_) return;
        moving_ = true;
        over_ = false;
        SetCaption(QString::fromLatin1(kMovePrompt));
    };
    OnMouseUp = [this](void *, Qt::MouseButton, Qt::KeyboardModifiers, int, int, double, double) {
        if (moving_) Drop();
    };
    OnKeyPress = [this](void *, QChar &key) {
        // Only Escape (0x1B) is handled: the key is cleared in place, the rubber is erased and the
        // action finishes with no guideline changed.
        if (key != QChar(0x1B)) return;
        key = QChar();
        rubber_->Erase();
        Finished = true;
    };
    // The rubber is hidden while the operation is suspended, and on continuing it is drawn again
    // only during a move.
    OnSuspendOperation = [this](void *) { rubber_->Erase(); };
    OnContinueOperation = [this](void *) {
        if (moving_) rubber_->Draw();
    };
    OnPaint = [this](void *sender, QPainter &canvas) { rubber_->Paint(sender, canvas); };
}

TMoveGuideLineAction::~TMoveGuideLineAction() = default;

// Sets the rubber's two points to the guideline through p across the active view's visible window;
// with no active view the points are left as they were.
void TMoveGuideLineAction::Place(int kind, const TVyPoint &p)
{
    TVyBaseDrawBox *view = CmdLine->ActiveDrawBox();
    if (!view) return;
    TVyPoint a, b;
    GuideLineAcross(*view, kind, p, a, b);
    rubber_->Points().PutPoint(0, a);
    rubber_->Points().PutPoint(1, b);
}

void TMoveGuideLineAction::HitTest()
{
    over_ = false;
    TVyBaseDrawBox *view = CmdLine->ActiveDrawBox();
    TVyBaseGIS *gis = view ? view->GIS() : nullptr;
    if (!gis) return;
    const TVyRect w = view->VisibleWindow();
    const TVyPoint at = CmdLine->CurrentPoint;
    const int aperture = GlobalPreferences().Aperture;
    // take scans one list: for kind 0 the stored value is a Y, and for kind 1 it is an X. Values
    // outside the visible window are skipped. The rubber serves as the probe shape, so after a
    // miss it holds the last line tested.
    auto take = [&](int kind, const TVyDoubleList &list) {
        for (int i = 0; i < list.Count(); ++i) {
            const double value = list[i];
            const bool inWindow =
                kind == 0 ? w.Y1 <= value && value <= w.Y2 : w.X1 <= value && value <= w.X2;
            if (!inWindow) continue;
            // Only the coordinate that the kind uses matters for a line across the window; the
            // other one is 0.
            Place(kind, kind == 0 ? TVyPoint{0, value} : TVyPoint{value, 0});
            if (!IsPointNearEntity(*CmdLine, aperture, at, rubber_->Entity())) continue;
            over_ = true;
            kind_ = kind;
            index_ = i;
            view->setCursor(kind == 0 ? Qt::SplitVCursor : Qt::SplitHCursor);
            return true;
        }
        return false;
    };
    // A hit in the horizontal list stops the search; the cursor goes back to an arrow only when
    // neither list has a hit.
    if (take(0, gis->HGuidelines) || take(1, gis->VGuidelines)) return;
    view->setCursor(Qt::ArrowCursor);
}

void TMoveGuideLineAction::Drop()
{
    rubber_->Erase();
    TVyBaseDrawBox *view = CmdLine->ActiveDrawBox();
    TVyBaseGIS *gis = view ? view->GIS() : nullptr;
    if (gis) {
        const TVyRect w = view->VisibleWindow();
        const TVyPoint at = CmdLine->CurrentPoint;
        TVyDoubleList &list = kind_ == 0 ? gis->HGuidelines : gis->VGuidelines;
        // For example, a horizontal line dropped at Y 120 in a window spanning Y 0..100 is
        // deleted, while one dropped at Y 40 is stored as 40 at index_.
        const double value = kind_ == 0 ? at.Y : at.X;
        const bool inside =
            kind_ == 0 ? w.Y1 <= value && value <= w.Y2 : w.X1 <= value && value <= w.X2;
        // The list may have changed under the drag (another view's
        // action): an index it no longer has is left alone.
        if (index_ >= 0 && index_ < list.Count()) {
            if (inside)
                list.PutItem(index_, value);
            else
                list.Delete(index_);
        }
    }
    // Every view is repainted because the map's guideline list changed; the action then returns to
    // the select prompt with no guideline taken.
    CmdLine->PaintDrawBoxes();
    SetCaption(QString::fromLatin1(kSelectPrompt));
    moving_ = false;
    over_ = false;
}
