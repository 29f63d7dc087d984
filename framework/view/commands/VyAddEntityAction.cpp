/*
 * Runs the drawing of one entity on the command line. Points come from snapped clicks, a
 * rubber-band copy follows the cursor, and the finished entity goes to the current layer. One
 * shared pointer, read by EntityUnderConstruction, names the entity being built; each action sets
 * it on creation and clears it only while it still names its own entity. count_ is the number of
 * entered points and also the index of the rubber point that PlaceRubberPoint keeps under the
 * cursor. TAddPolyEntityAction starts from an empty growing vector and changes only the prompt.
 */
#include "framework/view/commands/VyAddEntityAction.h"

#include <QApplication>
#include <QClipboard>
#include <QPainter>

#include <cmath>

#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/system/VyCursors.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/view/command/VyCmdLine.h"
#include "framework/view/commands/VyCommandTable.h"
#include "framework/view/control/VyBaseDrawBox.h"

namespace {

TVyEntity *&UnderConstruction()
{
    // One pointer for the whole program, shared by every creation action.
    static TVyEntity *entity = nullptr;
    return entity;
}

bool IsValidPoint(const TVyPoint &p)
{
    return !(p.X == InvalidPoint.X && p.Y == InvalidPoint.Y);
}

}  // namespace

void DrawRubberEntityOn(TVyBaseDrawBox &view, QPainter &canvas, TVyEntity &entity)
{
    // The view colour is read with red in the low byte. XOR with 0x0000FF in XOR drawing mode
    // gives red over the background: on white 0xFFFFFF the pen is 0xFFFF00 (cyan), and cyan XOR
    // white is red.
    const uint32_t c = 0x0000FF ^ (view.Color() & 0xFFFFFF);
    canvas.save();
    canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    canvas.setPen(QPen(QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)), 0));
    canvas.setBrush(Qt::NoBrush);
    entity.Draw(view.Grapher(), canvas, view.VisibleWindow(), dmRubberPen, nullptr);
    canvas.restore();
}

TVyEntity *EntityUnderConstruction()
{
    return UnderConstruction();
}

TAddEntityAction::TAddEntityAction(TVyCmdLine *cmdLine, QPoint defaultSize,
                                   std::unique_ptr<TVyEntity> entity)
    : TVyAction(cmdLine), entity_(std::move(entity)), defaultSize_(defaultSize)
{
    // A non-zero default size sets the ratio of the second point's offsets (see PlaceRubberPoint).
    fixedSize_ = defaultSize.x() != 0 || defaultSize.y() != 0;
    CanDoOsnap = true;
    CanDoAccuDraw = true;
    MouseDrawElements = cmdLine && cmdLine->UseFullViewCursor
                            ? TVyMouseDrawElements{mdCursorFrame, mdFullViewCursor}
                            : TVyMouseDrawElements{mdCursor};
    Cursor = crDrawCross;
    WaitingForPoint = true;
    const TVyEntityID kind = entity_->EntityID();
    // Single-point kinds show their rubber band before any point is entered.
    drawnFromStart_ = kind == idPoint || kind == idPlace || kind == idBlockInsert;
    if (TVyPenTool *pen = entity_->PenTool()) pen->Width = GlobalPreferences().DefaultPen.Width;
    UnderConstruction() = entity_.get();
    Caption = QStringLiteral("First point : ");
    if (cmdLine) cmdLine->RefreshDrawBoxes();

    OnMouseDown = [this](void *, Qt::MouseButton button, Qt::KeyboardModifiers shift, int, int,
                         double, double) {
        if (!entity_) return;
        if (button != Qt::LeftButton) {
            Enter();
            return;
        }
        TVyPoint p;
        CmdLine->GetSnappedPoint(p);
        EnterPoint(p, shift);
    };
    OnMouseMove = [this](void *, Qt::KeyboardModifiers, int, int, double, double) {
        if (!entity_) return;
        TVyPoint p;
        CmdLine->GetSnappedPoint(p);
        PlaceRubberPoint(p);
        SetRubberShown(count_ > 0 || drawnFromStart_);
        // No point entered yet, so the status line is cleared.
        if (count_ == 0) CmdLine->StatusMessage(QString());
    };
    OnKeyPress = [this](void *, QChar &key) {
        // Enter is consumed only by a growing entity; for other entities the key is left for the
        // command line. Esc is always consumed.
        if (key == QChar(u'\r')) {
            if (entity_ && CanGrow()) {
                Enter();
                key = QChar();
            }
        } else if (key == QChar(0x1B)) {
            Escape();
            key = QChar();
        }
    };
    OnPaint = [this](void *sender, QPainter &canvas) {
        if (!rubberShown_ || !entity_) return;
        DrawRubberEntityOn(*static_cast<TVyBaseDrawBox *>(sender), canvas, *entity_);
    };
    // A refresh erases the band while the action is suspended and redraws it on return.
    OnSuspendOperation = [this](void *) {
        if (rubberShown_ && CmdLine) CmdLine->RefreshDrawBoxes();
    };
    OnContinueOperation = [this](void *) {
        if (CmdLine) CmdLine->RefreshDrawBoxes();
    };
}

TAddEntityAction::~TAddEntityAction()
{
    if (UnderConstruction() == entity_.get()) UnderConstruction() = nullptr;
}

QString TAddEntityAction::Prompt() const
{
    return count_ == 0 ? QStringLiteral("First point : ") : QStringLiteral("Next point : ");
}

bool TAddEntityAction::CanGrow() const
{
    return entity_ && entity_->Points().CanGrow;
}

void TAddEntityAction::PlaceRubberPoint(const TVyPoint &p)
{
    TVyVector &v = entity_->Points();
    if (!v.CanGrow) {
        // Every slot not yet entered is set to p, so a fixed-size entity collapses its unentered
        // points onto the cursor.
        for (int i = count_; i < v.Capacity(); ++i) v.PutPoint(i, p);
    } else {
        const int n = v.Count();
        v.PutPoint(count_, p);
        for (int i = count_ + 1; i < n; ++i) v.PutPoint(i, p);
    }
    // Example: default size 4 x 3, first point (0, 0), cursor (8, 5). The second point becomes (8,
    // 0 + 8 * 3 / 4) = (8, 6); with the cursor below the first point the offset is negated.
    if (fixedSize_ && count_ == 1 && v.Count() >= 2 && defaultSize_.x() != 0) {
        const TVyPoint first = v[0];
        const double s = first.Y > p.Y ? -1.0 : 1.0;
        v.PutPoint(
            1, {p.X, first.Y + s * std::abs(p.X - first.X) * defaultSize_.y() / defaultSize_.x()});
    }
    // The first move gives the action a point to show, so it no longer waits.
    if (count_ == 0) WaitingForPoint = false;
}

void TAddEntityAction::EnterPoint(const TVyPoint &p, Qt::KeyboardModifiers shift)
{
    PlaceRubberPoint(p);
    TVyVector &v = entity_->Points();
    // A growing vector always takes the point, while a fixed one completes on its last slot. With
    // capacity 2, the first click makes count_ 1 and the second completes the entity.
    if (v.CanGrow || count_ < v.Capacity() - 1) {
        ++count_;
        // Holding Alt copies the points as text to the clipboard.
        if (shift.testFlag(Qt::AltModifier))
            if (QClipboard *clip = QApplication::clipboard()) clip->setText(v.AsString());
        UpdatePrompt();
        SetRubberShown(true);
    } else {
        SetRubberShown(false);
        Complete();
        Finished = true;
    }
}

void TAddEntityAction::Enter()
{
    if (!entity_ || !CanGrow()) return;
    // A growing entity needs two entered points. SetCount then cuts off the rubber point before
    // the entity is added.
    if (count_ < 2) {
        ShowMessageBox(QString::fromLatin1(SNeedMorePoints), QStringLiteral("Error"),
                       MB_OK | MB_ICONERROR);
        return;
    }
    SetRubberShown(false);
    entity_->Points().SetCount(count_);
    Complete();
    Finished = true;
}

void TAddEntityAction::Escape()
{
    SetRubberShown(false);
    if (!entity_) {
        Finished = true;
        return;
    }
    // A rectangle is dropped whole rather than stepped back, as is any entity with no point
    // entered.
    if (count_ == 0 || entity_->EntityID() == idRectangle) {
        if (UnderConstruction() == entity_.get()) UnderConstruction() = nullptr;
        entity_.reset();
        Finished = true;
        return;
    }
    --count_;
    TVyVector &v = entity_->Points();
    // Only a growing vector is shortened; a fixed one keeps its slots, and PlaceRubberPoint
    // refills them.
    if (v.CanGrow) v.SetCount(count_);
    LastPoint = count_ > 0 ? v[count_ - 1] : InvalidPoint;
    if (IsValidPoint(CmdLine->CurrentPoint)) PlaceRubberPoint(CmdLine->CurrentPoint);
    UpdatePrompt();
    SetRubberShown(count_ > 0 || drawnFromStart_);
}

void TAddEntityAction::Complete()
{
    if (!entity_ || !CmdLine) return;
    TVyEntity *raw = entity_.get();
    // When the call takes the entity, entity_ is left empty. The shared pointer is then cleared so
    // it does not name an entity the action no longer holds.
    AddEntityToCurrentLayer(*CmdLine, entity_);
    if (!entity_ && UnderConstruction() == raw) UnderConstruction() = nullptr;
}

void TAddEntityAction::SetRubberShown(bool shown)
{
    // Hiding twice is skipped, but showing always redraws, since the points may have moved since
    // the last show.
    if (shown == rubberShown_ && !shown) return;
    rubberShown_ = shown;
    if (CmdLine) CmdLine->DrawRubberEntity(entity_.get());
}

// ---------------------------------------------------------------------------

namespace {

std::unique_ptr<TVyEntity> NewPolyEntity(TVyEntityID kind)
{
    if (kind == idPolygon) return std::make_unique<TVyPolygon>(100, true);
    return std::make_unique<TVyPolyLine>(100, true);
}

}  // namespace

TAddPolyEntityAction::TAddPolyEntityAction(TVyCmdLine *cmdLine, TVyEntityID kind)
    : TAddEntityAction(cmdLine, QPoint(), NewPolyEntity(kind))
{
    // The points are cleared so that count_ 0 matches an empty vector.
    entity_->Points().Clear();
    Caption = Prompt();
}

QString TAddPolyEntityAction::Prompt() const
{
    return count_ == 0 ? QStringLiteral("First point : ")
                       : QStringLiteral("Specify next point or [Arc] : ");
}
