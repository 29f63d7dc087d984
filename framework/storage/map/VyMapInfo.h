// TVyMapInfo: the map header of a map document, the 232 bytes of map-wide
// settings (file ID, version, layer count, extent, current and aerial-view
// layer names, last view, coordinate system and units, clip area, view
// colour). The same record starts the single-file map, so it reads and
// writes its stored form field by field.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

#include "framework/model/map/VyBaseMapInfo.h"

struct TVyMapHeader {
    static constexpr int Size = 232;
    static constexpr int16_t MapFileID = 8206;
    static constexpr int16_t MapVersion = 200;
    static constexpr int NameCapacity = 60;

    int16_t FileID = 0;
    int16_t Version = 0;
    int16_t NumLayers = 0;
    TVyRect Extension{0, 0, 0, 0};
    QByteArray CurrentLayer;     // CP949, at most 60 bytes
    QByteArray AerialViewLayer;  // CP949, at most 60 bytes
    TVyRect LastView{0, 0, 0, 0};
    uint8_t CoordSystem = 0;
    uint8_t CoordsUnits = 0;
    uint8_t IsAreaClipped = 0;
    TVyRect AreaClipped{0, 0, 0, 0};
    uint8_t ClipAreaKind = 0;
    int32_t DrawBoxColor = 0;

    // The values of a new map (Initialize).
    static TVyMapHeader Initial();
    // The 232 stored bytes, little-endian, packed.
    QByteArray ToBytes() const;
    // Reads the 232 bytes; a name's length byte above 60 reads as 60.
    // Raises EVyStreamError when fewer than 232 bytes are given.
    static TVyMapHeader FromBytes(const QByteArray &bytes);
};

// A name cut to the 60 bytes a header holds, never inside a double-byte
// character.
QByteArray CutMapHeaderName(const QString &name);

class TVyMapInfo : public TVyBaseMapInfo {
public:
    explicit TVyMapInfo(TVyBaseGIS *gis);

    QString GetAerialViewLayer() override;
    void GetAreaClipped(TVyRect &rect) override { rect = header_.AreaClipped; }
    uint8_t GetClipAreaKind() override { return header_.ClipAreaKind; }
    TVyCoordsUnits GetCoordsUnits() override { return TVyCoordsUnits(header_.CoordsUnits); }
    uint8_t GetCoordSystem() override { return header_.CoordSystem; }
    QString GetCurrentLayer() override;
    uint32_t GetDrawBoxColor() override { return uint32_t(header_.DrawBoxColor); }
    void GetExtension(TVyRect &rect) override { rect = header_.Extension; }
    bool GetIsAreaClipped() override { return header_.IsAreaClipped != 0; }
    void GetLastView(TVyRect &rect) override { rect = header_.LastView; }
    int32_t GetNumLayers() override { return header_.NumLayers; }

    void SetAerialViewLayer(const QString &value) override;
    void SetAreaClipped(const TVyRect &rect) override;
    void SetClipAreaKind(uint8_t value) override;
    // 1 (geographic) also sets the units to degrees (21).
    void SetCoordsUnits(TVyCoordsUnits value) override;
    void SetCoordSystem(uint8_t value) override;
    // Only a name that differs without regard to case is stored; it marks
    // the map modified and fires the map's OnCurrentLayerChange.
    void SetCurrentLayer(const QString &value) override;
    // Stores only (the map is not marked).
    void SetDrawBoxColor(uint32_t value) override { header_.DrawBoxColor = int32_t(value); }
    void SetExtension(const TVyRect &rect) override;
    void SetIsAreaClipped(bool value) override;
    void SetLastView(const TVyRect &rect) override;
    void SetNumLayers(int32_t value) override;

    void Reset() override { Initialize(); }
    void Initialize() { header_ = TVyMapHeader::Initial(); }

    TVyMapHeader &Header() { return header_; }
    void SetHeader(const TVyMapHeader &header) { header_ = header; }

private:
    void Mark();

    TVyMapHeader header_;
};
