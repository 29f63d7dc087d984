// Mosaic printing: the tile is the sheet's map frame window, re-derived from
// the frame's size and scale; the window's buttons move it one tile at a
// time (real clicks), printing marks each printed tile once and the printed
// tiles lie side by side covering the map without gap or overlap; dragging
// the tile and drawing a new one with two clicks (real mouse) store the
// frame; a sheet without a map frame ignores everything. Printed sheets are
// read back from PDF.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>
#include <functional>
#include <memory>

#include "framework/model/entities/VyPreviewEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/map/VyBaseMapInfo.h"
#include "framework/ui/layout/VyMosaicForm.h"
#include "framework/ui/tests/support/VyLayoutTestScene.h"
#include "framework/ui/tests/support/VyPdfProbe.h"
#include "framework/ui/tests/support/VyWidgetTestApp.h"
#include "framework/view/layout/VyMosaicDefaultAction.h"
#include "framework/view/layout/VyMosaicView.h"
#include "framework/view/layout/VyPreviewBox.h"

namespace {

// Colours of the map's 400 m columns, west to east (Windows RGB: green,
// blue, yellow, cyan; no red, the colour of the printed outlines).
constexpr uint32_t Columns[4] = {0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00};

// A map of 1600 x 1600 m in four coloured columns 400 m wide; a sheet on
// A4 paper with a 4 x 4 inch frame at (1, -1) at 1 inch = 100 m, whose
// tile starts at the map's top-left corner (0, 1600).
struct MosaicScene {
    TVyLayoutTestMap map;
    TVyPreviewBox box;
    TfrmMosaic form;
    QTemporaryDir dir;
    int prints = 0;
    explicit MosaicScene(bool withFrame = true)
    {
        for (int c = 0; c < 4; ++c) map.Add({c * 400.0, 0, c * 400.0 + 400, 1600}, Columns[c]);
        map.UpdateExtension();
        VySetUpSheet(box, map.Map(), dir.path());
        if (withFrame) box.AddMapPreview(0, false, 1, -1, 4, 4, 1, 100, 0, 1600);
        form.PreparePrinter = [this](QPrinter &p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(Pdf(prints++));
            p.setPageSize(QPageSize(QSizeF(8.27, 11.69), QPageSize::Inch));
            p.setPageMargins(QMarginsF(0, 0, 0, 0));
            return true;
        };
        form.SetParentView(&box);
        form.resize(420, 400);
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        Settle();
    }
    QString Pdf(int i) { return dir.filePath(QStringLiteral("tile%1.pdf").arg(i)); }
    TVyMosaicView &View() { return *form.MosaicView1; }
    void Settle()
    {
        QApplication::processEvents();
        View().WaitForPaint();
        QApplication::processEvents();
    }
    TVyRect FrameWindow()
    {
        std::unique_ptr<TVyEntity> e = box.PageMap().Layers()->Items(0)->LoadEntityWithRecno(1);
        return static_cast<TVyPreviewEntity &>(*e).MapWindow();
    }
    QPoint Widget(double x, double y)
    {
        const TPoint d = View().Grapher().WorldToScreen({x, y});
        return QPoint(d.X, d.Y) + View().ClientRect().topLeft();
    }
};

void ExpectRect(const TVyRect &a, const TVyRect &b, double tolerance = 1e-6)
{
    EXPECT_NEAR(a.X1, b.X1, tolerance);
    EXPECT_NEAR(a.Y1, b.Y1, tolerance);
    EXPECT_NEAR(a.X2, b.X2, tolerance);
    EXPECT_NEAR(a.Y2, b.Y2, tolerance);
}

}  // namespace

TEST(MosaicPrinting, ShiftedWindowKeepsTheLeftAndTopEdgesAndMovesOneTile)
{
    MosaicScene s;
    int32_t recno = 0;
    std::unique_ptr<TVyPreviewEntity> frame = s.View().FindPreviewEntity(recno);
    ASSERT_TRUE(frame);
    EXPECT_EQ(recno, 1);
    EXPECT_EQ(s.View().PreviewGIS(), &s.map.Map());
    // A window of the wrong size is re-derived from the frame: 400 x 400 m.
    frame->SetMapWindow({0, 0, 1000, 1600});
    struct Case {
        int direction;
        TVyRect window;
    };
    const Case cases[] = {{tsNone, {0, 1200, 400, 1600}},
                          {tsLeft, {-400, 1200, 0, 1600}},
                          {tsRight, {400, 1200, 800, 1600}},
                          {tsUp, {0, 1600, 400, 2000}},
                          {tsDown, {0, 800, 400, 1200}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.direction);
        ExpectRect(s.View().ShiftedMapWindow(*frame, c.direction), c.window);
        ExpectRect(frame->MapWindow(), {0, 1200, 400, 1600});
    }
}

TEST(MosaicPrinting, ButtonsMoveTheTileAndUpPageMovesTheMapNorth)
{
    MosaicScene s;
    EXPECT_EQ(s.form.windowTitle(), "Mosaic Printing");
    QTest::mouseClick(s.form.btnRight, Qt::LeftButton);
    ExpectRect(s.FrameWindow(), {400, 1200, 800, 1600});
    QTest::mouseClick(s.form.btnUp, Qt::LeftButton);  // "Down page"
    ExpectRect(s.FrameWindow(), {400, 800, 800, 1200});
    EXPECT_EQ(s.form.btnDown->toolTip(), "Up page");
    QTest::mouseClick(s.form.btnDown, Qt::LeftButton);
    ExpectRect(s.FrameWindow(), {400, 1200, 800, 1600});
    QTest::mouseClick(s.form.btnLeft, Qt::LeftButton);
    ExpectRect(s.FrameWindow(), {0, 1200, 400, 1600});
}

// Print, move right, print, move right, print: three printed tiles side by
// side, each printed once, each PDF showing its own column of the map, and
// together they cover the map's first 1200 m without gap or overlap.
TEST(MosaicPrinting, EachPrintedTileIsMarkedOnceAndTheTilesLieSideBySide)
{
    MosaicScene s;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) QTest::mouseClick(s.form.btnRight, Qt::LeftButton);
        QTest::mouseClick(s.form.BtnPrint, Qt::LeftButton);
    }
    s.Settle();
    const std::vector<TVyRect> &printed = s.View().PrintedTiles();
    ASSERT_EQ(printed.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ExpectRect(printed[size_t(i)], {i * 400.0, 1200, i * 400.0 + 400, 1600});
        if (i > 0) {
            EXPECT_DOUBLE_EQ(printed[size_t(i)].X1, printed[size_t(i - 1)].X2);
        }
        const QImage page = PdfPageImage(s.Pdf(i), 0, 50);
        ASSERT_FALSE(page.isNull());
        // Inside the frame (1..5 in across): the tile's column of the map.
        EXPECT_TRUE(VyNearColour(VyPagePixel(page, 3, 3, 50), VyWindowsRgb(Columns[i])));
        EXPECT_TRUE(VyNearColour(VyPagePixel(page, 1.1, 3, 50), VyWindowsRgb(Columns[i])));
        EXPECT_TRUE(VyNearColour(VyPagePixel(page, 4.9, 3, 50), VyWindowsRgb(Columns[i])));
    }
    // The printed outlines show on the view: the inner line of the first
    // printed tile is red.
    QImage shot = s.View().grab().toImage();
    VySaveLayoutShot(s.form.grab().toImage(), "mosaic_printing.png");
    const QPoint edge = s.Widget(200, 1200) + QPoint(0, -1);
    bool red = false;
    for (int dy = -2; dy <= 2; ++dy)
        red = red || VyNearColour(shot.pixel(edge.x(), edge.y() + dy), qRgb(255, 0, 0));
    EXPECT_TRUE(red);
    QTest::mouseClick(s.form.btnReset, Qt::LeftButton);
    EXPECT_TRUE(s.View().PrintedTiles().empty());
}

TEST(MosaicPrinting, DraggingTheTileAndDrawingANewOneStoreTheFrame)
{
    MosaicScene s;
    s.View().ZoomToExtension();
    s.Settle();
    // Drag from the tile's centre 400 m east (whole pixels: compare with
    // the world points of the pixels used).
    const QPoint from = s.Widget(200, 1400), to = s.Widget(600, 1400);
    const QPoint cfrom = from - s.View().ClientRect().topLeft();
    const QPoint cto = to - s.View().ClientRect().topLeft();
    const TVyPoint wf = s.View().ToWorld(cfrom.x(), cfrom.y());
    const TVyPoint wt = s.View().ToWorld(cto.x(), cto.y());
    QTest::mousePress(&s.View(), Qt::LeftButton, {}, from);
    QTest::mouseMove(&s.View(), (from + to) / 2);
    QTest::mouseMove(&s.View(), to);
    QTest::mouseRelease(&s.View(), Qt::LeftButton, {}, to);
    s.Settle();
    ExpectRect(s.FrameWindow(),
               {wt.X - wf.X, 1200 + wt.Y - wf.Y, 400 + wt.X - wf.X, 1600 + wt.Y - wf.Y}, 1e-6);
    // Two clicks outside the tile draw a new one 800 m wide: the scale
    // halves and the square frame takes a square window.
    const QPoint a = s.Widget(0, 800), b = s.Widget(800, 100);
    const TVyPoint wa =
        s.View().ToWorld(a.x() - s.View().ClientRect().left(), a.y() - s.View().ClientRect().top());
    const TVyPoint wb =
        s.View().ToWorld(b.x() - s.View().ClientRect().left(), b.y() - s.View().ClientRect().top());
    QTest::mouseClick(&s.View(), Qt::LeftButton, {}, a);
    QTest::mouseMove(&s.View(), b);
    QTest::mouseClick(&s.View(), Qt::LeftButton, {}, b);
    s.Settle();
    const double width = wb.X - wa.X;
    ExpectRect(s.FrameWindow(), {wa.X, wa.Y - width, wb.X, wa.Y}, 1e-6);
    std::unique_ptr<TVyEntity> e = s.box.PageMap().Layers()->Items(0)->LoadEntityWithRecno(1);
    EXPECT_NEAR(static_cast<TVyPreviewEntity &>(*e).DrawingUnits(), 100 * width / 400, 1e-6);
}

TEST(MosaicPrinting, WithoutAMapFrameNothingMovesAndNothingIsMarked)
{
    MosaicScene s(false);
    EXPECT_EQ(s.View().PreviewGIS(), nullptr);
    QTest::mouseClick(s.form.btnRight, Qt::LeftButton);
    QTest::mouseClick(s.form.BtnPrint, Qt::LeftButton);
    EXPECT_TRUE(s.View().PrintedTiles().empty());
    QTest::mouseClick(&s.View(), Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseClick(&s.View(), Qt::LeftButton, {}, QPoint(80, 80));
    EXPECT_EQ(s.box.PageMap().Layers()->Items(0)->GetRecordCount(), 0);
}

// An Escape, a click or the wheel over the mosaic view while a long repaint
// runs stops the repaint; a wheel turn is still handled (it zooms, and the
// view paints again at its new scale); the map's own timer handler is back
// once the repaint has stopped.
TEST(MosaicPrinting, EscapeAClickOrTheWheelStopsALongRepaintOfTheView)
{
    const auto wheel = [](TVyMosaicView &v, int delta) {
        const QPoint at(v.width() / 2, v.height() / 2);
        QWheelEvent e(at, v.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&v, &e);
    };
    struct Case {
        const char *name;
        std::function<void(MosaicScene &)> input;
        bool zooms;
    };
    const Case cases[] = {
        {"Escape", [](MosaicScene &s) { QTest::keyClick(&s.View(), Qt::Key_Escape); }, false},
        {"right click",
         [](MosaicScene &s) { QTest::mouseClick(&s.View(), Qt::RightButton, {}, QPoint(5, 5)); },
         false},
        // Away from the tile: the click takes a new frame's first corner.
        {"left click",
         [](MosaicScene &s) {
             QTest::mouseClick(&s.View(), Qt::LeftButton, {}, s.Widget(1400, 200));
         },
         false},
        {"wheel turn", [&](MosaicScene &s) { wheel(s.View(), 120); }, true},
        // Less than a turn of a fine wheel: no zoom, the repaint stops all the
        // same.
        {"fine wheel step", [&](MosaicScene &s) { wheel(s.View(), 40); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MosaicScene s;
        const int count = 400;
        for (int i = 0; i < count; ++i) {
            const double x = (i % 20) * 80.0, y = (i / 20) * 80.0;
            s.map.Add({x + 10, y + 10, x + 70, y + 70}, Columns[i % 4]);
        }
        s.box.WaitForPaint();
        int timerCalls = 0;
        s.map.Map().OnGisTimer = [&](void *, bool &) { ++timerCalls; };
        // The entities the running repaint draws, until it ends; each takes
        // a millisecond.
        int drawn = 0, ended = 0;
        s.map.Map().OnBeforePaintEntity = [&](void *, TVyBaseLayer *, int32_t, TVyEntity *,
                                              TVyGrapher &g, QPainter &, const TVyRect &,
                                              TVyDrawMode, bool &, TVyEntityList *&, bool &) {
            if (&g != &s.View().Grapher() || ended > 0) return;
            ++drawn;
            QThread::msleep(1);
        };
        const TVyNotifyEvent formsEnd = s.View().OnEndRepaint;
        s.View().OnEndRepaint = [&](void *sender) {
            ++ended;
            if (formsEnd) formsEnd(sender);
        };
        const TVyRect window = s.View().Grapher().Window();
        s.map.Map().TimerFrequency = 51;
        s.View().Repaint();
        ASSERT_TRUE(s.View().Painting());
        c.input(s);
        QElapsedTimer t;
        t.start();
        while (s.View().Painting() && t.elapsed() < 20000) QCoreApplication::processEvents();
        EXPECT_FALSE(s.View().Painting());
        EXPECT_GE(ended, 1);
        EXPECT_LT(drawn, count);
        EXPECT_EQ(!(s.View().Grapher().Window() == window), c.zooms);
        // The map's handler is its own again.
        ASSERT_TRUE(bool(s.map.Map().OnGisTimer));
        bool cancel = false;
        s.map.Map().OnGisTimer(&s.map.Map(), cancel);
        EXPECT_EQ(timerCalls, 1);
        s.map.Map().OnBeforePaintEntity = nullptr;
        s.map.Map().OnGisTimer = nullptr;
        s.View().OnEndRepaint = formsEnd;
    }
}
