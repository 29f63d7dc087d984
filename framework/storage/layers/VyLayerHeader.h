// TVyLayerHeader: the fixed 325-byte record at offset 0 of a layer's data
// file. It is kept as its bytes, so that fields without behaviour (the
// reserved ranges, the second font record) are written back as read; the
// accessors read and write the little-endian fields in place.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "framework/model/core/VyTypes.h"

class TVyLayerHeader {
public:
    static constexpr int Size = 325;
    static constexpr int16_t LayerFileID = 8003;
    static constexpr int16_t LayerVersion = 200;

    // Field offsets.
    enum : int {
        oFileID = 0,
        oVersion = 2,
        oRecordCount = 4,
        oExtension = 8,
        oLastEntityID = 40,
        oVisible = 44,
        oSelectable = 45,
        oInMemory = 46,
        oDirectPaint = 47,
        oHasRTree = 48,
        oCoordSystem = 49,
        oCoordsUnits = 50,
        oHasTable = 51,
        oTextShadow = 53,
        oTextScreenSize = 54,
        oLocked = 58,
        oSymbol = 67,
        oPen = 81,
        oBrush = 95,
        oSecondFont = 111,
        oFont = 161,
        oLayerFlag211 = 211,
        oOverrideSymbol = 212,
        oLayerFlag216 = 216,
        oLayerValue217 = 217,
        // The first reserved byte: 1 while a writer has changed the R-tree
        // file since the header was last written in step with it (or added
        // records without entering them); an open that finds it set after a
        // writer died rebuilds the tree.
        oTreeOutOfStep = 225,
    };

    // The header of a new layer: file ID, version, the empty extent,
    // visible, selectable, brush fill factor 1.0 and fill direction 1.
    TVyLayerHeader();

    std::array<uint8_t, Size> Bytes{};

    int16_t FileID() const { return Get<int16_t>(oFileID); }
    int16_t Version() const { return Get<int16_t>(oVersion); }
    int32_t RecordCount() const { return Get<int32_t>(oRecordCount); }
    void SetRecordCount(int32_t v) { Put(oRecordCount, v); }
    TVyRect Extension() const;
    void SetExtension(const TVyRect &r);
    int32_t LastEntityID() const { return Get<int32_t>(oLastEntityID); }
    void SetLastEntityID(int32_t v) { Put(oLastEntityID, v); }
    uint8_t Byte(int offset) const { return Bytes[size_t(offset)]; }
    void SetByte(int offset, uint8_t v) { Bytes[size_t(offset)] = v; }
    int32_t TextScreenSize() const { return Get<int32_t>(oTextScreenSize); }
    void SetTextScreenSize(int32_t v) { Put(oTextScreenSize, v); }
    double LayerValue217() const { return Get<double>(oLayerValue217); }
    void SetLayerValue217(double v) { Put(oLayerValue217, v); }

    template <typename T> T Get(int offset) const
    {
        T v;
        std::memcpy(&v, Bytes.data() + offset, sizeof(T));
        return v;  // little-endian hosts only (checked in the .cpp)
    }
    template <typename T> void Put(int offset, T v)
    {
        std::memcpy(Bytes.data() + offset, &v, sizeof(T));
    }
};
