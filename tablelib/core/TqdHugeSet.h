#pragma once
// A set of record numbers kept as bits in pages of 16384 bytes.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TqdHugeSet {
public:
    static constexpr int64_t PageBytes = 16384;
    static constexpr int64_t PageBits = PageBytes * 8;

    enum Operation { OpClear = 0, OpSet = 1, OpToggle = 2 };

    void Clear();
    void Change(int64_t n, int operation);
    bool Test(int64_t n) const;
    int64_t Highest() const { return m_highest; }
    size_t PageCount() const { return m_pages.size(); }

private:
    std::vector<std::unique_ptr<std::array<uint8_t, PageBytes>>> m_pages;
    int64_t m_highest = -1;
};
