// TVyGeorefImage: a georeference file, which ties a raster image to world
// coordinates: the image's file name, the world box it covers and control
// points pairing pixel positions with world positions. Little-endian:
// int32 8888, int32 100, int32 n + n name bytes (CP949), four float64
// (X1, Y1, X2, Y2), int32 m, m x (int32 XPixel, int32 YPixel, float64
// XWorld, float64 YWorld). The system reads this format only.
#pragma once

#include "framework/model/core/VyTypes.h"

#include <QString>

#include <cstdint>
#include <vector>

class QIODevice;

struct TVyGeorefPoint {
    int32_t XPixel = 0;
    int32_t YPixel = 0;
    double XWorld = 0;
    double YWorld = 0;
    // "(10, 20) -> (1,234.500000, 99.000000)"
    QString DisplayName() const;
};

class TVyGeorefPoints {
public:
    TVyGeorefPoint &Add();
    int Count() const { return int(points_.size()); }
    const TVyGeorefPoint &Items(int index) const { return points_.at(size_t(index)); }
    TVyGeorefPoint &Items(int index) { return points_.at(size_t(index)); }
    void Clear() { points_.clear(); }
    // Clears, then reads the count and the points. A count larger than
    // what remains of the device raises EVyStreamError; the collection
    // then stays empty.
    void LoadFromStream(QIODevice &stream);

private:
    std::vector<TVyGeorefPoint> points_;
};

class TVyGeorefImage {
public:
    static constexpr int32_t FileID = 8888;
    static constexpr int32_t Version = 100;

    QString FileName;
    QString ImageName;
    TVyRect WorldBox = NullRect;

    TVyGeorefPoints &GeorefPoints() { return points_; }
    const TVyGeorefPoints &GeorefPoints() const { return points_; }
    QString About() const { return QStringLiteral("ustravi GIS framework 1.0"); }
    void SetAbout(const QString &) {}

    // Nothing when FileName is empty or names no file. Raises EVyError
    // "Wrong file header" or "Wrong version number", EVyStreamError for a
    // short file or a count past its end; what was read before stays.
    void LoadFromFile();
    void Assign(const TVyGeorefImage &source) { *this = source; }

private:
    TVyGeorefPoints points_;
};
