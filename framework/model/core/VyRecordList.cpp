/*
 * Sorts double lists in place, and reads and writes node association lists as raw 14-byte records.
 */
#include "framework/model/core/VyRecordList.h"

#include <utility>

#include "framework/model/core/VyStream.h"

namespace {

// Quicksort with the middle element as pivot and Hoare partitioning; the
// smaller side recurses so the depth stays logarithmic.
void QuickSort(double *a, int32_t lo, int32_t hi)
{
    while (lo < hi) {
        const double pivot = a[lo + (hi - lo) / 2];
        int32_t i = lo, j = hi;
        // A comparison with NaN is false, so a NaN stops both scans and is swapped like an equal
        // value. The i <= hi and j >= lo guards keep the scans inside the range.
        while (i <= j) {
            while (i <= hi && a[i] < pivot) ++i;
            while (j >= lo && a[j] > pivot) --j;
            if (i <= j) {
                std::swap(a[i], a[j]);
                ++i;
                --j;
            }
        }
        if (j - lo < hi - i) {
            QuickSort(a, lo, j);
            lo = i;
        } else {
            QuickSort(a, i, hi);
            hi = j;
        }
    }
}

}  // namespace

void TVyDoubleList::Sort()
{
    if (Count() > 1) QuickSort(MutableData(), 0, Count() - 1);
}

void TVyNodeAssocList::LoadFromStream(TVyStream &stream)
{
    Clear();
    Flag = stream.ReadByte();
    const int32_t n = stream.ReadInt32();
    // Validates n against the remaining bytes before SetCapacity allocates n records.
    stream.CheckAvailable(n, sizeof(TVyNodeAssoc));
    SetCapacity(n);
    for (int32_t i = 0; i < n; ++i) {
        TVyNodeAssoc rec;
        // Each record is copied byte for byte, with no conversion.
        stream.ReadBuffer(rec.Bytes, sizeof rec.Bytes);
        Add(rec);
    }
}

void TVyNodeAssocList::SaveToStream(TVyStream &stream) const
{
    stream.WriteByte(Flag);
    stream.WriteInt32(Count());
    // One block write, since the records lie contiguously at 14 bytes each with no padding.
    if (Count()) stream.WriteBuffer(Data(), int64_t(sizeof(TVyNodeAssoc)) * Count());
}
