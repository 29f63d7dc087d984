// TVyUndoPool: the undo journal of a view ("~UN" file). Before an editing
// action changes records it records what takes the change back; Undo
// replays the newest step and writes the state it overwrites into the
// redo pool. The pool also copies the view's selection to the clipboard
// and pastes from it into the current layer.
#pragma once

#include <cstdint>

#include "framework/model/edit/VyJournal.h"
#include "framework/model/edit/VyRedoPool.h"

class TVyBaseGIS;
class TVyBaseLayer;
class TVyMapView;

enum TVyUndoAction : uint8_t { uaUndelete = 0, uaDelete = 1, uaRestore = 2 };

class TVyUndoPool {
public:
    TVyUndoPool(TVyMapView *drawBox, TVyRedoPool *redo = nullptr)
        : DrawBox(drawBox), Redo(redo), journal_("~UN")
    {}

    // A step (kind 0) undeleting every selected record of open, unlocked
    // layers; taken just before the selection is deleted.
    void AddUndeleteSelection();
    // A step (kind 2) holding a copy of the record's current entity.
    void AddRestoreEntity(TVyBaseLayer &layer, int32_t recno);
    // A step (kind 2) with copies of every selected entity of open,
    // unlocked layers.
    void AddRestoreSelection();
    // Starting any step empties the redo journal.
    void BeginUndo(uint8_t kind);
    void AddToUndo(TVyBaseLayer &layer, int32_t recno, uint8_t action);
    void EndUndo() { journal_.EndStep(); }
    bool CanUndo() const { return journal_.StepCount() > 0; }
    // Replays the newest step (records of layers that are gone are
    // skipped), then frees it.
    void Undo();
    // Forgets every step: the layers' record numbers have changed (pack,
    // zap, reordering).
    void Clear();

    bool CanPaste() const;
    void CopyToClipboard();
    // gis none: the view's map component.
    void PasteFromClipboard(TVyBaseGIS *gis = nullptr);

    TVyJournal &Journal() { return journal_; }
    int MaxSteps() const { return journal_.MaxSteps; }
    void SetMaxSteps(int n) { journal_.MaxSteps = n; }

    TVyMapView *const DrawBox;
    TVyRedoPool *Redo;

private:
    TVyJournal journal_;
};
