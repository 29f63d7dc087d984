#pragma once
// Small helpers that split point vectors into their parts for the per-part
// tests of entities (hit tests, relations, direction marks).

#include "framework/model/core/VyTypes.h"

#include <memory>
#include <vector>

class TVyVector;

using TVyPartList = std::vector<std::unique_ptr<TVyVector>>;

// One single-part vector per part of v, each point taken through m.
TVyPartList SplitParts(const TVyVector &v, const TVyMatrix &m);

// All points of v through m, in one vector with v's part starts.
std::unique_ptr<TVyVector> TransformedCopy(const TVyVector &v, const TVyMatrix &m);

// Single-part vectors holding the given rings.
TVyPartList PartsFromArrays(const std::vector<TVyPointArray> &rings);

// One multi-part vector holding the given rings.
std::unique_ptr<TVyVector> JoinRings(const std::vector<TVyPointArray> &rings);

// The points of each part of v, taken through m.
std::vector<TVyPointArray> PartArrays(const TVyVector &v, const TVyMatrix &m);
