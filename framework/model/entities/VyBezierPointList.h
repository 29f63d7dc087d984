#pragma once
// Bezier control records of curved polyline and polygon segments.

#include "framework/model/core/VyTypes.h"

#include <cstdint>
#include <vector>

class TVyStream;

// One cubic Bezier segment from vertex Segment to vertex Segment + 1.
// Stream form: 37 bytes, little-endian, packed (int32, 2 x point, byte).
struct TVyBezierPoint {
    int32_t Segment = 0;
    TVyPoint Control1{0, 0};
    TVyPoint Control2{0, 0};
    uint8_t Corner = 0;  // 0: keep the tangent continuous with the neighbour

    static constexpr int StreamSize = 37;
    void SaveToStream(TVyStream &stream) const;
    void LoadFromStream(TVyStream &stream);
};

class TVyBezierPointList {
public:
    static constexpr int32_t MaxCount = 134217727;

    int32_t Add(const TVyBezierPoint &rec);
    void Get(int32_t index, TVyBezierPoint &rec) const;
    const TVyBezierPoint &Item(int32_t index) const;
    void Put(int32_t index, const TVyBezierPoint &rec);
    void Delete(int32_t index);
    int32_t IndexOfSegment(int32_t segment) const;
    void Sort();
    void SetCapacity(int32_t n);
    void SetCount(int32_t n);
    void Clear();

    int32_t Count() const { return FCount; }
    int32_t Capacity() const { return FCapacity; }

private:
    void Grow();
    void CheckIndex(int32_t index) const;
    void QuickSort(int32_t lo, int32_t hi);

    std::vector<TVyBezierPoint> FItems;  // size() == FCapacity
    int32_t FCount = 0;
    int32_t FCapacity = 0;
};
