#pragma once
// The structural check of a whole R-tree: every page reached from the root
// has an entry count in 0..56, at least 20 entries unless it is the root, a
// leaf flag that matches its level and the parent reference of the page
// that refers to it; every internal entry's box is exactly the cover of its
// child; no record appears twice. Tests and fuzzers call it after changing
// a tree; a failure raises ERTreeCorrupted.

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "framework/model/core/VyTypes.h"

// Reads page ref of a tree (null when the store has no such page).
using TRTreePageReader = std::function<const uint8_t *(int32_t ref)>;

// Walks the tree below root (depth levels above the leaves; at most
// pageBound pages) and answers its records with their boxes. A failure
// raises ERTreeCorrupted "Index file <name> is corrupted"; what was wrong
// goes to *failure when it is given.
std::map<int32_t, TVyRect> CheckRTreeIntegrity(const TRTreePageReader &page, int32_t root,
                                               int depth, int64_t pageBound, const QString &name,
                                               std::string *failure = nullptr);
