// The view's frame and the dragging actions with real input: the border
// and the scroll bars (a thumb dragged to the end pans by one window and
// springs back), real-time zoom in both forms, the strips a hand pan
// paints while dragging, and the direct-paint and style-override switches
// of a shapefile layer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/storage/shapefile/VySHPLayer.h"
#include "framework/view/actions/VyRealTimeZoom.h"
#include "framework/view/actions/VyZoomActions.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/views/VyAerialView.h"
#include "framework/view/views/VyDrawBox.h"
#include "framework/view/tests/support/VyViewTestMap.h"

namespace {

struct AppGuard {
    AppGuard() { EnsureWidgetTestApp(); }
};

void Settle(TVyDrawBox &view)
{
    view.WaitForPaint();
    QApplication::processEvents();
}

// A map of coloured squares and a red road in a view with its frame.
struct FrameScene {
    AppGuard app;
    TVyRecordingDialogs dialogs;
    TVyDialogsScope dialogsScope{dialogs};
    TVyNativeTestGIS gis;
    TVyDrawBox view;
    explicit FrameScene(int w = 420, int h = 320)
    {
        TVyLayer *base = gis.AddLayer("BASE");
        AddPolygonGrid(*base, 10, 8, 0, 0, 100);
        TVyLayer *roads = gis.AddLayer("ROADS");
        AddPolyline(*roads, {{0, 390}, {1000, 390}}, 0x0000FF);
        gis.UpdateExtension();
        view.SetBorderStyle(bsSingle);
        view.SetScrollBars(ssBoth);
        view.SetColor(0xFFFFFF);
        view.resize(w, h);
        view.SetGIS(&gis);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.ZoomToExtension();
        Settle(view);
    }
    // Widget point of a world point (the client area starts inside the
    // border).
    QPoint Widget(double x, double y)
    {
        const TPoint d = view.Grapher().WorldToScreen({x, y});
        return QPoint(d.X, d.Y) + view.ClientRect().topLeft();
    }
    QPoint Widget(QPoint device) { return device + view.ClientRect().topLeft(); }
    // The client area as shown on screen.
    QImage Shown()
    {
        return view.grab(view.ClientRect()).toImage().convertToFormat(QImage::Format_RGB32);
    }
};

// A second view of the same map showing the view parameters, fully
// painted.
QImage FreshPaint(TVyBaseGIS &gis, const TVyDrawBox &like, const TVyTransformParams &params)
{
    TVyDrawBox fresh;
    fresh.SetBorderStyle(like.BorderStyle());
    fresh.SetScrollBars(like.ScrollBars());
    fresh.SetColor(like.Color());
    fresh.resize(like.size());
    fresh.SetGIS(&gis);
    fresh.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&fresh));
    fresh.Grapher().CurrentParams = params;
    fresh.Repaint();
    fresh.WaitForPaint();
    QApplication::processEvents();
    return fresh.grab(fresh.ClientRect()).toImage().convertToFormat(QImage::Format_RGB32);
}

int DifferingPixels(const QImage &a, const QImage &b, const QRect &area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++n;
    return n;
}

// Pixels of a that no pixel of b within one pixel matches: what an image
// shows that the other does not (a ghost), allowing the one-pixel shifts
// of transforms computed along different ways.
int GhostPixels(const QImage &a, const QImage &b, const QRect &area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            bool matched = false;
            for (int v = std::max(area.top(), y - 1); v <= std::min(area.bottom(), y + 1); ++v)
                for (int u = std::max(area.left(), x - 1); u <= std::min(area.right(), x + 1); ++u)
                    matched = matched || a.pixel(x, y) == b.pixel(u, v);
            if (!matched) ++n;
        }
    return n;
}

void ExpectSameWindow(const TVyRect &a, const TVyRect &b, double tolerance)
{
    EXPECT_NEAR(a.X1, b.X1, tolerance);
    EXPECT_NEAR(a.Y1, b.Y1, tolerance);
    EXPECT_NEAR(a.X2, b.X2, tolerance);
    EXPECT_NEAR(a.Y2, b.Y2, tolerance);
}

// ---------------------------------------------------------------------------
// Border and scroll bars

// A new view has a single border and both scroll bars; an overview has
// the border and no bars.
TEST(ViewFrame, NewViewsStartFramed)
{
    AppGuard app;
    TVyDrawBox view;
    EXPECT_EQ(view.BorderStyle(), bsSingle);
    EXPECT_EQ(view.ScrollBars(), ssBoth);
    EXPECT_FALSE(view.FlatScrollBar());
    view.resize(300, 200);
    const int extent = view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
    EXPECT_EQ(view.ClientRect(), QRect(2, 2, 300 - 4 - extent, 200 - 4 - extent));
    ASSERT_TRUE(view.HorzScrollBar() && view.VertScrollBar());
    EXPECT_FALSE(view.HorzScrollBar()->isHidden());
    EXPECT_FALSE(view.VertScrollBar()->isHidden());

    TVyAerialView overview;
    EXPECT_EQ(overview.BorderStyle(), bsSingle);
    EXPECT_EQ(overview.ScrollBars(), ssNone);
    overview.resize(160, 120);
    EXPECT_EQ(overview.ClientRect(), QRect(2, 2, 156, 116));
}

TEST(ViewFrame, TheClientAreaLiesInsideTheBorderAndBesideTheBars)
{
    FrameScene s;
    const int extent = s.view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &s.view);
    EXPECT_EQ(s.view.GetScrollBarSizes(), QSize(extent, extent));
    EXPECT_EQ(s.view.ClientRect(), QRect(2, 2, 420 - 4 - extent, 320 - 4 - extent));
    EXPECT_EQ(s.view.Bitmap().size(), s.view.ClientRect().size());
    ASSERT_TRUE(s.view.HorzScrollBar() && s.view.VertScrollBar());
    EXPECT_EQ(s.view.HorzScrollBar()->geometry(),
              QRect(2, 2 + s.view.ClientHeight(), s.view.ClientWidth(), extent));
    EXPECT_EQ(s.view.HScrollPos(), 50);
    EXPECT_EQ(s.view.VScrollPos(), 50);

    // A click reaches the actions as a client point: the world point under
    // the mouse is the one under the same pixel of the bitmap.
    TVyPoint got = InvalidPoint;
    s.view.OnMouseDown2D = [&](void *, Qt::MouseButton, Qt::KeyboardModifiers, int, int, double wx,
                               double wy) {
        got = {wx, wy};
    };
    const QPoint at = s.Widget(450, 350);
    QTest::mouseClick(&s.view, Qt::LeftButton, {}, at);
    EXPECT_NEAR(got.X, 450, s.view.Grapher().ScreenDistToWorldX(1));
    EXPECT_NEAR(got.Y, 350, s.view.Grapher().ScreenDistToWorldY(1));
    // The red road is shown where the bitmap has it.
    const QPoint road = s.Widget(500, 390);
    EXPECT_EQ(s.view.grab().toImage().pixel(road), qRgb(255, 0, 0));

    // Without bars and border the client area is the whole control.
    s.view.SetScrollBars(ssNone);
    s.view.SetBorderStyle(bsNone);
    Settle(s.view);
    EXPECT_EQ(s.view.ClientRect(), QRect(0, 0, 420, 320));
    EXPECT_EQ(s.view.Bitmap().size(), QSize(420, 320));
    EXPECT_FALSE(s.view.HorzScrollBar()->isVisible());
    // The bitmap follows the map area pixel for pixel.
    s.view.resize(1920, 1080);
    Settle(s.view);
    EXPECT_EQ(s.view.Bitmap().size(), QSize(1920, 1080));
    s.view.resize(420, 320);
    Settle(s.view);
    s.view.SetScrollBars(ssVertical);
    Settle(s.view);
    EXPECT_EQ(s.view.GetScrollBarSizes(), QSize(extent, 0));
    EXPECT_EQ(s.view.ClientRect(), QRect(0, 0, 420 - extent, 320));
    SaveScreenshot(s.view.grab().toImage(), "frame_vertical_bar.png");
}

TEST(ViewFrame, TheBorderIsDrawnAroundTheMapOnly)
{
    FrameScene s;
    s.view.SetColor(0x00FF00);  // green map background
    Settle(s.view);
    for (const bool themed : {true, false}) {
        s.view.SetUseXPThemes(themed);
        Settle(s.view);
        EXPECT_EQ(s.view.Themed(), themed);
        const QImage shot = s.view.grab().toImage();
        SaveScreenshot(shot, themed ? "frame_themed.png" : "frame_plain.png");
        // The border ring is not the map's colour; the client corner is.
        for (const QPoint p : {QPoint(0, 0), QPoint(1, 150), QPoint(200, 0)})
            EXPECT_NE(shot.pixel(p), qRgb(0, 255, 0)) << p.x() << "," << p.y();
        const QRect c = s.view.ClientRect();
        EXPECT_EQ(shot.pixel(c.topLeft()), qRgb(0, 255, 0));
    }
    // A static edge (flat bars) takes one pixel.
    s.view.SetFlatScrollBar(true);
    Settle(s.view);
    EXPECT_EQ(s.view.ClientRect().topLeft(), QPoint(1, 1));
    EXPECT_EQ(s.view.Bitmap().size(), s.view.ClientRect().size());
}

TEST(ViewFrame, AThumbDraggedToTheEndPansByOneWindowAndSpringsBack)
{
    struct Case {
        bool horizontal;
        int towardsEnd;  // +1: right or down, -1: left or up
    };
    for (const Case c : {Case{true, +1}, Case{true, -1}, Case{false, +1}, Case{false, -1}}) {
        FrameScene s;
        const TVyRect w0 = s.view.VisibleWindow();
        const int history = s.view.Grapher().History.Count();
        int changes = 0, scrolls = 0;
        s.view.OnHChange = s.view.OnVChange = [&](void *) { ++changes; };
        s.view.OnHScroll = s.view.OnVScroll = [&](void *, int, int &) { ++scrolls; };
        QScrollBar *bar = c.horizontal ? s.view.HorzScrollBar() : s.view.VertScrollBar();
        // The thumb's centre, then the far end of the track.
        const QRect g = bar->geometry();
        const QPoint mid(g.width() / 2, g.height() / 2);
        const QPoint end = c.horizontal ? QPoint(c.towardsEnd > 0 ? g.width() - 1 : 0, mid.y())
                                        : QPoint(mid.x(), c.towardsEnd > 0 ? g.height() - 1 : 0);
        QTest::mousePress(bar, Qt::LeftButton, {}, mid);
        for (int i = 1; i <= 4; ++i) QTest::mouseMove(bar, mid + (end - mid) * i / 4);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, end);
        Settle(s.view);
        const TVyRect w = s.view.VisibleWindow();
        const double width = w0.X2 - w0.X1, height = w0.Y2 - w0.Y1;
        const double dx = c.horizontal ? c.towardsEnd * width : 0.0;
        const double dy = c.horizontal ? 0.0 : -c.towardsEnd * height;
        ExpectSameWindow(w, {w0.X1 + dx, w0.Y1 + dy, w0.X2 + dx, w0.Y2 + dy}, 1e-6 * width);
        EXPECT_EQ(c.horizontal ? s.view.HScrollPos() : s.view.VScrollPos(), 50);
        EXPECT_EQ(bar->value(), 50);
        EXPECT_GT(changes, 0);
        EXPECT_GT(scrolls, 0);
        EXPECT_EQ(s.view.Grapher().History.Count(), history);  // scrolling keeps no history
        // The picture moved with the window: a fresh paint of it is shown.
        EXPECT_EQ(DifferingPixels(s.Shown(),
                                  FreshPaint(s.gis, s.view, s.view.Grapher().CurrentParams),
                                  QRect(QPoint(0, 0), s.view.ClientRect().size())),
                  0);
    }
}

TEST(ViewFrame, ArrowAndPageClicksPanByFiftiethsOfTheWindow)
{
    FrameScene s;
    QScrollBar *bar = s.view.HorzScrollBar();
    const TVyRect w0 = s.view.VisibleWindow();
    const double step = (w0.X2 - w0.X1) / 50;
    // The right arrow button: one unit.
    const QRect g = bar->geometry();
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(g.width() - 3, g.height() / 2));
    Settle(s.view);
    EXPECT_EQ(s.view.HScrollPos(), 51);
    EXPECT_NEAR(s.view.VisibleWindow().X1, w0.X1 + step, 1e-9 * step);
    // The track left of the thumb: ten units back.
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    Settle(s.view);
    EXPECT_EQ(s.view.HScrollPos(), 41);
    EXPECT_NEAR(s.view.VisibleWindow().X1, w0.X1 - 9 * step, 1e-9 * step);
    // Set by the program: clamped; a bad range refused.
    s.view.SetHScrollParams(500, 0, 100);
    EXPECT_EQ(s.view.HScrollPos(), 100);
    try {
        s.view.SetVScrollParams(5, 10, 0);
        ADD_FAILURE() << "no error";
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "Scrollbar property out of range");
    }
    EXPECT_EQ(s.view.VScrollPos(), 50);
}

// ---------------------------------------------------------------------------
// Real-time zoom

TEST(ViewFrame, RealTimeZoomPaintsTheZoomedMapWhileDraggingAndZoomsAtRelease)
{
    FrameScene s;
    s.view.SetAction(std::make_unique<TRealTimeZoomAction>(&s.gis));
    EXPECT_FALSE(s.gis.ShowHourglass);
    const TVyRect w0 = s.view.VisibleWindow();
    const int h = s.view.ClientHeight();
    const QPoint start(150, h - 20), half(150, h - 20 - h / 2);
    QTest::mousePress(&s.view, Qt::LeftButton, {}, s.Widget(start));
    EXPECT_TRUE(s.view.UpdateLocked());
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(&s.view, s.Widget(start + (half - start) * i / 4));
    // While dragging the window shows the map zoomed by the factor of the
    // row; the view itself has not moved.
    const double f = 1.0 - double(start.y() - half.y()) / h;
    EXPECT_EQ(s.view.VisibleWindow(), w0);
    TVyGrapher zoomed;
    zoomed.Assign(s.view.Grapher());
    zoomed.Zoom(f);
    const QImage during = s.Shown();
    SaveScreenshot(during, "realtime_zoom_dragging.png");
    const QImage expected = FreshPaint(s.gis, s.view, zoomed.CurrentParams);
    EXPECT_EQ(DifferingPixels(during, expected, QRect(QPoint(0, 0), s.view.ClientRect().size())),
              0);
    const int history = s.view.Grapher().History.Count();
    QTest::mouseRelease(&s.view, Qt::LeftButton, {}, s.Widget(half));
    Settle(s.view);
    EXPECT_FALSE(s.view.UpdateLocked());
    ExpectSameWindow(s.view.VisibleWindow(), zoomed.Window(), 1e-9);
    EXPECT_EQ(s.view.Grapher().History.Count(), history + 1);
    EXPECT_EQ(DifferingPixels(s.Shown(), expected, QRect(QPoint(0, 0), s.view.ClientRect().size())),
              0);
    s.view.ZoomPrevious();
    ExpectSameWindow(s.view.VisibleWindow(), w0, 1e-9);
    s.view.SetAction(nullptr);
    EXPECT_TRUE(s.gis.ShowHourglass);
}

TEST(ViewFrame, RealTimeZoomEdges)
{
    for (const bool bitmapForm : {false, true}) {
        FrameScene s;
        auto make = [&]() -> std::unique_ptr<TVyViewAction> {
            if (bitmapForm) return std::make_unique<TRealTimeZoomActionB>(&s.gis);
            return std::make_unique<TRealTimeZoomAction>(&s.gis);
        };
        s.view.SetAction(make());
        const TVyRect w0 = s.view.VisibleWindow();
        const int h = s.view.ClientHeight();
        // Released at the start row: zoom by 1, a repaint and one entry.
        const int history = s.view.Grapher().History.Count();
        QTest::mousePress(&s.view, Qt::LeftButton, {}, s.Widget(QPoint(100, 100)));
        QTest::mouseMove(&s.view, s.Widget(QPoint(100, 60)));
        QTest::mouseMove(&s.view, s.Widget(QPoint(100, 100)));
        QTest::mouseRelease(&s.view, Qt::LeftButton, {}, s.Widget(QPoint(100, 100)));
        Settle(s.view);
        ExpectSameWindow(s.view.VisibleWindow(), w0, 1e-9);
        EXPECT_EQ(s.view.Grapher().History.Count(), history + 1);
        // From the bottom row to the top: factor 0, nothing changes.
        QTest::mousePress(&s.view, Qt::LeftButton, {}, s.Widget(QPoint(100, h)));
        QTest::mouseMove(&s.view, s.Widget(QPoint(100, h / 2)));
        QTest::mouseMove(&s.view, s.Widget(QPoint(100, 0)));
        QTest::mouseRelease(&s.view, Qt::LeftButton, {}, s.Widget(QPoint(100, 0)));
        Settle(s.view);
        ExpectSameWindow(s.view.VisibleWindow(), w0, 1e-9);
        EXPECT_FALSE(s.view.UpdateLocked());
        // Esc while dragging: the view of the press, unlocked.
        QTest::mousePress(&s.view, Qt::LeftButton, {}, s.Widget(QPoint(100, 200)));
        QTest::mouseMove(&s.view, s.Widget(QPoint(100, 120)));
        QTest::keyClick(&s.view, Qt::Key_Escape);
        Settle(s.view);
        EXPECT_FALSE(s.view.UpdateLocked());
        ExpectSameWindow(s.view.VisibleWindow(), w0, 1e-9);
        EXPECT_EQ(s.view.Action(), nullptr);
        EXPECT_TRUE(s.gis.ShowHourglass);
        QTest::mouseRelease(&s.view, Qt::LeftButton, {}, s.Widget(QPoint(100, 120)));
    }
}

TEST(ViewFrame, BitmapRealTimeZoomStretchesThePressedPicture)
{
    FrameScene s;
    s.view.SetAction(std::make_unique<TRealTimeZoomActionB>(&s.gis));
    const TVyRect w0 = s.view.VisibleWindow();
    const int h = s.view.ClientHeight(), wd = s.view.ClientWidth();
    const QImage before = s.Shown();
    // Downwards by a quarter of the height: zoom out by 1.25, the picture
    // shrinks about the centre and the bands around it are cleared.
    const QPoint start(200, 40), down(200, 40 + h / 4);
    const int row0 = s.view.Grapher().WorldToScreen({500, 390}).Y;
    QTest::mousePress(&s.view, Qt::LeftButton, {}, s.Widget(start));
    QTest::mouseMove(&s.view, s.Widget(QPoint(200, 60)));
    QTest::mouseMove(&s.view, s.Widget(down));
    auto *action = static_cast<TRealTimeZoomActionB *>(s.view.Action());
    const double f = 1.0 + double(h / 4) / h;
    const QRect d = action->Target();
    EXPECT_NEAR(d.width(), wd / f, 2.0);
    EXPECT_NEAR(d.center().x(), wd / 2.0, 2.0);
    const QImage during = s.Shown();
    SaveScreenshot(during, "realtime_zoomb_dragging.png");
    EXPECT_EQ(during.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(during.pixel(wd - 2, h - 2), qRgb(255, 255, 255));
    // The road's row of the old picture lands scaled about the centre.
    const int row = int(std::lround(d.top() + row0 * double(d.height()) / (h + 1)));
    bool red = false;
    for (int y = row - 2; y <= row + 2; ++y)
        red = red || during.pixel(wd / 2, y) == qRgb(255, 0, 0);
    EXPECT_TRUE(red) << row;
    QTest::mouseRelease(&s.view, Qt::LeftButton, {}, s.Widget(down));
    Settle(s.view);
    const double width0 = w0.X2 - w0.X1;
    EXPECT_NEAR((s.view.VisibleWindow().X2 - s.view.VisibleWindow().X1) / width0, f, 1e-9);
    EXPECT_FALSE(s.view.UpdateLocked());
    EXPECT_NE(s.Shown(), before);
}

TEST(ViewFrame, RealTimeZoomCommandsStartTheirActions)
{
    AppGuard app;
    TVyRecordingDialogs dialogs;
    TVyDialogsScope scope{dialogs};
    TVyNativeTestGIS gis;
    AddPolyline(*gis.AddLayer("ROADS"), {{0, 0}, {1000, 1000}}, 0x0000FF);
    gis.UpdateExtension();
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *view = new TVyDrawBox(&window);
    view->SetBorderStyle(bsSingle);
    view->SetScrollBars(ssBoth);
    auto *cmd = new TVyCmdLine(&window);
    layout->addWidget(view, 1);
    layout->addWidget(cmd);
    view->SetGIS(&gis);
    window.resize(420, 340);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    view->ZoomToExtension();
    view->WaitForPaint();
    cmd->AddDrawBox(view);
    for (const char *name : {"REALTIMEZOOM", "REALTIMEZOOMB"}) {
        const TVyRect w0 = view->VisibleWindow();
        cmd->DoCommand(QString::fromLatin1(name));
        ASSERT_TRUE(cmd->CurrentAction());
        EXPECT_EQ(cmd->CurrentAction()->Caption,
                  QStringLiteral("Press Pick button and drag vertically to zoom"))
            << name;
        EXPECT_FALSE(gis.ShowHourglass);
        const QPoint o = view->ClientRect().topLeft();
        const int h = view->ClientHeight();
        QTest::mousePress(view, Qt::LeftButton, {}, o + QPoint(100, h - 10));
        QTest::mouseMove(view, o + QPoint(100, h / 2));
        QTest::mouseMove(view, o + QPoint(100, h / 2 - 10));
        QTest::mouseRelease(view, Qt::LeftButton, {}, o + QPoint(100, h / 2 - 10));
        view->WaitForPaint();
        const double f = 1.0 - double(h - 10 - (h / 2 - 10)) / h;
        EXPECT_NEAR((view->VisibleWindow().X2 - view->VisibleWindow().X1) / (w0.X2 - w0.X1), f,
                    1e-9)
            << name;
        QTest::keyClick(view, Qt::Key_Escape);
        EXPECT_TRUE(gis.ShowHourglass);
    }
}

// ---------------------------------------------------------------------------
// Hand panning with the strips painted while dragging

TEST(ViewFrame, HandPanPaintsTheUncoveredStripsAndLeavesNoGhost)
{
    struct Case {
        QPoint drag;
        bool dynamic;
    };
    for (const Case c : {Case{{70, -45}, true}, Case{{-60, 35}, true}, Case{{0, 50}, true},
                         Case{{70, -45}, false}}) {
        FrameScene s;
        s.view.ZoomIn(50);  // the map goes on beyond every edge
        Settle(s.view);
        auto pan = std::make_unique<THandScrollAction>(&s.gis);
        pan->DynamicUpdate = [&] { return c.dynamic; };
        s.view.SetAction(std::move(pan));
        EXPECT_FALSE(s.gis.ShowHourglass);
        const QPoint from(200, 150), to = from + c.drag;
        QTest::mousePress(&s.view, Qt::LeftButton, {}, s.Widget(from));
        for (int i = 1; i <= 4; ++i) QTest::mouseMove(&s.view, s.Widget(from + c.drag * i / 4));
        const QImage during = s.Shown();
        // The window the view will show at release.
        TVyGrapher moved;
        moved.Assign(s.view.Grapher());
        moved.ReCentre(moved.CurrentParams.CentreX - moved.ScreenDistToWorldX(c.drag.x()),
                       moved.CurrentParams.CentreY + moved.ScreenDistToWorldY(c.drag.y()));
        const QImage fresh = FreshPaint(s.gis, s.view, moved.CurrentParams);
        const QSize size = s.view.ClientRect().size();
        // A drawing clips to its window, which leaves the last row and
        // column of a fresh paint in the view's colour; the moved picture
        // has the map there.
        const QRect all(0, 0, size.width() - 1, size.height() - 1);
        const QRect strip = c.drag.x() > 0 ? QRect(0, 0, c.drag.x(), size.height())
                            : c.drag.x() < 0
                                ? QRect(size.width() + c.drag.x(), 0, -c.drag.x(), size.height())
                                : QRect(0, 0, size.width(), c.drag.y());
        if (c.dynamic) {
            SaveScreenshot(
                during,
                QStringLiteral("handpan_dynamic_%1_%2.png").arg(c.drag.x()).arg(c.drag.y()));
            SaveScreenshot(
                fresh, QStringLiteral("handpan_fresh_%1_%2.png").arg(c.drag.x()).arg(c.drag.y()));
            // The whole window, strips and moved picture, is the map at its
            // new place.
            EXPECT_EQ(GhostPixels(during, fresh, all), 0) << c.drag.x() << "," << c.drag.y();
            EXPECT_EQ(GhostPixels(fresh, during, all), 0) << c.drag.x() << "," << c.drag.y();
        } else {
            // Without the switch the strips keep the view's colour.
            int coloured = 0;
            for (int y = strip.top(); y <= strip.bottom(); ++y)
                for (int x = strip.left(); x <= strip.right(); ++x)
                    if (during.pixel(x, y) != qRgb(255, 255, 255)) ++coloured;
            EXPECT_EQ(coloured, 0);
            EXPECT_GT(GhostPixels(fresh, during, strip), 100);
        }
        QTest::mouseRelease(&s.view, Qt::LeftButton, {}, s.Widget(to));
        Settle(s.view);
        ExpectSameWindow(s.view.VisibleWindow(), moved.Window(), 1e-6);
        EXPECT_EQ(GhostPixels(s.Shown(), fresh, all), 0);
        EXPECT_EQ(GhostPixels(fresh, s.Shown(), all), 0);
        EXPECT_TRUE(GlobalPreferences().ShowTexts);
        s.view.SetAction(nullptr);
        EXPECT_TRUE(s.gis.ShowHourglass);
    }
}

// ---------------------------------------------------------------------------
// Direct painting and style overrides of a layer that is not native

struct ShapeScene {
    AppGuard app;
    TVyRecordingDialogs dialogs;
    TVyDialogsScope dialogsScope{dialogs};
    TVyNativeTestGIS gis;
    TVyDrawBox view;
    TSHPLayer *layer = nullptr;
    ShapeScene()
    {
        const QString base = gis.Folder() + QStringLiteral("/municipalities-5186");
        // Copies of the fixture's shapes, writable like a user's files.
        for (const char *ext : {".shp", ".shx"}) {
            EXPECT_TRUE(
                QFile::copy(QStringLiteral(USTRAVI_FIXTURES_DIR "/korea/municipalities-5186") +
                                QLatin1String(ext),
                            base + QLatin1String(ext)));
            QFile::setPermissions(base + QLatin1String(ext),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        layer = new TSHPLayer(gis.Layers(), base + QStringLiteral(".shp"));
        layer->Open();
        TVyRect e;
        layer->LayerInfo()->GetExtension(e);
        gis.Info().Extension = e;
        view.SetBorderStyle(bsSingle);
        view.SetScrollBars(ssBoth);
        view.SetColor(0xFFFFFF);
        view.resize(400, 400);
        view.SetGIS(&gis);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.ZoomToExtension();
        Settle(view);
    }
    ~ShapeScene()
    {
        // The layer writes its header at close: close it while the map's
        // folder still exists.
        view.SetGIS(nullptr);
        gis.Layers()->Clear();
    }
    static int Count(const QImage &image, QRgb colour, bool equal)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) == colour) == equal) ++n;
        return n;
    }
    QImage Shown()
    {
        return view.grab(view.ClientRect()).toImage().convertToFormat(QImage::Format_RGB32);
    }
};

TEST(ViewFrame, ADirectPaintShapefileLayerIsDrawnOnTheWindowNotIntoTheBitmap)
{
    ShapeScene s;
    ASSERT_TRUE(s.layer->GetActive());
    const QRgb white = qRgb(255, 255, 255);
    const int drawn = ShapeScene::Count(s.view.Bitmap(), white, false);
    ASSERT_GT(drawn, 1000);
    s.layer->LayerInfo()->SetIsVariant(true);
    s.view.Repaint();
    Settle(s.view);
    EXPECT_EQ(ShapeScene::Count(s.view.Bitmap(), white, false), 0);
    const QImage shown = s.Shown();
    SaveScreenshot(shown, "direct_paint_shapefile.png");
    EXPECT_GT(ShapeScene::Count(shown, white, false), 1000);
    // The overview's drawings and the bitmap's never show it twice: back
    // off, the bitmap has it again.
    s.layer->LayerInfo()->SetIsVariant(false);
    s.view.Repaint();
    Settle(s.view);
    EXPECT_EQ(ShapeScene::Count(s.view.Bitmap(), white, false), drawn);
}

TEST(ViewFrame, AShapefileLayerPenOverrideColoursEveryOutline)
{
    ShapeScene s;
    const QRgb red = qRgb(255, 0, 0);
    EXPECT_EQ(ShapeScene::Count(s.view.Bitmap(), red, true), 0);
    TVyBaseLayerInfo *info = s.layer->LayerInfo();
    info->GetPenTool()->SetColor(0x0000FF);
    info->GetPenTool()->SetStyle(1);
    info->GetPenTool()->SetWidth(0);
    info->SetDisplayOption3(1);  // header byte 213: the layer's pen
    s.view.Repaint();
    Settle(s.view);
    EXPECT_GT(ShapeScene::Count(s.view.Bitmap(), red, true), 500);
    SaveScreenshot(s.Shown(), "override_pen_shapefile.png");
    info->SetDisplayOption3(0);
    s.view.Repaint();
    Settle(s.view);
    EXPECT_EQ(ShapeScene::Count(s.view.Bitmap(), red, true), 0);
}

}  // namespace
