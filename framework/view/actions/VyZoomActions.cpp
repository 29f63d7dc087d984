/*
 * Implements the map view's zoom and pan actions: click zoom, hand scroll, zoom window and
 * point-to-point pan. They share four helpers: the XOR rubber pen, world-to-device conversion,
 * rectangle drawing and the end-key test. Click zoom and hand scroll first check for a page view
 * and a picked map frame, and if they find one they act on that frame alone. Hand scroll locks the
 * view's updates on press, draws the dragged picture in PaintLocked, and ends the lock on release
 * or cancels it on an end key. Zoom window keeps two corners and, through SetCorner, the window
 * the view would show.
 */
#include "framework/view/actions/VyZoomActions.h"

#include <QPainter>

#include <cmath>
#include <vector>

#include "framework/model/drawing/VyColor.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/entities/VyPreviewEntity.h"
#include "framework/view/actions/VyFrameZoom.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/layout/VyPreviewBox.h"
#include "framework/view/painting/VyPainterObject.h"

namespace {

// The rubber pen: red, inverted over the view's colour.
QPen RubberPen(const TVyBaseDrawBox &view)
{
    // The view colour holds red in its low byte, which is why the QColor below reads red from c &
    // 0xFF. The XOR flips only that channel.
    const uint32_t c = 0x0000FF ^ (view.Color() & 0xFFFFFF);
    // A pen width of 0 makes a cosmetic pen, one pixel wide at any scale.
    return QPen(QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)), 0);
}

QPoint Device(TVyBaseDrawBox &view, const TVyPoint &p)
{
    // Goes through the view's grapher, so the result follows its current window.
    const TPoint d = view.Grapher().WorldToScreen(p);
    return {d.X, d.Y};
}

void DrawWorldRect(TVyBaseDrawBox &view, QPainter &p, const TVyRect &r)
{
    const QPoint a = Device(view, {r.X1, r.Y1}), b = Device(view, {r.X2, r.Y2});
    // The corners can come in any order, and screen Y may run opposite to world Y, so the
    // rectangle is normalized to a positive size.
    p.drawRect(QRect(a, b).normalized());
}

bool IsEnd(int key)
{
    // Return and the keypad Enter both count as end keys, and so does Esc.
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

}  // namespace

// ---------------------------------------------------------------------------

TZoomInOutAction::TZoomInOutAction(int mode) : mode_(mode)
{
    Prompt = QStringLiteral("Click a point to zoomin/zoomout");
}

void TZoomInOutAction::MouseDown(TVyBaseDrawBox &view, Qt::MouseButton button,
                                 Qt::KeyboardModifiers modifiers, int x, int y, double wx,
                                 double wy)
{
    if (button != Qt::LeftButton) return;
    // Mode 0 zooms in by 0.85, so a window 1000 units wide becomes 850. Mode 1 zooms out by
    // 1/0.85, so the same window becomes about 1176.
    const double factor = mode_ == 0 ? 0.85 : 1 / 0.85;
    // On a page view, a click over a map frame zooms only that frame. With no frame under the
    // point, the whole view zooms.
    if (TVyPreviewBox *page = FramePageView(view, modifiers)) {
        TVyPickedFrame picked;
        if (PickMapFrame(*page, wx, wy, picked)) {
            ZoomFrameAbout(*page, picked, factor, x, y);
            return;
        }
    }
    view.ZoomAbout(factor, x, y);
}

void TZoomInOutAction::KeyPress(TVyBaseDrawBox &, int &key)
{
    if (!IsEnd(key)) return;
    Finished = true;
    key = 0;
}

// ---------------------------------------------------------------------------

THandScrollAction::THandScrollAction(TVyBaseGIS *gis) : gis_(gis)
{
    Prompt = QStringLiteral("Press Pick button and move the mouse to pan");
    if (gis_) {
        // The old flag is saved so the destructor can restore it. With no GIS both steps are
        // skipped.
        savedHourglass_ = gis_->ShowHourglass;
        gis_->ShowHourglass = false;
    }
}

THandScrollAction::~THandScrollAction()
{
    if (gis_) gis_->ShowHourglass = savedHourglass_;
}

void THandScrollAction::MouseDown(TVyBaseDrawBox &view, Qt::MouseButton button,
                                  Qt::KeyboardModifiers modifiers, int x, int y, double wx,
                                  double wy)
{
    if (button != Qt::LeftButton && button != Qt::MiddleButton) return;
    view.setCursor(Qt::ClosedHandCursor);
    // Both points start equal, so the drag offset is 0 until the first move.
    start_ = last_ = {x, y};
    dragging_ = true;
    frameMode_ = false;
    frame_ = QImage();
    // Takes the update lock, so the view calls PaintLocked instead of regenerating. MouseUp ends
    // the lock and an end key cancels it.
    view.BeginUpdate();
    if (TVyPreviewBox *page = FramePageView(view, modifiers)) {
        picked_ = std::make_unique<TVyPickedFrame>();
        if (PickMapFrame(*page, wx, wy, *picked_)) {
            // picked_ is kept for PanFrame at release. If no frame is hit, it is dropped and the
            // drag pans the whole view.
            kept_ = FrameInnerDeviceBox(*page, *picked_->Frame);
            paperColor_ = page->PaperBrush().Color;
            frameMode_ = true;
        } else {
            picked_.reset();
        }
    }
}

void THandScrollAction::PaintFrameStrips(TVyBaseDrawBox &view)
{
    const int dx = last_.x() - start_.x(), dy = last_.y() - start_.y();
    const QRect k = kept_;
    // Works on a copy, so everything outside the frame keeps the current bitmap.
    frame_ = view.Bitmap().copy();
    QPainter canvas(&frame_);
    canvas.setClipRect(k);
    const QColor paper = VyToQColor(paperColor_);
    // The strips the shift uncovers, each limited to the frame.
    if (dy > 0) canvas.fillRect(QRect(k.left(), k.top(), k.width(), dy), paper);
    // With k.top 100, k.bottom 199 and dy = -10, the strip starts at 199 + 1 - 10 = 190 and covers
    // rows 190 to 199.
    if (dy < 0) canvas.fillRect(QRect(k.left(), k.bottom() + 1 + dy, k.width(), -dy), paper);
    if (dx > 0) canvas.fillRect(QRect(k.left(), k.top(), dx, k.height()), paper);
    if (dx < 0) canvas.fillRect(QRect(k.right() + 1 + dx, k.top(), -dx, k.height()), paper);
    // Draws the frame's own part of the bitmap shifted by the drag. The clip cuts it back to k.
    canvas.drawImage(k.topLeft() + QPoint(dx, dy), view.Bitmap(), k);
}

void THandScrollAction::MouseMove(TVyBaseDrawBox &view, Qt::KeyboardModifiers, int x, int y, double,
                                  double)
{
    if (!dragging_) return;
    // At 96 dpi the threshold is 3 pixels, and below 60 dpi it is 1. A move under the threshold on
    // both axes is ignored and leaves last_ unchanged.
    const int threshold = std::max(1, view.Grapher().ScreenDpiX / 30);
    if (std::abs(x - last_.x()) < threshold && std::abs(y - last_.y()) < threshold) return;
    last_ = {x, y};
    // Clearing frame_ sends PaintLocked to its fallback, which just shifts the bitmap.
    if (frameMode_)
        PaintFrameStrips(view);
    else if (DynamicUpdate && DynamicUpdate())
        PaintStrips(view);
    else
        frame_ = QImage();
    view.update();
}

void THandScrollAction::PaintStrips(TVyBaseDrawBox &view)
{
    const int w = view.ClientWidth(), h = view.ClientHeight();
    const int dx = last_.x() - start_.x(), dy = last_.y() - start_.y();
    // A new image in the view colour with the old bitmap drawn at the drag offset. Without a GIS
    // the uncovered strips keep that colour.
    frame_ = QImage(w, h, QImage::Format_RGB32);
    frame_.fill(VyToQColor(view.Color()));
    QPainter canvas(&frame_);
    canvas.drawImage(QPoint(dx, dy), view.Bitmap());
    if (!view.GIS()) return;
    // The strips the move uncovers, without overlap: the column strip over
    // the whole height, the row strip beside it. Each takes one pixel more
    // of the moved picture, whose last row and column a drawing leaves in
    // the view's colour.
    std::vector<QRect> strips;
    // With w = 800 and dx = 20 the column is x 0 to 20, 21 wide. With dx = -20 it starts at 779.
    if (dx > 0) strips.emplace_back(0, 0, dx + 1, h);
    if (dx < 0) strips.emplace_back(w + dx - 1, 0, 1 - dx, h);
    // left and right keep the row strip beside the column strip so the two never overlap.
    const int left = dx > 0 ? dx + 1 : 0, right = dx < 0 ? w + dx - 1 : w;
    if (dy > 0) strips.emplace_back(left, 0, right - left, dy + 1);
    if (dy < 0) strips.emplace_back(left, h + dy - 1, right - left, 1 - dy);
    // A recentred copy of the grapher draws the strips where the moved map will lie. The view's
    // own grapher changes only at MouseUp.
    TVyGrapher g;
    g.Assign(view.Grapher());
    g.RestoringView = true;
    g.ReCentre(g.CurrentParams.CentreX - g.ScreenDistToWorldX(dx),
               g.CurrentParams.CentreY + g.ScreenDistToWorldY(dy));
    TVyPreferences &prefs = GlobalPreferences();
    // Texts are off while the strips draw. The flag is restored on a normal exit and also on an
    // exception.
    const bool showTexts = prefs.ShowTexts;
    prefs.ShowTexts = false;
    try {
        for (const QRect &strip : strips) {
            if (strip.isEmpty()) continue;
            const QRegion clip(strip);
            canvas.setClipRegion(clip);
            // Device corners are taken as bottom-left and top-right with the edge excluded. Their
            // world points are sorted with min and max because Y flips.
            const TPoint a = {strip.left(), strip.bottom() + 1},
                         b = {strip.right() + 1, strip.top()};
            const TVyPoint wa = g.ScreenToWorld(a), wb = g.ScreenToWorld(b);
            TVyPaintContext c;
            c.Rect = {std::min(wa.X, wb.X), std::min(wa.Y, wb.Y), std::max(wa.X, wb.X),
                      std::max(wa.Y, wb.Y)};
            c.GIS = view.GIS();
            c.Canvas = &canvas;
            c.Grapher = &g;
            c.Selection = &view.Selection();
            c.Bitmap = &frame_;
            c.ClipRegion = &clip;
            TVyPainterObject painter;
            painter.DrawEntities(c);
        }
    } catch (...) {
        prefs.ShowTexts = showTexts;
        throw;
    }
    prefs.ShowTexts = showTexts;
}

bool THandScrollAction::PaintLocked(TVyBaseDrawBox &view, QPainter &p)
{
    // When not dragging the view shows its bitmap as it stands.
    if (!dragging_) return false;
    if (!frame_.isNull()) {
        p.drawImage(0, 0, frame_);
        return true;
    }
    // The uncovered strips show the view's colour, the bitmap follows the
    // mouse.
    p.fillRect(view.rect(), QColor(int(view.Color() & 0xFF), int((view.Color() >> 8) & 0xFF),
                                   int((view.Color() >> 16) & 0xFF)));
    p.drawImage(last_ - start_, view.Bitmap());
    return true;
}

void THandScrollAction::MouseUp(TVyBaseDrawBox &view, Qt::MouseButton button, Qt::KeyboardModifiers,
                                int, int, double, double)
{
    if (!dragging_ || (button != Qt::LeftButton && button != Qt::MiddleButton)) return;
    view.setCursor(Qt::OpenHandCursor);
    dragging_ = false;
    frame_ = QImage();
    if (frameMode_) {
        frameMode_ = false;
        // Moving picked_ into a local frees it when this branch returns. PanFrame runs only if the
        // view is a preview box.
        const std::unique_ptr<TVyPickedFrame> picked = std::move(picked_);
        if (auto *page = dynamic_cast<TVyPreviewBox *>(&view))
            PanFrame(*page, *picked, last_.x() - start_.x(), last_.y() - start_.y());
        view.EndUpdate();
        return;
    }
    TVyGrapher &g = view.Grapher();
    // Dragging right lowers the window's X by the world length of the drag, so the map follows the
    // mouse. Y is added because screen Y grows downwards.
    const double dx = g.ScreenDistToWorldX(last_.x() - start_.x());
    const double dy = g.ScreenDistToWorldY(last_.y() - start_.y());
    const TVyRect w = g.Window();
    g.SetViewTo({w.X1 - dx, w.Y1 + dy, w.X2 - dx, w.Y2 + dy});
    view.EndUpdate();
}

void THandScrollAction::KeyPress(TVyBaseDrawBox &view, int &key)
{
    if (!IsEnd(key)) return;
    // Cancelling the held lock keeps the window as it was before the drag.
    if (view.UpdateLocked()) view.CancelUpdate();
    dragging_ = false;
    frameMode_ = false;
    picked_.reset();
    frame_ = QImage();
    Finished = true;
}

// ---------------------------------------------------------------------------

TZoomWindowAction::TZoomWindowAction()
{
    Prompt = QStringLiteral("First corner");
}

TVyRect TZoomWindowAction::DrawnWindow() const
{
    return {std::min(corners_[0].X, corners_[1].X), std::min(corners_[0].Y, corners_[1].Y),
            std::max(corners_[0].X, corners_[1].X), std::max(corners_[0].Y, corners_[1].Y)};
}

void TZoomWindowAction::SetCorner(TVyBaseDrawBox &view, const TVyPoint &p)
{
    // With no corner fixed, both corners take p. With one fixed, only the second follows p.
    for (int i = cornerCount_; i < 2; ++i) corners_[i] = p;
    if (cornerCount_ == 0) return;
    const TVyRect r = DrawnWindow();
    const TVyRect v = view.VisibleWindow();
    const double W = std::fabs(v.X2 - v.X1), H = std::fabs(v.Y2 - v.Y1);
    const double w = r.X2 - r.X1, h = r.Y2 - r.Y1;
    // s is the larger of the two size ratios, so the fitted window covers the rectangle in the
    // view's proportions. View 100×50 and drawn 20×20 give s = max(0.2, 0.4) = 0.4, a fitted
    // window of 40×20, centred in X (X1 = r.X1 - 10) and aligned to r.Y2.
    const double s = std::max(W > 0 ? w / W : 0.0, H > 0 ? h / H : 0.0);
    fitted_.X1 = r.X1 - (W * s - w) / 2;
    fitted_.Y1 = r.Y2 - H * s;
    fitted_.X2 = fitted_.X1 + W * s;
    fitted_.Y2 = r.Y2;
}

void TZoomWindowAction::MouseDown(TVyBaseDrawBox &view, Qt::MouseButton button,
                                  Qt::KeyboardModifiers modifiers, int x, int y, double wx,
                                  double wy)
{
    if (button != Qt::LeftButton) return;
    modifiers_ = modifiers;
    // The first press fixes the target view and the press pixel that MouseUp measures a drag from.
    if (!targetView_) {
        targetView_ = &view;
        pressPixel_ = {x, y};
    }
    SetCorner(view, {wx, wy});
    if (cornerCount_ == 0) {
        cornerCount_ = 1;
        // Called again now that one corner is counted, so fitted_ is computed for the single
        // point.
        SetCorner(view, {wx, wy});
        Prompt = QStringLiteral("other corner");
        view.update();
    } else {
        Zoom(view);
    }
}

void TZoomWindowAction::MouseUp(TVyBaseDrawBox &view, Qt::MouseButton,
                                Qt::KeyboardModifiers modifiers, int x, int y, double, double)
{
    if (!targetView_ || Finished) return;
    modifiers_ = modifiers;
    // Both axes must move more than 8 pixels. A drag of 20×5 waits for a second click instead.
    if (std::abs(x - pressPixel_.x()) > 8 && std::abs(y - pressPixel_.y()) > 8) Zoom(view);
}

void TZoomWindowAction::MouseMove(TVyBaseDrawBox &view, Qt::KeyboardModifiers, int, int, double wx,
                                  double wy)
{
    SetCorner(view, {wx, wy});
    view.update();
}

void TZoomWindowAction::Zoom(TVyBaseDrawBox &)
{
    if (!targetView_) return;
    // busy_ stops Paint drawing the rubber while the zoom runs. It is cleared again if the frame
    // zoom throws.
    busy_ = true;
    const TVyRect r = DrawnWindow();
    if (TVyPreviewBox *page = FramePageView(*targetView_, modifiers_)) {
        // Inside one map frame only; otherwise nothing happens and the
        // action stays.
        try {
            if (ZoomFrameWindow(*page, r)) Finished = true;
        } catch (...) {
            busy_ = false;
            throw;
        }
        busy_ = false;
        targetView_->update();
        return;
    }
    // Finished is set before ZoomWindow, so the view drops the action once this event is handled.
    Finished = true;
    targetView_->ZoomWindow(r);
    busy_ = false;
}

void TZoomWindowAction::KeyPress(TVyBaseDrawBox &view, int &key)
{
    // Enter zooms the view given to this call to the drawn window. Esc ends the action without
    // zooming.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Finished = true;
        key = 0;
        view.ZoomWindow(DrawnWindow());
    } else if (key == Qt::Key_Escape) {
        Finished = true;
        view.update();
    }
}

void TZoomWindowAction::Paint(TVyBaseDrawBox &view, QPainter &p)
{
    if (busy_ || cornerCount_ == 0) return;
    p.save();
    // XOR combines the rubber with what lies under it.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(RubberPen(view));
    p.setBrush(Qt::NoBrush);
    const TVyRect r = DrawnWindow();
    // A vertical side of the drawn rectangle is drawn only where it differs from the fitted
    // window's side. DrawWorldRect draws the fitted window itself.
    if (r.X1 != fitted_.X1) p.drawLine(Device(view, {r.X1, r.Y1}), Device(view, {r.X1, r.Y2}));
    if (r.X2 != fitted_.X2) p.drawLine(Device(view, {r.X2, r.Y1}), Device(view, {r.X2, r.Y2}));
    DrawWorldRect(view, p, fitted_);
    p.restore();
}

// ---------------------------------------------------------------------------

TPanningAction::TPanningAction()
{
    Prompt = QStringLiteral("From point : ");
}

void TPanningAction::MouseDown(TVyBaseDrawBox &view, Qt::MouseButton button, Qt::KeyboardModifiers,
                               int, int, double wx, double wy)
{
    if (button != Qt::LeftButton) return;
    if (count_ == 0) {
        // After the first click both points match, and MouseMove then moves the second one.
        points_[0] = points_[1] = {wx, wy};
        count_ = 1;
        Prompt = QStringLiteral("To point : ");
        view.update();
        return;
    }
    points_[1] = {wx, wy};
    Finished = true;
    // Equal points skip the pan. From (10,10) to (15,10) gives Pan(-5, 0).
    if (!(points_[0] == points_[1]))
        view.Pan(points_[0].X - points_[1].X, points_[0].Y - points_[1].Y);
    view.update();
}

void TPanningAction::MouseMove(TVyBaseDrawBox &view, Qt::KeyboardModifiers, int, int, double wx,
                               double wy)
{
    if (count_ == 0) return;
    points_[count_] = {wx, wy};
    view.update();
}

void TPanningAction::KeyPress(TVyBaseDrawBox &view, int &key)
{
    if (key != Qt::Key_Escape) return;
    Finished = true;
    view.update();
}

void TPanningAction::Paint(TVyBaseDrawBox &view, QPainter &p)
{
    if (count_ == 0 || Finished) return;
    p.save();
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(RubberPen(view));
    p.drawLine(Device(view, points_[0]), Device(view, points_[1]));
    p.restore();
}
