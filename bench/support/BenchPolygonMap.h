// The map of the view benchmarks: one native layer of 422 x 237 = 100,014
// square polygons across a 1920 x 1080 world, each filled with a colour of
// its own and outlined in black, in a map component whose extension is
// that world.
#pragma once

#include <QTemporaryDir>

#include <functional>

#include "framework/model/core/VyTypes.h"
#include "framework/model/map/VyBaseGIS.h"

class TVyLayer;

namespace bench {

constexpr int kW = 1920, kH = 1080;
constexpr int kNx = 422, kNy = 237;
constexpr double kCell = double(kW) / kNx;

class TBenchGIS : public TVyBaseGIS {
public:
    TBenchGIS();
    void WriteMapFile(const QString &) override {}
    TVyBaseLayer *CreateLayer(const QString &) override { return nullptr; }
};

// Called with each polygon's five ring points (closed) and fill colour
// (Windows RGB) as it is added.
using TPolygonSink = std::function<void(const TVyPoint *ring, uint32_t fill)>;

// Adds the layer "POLYGONS" in folder to gis and fills it.
TVyLayer *AddPolygonGrid(TBenchGIS &gis, const QTemporaryDir &folder, const TPolygonSink &each);

}  // namespace bench
