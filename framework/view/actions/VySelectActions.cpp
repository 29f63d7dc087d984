/*
 * Holds two stackable actions and a grid helper. TSelectAction selects by a frame set with two
 * clicks; while SHIFT is held, the first click may instead add a single picked entity.
 * frameActive_ tells which click comes next, and Paint draws the rubber frame between the two
 * clicks. TChangeGridOriginAction sets the grid offset from one clicked point and then finishes.
 */
#include "framework/view/actions/VySelectActions.h"

#include <QPainter>

#include <cmath>

#include "framework/model/core/VyErrors.h"
#include "framework/model/drawing/VyGridTools.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/tracking/VyAreaSelection.h"
#include "framework/view/tracking/VyRubberPen.h"
#include "framework/view/tracking/VyWorldRects.h"

namespace {

bool IsEnd(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

}  // namespace

TSelectAction::TSelectAction(int aperture) : aperture_(aperture)
{
    Prompt = QStringLiteral("Click an entity to select. SHIFT for single select");
}

TSelectAction::~TSelectAction() = default;

void TSelectAction::MouseDown(TVyBaseDrawBox &view, Qt::MouseButton button,
                              Qt::KeyboardModifiers shift, int, int, double wx, double wy)
{
    if (button != Qt::LeftButton) return;
    const TVyPoint p{wx, wy};
    if (!frameActive_) {
        // With SHIFT, a hit is added to the selection and no frame starts; a SHIFT click on empty
        // ground starts a frame as usual.
        if (shift & Qt::ShiftModifier) {
            TVyBaseLayer *layer = nullptr;
            int32_t recno = 0;
            int code = 0;
            if (view.PickEntity(aperture_, QString(), p.X, p.Y, layer, recno, code)) {
                view.Selection().Add(layer, recno);
                view.Selection().RepaintExtension();
                return;
            }
        }
        frameActive_ = true;
        frameStart_ = frameEnd_ = p;
        Prompt = QStringLiteral("Other corner of selection");
        view.update();
        return;
    }
    frameEnd_ = p;
    frameActive_ = false;
    view.update();
    TVyRect hits;
    // A frame drawn leftward, or with no horizontal extent, selects by crossing; one drawn to the
    // right selects what lies inside it.
    const bool byCrossing = !(frameEnd_.X > frameStart_.X);
    if (SelectInFrame(view, OrderedRect({frameStart_.X, frameStart_.Y, frameEnd_.X, frameEnd_.Y}),
                      byCrossing, hits)) {
        TVyRect grown = hits;
        // Four pixels in world units on each side, so the repaint reaches a little past the extent
        // of the hits.
        const double dx = std::abs(view.Grapher().ScreenDistToWorldX(4));
        const double dy = std::abs(view.Grapher().ScreenDistToWorldY(4));
        grown = {grown.X1 - dx, grown.Y1 - dy, grown.X2 + dx, grown.Y2 + dy};
        view.RepaintRect(grown);
    }
    Prompt = QStringLiteral("Click an entity to select. SHIFT for single select");
}

void TSelectAction::MouseMove(TVyBaseDrawBox &view, Qt::KeyboardModifiers, int, int, double wx,
                              double wy)
{
    // Moves only matter between the two clicks; each one moves the loose corner and asks for a
    // repaint.
    if (!frameActive_) return;
    frameEnd_ = {wx, wy};
    view.update();
}

void TSelectAction::KeyPress(TVyBaseDrawBox &view, int &key)
{
    if (!IsEnd(key)) return;
    // An end key drops a half-drawn frame without selecting anything.
    frameActive_ = false;
    Finished = true;
    Prompt.clear();
    view.update();
    key = 0;
}

void TSelectAction::Paint(TVyBaseDrawBox &view, QPainter &p)
{
    if (!frameActive_) return;
    p.save();
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // XOR composition draws the frame in inverted colours; the pen's flag tells a rightward frame
    // from a leftward one.
    p.setPen(RubberPen(view, frameEnd_.X > frameStart_.X));
    p.setBrush(Qt::NoBrush);
    TVyGrapher &g = view.Grapher();
    const TVyPoint corners[5] = {frameStart_,
                                 {frameEnd_.X, frameStart_.Y},
                                 frameEnd_,
                                 {frameStart_.X, frameEnd_.Y},
                                 frameStart_};
    QPoint q[5];
    for (int i = 0; i < 5; ++i) {
        const TPoint d = g.WorldToScreen(corners[i]);
        q[i] = QPoint(d.X, d.Y);
    }
    p.drawPolyline(q, 5);
    p.restore();
}

// ---------------------------------------------------------------------------

TVyPoint GridOffsetThrough(const TVyPoint &p, double sx, double sy)
{
    // A zero spacing on either axis is refused with an error instead of dividing.
    if (sx == 0 || sy == 0) throw EVyError("Floating point division by zero");
    // trunc keeps the remainder's sign: with spacing 10, 23 becomes 3 and -23 becomes -3, so the
    // offset stays strictly within one spacing of zero.
    return {p.X - std::trunc(p.X / sx) * sx, p.Y - std::trunc(p.Y / sy) * sy};
}

TChangeGridOriginAction::TChangeGridOriginAction(TVyGridInfo &grid) : grid_(grid)
{
    Prompt = QStringLiteral("Please click the new Grid Origin :");
}

void TChangeGridOriginAction::MouseDown(TVyBaseDrawBox &view, Qt::MouseButton button,
                                        Qt::KeyboardModifiers, int, int, double wx, double wy)
{
    if (button != Qt::LeftButton) return;
    // Only the clicked point's remainder against the current grid spacing is stored as the offset.
    const TVyPoint o = GridOffsetThrough({wx, wy}, grid_.Grid().X, grid_.Grid().Y);
    grid_.SetGridOffset({o.X, o.Y});
    view.Repaint();
    // One click finishes the action; the end keys finish it with no change.
    Finished = true;
}

void TChangeGridOriginAction::KeyPress(TVyBaseDrawBox &, int &key)
{
    if (!IsEnd(key)) return;
    Finished = true;
    key = 0;
}
