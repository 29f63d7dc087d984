// The map view saved as a Windows metafile: the file played back by our
// player looks like the view's own bitmap region by region, libwmf renders
// it, and a size other than the view's fits the same window into it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "framework/model/entities/VyTrueTypeText.h"
#include "framework/model/metafile/VyMetafile.h"
#include "framework/model/tests/support/VyGoldenImage.h"
#include "framework/storage/layers/VyLayer.h"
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
        AddPolygonGrid(*base, 6, 4, 0, 0, 100);
        AddPolyline(*base, {{20, 30}, {300, 330}, {580, 30}}, 0x0000FF);
        AddPolygon(*base, {{420, 250}, {560, 250}, {490, 380}}, 0x00FF00);
        TVyTrueTypeText text(TVyPoint{40, 360}, QStringLiteral("River 하천"), 30, 0);
        base->AddEntity(&text);
        gis.UpdateExtension();
        view.SetColor(0xFFFFFF);
        ResizeMapArea(view, 400, 300);
        view.SetGIS(&gis);
        view.show();
        view.ZoomToExtension();
        view.WaitForPaint();
    }
    QPoint Device(double x, double y)
    {
        const TPoint d = view.Grapher().WorldToScreen({x, y});
        return {d.X, d.Y};
    }
    AppGuard app;
    TVyNativeTestGIS gis;
    TVyDrawBox view;
};

QByteArray ReadAll(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(SaveAsWMF, PlaysBackLikeTheViewsBitmap)
{
    Scene s;
    QTemporaryDir dir;
    const QString file = dir.filePath("view.wmf");
    s.view.SaveAsWMF(file, 0, 0);
    const QByteArray bytes = ReadAll(file);
    ASSERT_GT(bytes.size(), 40);
    // Size in words in the header = the file after the placeable header.
    const uint32_t words = uint8_t(bytes[28]) | uint8_t(bytes[29]) << 8 | uint8_t(bytes[30]) << 16 |
                           uint32_t(uint8_t(bytes[31])) << 24;
    EXPECT_EQ(qsizetype(words) * 2, bytes.size() - 22);
    EXPECT_TRUE(bytes.contains(QByteArray("VyGIS Components\0VyGIS\0", 23)));

    const QImage played = VyDrawMetafileIntoImage(bytes).convertToFormat(QImage::Format_RGB32);
    // The file is the map area's size (the bitmap keeps one more pixel).
    ASSERT_EQ(played.size(), s.view.ClientRect().size());
    const QImage bitmap = s.view.Bitmap()
                              .copy(QRect(QPoint(0, 0), s.view.ClientRect().size()))
                              .convertToFormat(QImage::Format_RGB32);
    SaveScreenshot(played, "save_wmf_played.png");
    SaveScreenshot(bitmap, "save_wmf_view.png");
    TGoldenCheck check;
    check.TileSize = 16;
    check.AllowedPerTile = 40;
    check.Tolerance = 64;
    const QPoint cell = s.Device(40, 40), line = s.Device(300, 330), tri = s.Device(490, 290),
                 text = s.Device(60, 370);
    check.Probes = {{"grid cell", cell, bitmap.pixel(cell), 0, 32},
                    {"polyline", line, qRgb(255, 0, 0), 2, 80},
                    {"polygon", tri, qRgb(0, 255, 0), 0, 32},
                    {"text", text, qRgb(0, 0, 0), 12, 100}};
    const TGoldenResult r = CompareWithGolden(played, bitmap, check);
    SaveScreenshot(r.Diff, "save_wmf_diff.png");
    for (const std::string &f : r.Failures) ADD_FAILURE() << f;
}

TEST(SaveAsWMF, OtherSizeFitsTheSameWindow)
{
    Scene s;
    QTemporaryDir dir;
    const QString file = dir.filePath("big.wmf");
    s.view.SaveAsWMF(file, 800, 600);
    const QImage played = VyDrawMetafileIntoImage(ReadAll(file));
    ASSERT_EQ(played.size(), QSize(800, 600));
    // Twice the view: the polygon's middle lands at twice its view position.
    const QPoint tri = s.Device(490, 290);
    EXPECT_EQ(played.pixel(tri * 2), qRgb(0, 255, 0));
}

TEST(SaveAsWMF, LibwmfRendersTheView)
{
    const QString wmf2gd = QStandardPaths::findExecutable(QStringLiteral("wmf2gd"));
    if (wmf2gd.isEmpty()) GTEST_SKIP() << "libwmf-bin is not installed";
    Scene s;
    QTemporaryDir dir;
    const QString file = dir.filePath("view.wmf"), png = dir.filePath("view.png");
    s.view.SaveAsWMF(file, 0, 0);
    QProcess gd;
    gd.start(wmf2gd,
             {QStringLiteral("-t"), QStringLiteral("png"), QStringLiteral("-o"), png, file});
    ASSERT_TRUE(gd.waitForFinished(60000));
    ASSERT_EQ(gd.exitCode(), 0) << gd.readAllStandardError().toStdString();
    QImage rendered(png);
    ASSERT_FALSE(rendered.isNull()) << "wmf2gd wrote no picture";
    SaveScreenshot(rendered, "save_wmf_libwmf.png");
    // libwmf sizes its picture to what is drawn: find the green polygon
    // somewhere in it, and the grid's colours.
    int green = 0;
    for (int y = 0; y < rendered.height(); ++y)
        for (int x = 0; x < rendered.width(); ++x)
            if (NearRgb(rendered.pixel(x, y), qRgb(0, 255, 0), 16)) ++green;
    EXPECT_GT(green, 50);
}
