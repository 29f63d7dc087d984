/*
 * Supports the view tests with a map and images. A native GIS keeps its layers as files created
 * under its own directory, and helpers write grids, lines and polygons into a layer. Other helpers
 * compare images with golden files, with a switch that rewrites the goldens instead, save
 * screenshots under the build tree and create the widget application once. A layer added through
 * AddLayer is opened at once; UpdateExtension has to be called after the layers are written, so
 * that the map's extension covers them before a view zooms to it.
 */
#include "framework/view/tests/support/VyViewTestMap.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/storage/layers/VyLayer.h"

TVyNativeTestGIS::TVyNativeTestGIS()
{
    SetMapInfo(std::make_unique<TVyTestMapInfo>(this));
    SetActiveFlag(true);
}

TVyNativeTestGIS::~TVyNativeTestGIS() = default;

TVyBaseLayer *TVyNativeTestGIS::CreateLayer(const QString &name)
{
    return AddLayer(name);
}

TVyLayer *TVyNativeTestGIS::AddLayer(const QString &name)
{
    // An absolute name is used as it is, and a relative one is placed under dir_; ".VD2" is
    // appended for the layer's file.
    const QString base = QDir::isAbsolutePath(name) ? name : dir_.filePath(name);
    auto *layer = new TVyLayer(Layers(), base + ".VD2");
    layer->CreateFiles(base, false, 0, 0);
    layer->Open();
    return layer;
}

void TVyNativeTestGIS::UpdateExtension()
{
    TVyRect all = EmptyRect;
    for (int i = 0; i < Layers()->Count(); ++i) {
        auto *l = static_cast<TVyLayer *>(Layers()->Items(i));
        const TVyRect e = l->Header().Extension();
        // A layer with an empty extension is skipped so it does not widen the union; if every
        // layer is empty, the extension stays EmptyRect.
        if (e == EmptyRect) continue;
        all = {std::min(all.X1, e.X1), std::min(all.Y1, e.Y1), std::max(all.X2, e.X2),
               std::max(all.Y2, e.Y2)};
    }
    Info().Extension = all;
}

void AddPolygonGrid(TVyLayer &layer, int nx, int ny, double x0, double y0, double cell)
{
    // Each square takes 80% of its cell, so a cell of 100 gives a side of 80 and a gap of 20 to
    // the next square.
    const double s = cell * 0.8;
    // All cells go in one batch, which EndBatchInsert closes after the loop.
    layer.BeginBatchInsert();
    // One polygon is reused for every cell: its points are cleared and replaced on each pass
    // before it is added.
    TVyPolygon pg(5, true);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const double x = x0 + i * cell, y = y0 + j * cell;
            pg.Points().Clear();
            pg.Points().AddPoints({{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}, {x, y}});
            pg.BrushTool()->Pattern = 1;
            // The low byte (red) comes from i, green from j and blue from i + j, each in 40..239;
            // for example, i = 1 and j = 0 give red 77, green 40 and blue 57.
            pg.BrushTool()->ForeColor = uint32_t((i * 37) % 200 + 40) |
                                        (uint32_t((j * 53) % 200 + 40) << 8) |
                                        (uint32_t(((i + j) * 17) % 200 + 40) << 16);
            pg.PenTool()->Color = 0;
            pg.PenTool()->Style = 1;
            pg.PenTool()->Width = 0;
            layer.AddEntity(&pg);
        }
    layer.EndBatchInsert();
}

void AddPolyline(TVyLayer &layer, std::initializer_list<TVyPoint> points, uint32_t colour)
{
    TVyPolyLine pl(2, true);
    // The points are added in the given order, and the entity is styled before it is written.
    for (const TVyPoint &p : points) pl.Points().AddPoint(p);
    pl.PenTool()->Style = 1;
    pl.PenTool()->Color = colour;
    pl.PenTool()->Width = 0;
    layer.AddEntity(&pl);
}

void AddPolygon(TVyLayer &layer, std::initializer_list<TVyPoint> points, uint32_t fill)
{
    TVyPolygon pg(5, true);
    for (const TVyPoint &p : points) pg.Points().AddPoint(p);
    pg.BrushTool()->Pattern = 1;
    pg.BrushTool()->ForeColor = fill;
    pg.PenTool()->Style = 1;
    pg.PenTool()->Color = 0;
    layer.AddEntity(&pg);
}

QString ViewGoldenPath(const QString &name)
{
    return QStringLiteral(USTRAVI_SOURCE_DIR "/framework/view/tests/golden/") + name;
}

void ExpectMatchesViewGolden(const QImage &image, const QString &name, const TGoldenCheck &check)
{
    const QString path = ViewGoldenPath(name);
    const QImage actual = image.convertToFormat(QImage::Format_RGB32);
    // When USTRAVI_UPDATE_GOLDEN is set, the image is written as the golden and the test is
    // skipped instead of compared.
    if (qEnvironmentVariableIsSet("USTRAVI_UPDATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(path).path());
        actual.save(path);
        GTEST_SKIP() << "golden image written: " << path.toStdString();
    }
    QImage golden(path);
    // A failed ASSERT returns from this function, so no comparison runs without a golden image.
    ASSERT_FALSE(golden.isNull()) << "missing golden image " << path.toStdString();
    golden = golden.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(golden.size(), actual.size()) << name.toStdString();
    const TGoldenResult r = CompareWithGolden(actual, golden, check);
    // On a mismatch, the actual image and the diff are saved under golden-diff, named after the
    // golden's base name, and every failure line goes into one message.
    if (!r.Matches()) {
        const QString dir = QStringLiteral(USTRAVI_BINARY_DIR "/golden-diff/");
        QDir().mkpath(dir);
        const QString base = QFileInfo(name).completeBaseName();
        actual.save(dir + base + "_actual.png");
        r.Diff.save(dir + base + "_diff.png");
        std::string lines;
        for (const std::string &f : r.Failures) lines += f + "\n";
        ADD_FAILURE() << name.toStdString() << " differs from its golden image (see "
                      << dir.toStdString() << "):\n"
                      << lines;
    }
}

QString SaveScreenshot(const QImage &image, const QString &name)
{
    const QString dir = QStringLiteral(USTRAVI_BINARY_DIR "/view-screenshots/");
    QDir().mkpath(dir);
    // QImage picks the format from the name's extension; the full path is returned to the caller.
    image.save(dir + name);
    return dir + name;
}

#include <QApplication>
#include <QFont>

void EnsureWidgetTestApp()
{
    // An application that already exists, of any kind, is kept, so only the first call creates
    // one.
    if (QCoreApplication::instance()) return;
    // Offscreen is the default only when no platform is set, so a run under Xvfb with xcb keeps
    // its platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // These are static because QApplication keeps references to argc and argv, which must stay
    // valid for as long as it lives.
    static int argc = 1;
    static char name[] = "view_test";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);
    // The font is set only when the application is created here; widgets made later use this
    // family unless they set their own.
    QApplication::setFont(QFont(QStringLiteral("NanumGothic")));
    (void)app;
}
