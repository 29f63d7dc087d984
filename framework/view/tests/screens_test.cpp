// The test window driven with real input, with screenshots saved under
// <build>/view-screenshots/ for looking at. Offscreen the window grabs
// itself; under Xvfb (test view_screens_xvfb, QT_QPA_PLATFORM=xcb) the
// shots are taken from the X server's screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>

#include "framework/storage/layers/VyLayer.h"
#include "framework/view/actions/VyZoomActions.h"
#include "framework/view/tests/support/VyMapArea.h"
#include "framework/view/tests/support/VyViewTestMap.h"
#include "framework/view/views/VyAerialView.h"
#include "framework/view/views/VyDrawBox.h"
#include "framework/view/views/VyScaleBar.h"

namespace {

struct AppGuard {
    AppGuard() { EnsureWidgetTestApp(); }
};

struct Window {
    AppGuard app;
    TVyNativeTestGIS gis;
    QWidget window;
    TVyDrawBox *view = new TVyDrawBox;
    TVyAerialView *overview = new TVyAerialView;
    TVyScaleBar *bar = new TVyScaleBar;
    Window()
    {
        AddPolygonGrid(*gis.AddLayer("PARCELS"), 40, 30, 0, 0, 25);
        TVyLayer *river = gis.AddLayer("RIVER");
        AddPolyline(*river, {{0, 300}, {250, 420}, {500, 380}, {750, 520}, {1000, 450}}, 0xC06000);
        gis.UpdateExtension();
        auto *layout = new QHBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view, 3);
        layout->addWidget(overview, 1);
        view->SetColor(0xFFFFFF);
        view->SetGIS(&gis);
        view->SetScaleBar(bar);
        bar->move(8, 8);
        overview->SetParentView(view);
        window.resize(800, 400);
        window.move(0, 0);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        view->ZoomToExtension();
        overview->ZoomToExtension();
        Settle();
    }
    // Lets pending events (resizes, zoom notifications) run, finishes the
    // drawings they start and shows the result.
    void Settle()
    {
        QTest::qWait(50);
        view->WaitForPaint();
        overview->WaitForPaint();
        window.repaint();
        QCoreApplication::processEvents();
    }
    QImage Shot(const QString &name)
    {
        Settle();
        QImage image;
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            image = window.screen()
                        ->grabWindow(0, window.geometry().x(), window.geometry().y(),
                                     window.width(), window.height())
                        .toImage();
        else
            image = window.grab().toImage();
        SaveScreenshot(image, QGuiApplication::platformName() + "_" + name);
        return image.convertToFormat(QImage::Format_RGB32);
    }
    // A probe: the river's colour near a world point, in the window.
    bool RiverNear(const QImage &shot, double x, double y)
    {
        const TPoint d = view->Grapher().WorldToScreen({x, y});
        const QPoint at = view->mapTo(&window, OnMap(*view, QPoint(d.X, d.Y)));
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QPoint p = at + QPoint(dx, dy);
                if (shot.rect().contains(p) && shot.pixel(p) == qRgb(0, 0x60, 0xC0)) return true;
            }
        return false;
    }
};

TEST(Screens, ZoomPanAndOverview)
{
    Window w;
    QImage shot = w.Shot("1_map.png");
    EXPECT_TRUE(w.RiverNear(shot, 250, 420));
    // The scale bar shows over the map.
    const QPoint barAt = w.bar->mapTo(&w.window, QPoint(w.bar->width() / 4, w.bar->height() - 5));
    EXPECT_TRUE(NearRgb(shot.pixel(barAt), qRgb(0, 0, 128), 30));

    // Wheel zoom twice at the river's bend.
    const TPoint bend = w.view->Grapher().WorldToScreen({500, 380});
    const QPointF wheelAt = OnMap(*w.view, QPoint(bend.X, bend.Y));
    for (int i = 0; i < 2; ++i) {
        QWheelEvent e(wheelAt, w.view->mapToGlobal(wheelAt), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w.view, &e);
    }
    shot = w.Shot("2_wheel_zoom.png");
    EXPECT_TRUE(w.RiverNear(shot, 500, 380));

    // Hand pan by a drag.
    w.view->SetAction(std::make_unique<THandScrollAction>());
    MapPress(*w.view, Qt::LeftButton, {300, 200});
    for (int i = 1; i <= 5; ++i) MapMove(*w.view, QPoint(300 - 20 * i, 200 + 10 * i));
    MapRelease(*w.view, Qt::LeftButton, {200, 250});
    shot = w.Shot("3_hand_pan.png");
    EXPECT_TRUE(w.RiverNear(shot, 500, 380));

    // Zoom window by a drag.
    w.view->SetAction(std::make_unique<TZoomWindowAction>());
    MapPress(*w.view, Qt::LeftButton, {100, 100});
    for (int i = 1; i <= 4; ++i) MapMove(*w.view, QPoint(100 + 40 * i, 100 + 25 * i));
    shot = w.Shot("4_zoom_window_rubber.png");
    MapRelease(*w.view, Qt::LeftButton, {260, 200});
    shot = w.Shot("5_zoom_window.png");

    // The overview drives the view back to the river's start.
    const TPoint start = w.overview->Grapher().WorldToScreen({250, 420});
    MapClick(*w.overview, Qt::LeftButton, QPoint(start.X, start.Y));
    shot = w.Shot("6_overview_click.png");
    EXPECT_TRUE(w.RiverNear(shot, 250, 420));
    const QRect frame = w.overview->ParentFrame();
    const QPoint corner =
        w.overview->mapTo(&w.window, OnMap(*w.overview, frame.topLeft() - QPoint(1, 1)));
    if (shot.rect().contains(corner)) {
        EXPECT_TRUE(NearRgb(shot.pixel(corner), qRgb(255, 0, 0), 30));
    }
}

}  // namespace
