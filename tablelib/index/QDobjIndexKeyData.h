#pragma once
// One index key: the typed value with the record it belongs to and the link
// (a leaf's record number again, an interior entry's child page, a search
// key's record hint with -1 for any record).
#include "tablelib/core/TqdVariant.h"

#include <cstdint>
#include <vector>

struct QDobjIndexKeyData {
    TqdVariant value;
    int32_t record = 0;
    uint32_t link = 0;
};

// One loaded index page as a list of keys in page order.
struct QDobjIndexKey {
    uint32_t page = 0;  // 0: not yet on disk
    bool leaf = true;
    // Sibling pages of formats that link them (-1: none).
    uint32_t left = 0xFFFFFFFFu;
    uint32_t right = 0xFFFFFFFFu;
    std::vector<QDobjIndexKeyData> keys;
    int current = -1;
    // The page generation of the index file it was decoded at, while it may
    // go back to its tag's decoded pages unchanged (NotCached: it may not).
    static constexpr uint64_t NotCached = UINT64_MAX;
    uint64_t decodedAt = NotCached;
};
