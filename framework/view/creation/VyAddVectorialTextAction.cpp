/*
 * Creates a vector text from a rectangular frame. The first click fixes one corner and later moves
 * drag the other. A second click, a dragged release or Enter then asks for the text with
 * EditVectorialText and stores it on the current layer. Place writes the point into every corner
 * from count_ onward, so both corners follow the cursor before the first click and only the second
 * one after it. CreateText takes the frame's min and max bounds and builds either a justified text
 * inside them or a fitted text stretched to them. A cancelled or empty dialog keeps the action
 * running after a click, but Enter ends it either way.
 */
#include "framework/view/creation/VyAddVectorialTextAction.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyFittedVectorText.h"
#include "framework/model/entities/VyJustifVectorText.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/system/VyCursors.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/view/accudraw/VyAccuDraw.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/commandtable/VyAddEntityAction.h"
#include "framework/view/commandtable/VyCommandTable.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/creation/VyTextInputHooks.h"

namespace {

// Both coordinates must equal InvalidPoint exactly for a point to count as invalid.
bool IsValidPoint(const TVyPoint &p)
{
    return !(p.X == InvalidPoint.X && p.Y == InvalidPoint.Y);
}

}  // namespace

TAddVectorialTextAction::TAddVectorialTextAction(TVyCmdLine *cmdLine, bool justified, uint8_t style)
    : TVyAction(cmdLine), frame_(std::make_unique<TVyRectangle>(2, false)), justified_(justified),
      style_(style)
{
    // Both corners start invalid, so nothing is drawn before a point is placed.
    frame_->Points().PutPoint(0, InvalidPoint);
    frame_->Points().PutPoint(1, InvalidPoint);
    CanDoOsnap = true;
    CanDoAccuDraw = true;
    MouseDrawElements = {mdCursorFrame, mdFullViewCursor};
    Cursor = crDrawCross;
    // Cleared by Place on the first point placed while no corner is fixed.
    WaitingForPoint = true;
    Caption = QStringLiteral("Define area. First corner:");

    OnMouseDown = [this](void *, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y,
                         double, double) {
        if (button != Qt::LeftButton) return;
        TVyPoint p;
        CmdLine->GetSnappedPoint(p);
        Place(p);
        // First click: the corner is kept and the press position is saved to measure a drag.
        if (count_ == 0) {
            down_ = {x, y};
            CmdLine->AccuDraw().RotateToSegment(p, p, false);
            count_ = 1;
            SetCaption(QStringLiteral("Define area. Other corner:"));
            Refresh();
            return;
        }
        if (CreateText()) Finished = true;
        Refresh();
    };
    OnMouseUp = [this](void *, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y, double,
                       double) {
        // A release at least 6 px across and more than 5 px down from the press counts as a drag:
        // a press at (100, 100) and a release at (106, 106) make the text, while a release at
        // (106, 105) does not.
        if (button != Qt::LeftButton || count_ != 1 || Finished) return;
        // A dragged frame makes the text at once.
        if (std::abs(x - down_.x()) >= 6 && std::abs(y - down_.y()) > 5) {
            TVyPoint p;
            CmdLine->GetSnappedPoint(p);
            Place(p);
            if (CreateText()) Finished = true;
            Refresh();
        }
    };
    OnMouseMove = [this](void *, Qt::KeyboardModifiers, int, int, double, double) {
        // Enter only makes a text once the cursor has moved.
        moved_ = true;
        TVyPoint p;
        CmdLine->GetSnappedPoint(p);
        Place(p);
        Refresh();
    };
    OnKeyPress = [this](void *, QChar &key) {
        if (key == QChar(0x1B)) {
            Finished = true;
            key = QChar();
        } else if (key == QChar(u'\r')) {
            // Enter makes the text of the frame drawn so far, whatever the
            // dialog answers.
            if (moved_ && count_ == 1) CreateText();
            Finished = true;
            key = QChar();
        }
        Refresh();
    };
    OnPaint = [this](void *sender, QPainter &canvas) {
        // Drawn only after the first corner is fixed and while it is valid.
        if (Finished || count_ == 0 || !IsValidPoint(frame_->Points()[0])) return;
        DrawRubberEntityOn(*static_cast<TVyBaseDrawBox *>(sender), canvas, *frame_);
    };
    OnSuspendOperation = [this](void *) { Refresh(); };
    OnContinueOperation = [this](void *) { Refresh(); };
}

TAddVectorialTextAction::~TAddVectorialTextAction() = default;

// With count_ 0 both corners take p; with count_ 1 only corner 1 does. count_ never exceeds 1, so
// corner 0 stays fixed.
void TAddVectorialTextAction::Place(const TVyPoint &p)
{
    TVyVector &v = frame_->Points();
    for (int i = count_; i < 2; ++i) v.PutPoint(i, p);
    if (count_ == 0) WaitingForPoint = false;
}

bool TAddVectorialTextAction::CreateText()
{
    const TVyVector &v = frame_->Points();
    // Corners (10, 20) and (4, 8) give x1 4, x2 10, y1 8, y2 20, so the width is 6 and the height
    // 12.
    const double x1 = std::min(v[0].X, v[1].X), x2 = std::max(v[0].X, v[1].X);
    const double y1 = std::min(v[0].Y, v[1].Y), y2 = std::max(v[0].Y, v[1].Y);
    const double width = x2 - x1, height = y2 - y1;

    TVyVectorialTextInput input;
    input.Justified = justified_;
    // A justified text's line height defaults to the preferences font height, converted with the
    // active view's grapher; with no view the raw value is used.
    if (justified_) {
        TVyBaseDrawBox *view = CmdLine->ActiveDrawBox();
        const double h = GlobalPreferences().DefaultFont.Height;
        input.Height = view ? view->Grapher().SizeToWorld(h) : h;
    }
    // Nothing is stored when the dialog is cancelled or returns no text.
    if (!EditVectorialText(input) || input.Text.isEmpty()) return false;

    std::unique_ptr<TVyEntity> text;
    if (justified_) {
        auto t = std::make_unique<TVyJustifVectorText>(TVyRect{x1, y1, x2, y2}, input.Text,
                                                       input.Height);
        t->SetLineSpacing(input.LineSpacing);
        t->SetCharSpacing(input.CharSpacing);
        // Alignments are clamped to 0..2, so 5 becomes 2 and -1 becomes 0.
        t->SetHorzJustif(uint8_t(std::clamp(input.HorzAlign, 0, 2)));
        t->SetVertJustif(uint8_t(std::clamp(input.VertAlign, 0, 2)));
        text = std::move(t);
    } else {
        // The fitted text starts at (x1, y2) and takes the frame's height and width; style_ is
        // used only here.
        auto t =
            std::make_unique<TVyFittedVectorText>(TVyPoint{x1, y2}, input.Text, height, width, 0);
        t->SetLineSpacing(input.LineSpacing);
        t->SetCharSpacing(input.CharSpacing);
        t->SetFrameStyle(style_);
        const TVyVector &p = t->Points();
        // The anchor sits midway between points 0 and 2, lowered by a quarter of the height: p0
        // (0, 0), p2 (10, 4) and height 4 give (5, 1).
        if (p.Count() >= 3)
            t->SetAnchor({(p[0].X + p[2].X) / 2, (p[0].Y + p[2].Y) / 2 - height / 4});
        text = std::move(t);
    }
    AddEntityToCurrentLayer(*CmdLine, text);
    return true;
}

void TAddVectorialTextAction::Refresh()
{
    if (CmdLine) CmdLine->RefreshDrawBoxes();
}
