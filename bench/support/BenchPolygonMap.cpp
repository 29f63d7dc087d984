/*
 * Builds the benchmark map: a map info that gives fixed, empty or zero answers apart from the kW x
 * kH world extension and its single layer, and a routine that creates a native layer in a
 * temporary folder and batch-inserts a grid of square polygons into it. One polygon entity is
 * reused for every insert, with its points and colours replaced each time. The optional sink sees
 * each ring and fill as it goes in, so a caller can keep the same polygons in memory or write them
 * in another format.
 */
#include "bench/support/BenchPolygonMap.h"

#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/map/VyBaseMapInfo.h"
#include "framework/storage/layers/VyLayer.h"

namespace bench {
namespace {

// Every setter ignores its value, so the answers stay the same however the framework calls it; the
// extension is the whole kW x kH world and there is one layer.
class TBenchMapInfo : public TVyBaseMapInfo {
public:
    using TVyBaseMapInfo::TVyBaseMapInfo;
    QString GetAerialViewLayer() override { return {}; }
    void GetAreaClipped(TVyRect &r) override { r = NullRect; }
    uint8_t GetClipAreaKind() override { return 0; }
    TVyCoordsUnits GetCoordsUnits() override { return cum; }
    uint8_t GetCoordSystem() override { return 0; }
    QString GetCurrentLayer() override { return {}; }
    uint32_t GetDrawBoxColor() override { return 0xFFFFFF; }
    void GetExtension(TVyRect &r) override { r = {0, 0, kW, kH}; }
    bool GetIsAreaClipped() override { return false; }
    void GetLastView(TVyRect &r) override { r = NullRect; }
    int32_t GetNumLayers() override { return 1; }
    void SetAerialViewLayer(const QString &) override {}
    void SetAreaClipped(const TVyRect &) override {}
    void SetClipAreaKind(uint8_t) override {}
    void SetCoordsUnits(TVyCoordsUnits) override {}
    void SetCoordSystem(uint8_t) override {}
    void SetDrawBoxColor(uint32_t) override {}
    void SetExtension(const TVyRect &) override {}
    void SetIsAreaClipped(bool) override {}
    void SetLastView(const TVyRect &) override {}
    void SetNumLayers(int32_t) override {}
    void Reset() override {}
};

}  // namespace

// Installs the fixed map info and marks the GIS active when it is built, before any layer is
// added.
TBenchGIS::TBenchGIS()
{
    SetMapInfo(std::make_unique<TBenchMapInfo>(this));
    SetActiveFlag(true);
}

TVyLayer *AddPolygonGrid(TBenchGIS &gis, const QTemporaryDir &folder, const TPolygonSink &each)
{
    const QString base = folder.filePath(QStringLiteral("POLYGONS"));
    auto *layer = new TVyLayer(gis.Layers(), base + ".VD2");
    layer->CreateFiles(base, false, 0, 0);
    layer->Open();
    // All grid inserts are bracketed by BeginBatchInsert and EndBatchInsert.
    layer->BeginBatchInsert();
    TVyPolygon pg(5, true);
    // Each square takes 0.8 of its cell and leaves a 0.2 gap: a cell is 1920 / 422, about 4.55, so
    // a side is about 3.64.
    const double side = kCell * 0.8;
    for (int j = 0; j < kNy; ++j)
        for (int i = 0; i < kNx; ++i) {
            const double x = i * kCell, y = j * kCell;
            const TVyPoint pts[5] = {
                {x, y}, {x, y + side}, {x + side, y + side}, {x + side, y}, {x, y}};
            // Red goes in the low byte, green in the next byte and a fixed blue of 120 above them;
            // for i = 1, j = 0 that gives red 77, green 40, i.e. 0x78284D.
            const uint32_t fill = uint32_t(40 + (i * 37) % 200) |
                                  (uint32_t(40 + (j * 53) % 200) << 8) | (uint32_t(120) << 16);
            pg.Points().Clear();
            pg.Points().AddPoints(pts, 5);
            pg.BrushTool()->Pattern = 1;
            pg.BrushTool()->ForeColor = TColor(fill);
            pg.PenTool()->Style = 1;
            pg.PenTool()->Color = 0;
            layer->AddEntity(&pg);
            // The sink gets a pointer to the local five-point array, which is valid only during
            // the call.
            if (each) each(pts, fill);
        }
    layer->EndBatchInsert();
    return layer;
}

}  // namespace bench
