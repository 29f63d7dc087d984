// A full repaint of 100,000 filled and outlined polygons at 1920 x 1080:
// the map view's painter reading a native layer, side by side with plain
// QPainter drawing the same polygons from memory (the lower bound) and
// with QGIS rendering the same polygons from a shapefile headless
// (bench/qgis_render.py, QgsMapRendererSequentialJob). Then the time from
// a zoom to the first visible content (the painter's first slice).
//
// The lower bound leaves out what the painter does on top: reading each
// record's index slot and entity record from the layer files, the style
// tools, the clip to the window and the conversion through the grapher.
// The QGIS figure includes its own per-render set-up (feature source,
// symbol preparation) and reading the shapefile, without the interpreter's
// start-up and one warm-up render.

#include <benchmark/benchmark.h>
#include <shapefil.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/support/BenchPolygonMap.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/view/painting/VyPainterObject.h"
#include "framework/view/views/VyDrawBox.h"

namespace {
using namespace bench;

struct Scene {
    QTemporaryDir dir;
    TBenchGIS gis;
    std::vector<QPolygonF> polygons;  // device coordinates
    std::vector<QColor> fills;
    QString shapefile;
};

Scene &TheScene()
{
    static Scene s;
    return s;
}

void Prepare()
{
    Scene &s = TheScene();
    s.shapefile = s.dir.filePath("polygons.shp");
    SHPHandle shp = SHPCreate(s.dir.filePath("polygons").toLocal8Bit().constData(), SHPT_POLYGON);
    DBFHandle dbf = DBFCreate(s.dir.filePath("polygons").toLocal8Bit().constData());
    DBFAddField(dbf, "ID", FTInteger, 9, 0);
    int id = 0;
    AddPolygonGrid(s.gis, s.dir, [&](const TVyPoint *pts, uint32_t fill) {
        QPolygonF q;
        double xs[5], ys[5];
        for (int k = 0; k < 5; ++k) {
            q << QPointF(pts[k].X, kH - pts[k].Y);
            xs[k] = pts[k].X;
            ys[k] = pts[k].Y;
        }
        s.polygons.push_back(q);
        s.fills.push_back(QColor(int(fill & 0xFF), int((fill >> 8) & 0xFF), int(fill >> 16)));
        SHPObject *o = SHPCreateSimpleObject(SHPT_POLYGON, 5, xs, ys, nullptr);
        SHPWriteObject(shp, -1, o);
        SHPDestroyObject(o);
        DBFWriteIntegerAttribute(dbf, id, 0, id + 1);
        ++id;
    });
    SHPClose(shp);
    DBFClose(dbf);
}

void BM_PainterFullRepaint(benchmark::State &state)
{
    Scene &s = TheScene();
    QImage image(kW, kH, QImage::Format_RGB32);
    TVyGrapher g(false);
    g.SetViewport(0, 0, kW - 1, kH - 1);
    g.SetWindow(0, kW, 0, kH);
    int64_t drawn = 0, plain = 0;
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter canvas(&image);
        TVyPaintContext c;
        c.Rect = g.Window();
        c.GIS = &s.gis;
        c.Canvas = &canvas;
        c.Grapher = &g;
        TVyPainterObject painter;
        painter.DrawEntities(c);
        drawn = painter.DrawnCount();
        plain = painter.PlainDrawnCount();
    }
    state.counters["drawn"] = double(drawn);
    state.counters["plain"] = double(plain);
    if (qEnvironmentVariableIsSet("VIEW_BENCH_SAVE")) image.save("view_bench_ours.png");
}

void BM_QPainterRaw(benchmark::State &state)
{
    Scene &s = TheScene();
    QImage image(kW, kH, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter canvas(&image);
        canvas.setPen(QPen(Qt::black, 0));
        for (size_t i = 0; i < s.polygons.size(); ++i) {
            canvas.setBrush(s.fills[i]);
            canvas.drawPolygon(s.polygons[i]);
        }
    }
    if (qEnvironmentVariableIsSet("VIEW_BENCH_SAVE")) image.save("view_bench_raw.png");
}

BENCHMARK(BM_PainterFullRepaint)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_QPainterRaw)->Unit(benchmark::kMillisecond)->MinTime(3.0);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (r.iterations > 0) seconds[r.benchmark_name()] = r.GetAdjustedRealTime() / 1e3;
        ConsoleReporter::ReportRuns(runs);
    }
};

// Milliseconds of one QGIS render, or a negative value with the reason.
double QgisMilliseconds(QString &why)
{
    QProcess p;
    QStringList args{QStringLiteral(USTRAVI_SOURCE_DIR "/bench/qgis_render.py"),
                     TheScene().shapefile, QString::number(kW), QString::number(kH),
                     QStringLiteral("5")};
    if (qEnvironmentVariableIsSet("VIEW_BENCH_SAVE")) args << QStringLiteral("view_bench_qgis.png");
    p.start(QStringLiteral("/usr/bin/python3"), args);
    if (!p.waitForFinished(600000)) {
        why = QStringLiteral("QGIS did not finish");
        return -1;
    }
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString &line : out.split('\n'))
        if (line.startsWith(QStringLiteral("ms "))) return line.mid(3).toDouble();
    why = out + QString::fromUtf8(p.readAllStandardError()).left(400);
    return -1;
}

// Milliseconds from a wheel-step zoom to the first slice on screen, and of
// the whole repaint after it, on a 1920 x 1080 map view.
void ZoomFigures(double &first, double &whole)
{
    Scene &s = TheScene();
    TVyDrawBox view;
    view.SetColor(0xFFFFFF);
    // The map area is kW x kH inside the view's border and scroll bars.
    view.resize(QSize(kW, kH) + view.size() - view.ClientRect().size());
    view.SetGIS(&s.gis);
    view.show();  // the offscreen platform: sizes take effect once shown
    QCoreApplication::processEvents();
    view.ZoomToExtension();
    view.WaitForPaint();
    QElapsedTimer t;
    double firstSum = 0, wholeSum = 0;
    const int rounds = 10;
    for (int i = 0; i < rounds; ++i) {
        t.start();
        view.ZoomIn(85, kW / 2 + 100, kH / 2 - 50);  // returns after the first slice
        firstSum += double(t.nsecsElapsed()) / 1e6;
        view.WaitForPaint();
        wholeSum += double(t.nsecsElapsed()) / 1e6;
        view.ZoomPrevious();
        view.WaitForPaint();
    }
    first = firstSum / rounds;
    whole = wholeSum / rounds;
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Prepare();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double ours = 0, raw = 0;
    for (const auto &[name, secs] : reporter.seconds) {
        if (name.rfind("BM_PainterFullRepaint", 0) == 0) ours = secs * 1000;
        if (name.rfind("BM_QPainterRaw", 0) == 0) raw = secs * 1000;
    }
    QString why;
    const double qgis = QgisMilliseconds(why);
    std::printf("\n%zu polygons, %d x %d, full repaint:\n", TheScene().polygons.size(), kW, kH);
    std::printf("  painter (native layer)  %9.1f ms\n", ours);
    std::printf("  raw QPainter (memory)   %9.1f ms   ours/raw  %.2f\n", raw, ours / raw);
    if (qgis > 0)
        std::printf("  QGIS (shapefile)        %9.1f ms   ours/QGIS %.2f\n", qgis, ours / qgis);
    else
        std::printf("  QGIS: no figure (%s)\n", why.toLocal8Bit().constData());
    double first = 0, whole = 0;
    ZoomFigures(first, whole);
    std::printf(
        "  zoom in one wheel step: first visible slice after %.1f ms, whole repaint %.1f ms\n",
        first, whole);
    benchmark::Shutdown();
    return 0;
}
