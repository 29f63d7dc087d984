/*
 * Drives the two real-time zoom actions through a press, a run of moves and a release. The press
 * stores the pixel and the grapher's view parameters and locks the view with BeginUpdate. Every
 * move derives a factor from the row and prepares frame_, which PaintLocked draws in place of the
 * normal paint. The release or an end key clears the image, sets the view's grapher and calls
 * EndUpdate. The first class paints the map through a separate grapher on each move, while the B
 * class stretches a bitmap copied at the press and changes the view's own grapher as it goes.
 */
#include "framework/view/actions/VyRealTimeZoom.h"

#include <QPainter>

#include <algorithm>

#include "framework/model/drawing/VyColor.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/painting/VyPainterObject.h"

namespace {

bool IsEnd(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

}  // namespace

TRealTimeZoomAction::TRealTimeZoomAction(TVyBaseGIS *gis) : gis_(gis)
{
    Prompt = QStringLiteral("Press Pick button and drag vertically to zoom");
    if (gis_) {
        savedHourglass_ = gis_->ShowHourglass;
        gis_->ShowHourglass = false;
    }
}

TRealTimeZoomAction::~TRealTimeZoomAction()
{
    if (gis_) gis_->ShowHourglass = savedHourglass_;
}

double TRealTimeZoomAction::Factor(const TVyBaseDrawBox &view, int y) const
{
    // Example: with a height of 400 and a press at row 200, row 0 gives 1 - 200/400 = 0.5 and row
    // 400 gives 1.5. A zero height yields 0, which callers treat as no zoom.
    const int h = view.ClientHeight();
    if (h <= 0) return 0.0;
    return 1.0 - double(start_.y() - y) / h;
}

void TRealTimeZoomAction::RestoreView(TVyBaseDrawBox &view)
{
    TVyGrapher &g = view.Grapher();
    g.RestoringView = true;
    g.CurrentParams = saved_;
    g.Zoom(1.0);  // tells the followers and the scale bar
    g.RestoringView = false;
}

void TRealTimeZoomAction::MouseDown(TVyBaseDrawBox &view, Qt::MouseButton button,
                                    Qt::KeyboardModifiers, int x, int y, double, double)
{
    // Only the left button starts a drag; other buttons leave the view unlocked.
    if (button != Qt::LeftButton) return;
    start_ = {x, y};
    saved_ = view.Grapher().CurrentParams;
    view.BeginUpdate();
    dragging_ = true;
}

void TRealTimeZoomAction::MouseMove(TVyBaseDrawBox &view, Qt::KeyboardModifiers, int, int y, double,
                                    double)
{
    if (!dragging_ || y < 0 || y > view.ClientHeight()) return;
    const double f = Factor(view, y);
    if (f == 0.0) return;
    // The zoomed map is drawn through a copy of the grapher; the view's own
    // grapher stays as it was at the press.
    TVyGrapher g;
    g.Assign(view.Grapher());
    // Every move zooms from the press parameters, not from the previous move, so the factor always
    // relates to the press.
    g.CurrentParams = saved_;
    g.RestoringView = true;
    g.Zoom(f);
    // A new client-sized image filled with the view colour receives the entities; with no map it
    // stays plain.
    frame_ = QImage(view.ClientWidth(), view.ClientHeight(), QImage::Format_RGB32);
    frame_.fill(VyToQColor(view.Color()));
    if (view.GIS()) {
        QPainter canvas(&frame_);
        TVyPaintContext c;
        c.Rect = g.Window();
        c.GIS = view.GIS();
        c.Canvas = &canvas;
        c.Grapher = &g;
        c.Selection = &view.Selection();
        c.Bitmap = &frame_;
        TVyPainterObject painter;
        painter.DrawEntities(c);
    }
    view.update();
}

void TRealTimeZoomAction::MouseUp(TVyBaseDrawBox &view, Qt::MouseButton, Qt::KeyboardModifiers, int,
                                  int y, double, double)
{
    if (!dragging_) return;
    dragging_ = false;
    frame_ = QImage();
    // A release outside the client rows leaves the view as it was at the press, with no zoom.
    if (y >= 0 && y <= view.ClientHeight()) {
        const double f = Factor(view, y);
        if (f != 0.0) {
            TVyGrapher &g = view.Grapher();
            g.RestoringView = true;
            g.CurrentParams = saved_;
            g.RestoringView = false;
            // Zoom is called after RestoringView is reset, so unlike the moves it runs as an
            // ordinary zoom.
            g.Zoom(f);
        }
    }
    view.EndUpdate();
}

void TRealTimeZoomAction::KeyPress(TVyBaseDrawBox &view, int &key)
{
    if (!IsEnd(key)) return;
    if (dragging_) {
        // Ended while the button is held: back to the view of the press,
        // and the view is unlocked again.
        dragging_ = false;
        frame_ = QImage();
        // For the B class this also undoes the zoomed window that its moves put into the view's
        // grapher.
        RestoreView(view);
        view.EndUpdate();
    }
    // End keys finish the action even when no drag is running.
    Finished = true;
    key = 0;
}

bool TRealTimeZoomAction::PaintLocked(TVyBaseDrawBox &, QPainter &p)
{
    // Returning false outside a drag, or before any image exists, leaves painting to the view.
    if (!dragging_ || frame_.isNull()) return false;
    p.drawImage(0, 0, frame_);
    return true;
}

// ---------------------------------------------------------------------------

void TRealTimeZoomActionB::MouseDown(TVyBaseDrawBox &view, Qt::MouseButton button,
                                     Qt::KeyboardModifiers mods, int x, int y, double wx, double wy)
{
    if (button != Qt::LeftButton) return;
    // The copy is taken before the base MouseDown locks the view, and target_ is reset so
    // PaintLocked shows the copy unstretched until the first move.
    frame_ = view.Bitmap().copy();
    target_ = QRect();
    TRealTimeZoomAction::MouseDown(view, button, mods, x, y, wx, wy);
}

void TRealTimeZoomActionB::MouseMove(TVyBaseDrawBox &view, Qt::KeyboardModifiers, int, int y,
                                     double, double)
{
    if (!dragging_ || y < 0 || y > view.ClientHeight()) return;
    const double f = Factor(view, y);
    if (f <= 0.0) return;
    // The view's grapher shows the zoomed window while dragging (the
    // scale bar follows); the history is left alone until the release.
    TVyGrapher &g = view.Grapher();
    g.RestoringView = true;
    g.CurrentParams = saved_;
    // The press window is read before the zoom; its screen rectangle after the zoom is where the
    // press bitmap must be stretched to line up with the zoomed view.
    const TVyRect w = g.Window();
    g.Zoom(f);
    g.RestoringView = false;
    const TRect d = g.WorldRectToScreen(w);
    target_ = QRect(QPoint(std::min(d.Left, d.Right), std::min(d.Top, d.Bottom)),
                    QPoint(std::max(d.Left, d.Right), std::max(d.Top, d.Bottom)));
    // A factor above 1 enlarges the window, so the image shrinks and leaves bands uncovered around
    // it.
    outward_ = f > 1.0;
    view.update();
}

void TRealTimeZoomActionB::MouseUp(TVyBaseDrawBox &view, Qt::MouseButton, Qt::KeyboardModifiers,
                                   int, int y, double, double)
{
    if (!dragging_) return;
    dragging_ = false;
    frame_ = QImage();
    // Because the moves changed the view's grapher, the press parameters are put back first, so
    // the final zoom also starts from the press.
    TVyGrapher &g = view.Grapher();
    g.RestoringView = true;
    g.CurrentParams = saved_;
    g.RestoringView = false;
    g.Zoom(Factor(view, y));  // a factor of 0 or less changes nothing
    view.EndUpdate();
}

bool TRealTimeZoomActionB::PaintLocked(TVyBaseDrawBox &view, QPainter &p)
{
    if (!dragging_ || frame_.isNull()) return false;
    if (target_.isNull()) {
        p.drawImage(0, 0, frame_);
        return true;
    }
    const QColor colour = VyToQColor(view.Color());
    if (outward_) {
        // The bands around the shrunken image.
        const int r = view.ClientWidth(), b = view.ClientHeight();
        const QRect &d = target_;
        // The four bands lie above the target, to its right, below it and to its left, together
        // covering what the shrunken image leaves.
        p.fillRect(QRect(QPoint(0, 0), QPoint(r, d.top())), colour);
        p.fillRect(QRect(QPoint(d.right(), d.top()), QPoint(r, b)), colour);
        p.fillRect(QRect(QPoint(0, d.bottom()), QPoint(d.right(), b)), colour);
        p.fillRect(QRect(QPoint(0, d.top()), QPoint(d.left(), d.bottom())), colour);
    }
    // Stretches the whole press bitmap into target_.
    p.drawImage(QRectF(target_), frame_, QRectF(frame_.rect()));
    return true;
}
