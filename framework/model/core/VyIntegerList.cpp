/*
 * Keeps the integers in a std::vector and tracks the reserved size separately in capacity_, so
 * growth follows the list's own schedule. Add and Insert call Grow, and through it SetCapacity,
 * before storing. Indexed access and removal check bounds and raise EVyListError naming the
 * offending index. LoadFromStream and SaveToStream share one layout.
 */
#include "framework/model/core/VyIntegerList.h"

#include <algorithm>
#include <string>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyStream.h"

namespace {
// Largest count and capacity that SetCount and SetCapacity accept; larger requests raise
// EVyListError.
constexpr int kMaxListSize = 134217727;

[[noreturn]] void IndexError(int index)
{
    throw EVyListError("List index out of bounds (" + std::to_string(index) + ")");
}
}  // namespace

void TVyIntegerList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count()) IndexError(index);
}

void TVyIntegerList::Grow()
{
    // Steps of 4 while capacity is at most 8, 16 up to 64, then a quarter of the capacity: 0, 4,
    // 8, 12, 28, 44, 60, 76, 95.
    int delta = capacity_ > 64 ? capacity_ / 4 : (capacity_ > 8 ? 16 : 4);
    SetCapacity(capacity_ + delta);
}

int TVyIntegerList::Add(int32_t v)
{
    if (Count() == capacity_) Grow();
    items_.push_back(v);
    return Count() - 1;
}

void TVyIntegerList::Insert(int index, int32_t v)
{
    // Index equal to Count() is allowed and appends at the end; only indexes beyond it fail.
    if (index < 0 || index > Count()) IndexError(index);
    if (Count() == capacity_) Grow();
    items_.insert(items_.begin() + index, v);
}

void TVyIntegerList::Put(int index, int32_t v)
{
    CheckIndex(index);
    items_[static_cast<size_t>(index)] = v;
}

int32_t TVyIntegerList::Items(int index) const
{
    CheckIndex(index);
    return items_[static_cast<size_t>(index)];
}

void TVyIntegerList::Delete(int index)
{
    CheckIndex(index);
    items_.erase(items_.begin() + index);
}

void TVyIntegerList::Remove(int32_t v)
{
    const int i = IndexOf(v);
    if (i >= 0) Delete(i);
}

int TVyIntegerList::IndexOf(int32_t v) const
{
    const auto it = std::find(items_.begin(), items_.end(), v);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TVyIntegerList::SetCount(int n)
{
    if (n < 0 || n > kMaxListSize)
        throw EVyListError("List count out of bounds (" + std::to_string(n) + ")");
    // Capacity is only ever raised here; lowering the count keeps capacity_ as it is.
    if (n > capacity_) SetCapacity(n);
    // Items added by a larger count are zero; a smaller count drops the tail.
    items_.resize(static_cast<size_t>(n), 0);
}

void TVyIntegerList::SetCapacity(int n)
{
    // The capacity may never fall below the count, so this never discards items.
    if (n < Count() || n > kMaxListSize)
        throw EVyListError("List capacity out of bounds (" + std::to_string(n) + ")");
    items_.reserve(static_cast<size_t>(n));
    capacity_ = n;
}

void TVyIntegerList::Clear()
{
    items_.clear();
    // Releases the storage as well, so it agrees with a capacity_ of zero.
    items_.shrink_to_fit();
    capacity_ = 0;
}

void TVyIntegerList::Sort()
{
    std::sort(items_.begin(), items_.end());
}

void TVyIntegerList::Renumber()
{
    // Starts at -1 because the first item always opens a run and so becomes 0. Runs are only
    // consecutive, so unsorted input 5, 2, 5 gives 0, 1, 2.
    int32_t run = -1;
    bool first = true;
    int32_t previous = 0;
    for (int32_t &v : items_) {
        if (first || v != previous) {
            ++run;
            first = false;
        }
        previous = v;
        v = run;
    }
}

void TVyIntegerList::LoadFromStream(TVyStream &stream)
{
    Clear();
    const int32_t n = stream.ReadInt32();
    // Checked before SetCapacity so that a bad count fails before any storage is reserved.
    stream.CheckAvailable(n, 4);
    // A count of zero leaves the list as Clear left it.
    if (n > 0) SetCapacity(n);
    for (int32_t i = 0; i < n; ++i) items_.push_back(stream.ReadInt32());
}

void TVyIntegerList::SaveToStream(TVyStream &stream) const
{
    stream.WriteInt32(Count());
    for (int32_t v : items_) stream.WriteInt32(v);
}
