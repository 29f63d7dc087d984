/*
 * Shows a map in a widget through an off-screen bitmap the size of the client area. Repaint clears
 * the bitmap and RepaintRect regenerates a world rectangle, with DoBeginRepaint and DoEndRepaint
 * around the whole pass. A painter object draws into the bitmap in time slices: the first runs
 * inside StartDrawing and the rest from a zero-interval timer. paintEvent copies the bitmap, then
 * draws the grid, directly painted entities, extents, guidelines, temporary entities, the
 * highlight, overlays and the current action on top. The grapher holds the world-to-screen
 * transform and the zoom history. Mouse, wheel and key events go to optional handlers and the
 * current action, which is freed once finished.
 */
#include "framework/view/control/VyBaseDrawBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include <cmath>
#include <exception>

#include "framework/model/core/VyGeometry.h"
#include "framework/model/drawing/VyColor.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/map/VyBaseMapInfo.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/view/actions/VyViewAction.h"
#include "framework/view/control/VyViewServices.h"
#include "framework/view/painting/VyPainterObject.h"

namespace {

bool IsWorldNumber(double v)
{
    // Only finite values up to 1e100 in size pass, so RepaintRect ignores rectangles with
    // infinite, NaN or huge corners.
    return std::isfinite(v) && std::fabs(v) <= 1e100;
}

TVyRect Normalised(TVyRect r)
{
    if (r.X1 > r.X2) std::swap(r.X1, r.X2);
    if (r.Y1 > r.Y2) std::swap(r.Y1, r.Y2);
    return r;
}

TVyRect Grown(const TVyRect &r, double divisor)
{
    // Each side moves out by the extent divided by divisor; with divisor 40, 0..400 becomes
    // -10..410.
    const double dx = (r.X2 - r.X1) / divisor, dy = (r.Y2 - r.Y1) / divisor;
    return {r.X1 - dx, r.Y1 - dy, r.X2 + dx, r.Y2 + dy};
}

}  // namespace

TVyBaseDrawBox::TVyBaseDrawBox(QWidget *parent) : TVyThemedCustomControl(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // A single border and both scroll bars around the map area.
    resize(100, 100);
    LayoutScrollBars();
    const QRect c = ClientRect();
    // The bitmap is the map area's size, pixel for pixel.
    bitmap_ = QImage(c.width(), c.height(), QImage::Format_RGB32);
    bitmap_.fill(VyToQColor(color_));
    grapher_.SetViewport(0, 0, c.width() - 1, c.height() - 1);
    // The window starts at 0..100 both ways; the arguments come in the order X1, X2, Y1, Y2.
    grapher_.SetWindow(0, 100, 0, 100);
    // Every change of the transform marks the map modified and repaints the followers.
    grapher_.OnChange = [this](TVyGrapher *) { DoZoomChange(); };
    ScreenGrid.Color = clSilver;
    ScreenGrid.SetStep({1.0, 1.0});
    sliceTimer_.setInterval(0);
    // A zero interval runs one slice on each pass of the event loop. Guarded keeps an exception
    // from leaving the timer's slot and shows it instead.
    QObject::connect(&sliceTimer_, &QTimer::timeout, this,
                     [this] { Guarded([this] { RunSlice(); }); });
}

TVyBaseDrawBox::~TVyBaseDrawBox()
{
    // StopPainter rethrows drawing failures, and a destructor must not let them out.
    try {
        StopPainter();
    } catch (...) {}
    grapher_.OnChange = nullptr;
    // This also takes the view off its map's list of draw boxes.
    SetGIS(nullptr);
}

struct TVyBaseDrawBox::TSliceGuard {
    TVyBaseDrawBox *view;
    // sliceDepth_ counts nested drawing calls. The destructor calls LeaveDrawing, so it runs even
    // when the step throws.
    explicit TSliceGuard(TVyBaseDrawBox *v) : view(v) { ++view->sliceDepth_; }
    ~TSliceGuard()
    {
        --view->sliceDepth_;
        view->LeaveDrawing();
    }
};

template <typename F> void TVyBaseDrawBox::Guarded(F &&f)
{
    try {
        f();
    } catch (const std::exception &e) {
        // These failures are not marked as drawing ones, so each is shown even when it repeats.
        ReportFailure(QString::fromUtf8(e.what()), false);
    } catch (...) {
        ReportFailure(QStringLiteral("Unknown error"), false);
    }
}

void TVyBaseDrawBox::ReportFailure(const QString &message, bool fromDrawing)
{
    if (fromDrawing) {
        // A drawing failure equal to the last one is shown only once, until a drawing finishes
        // cleanly and FinishDrawing clears the stored message. Paints repeat, and without this so
        // would the box.
        if (message == lastDrawingFailure_) return;
        lastDrawingFailure_ = message;
    }
    // A failure reported while a box is being shown is dropped, so boxes never nest.
    if (showingError_) return;
    showingError_ = true;
    ShowErrorBox(message);
    showingError_ = false;
}

void TVyBaseDrawBox::SetGIS(TVyBaseGIS *gis)
{
    if (gis == gis_) return;
    // The painter is still drawing the old map, so it stops before the switch; the old selection
    // is cleared with it.
    StopPainter();
    if (gis_) {
        const int i = gis_->DrawBoxes.IndexOf(this);
        if (i >= 0) gis_->DrawBoxes.Delete(i);
    }
    selection_.Clear();
    gis_ = gis;
    if (gis_) gis_->DrawBoxes.Add(this);
    // The next paint then regenerates the whole view for the new map.
    neverPainted_ = true;
    update();
}

void TVyBaseDrawBox::DetachGIS()
{
    // Unlike SetGIS, this leaves the old map's list of draw boxes and the never-painted flag as
    // they are.
    StopPainter();
    selection_.Clear();
    gis_ = nullptr;
    update();
}

void TVyBaseDrawBox::ClearTemporaryEntities()
{
    temporary_.Clear();
    update();
}

void TVyBaseDrawBox::SetColor(uint32_t color)
{
    color_ = color;
    Repaint();
}

void TVyBaseDrawBox::AddFollower(QWidget *follower)
{
    // Each follower is kept only once.
    if (std::find(followers_.begin(), followers_.end(), follower) == followers_.end())
        followers_.push_back(follower);
}

void TVyBaseDrawBox::RemoveFollower(QWidget *follower)
{
    followers_.erase(std::remove(followers_.begin(), followers_.end(), follower), followers_.end());
}

// ---------------------------------------------------------------------------
// Regeneration

void TVyBaseDrawBox::FillBackground(QImage &image, const QRect &rect, uint32_t color)
{
    QPainter p(&image);
    p.fillRect(rect, VyToQColor(color));
}

bool TVyBaseDrawBox::Painting() const
{
    return painter_ && painter_->Running();
}

void TVyBaseDrawBox::Repaint()
{
    // While updates are locked nothing is redrawn; EndUpdate repaints once the lock is lifted.
    if (updateLock_) return;
    // The drawing under way belongs to the old picture: stop it before the
    // bitmap is cleared, so nothing of it lands on the new picture.
    StopPainter();
    ClearRubberEntities();
    FillBackground(bitmap_, bitmap_.rect(), color_);
    RepaintRect(grapher_.Window());
}

void TVyBaseDrawBox::ResetAndRepaint()
{
    repainting_ = false;
    Repaint();
}

void TVyBaseDrawBox::RepaintRect(const TVyRect &rect)
{
    if (!IsWorldNumber(rect.X1) || !IsWorldNumber(rect.Y1) || !IsWorldNumber(rect.X2) ||
        !IsWorldNumber(rect.Y2))
        return;
    neverPainted_ = false;
    if (updateLock_) return;
    if (Painting()) {
        // A part of a picture still being drawn: draw the whole picture again.
        StopPainter();
        FillBackground(bitmap_, bitmap_.rect(), color_);
        RepaintRect(grapher_.Window());
        return;
    }
    // A repaint is already open between DoBeginRepaint and DoEndRepaint, so this request is
    // ignored.
    if (repainting_) return;
    TVyRect r = rect;
    // A zero-width or zero-height rectangle is widened by the world size of a sixteenth of the
    // dots per inch, and at least one pixel: 6 pixels at 96 dpi.
    const double px = grapher_.ScreenDistToWorldX(std::max(1, grapher_.ScreenDpiX / 16));
    const double py = grapher_.ScreenDistToWorldY(std::max(1, grapher_.ScreenDpiY / 16));
    if (r.X2 == r.X1) r.X2 = r.X1 + px;
    if (r.Y2 == r.Y1) r.Y2 = r.Y1 + py;
    DoBeginRepaint();
    try {
        RegenRect(r);
    } catch (...) {
        // When a painter is left running, RunSlice ends the repaint once it finishes; otherwise
        // the repaint ends here, and on failure before the rethrow.
        if (!Painting()) DoEndRepaint();
        throw;
    }
    if (!Painting()) DoEndRepaint();
    update();
}

void TVyBaseDrawBox::RegenRect(const TVyRect &rect)
{
    // The base regeneration only clears the rectangle to the background. Screen Y may run opposite
    // to world Y, so top and bottom are put in order.
    const TRect d = grapher_.WorldRectToScreen(Normalised(rect));
    FillBackground(bitmap_,
                   QRect(QPoint(d.Left, std::min(d.Top, d.Bottom)),
                         QPoint(d.Right, std::max(d.Top, d.Bottom))),
                   color_);
}

void TVyBaseDrawBox::StartDrawing(TVyPaintContext context, const QRegion &clip)
{
    StopPainter();
    // The bitmap's painter and the clip live in members because the painter object keeps drawing
    // through them in later slices.
    bitmapCanvas_ = std::make_unique<QPainter>(&bitmap_);
    drawingClip_ = clip;
    if (!clip.isEmpty()) bitmapCanvas_->setClipRegion(clip);
    context.Canvas = bitmapCanvas_.get();
    context.Grapher = &grapher_;
    context.Bitmap = &bitmap_;
    context.ClipRegion = clip.isEmpty() ? nullptr : &drawingClip_;
    painter_ = std::make_unique<TVyPainterObject>();
    bool done = true;
    try {
        EnterDrawing();
        TSliceGuard guard{this};
        // The first slice runs at once; if the drawing is not done, the timer runs the rest.
        if (painter_->Begin(context)) done = painter_->Step(SliceMilliseconds);
    } catch (const std::exception &e) {
        // On failure the canvas is released and the failure is reported as a drawing one.
        FinishDrawing(true);
        ReportFailure(QString::fromUtf8(e.what()), true);
        return;
    }
    if (done)
        FinishDrawing(false);
    else
        sliceTimer_.start();
}

void TVyBaseDrawBox::RunSlice()
{
    // The timer may still fire after the painter has stopped, and it is stopped then.
    if (!Painting()) {
        sliceTimer_.stop();
        return;
    }
    bool done = false;
    try {
        EnterDrawing();
        TSliceGuard guard{this};
        done = painter_->Step(SliceMilliseconds);
    } catch (const std::exception &e) {
        FinishDrawing(true);
        DoEndRepaint();
        update();
        ReportFailure(QString::fromUtf8(e.what()), true);
        return;
    }
    if (done) {
        FinishDrawing(false);
        DoEndRepaint();
    }
    // Each slice shows the bitmap drawn so far.
    update();
}

void TVyBaseDrawBox::FinishDrawing(bool failed)
{
    sliceTimer_.stop();
    // Only a painter that reached its end clears the stored failure, so a repeated failure shows
    // again after a clean drawing.
    if (!failed && painter_ && painter_->Finished()) lastDrawingFailure_.clear();
    bitmapCanvas_.reset();
    drawingClip_ = QRegion();
}

void TVyBaseDrawBox::StopPainter()
{
    sliceTimer_.stop();
    if (!painter_) return;
    const bool wasRunning = painter_->Running();
    // The painter is moved out first, so Painting() is false while it stops and during anything
    // Stop calls back into.
    std::unique_ptr<TVyPainterObject> painter = std::move(painter_);
    try {
        EnterDrawing();
        TSliceGuard guard{this};
        painter->Stop();
    } catch (...) {
        bitmapCanvas_.reset();
        if (wasRunning) DoEndRepaint();
        throw;
    }
    bitmapCanvas_.reset();
    drawingClip_ = QRegion();
    // Only a painter that was still running holds a repaint open. A finished one already had its
    // repaint closed by RunSlice or RepaintRect.
    if (wasRunning) DoEndRepaint();
}

// Runs the remaining slices at once instead of waiting for the timer.
void TVyBaseDrawBox::WaitForPaint()
{
    while (Painting()) RunSlice();
}

void TVyBaseDrawBox::EndUpdate()
{
    updateLock_ = false;
    // Lifting the lock repaints everything missed while it was held.
    Repaint();
}

void TVyBaseDrawBox::DoBeginRepaint()
{
    repainting_ = true;
    if (OnBeginRepaint) OnBeginRepaint(this);
}

void TVyBaseDrawBox::DoEndRepaint()
{
    repainting_ = false;
    if (OnEndRepaint) OnEndRepaint(this);
}

void TVyBaseDrawBox::DoZoomChange()
{
    if (gis_) gis_->SetModified(true);
    for (QWidget *w : followers_) w->update();
}

// ---------------------------------------------------------------------------
// Zoom and pan

void TVyBaseDrawBox::SetViewTo(const TVyRect &rect)
{
    grapher_.SetViewTo(rect);
    Repaint();
}

void TVyBaseDrawBox::ZoomAbout(double factor, int x, int y)
{
    // A zero, negative, NaN or infinite factor is ignored.
    if (!(factor > 0.0) || !std::isfinite(factor)) return;
    // When x is INT_MAX there is no anchor point, and the grapher zooms without the history
    // handling below.
    if (x != INT_MAX) {
        // The world point under (x, y) stays there. Zoom and re-centre
        // without history entries, then enter the view as it was before,
        // so that one ZoomPrevious undoes the whole step.
        const TVyTransformParams previous = grapher_.CurrentParams;
        const TVyPoint before = grapher_.ScreenToWorld({x, y});
        grapher_.RestoringView = true;
        grapher_.Zoom(factor);
        const TVyPoint after = grapher_.ScreenToWorld({x, y});
        const TVyTransformParams p = grapher_.CurrentParams;
        grapher_.ReCentre(p.CentreX + before.X - after.X, p.CentreY + before.Y - after.Y);
        grapher_.RestoringView = false;
        const int depth = GlobalPreferences().ViewHistoryDepth;
        // The history holds at most ViewHistoryDepth entries: with depth 10 and 10 entries, the
        // oldest is dropped before the add. The count check means an empty history is never asked
        // to delete when depth is zero or less.
        if (grapher_.History.Count() >= 1 && grapher_.History.Count() >= depth)
            grapher_.History.Delete(0);
        grapher_.History.Add(previous);
    } else {
        grapher_.Zoom(factor);
    }
    Repaint();
}

void TVyBaseDrawBox::ZoomIn(int percent, int x, int y)
{
    // ZoomIn(85) zooms by 0.85 and ZoomOut(85) by 100/85, about 1.18; a percent of zero or less
    // does nothing.
    if (percent > 0) ZoomAbout(percent / 100.0, x, y);
}

void TVyBaseDrawBox::ZoomOut(int percent, int x, int y)
{
    if (percent > 0) ZoomAbout(100.0 / percent, x, y);
}

void TVyBaseDrawBox::ZoomPrevious()
{
    if (!grapher_.CanZoomPrevious()) return;
    grapher_.ZoomPrevious();
    Repaint();
}

void TVyBaseDrawBox::ZoomToExtension()
{
    if (!gis_ || !gis_->MapInfo()) return;
    TVyBaseMapInfo &info = *gis_->MapInfo();
    if (info.GetIsAreaClipped()) {
        TVyRect r;
        info.GetAreaClipped(r);
        r = Normalised(r);
        // A clipped area comes before the extension; zoomMargin_ adds a fortieth of the area's
        // size on each side.
        SetViewTo(zoomMargin_ ? Grown(r, 40) : r);
        return;
    }
    TVyRect e;
    info.GetExtension(e);
    // When the extension equals the fitted window, the window stays as it is.
    if (!(e == grapher_.FittedParams.Window)) {
        auto usable = [](const TVyRect &r) {
            return !(r == EmptyRect) && !(r == NullRect) && r.X2 - r.X1 > 0 && r.Y2 - r.Y1 > 0 &&
                   r.X2 - r.X1 <= 1e100 && r.Y2 - r.Y1 <= 1e100;
        };
        // An unusable extension is recalculated once. If it is still unusable, 0..100 both ways is
        // used, which ends the loop.
        for (int round = 0; round < 2 && !usable(e); ++round) {
            gis_->RecalcExtension();
            info.GetExtension(e);
            if (!usable(e)) e = {0, 0, 100, 100};
        }
        const TVyRect w = zoomMargin_ ? Grown(e, 40) : e;
        grapher_.SetWindow(w.X1, w.X2, w.Y1, w.Y2);
    }
    grapher_.Zoom(1.0);
    Repaint();
}

void TVyBaseDrawBox::ZoomToLayer(const QString &layerName)
{
    if (!gis_ || !gis_->Layers()) return;
    TVyBaseLayer *layer = gis_->Layers()->LayerByName(layerName);
    if (!layer || !layer->LayerInfo()) return;
    TVyRect e;
    layer->LayerInfo()->GetExtension(e);
    if (e == EmptyRect || e == NullRect) return;
    // The margin is a twentieth on each side, so 0..100 becomes -5..105; an empty or null
    // extension leaves the view as it is.
    SetViewTo(Grown(e, 20));
}

void TVyBaseDrawBox::ZoomWindow(const TVyRect &rect)
{
    // Both flags are cleared even when the rectangle is then rejected.
    updateLock_ = false;
    repainting_ = false;
    if (rect == EmptyRect) return;
    const TVyRect r = Normalised(rect);
    // Rectangles with a side under 1e-8 world units are rejected.
    if (r.X2 - r.X1 < 1e-8 || r.Y2 - r.Y1 < 1e-8) return;
    grapher_.SetViewTo(r);
    Repaint();
}

void TVyBaseDrawBox::Pan(double dx, double dy)
{
    const TVyRect w = grapher_.Window();
    // dx and dy are world distances added to both corners.
    grapher_.SetViewTo({w.X1 + dx, w.Y1 + dy, w.X2 + dx, w.Y2 + dy});
    Repaint();
}

// ---------------------------------------------------------------------------
// Selection drop

void TVyBaseDrawBox::DropSelectionAt(double x, double y)
{
    // Copies the selected entities of active, unlocked layers so that their mean centroid lands on
    // (x, y), and does this DropRepeat times.
    if (!gis_ || selection_.Count() == 0 || DropRepeat <= 0) return;
    auto usable = [](TVyBaseLayer *l) {
        return l && l->GetActive() && !(l->LayerInfo() && l->LayerInfo()->GetLocked());
    };
    double sx = 0, sy = 0;
    int n = 0;
    for (int i = 0; i < selection_.Count(); ++i) {
        TVySelectionLayer *sl = selection_.Items(i);
        if (!usable(sl->Layer)) continue;
        for (int k = 0; k < sl->Recnos.Count(); ++k) {
            std::unique_ptr<TVyEntity> e = sl->Layer->LoadEntityWithRecno(sl->Recnos[k]);
            if (!e) continue;
            const TVyPoint c = e->Centroid();
            sx += c.X;
            sy += c.Y;
            ++n;
        }
    }
    if (n == 0) return;
    // Example: a mean centroid of (10, 10), a drop at (15, 10) and DropRepeat 3 put the copies 5,
    // 10 and 15 units to the right.
    const double ox = x - sx / n, oy = y - sy / n;
    // Each copy goes one offset further than the one before, so copies
    // never lie on top of each other.
    for (int rep = 1; rep <= DropRepeat; ++rep) {
        for (int i = 0; i < selection_.Count(); ++i) {
            TVySelectionLayer *sl = selection_.Items(i);
            if (!usable(sl->Layer)) continue;
            const int count = sl->Recnos.Count();
            for (int k = 0; k < count; ++k) {
                const int32_t source = sl->Recnos[k];
                std::unique_ptr<TVyEntity> e = sl->Layer->LoadEntityWithRecno(source);
                if (!e) continue;
                e->Translate(ox * rep, oy * rep);
                e->ApplyTransform();
                const int32_t added = sl->Layer->AddEntity(e.get());
                // Attributes are copied only to a record the layer accepted with a positive
                // number.
                if (added > 0) sl->Layer->CopyRecordAttributes(source, added);
            }
        }
    }
    Repaint();
}

// ---------------------------------------------------------------------------
// The action hook

void TVyBaseDrawBox::SetAction(std::unique_ptr<TVyViewAction> action)
{
    action_ = std::move(action);
    update();
}

void TVyBaseDrawBox::DropFinishedAction()
{
    // This is called after every event, so a finished action is freed before the next event
    // arrives.
    if (action_ && action_->Finished) {
        action_.reset();
        update();
    }
}

// ---------------------------------------------------------------------------
// Qt handlers

void TVyBaseDrawBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    try {
        const QRect client = ClientRect();
        DrawBorder(p);
        const QSize bars = GetScrollBarSizes();
        // The corner between the two scroll bars is filled with the window colour.
        if (bars.width() > 0 && bars.height() > 0)
            p.fillRect(QRect(client.right() + 1, client.bottom() + 1, bars.width(), bars.height()),
                       palette().window());
        // Device points count from the client area's corner.
        p.translate(client.topLeft());
        p.setClipRect(QRect(QPoint(0, 0), client.size()));
        if (updateLock_) {
            // A locked view shows the last bitmap unless the action paints its own picture
            // instead.
            if (!(action_ && action_->PaintLocked(*this, p))) p.drawImage(0, 0, bitmap_);
            return;
        }
        if (!gis_) {
            p.fillRect(QRect(QPoint(0, 0), client.size()), VyToQColor(color_));
            return;
        }
        // While the view has never been painted, as after SetGIS, the whole bitmap is regenerated
        // before it is shown.
        if (neverPainted_) Repaint();
        p.drawImage(0, 0, bitmap_);
        const TVyRect w = grapher_.Window();
        DrawGrid(w, &p);
        // While a repaint is open the bitmap is incomplete, so nothing of the map is drawn over
        // it.
        if (!(w == NullRect) && !repainting_) {
            // The painter object draws entities straight onto the window's painter, with the
            // selection, on top of the bitmap.
            if (!skipDirectPaint_ && gis_->Active() && gis_->Layers() &&
                gis_->Layers()->Count() > 0) {
                TVyPaintContext c;
                c.Rect = w;
                c.GIS = gis_;
                c.Canvas = &p;
                c.Grapher = &grapher_;
                c.Selection = &selection_;
                c.DirectPaint = true;
                TVyPainterObject direct;
                direct.DrawEntities(c);
            }
            auto frame = [&](const TVyRect &r, const QColor &colour) {
                const TRect d = grapher_.WorldRectToScreen(Normalised(r));
                p.setPen(QPen(colour, 0));
                p.setBrush(Qt::NoBrush);
                p.drawRect(QRect(QPoint(d.Left, std::min(d.Top, d.Bottom)),
                                 QPoint(d.Right, std::max(d.Top, d.Bottom))));
            };
            if (ShowMapExtents && gis_->MapInfo()) {
                TVyRect e;
                gis_->MapInfo()->GetExtension(e);
                frame(e, Qt::red);
            }
            if (ShowLayerExtents && gis_->Layers())
                for (int i = 0; i < gis_->Layers()->Count(); ++i) {
                    TVyBaseLayer *l = gis_->Layers()->Items(i);
                    // Layers at Eof and layers with an empty extension get no frame.
                    if (!l || !l->LayerInfo() || l->Eof()) continue;
                    TVyRect e;
                    l->LayerInfo()->GetExtension(e);
                    if (!(e == EmptyRect)) frame(e, Qt::blue);
                }
            if (gis_->ShowGuidelines)
                DrawGuidelines(*this, p, gis_->HGuidelines, gis_->VGuidelines);
            // The temporary entities go on the window, not the bitmap.
            screenCanvas_ = &p;
            try {
                for (int i = 0; i < temporary_.Count(); ++i) DrawEntity(temporary_.Items(i));
            } catch (...) {
                // screenCanvas_ points at this local painter, so it is reset before the failure
                // leaves.
                screenCanvas_ = nullptr;
                throw;
            }
            screenCanvas_ = nullptr;
            if (hilite_) hilite_(p);
        }
        // Everything from here on is drawn even while a repaint is open.
        PaintOver(p);
        overlays_.Draw(p);
        if (action_) action_->Paint(*this, p);
        if (OnPaint) OnPaint(this);
    } catch (const std::exception &e) {
        // Paint failures are reported as drawing failures, so a paint that fails every time shows
        // one box.
        ReportFailure(QString::fromUtf8(e.what()), true);
    } catch (...) {
        ReportFailure(QStringLiteral("Unknown error"), true);
    }
}

void TVyBaseDrawBox::resizeEvent(QResizeEvent *)
{
    Guarded([&] {
        LayoutScrollBars();
        UpdateViewport();
    });
}

void TVyBaseDrawBox::UpdateViewport()
{
    const int w = ClientWidth(), h = ClientHeight();
    // A zero size or an unchanged size does nothing.
    if (w <= 0 || h <= 0 || (bitmap_.width() == w && bitmap_.height() == h)) return;
    StopPainter();
    // The world corners of the new client size are taken under the old transform, so the new
    // window covers what the old scale shows at that size.
    const TVyPoint a = grapher_.ScreenToWorld({0, h});
    const TVyPoint b = grapher_.ScreenToWorld({w, 0});
    const bool first = neverPainted_;
    bitmap_ = QImage(w, h, QImage::Format_RGB32);
    bitmap_.fill(VyToQColor(color_));
    grapher_.SetViewport(0, 0, w - 1, h - 1);
    if (!first) {
        // As in ZoomAbout, RestoringView keeps this change out of the zoom history.
        grapher_.RestoringView = true;
        grapher_.FitWindowToRect(a.X, b.X, a.Y, b.Y);
        grapher_.RestoringView = false;
        Repaint();
    } else {
        // Before the first paint, the current window is only fitted to the new viewport, with no
        // repaint.
        const TVyRect win = grapher_.Window();
        grapher_.FitWindowToRect(win.X1, win.X2, win.Y1, win.Y2);
    }
}

void TVyBaseDrawBox::mousePressEvent(QMouseEvent *event)
{
    Guarded([&] {
        // Taking focus lets the view receive the keys that follow.
        if (!hasFocus()) setFocus();
        // Positions count from the client area's corner, as the bitmap's pixels do.
        const QPoint q = event->position().toPoint() - ClientRect().topLeft();
        const TVyPoint w = ToWorld(q.x(), q.y());
        // On a press the handler runs before the action; on a release the action runs first.
        if (OnMouseDown2D)
            OnMouseDown2D(this, event->button(), event->modifiers(), q.x(), q.y(), w.X, w.Y);
        if (action_)
            action_->MouseDown(*this, event->button(), event->modifiers(), q.x(), q.y(), w.X, w.Y);
        DropFinishedAction();
    });
}

void TVyBaseDrawBox::mouseMoveEvent(QMouseEvent *event)
{
    Guarded([&] {
        const QPoint q = event->position().toPoint() - ClientRect().topLeft();
        const TVyPoint w = ToWorld(q.x(), q.y());
        if (OnMouseMove2D) OnMouseMove2D(this, event->modifiers(), q.x(), q.y(), w.X, w.Y);
        if (action_) action_->MouseMove(*this, event->modifiers(), q.x(), q.y(), w.X, w.Y);
        DropFinishedAction();
    });
}

void TVyBaseDrawBox::mouseReleaseEvent(QMouseEvent *event)
{
    Guarded([&] {
        const QPoint q = event->position().toPoint() - ClientRect().topLeft();
        const TVyPoint w = ToWorld(q.x(), q.y());
        if (action_)
            action_->MouseUp(*this, event->button(), event->modifiers(), q.x(), q.y(), w.X, w.Y);
        if (OnMouseUp2D)
            OnMouseUp2D(this, event->button(), event->modifiers(), q.x(), q.y(), w.X, w.Y);
        DropFinishedAction();
    });
}

void TVyBaseDrawBox::wheelEvent(QWheelEvent *event)
{
    Guarded([&] {
        const int delta = event->angleDelta().y();
        const TVyMouseWheelUpDownEvent &handler = delta > 0 ? OnMouseWheelUp : OnMouseWheelDown;
        // A delta of 0 picks the down handler but then skips it.
        if (delta != 0 && handler) {
            bool handled = false;
            handler(this, event->modifiers(), handled, event->globalPosition().toPoint());
            if (handled) {
                event->accept();
                return;
            }
        }
        const QPoint q = event->position().toPoint() - ClientRect().topLeft();
        // One wheel notch is 120 units: 240 zooms in twice by 85 percent, and 60 gives no step but
        // the event is still accepted.
        const int steps = delta / 120;
        if (steps > 0)
            for (int i = 0; i < steps; ++i) ZoomIn(85, q.x(), q.y());
        else if (steps < 0)
            for (int i = 0; i < -steps; ++i) ZoomOut(85, q.x(), q.y());
        event->accept();
    });
}

void TVyBaseDrawBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The press of the second click, then the double click.
    mousePressEvent(event);
    Guarded([&] {
        if (action_) action_->DblClick(*this);
        DropFinishedAction();
    });
}

namespace {

// The character a key press types: its text, or the control character of
// Enter, Esc, Backspace and Tab when the platform gives none.
QChar TypedChar(const QKeyEvent &event)
{
    // Typed text comes first; otherwise the control keys give their control character to the
    // actions that read characters.
    if (!event.text().isEmpty()) return event.text().at(0);
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return QChar(u'\r');
    case Qt::Key_Escape: return QChar(0x1B);
    case Qt::Key_Backspace: return QChar(0x08);
    case Qt::Key_Tab: return QChar(u'\t');
    default: return QChar();
    }
}

}  // namespace

void TVyBaseDrawBox::keyPressEvent(QKeyEvent *event)
{
    Guarded([&] {
        int key = event->key();
        if (action_) action_->KeyDown(*this, key, event->modifiers());
        // A key that KeyDown set to zero is taken and gets no character.
        if (key != 0 && action_) {
            QChar ch = TypedChar(*event);
            if (!ch.isNull()) {
                action_->KeyChar(*this, ch);
                // An action that clears the character has taken the key, so the event is accepted;
                // any other key goes on to the default handling.
                if (ch.isNull()) key = 0;
            }
        }
        DropFinishedAction();
        if (key == 0)
            event->accept();
        else
            QWidget::keyPressEvent(event);
    });
}

void TVyBaseDrawBox::keyReleaseEvent(QKeyEvent *event)
{
    Guarded([&] {
        int key = event->key();
        // A key that KeyUp set to zero is accepted; any other goes on to the default handling.
        if (action_) action_->KeyUp(*this, key, event->modifiers());
        DropFinishedAction();
        if (key == 0)
            event->accept();
        else
            QWidget::keyReleaseEvent(event);
    });
}
