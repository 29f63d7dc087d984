// The map view's record tools: zoom to an entity or a record, entities
// added through the view, single entities drawn on it, deleting and
// clearing the selection, the text of a world point, the bitmap saved as BMP
// and JPEG, and the view's colour and window kept by a single-file map.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/storage/map/VyCAD.h"
#include "framework/storage/map/VyLayers.h"
#include "framework/view/tests/support/VyMapArea.h"
#include "framework/view/tests/support/VyViewTestMap.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

struct AppGuard {
    AppGuard() { EnsureWidgetTestApp(); }
};

struct Scene {
    Scene()
    {
        TVyLayer *base = gis.AddLayer("BASE");
        AddPolygonGrid(*base, 10, 8, 0, 0, 100);
        gis.UpdateExtension();
        view.SetColor(0xFFFFFF);
        ResizeMapArea(view, 400, 300);
        view.SetGIS(&gis);
        view.show();
        view.ZoomToExtension();
        // Waiting here means every test starts from a finished bitmap rather than one still being
        // painted.
        view.WaitForPaint();
    }
    // Maps a world point to a device pixel through the view's grapher, so a test can sample the
    // bitmap at a map position.
    QPoint Device(double x, double y)
    {
        const TPoint d = view.Grapher().WorldToScreen({x, y});
        return {d.X, d.Y};
    }
    // Declared first because members are built in declaration order, so the widget test
    // application exists before gis and the TVyDrawBox widget are constructed.
    AppGuard app;
    TVyNativeTestGIS gis;
    TVyDrawBox view;
};

// Rewrites corner form as centre and size in the same four fields: (500, 300, 700, 340) gives
// (600, 320, 200, 40).
TVyRect Centred(const TVyRect &w)
{
    return {(w.X1 + w.X2) / 2, (w.Y1 + w.Y2) / 2, w.X2 - w.X1, w.Y2 - w.Y1};
}

TEST(ViewTools, ZoomToEntityCentresAndFits)
{
    Scene s;
    // The width before zooming, to show that the first, non-fitting zoom only moves the window.
    const double width = s.view.VisibleWindow().X2 - s.view.VisibleWindow().X1;
    TVyRectangle box(TVyPoint{500, 300}, TVyPoint{700, 340});
    // With false the window is only recentred on the box's middle, (500+700)/2 = 600 and
    // (300+340)/2 = 320.
    s.view.ZoomToEntity(&box, false, true);
    TVyRect c = Centred(s.view.VisibleWindow());
    EXPECT_NEAR(c.X1, 600, 1e-6);
    EXPECT_NEAR(c.Y1, 320, 1e-6);
    EXPECT_NEAR(c.X2, width, 1e-6);  // kept its size

    s.view.ZoomToEntity(&box, true, true);
    c = Centred(s.view.VisibleWindow());
    EXPECT_NEAR(c.X1, 600, 1e-6);
    EXPECT_NEAR(c.Y1, 320, 1e-6);
    // Half of 200 grown by 1/20 of itself: 210 wide; the view's shape (4:3)
    // decides the height.
    EXPECT_NEAR(c.X2, 210, 1.0);
    s.view.WaitForPaint();
    // The polygon at (500, 300) (column 5, row 3) now fills the middle left.
    const QPoint inside = s.Device(540, 320);
    // With 80-unit polygons at 100-unit steps, that polygon spans 500..580 x 300..380, so (540,
    // 320) must be painted.
    EXPECT_NE(s.view.Bitmap().pixel(inside), qRgb(255, 255, 255));

    // A missing layer or record changes nothing.
    const TVyRect before = s.view.VisibleWindow();
    s.view.ZoomToLayerRecord("NOSUCH", 1, true, true);
    s.view.ZoomToLayerRecord("BASE", 999, true, true);
    s.view.ZoomToEntity(nullptr, true, true);
    // One comparison after all three calls shows that none of them moved the window.
    EXPECT_EQ(s.view.VisibleWindow(), before);

    // Record 12: column 1, row 1 of the grid (100..180 x 100..180).
    s.view.ZoomToLayerRecord("BASE", 12, true, true);
    // The centre of 100..180 is 140 on both axes.
    c = Centred(s.view.VisibleWindow());
    EXPECT_NEAR(c.X1, 140, 1e-6);
    EXPECT_NEAR(c.Y1, 140, 1e-6);
}

TEST(ViewTools, DeleteSelectionRepaintsAndCanBeUndone)
{
    Scene s;
    // A second, smaller view on the same map, to show that deleting through one view repaints
    // every view of that map.
    TVyDrawBox second;
    second.SetColor(0xFFFFFF);
    ResizeMapArea(second, 200, 150);
    second.SetGIS(&s.gis);
    second.show();
    second.ZoomToExtension();
    second.WaitForPaint();
    TVyBaseLayer *base = s.gis.Layers()->Items(0);
    // Each view has its own scale, so the same world point is converted through each view's own
    // grapher.
    const QPoint at = s.Device(140, 140), at2 = [&] {
        const TPoint d = second.Grapher().WorldToScreen({140, 140});
        return QPoint(d.X, d.Y);
    }();
    // The point must be painted first, so that white afterwards proves the record was removed.
    ASSERT_NE(s.view.Bitmap().pixel(at), qRgb(255, 255, 255));
    ASSERT_NE(second.Bitmap().pixel(at2), qRgb(255, 255, 255));

    s.view.DeleteSelection();  // nothing selected: nothing happens
    // An empty delete must also leave no undo step.
    EXPECT_FALSE(s.view.UndoPool().CanUndo());

    // World point (140, 140) lies inside record 12, so deleting it clears both sampled pixels.
    s.view.Selection().Add(base, 12);
    s.view.DeleteSelection();
    s.view.WaitForPaint();
    second.WaitForPaint();
    // The layer reports deletion for its current record, so the cursor is moved to record 12
    // before asking.
    base->SetRecno(12);
    EXPECT_TRUE(base->RecIsDeleted());
    EXPECT_EQ(s.view.Selection().Count(), 0);
    // Both views of the map show the hole.
    EXPECT_EQ(s.view.Bitmap().pixel(at), qRgb(255, 255, 255));
    EXPECT_EQ(second.Bitmap().pixel(at2), qRgb(255, 255, 255));

    ASSERT_TRUE(s.view.UndoPool().CanUndo());
    // Undoing the single delete step must bring record 12 back.
    s.view.UndoPool().Undo();
    base->SetRecno(12);
    EXPECT_FALSE(base->RecIsDeleted());
}

TEST(ViewTools, CoordsToStringInTheUsersNumberFormat)
{
    Scene s;
    struct Case {
        QLocale::Language language;
        QLocale::Territory territory;
        uint8_t system;
        int decimals;
        double x, y;
        const char *text;
    };
    // With system 1 the text gives y first with N or S, then x with E or W, and rounds to the set
    // decimals; in the third case -33.6 becomes "34° S" and 2.7 becomes "3° E", and -0.0 in the
    // second case still reads N. With system 0 it is "x; y" with the locale's grouping and decimal
    // marks.
    const Case cases[] = {
        {QLocale::English, QLocale::UnitedStates, 1, 2, -3.5, 37.25, "37.25° N; 3.50° W"},
        {QLocale::English, QLocale::UnitedStates, 1, 1, 127.04, -0.0, "0.0° N; 127.0° E"},
        {QLocale::English, QLocale::UnitedStates, 1, 0, 2.7, -33.6, "34° S; 3° E"},
        {QLocale::English, QLocale::UnitedStates, 0, 3, 1234567.8916, -2.5,
         "1,234,567.892; -2.500"},
        {QLocale::German, QLocale::Germany, 0, 2, 1234567.891, 0.5, "1.234.567,89; 0,50"},
        {QLocale::Korean, QLocale::SouthKorea, 0, 1, 203456.26, 451234.74, "203,456.3; 451,234.7"},
    };
    // The default locale is process-wide, so it is saved and restored after the loop to keep the
    // last case's locale out of later tests.
    const QLocale saved;
    for (const Case &c : cases) {
        QLocale::setDefault(QLocale(c.language, c.territory));
        // Each case sets the map's coordinate system and the view's decimals before formatting,
        // because both choose the form of the text.
        s.gis.Info().SetCoordSystem(c.system);
        s.view.NumDecimals = c.decimals;
        EXPECT_EQ(s.view.CoordsToString(c.x, c.y), QString::fromUtf8(c.text)) << c.text;
    }
    QLocale::setDefault(saved);
}

TEST(ViewTools, SavesTheBitmapAsBmpAndJpeg)
{
    Scene s;
    QTemporaryDir dir;
    const QString bmp = dir.filePath("view.bmp"), jpg = dir.filePath("view.jpg");
    s.view.SaveAsBMP(bmp);
    s.view.SaveAsJPEG(jpg);
    // Loading the files back checks what was written, not what the view holds.
    const QImage a(bmp), b(jpg);
    ASSERT_FALSE(a.isNull());
    ASSERT_FALSE(b.isNull());
    EXPECT_EQ(a.size(), s.view.Bitmap().size());
    EXPECT_EQ(b.size(), s.view.Bitmap().size());
    // The bitmap file holds the pixels exactly; the JPEG within its loss.
    const QPoint at = s.Device(140, 140);
    EXPECT_EQ(a.pixel(at), s.view.Bitmap().pixel(at));
    const QRgb want = s.view.Bitmap().pixel(at), got = b.pixel(at);
    // The JPEG is lossy, so the summed difference of the three channels may reach 30 rather than
    // zero.
    EXPECT_LE(std::abs(qRed(want) - qRed(got)) + std::abs(qGreen(want) - qGreen(got)) +
                  std::abs(qBlue(want) - qBlue(got)),
              30);
    QImageReader reader(jpg);
    // The reader must name the file's format as jpeg, not just open it.
    EXPECT_EQ(reader.format(), "jpeg");
    // GDAL reads both as three-band images of the bitmap's size.
    for (const QString &file : {bmp, jpg}) {
        QProcess info;
        // GDAL is run as an outside process; each run may take up to 60 seconds, and exit code 0
        // means it could open the file.
        info.start("gdalinfo", {file});
        ASSERT_TRUE(info.waitForFinished(60000));
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        EXPECT_EQ(info.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("Size is %1, %2")
                                     .arg(s.view.Bitmap().width())
                                     .arg(s.view.Bitmap().height())))
            << out.toStdString();
        // A "Band 3" line means there are at least three bands, and the "Size is" line must match
        // the bitmap's width and height.
        EXPECT_TRUE(out.contains("Band 3")) << out.toStdString();
    }
}

TEST(ViewTools, SingleFileMapKeepsTheViewsColourAndWindow)
{
    EnsureWidgetTestApp();
    QTemporaryDir dir;
    const QString file = dir.filePath("view.cad");
    TVyRect shown;
    {
        TVyCAD map;
        map.SetActive(true);
        const int index = map.MapLayers()->CreateLayerObject("BOXES", lkMemory);
        // CreateLayerObject answers a negative index on failure, which would make the Items call
        // below invalid.
        ASSERT_GE(index, 0);
        TVyBaseLayer *layer = map.Layers()->Items(index);
        layer->DoOpen();
        // The box covers 0..400 x 0..300.
        TVyRectangle box(TVyPoint{0, 0}, TVyPoint{400, 300});
        layer->AddEntity(&box);
        TVyDrawBox view;
        ResizeMapArea(view, 400, 300);
        view.SetGIS(&map);
        view.show();
        // The value is read with its low byte as red: 0x3366CC later paints as qRgb(0xCC, 0x66,
        // 0x33).
        view.SetColor(0x3366CC);
        // 80 by 60 world units, the same 4:3 shape as the 400 by 300 area.
        view.SetViewTo({100, 50, 180, 110});
        view.WaitForPaint();
        // The window is read back after painting, and that value, not the requested one, is what
        // must survive the save.
        shown = view.VisibleWindow();
        map.SaveAs(file);
        TVyRect last;
        map.MapInfo()->GetLastView(last);
        EXPECT_EQ(last, shown);
        EXPECT_EQ(map.MapInfo()->GetDrawBoxColor(), 0x3366CCu);
    }
    TVyCAD loaded;
    TVyDrawBox view;
    ResizeMapArea(view, 400, 300);
    // The view is attached before the map is opened, so it takes the stored colour and window when
    // the map becomes active.
    view.SetGIS(&loaded);
    view.show();
    loaded.SetFileName(file);
    loaded.SetActive(true);
    ASSERT_TRUE(loaded.Active());
    view.WaitForPaint();
    EXPECT_EQ(view.Color(), 0x3366CCu);
    const TVyRect w = view.VisibleWindow();
    EXPECT_NEAR(w.X1, shown.X1, 1e-9);
    EXPECT_NEAR(w.Y1, shown.Y1, 1e-9);
    EXPECT_NEAR(w.X2, shown.X2, 1e-9);
    EXPECT_NEAR(w.Y2, shown.Y2, 1e-9);
    // The view paints in the stored colour outside the box.
    EXPECT_EQ(view.Bitmap().pixel(2, 2), qRgb(0xCC, 0x66, 0x33));
}

TEST(ViewTools, GridPointsAndCrossesOverTheMap)
{
    Scene s;
    int errors = 0;
    // Counts grid error events; a usable grid must raise none.
    s.view.OnGridError = [&](void *) { ++errors; };
    s.view.GridInfo.ShowGrid = true;
    s.view.GridInfo.GridColor = 0x0000FF;  // red
    // A 250-unit step shifted 30 units in x puts the grid points at x = 30, 280, 530, 780 and y =
    // 0, 250, 500, 750, the points the loops below sample.
    s.view.GridInfo.SetGrid({250, 250});
    s.view.GridInfo.SetGridOffset({30, 0});
    for (const bool cross : {false, true}) {
        s.view.GridInfo.DrawAsCross = cross;
        const QImage shown = GrabMap(s.view);
        for (const double x : {30.0, 280.0, 530.0, 780.0})
            for (const double y : {0.0, 250.0, 500.0, 750.0}) {
                const QPoint at = s.Device(x, y);
                // Grid points that fall outside the captured image are skipped.
                if (!shown.rect().contains(at)) continue;
                EXPECT_EQ(shown.pixel(at), qRgb(255, 0, 0)) << x << "," << y;
                // A cross reaches 3 pixels (96 dpi / 32) each way, no further.
                const QPoint right = at + QPoint(3, 0), beyond = at + QPoint(4, 0);
                // The check runs only where the pixel 4 to the right is still inside the image.
                if (shown.rect().contains(beyond)) {
                    // The pixel 3 to the right is red exactly when crosses are drawn; plain points
                    // leave it unpainted.
                    EXPECT_EQ(shown.pixel(right) == qRgb(255, 0, 0), cross) << x << "," << y;
                    EXPECT_NE(shown.pixel(beyond), qRgb(255, 0, 0));
                }
            }
        SaveScreenshot(shown, cross ? "view_grid_crosses.png" : "view_grid_points.png");
        // Halfway between grid points the map shows through.
        EXPECT_NE(shown.pixel(s.Device(155, 125)), qRgb(255, 0, 0));
    }
    EXPECT_EQ(errors, 0);
    // Steps of 7 pixels or less: no grid, the error event instead.
    s.view.GridInfo.SetGrid({1, 1});
    const QImage dense = GrabMap(s.view);
    EXPECT_GT(errors, 0);
    // A point one unit from a former grid point must not be painted red, since the dense grid is
    // not drawn.
    EXPECT_NE(dense.pixel(s.Device(31, 250)), qRgb(255, 0, 0));
    SaveScreenshot(dense, "view_grid_dense.png");
}

}  // namespace

namespace {

std::unique_ptr<TVyPolyLine> RedLine(std::initializer_list<TVyPoint> points)
{
    // SetCount(0) drops any points the constructor made, so the line holds only the given points.
    auto line = std::make_unique<TVyPolyLine>(2, true);
    line->Points().SetCount(0);
    for (const TVyPoint &p : points) line->Points().AddPoint(p);
    line->PenTool()->Style = 1;
    // 0x0000FF paints as red under the same byte order as the view's colour.
    line->PenTool()->Color = 0x0000FF;
    line->PenTool()->Width = 0;
    // The extension is updated after the points are set, so the line's extent matches them when
    // drawing checks it against the window.
    line->UpdateExtension();
    return line;
}

bool IsRed(const QColor &c)
{
    // Thresholds instead of exact equality also count pixels that are only close to pure red.
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

int RedPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += IsRed(image.pixelColor(x, y));
    return n;
}

}  // namespace

// AddEntity stores a copy in the named layer, or the current one for an
// empty or unknown name; without a layer it answers -1. The layer by name
// or current raises "Layer name not found" when there is neither.
TEST(ViewTools, AddEntityGoesToTheNamedOrTheCurrentLayer)
{
    Scene s;
    TVyLayer *roads = s.gis.AddLayer("ROADS");
    s.gis.SetCurrentLayerByName("BASE");
    auto line = RedLine({{10, 10}, {90, 90}});
    // The lower-case "roads" still finds ROADS, so the name lookup ignores case.
    EXPECT_EQ(s.view.LayerByNameOrCurrent("roads"), roads);
    EXPECT_EQ(s.view.LayerByNameOrCurrent("NOSUCH"), s.gis.CurrentLayer());
    const int32_t baseCount = s.gis.CurrentLayer()->GetRecordCount();
    // The answer is the new record's number: 1 in the empty ROADS layer.
    EXPECT_EQ(s.view.AddEntity("ROADS", line.get()), 1);
    EXPECT_EQ(s.view.AddEntity("", line.get()), baseCount + 1);
    // An unknown name falls back to the current layer, BASE, as the empty name did, so its count
    // grows again.
    EXPECT_EQ(s.view.AddEntity("NOSUCH", line.get()), baseCount + 2);
    EXPECT_EQ(roads->GetRecordCount(), 1);

    TVyNativeTestGIS empty;
    TVyDrawBox bare;
    // With no map attached there is no layer, so the answer is -1.
    EXPECT_EQ(bare.AddEntity("", line.get()), -1);
    EXPECT_THROW(bare.LayerByNameOrCurrent("BASE"), EVyError);
    bare.SetGIS(&empty);
    // A map with no layers gives the same -1 as no map.
    EXPECT_EQ(bare.AddEntity("", line.get()), -1);
    try {
        bare.LayerByNameOrCurrent("BASE");
        ADD_FAILURE();
    } catch (const EVyError &e) {
        EXPECT_STREQ(e.what(), "Layer name not found");
    }
}

// ClearSelection unselects everything and repaints only when something was
// selected.
TEST(ViewTools, ClearSelectionRepaintsOnlyWhatWasSelected)
{
    Scene s;
    int repaints = 0;
    s.view.OnBeginRepaint = [&](void *) { ++repaints; };
    s.view.ClearSelection();
    // With nothing selected, clearing must not start a repaint.
    EXPECT_EQ(repaints, 0);
    TVyBaseLayer *base = s.gis.CurrentLayer();
    s.view.Selection().Add(base, 1);
    s.view.Selection().Add(base, 2);
    // The counter is reset after adding, so only repaints caused by ClearSelection are counted.
    repaints = 0;
    s.view.ClearSelection();
    EXPECT_EQ(s.view.Selection().NumSelected(), 0);
    EXPECT_GE(repaints, 1);
}

// DrawEntity draws on the bitmap (nothing for an entity outside the
// window), with handles for DrawEntityWithHandles; HideVertexNumber leaves
// the numbers beside the handles out. The temporary entities are drawn on
// the window only, the bitmap keeps the map.
TEST(ViewTools, DrawEntityOnTheBitmapAndTemporaryEntitiesOnTheWindow)
{
    Scene s;
    s.view.WaitForPaint();
    // A copy fixes the map's pixels before any entity is drawn on the bitmap.
    const QImage map = s.view.Bitmap().copy();
    // Red already in the map is counted, so the checks below measure only what the line adds.
    const int mapRed = RedPixels(map);

    auto outside = RedLine({{5000, 5000}, {6000, 6000}});
    s.view.DrawEntity(outside.get());
    EXPECT_EQ(s.view.Bitmap(), map);

    // A line of several hundred world units, crossing well over 50 pixels of the view.
    auto line = RedLine({{150, 150}, {650, 450}});
    s.view.DrawEntity(line.get());
    const QImage plain = s.view.Bitmap().copy();
    EXPECT_GT(RedPixels(plain), mapRed + 50);

    // A full repaint restores the plain map, so each image that follows holds a single draw.
    auto fresh = [&] {
        s.view.Repaint();
        s.view.WaitForPaint();
    };
    fresh();
    s.view.HideVertexNumber = true;
    s.view.DrawEntityWithHandles(line.get(), true);
    const QImage handles = s.view.Bitmap().copy();
    // Drawing with handles must change the image compared with drawing the line alone.
    EXPECT_NE(handles, plain);
    fresh();
    s.view.HideVertexNumber = false;
    s.view.DrawEntityWithHandles(line.get(), true);
    const QImage numbered = s.view.Bitmap().copy();
    // Turning the vertex numbers back on adds them beside the handles, so the image differs from
    // the one without numbers.
    EXPECT_NE(numbered, handles);
    SaveScreenshot(numbered, "draw_entity_handles.png");

    fresh();
    s.view.TemporaryEntities().Add(RedLine({{150, 150}, {650, 450}}));
    s.view.update();
    // Grabbing the widget captures what the window shows, temporary entities included, while the
    // bitmap keeps only the map's red.
    const QImage shown = s.view.grab().toImage();
    EXPECT_GT(RedPixels(shown), mapRed + 50);
    EXPECT_EQ(RedPixels(s.view.Bitmap()), mapRed);
}
