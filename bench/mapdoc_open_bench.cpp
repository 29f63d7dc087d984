// Opening a map document of 20 native layers and 100,000 polylines to the
// point where the layer list and the map's extent are ready, side by side
// with QGIS reading a project of the same 20 layers as shapefiles
// (QgsProject.read, headless, through mapdoc_open_qgis.py, which also
// takes each layer's extent). Both open from a warm page cache; each side
// is timed as wall time of its own open, the median of several runs.
// QGIS runs in its own Python process: its start-up (interpreter, QGIS
// providers) is outside its timed part, as our program's start-up is.
// Prints the times and the ratio ours / peer.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <shapefil.h>
#include <vector>

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/storage/map/VyLayers.h"
#include "framework/storage/map/VyMapInfo.h"

namespace {

constexpr int Layers = 20, PerLayer = 5000, Runs = 7;

void MakeData(const QString &dir)
{
    TVyGIS gis;
    gis.CreateNew(dir + "/bench.VM2");
    for (int l = 0; l < Layers; ++l) {
        const QString name = QStringLiteral("L%1").arg(l, 2, 10, QLatin1Char('0'));
        TVyBaseLayer *layer = gis.MapLayers()->CreateLayer(name);
        SHPHandle shp = SHPCreate((dir + "/" + name).toLocal8Bit().constData(), SHPT_ARC);
        DBFHandle dbf = DBFCreate((dir + "/" + name).toLocal8Bit().constData());
        DBFAddField(dbf, "UID", FTInteger, 11, 0);
        layer->BeginBatchInsert();
        for (int i = 0; i < PerLayer; ++i) {
            const double x = l * 1000.0 + (i % 100) * 10.0, y = (i / 100) * 10.0;
            double xs[4] = {x, x + 3, x + 5, x + 9}, ys[4] = {y, y + 4, y + 1, y + 6};
            TVyPolyLine line(2, true);
            for (int k = 0; k < 4; ++k) line.Points().AddPoint({xs[k], ys[k]});
            layer->AddEntity(&line);
            SHPObject *o = SHPCreateSimpleObject(SHPT_ARC, 4, xs, ys, nullptr);
            const int id = SHPWriteObject(shp, -1, o);
            DBFWriteIntegerAttribute(dbf, id, 0, i + 1);
            SHPDestroyObject(o);
        }
        layer->EndBatchInsert();
        SHPClose(shp);
        DBFClose(dbf);
    }
    gis.Save();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    MakeData(dir.path());

    std::vector<double> ours;
    TVyRect extent = EmptyRect;
    int layers = 0;
    for (int run = 0; run < Runs; ++run) {
        TVyGIS gis;
        const auto start = std::chrono::steady_clock::now();
        gis.SetFileName(dir.path() + "/bench.VM2");
        gis.SetActive(true);
        // The map's extent from the layers' stored extents (what the
        // headers hold, as QGIS takes each shapefile's header box).
        extent = EmptyRect;
        for (int i = 0; i < gis.Layers()->Count(); ++i) {
            TVyRect r;
            gis.Layers()->Items(i)->LayerInfo()->GetExtension(r);
            extent = {std::min(extent.X1, r.X1), std::min(extent.Y1, r.Y1),
                      std::max(extent.X2, r.X2), std::max(extent.Y2, r.Y2)};
        }
        layers = gis.Layers()->Count();
        // Closing (and its writes) is left out, as QGIS's project.clear().
        ours.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::printf("ours: %d layers, %d features, extent (%g %g %g %g): %.4f s\n", layers,
                Layers * PerLayer, extent.X1, extent.Y1, extent.X2, extent.Y2, Median(ours));

    QProcess peer;
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral(USTRAVI_BENCH_SOURCE_DIR "/mapdoc_open_qgis.py"), dir.path(),
                QString::number(Layers), QString::number(Runs)});
    if (!peer.waitForFinished(600000) || peer.exitCode() != 0) {
        std::printf("peer: QGIS (python3-qgis) did not run\n");
        return 1;
    }
    const QByteArray out = peer.readAllStandardOutput();
    std::fputs(out.constData(), stdout);
    const double theirs = out.split(' ').last().trimmed().toDouble();
    if (theirs > 0) std::printf("ratio ours / QGIS: %.3f\n", Median(ours) / theirs);
    return 0;
}
