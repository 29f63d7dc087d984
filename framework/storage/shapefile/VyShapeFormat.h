// Fields of ESRI shapefiles (".SHP" and ".SHX"): the 100-byte main-file
// header, big-endian counts and lengths, and the coordinate clean-up that
// every coordinate read from a shape record passes.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "framework/model/core/VyTypes.h"

inline constexpr int ShapeHeaderSize = 100;

enum TVyShapeType : int32_t {
    stNull = 0,
    stPoint = 1,
    stPolyLine = 3,
    stPolygon = 5,
    stMultiPoint = 8,
};

// Byte order of a 32-bit value reversed.
inline uint32_t SwapInt32(uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
}

inline int32_t GetBE32(const uint8_t *p)
{
    return int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
}

inline void PutBE32(uint8_t *p, int32_t v)
{
    const uint32_t u = uint32_t(v);
    p[0] = uint8_t(u >> 24);
    p[1] = uint8_t(u >> 16);
    p[2] = uint8_t(u >> 8);
    p[3] = uint8_t(u);
}

inline int32_t GetLE32(const uint8_t *p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline double GetLEDouble(const uint8_t *p)
{
    double v;
    std::memcpy(&v, p, 8);
    return v;
}

inline void PutLE32(uint8_t *p, int32_t v)
{
    std::memcpy(p, &v, 4);
}

inline void PutLEDouble(uint8_t *p, double v)
{
    std::memcpy(p, &v, 8);
}

// 0 for a coordinate below 1e-20 or above 1e100 in size, or not a number.
inline double CleanCoordinate(double v)
{
    const double a = std::fabs(v);
    return (a < 1e-20 || a > 1e100 || std::isnan(v)) ? 0.0 : v;
}

inline TVyRect CleanBox(const uint8_t *p)
{
    return {CleanCoordinate(GetLEDouble(p)), CleanCoordinate(GetLEDouble(p + 8)),
            CleanCoordinate(GetLEDouble(p + 16)), CleanCoordinate(GetLEDouble(p + 24))};
}

// The main-file header, kept as its bytes so that unused fields are
// written back as read.
struct TVyShapeHeader {
    std::array<uint8_t, ShapeHeaderSize> Bytes{};

    int32_t FileLength() const { return GetBE32(Bytes.data() + 24); }
    void SetFileLength(int32_t words) { PutBE32(Bytes.data() + 24, words); }
    int32_t ShapeType() const { return GetLE32(Bytes.data() + 32); }
    TVyRect Box() const
    {
        return {GetLEDouble(Bytes.data() + 36), GetLEDouble(Bytes.data() + 44),
                GetLEDouble(Bytes.data() + 52), GetLEDouble(Bytes.data() + 60)};
    }
    void SetBox(const TVyRect &r)
    {
        PutLEDouble(Bytes.data() + 36, r.X1);
        PutLEDouble(Bytes.data() + 44, r.Y1);
        PutLEDouble(Bytes.data() + 52, r.X2);
        PutLEDouble(Bytes.data() + 60, r.Y2);
    }
};
