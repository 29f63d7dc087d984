// TVyRedoPool: the redo journal of a view ("~RE" file). Undo records here
// the state each replayed record overwrote; nothing replays it.
#pragma once

#include <cstdint>

#include "framework/model/edit/VyJournal.h"

class TVyBaseLayer;
class TVyMapView;

class TVyRedoPool {
public:
    explicit TVyRedoPool(TVyMapView *drawBox) : DrawBox(drawBox), journal_("~RE") {}

    void BeginRedo() { journal_.BeginStep(0); }
    void AddToRedo(TVyBaseLayer &layer, int32_t recno, uint8_t action)
    {
        journal_.Append(layer, recno, action);
    }
    void EndRedo() { journal_.EndStep(); }
    // Frees every step, newest first; with reset the file holds only
    // EndOffset = 4 again.
    void Clear(bool reset) { journal_.Clear(reset); }

    TVyJournal &Journal() { return journal_; }
    TVyMapView *const DrawBox;

private:
    TVyJournal journal_;
};
