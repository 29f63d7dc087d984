/*
 * Writes and reads back one prefix-compressed run of sort keys. Add stores only the bytes after
 * the prefix a key shares with the key written before it. Rewind and Advance rebuild each full key
 * from the one read before it. Entries must therefore be read from the first one, in the order
 * they were written.
 */
#include "tablelib/index/TqdPageCollection.h"

#include <algorithm>
#include <cstring>

void TqdPageCollection::Add(uint8_t typeCode, std::string_view key)
{
    // Example: after "ABCD", adding "ABXY" finds common 2 and stores the type code, 4, 2, then
    // "XY", five bytes in all.
    size_t common = 0;
    const size_t limit = std::min(key.size(), m_lastWritten.size());
    while (common < limit && key[common] == m_lastWritten[common]) ++common;
    const size_t suffix = key.size() - common;
    const size_t entry = 3 + suffix;
    // Room for the entry and the zero byte that ends the page.
    if (m_writePos + entry + 1 > PageSize) {
        m_pages.push_back(std::make_unique<uint8_t[]>(PageSize));  // zeroed
        m_writePos = 0;
    }
    uint8_t *page = m_pages.back().get();
    page[m_writePos++] = typeCode;
    page[m_writePos++] = static_cast<uint8_t>(key.size());
    page[m_writePos++] = static_cast<uint8_t>(suffix);
    std::memcpy(page + m_writePos, key.data() + common, suffix);
    m_writePos += suffix;
    m_lastWritten.assign(key);
}

void TqdPageCollection::Rewind()
{
    m_page = 0;
    m_pos = m_pages.empty() ? -1 : 0;
    m_current.clear();
    if (m_pos >= 0) readEntry();
}

void TqdPageCollection::Advance()
{
    if (m_pos < 0) return;
    const uint8_t *page = m_pages[m_page].get();
    m_pos += 3 + page[m_pos + 2];
    readEntry();
}

void TqdPageCollection::readEntry()
{
    for (;;) {
        const uint8_t *page = m_pages[m_page].get();
        if (static_cast<size_t>(m_pos) + 3 <= PageSize && page[m_pos] != 0) {
            const size_t length = page[m_pos + 1];
            const size_t suffix = page[m_pos + 2];
            // The entry keeps L - S bytes of the previous key, capped at that key's length; a
            // suffix longer than L keeps none.
            const size_t keep = std::min(length - std::min(length, suffix), m_current.size());
            m_current.resize(keep);
            m_current.append(reinterpret_cast<const char *>(page + m_pos + 3), suffix);
            m_currentType = page[m_pos];
            return;
        }
        // Reaching a zero byte, or the page end, on the last page leaves the run exhausted.
        if (++m_page >= m_pages.size()) {
            m_pos = -1;
            return;
        }
        m_pos = 0;
    }
}
