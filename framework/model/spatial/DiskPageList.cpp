/*
 * Keeps fixed-size R-tree pages in memory, addressed by index from 0. Pages sit in heap chunks of
 * ChunkPages, and a new chunk is allocated only when an appended index enters a chunk not yet
 * held. AddPage first reuses released indexes in the order they were released, and only otherwise
 * appends. An index is valid below count_, which released pages still count. ReadPage, WritePage,
 * FreePage and Data therefore accept a released index.
 */
#include "framework/model/spatial/DiskPageList.h"

#include <cstring>

#include "framework/model/spatial/RTreePage.h"
#include "framework/model/core/VyErrors.h"

using rtree::PageSize;

void TDiskPageList::Check(int32_t index) const
{
    if (index < 0 || index >= count_) throw EVyListError(SWordListError);
}

uint8_t *TDiskPageList::Page(int32_t index) const
{
    // The high bits pick the chunk and the low ChunkShift bits pick the slot: index 300 gives
    // chunk 2, slot 44, byte offset 44 * 2048; no range check here.
    return chunks_[size_t(index >> ChunkShift)].get() + size_t(index & (ChunkPages - 1)) * PageSize;
}

void TDiskPageList::SetCapacity(int32_t capacity)
{
    if (capacity < count_ || capacity > MaxCapacity) throw EVyListError(SWordListError);
    capacity_ = capacity;
}

int32_t TDiskPageList::AddPage(const uint8_t *page)
{
    if (!free_.empty()) {
        int32_t index = free_.front();
        free_.pop_front();
        std::memcpy(Page(index), page, PageSize);
        return index;
    }
    if (count_ == capacity_) {
        // Growth steps: capacity 0 becomes 4, 8 becomes 12, 12 becomes 28, 100 becomes 125.
        int32_t delta = capacity_ <= 8 ? 4 : capacity_ <= 64 ? 16 : capacity_ / 4;
        int64_t wanted = int64_t(capacity_) + delta;
        if (wanted > MaxCapacity) wanted = MaxCapacity;
        // Only reached when capacity_ already equals MaxCapacity.
        if (wanted <= capacity_) throw EVyListError(SWordListError);
        SetCapacity(int32_t(wanted));
    }
    // For example, count_ 128 needs chunk 1 once chunk 0 is full.
    if (size_t(count_ >> ChunkShift) >= chunks_.size())
        chunks_.emplace_back(new uint8_t[size_t(ChunkPages) * PageSize]);
    std::memcpy(Page(count_), page, PageSize);
    return count_++;
}

void TDiskPageList::ReadPage(int32_t index, uint8_t *page) const
{
    Check(index);
    std::memcpy(page, Page(index), PageSize);
}

void TDiskPageList::WritePage(int32_t index, const uint8_t *page)
{
    Check(index);
    std::memcpy(Page(index), page, PageSize);
}

void TDiskPageList::FreePage(int32_t index)
{
    Check(index);
    // count_ stays the same, so the index remains readable until a later AddPage reuses it.
    free_.push_back(index);
}

const uint8_t *TDiskPageList::Data(int32_t index) const
{
    Check(index);
    return Page(index);
}

void TDiskPageList::Clear()
{
    // Frees every chunk, so pointers previously returned by Data dangle.
    chunks_.clear();
    count_ = 0;
    capacity_ = 0;
    free_.clear();
}
