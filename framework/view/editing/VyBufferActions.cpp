/*
 * Implements two-phase rubber input shared by the buffer commands. In phase 0, two clicks give a
 * reference segment whose doubled length becomes distance_. The second click switches to phase 1,
 * seeds the path with the reference start point, and keeps the moving point as a rubber point.
 * count_ counts fixed points, and the vectors hold one extra rubber point at index count_. Every
 * move or click in phase 1 rebuilds buffer_ from path_. Enter, or any non-left click, drops the
 * rubber point and hands the buffer to the subclass's Complete.
 */
#include "framework/view/editing/VyBufferActions.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/spatial/VyBuffer.h"
#include "framework/model/system/VyCursors.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/view/accudraw/VyAccuDraw.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/commandtable/VyAddEntityAction.h"
#include "framework/view/commandtable/VyCommandTable.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/editing/VyEditingRubber.h"
#include "framework/view/tracking/VyAreaSelection.h"

namespace {

const char *const kFirstReference = "Reference length, first point :";
const char *const kSecondReference = "Referenge length, second point :";
const char *const kFromPoint = "From point : ";
const char *const kToPoint = "To point : ";

// Writes p at index and at every later index of the vector's count.
void PutFrom(TVyVector &v, int index, const TVyPoint &p)
{
    // With Count 2 and index 3, the vector grows to 4 and only index 3 is written. With Count 5
    // and index 2, indices 2 to 4 all take p.
    if (v.Count() < index + 1) v.SetCount(index + 1);
    for (int i = index; i < v.Count(); ++i) v.PutPoint(i, p);
}

bool IsValidPoint(const TVyPoint &p)
{
    return !(p.X == InvalidPoint.X && p.Y == InvalidPoint.Y);
}

}  // namespace

TBufferPathAction::TBufferPathAction(TVyCmdLine *cmdLine)
    : TVyAction(cmdLine), reference_(std::make_unique<TVyPolyLine>(2, true)),
      path_(std::make_unique<TVyPolyLine>(2, true)), buffer_(std::make_unique<TVyPolygon>(2, true))
{
    // The entities are built with two points, so they are emptied here to make count_ start from
    // zero.
    reference_->Points().SetCount(0);
    path_->Points().SetCount(0);
    buffer_->Points().SetCount(0);
    CanBeSuspended = false;
    CanDoOsnap = true;
    CanDoAccuDraw = true;
    MouseDrawElements = TVyMouseDrawElements{mdCursorFrame, mdFullViewCursor};
    Cursor = crDrawCross;
    Caption = QString::fromLatin1(kFirstReference);

    OnMouseDown = [this](void *, Qt::MouseButton button, Qt::KeyboardModifiers, int, int, double,
                         double) {
        // Any button other than the left one ends input the same way Enter does.
        if (button != Qt::LeftButton) {
            Enter();
            return;
        }
        TVyPoint p;
        CmdLine->GetSnappedPoint(p);
        Click(p);
    };
    OnMouseMove = [this](void *, Qt::KeyboardModifiers, int, int, double, double) {
        TVyPoint p;
        CmdLine->GetSnappedPoint(p);
        Place(p);
        // The radius shown is the reference length itself, not the doubled distance_. It appears
        // only after the first reference point and only for subclasses whose ShowsRadius returns
        // true.
        if (phase_ == 0 && count_ > 0 && ShowsRadius()) {
            const TVyBaseDrawBox *view = CmdLine->ActiveDrawBox();
            // The decimal count is clamped to 0 to 17 and is 3 when there is no active view.
            const int n = std::clamp(view ? view->NumDecimals : 3, 0, 17);
            const TVyVector &r = reference_->Points();
            CmdLine->StatusMessage(
                QStringLiteral("Radius = %1").arg(QLocale().toString(Dist2D(r[0], r[1]), 'f', n)));
        }
        Refresh();
    };
    OnKeyPress = [this](void *, QChar &key) {
        if (key == QChar(0x1B)) {
            Finished = true;
            Refresh();
            key = QChar();
        } else if (key == QChar(u'\r')) {
            Enter();
            key = QChar();
        }
    };
    OnPaint = [this](void *sender, QPainter &canvas) {
        auto &view = *static_cast<TVyBaseDrawBox *>(sender);
        if (Finished) return;
        if (phase_ == 0) {
            // Nothing is drawn in phase 0 until the first reference point is fixed.
            if (count_ > 0) DrawRubberShape(view, canvas, *reference_, false);
            return;
        }
        DrawRubberShape(view, canvas, *path_, false);
        if (buffer_->Points().Count() > 1) DrawRubberShape(view, canvas, *buffer_, true);
    };
    OnSuspendOperation = [this](void *) { Refresh(); };
    OnContinueOperation = [this](void *) { Refresh(); };
}

TBufferPathAction::~TBufferPathAction() = default;

void TBufferPathAction::Refresh()
{
    if (CmdLine) CmdLine->RefreshDrawBoxes();
}

void TBufferPathAction::Place(const TVyPoint &p)
{
    if (phase_ == 0) {
        // The guard keeps the reference at two points; the second click switches to phase 1 at
        // once.
        if (count_ < 2) PutFrom(reference_->Points(), count_, p);
        return;
    }
    PutFrom(path_->Points(), count_, p);
    RebuildBuffer();
}

void TBufferPathAction::RebuildBuffer()
{
    // Coincident reference points (distance 0), or a path with no fixed point, make the "buffer" a
    // plain copy of the path.
    if (distance_ != 0 && count_ > 0) {
        // This replaces the buffer_ object itself, so an entity reference obtained earlier from
        // Buffer() is not the current buffer.
        buffer_ = CreateBufferPolygon(*path_, 40, distance_);
    } else {
        buffer_->Points().Assign(path_->Points());
    }
    buffer_->UpdateExtension();
}

void TBufferPathAction::Click(const TVyPoint &p)
{
    if (phase_ == 0) {
        Place(p);
        ++count_;
        if (count_ == 1) {
            CmdLine->AccuDraw().RotateToSegment(p, p, false);
            SetCaption(QString::fromLatin1(kSecondReference));
            Refresh();
            return;
        }
        const TVyPoint a = reference_->Points()[0];
        const TVyPoint b = reference_->Points()[1];
        CmdLine->AccuDraw().RotateToSegment(a, b, false);
        // Example: a=(0,0) and b=(3,4) give a length of 5, so distance_ is 10.
        distance_ = 2 * Dist2D(a, b);
        phase_ = 1;
        path_->Points().SetCount(0);
        // The path starts at the reference start a as its one fixed point. Place then sets the
        // rubber point at index 1 to the click point, which is b.
        path_->Points().AddPoint(a);
        count_ = 1;
        Place(p);
        SetCaption(QString::fromLatin1(kFromPoint));
        if (ReaimsAtReferenceStart()) CmdLine->AccuDraw().RotateToSegment(a, a, false);
        Refresh();
        return;
    }
    // The last fixed point is kept so AccuDraw can be aligned with the segment just finished.
    const TVyPoint previous = path_->Points()[count_ - 1];
    Place(p);
    ++count_;
    CmdLine->AccuDraw().RotateToSegment(previous, p, false);
    SetCaption(QString::fromLatin1(kToPoint));
    Refresh();
}

void TBufferPathAction::UndoOperation()
{
    // Undo works only in phase 1. Going from count_ 1 to 0 also removes the seeded start point.
    if (phase_ != 1 || count_ <= 0) return;
    --count_;
    path_->Points().SetCount(count_);
    // The rubber point is placed again at the pointer when the command line knows a valid
    // position.
    if (IsValidPoint(CmdLine->CurrentPoint)) Place(CmdLine->CurrentPoint);
    SetCaption(QString::fromLatin1(count_ > 0 ? kToPoint : kFromPoint));
    Refresh();
}

void TBufferPathAction::Enter()
{
    if (phase_ == 0) {
        Finished = true;
        Refresh();
        return;
    }
    // A path needs at least two fixed points.
    if (count_ <= 1) {
        ShowErrorBox(QString::fromLatin1(SNeedMorePoints));
        return;
    }
    // Trims the trailing rubber point so the final buffer follows only fixed points.
    path_->Points().SetCount(count_);
    RebuildBuffer();
    Refresh();
    Finished = true;
    Complete(std::move(buffer_));
    // Ownership has moved to Complete, so a new polygon keeps buffer_ non-null for Buffer() and
    // later paints.
    buffer_ = std::make_unique<TVyPolygon>(2, true);
}

TBufferSelectAction::TBufferSelectAction(TVyCmdLine *cmdLine) : TBufferPathAction(cmdLine) {}

void TBufferSelectAction::Complete(std::unique_ptr<TVyEntity> buffer)
{
    // The buffer is only used for the selection test and is freed when Complete returns.
    if (TVyBaseDrawBox *view = CmdLine->ActiveDrawBox()) SelectInClosedEntity(*view, *buffer);
    CmdLine->update();
}

TPolygonFromBufferAction::TPolygonFromBufferAction(TVyCmdLine *cmdLine) : TBufferPathAction(cmdLine)
{}

void TPolygonFromBufferAction::Complete(std::unique_ptr<TVyEntity> buffer)
{
    AddEntityToCurrentLayer(*CmdLine, buffer);
    CmdLine->PaintDrawBoxes();
}
