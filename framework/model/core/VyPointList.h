// TVyPointList: the growable buffer of device points that drawing fills.
// Put at or beyond the capacity raises "Vector out of bound" unless CanGrow.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/model/core/VyTypes.h"

class TVyPointList {
public:
    explicit TVyPointList(int32_t Capacity = 0);

    void Put(int32_t Index, const TPoint &P);
    void Add(const TPoint &P) { Put(count_, P); }
    void Clear() { count_ = 0; }  // storage kept
    const TPoint &operator[](int32_t Index) const;

    int32_t Count() const { return count_; }
    int32_t Capacity() const { return static_cast<int32_t>(points_.size()); }
    const TPoint *Points() const { return points_.data(); }

    bool CanGrow = true;

private:
    std::vector<TPoint> points_;
    int32_t count_ = 0;
};
