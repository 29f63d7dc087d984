// Test doubles of the map component: a header held in memory, a map
// component whose layers are in-memory test layers, and a view that
// records what the map asks of it.
#pragma once

#include <QString>
#include <QStringList>

#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/edit/VyUndoPool.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/map/VyBaseMapInfo.h"
#include "framework/model/map/VyMapView.h"
#include "framework/model/tests/support/VyTestLayer.h"

class TVyTestMapInfo : public TVyBaseMapInfo {
public:
    using TVyBaseMapInfo::TVyBaseMapInfo;
    QString GetAerialViewLayer() override { return AerialViewLayer; }
    void GetAreaClipped(TVyRect &r) override { r = AreaClipped; }
    uint8_t GetClipAreaKind() override { return ClipAreaKind; }
    TVyCoordsUnits GetCoordsUnits() override { return CoordsUnits; }
    uint8_t GetCoordSystem() override { return CoordSystem; }
    QString GetCurrentLayer() override { return CurrentLayer; }
    uint32_t GetDrawBoxColor() override { return DrawBoxColor; }
    void GetExtension(TVyRect &r) override { r = Extension; }
    bool GetIsAreaClipped() override { return IsAreaClipped; }
    void GetLastView(TVyRect &r) override { r = LastView; }
    int32_t GetNumLayers() override { return NumLayers; }
    void SetAerialViewLayer(const QString &v) override { AerialViewLayer = v; }
    void SetAreaClipped(const TVyRect &r) override { AreaClipped = r; }
    void SetClipAreaKind(uint8_t v) override { ClipAreaKind = v; }
    void SetCoordsUnits(TVyCoordsUnits v) override { CoordsUnits = v; }
    void SetCoordSystem(uint8_t v) override { CoordSystem = v; }
    // Stores the name (at most 60 characters) and reports only a new one.
    void SetCurrentLayer(const QString &v) override;
    void SetDrawBoxColor(uint32_t v) override { DrawBoxColor = v; }
    void SetExtension(const TVyRect &r) override { Extension = r; }
    void SetIsAreaClipped(bool v) override { IsAreaClipped = v; }
    void SetLastView(const TVyRect &r) override { LastView = r; }
    void SetNumLayers(int32_t v) override { NumLayers = v; }
    void Reset() override;

    QString AerialViewLayer, CurrentLayer;
    TVyRect AreaClipped = NullRect, Extension = NullRect, LastView = NullRect;
    uint8_t ClipAreaKind = 0, CoordSystem = 0;
    TVyCoordsUnits CoordsUnits = cum;
    uint32_t DrawBoxColor = 0xFFFFFF;
    bool IsAreaClipped = false;
    int32_t NumLayers = 0;
};

// A map component over test layers. Opening makes it active without
// reading anything; saving records the names written.
class TVyTestGIS : public TVyBaseGIS {
public:
    TVyTestGIS();
    ~TVyTestGIS() override;
    void WriteMapFile(const QString &fileName) override { Written.append(fileName); }
    // A new open test layer in the list (none when the name is taken).
    TVyBaseLayer *CreateLayer(const QString &fileName) override;
    TVyTestLayer *Layer(int index);
    void SaveAs(const QString &fileName) override;
    TVyTestMapInfo &Info() { return static_cast<TVyTestMapInfo &>(*MapInfo()); }

    QStringList Written;
};

class TVyTestView : public TVyMapView, public TVySelectionView {
public:
    explicit TVyTestView(TVyBaseGIS *gis);
    ~TVyTestView() override;

    TVySelection &ViewSelection() override { return selection_; }
    TVyBaseGIS *MapComponent() override { return GIS; }
    void RecordsRenumbered(TVyBaseLayer *) override
    {
        if (Undo) Undo->Clear();
    }
    void DetachGIS() override { GIS = nullptr; }
    void ClearTemporaryEntities() override { ++TemporaryClears; }
    void ClearViewHistory() override { ++HistoryClears; }
    void ZoomWindow(const TVyRect &r) override { Zoomed = r; }
    void Repaint() override { ++Repaints; }
    TVyGrapher &SelectionGrapher() override { return grapher_; }
    void RepaintRect(const TVyRect &) override {}

    TVyBaseGIS *GIS;
    // The undo pool the view drops on renumbering (the test's own).
    TVyUndoPool *Undo = nullptr;
    int TemporaryClears = 0, HistoryClears = 0, Repaints = 0;
    TVyRect Zoomed = NullRect;

private:
    TVyGrapher grapher_;
    TVySelection selection_{this};
};
