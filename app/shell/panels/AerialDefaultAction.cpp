/*
 * Drives the overview panel. The constructor routes the command line's mouse and paint callbacks
 * to private handlers, which share Corners, Dragging, Frame and the last pointer position. A press
 * inside the main view's visible window starts a drag: FrameBox reports the shifted window until
 * release zooms the main view there. Otherwise the first click fixes both frame corners at the
 * point, and the second click zooms the main view to the normalised box. Paint draws the current
 * frame, plus the rubber frame while one corner is held.
 */
#include "app/shell/panels/AerialDefaultAction.h"

#include <QPainter>
#include <algorithm>
#include <QPointer>

#include "framework/model/drawing/VyGrapher.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/views/VyAerialView.h"

namespace {

TVyRect Moved(const TVyRect &r, double dx, double dy)
{
    return {r.X1 + dx, r.Y1 + dy, r.X2 + dx, r.Y2 + dy};
}

// The border counts as inside, and the box's corners may come in either order.
bool Inside(const TVyRect &r, double x, double y)
{
    return std::min(r.X1, r.X2) <= x && x <= std::max(r.X1, r.X2) && std::min(r.Y1, r.Y2) <= y &&
           y <= std::max(r.Y1, r.Y2);
}

// Pixels of a world box in the view, top left to bottom right.
QRect PixelBox(TVyAerialView &view, const TVyRect &box)
{
    const TRect d = view.Grapher().WorldRectToScreen(box);
    return QRect(QPoint(std::min(d.Left, d.Right), std::min(d.Top, d.Bottom)),
                 QPoint(std::max(d.Left, d.Right), std::max(d.Top, d.Bottom)));
}

}  // namespace

TAerialDefaultAction::TAerialDefaultAction(TVyCmdLine *cmdLine, TVyAerialView *aerialView)
    : TVyAction(cmdLine), AerialView(aerialView)
{
    OnMouseDown = [this](void *, Qt::MouseButton button, Qt::KeyboardModifiers, int, int, double wx,
                         double wy) { MouseDown(button, wx, wy); };
    OnMouseMove = [this](void *, Qt::KeyboardModifiers, int x, int y, double wx, double wy) {
        MouseMove(x, y, wx, wy);
    };
    OnMouseUp = [this](void *, Qt::MouseButton button, Qt::KeyboardModifiers, int, int, double wx,
                       double wy) { MouseUp(button, wx, wy); };
    OnPaint = [this](void *sender, QPainter &canvas) {
        // Paints from any sender other than the overview itself are ignored.
        if (sender == static_cast<void *>(static_cast<TVyBaseDrawBox *>(AerialView))) Paint(canvas);
    };
}

TAerialDefaultAction::~TAerialDefaultAction() = default;

void TAerialDefaultAction::MouseDown(Qt::MouseButton button, double wx, double wy)
{
    TVyBaseDrawBox *parent = AerialView ? AerialView->ParentView() : nullptr;
    if (!parent || button == Qt::RightButton) return;
    // Stored before either branch so that FrameBox and the rubber frame use the latest point.
    pointer_ = {wx, wy};
    // With one corner already picked, a press inside the window sets the second corner instead of
    // starting a drag.
    if (Corners == 0 && Inside(parent->VisibleWindow(), wx, wy)) {
        Dragging = true;
        DownX = wx;
        DownY = wy;
        DownWindow = parent->VisibleWindow();
        return;
    }
    // This corner and every later one take the point.
    for (int i = Corners; i < 2; ++i) Frame[i] = {wx, wy};
    if (Corners == 0) {
        Corners = 1;
        AerialView->update();
        return;
    }
    Corners = 0;
    // Normalised whichever way the clicks went: clicks at (50,10) then (20,40) give (20,10,50,40).
    const TVyRect box{std::min(Frame[0].X, Frame[1].X), std::min(Frame[0].Y, Frame[1].Y),
                      std::max(Frame[0].X, Frame[1].X), std::max(Frame[0].Y, Frame[1].Y)};
    AerialView->update();
    parent->ZoomWindow(box);
    parent->setFocus();
}

void TAerialDefaultAction::MouseMove(int, int, double wx, double wy)
{
    TVyBaseDrawBox *parent = AerialView ? AerialView->ParentView() : nullptr;
    if (!parent) return;
    pointer_ = {wx, wy};
    if (Dragging) {
        // repaint draws the moved frame at once rather than scheduling it.
        AerialView->repaint();
    } else if (Corners == 1) {
        Frame[1] = {wx, wy};
        AerialView->update();
    } else {
        // The cursor shows whether a press here would drag the window or start a new frame.
        AerialView->setCursor(Inside(parent->VisibleWindow(), wx, wy) ? Qt::PointingHandCursor
                                                                      : Qt::CrossCursor);
    }
}

void TAerialDefaultAction::MouseUp(Qt::MouseButton button, double wx, double wy)
{
    TVyBaseDrawBox *parent = AerialView ? AerialView->ParentView() : nullptr;
    if (!parent || button == Qt::RightButton) return;
    if (Dragging) {
        Dragging = false;
        pointer_ = {wx, wy};
        // Window (0,0,100,50), pressed at (10,10) and released at (30,5), moves by (20,-5) to
        // (20,-5,120,45).
        parent->ZoomWindow(Moved(DownWindow, wx - DownX, wy - DownY));
        AerialView->update();
    }
}

TVyRect TAerialDefaultAction::FrameBox() const
{
    TVyBaseDrawBox *parent = AerialView ? AerialView->ParentView() : nullptr;
    if (!parent) return NullRect;
    // During a drag, the frame is the pressed-on window shifted by the pointer's travel since the
    // press.
    if (Dragging) return Moved(DownWindow, pointer_.X - DownX, pointer_.Y - DownY);
    return parent->VisibleWindow();
}

QRect TAerialDefaultAction::OuterFrameRect() const
{
    // Device boxes are Windows rectangles: right and bottom exclusive.
    const TRect d = AerialView->Grapher().WorldRectToScreen(FrameBox());
    // Grown one pixel each side so the outer line lies just outside the window: a box spanning
    // pixels 10 to 50 gives l = 9, r = 51.
    int l = std::min(d.Left, d.Right) - 1, t = std::min(d.Top, d.Bottom) - 1;
    int r = std::max(d.Left, d.Right) + 1, b = std::max(d.Top, d.Bottom) + 1;
    const int w = AerialView->ClientWidth(), h = AerialView->ClientHeight();
    // A left or top below 0 becomes 1; a right or bottom past the client size becomes 4 short of
    // it.
    if (l < 0) l = 1;
    if (t < 0) t = 1;
    if (r > w) r = w - 4;
    if (b > h) b = h - 4;
    // Subtracting 1 turns exclusive ends into QRect's inclusive corner, so r = 51 gives 50.
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

void TAerialDefaultAction::Paint(QPainter &canvas)
{
    TVyBaseDrawBox *parent = AerialView ? AerialView->ParentView() : nullptr;
    if (!parent || AerialView->Painting()) return;
    if (!Initialised) {
        Initialised = true;
        // Zooming repaints the view: not from inside its paint event.
        QMetaObject::invokeMethod(
            AerialView,
            [view = QPointer<TVyAerialView>(AerialView)] {
                if (view) view->ZoomToExtension();
            },
            Qt::QueuedConnection);
    }
    // save and restore keep the pen, brush and composition changes out of later painting.
    canvas.save();
    canvas.setBrush(Qt::NoBrush);
    const QRect outer = OuterFrameRect();
    if (ShowInverted) {
        // XOR with white inverts the window's pixels; the normal mode is restored before the frame
        // lines are drawn.
        canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        canvas.fillRect(PixelBox(*AerialView, FrameBox()), Qt::white);
        canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    // A stroked QRect covers one more column and row than the rectangle.
    canvas.setPen(QPen(AerialView->OuterColor, 0));
    canvas.drawRect(outer.adjusted(0, 0, -1, -1));
    canvas.setPen(QPen(AerialView->InnerColor, 0));
    // The inner line sits one pixel inside the outer line on every side.
    canvas.drawRect(outer.adjusted(1, 1, -2, -2));
    if (Corners == 1) {
        // The rubber frame between the first corner and the pointer.
        canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        canvas.setPen(QPen(Qt::white, 0, Qt::DotLine));
        canvas.drawRect(PixelBox(*AerialView, {Frame[0].X, Frame[0].Y, Frame[1].X, Frame[1].Y}));
    }
    canvas.restore();
}
