#pragma once
// The key sort engine: sorts (key, record number) pairs for the index
// builders. Keys go into an in-memory byte trie of bounded size; a full
// trie is written out as a sorted run (TqdPageCollection) and retrieval
// merges all runs.
#include "tablelib/index/TqdPageCollection.h"
#include "tablelib/core/TqdVariant.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TqdSort {
public:
    static constexpr int MaxKeyLength = 240;
    static constexpr int BlockNodes = 4096;  // 40960 bytes of 10-byte nodes
    static constexpr int MaxBlocks = 32;

    // Key type codes.
    static constexpr uint8_t CodeRaw = 0x10, CodeText = 0x20, CodeFloat = 0x30, CodeDate = 0x40;

    // keyLength: 1 to 240, else "Sort key length must be 1-%d bytes, is %d".
    // unique: NextDistinctKey skips keys equal to the previous one.
    // collation: optional 256-byte table of text byte weights.
    TqdSort(int keyLength, bool unique, bool ascending, const unsigned char *collation = nullptr);
    virtual ~TqdSort();
    TqdSort(const TqdSort &) = delete;
    TqdSort &operator=(const TqdSort &) = delete;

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
    struct Node {
        uint32_t child = 0;
        uint32_t sibling = 0;
        uint8_t inlineBytes[4] = {};
        uint8_t inlineCount = 0;
        uint8_t typeCode = 0;
        uint8_t byte = 0;
        bool end = false;  // a key ends after this node's bytes
    };

    Node &node(uint32_t index);
    uint32_t newNode();
    uint8_t weight(uint8_t b, bool inKey) const;
    void insert(const std::string &key, size_t keyProper, uint8_t code);
    void writeRun();
    void emit(uint32_t index, std::string &buffer, TqdPageCollection &run);
    int compareKeys(const std::string_view a, uint8_t aCode, const std::string_view b,
                    uint8_t bCode) const;

    bool m_unique;
    bool m_ascending;
    std::vector<std::unique_ptr<Node[]>> m_blocks;
    uint32_t m_nodesUsed = 0;
    Node m_root;
    int m_maxKeyLength;
    bool m_accepting = true;
    int m_keyCount = 0;
    std::vector<std::unique_ptr<TqdPageCollection>> m_runs;
    TqdVariant m_last;
    bool m_hasLast = false;
    const unsigned char *m_collation;
};
