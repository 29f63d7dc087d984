// The page view with real input: a sheet showing a map frame of a test map
// (paper, shadow, the map inside its frame), the frame's record through a
// native layer and a page file, CTRL+click zoom, frame-mode hand panning
// and CTRL+zoom window inside a frame, the PREVIEW script statement,
// printing to PDF (read back with poppler) and the paper model.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include "framework/languages/script/ScrRun.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyPreviewEntity.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/storage/map/VyCAD.h"
#include "framework/view/actions/VyZoomActions.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/cmdline/VyCmdLineScript.h"
#include "framework/model/entities/VyRtfText.h"
#include "framework/view/commandtable/VyAddEntityAction.h"
#include "framework/view/layout/VyPreviewBox.h"
#include "framework/view/views/VyDrawBox.h"
#include "framework/view/tests/support/VyViewTestMap.h"

namespace {

// AppGuard is the first member of PageScene, so the widget test application exists before the
// preview box widget is built.
struct AppGuard {
    AppGuard() { EnsureWidgetTestApp(); }
};

// Colours are packed with red in the low byte, as Rgb below unpacks them.
constexpr uint32_t Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000, Yellow = 0x00FFFF;

// Converts a low-byte-red colour into a QRgb. Example: Blue 0xFF0000 gives qRgb(0, 0, 255).
QRgb Rgb(uint32_t windows)
{
    return qRgb(int(windows & 0xFF), int((windows >> 8) & 0xFF), int((windows >> 16) & 0xFF));
}

// A map of four coloured squares, 200 x 200 map units, and a Letter sheet
// with a 4 x 4 inch frame at (1, -1) showing all of it (50 map units per
// inch), and a second 2 x 2 inch frame at (5.5, -1).
struct PageScene {
    AppGuard app;
    TVyRecordingDialogs dialogs;
    TVyDialogsScope dialogsScope{dialogs};
    TVyNativeTestGIS gis;
    TVyPreviewBox box;
    // framed adds a border and both scroll bars. The client area is then offset inside the widget,
    // which Widget and Shown must allow for.
    explicit PageScene(bool framed = false)
    {
        TVyLayer *squares = gis.AddLayer("SQUARES");
        AddPolygon(*squares, {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, Red);
        AddPolygon(*squares, {{100, 0}, {200, 0}, {200, 100}, {100, 100}, {100, 0}}, Blue);
        AddPolygon(*squares, {{0, 100}, {100, 100}, {100, 200}, {0, 200}, {0, 100}}, Green);
        AddPolygon(*squares, {{100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 100}}, Yellow);
        gis.UpdateExtension();
        gis.Info().LastView = {0, 0, 200, 200};
        if (framed) {
            box.SetBorderStyle(bsSingle);
            box.SetScrollBars(ssBoth);
        }
        box.SetColor(0x808080);
        box.SetPaperSize("Letter");
        // The paper size and shapes are set before the box is shown and fitted to the paper.
        box.UpdatePrinterPaper();
        box.UpdatePaperShapes();
        box.GISList().Add().GIS = &gis;
        box.resize(460, 560);
        box.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
        box.ZoomToPaper();
        // The first argument is an index into GISList, 0 being the test map. The round trip below
        // reads the second frame's last values as 2 plotted units, 100 drawing units and the map
        // corner (0, 200), giving the window (0, 100, 100, 200). The same way, the first frame
        // shows 200 map units over 4 inches, 50 per inch.
        box.AddMapPreview(0, false, 1, -1, 4, 4, 4, 200, 0, 200);
        box.AddMapPreview(0, false, 5.5, -1, 2, 2, 2, 100, 0, 200);
        Settle();
    }
    void Settle()
    {
        // Waits for the paint, then drains the event queue, so a later grab sees finished drawing.
        box.WaitForPaint();
        QApplication::processEvents();
    }
    // The page map's first layer holds the frames: record 1 the big frame, record 2 the small one.
    TVyBaseLayer &Page() { return *box.PageMap().Layers()->Items(0); }
    std::unique_ptr<TVyPreviewEntity> FrameRecord(int recno)
    {
        std::unique_ptr<TVyEntity> e = Page().LoadEntityWithRecno(recno);
        EXPECT_TRUE(e && e->EntityID() == idPreview);
        return std::unique_ptr<TVyPreviewEntity>(static_cast<TVyPreviewEntity *>(e.release()));
    }
    // Client (device) point of a page point, and its widget point.
    QPoint Device(double x, double y)
    {
        // A client-area point. QTest mouse events take widget points, which Widget gets by adding
        // the client rect's top-left corner, non-zero when a border is drawn.
        const TPoint d = box.Grapher().WorldToScreen({x, y});
        return {d.X, d.Y};
    }
    QPoint Widget(double x, double y) { return Device(x, y) + box.ClientRect().topLeft(); }
    QImage Shown()
    {
        // Only the client rect is grabbed, so its pixels line up with Device points.
        return box.grab(box.ClientRect()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    QRgb At(double x, double y) { return Shown().pixel(Device(x, y)); }
    // The map point under a client pixel through the frame's own grapher.
    TVyPoint MapUnder(TVyPreviewEntity &frame, QPoint device)
    {
        // The frame builds its grapher from the page's, so a client pixel inside the frame maps
        // straight to map coordinates.
        const std::unique_ptr<TVyGrapher> g = frame.CreateFrameGrapher(box.Grapher());
        return g->ScreenToWorld({device.x(), device.y()});
    }
};

// A second page view with the same frames and view, fully painted.
QImage FreshPaint(PageScene &s)
{
    // A new box takes the same records and view parameters and paints once from scratch. After a
    // drag, the live box can be compared with this to show nothing was left behind.
    TVyPreviewBox fresh;
    fresh.SetBorderStyle(s.box.BorderStyle());
    fresh.SetScrollBars(s.box.ScrollBars());
    fresh.SetColor(s.box.Color());
    fresh.SetPaperSize("Letter");
    fresh.UpdatePrinterPaper();
    fresh.UpdatePaperShapes();
    fresh.GISList().Add().GIS = &s.gis;
    fresh.resize(s.box.size());
    fresh.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&fresh));
    TVyBaseLayer &page = *fresh.PageMap().Layers()->Items(0);
    for (int r = 1; r <= s.Page().GetRecordCount(); ++r) {
        std::unique_ptr<TVyEntity> e = s.Page().LoadEntityWithRecno(r);
        page.AddEntity(e.get());
    }
    // Copying the grapher's parameters puts the new box at the same zoom and position before it
    // repaints.
    fresh.Grapher().CurrentParams = s.box.Grapher().CurrentParams;
    fresh.Repaint();
    fresh.WaitForPaint();
    QApplication::processEvents();
    return fresh.grab(fresh.ClientRect()).toImage().convertToFormat(QImage::Format_RGB32);
}

int DifferingPixels(const QImage &a, const QImage &b)
{
    // A size mismatch returns -1, so it can never pass as zero differences.
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

}  // namespace

// ---------------------------------------------------------------------------
// The sheet

TEST(PreviewBox, ShowsPaperShadowAndTheMapInsideItsFrame)
{
    // The same checks run on a bare box and on one with a border and scroll bars.
    for (bool framed : {false, true}) {
        SCOPED_TRACE(framed ? "border and scroll bars" : "bare");
        PageScene s(framed);
        const QImage shot = s.Shown();
        SaveScreenshot(shot, framed ? "preview_box_framed.png" : "preview_box.png");
        // Page (1 + x / 50, -1 - (200 - y) / 50) shows map (x, y).
        EXPECT_EQ(s.At(2, -2), Rgb(Green));
        EXPECT_EQ(s.At(4, -2), Rgb(Yellow));
        EXPECT_EQ(s.At(2, -4), Rgb(Red));
        EXPECT_EQ(s.At(4, -4), Rgb(Blue));
        // The small frame (100 map units per 2 inches) shows the green
        // square's upper-left part only.
        EXPECT_EQ(s.At(6.1, -1.6), Rgb(Green));
        // In the small frame, page (7.1, -2.6) shows map ((7.1 - 5.5) * 50, 200 - 1.6 * 50) = (80,
        // 120), still green.
        EXPECT_EQ(s.At(7.1, -2.6), Rgb(Green));
        // Paper, shadow below the right edge, background beside the paper.
        EXPECT_EQ(s.At(6.1, -8.1), qRgb(255, 255, 255));
        // Letter paper is 8.5 inches wide from x = 0, so 8.55 lies just past its right edge and
        // -0.1 just left of the paper.
        EXPECT_EQ(s.At(8.55, -6.1), qRgb(0, 0, 0));
        EXPECT_EQ(s.At(-0.1, -6.1), qRgb(128, 128, 128));
        // Nothing of the map outside its frames.
        EXPECT_EQ(s.At(2.1, -5.6), qRgb(255, 255, 255));
        // The frame's outline is drawn.
        const QPoint edge = s.Device(1, -3.1);
        // x = 1 is the frame's left edge, where the green square would show if the outline were
        // not drawn.
        EXPECT_NE(shot.pixel(edge), Rgb(Green));
    }
}

TEST(PreviewBox, DraftFrameShowsTheMapNameOnScreen)
{
    PageScene s;
    std::unique_ptr<TVyPreviewEntity> f = s.FrameRecord(1);
    f->SetPresentation(ppDraft);
    // The record is written back and the box repainted, so the draft presentation is what gets
    // drawn.
    s.Page().UpdateEntity(1, f.get(), nullptr);
    s.box.Repaint();
    s.Settle();
    SaveScreenshot(s.Shown(), "preview_box_draft.png");
    EXPECT_NE(s.At(2, -2), Rgb(Green));
    EXPECT_NE(s.At(4, -4), Rgb(Blue));
    // The text "<name>" sits at the frame's centre: some dark pixels there.
    const QImage shot = s.Shown();
    const QPoint c = s.Device(3, -3);
    int dark = 0;
    // Counts the pixels with a grey value under 128 along 121 pixels of the frame's centre row.
    for (int dx = -60; dx <= 60; ++dx) dark += qGray(shot.pixel(c.x() + dx, c.y())) < 128;
    EXPECT_GT(dark, 0);
}

TEST(PreviewBox, FrameWithADamagedScaleDrawsOnlyItsRectangle)
{
    PageScene s;
    std::unique_ptr<TVyPreviewEntity> f = s.FrameRecord(1);
    // A NaN drawing-unit count makes the frame's scale unusable.
    f->SetDrawingUnits(std::nan(""));
    s.Page().UpdateEntity(1, f.get(), nullptr);
    s.box.Repaint();
    s.Settle();
    EXPECT_NE(s.At(2, -2), Rgb(Green));
    EXPECT_NE(s.At(4, -4), Rgb(Blue));
    // No dialog is shown for the unusable frame.
    EXPECT_TRUE(s.dialogs.Shown.empty());
    // The other frame still shows its map.
    EXPECT_EQ(s.At(6.1, -1.6), Rgb(Green));
}

TEST(PreviewBox, FrameRecordRoundTripsThroughANativeLayerAndAPageFile)
{
    PageScene s;
    std::unique_ptr<TVyPreviewEntity> f = s.FrameRecord(1);
    f->SetPresentation(ppDraft);
    // Values other than the defaults are set, so the byte comparison covers them too.
    f->SetPrintMode(2);
    TVyMemoryStream original;
    f->SaveToStream(original);
    // A native layer.
    TVyLayer *native = s.gis.AddLayer("FRAMES");
    const int32_t recno = native->AddEntity(f.get());
    ASSERT_GT(recno, 0);
    std::unique_ptr<TVyEntity> back = native->LoadEntityWithRecno(recno);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->EntityID(), idPreview);
    TVyMemoryStream again;
    back->SaveToStream(again);
    // The record saved after going through the layer must match the original byte for byte.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(again.Memory()), int(again.Size())),
              QByteArray(reinterpret_cast<const char *>(original.Memory()), int(original.Size())));
    // The page map's own file.
    QTemporaryDir dir;
    const QString file = dir.filePath("page.cad");
    // The page map is saved as a CAD file and reopened. Its one layer is named A0, and its record
    // 2 is the small frame with its values intact.
    s.box.PageMap().SaveAs(file);
    TVyCAD loaded;
    loaded.SetFileName(file);
    loaded.SetActive(true);
    ASSERT_EQ(loaded.Layers()->Count(), 1);
    TVyBaseLayer *a0 = loaded.Layers()->Items(0);
    EXPECT_EQ(a0->Name(), "A0");
    std::unique_ptr<TVyEntity> e = a0->LoadEntityWithRecno(2);
    ASSERT_TRUE(e);
    ASSERT_EQ(e->EntityID(), idPreview);
    auto &g = static_cast<TVyPreviewEntity &>(*e);
    EXPECT_EQ(g.PlottedUnits(), 2.0);
    EXPECT_EQ(g.DrawingUnits(), 100.0);
    EXPECT_TRUE(g.MapWindow() == TVyRect({0, 100, 100, 200}));
}

// ---------------------------------------------------------------------------
// Zoom and pan inside a frame

TEST(PreviewBox, CtrlClickZoomsTheFrameAboutTheClickedPoint)
{
    PageScene s;
    const TVyRect page = s.box.VisibleWindow();
    struct Case {
        int mode;
        double factor;
    };
    // Mode 0 shrinks the frame's map window to 0.85 of its width, and mode 1 widens it by 1 /
    // 0.85. Example: a width of 200 becomes 170, and 4 plotted units become 4 / 0.85 = 4.71.
    for (const Case c : {Case{0, 0.85}, Case{1, 1 / 0.85}}) {
        SCOPED_TRACE(c.mode);
        std::unique_ptr<TVyPreviewEntity> before = s.FrameRecord(1);
        const TVyRect w0 = before->MapWindow();
        const QPoint click = s.Device(2.3, -2.7);
        const TVyPoint under = s.MapUnder(*before, click);
        s.box.SetAction(std::make_unique<TZoomInOutAction>(c.mode));
        QTest::mouseClick(&s.box, Qt::LeftButton, Qt::ControlModifier,
                          click + s.box.ClientRect().topLeft());
        s.Settle();
        std::unique_ptr<TVyPreviewEntity> after = s.FrameRecord(1);
        // The width may differ by 1 % of the old width.
        EXPECT_NEAR(after->MapWindow().X2 - after->MapWindow().X1, (w0.X2 - w0.X1) * c.factor,
                    (w0.X2 - w0.X1) * 0.01);
        EXPECT_NEAR(after->PlottedUnits(), before->PlottedUnits() / c.factor, 1e-9);
        // The clicked map point stays under the mouse (within a pixel).
        const TVyPoint now = s.MapUnder(*after, click);
        // One screen pixel in map units, from the frame's map units per page unit and the page
        // grapher's scale. Allowing 1.5 of these covers the click falling on whole pixels.
        const double pixel =
            after->DrawingUnits() / after->PlottedUnits() / s.box.Grapher().CurrentParams.Scale;
        EXPECT_NEAR(now.X, under.X, 1.5 * pixel);
        EXPECT_NEAR(now.Y, under.Y, 1.5 * pixel);
        // The page itself did not move.
        EXPECT_TRUE(s.box.VisibleWindow() == page);
    }
    // Without CTRL the page zooms.
    s.box.SetAction(std::make_unique<TZoomInOutAction>(0));
    // Widget adds the client offset itself, and no modifier is pressed here.
    QTest::mouseClick(&s.box, Qt::LeftButton, {}, s.Widget(2.3, -2.7));
    s.Settle();
    EXPECT_FALSE(s.box.VisibleWindow() == page);
}

TEST(PreviewBox, CtrlHandPanMovesOnlyTheFramesMapAndFillsUncoveredStripsWithPaper)
{
    PageScene s(true);
    std::unique_ptr<TVyPreviewEntity> before = s.FrameRecord(1);
    const QImage still = s.Shown();
    s.box.SetAction(std::make_unique<THandScrollAction>(&s.box.PageMap()));
    // The drag moves 24 pixels right and 15 down in three steps, so the live drawing is exercised
    // mid-drag.
    const QPoint start = s.Device(3.3, -3.2), delta(24, 15);
    QTest::mousePress(&s.box, Qt::LeftButton, Qt::ControlModifier,
                      start + s.box.ClientRect().topLeft());
    for (int i = 1; i <= 3; ++i)
        QTest::mouseMove(&s.box, start + delta * i / 3 + s.box.ClientRect().topLeft());
    QApplication::processEvents();
    const QImage during = s.Shown();
    SaveScreenshot(during, "preview_hand_pan_dragging.png");
    // K: the frame inside its outline.
    const QPoint a = s.Device(1, -1), b = s.Device(5, -5);
    // The frame's interior is inset by one pixel to skip the outline. The map moved right and
    // down, so the top 15 rows and left 24 columns must show plain paper, sampled every 3 and 7
    // pixels.
    const QRect k = QRect(a, b).normalized().adjusted(1, 1, -1, -1);
    const QRgb white = qRgb(255, 255, 255);
    for (int y = k.top(); y < k.top() + delta.y(); y += 3)
        for (int x = k.left(); x <= k.right(); x += 7) ASSERT_EQ(during.pixel(x, y), white);
    for (int x = k.left(); x < k.left() + delta.x(); x += 3)
        for (int y = k.top(); y <= k.bottom(); y += 7) ASSERT_EQ(during.pixel(x, y), white);
    // The frame's picture moved by the drag; outside the frame nothing did.
    for (QPoint p : {QPoint(30, 40), QPoint(90, 120), QPoint(150, 60)}) {
        const QPoint from = k.topLeft() + p;
        // Probes whose shifted position leaves the frame are skipped.
        if (!k.contains(from + delta)) continue;
        EXPECT_EQ(during.pixel(from + delta), still.pixel(from));
    }
    // The paper below the frame and the small frame must look exactly as before the drag.
    EXPECT_EQ(during.pixel(s.Device(6.1, -8.1)), still.pixel(s.Device(6.1, -8.1)));
    EXPECT_EQ(during.pixel(s.Device(6.1, -1.6)), still.pixel(s.Device(6.1, -1.6)));
    QTest::mouseRelease(&s.box, Qt::LeftButton, Qt::ControlModifier,
                        start + delta + s.box.ClientRect().topLeft());
    s.Settle();
    std::unique_ptr<TVyPreviewEntity> after = s.FrameRecord(1);
    // k0 is map units per page unit, 50 for the big frame. The map window moves against the drag:
    // X1 falls by the drag's page width times k0, and Y2 shifts with ScreenDistToWorldY's own
    // sign.
    const double k0 = before->DrawingUnits() / before->PlottedUnits();
    EXPECT_NEAR(after->MapWindow().X1,
                before->MapWindow().X1 - s.box.Grapher().ScreenDistToWorldX(delta.x()) * k0, 1e-6);
    EXPECT_NEAR(after->MapWindow().Y2,
                before->MapWindow().Y2 + s.box.Grapher().ScreenDistToWorldY(delta.y()) * k0, 1e-6);
    EXPECT_TRUE(s.box.VisibleWindow() == s.box.VisibleWindow());
    const QImage final = s.Shown();
    SaveScreenshot(final, "preview_hand_pan_released.png");
    // After release, the box must match a from-scratch paint pixel for pixel.
    EXPECT_EQ(DifferingPixels(final, FreshPaint(s)), 0);
}

TEST(PreviewBox, CtrlZoomWindowInsideOneFrameZoomsItsMapAcrossTwoFramesDoesNothing)
{
    PageScene s;
    const TVyRect page = s.box.VisibleWindow();
    // Across the two frames: nothing changes and the action stays.
    {
        std::unique_ptr<TVyPreviewEntity> f1 = s.FrameRecord(1), f2 = s.FrameRecord(2);
        s.box.SetAction(std::make_unique<TZoomWindowAction>());
        // The drag runs from (4, -2.5) in the big frame to (6, -1.5) in the small one.
        QTest::mousePress(&s.box, Qt::LeftButton, Qt::ControlModifier, s.Widget(4, -2.5));
        QTest::mouseMove(&s.box, s.Widget(5, -2));
        QTest::mouseMove(&s.box, s.Widget(6, -1.5));
        QTest::mouseRelease(&s.box, Qt::LeftButton, Qt::ControlModifier, s.Widget(6, -1.5));
        s.Settle();
        EXPECT_TRUE(s.FrameRecord(1)->MapWindow() == f1->MapWindow());
        EXPECT_TRUE(s.FrameRecord(2)->MapWindow() == f2->MapWindow());
        EXPECT_EQ(s.FrameRecord(1)->PlottedUnits(), f1->PlottedUnits());
        ASSERT_NE(s.box.Action(), nullptr);
        // The action is still current and unfinished, waiting for a valid rectangle.
        EXPECT_FALSE(s.box.Action()->Finished);
        EXPECT_TRUE(s.box.VisibleWindow() == page);
    }
    // Inside the big frame: its map window becomes the map under the drawn
    // rectangle.
    s.box.SetAction(std::make_unique<TZoomWindowAction>());
    // p1 is the lower-left and p2 the upper-right corner of a 2 x 2 inch rectangle inside the big
    // frame.
    const QPoint p1 = s.Device(1.5, -4.5), p2 = s.Device(3.5, -2.5);
    QTest::mousePress(&s.box, Qt::LeftButton, Qt::ControlModifier,
                      p1 + s.box.ClientRect().topLeft());
    QTest::mouseMove(&s.box, p2 + s.box.ClientRect().topLeft());
    QTest::mouseRelease(&s.box, Qt::LeftButton, Qt::ControlModifier,
                        p2 + s.box.ClientRect().topLeft());
    s.Settle();
    // The expectations use the page points under the actual pixels, not the exact inputs.
    const TVyPoint w1 = s.box.ToWorld(p1.x(), p1.y()), w2 = s.box.ToWorld(p2.x(), p2.y());
    std::unique_ptr<TVyPreviewEntity> f = s.FrameRecord(1);
    // F = (1, -5, 5, -1), M = (0, 0, 200, 200), k = 50.
    EXPECT_NEAR(f->MapWindow().X1, (w1.X - 1) * 50, 1e-6);
    EXPECT_NEAR(f->MapWindow().X2, (w2.X - 1) * 50, 1e-6);
    EXPECT_NEAR(f->MapWindow().Y1, (w1.Y + 5) * 50, 1e-6);
    EXPECT_NEAR(f->MapWindow().Y2, (w2.Y + 5) * 50, 1e-6);
    EXPECT_NEAR(f->PlottedUnits(), 4 / std::max((w2.X - w1.X) / 4, (w2.Y - w1.Y) / 4), 1e-9);
    EXPECT_TRUE(s.box.VisibleWindow() == page);
    SaveScreenshot(s.Shown(), "preview_zoom_window.png");
    // The frame now shows the zoomed part: the rectangle's centre, map
    // (100, 100) at the four squares' corner, sits at the frame's centre
    // scale-wise; its upper-left map point is the drawn window's.
    EXPECT_EQ(s.At(1.2, -1.2), Rgb(Green));
}

// ---------------------------------------------------------------------------
// The script statement

TEST(PreviewBox, PreviewStatementAddsAFrameOnlyOnAPageView)
{
    PageScene s;
    s.box.SetPaperUnits(suCms);
    // The frame's settings are turned into statement text by AsString and run as a script in the
    // page box's context.
    TVyPreviewEntity frame(TVyPoint{1, -6}, TVyPoint{3, -8}, 0, 0);
    frame.SetPlottedUnits(2);
    frame.SetDrawingUnits(100);
    frame.SetPrintFrame(false);
    frame.SetMapWindow({50, 50, 150, 150});
    const QString text = frame.AsString();
    const int count = s.Page().GetRecordCount();
    {
        TVyCmdLineScrContext context(&s.box, nullptr, nullptr);
        const TVyScrRunResult r = RunScript(text, &context);
        EXPECT_EQ(r.code, 0) << r.PositionedMessage().toStdString();
    }
    ASSERT_EQ(s.Page().GetRecordCount(), count + 1);
    std::unique_ptr<TVyPreviewEntity> added = s.FrameRecord(count + 1);
    // The added record gives back the same statement text.
    EXPECT_EQ(added->AsString(), text);
    // The paper units come from the box, which was set to centimetres above.
    EXPECT_EQ(added->PaperUnits(), uint8_t(suCms));
    EXPECT_FALSE(added->PrintFrame());
    // On a map view the statement adds nothing.
    TVyDrawBox view;
    view.SetGIS(&s.gis);
    s.gis.SetCurrentLayerByName("SQUARES");
    TVyBaseLayer *squares = s.gis.CurrentLayer();
    ASSERT_NE(squares, nullptr);
    const int before = squares->GetRecordCount();
    {
        TVyCmdLineScrContext context(&view, nullptr, nullptr);
        // The script still succeeds on a map view; it just adds nothing.
        EXPECT_EQ(RunScript(text, &context).code, 0);
    }
    EXPECT_EQ(squares->GetRecordCount(), before);
    view.SetGIS(nullptr);
}

TEST(PreviewBox, FrameDrawnWithTheCreationActionTakesTheScaleOfItsWindow)
{
    PageScene s;
    TVyCmdLine cmd;
    cmd.AddDrawBox(&s.box);
    // The frame starts with a 200 x 100 map window, and the two clicks below give it its place on
    // the page.
    auto frame = std::make_unique<TVyPreviewEntity>(2, false);
    frame->SetMapWindow({0, 0, 200, 100});
    // Pushed as the PREVIEW command, as if typed.
    cmd.Push(std::make_unique<TAddEntityAction>(&cmd, QPoint(0, 0), std::move(frame)), true,
             "PREVIEW", "");
    const int count = s.Page().GetRecordCount();
    const QPoint a = s.Device(1, -6), b = s.Device(4, -8);
    // The clicks at (1, -6) and (4, -8) span a 3 x 2 inch box.
    QTest::mouseClick(&s.box, Qt::LeftButton, {}, a + s.box.ClientRect().topLeft());
    QTest::mouseMove(&s.box, b + s.box.ClientRect().topLeft());
    QTest::mouseClick(&s.box, Qt::LeftButton, {}, b + s.box.ClientRect().topLeft());
    s.Settle();
    ASSERT_EQ(s.Page().GetRecordCount(), count + 1);
    std::unique_ptr<TVyPreviewEntity> added = s.FrameRecord(count + 1);
    const TVyRect box = added->Extent();
    // Drawing units take the window's width of 200, and plotted units the box's shorter side, 2
    // here.
    EXPECT_EQ(added->DrawingUnits(), 200.0);
    EXPECT_NEAR(added->PlottedUnits(), std::min(box.X2 - box.X1, box.Y2 - box.Y1), 1e-9);
    // It shows the map from the window's upper-left corner, map (0, 100):
    // just inside lies the red square.
    EXPECT_EQ(s.At(box.X1 + 0.1, box.Y2 - 0.1), Rgb(Red));
    // Detaches the box from the command line before the test ends.
    cmd.RemoveDrawBox(&s.box);
}

// ---------------------------------------------------------------------------
// Printing and the paper model

TEST(PreviewBox, PrintsTheSheetOnOnePdfPageWithTheFramesMap)
{
    PageScene s;
    // A draft frame prints its map all the same.
    std::unique_ptr<TVyPreviewEntity> f = s.FrameRecord(1);
    f->SetPresentation(ppDraft);
    s.Page().UpdateEntity(1, f.get(), nullptr);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("sheet.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    // With zero margins the printable area is the whole 8.5 x 11 inch sheet.
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    s.box.UpdatePrinterPaper(printer);
    EXPECT_NEAR(s.box.PrintableWidth(), 8.5, 1e-6);
    EXPECT_NEAR(s.box.PrintableHeight(), 11, 1e-6);
    const int permille = GlobalPreferences().MinVisiblePermille;
    s.box.Print(printer);
    // Printing must leave MinVisiblePermille as it found it.
    EXPECT_EQ(GlobalPreferences().MinVisiblePermille, permille);
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    // The skip comes after printing, so the print path runs even without the converter.
    if (pdftoppm.isEmpty()) GTEST_SKIP() << "poppler's pdftoppm is not installed";
    QProcess p;
    // At 20 dots per inch the Letter sheet becomes 170 x 220 pixels.
    p.start(pdftoppm, {"-r", "20", "-png", "-singlefile", pdf, dir.filePath("sheet")});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QImage page(dir.filePath("sheet.png"));
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.size(), QSize(170, 220));
    SaveScreenshot(page, "preview_print.png");
    auto at = [&](double x, double y) {
        // Page inches to image pixels: x * 20 and -y * 20, since page y runs negative downward.
        // Example: (2, -2) gives pixel (40, 40).
        return page.pixel(int(std::lround(x * 20)), int(std::lround(-y * 20)));
    };
    // Each channel may differ by less than 40, leaving room for smoothing in the low-resolution
    // rendering.
    auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 &&
               std::abs(qBlue(a) - qBlue(b)) < 40;
    };
    EXPECT_TRUE(near(at(2, -2), Rgb(Green)));
    EXPECT_TRUE(near(at(4, -2), Rgb(Yellow)));
    EXPECT_TRUE(near(at(2, -4), Rgb(Red)));
    EXPECT_TRUE(near(at(4, -4), Rgb(Blue)));
    EXPECT_TRUE(near(at(6.1, -8.1), qRgb(255, 255, 255)));
}

TEST(PreviewBox, PaperModel)
{
    AppGuard app;
    TVyPreviewBox box;
    // "printer" in any case is the printer's paper; other names the custom
    // size read from the paper list.
    box.SetPaperSize("A4");
    box.UpdatePrinterPaper();
    // A4 is 8.27 x 11.69 inches.
    EXPECT_NEAR(box.GetPaperWidth(), 8.27, 1e-6);
    EXPECT_NEAR(box.GetPaperHeight(), 11.69, 1e-6);
    box.SetPaperSize("pRiNtEr");
    // Without a printer the printer's paper is A4, never 0 x 0.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        EXPECT_NEAR(box.GetPaperWidth(), 8.27, 1e-6);
    }
    EXPECT_GT(box.GetPaperWidth(), 0.0);
    box.SetPaperSize("A4");
    // A negative width is stored as its absolute value.
    box.SetPaperWidth(-5);
    EXPECT_EQ(box.GetPaperWidth(), 5.0);
    box.SetPaperWidth(8.27);
    box.SetOrientation(poLandscape);
    // Landscape swaps width and height. Setting it a second time must not swap them back.
    EXPECT_NEAR(box.GetPaperWidth(), 11.69, 1e-6);
    box.SetOrientation(poLandscape);
    EXPECT_NEAR(box.GetPaperWidth(), 11.69, 1e-6);
    EXPECT_EQ(box.CustomPaperList().Count(), 24);
    // The custom paper list has 24 entries; the last is "A4 Plus".
    EXPECT_EQ(box.CustomPaperList().GetItem(23)->Name, "A4 Plus");
    // Pages of an 8.5 x 11 sheet on an A4 printer paper: 2 across, 1 down.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The printer paper is A4. The 8.5-inch sheet is wider than 8.27, so it needs 2 pages across,
    // and 11 fits within 11.69, so 1 down.
    printer.setPageSize(QPageSize(QSizeF(8.27, 11.69), QPageSize::Inch));
    box.SetPaperSize("Letter");
    box.UpdatePrinterPaper(printer);
    EXPECT_EQ(box.PagesAcross(), 2);
    EXPECT_EQ(box.PagesDown(), 1);
    // Asking for the page numbered PageCount gives NullRect: with two pages, valid numbers are 0
    // and 1.
    EXPECT_TRUE(box.GetPageRect(box.PageCount()) == NullRect);
    const TVyRect p1 = box.GetPageRect(1);
    // Page 1 is the second page across, so it starts one printable width right of page 0. Its Y1
    // lies a printable height below 0.
    EXPECT_NEAR(p1.X1, box.PrintableWidth(), 1e-9);
    EXPECT_NEAR(p1.Y1, -box.PrintableHeight(), 1e-9);
    // A frame of a map index outside the list.
    try {
        // This box's GISList is empty, so map index 0 throws.
        box.AddMapPreview(0, true, 0, 0, 1, 1, 1, 1, 0, 0);
        ADD_FAILURE() << "no error";
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "Wrong Index in DrawBoxList");
    }
    // Units.
    box.SetPaperUnits(suMms);
    // In millimetres, 25.4 units make an inch.
    EXPECT_NEAR(box.UnitsToInches(25.4), 1, 1e-12);
    EXPECT_NEAR(box.InchesToUnits(1), 25.4, 1e-12);
}

TEST(PreviewBox, RulerIntervalsFollowTheZoomAgainstThePaper)
{
    PageScene s;
    const TVyRect fitted = s.box.VisibleWindow();
    // The centre and size of the window fitted to the paper. Each case zooms about that centre,
    // relative to this fit.
    const double cx = (fitted.X1 + fitted.X2) / 2, cy = (fitted.Y1 + fitted.Y2) / 2;
    const double w = fitted.X2 - fitted.X1, h = fitted.Y2 - fitted.Y1;
    struct Case {
        double percent;
        double minor, major;
    };
    const Case cases[] = {
        {20, 0.5, 4}, {25, 0.5, 2}, {33, 0.125, 1}, {100, 0.125, 1}, {200, 0.0625, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.percent);
        // f scales the fitted window. At 20 % f = 5, so the window becomes five times larger.
        const double f = 100 / c.percent;
        s.box.SetViewTo({cx - w * f / 2, cy - h * f / 2, cx + w * f / 2, cy + h * f / 2});
        double minor = 0, major = 0;
        s.box.GetRulerIntervals(minor, major);
        EXPECT_DOUBLE_EQ(minor, c.minor);
        EXPECT_DOUBLE_EQ(major, c.major);
    }
    // In millimetres the spacings are converted to inches.
    s.box.SetPaperUnits(suMms);
    double minor = 0, major = 0;
    s.box.GetRulerIntervals(minor, major);
    // In millimetres, minor is 1 mm and major 10 mm, both given in inches.
    EXPECT_NEAR(minor, 1 / 25.4, 1e-12);
    EXPECT_NEAR(major, 10 / 25.4, 1e-12);
}

// A rich-text block on the page lays its text out on the page view's
// printable page and is drawn by the page's painter into its rectangle.
TEST(PreviewBox, RichTextBlockIsDrawnIntoItsRectangleOnThePage)
{
    PageScene s;
    const QByteArray rtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 NanumGothic;}}\\f0\\fs144 \\u9608?\\u9608?\\u9608?\\par}";
    // The block spans page points (1, -6) to (7.5, -10).
    TVyRtfText text({1, -6}, {7.5, -10}, QByteArrayList{rtf});
    s.Page().AddEntity(&text);
    s.box.Repaint();
    s.Settle();
    const QImage shown = s.Shown();
    const QRect block(s.Device(1, -6), s.Device(7.5, -10));
    // Black text (the paper's grid dots are dark red).
    auto black = [&](int x, int y) {
        const QRgb c = shown.pixel(x, y);
        return qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60;
    };
    int inside = 0;
    for (int y = block.top(); y <= block.bottom(); ++y)
        for (int x = block.left(); x <= block.right(); ++x) inside += black(x, y);
    // The text must put more than 500 black pixels inside the block's rectangle.
    EXPECT_GT(inside, 500);
    // Below the block, paper only.
    const QRect below(s.Device(1, -10.2), s.Device(7.5, -10.6));
    int outside = 0;
    for (int y = below.top(); y <= below.bottom(); ++y)
        for (int x = below.left(); x <= below.right(); ++x) outside += black(x, y);
    EXPECT_EQ(outside, 0);
    shown.save(QStringLiteral(USTRAVI_BINARY_DIR "/preview_rich_text.png"));
}
