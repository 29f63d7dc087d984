/*
 * Implements the overview: a view that follows a parent map view, draws the parent's map, frames
 * the parent's visible window on top and recentres the parent where the user clicks or drags.
 * SetParentView registers this view as a follower of the parent and copies its map and colour; the
 * destructor and a later SetParentView unregister it. EnterDrawing and LeaveDrawing swap the
 * global minimum visible size for the overview's and put it back, so they must come in pairs.
 */
#include "framework/view/views/VyAerialView.h"

#include <QMouseEvent>
#include <QPainter>

#include "framework/model/core/VyGeometry.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/view/painting/VyPaintContext.h"

TVyAerialView::TVyAerialView(QWidget *parent) : TVyBaseDrawBox(parent)
{
    zoomMargin_ = false;
    skipDirectPaint_ = true;
    SetScrollBars(ssNone);
    setCursor(Qt::CrossCursor);
}

TVyAerialView::~TVyAerialView()
{
    // parentView_ is a QPointer, so a parent already destroyed is skipped here.
    if (parentView_) parentView_->RemoveFollower(this);
}

void TVyAerialView::SetParentView(TVyBaseDrawBox *view)
{
    // Leaves the old parent before following the new one, so this view follows one parent at a
    // time.
    if (parentView_) parentView_->RemoveFollower(this);
    parentView_ = view;
    // A null view only detaches; the map and colour stay as they were.
    if (!view) return;
    view->AddFollower(this);
    SetGIS(view->GIS());
    SetColor(view->Color());
}

QRect TVyAerialView::ParentFrame()
{
    if (!parentView_) return {};
    const TVyRect w = parentView_->VisibleWindow();
    const TRect d = Grapher().WorldRectToScreen(w);
    // Orders the corners whichever way WorldRectToScreen returns them.
    return QRect(QPoint(std::min(d.Left, d.Right), std::min(d.Top, d.Bottom)),
                 QPoint(std::max(d.Left, d.Right), std::max(d.Top, d.Bottom)));
}

void TVyAerialView::RegenRect(const TVyRect &rect)
{
    const TVyRect w = VisibleWindow();
    TVyRect r = rect;
    // Clips the request to the visible window; a rectangle wholly outside it gives NullRect and
    // nothing is drawn.
    if (!(r.X1 >= w.X1 && r.X2 <= w.X2 && r.Y1 >= w.Y1 && r.Y2 <= w.Y2)) {
        r = IntersectRect2D(r, w);
        if (r == NullRect) return;
    }
    TVyBaseDrawBox::RegenRect(r);
    if (!GIS()) return;
    TVyPaintContext c;
    c.Rect = r;
    c.GIS = GIS();
    c.Selection = &Selection();
    c.IsAerial = true;
    StartDrawing(c, QRegion());
}

void TVyAerialView::EnterDrawing()
{
    TVyPreferences &prefs = GlobalPreferences();
    // The saved value is what LeaveDrawing restores; a second EnterDrawing before LeaveDrawing
    // would save the overview's value instead of the map's.
    savedMinVisible_ = prefs.MinVisiblePermille;
    prefs.MinVisiblePermille = prefs.OverviewMinVisiblePermille;
}

void TVyAerialView::LeaveDrawing()
{
    GlobalPreferences().MinVisiblePermille = savedMinVisible_;
}

void TVyAerialView::PaintOver(QPainter &p)
{
    if (!parentView_) return;
    const QRect f = ParentFrame();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(OuterColor, 0));
    // The outer rectangle is one pixel larger on each side than the inner one, giving a two-colour
    // border.
    p.drawRect(f.adjusted(-1, -1, 1, 1));
    p.setPen(QPen(InnerColor, 0));
    p.drawRect(f);
}

void TVyAerialView::MoveParentTo(int x, int y)
{
    if (!parentView_) return;
    const TVyPoint c = ToWorld(x, y);
    const TVyRect w = parentView_->VisibleWindow();
    // Keeps the parent's window size and moves only its centre: a 200 by 100 window and a click at
    // world (500, 300) give (400, 250, 600, 350).
    const double hw = (w.X2 - w.X1) / 2, hh = (w.Y2 - w.Y1) / 2;
    parentView_->SetViewTo({c.X - hw, c.Y - hh, c.X + hw, c.Y + hh});
    // Repaints this view so the frame follows the parent's new window.
    update();
}

void TVyAerialView::mousePressEvent(QMouseEvent *event)
{
    TVyBaseDrawBox::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    // Converts the widget position to client-area coordinates before ToWorld.
    const QPoint q = event->position().toPoint() - ClientRect().topLeft();
    // Exceptions from moving the parent are reported instead of leaving the Qt event handler.
    try {
        MoveParentTo(q.x(), q.y());
    } catch (const std::exception &e) {
        ReportFailure(QString::fromUtf8(e.what()), false);
    }
}

void TVyAerialView::mouseMoveEvent(QMouseEvent *event)
{
    TVyBaseDrawBox::mouseMoveEvent(event);
    // Only a drag begun with the left button moves the parent.
    if (!dragging_) return;
    const QPoint q = event->position().toPoint() - ClientRect().topLeft();
    try {
        MoveParentTo(q.x(), q.y());
    } catch (const std::exception &e) {
        ReportFailure(QString::fromUtf8(e.what()), false);
    }
}

void TVyAerialView::mouseReleaseEvent(QMouseEvent *event)
{
    TVyBaseDrawBox::mouseReleaseEvent(event);
    // Any button's release ends the drag.
    dragging_ = false;
}
