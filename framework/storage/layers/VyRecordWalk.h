// TVyRecordWalk: the record walk of layers that read their records from
// files on demand (shapefile and DGN layers): the current record, the end
// flag, and the filter list with its position. A window filter asks the
// layer's R-tree; a box that holds the tree's whole extent leaves the walk
// unfiltered.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/model/core/VyTypes.h"

class TRTree;

class TVyRecordWalk {
public:
    int32_t Current = 0;
    bool EndOfWalk = true;
    bool Filtered = false;
    std::vector<int32_t> List;
    int Position = -1;

    int32_t Recno() const
    {
        if (!Filtered) return Current;
        return Position >= 0 && Position < int(List.size()) ? List[size_t(Position)] : 0;
    }
    void First(int32_t count);
    void Next(int32_t count);
    void Last(int32_t count);
    void Cancel()
    {
        List.clear();
        Filtered = false;
    }
    // The window filter; answers whether the walk is filtered.
    bool SetWindow(TRTree *tree, uint8_t mode, const TVyRect &box, int32_t count);
};
