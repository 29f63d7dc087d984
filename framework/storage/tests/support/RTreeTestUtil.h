// Helpers of the R-tree tests: random boxes, the brute-force oracle of the
// eight search modes, and a structural check of a tree's pages.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <vector>

#include "framework/model/spatial/RTree.h"
#include "framework/model/spatial/RTreeIntegrity.h"

namespace rtreetest {

// Boxes on a half-unit grid (exact doubles, so edges often coincide):
// points, zero-width and zero-height boxes among them.
std::vector<TVyRect> RandomBoxes(size_t n, uint32_t seed);

// Query boxes that give every mode hits: random windows, copies of stored
// boxes, points at stored corners, windows sharing stored edges.
std::vector<TVyRect> Queries(const std::vector<TVyRect> &boxes, size_t n, uint32_t seed);

using Records = std::vector<std::pair<int32_t, TVyRect>>;

// The record numbers whose box satisfies mode's leaf test, in the order of
// records (ascending when records come from a std::map).
std::vector<int32_t> BruteForce(uint8_t mode, const TVyRect &q, const Records &records);
std::vector<int32_t> BruteForce(uint8_t mode, const TVyRect &q,
                                const std::map<int32_t, TVyRect> &records);

// Reads page ref (disk offset or memory reference) of a tree.
using PageGetter = std::function<const uint8_t *(int32_t)>;

// The library's integrity check (CheckRTreeIntegrity) over the pages;
// answers the records found. Reports a failure through GoogleTest.
std::map<int32_t, TVyRect> CheckTree(const PageGetter &page, int32_t root, int depth);

// The bytes of a file.
std::vector<uint8_t> ReadFileBytes(const QString &path);

}  // namespace rtreetest
