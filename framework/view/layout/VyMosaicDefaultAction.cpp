/*
 * Handles mouse input and painting for the mosaic view, where the current tile is the map window
 * of the parent page view's first map frame. Presses, releases and paints each fetch that frame
 * again through FindPreviewEntity and compute the tile with ShiftedMapWindow, and changes are
 * written back with StoreFrame. Between events, Corners and Corner hold a new tile being clicked
 * out, and Dragging, DragStart and DragTile hold a drag. pointer_ keeps the last pointer position
 * in world coordinates.
 */
#include "framework/view/layout/VyMosaicDefaultAction.h"

#include <QMetaObject>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <memory>

#include "framework/model/entities/VyPreviewEntity.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/layout/VyMosaicView.h"

namespace {

// Moved shifts both corners by the same offset; Inside counts points on the edge as inside.
TVyRect Moved(const TVyRect &r, double dx, double dy)
{
    return {r.X1 + dx, r.Y1 + dy, r.X2 + dx, r.Y2 + dy};
}

bool Inside(const TVyRect &r, double x, double y)
{
    return r.X1 <= x && x <= r.X2 && r.Y1 <= y && y <= r.Y2;
}

}  // namespace

TMosaicDefaultAction::TMosaicDefaultAction(TVyCmdLine *cmdLine, TVyMosaicView *view)
    : TVyAction(cmdLine), MosaicView(view)
{
    OnMouseDown = [this](void *, Qt::MouseButton button, Qt::KeyboardModifiers, int, int, double wx,
                         double wy) { MouseDown(button, wx, wy); };
    OnMouseMove = [this](void *, Qt::KeyboardModifiers, int, int, double wx, double wy) {
        MouseMove(wx, wy);
    };
    OnMouseUp = [this](void *, Qt::MouseButton button, Qt::KeyboardModifiers, int, int, double wx,
                       double wy) { MouseUp(button, wx, wy); };
    OnPaint = [this](void *sender, QPainter &canvas) {
        // Paint events from other views are ignored; the sender is compared with the mosaic view's
        // TVyBaseDrawBox base.
        if (sender == static_cast<void *>(static_cast<TVyBaseDrawBox *>(MosaicView))) Paint(canvas);
    };
}

TMosaicDefaultAction::~TMosaicDefaultAction() = default;

QRect TMosaicDefaultAction::PixelBox(const TVyRect &box) const
{
    const TRect d = MosaicView->Grapher().WorldRectToScreen(box);
    return QRect(QPoint(std::min(d.Left, d.Right), std::min(d.Top, d.Bottom)),
                 QPoint(std::max(d.Left, d.Right), std::max(d.Top, d.Bottom)));
}

TVyRect TMosaicDefaultAction::CurrentTile()
{
    if (!MosaicView) return NullRect;
    // During a drag, the tile is the press-time tile moved by the pointer's offset: a press at
    // (10,10) with the pointer now at (13,8) moves it by (3,-2).
    if (Dragging) return Moved(DragTile, pointer_.X - DragStart.X, pointer_.Y - DragStart.Y);
    int32_t recno = 0;
    std::unique_ptr<TVyPreviewEntity> frame = MosaicView->FindPreviewEntity(recno);
    if (!frame || !MosaicView->PreviewGIS()) return NullRect;
    return MosaicView->ShiftedMapWindow(*frame, tsNone);
}

void TMosaicDefaultAction::MouseDown(Qt::MouseButton button, double wx, double wy)
{
    if (!MosaicView || button == Qt::RightButton || !MosaicView->PreviewGIS()) return;
    int32_t recno = 0;
    std::unique_ptr<TVyPreviewEntity> frame = MosaicView->FindPreviewEntity(recno);
    if (!frame) return;
    pointer_ = {wx, wy};
    const TVyRect tile = MosaicView->ShiftedMapWindow(*frame, tsNone);
    // A first click inside the tile starts a drag instead of a corner; the press point and the
    // tile are kept so that moves are measured from them.
    if (Corners == 0 && Inside(tile, wx, wy)) {
        Dragging = true;
        DragStart = {wx, wy};
        DragTile = tile;
        return;
    }
    // Sets the current corner and every one after it to the click, so the first click puts both
    // corners at one point and the second click sets only Corner[1].
    for (int i = Corners; i < 2; ++i) Corner[i] = {wx, wy};
    if (Corners == 0) {
        Corners = 1;
        MosaicView->update();
        return;
    }
    Corners = 0;
    const TVyRect box{std::min(Corner[0].X, Corner[1].X), std::min(Corner[0].Y, Corner[1].Y),
                      std::max(Corner[0].X, Corner[1].X), std::max(Corner[0].Y, Corner[1].Y)};
    const double oldWidth = tile.X2 - tile.X1, newWidth = box.X2 - box.X1;
    // A zero-width tile or new box gives no scale, so the click only repaints the view to clear
    // the rubber rectangle.
    if (!(oldWidth > 0) || !(newWidth > 0)) {
        MosaicView->update();
        return;
    }
    // The clicked width sets the scale; the height follows the frame.
    frame->SetDrawingUnits(frame->DrawingUnits() * (newWidth / oldWidth));
    // For example, replacing a tile 100 wide with a box 50 wide halves the drawing units. The box
    // sets the window, and ShiftedMapWindow then keeps its left and top edges while recomputing
    // its size from the new ratio, before the frame is stored.
    frame->SetMapWindow(box);
    frame->SetMapWindow(MosaicView->ShiftedMapWindow(*frame, tsNone));
    MosaicView->StoreFrame(recno, *frame);
}

void TMosaicDefaultAction::MouseMove(double wx, double wy)
{
    if (!MosaicView) return;
    pointer_ = {wx, wy};
    // While dragging, the view is painted at once so the outline follows the pointer; while the
    // second corner is pending, Corner[1] tracks the pointer; otherwise the cursor shows whether
    // the pointer is over the tile.
    if (Dragging) {
        MosaicView->PaintNow();
    } else if (Corners == 1) {
        Corner[1] = {wx, wy};
        MosaicView->update();
    } else {
        const TVyRect tile = CurrentTile();
        MosaicView->setCursor(!(tile == NullRect) && Inside(tile, wx, wy) ? Qt::PointingHandCursor
                                                                          : Qt::CrossCursor);
    }
}

void TMosaicDefaultAction::MouseUp(Qt::MouseButton button, double wx, double wy)
{
    // Only the end of a drag does anything here: the tile moves by the total offset from the press
    // and is refitted the same way as a new tile.
    if (!MosaicView || button == Qt::RightButton || !Dragging) return;
    Dragging = false;
    pointer_ = {wx, wy};
    int32_t recno = 0;
    std::unique_ptr<TVyPreviewEntity> frame = MosaicView->FindPreviewEntity(recno);
    if (!frame) return;
    frame->SetMapWindow(Moved(DragTile, wx - DragStart.X, wy - DragStart.Y));
    frame->SetMapWindow(MosaicView->ShiftedMapWindow(*frame, tsNone));
    MosaicView->StoreFrame(recno, *frame);
}

void TMosaicDefaultAction::Paint(QPainter &canvas)
{
    // Nothing is painted without a map or while the view is already painting. The first paint
    // queues ZoomToExtension, and the QPointer skips it if the view is gone by then.
    if (!MosaicView || !MosaicView->GIS() || MosaicView->Painting()) return;
    if (!Initialised) {
        Initialised = true;
        // Zooming repaints the view: not from inside its paint event.
        QMetaObject::invokeMethod(
            MosaicView,
            [view = QPointer<TVyMosaicView>(MosaicView)] {
                if (view) view->ZoomToExtension();
            },
            Qt::QueuedConnection);
    }
    const TVyRect tile = CurrentTile();
    if (tile == NullRect) return;
    canvas.save();
    canvas.setBrush(Qt::NoBrush);
    const QRect box = PixelBox(tile);
    // Outside a drag, ShowInverted inverts the tile's pixels by XOR with white.
    if (MosaicView->ShowInverted && !Dragging) {
        canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        canvas.fillRect(box, Qt::white);
        canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    // A stroked QRect covers one more column and row than the rectangle.
    QRect outer = box.adjusted(-1, -1, 1, 1);
    // Outside a drag, the outline is kept within the client area, so a tile larger than the view
    // is outlined along the view's edges.
    if (!Dragging) {
        const QRect client(0, 0, MosaicView->ClientWidth(), MosaicView->ClientHeight());
        outer = outer.intersected(client.adjusted(0, 0, -1, -1));
    }
    canvas.setPen(QPen(MosaicView->OuterColor, 0));
    canvas.drawRect(outer.adjusted(0, 0, -1, -1));
    canvas.setPen(QPen(MosaicView->InnerColor, 0));
    canvas.drawRect(outer.adjusted(1, 1, -2, -2));
    if (!Dragging) {
        // Tiles recorded by MarkPrinted are outlined in their own colours, but only outside a
        // drag.
        for (const TVyRect &printed : MosaicView->PrintedTiles()) {
            const QRect p = PixelBox(printed);
            canvas.setPen(QPen(MosaicView->PrintedOuterColor, 0));
            canvas.drawRect(p.adjusted(-1, -1, 0, 0));
            canvas.setPen(QPen(MosaicView->PrintedInnerColor, 0));
            canvas.drawRect(p.adjusted(0, 0, -1, -1));
        }
    }
    if (Corners == 1) {
        // The rubber rectangle between the first corner and the pointer.
        canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        // A dotted white pen in XOR mode draws the rubber rectangle by inverting the pixels under
        // it.
        canvas.setPen(QPen(Qt::white, 0, Qt::DotLine));
        canvas.drawRect(
            PixelBox({std::min(Corner[0].X, Corner[1].X), std::min(Corner[0].Y, Corner[1].Y),
                      std::max(Corner[0].X, Corner[1].X), std::max(Corner[0].Y, Corner[1].Y)}));
    }
    // Undoes the pen, brush and composition changes made for this paint.
    canvas.restore();
}
