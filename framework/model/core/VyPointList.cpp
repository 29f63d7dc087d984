/*
 * The vector's size is the capacity and its slots start as zero points, while count_ marks how
 * many are valid. Put past count_ extends it, so any skipped slots read as zero points.
 */
#include "framework/model/core/VyPointList.h"

#include "framework/model/core/VyErrors.h"

namespace {
constexpr int32_t kMaxPoints = 134217727;
}

TVyPointList::TVyPointList(int32_t Capacity)
{
    if (Capacity < 0 || Capacity > kMaxPoints) throw EVyVectorError();
    points_.resize(static_cast<size_t>(Capacity), TPoint{0, 0});
}

void TVyPointList::Put(int32_t Index, const TPoint &P)
{
    if (Index < 0) throw EVyVectorError();
    if (Index >= Capacity()) {
        // Resizes only to Index + 1, so appending grows one slot at a time.
        if (!CanGrow || Index >= kMaxPoints) throw EVyVectorError();
        points_.resize(static_cast<size_t>(Index) + 1, TPoint{0, 0});
    }
    points_[static_cast<size_t>(Index)] = P;
    if (Index >= count_) count_ = Index + 1;
}

const TPoint &TVyPointList::operator[](int32_t Index) const
{
    if (Index < 0 || Index >= count_) throw EVyVectorError();
    return points_[static_cast<size_t>(Index)];
}
