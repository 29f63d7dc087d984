// Page list of in-memory R-trees: 2048-byte pages addressed from 0, with a
// list of released indexes that are reused first. Pages live in chunks of
// ChunkPages that are allocated as pages are added and never move, so
// growing copies nothing and a page's address stays valid; the capacity
// is the list's bookkeeping of the grown size.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class TDiskPageList {
public:
    static constexpr int32_t MaxCapacity = 134217727;  // 2^27 - 1 pages

    TDiskPageList() = default;
    TDiskPageList(const TDiskPageList &) = delete;
    TDiskPageList &operator=(const TDiskPageList &) = delete;

    // Stores a copy of the 2048 bytes at page; answers the page index.
    int32_t AddPage(const uint8_t *page);
    void ReadPage(int32_t index, uint8_t *page) const;
    void WritePage(int32_t index, const uint8_t *page);
    void FreePage(int32_t index);
    void Clear();

    // Pages in use, released ones included.
    int32_t Count() const { return count_; }
    int32_t Capacity() const { return capacity_; }
    void SetCapacity(int32_t capacity);
    int32_t FreeCount() const { return int32_t(free_.size()); }
    // Direct read access for searches; index checked as for ReadPage.
    const uint8_t *Data(int32_t index) const;

    static constexpr int ChunkShift = 7;
    static constexpr int32_t ChunkPages = 1 << ChunkShift;

private:
    void Check(int32_t index) const;
    uint8_t *Page(int32_t index) const;

    std::vector<std::unique_ptr<uint8_t[]>> chunks_;
    int32_t count_ = 0;
    int32_t capacity_ = 0;
    std::deque<int32_t> free_;
};
