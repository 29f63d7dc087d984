/*
 * Serializes single Bezier control records and keeps them in a growable array list with an
 * explicit count and capacity. FItems is sized to FCapacity, while only the first FCount slots
 * hold records. Index checks and capacity limits throw EVyListError, and Sort orders the records
 * by Segment in place.
 */
#include "framework/model/entities/VyBezierPointList.h"

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyStream.h"

namespace {
[[noreturn]] void WordListError()
{
    throw EVyListError();
}
}  // namespace

void TVyBezierPoint::SaveToStream(TVyStream &s) const
{
    // Each record writes 4 + 4×8 + 1 = 37 bytes, in the order LoadFromStream reads them.
    s.WriteInt32(Segment);
    s.WriteDouble(Control1.X);
    s.WriteDouble(Control1.Y);
    s.WriteDouble(Control2.X);
    s.WriteDouble(Control2.Y);
    s.WriteByte(Corner);
}

void TVyBezierPoint::LoadFromStream(TVyStream &s)
{
    Segment = s.ReadInt32();
    Control1.X = s.ReadDouble();
    Control1.Y = s.ReadDouble();
    Control2.X = s.ReadDouble();
    Control2.Y = s.ReadDouble();
    Corner = s.ReadByte();
}

void TVyBezierPointList::CheckIndex(int32_t index) const
{
    if (index < 0 || index >= FCount) WordListError();
}

void TVyBezierPointList::Grow()
{
    // Growth steps: below 9 add 4, up to 64 add 16, above that add a quarter; starting from 0 the
    // capacity runs 4, 8, 12, 28, 44, 60, 76, 95.
    int32_t delta = FCapacity < 9 ? 4 : (FCapacity <= 64 ? 16 : FCapacity / 4);
    SetCapacity(FCapacity + delta);
}

int32_t TVyBezierPointList::Add(const TVyBezierPoint &rec)
{
    if (FCount == FCapacity) Grow();
    FItems[FCount] = rec;
    // Returns the new record's index.
    return FCount++;
}

void TVyBezierPointList::Get(int32_t index, TVyBezierPoint &rec) const
{
    CheckIndex(index);
    rec = FItems[index];
}

const TVyBezierPoint &TVyBezierPointList::Item(int32_t index) const
{
    CheckIndex(index);
    return FItems[index];
}

void TVyBezierPointList::Put(int32_t index, const TVyBezierPoint &rec)
{
    CheckIndex(index);
    FItems[index] = rec;
}

void TVyBezierPointList::Delete(int32_t index)
{
    CheckIndex(index);
    // Later records shift down one place, keeping their order, and the vacated last slot is reset
    // to a default record.
    for (int32_t i = index; i < FCount - 1; ++i) FItems[i] = FItems[i + 1];
    --FCount;
    FItems[FCount] = TVyBezierPoint{};
}

int32_t TVyBezierPointList::IndexOfSegment(int32_t segment) const
{
    // A linear search returning the first record with that Segment, or -1 when there is none.
    for (int32_t i = 0; i < FCount; ++i)
        if (FItems[i].Segment == segment) return i;
    return -1;
}

void TVyBezierPointList::QuickSort(int32_t lo, int32_t hi)
{
    while (lo < hi) {
        int32_t i = lo, j = hi;
        // A Hoare-style partition around the middle element's Segment; records with equal segments
        // may change their relative order.
        const int32_t pivot = FItems[lo + (hi - lo) / 2].Segment;
        while (i <= j) {
            while (FItems[i].Segment < pivot) ++i;
            while (FItems[j].Segment > pivot) --j;
            if (i <= j) {
                std::swap(FItems[i], FItems[j]);
                ++i;
                --j;
            }
        }
        // Recurse into the smaller half, loop on the larger one.
        if (j - lo < hi - i) {
            QuickSort(lo, j);
            lo = i;
        } else {
            QuickSort(i, hi);
            hi = j;
        }
    }
}

void TVyBezierPointList::Sort()
{
    if (FCount > 1) QuickSort(0, FCount - 1);
}

void TVyBezierPointList::SetCapacity(int32_t n)
{
    // Capacity can neither drop below the count nor exceed MaxCount.
    if (n < FCount || n > MaxCount) WordListError();
    if (n != FCapacity) {
        FItems.resize(static_cast<size_t>(n));
        FCapacity = n;
    }
}

void TVyBezierPointList::SetCount(int32_t n)
{
    if (n < 0 || n > MaxCount) WordListError();
    if (n > FCapacity) SetCapacity(n);
    // Growing fills the new slots with default records; shrinking deletes from the end, so each
    // dropped slot is reset.
    if (n > FCount) {
        for (int32_t i = FCount; i < n; ++i) FItems[i] = TVyBezierPoint{};
        FCount = n;
    } else {
        while (FCount > n) Delete(FCount - 1);
    }
}

void TVyBezierPointList::Clear()
{
    // The count goes first, since SetCapacity(0) throws while records remain.
    SetCount(0);
    SetCapacity(0);
}
