/*
 * Records a freehand stroke into the given entity, which is marked as under construction while it
 * is being drawn. The first left click starts the stroke, and each pointer move after that appends
 * the pointer position as the next vertex. The second click appends one more vertex, thins the
 * vertices with SimplifyStroke and, when enough remain, hands the entity to the current layer.
 * Escape or a first click with another button ends the action; Escape also destroys the entity.
 */
#include "framework/view/creation/VySketchAction.h"

#include <QPainter>

#include <cmath>

#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/system/VyCursors.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/commandtable/VyAddEntityAction.h"
#include "framework/view/commandtable/VyCommandTable.h"
#include "framework/view/control/VyBaseDrawBox.h"

TVyPointArray SimplifyStroke(const TVyPointArray &points)
{
    // With two points or fewer there is no change of direction to test.
    if (points.size() < 3) return points;
    auto direction = [](const TVyPoint &a, const TVyPoint &b) {
        return std::atan2(b.Y - a.Y, b.X - a.X);
    };
    TVyPointArray kept{points[0]};
    TVyPoint reference = points[0];
    // Headings are always measured from the last kept point, so a slow curve is split once it
    // drifts from the first heading.
    double heading = direction(points[0], points[1]);
    for (size_t i = 1; i < points.size(); ++i) {
        // Example: (0,0), (1,0), (2,0), (2,1) keeps (0,0), (2,0) and (2,1), because only (2,1)
        // leaves the heading 0 from (0,0).
        if (direction(reference, points[i]) != heading) {
            reference = points[i - 1];
            kept.push_back(reference);
            heading = direction(points[i - 1], points[i]);
        }
    }
    kept.push_back(points.back());
    TVyPointArray result;
    // Consecutive equal points are dropped, for example a reference that is also the last point.
    for (const TVyPoint &p : kept)
        if (result.empty() || result.back().X != p.X || result.back().Y != p.Y) result.push_back(p);
    return result;
}

TSketchAction::TSketchAction(TVyCmdLine *cmdLine, std::unique_ptr<TVyEntity> entity)
    : TVyAction(cmdLine), entity_(std::move(entity))
{
    CanDoOsnap = false;
    CanDoAccuDraw = false;
    // The cursor drawing depends on the command line's UseFullViewCursor; without a command line,
    // only the plain cursor is drawn.
    MouseDrawElements = cmdLine && cmdLine->UseFullViewCursor
                            ? TVyMouseDrawElements{mdCursorFrame, mdFullViewCursor}
                            : TVyMouseDrawElements{mdCursor};
    // The stroke takes the preferences' default pen width when the entity has a pen tool.
    if (TVyPenTool *pen = entity_->PenTool()) pen->Width = GlobalPreferences().DefaultPen.Width;
    Cursor = crDrawCross;
    WaitingForPoint = true;
    Caption = QStringLiteral("First point : ");
    SetEntityUnderConstruction(entity_.get());
    if (cmdLine) cmdLine->RefreshDrawBoxes();

    OnMouseDown = [this](void *, Qt::MouseButton button, Qt::KeyboardModifiers, int, int, double,
                         double) {
        if (!entity_) return;
        const TVyPoint p = CmdLine->CurrentPoint;
        // The first click decides: a left click starts the stroke, and any other button ends the
        // action without storing anything.
        if (!drawing_) {
            if (button == Qt::LeftButton) {
                Add(p);
                drawing_ = true;
            } else {
                Finished = true;
            }
            Refresh();
            return;
        }
        Add(p);
        const bool closed = entity_->IsClosed();
        // A closed entity needs at least three vertices and an open one at least two; fewer are
        // discarded along with the action.
        if (closed ? count_ > 2 : count_ > 1) {
            TVyVector &v = entity_->Points();
            // The vertex list is cut to the placed count, dropping the padding that Place wrote.
            v.SetCount(count_);
            TVyPointArray points;
            for (int i = 0; i < count_; ++i) points.push_back(v[i]);
            points = SimplifyStroke(points);
            v.Clear();
            for (const TVyPoint &q : points) v.AddPoint(q);
            TVyEntity *raw = entity_.get();
            AddEntityToCurrentLayer(*CmdLine, entity_);
            // If AddEntityToCurrentLayer took the entity, the construction mark is cleared so it
            // does not point at an entity this action no longer owns.
            if (!entity_ && EntityUnderConstruction() == raw) SetEntityUnderConstruction(nullptr);
        }
        Finished = true;
        Refresh();
    };
    OnMouseMove = [this](void *, Qt::KeyboardModifiers, int, int, double, double) {
        if (!entity_ || !drawing_) return;
        Add(CmdLine->CurrentPoint);
        Refresh();
    };
    OnKeyPress = [this](void *, QChar &key) {
        if (key == QChar(0x1B)) {
            // The mark is cleared before the reset, so it never refers to a destroyed entity.
            if (EntityUnderConstruction() == entity_.get()) SetEntityUnderConstruction(nullptr);
            entity_.reset();
            Finished = true;
            key = QChar();
            Refresh();
        }
    };
    OnPaint = [this](void *sender, QPainter &canvas) {
        if (drawing_ && entity_ && !Finished && count_ > 0)
            DrawRubberEntityOn(*static_cast<TVyBaseDrawBox *>(sender), canvas, *entity_);
    };
    OnSuspendOperation = [this](void *) { Refresh(); };
    OnContinueOperation = [this](void *) { Refresh(); };
}

TSketchAction::~TSketchAction()
{
    // Ending the action in any way clears the mark it set, as long as it still refers to this
    // entity.
    if (EntityUnderConstruction() == entity_.get()) SetEntityUnderConstruction(nullptr);
}

void TSketchAction::Place(const TVyPoint &p)
{
    TVyVector &v = entity_->Points();
    const int n = v.Count();
    v.PutPoint(count_, p);
    // Every slot after the new vertex gets the same point, so unplaced vertices sit on the latest
    // one and do not draw stray segments.
    for (int i = count_ + 1; i < n; ++i) v.PutPoint(i, p);
}

void TSketchAction::Add(const TVyPoint &p)
{
    Place(p);
    ++count_;
}

void TSketchAction::Refresh()
{
    if (CmdLine) CmdLine->RefreshDrawBoxes();
}
