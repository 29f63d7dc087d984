/*
 * Stores membership bits in pages that Change allocates on demand and Clear only zeroes. m_highest
 * bounds what Test reads.
 */
#include "tablelib/core/TqdHugeSet.h"

void TqdHugeSet::Clear()
{
    for (auto &page : m_pages) page->fill(0);
    m_highest = -1;
}

void TqdHugeSet::Change(int64_t n, int operation)
{
    if (n < 0) return;
    // Worked: 131073 lies on page 1, byte 16384 % 16384 = 0, bit 1. Even a clear or an unknown
    // operation allocates pages and raises m_highest.
    const auto page = static_cast<size_t>(n / PageBits);
    while (m_pages.size() <= page) {
        auto p = std::make_unique<std::array<uint8_t, PageBytes>>();
        p->fill(0);
        m_pages.push_back(std::move(p));
    }
    uint8_t &byte = (*m_pages[page])[static_cast<size_t>((n / 8) % PageBytes)];
    const auto bit = static_cast<uint8_t>(1u << (n % 8));
    if (operation == OpClear)
        byte &= static_cast<uint8_t>(~bit);
    else if (operation == OpSet)
        byte |= bit;
    else if (operation == OpToggle)
        byte ^= bit;
    if (n > m_highest) m_highest = n;
}

bool TqdHugeSet::Test(int64_t n) const
{
    if (n < 0 || n > m_highest) return false;
    const auto page = static_cast<size_t>(n / PageBits);
    if (page >= m_pages.size()) return false;
    return ((*m_pages[page])[static_cast<size_t>((n / 8) % PageBytes)] >> (n % 8)) & 1;
}
