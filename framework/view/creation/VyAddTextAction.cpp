/*
 * Drives the placing of TrueType texts: the editor link builds a pending text, mouse moves carry
 * it to the snapped cursor, and a left click stores it on the current layer, after which a fresh
 * text is built for the next click. In modes 2 and 3 each location click is preceded by a pivot
 * click; the pivot is handed to the editor before the text is rebuilt. The editor's change
 * callback either rebuilds the pending text at its old spot or, once the window is closed, ends
 * the action. The mouse handlers check EditorGone first, and shown_ decides whether OnPaint draws
 * the preview.
 */
#include "framework/view/creation/VyAddTextAction.h"

#include <QLocale>
#include <QPainter>

#include <cmath>

#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyTrueTypeText.h"
#include "framework/model/system/VyCursors.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/view/accudraw/VyAccuDraw.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/commandtable/VyAddEntityAction.h"
#include "framework/view/commandtable/VyCommandTable.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/creation/VyTextInputHooks.h"

namespace {

QString LocationPrompt()
{
    return QStringLiteral("Define location of text");
}

QString PivotPrompt()
{
    return QStringLiteral("Define pivot point");
}

}  // namespace

// Any mode above 3 is taken as 0, so mode_ always lies in 0..3.
TAddTextAction::TAddTextAction(TVyCmdLine *cmdLine, uint8_t mode,
                               std::unique_ptr<TVyTextEditorLink> editor)
    : TVyAction(cmdLine), mode_(mode > 3 ? 0 : mode), editor_(std::move(editor))
{
    CanDoOsnap = true;
    CanDoAccuDraw = true;
    MouseDrawElements = {mdCursorFrame, mdFullViewCursor};
    Cursor = crDrawCross;
    // Modes 2 and 3 start by asking for the pivot point.
    pivotPending_ = mode_ == 2 || mode_ == 3;
    Caption = pivotPending_ ? PivotPrompt() : LocationPrompt();
    if (!GlobalPreferences().ShowTexts && cmdLine)
        cmdLine->StatusMessage(
            QStringLiteral("Text is invisible !\r\nThe inserted text will be invisible"));
    if (editor_) editor_->OnChange = [this] { EditorChanged(); };
    // Building the text here means one exists before the first mouse move.
    Rebuild();

    // Moves the pending text's first point to the snapped cursor and reports its height, which is
    // SizeToWorld of the font height made positive and then converted to points, both shown with
    // two decimals in the default locale; with no font tool both values are 0.
    OnMouseMove = [this](void *, Qt::KeyboardModifiers, int, int, double, double) {
        if (EditorGone() || !text_) return;
        TVyPoint p;
        CmdLine->GetSnappedPoint(p);
        text_->Points().PutPoint(0, p);
        text_->UpdateExtension();
        shown_ = true;
        if (TVyBaseDrawBox *view = CmdLine->ActiveDrawBox()) {
            TVyFontTool *font = text_->FontTool();
            const double units = font ? std::abs(view->Grapher().SizeToWorld(font->Height)) : 0;
            const double points = view->Grapher().WorldToPoints(units);
            const QLocale user;
            CmdLine->StatusMessage(
                QStringLiteral("Height: %1 Points; %2 units")
                    .arg(user.toString(points, 'f', 2), user.toString(units, 'f', 2)));
        }
        Refresh();
    };
    OnMouseDown = [this](void *, Qt::MouseButton button, Qt::KeyboardModifiers, int, int, double,
                         double) {
        if (button != Qt::LeftButton || EditorGone()) return;
        TVyPoint p;
        CmdLine->GetSnappedPoint(p);
        // Pivot click: the text is built anew after the editor gets the pivot, and it starts at
        // the pivot until the next move.
        if (pivotPending_) {
            pivotPending_ = false;
            SetCaption(LocationPrompt());
            editor_->SetPivot(p);
            text_.reset();
            Rebuild();
            if (text_) text_->Points().PutPoint(0, p);
            CmdLine->AccuDraw().RotateToSegment(p, p, false);
            return;
        }
        // Location click: the text is handed over as a TVyEntity, which leaves text_ empty, and
        // the preview is hidden until the cursor moves again.
        if (text_) {
            text_->Points().PutPoint(0, p);
            CmdLine->AccuDraw().RotateToSegment(p, p, false);
            shown_ = false;
            std::unique_ptr<TVyEntity> entity = std::move(text_);
            AddEntityToCurrentLayer(*CmdLine, entity);
        }
        if (mode_ == 2 || mode_ == 3) {
            pivotPending_ = true;
            SetCaption(PivotPrompt());
        } else {
            SetCaption(LocationPrompt());
        }
        // The pivot is cleared before the next text is built.
        editor_->SetPivot(InvalidPoint);
        text_.reset();
        Rebuild();
    };
    // Escape ends the command in modes 0 and 1, or while a pivot is awaited; during the location
    // step of modes 2 and 3 it only goes back to the pivot step. The key is blanked after use.
    OnKeyPress = [this](void *, QChar &key) {
        if (key != QChar(0x1B)) return;
        key = QChar();
        if (mode_ < 2 || pivotPending_) {
            Finished = true;
        } else {
            pivotPending_ = true;
            SetCaption(PivotPrompt());
            editor_->SetPivot(InvalidPoint);
            text_.reset();
            Rebuild();
        }
        shown_ = false;
        Refresh();
    };
    OnPaint = [this](void *sender, QPainter &canvas) {
        if (shown_ && text_ && !Finished)
            DrawRubberEntityOn(*static_cast<TVyBaseDrawBox *>(sender), canvas, *text_);
    };
    OnSuspendOperation = [this](void *) { Refresh(); };
    OnContinueOperation = [this](void *) { Refresh(); };
}

// shown_ is cleared first so the last repaint draws no preview.
TAddTextAction::~TAddTextAction()
{
    shown_ = false;
    if (CmdLine) CmdLine->RefreshDrawBoxes();
}

// A missing editor counts as gone too.
bool TAddTextAction::EditorGone()
{
    if (editor_ && !editor_->Closed()) return false;
    Finished = true;
    shown_ = false;
    return true;
}

// Only builds when no text is pending, so callers reset text_ first to get a new one.
void TAddTextAction::Rebuild()
{
    if (!text_ && editor_ && !editor_->Closed()) text_ = editor_->BuildText();
}

void TAddTextAction::EditorChanged()
{
    // Pop frees this action, so nothing may touch members after it; the return follows at once.
    if (EditorGone()) {
        if (CmdLine && CmdLine->ActiveDrawBox() && CmdLine->CurrentAction() == this)
            CmdLine->Pop();  // frees this action
        else
            Refresh();
        return;
    }
    // The placement survives the rebuild: a text at (5, 7) is rebuilt and put back at (5, 7).
    const bool placed = text_ != nullptr && text_->Points().Count() > 0;
    const TVyPoint at = placed ? text_->Points()[0] : TVyPoint{0, 0};
    text_.reset();
    Rebuild();
    if (text_ && placed) {
        text_->Points().PutPoint(0, at);
        text_->UpdateExtension();
    }
    Refresh();
}

void TAddTextAction::Refresh()
{
    if (CmdLine) CmdLine->RefreshDrawBoxes();
}
