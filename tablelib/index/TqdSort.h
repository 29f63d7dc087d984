#pragma once
// The key sort engine: sorts (key, record number) pairs for the index
// builders. Keys are gathered in one byte arena; every RunKeys keys are
// sorted in memory as one run (an array of arena offsets, each with its
// first eight key bytes for quick comparisons), and retrieval merges the
// runs through a heap.
#include "tablelib/core/TqdVariant.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TqdSort {
public:
    static constexpr int MaxKeyLength = 240;
    // Keys sorted together as one run.
    static constexpr size_t RunKeys = 65536;

    // Key type codes.
    static constexpr uint8_t CodeRaw = 0x10, CodeText = 0x20, CodeFloat = 0x30, CodeDate = 0x40;

    // keyLength: 1 to 240, else "Sort key length must be 1-%d bytes, is %d".
    // unique: NextDistinctKey skips keys equal to the previous one.
    // collation: optional 256-byte table of text byte weights.
    TqdSort(int keyLength, bool unique, bool ascending, const unsigned char *collation = nullptr);
    virtual ~TqdSort();
    TqdSort(const TqdSort &) = delete;
    TqdSort &operator=(const TqdSort &) = delete;

    // Makes room for that many keys at once (a build knows its record count).
    void ExpectKeys(size_t count);
    // Adds one pair. Text keys lose their trailing blanks.
    void AddKey(const TqdVariant &value, int32_t recNo);
    // Ends the input and returns the first pair; false when there is none.
    bool FirstKey(TqdVariant &value, int32_t &recNo);
    bool NextKey(TqdVariant &value, int32_t &recNo);
    // As NextKey, skipping keys equal to the previous one when unique.
    bool NextDistinctKey(TqdVariant &value, int32_t &recNo);

    int KeyCount() const { return m_keyCount; }
    size_t RunCount() const { return m_runs.size(); }
    bool Unique() const { return m_unique; }
    bool Ascending() const { return m_ascending; }

private:
    // One key (type code, length, then the key bytes with the record number
    // big-endian at the end): its first sixteen bytes big-endian and
    // zero-padded in hi and lo, its arena offset, length and code in where.
    // A key of at most sixteen bytes lives in the item alone; longer ones,
    // and every key under a collation, also in the arena.
    struct Item {
        uint64_t hi;
        uint64_t lo;
        uint64_t where;
    };
    struct Run {
        size_t at, end;
    };

    uint8_t weight(uint8_t b, bool inKey) const;
    static constexpr size_t InlineBytes = 16;
    static size_t lengthOf(const Item &item) { return (item.where >> 8) & 0xFF; }
    static uint8_t codeOf(const Item &item) { return item.where & 0xFF; }
    bool inArena(const Item &item) const { return m_collation || lengthOf(item) > InlineBytes; }
    // The key bytes; buffer holds them for a key living in the item alone.
    std::string_view keyOf(const Item &item, char *buffer) const;
    // True when a comes before b in retrieval order.
    bool before(const Item &a, const Item &b) const;
    int compareKeys(const std::string_view a, uint8_t aCode, const std::string_view b,
                    uint8_t bCode) const;
    void closeRun();
    // True when the run at heap slot a should be taken after the one at b.
    bool heapAfter(size_t a, size_t b) const;

    bool m_unique;
    bool m_ascending;
    int m_maxKeyLength;
    bool m_accepting = true;
    int m_keyCount = 0;
    std::vector<char> m_arena;
    std::vector<Item> m_items;
    size_t m_runBegin = 0;
    std::vector<Run> m_runs;
    // Indexes into m_runs of the runs not yet exhausted, a heap whose top
    // holds the next key.
    std::vector<size_t> m_heap;
    TqdVariant m_last;
    bool m_hasLast = false;
    const unsigned char *m_collation;
};
