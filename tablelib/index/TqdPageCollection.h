#pragma once
// One sorted run of the key sort engine: (key, record number) entries kept
// in 16 KB pages with prefix compression. An entry is: type code (1 byte),
// key length L including the 4-byte record number (1 byte), suffix length S
// (1 byte), then the last S bytes of the key; the first L - S bytes are
// those of the previous key of the run. A zero byte ends a page.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TqdPageCollection {
public:
    static constexpr size_t PageSize = 16384;

    // Appends an entry; keys are at most 255 bytes.
    void Add(uint8_t typeCode, std::string_view key);
    // Positions the run at its first entry.
    void Rewind();
    bool Exhausted() const { return m_pos < 0; }
    // The current entry (valid while not exhausted).
    std::string_view CurrentKey() const { return m_current; }
    uint8_t CurrentType() const { return m_currentType; }
    // Moves to the next entry, to the next page at a zero byte; exhausted
    // after the last page.
    void Advance();
    size_t PageCount() const { return m_pages.size(); }

private:
    void readEntry();

    std::vector<std::unique_ptr<uint8_t[]>> m_pages;
    size_t m_writePos = PageSize;  // a new page starts with the first entry
    std::string m_lastWritten;
    size_t m_page = 0;
    long m_pos = -1;
    std::string m_current;
    uint8_t m_currentType = 0;
};
