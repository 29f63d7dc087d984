// Test helpers of the map view: a map component whose layers are native
// layer files in a temporary folder, scenes of polygons and lines, and
// golden images kept under framework/view/tests/golden/.
#pragma once

#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>

#include "framework/model/tests/support/VyGoldenImage.h"
#include "framework/model/tests/support/VyTestMap.h"

class TVyLayer;

class TVyNativeTestGIS : public TVyBaseGIS {
public:
    TVyNativeTestGIS();
    ~TVyNativeTestGIS() override;
    void WriteMapFile(const QString &) override {}
    // A new open native layer named name in the map's folder (or at name
    // when it is an absolute path).
    TVyBaseLayer *CreateLayer(const QString &name) override;
    TVyLayer *AddLayer(const QString &name);
    TVyTestMapInfo &Info() { return static_cast<TVyTestMapInfo &>(*MapInfo()); }
    QString Folder() const { return dir_.path(); }
    // Sets the map's extension from its layers' extensions.
    void UpdateExtension();

private:
    QTemporaryDir dir_;
};

// nx x ny square polygons of side cell * 0.8 starting at (x0, y0), each
// filled with a colour of its own and outlined in black.
void AddPolygonGrid(TVyLayer &layer, int nx, int ny, double x0, double y0, double cell);
// A polyline through the points (colour as Windows RGB, width in pixels).
void AddPolyline(TVyLayer &layer, std::initializer_list<TVyPoint> points, uint32_t colour);
// A filled polygon (Windows RGB colours).
void AddPolygon(TVyLayer &layer, std::initializer_list<TVyPoint> points, uint32_t fill);

QString ViewGoldenPath(const QString &name);
// Compares with framework/view/tests/golden/<name> (USTRAVI_UPDATE_GOLDEN
// rewrites it); a failure writes the actual and diff images.
void ExpectMatchesViewGolden(const QImage &image, const QString &name, const TGoldenCheck &check);
// Saves an image under <build>/view-screenshots/ for looking at.
QString SaveScreenshot(const QImage &image, const QString &name);

// One QApplication (widgets) for the view tests: offscreen unless a
// platform is set, 96 dpi, NanumGothic as the application font.
void EnsureWidgetTestApp();
