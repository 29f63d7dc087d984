// The map view with real input: wheel zoom about the cursor, hand panning,
// zoom window, point-to-point pan, the overview and the scale bar; sliced
// painting interrupted by a zoom; the faults of the painting pipeline.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyEntityList.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/view/actions/VyZoomActions.h"
#include "framework/view/control/VyViewServices.h"
#include "framework/view/views/VyAerialView.h"
#include "framework/view/views/VyDrawBox.h"
#include "framework/view/views/VyScaleBar.h"
#include "framework/view/tests/support/VyMapArea.h"
#include "framework/view/tests/support/VyViewTestMap.h"

namespace {

struct AppGuard {
    AppGuard() { EnsureWidgetTestApp(); }
};

struct ViewScene {
    AppGuard app;
    TVyNativeTestGIS gis;
    TVyDrawBox view;
    // The map area is w x h, with the view's border and scroll bars around
    // it, or none when not framed.
    explicit ViewScene(int w = 400, int h = 300, bool framed = true)
    {
        if (!framed) {
            view.SetBorderStyle(bsNone);
            view.SetScrollBars(ssNone);
        }
        TVyLayer *base = gis.AddLayer("BASE");
        AddPolygonGrid(*base, 10, 8, 0, 0, 100);
        TVyLayer *roads = gis.AddLayer("ROADS");
        AddPolyline(*roads, {{0, 390}, {1000, 390}}, 0x0000FF);
        gis.UpdateExtension();
        view.SetColor(0xFFFFFF);
        ResizeMapArea(view, w, h);
        view.SetGIS(&gis);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.ZoomToExtension();
        view.WaitForPaint();
    }
    QPoint Device(double x, double y)
    {
        const TPoint d = view.Grapher().WorldToScreen({x, y});
        return {d.X, d.Y};
    }
};

void Wheel(TVyBaseDrawBox &w, QPoint at, int delta)
{
    const QPoint p = OnMap(w, at);
    QWheelEvent e(QPointF(p), QPointF(w.mapToGlobal(p)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&w, &e);
}

void Drag(TVyBaseDrawBox &w, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton)
{
    MapPress(w, button, from);
    for (int i = 1; i <= 4; ++i) MapMove(w, from + (to - from) * i / 4);
    MapRelease(w, button, to);
}

TEST(MapView, WheelZoomKeepsThePointUnderTheCursor)
{
    for (const bool framed : {true, false}) {
        ViewScene s(400, 300, framed);
        ASSERT_EQ(s.view.ClientRect().topLeft(), framed ? QPoint(2, 2) : QPoint(0, 0));
        const QPoint points[] = {{10, 10}, {200, 150}, {391, 288}, {57, 243}};
        for (const QPoint at : points) {
            for (const int delta : {120, 120, -120, 240, -360}) {
                const TVyPoint before = s.view.ToWorld(at.x(), at.y());
                const double width = s.view.VisibleWindow().X2 - s.view.VisibleWindow().X1;
                Wheel(s.view, at, delta);
                const QPoint after = s.Device(before.X, before.Y);
                EXPECT_LE(std::abs(after.x() - at.x()), 1)
                    << at.x() << "," << at.y() << " " << delta;
                EXPECT_LE(std::abs(after.y() - at.y()), 1)
                    << at.x() << "," << at.y() << " " << delta;
                const double ratio =
                    (s.view.VisibleWindow().X2 - s.view.VisibleWindow().X1) / width;
                EXPECT_NEAR(ratio, std::pow(0.85, delta / 120), 1e-9);
            }
        }
    }
}

TEST(MapView, ZoomInAboutAPointAddsOneHistoryEntry)
{
    ViewScene s;
    const TVyRect w0 = s.view.VisibleWindow();
    const int h0 = s.view.Grapher().History.Count();
    s.view.ZoomIn(85, 100, 100);
    EXPECT_EQ(s.view.Grapher().History.Count(), h0 + 1);
    s.view.ZoomPrevious();
    EXPECT_EQ(s.view.VisibleWindow(), w0);
}

TEST(MapView, HandPanMovesTheMapByTheDrag)
{
    ViewScene s;
    s.view.SetAction(std::make_unique<THandScrollAction>());
    const QPoint from(120, 200), to(260, 130);
    const TVyPoint world = s.view.ToWorld(from.x(), from.y());
    Drag(s.view, from, to);
    s.view.WaitForPaint();
    const QPoint now = s.Device(world.X, world.Y);
    EXPECT_LE(std::abs(now.x() - to.x()), 1);
    EXPECT_LE(std::abs(now.y() - to.y()), 1);
    EXPECT_FALSE(s.view.UpdateLocked());
    // The picture moved with it: the red road follows the drag.
    const QPoint road = s.Device(500, 390);
    EXPECT_EQ(s.view.Bitmap().pixel(road), qRgb(255, 0, 0));
}

TEST(MapView, HandPanShowsTheDraggedBitmapWhileTheButtonIsHeld)
{
    ViewScene s;
    s.view.SetAction(std::make_unique<THandScrollAction>());
    const QPoint road = s.Device(500, 390);
    MapPress(s.view, Qt::LeftButton, {200, 150});
    MapMove(s.view, {200, 190});
    const QImage shown = GrabMap(s.view);
    EXPECT_EQ(shown.pixel(road + QPoint(0, 40)), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(5, 5), qRgb(255, 255, 255));  // the uncovered strip
    MapRelease(s.view, Qt::LeftButton, {200, 190});
}

TEST(MapView, ZoomWindowByDragAndByTwoClicks)
{
    for (const bool drag : {true, false}) {
        ViewScene s;
        s.view.SetAction(std::make_unique<TZoomWindowAction>());
        const QPoint a(100, 80), b(220, 150);
        const TVyPoint wa = s.view.ToWorld(a.x(), a.y()), wb = s.view.ToWorld(b.x(), b.y());
        if (drag) {
            Drag(s.view, a, b);
        } else {
            MapClick(s.view, Qt::LeftButton, a);
            MapMove(s.view, b);
            MapClick(s.view, Qt::LeftButton, b);
        }
        EXPECT_EQ(s.view.Action(), nullptr) << drag;
        const TVyRect w = s.view.VisibleWindow();
        // The drawn window is shown whole, in the view's shape.
        EXPECT_LE(w.X1, std::min(wa.X, wb.X) + 1e-9);
        EXPECT_GE(w.X2, std::max(wa.X, wb.X) - 1e-9);
        EXPECT_LE(w.Y1, std::min(wa.Y, wb.Y) + 1e-9);
        EXPECT_GE(w.Y2, std::max(wa.Y, wb.Y) - 1e-9);
        EXPECT_NEAR((w.X2 - w.X1) / (w.Y2 - w.Y1), 400.0 / 300.0, 0.01);
        // 120 x 70 pixels drawn: the width decides.
        EXPECT_NEAR(w.X2 - w.X1, std::fabs(wb.X - wa.X), 1e-6);
    }
}

TEST(MapView, ZoomWindowDragOfEightPixelsDoesNotZoom)
{
    ViewScene s;
    s.view.SetAction(std::make_unique<TZoomWindowAction>());
    const TVyRect w0 = s.view.VisibleWindow();
    Drag(s.view, {100, 100}, {108, 140});
    EXPECT_EQ(s.view.VisibleWindow(), w0);
    EXPECT_NE(s.view.Action(), nullptr);
}

TEST(MapView, PointToPointPan)
{
    ViewScene s;
    s.view.SetAction(std::make_unique<TPanningAction>());
    const QPoint a(300, 60), b(90, 210);
    const TVyPoint world = s.view.ToWorld(a.x(), a.y());
    MapClick(s.view, Qt::LeftButton, a);
    MapMove(s.view, b);
    MapClick(s.view, Qt::LeftButton, b);
    s.view.WaitForPaint();
    const QPoint now = s.Device(world.X, world.Y);
    EXPECT_LE(std::abs(now.x() - b.x()), 1);
    EXPECT_LE(std::abs(now.y() - b.y()), 1);
    EXPECT_EQ(s.view.Action(), nullptr);
}

TEST(MapView, PanWithTwoClicksAtOnePointDoesNotMove)
{
    ViewScene s;
    s.view.SetAction(std::make_unique<TPanningAction>());
    const TVyRect w0 = s.view.VisibleWindow();
    MapClick(s.view, Qt::LeftButton, {50, 50});
    MapClick(s.view, Qt::LeftButton, {50, 50});
    EXPECT_EQ(s.view.VisibleWindow(), w0);
}

TEST(MapView, OverviewFollowsAndDrivesTheMainView)
{
    ViewScene s;
    TVyAerialView overview;
    ResizeMapArea(overview, 160, 120);
    overview.SetParentView(&s.view);
    overview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&overview));
    overview.ZoomToExtension();
    overview.WaitForPaint();
    // Follows: the frame is the main view's window in overview pixels.
    s.view.ZoomIn(50, 200, 150);
    s.view.WaitForPaint();
    auto expectFrame = [&] {
        const TVyRect w = s.view.VisibleWindow();
        const TPoint a = overview.Grapher().WorldToScreen({w.X1, w.Y2});
        const TPoint b = overview.Grapher().WorldToScreen({w.X2, w.Y1});
        EXPECT_EQ(overview.ParentFrame(), QRect(QPoint(a.X, a.Y), QPoint(b.X, b.Y)));
        const QImage shot = GrabMap(overview);
        EXPECT_EQ(shot.pixel(overview.ParentFrame().topLeft() - QPoint(1, 1)), qRgb(255, 0, 0));
    };
    expectFrame();
    // Drives: a click centres the main view on the clicked point; a drag
    // follows the mouse.
    MapClick(overview, Qt::LeftButton, {40, 90});
    TVyPoint c = overview.ToWorld(40, 90);
    TVyRect w = s.view.VisibleWindow();
    EXPECT_NEAR((w.X1 + w.X2) / 2, c.X, 1e-6);
    EXPECT_NEAR((w.Y1 + w.Y2) / 2, c.Y, 1e-6);
    Drag(overview, {40, 90}, {120, 60});
    c = overview.ToWorld(120, 60);
    w = s.view.VisibleWindow();
    EXPECT_NEAR((w.X1 + w.X2) / 2, c.X, 1e-6);
    EXPECT_NEAR((w.Y1 + w.Y2) / 2, c.Y, 1e-6);
    s.view.WaitForPaint();
    expectFrame();
}

// The scale bar: labels at several scales, then its picture.
TEST(ScaleBar, LabelsFollowTheScale)
{
    // 1 cm is 38 pixels at 96 dpi; the 400-pixel view spans 399 pixel
    // steps, so a window 105 units wide makes an interval of 10 units.
    struct Case {
        double windowWidth;  // world units across the view
        TVyCoordsUnits mapUnits, barUnits;
        QStringList labels;  // 0, 1 and 2 intervals
    } cases[] = {
        {105, cum, cum, {"0", "10", "20 m"}},        {10.5, cum, cum, {"0", "1", "2 m"}},
        {4200, cum, cum, {"0", "400", "800 m"}},     {3.15, cum, cum, {"0", "0", "1 m"}},
        {105, cukm, cum, {"0", "10000", "20000 m"}}, {105, cum, cukm, {"0", "0", "0 km"}},
        {105, cudeg, cum, {"0", "10", "20 deg"}},
    };
    for (const Case &c : cases) {
        ViewScene s;
        s.gis.Info().CoordsUnits = c.mapUnits;
        auto *bar = new TVyScaleBar;
        s.view.SetScaleBar(bar);
        bar->Units = c.barUnits;
        s.view.SetViewTo({0, 0, c.windowWidth, c.windowWidth * 0.5});
        ASSERT_NEAR(s.view.VisibleWindow().X2 - s.view.VisibleWindow().X1, c.windowWidth, 1e-9);
        const double f = bar->Factor();
        const TVyScaleBar::TMeasure m = bar->Measure(&s.gis, &s.view.Grapher(), f);
        EXPECT_EQ(m.IntervalPixels, 38);  // 1 cm at 96 dpi
        QStringList got;
        for (int k = 0; k < 2; ++k) got << bar->LabelText(f * k * m.IntervalWorld);
        got << bar->LabelText(f * 2 * m.IntervalWorld) + " " + m.UnitText;
        EXPECT_EQ(got, c.labels) << c.windowWidth << " " << int(c.mapUnits);
    }
}

// CurrentScale is the world length of one unit of screen length: the
// bar's unit when a bar is linked, else DefaultScaleUnits; a millimetre on
// a 96-dpi screen is 4 pixels (3.78 rounded), a centimetre 38, an inch 96.
// The bar's resize corner is kept, read by nothing.
TEST(ScaleBar, CurrentScaleCountsWholePixelsOfTheUnit)
{
    ViewScene s;
    s.view.SetViewTo({0, 0, 399, 299});
    ASSERT_EQ(s.view.Grapher().DpiX(), 96);
    const double perPixel = s.view.Grapher().ScreenDistToWorldX(1);
    struct Case {
        TVyScaleUnits Units;
        int Pixels;
    } cases[] = {{suMms, 4}, {suCms, 38}, {suInches, 96}};
    for (const Case &c : cases) {
        s.view.DefaultScaleUnits = c.Units;
        EXPECT_NEAR(s.view.CurrentScale(), c.Pixels * perPixel, 1e-9) << c.Pixels;
    }
    auto *bar = new TVyScaleBar;
    EXPECT_EQ(bar->ResizePosition, rpLowerRight);
    bar->IntervalLengthUnits = suMms;
    s.view.DefaultScaleUnits = suInches;
    s.view.SetScaleBar(bar);
    EXPECT_NEAR(s.view.CurrentScale(), 4 * perPixel, 1e-9);
}

TEST(ScaleBar, LabelFormatting)
{
    EnsureWidgetTestApp();
    TVyScaleBar bar;
    bar.NumDecimals = 2;
    EXPECT_EQ(bar.LabelText(12), "12");
    EXPECT_EQ(bar.LabelText(12.5), "12.50");
    bar.ShowTrailingZeros = true;
    EXPECT_EQ(bar.LabelText(12), "12.00");
}

TEST(ScaleBar, WithoutAMapItShowsTheDemonstrationBar)
{
    EnsureWidgetTestApp();
    TVyScaleBar bar;
    const TVyScaleBar::TMeasure m = bar.Measure(nullptr, nullptr, 1.0);
    EXPECT_EQ(m.IntervalWorld, 10.0);
    EXPECT_EQ(bar.LabelText(2 * m.IntervalWorld) + " " + m.UnitText, "20 m");
}

TEST(ScaleBar, PicturesAtSeveralScales)
{
    const struct {
        double width;
        const char *golden;
    } cases[] = {
        {105, "scalebar_105.png"}, {1050, "scalebar_1050.png"}, {42000, "scalebar_42000.png"}};
    for (const auto &c : cases) {
        ViewScene s;
        auto *bar = new TVyScaleBar;
        s.view.SetScaleBar(bar);
        bar->move(10, 10);
        s.view.SetViewTo({0, 0, c.width, c.width * 0.5});
        s.view.WaitForPaint();
        const QImage img = bar->grab().toImage();
        SaveScreenshot(img, c.golden);
        TGoldenCheck check;
        check.AllowedPerTile = 6;
        // Two blocks of 38 pixels (1 cm at 96 dpi), navy then sky blue,
        // sharing their red border; white beyond the right end.
        const TVyScaleBar::TMeasure m = bar->Measure(&s.gis, &s.view.Grapher(), bar->Factor());
        ASSERT_EQ(m.IntervalPixels, 38);
        const int left = QFontMetrics(bar->Font).horizontalAdvance("0") / 2 + 1;
        const int mid = m.TextHeight + 1 + 5;
        check.Probes.push_back({"navy block", {left + 19, mid}, qRgb(0, 0, 128), 1, 30});
        check.Probes.push_back(
            {"sky blue block", {left + 37 + 19, mid}, qRgb(135, 206, 235), 1, 30});
        check.Probes.push_back({"left end", {left, mid}, qRgb(255, 0, 0), 0, 30});
        check.Probes.push_back({"shared border", {left + 38, mid}, qRgb(255, 0, 0), 1, 30});
        check.Probes.push_back({"right end", {left + 74, mid}, qRgb(255, 0, 0), 0, 30});
        check.Probes.push_back({"beyond the end", {left + 76, mid}, qRgb(255, 255, 255), 0, 10});
        ExpectMatchesViewGolden(img, c.golden, check);
    }
}

// A map of 100,000 polygons: a zoom while the painting is under way leaves
// no trace of the old picture; the result equals a fresh painting.
TEST(MapView, ZoomDuringALongPaintLeavesNoGhost)
{
    EnsureWidgetTestApp();
    TVyNativeTestGIS gis;
    AddPolygonGrid(*gis.AddLayer("BIG"), 320, 313, 0, 0, 10);
    gis.UpdateExtension();
    TVyDrawBox view;
    view.SetColor(0xFFFFFF);
    ResizeMapArea(view, 480, 360);
    view.SetGIS(&gis);
    view.SliceMilliseconds = 5;
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.ZoomToExtension();
    view.WaitForPaint();
    const QImage full = view.Bitmap().copy();
    view.Repaint();
    ASSERT_TRUE(view.Painting());
    QCoreApplication::processEvents();  // a few slices
    QCoreApplication::processEvents();
    ASSERT_TRUE(view.Painting());
    Wheel(view, {300, 100}, 240);  // zoom in mid-paint
    view.WaitForPaint();
    const QImage zoomed = view.Bitmap().copy();
    SaveScreenshot(zoomed, "zoom_mid_paint.png");

    TVyDrawBox fresh;
    fresh.SetColor(0xFFFFFF);
    ResizeMapArea(fresh, 480, 360);
    fresh.SetGIS(&gis);
    fresh.SliceMilliseconds = 0;
    fresh.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
    fresh.Grapher().Assign(view.Grapher());
    fresh.Repaint();
    fresh.WaitForPaint();
    ASSERT_EQ(fresh.VisibleWindow(), view.VisibleWindow());
    EXPECT_TRUE(fresh.Bitmap() == zoomed);
    EXPECT_FALSE(full == zoomed);
}

// Restarting a drawing stops the running one before clearing the bitmap,
// so what the old drawing still draws at its end is cleared too.
TEST(MapViewFaults, RestartStopsTheOldDrawingBeforeClearing)
{
    EnsureWidgetTestApp();
    TVyNativeTestGIS gis;
    AddPolygonGrid(*gis.AddLayer("BIG"), 100, 100, 0, 0, 10);
    gis.UpdateExtension();
    TVyDrawBox view;
    view.SetColor(0xFFFFFF);
    ResizeMapArea(view, 300, 300);
    view.SetGIS(&gis);
    view.SliceMilliseconds = 1;
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.ZoomToExtension();
    view.WaitForPaint();
    // The first drawing's end adds a red square over the middle.
    int drawings = 0;
    gis.OnBeforePaintLayers = [&](void *) { ++drawings; };
    gis.OnAfterPaintLayer = [&](void *, TVyBaseLayer *, TVyGrapher &, TVyEntityList *&list,
                                bool &) {
        if (drawings != 1) return;
        list = new TVyEntityList;
        auto *r = new TVyRectangle(TVyPoint{400, 400}, TVyPoint{600, 600});
        r->BrushTool()->Pattern = 1;
        r->BrushTool()->ForeColor = 0x0000FF;
        list->Add(r);
    };
    view.Repaint();
    ASSERT_TRUE(view.Painting());
    view.ResetAndRepaint();
    view.WaitForPaint();
    const TPoint mid = view.Grapher().WorldToScreen({505, 505});
    EXPECT_NE(view.Bitmap().pixel(mid.X, mid.Y), qRgb(255, 0, 0));
    EXPECT_EQ(drawings, 2);
}

// A drawing that fails shows its message once; painting again with the
// same failure shows nothing more, and the view stays usable.
TEST(MapViewFaults, FailingPaintShowsItsMessageOnce)
{
    TVyRecordingDialogs dialogs;
    TVyDialogsScope scope(dialogs);
    ViewScene s;
    bool broken = true;
    s.gis.OnBeforePaintEntity = [&](void *, TVyBaseLayer *, int32_t recno, TVyEntity *,
                                    TVyGrapher &, QPainter &, const TVyRect &, TVyDrawMode, bool &,
                                    TVyEntityList *&, bool &) {
        if (broken && recno >= 1) throw std::runtime_error("BASE.VD2 is corrupted");
    };
    s.view.Repaint();
    s.view.WaitForPaint();
    for (int i = 0; i < 5; ++i) {
        s.view.repaint();
        s.view.Repaint();
        s.view.WaitForPaint();
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_EQ(dialogs.Shown[0].Text, "BASE.VD2 is corrupted");
    EXPECT_EQ(dialogs.Shown[0].Caption, "Error");
    EXPECT_FALSE(s.view.Painting());
    EXPECT_FALSE(s.view.Repainting());
    // Still usable: zooming works and, once the damage is gone, paints.
    broken = false;
    s.view.ZoomIn(50, 200, 150);
    s.view.WaitForPaint();
    EXPECT_EQ(dialogs.Shown.size(), 1u);
    const TPoint road = s.view.Grapher().WorldToScreen({500, 390});
    EXPECT_EQ(s.view.Bitmap().pixel(road.X, road.Y), qRgb(255, 0, 0));
    // A failure after a good paint is shown again.
    broken = true;
    s.view.Repaint();
    s.view.WaitForPaint();
    EXPECT_EQ(dialogs.Shown.size(), 2u);
}

// Dropping with DropRepeat 3 makes three copies at three places, not three
// copies stacked on one place.
TEST(MapViewFaults, RepeatedDropDoesNotStackCopies)
{
    ViewScene s;
    TVyBaseLayer *roads = s.gis.Layers()->Items(1);
    s.view.Selection().Add(roads, 1);
    s.view.DropRepeat = 3;
    s.view.DropSelectionAt(500, 490);  // the road's centre is (500, 390)
    ASSERT_EQ(roads->GetRecordCount(), 4);
    for (int k = 1; k <= 3; ++k) {
        std::unique_ptr<TVyEntity> e = roads->LoadEntityWithRecno(1 + k);
        ASSERT_TRUE(e);
        EXPECT_NEAR(e->Centroid().Y, 390 + 100 * k, 1e-9) << k;
        EXPECT_NEAR(e->Centroid().X, 500, 1e-9) << k;
    }
}

}  // namespace

namespace {

// The overview draws with its own minimum visible size, and only inside
// its own slices: another view drawing in between sees the usual limit.
TEST(MapView, OverviewLimitHoldsOnlyDuringItsSlices)
{
    ViewScene s;
    TVyPreferences &prefs = GlobalPreferences();
    const int savedMin = prefs.MinVisiblePermille, savedOverview = prefs.OverviewMinVisiblePermille;
    prefs.MinVisiblePermille = 5;
    prefs.OverviewMinVisiblePermille = 200;  // hides the 80-unit cells of a 1000-unit map
    TVyAerialView overview;
    ResizeMapArea(overview, 160, 120);
    overview.SetParentView(&s.view);
    overview.SliceMilliseconds = 1;
    overview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&overview));
    // Sample the limit while each view draws.
    std::vector<int> seen;
    s.gis.OnBeforePaintLayer = [&](void *, TVyBaseLayer *, TVyGrapher &, bool &, bool &,
                                   TVyEntityList *&, bool &) {};
    s.gis.OnAfterPaintEntity = [&](void *, TVyBaseLayer *, int32_t, TVyEntity *, TVyGrapher &g,
                                   QPainter &, const TVyRect &, TVyDrawMode) {
        seen.push_back(&g == &overview.Grapher() ? prefs.MinVisiblePermille
                                                 : -prefs.MinVisiblePermille);
        if (&g == &overview.Grapher()) {  // slow enough to need several slices
            QElapsedTimer t;
            t.start();
            while (t.nsecsElapsed() < 50000) {}
        }
    };
    overview.ZoomToExtension();  // the first slice runs now
    ASSERT_TRUE(overview.Painting());
    EXPECT_EQ(prefs.MinVisiblePermille, 5);
    s.view.Repaint();  // the main view draws between the overview's slices
    s.view.WaitForPaint();
    overview.WaitForPaint();
    EXPECT_EQ(prefs.MinVisiblePermille, 5);
    int overviewDraws = 0, mainDraws = 0;
    for (const int v : seen) {
        if (v > 0) {
            EXPECT_EQ(v, 200);
            ++overviewDraws;
        } else {
            EXPECT_EQ(v, -5);
            ++mainDraws;
        }
    }
    EXPECT_GT(overviewDraws, 0);
    EXPECT_GT(mainDraws, 0);
    prefs.MinVisiblePermille = savedMin;
    prefs.OverviewMinVisiblePermille = savedOverview;
}

}  // namespace

namespace {

TEST(ViewServices, ScreenGridGuidelinesAndHighlight)
{
    ViewScene s;
    // Screen grid every 100 units: silver in the gaps between the cells.
    s.view.ScreenGrid.Show = true;
    s.view.ScreenGrid.SetStep({100, 100});
    s.view.Repaint();
    s.view.WaitForPaint();
    const TPoint gap = s.view.Grapher().WorldToScreen({100, 90});
    EXPECT_EQ(s.view.Bitmap().pixel(gap.X, gap.Y), qRgb(0xC0, 0xC0, 0xC0));
    // A step under 8 pixels draws no grid.
    s.view.ScreenGrid.SetStep({10, 10});
    s.view.Repaint();
    s.view.WaitForPaint();
    EXPECT_EQ(s.view.Bitmap().pixel(gap.X, gap.Y), qRgb(255, 255, 255));

    // A guideline shows on the window, not in the bitmap.
    s.gis.ShowGuidelines = true;
    s.gis.HGuidelines.Add(90);
    const TPoint g = s.view.Grapher().WorldToScreen({50, 90});
    QImage shot = GrabMap(s.view);
    bool blue = false;
    for (int dx = 0; dx < 4; ++dx) blue = blue || shot.pixel(g.X + dx, g.Y) == qRgb(0, 0, 255);
    EXPECT_TRUE(blue);
    EXPECT_EQ(s.view.Bitmap().pixel(g.X, g.Y), qRgb(255, 255, 255));
    s.gis.ShowGuidelines = false;

    // Highlight draws over the map and leaves the bitmap alone.
    TVyBaseLayer *roads = s.gis.Layers()->Items(1);
    std::unique_ptr<TVyEntity> road = roads->LoadEntityWithRecno(1);
    ASSERT_TRUE(road);
    const QImage before = s.view.Bitmap().copy();
    HiliteEntity(*road, s.view);
    // The selection pen is at least 4 pixels wide: it shows beside the
    // one-pixel road.
    const TPoint r = s.view.Grapher().WorldToScreen({500, 390});
    auto wide = [&](const QImage &img) {
        return img.pixel(r.X, r.Y - 1) == qRgb(255, 0, 0) ||
               img.pixel(r.X, r.Y + 1) == qRgb(255, 0, 0);
    };
    EXPECT_TRUE(wide(GrabMap(s.view)));
    EXPECT_EQ(s.view.Bitmap(), before);
    UnHiliteEntity(*road, s.view);
    shot = GrabMap(s.view);
    EXPECT_FALSE(wide(shot));
    EXPECT_EQ(shot.pixel(r.X, r.Y), qRgb(255, 0, 0));
    // Blinking ends un-highlighted.
    s.view.BlinkRate = 1;
    BlinkEntity(s.view, *road);
    EXPECT_FALSE(wide(GrabMap(s.view)));
}

TEST(ViewServices, IconToBitmapFillsTheBackColour)
{
    EnsureWidgetTestApp();
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    {
        QPainter p(&pm);
        p.fillRect(4, 4, 8, 8, Qt::blue);
    }
    const QImage img = IconToBitmap(QIcon(pm), QColor(0, 255, 0));
    EXPECT_EQ(img.size(), QSize(16, 16));
    EXPECT_EQ(img.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(img.pixel(8, 8), qRgb(0, 0, 255));
}

}  // namespace
