// TVyBaseMapInfo: the map header object of a map component. The concrete
// map component supplies the stored header; the base fires the map's
// OnCurrentLayerChange when the current layer changes.
#pragma once

#include <QString>

#include <cstdint>

#include "framework/model/core/VyTypes.h"

class TVyBaseGIS;

class TVyBaseMapInfo {
public:
    explicit TVyBaseMapInfo(TVyBaseGIS *gis) : gis_(gis) {}
    virtual ~TVyBaseMapInfo() = default;
    TVyBaseMapInfo(const TVyBaseMapInfo &) = delete;
    TVyBaseMapInfo &operator=(const TVyBaseMapInfo &) = delete;

    virtual QString GetAerialViewLayer() = 0;
    virtual void GetAreaClipped(TVyRect &rect) = 0;
    virtual uint8_t GetClipAreaKind() = 0;
    virtual TVyCoordsUnits GetCoordsUnits() = 0;
    virtual uint8_t GetCoordSystem() = 0;
    virtual QString GetCurrentLayer() = 0;
    virtual uint32_t GetDrawBoxColor() = 0;
    virtual void GetExtension(TVyRect &rect) = 0;
    virtual bool GetIsAreaClipped() = 0;
    virtual void GetLastView(TVyRect &rect) = 0;
    virtual int32_t GetNumLayers() = 0;

    virtual void SetAerialViewLayer(const QString &value) = 0;
    virtual void SetAreaClipped(const TVyRect &rect) = 0;
    virtual void SetClipAreaKind(uint8_t value) = 0;
    virtual void SetCoordsUnits(TVyCoordsUnits value) = 0;
    virtual void SetCoordSystem(uint8_t value) = 0;
    // Base part: fires the map's OnCurrentLayerChange (map, value). The
    // concrete header stores the name and calls it only for a new name.
    virtual void SetCurrentLayer(const QString &value);
    virtual void SetDrawBoxColor(uint32_t value) = 0;
    virtual void SetExtension(const TVyRect &rect) = 0;
    virtual void SetIsAreaClipped(bool value) = 0;
    virtual void SetLastView(const TVyRect &rect) = 0;
    virtual void SetNumLayers(int32_t value) = 0;

    // Restores the initial header.
    virtual void Reset() = 0;

    // Short name of the map's coordinate units (top bit cleared).
    QString CoordsUnitsShortName();

    TVyBaseGIS *GIS() const { return gis_; }

private:
    TVyBaseGIS *gis_;
};
