/*
 * Fills the undo journal for editing actions and replays it. Each Add method wraps one
 * BeginUndo/EndUndo pair, and BeginUndo clears the redo pool first, so any new edit discards the
 * redo history. Undo reads the newest step completely. For each record whose layer is still found
 * by name, it stores that layer's current state in the redo pool and applies the action, then
 * frees the step. The clipboard methods work on the view's selection and the current layer and
 * never touch the journal.
 */
#include "framework/model/edit/VyUndoPool.h"

#include "framework/model/core/VyIntegerList.h"
#include "framework/model/edit/VyEntityClipboard.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/map/VyMapView.h"

namespace {
bool Editable(TVyBaseLayer *layer)
{
    // A layer is editable when it exists, is active and its info, if present, is not locked; a
    // layer without info counts as unlocked.
    return layer && layer->GetActive() && !(layer->LayerInfo() && layer->LayerInfo()->GetLocked());
}

// Records every selected record of open, unlocked layers with action.
void RecordSelection(TVyJournal &journal, TVySelection &selection, uint8_t action)
{
    for (int i = 0; i < selection.Count(); ++i) {
        TVySelectionLayer *entry = selection.Items(i);
        // Layers failing Editable contribute no records, so their selected records are not covered
        // by the step.
        if (!Editable(entry->Layer)) continue;
        for (int32_t recno : entry->Recnos.Values()) journal.Append(*entry->Layer, recno, action);
    }
}
}  // namespace

void TVyUndoPool::BeginUndo(uint8_t kind)
{
    // Clearing with reset recreates the redo file, so the steps recorded by earlier undos are
    // gone.
    if (Redo) Redo->Clear(true);
    journal_.BeginStep(kind);
}

void TVyUndoPool::AddToUndo(TVyBaseLayer &layer, int32_t recno, uint8_t action)
{
    journal_.Append(layer, recno, action);
}

void TVyUndoPool::AddUndeleteSelection()
{
    BeginUndo(uaUndelete);
    if (DrawBox) RecordSelection(journal_, DrawBox->ViewSelection(), uaUndelete);
    EndUndo();
}

void TVyUndoPool::AddRestoreEntity(TVyBaseLayer &layer, int32_t recno)
{
    BeginUndo(uaRestore);
    AddToUndo(layer, recno, uaRestore);
    EndUndo();
}

void TVyUndoPool::AddRestoreSelection()
{
    BeginUndo(uaRestore);
    if (DrawBox) RecordSelection(journal_, DrawBox->ViewSelection(), uaRestore);
    EndUndo();
}

void TVyUndoPool::Undo()
{
    if (!CanUndo()) return;
    // A step that ended with no records, for example because nothing was selected, is freed
    // without touching the layers or the redo pool.
    if (journal_.Step(journal_.StepCount() - 1).Count == 0) {
        journal_.FreeNewest();
        return;
    }
    // Everything is read before anything is applied.
    std::vector<TVyJournalRecord> records = journal_.ReadNewest();
    TVyBaseGIS *gis = DrawBox ? DrawBox->MapComponent() : nullptr;
    TVyBaseLayers *layers = gis ? gis->Layers() : nullptr;
    // The redo step is opened before any layer is looked up, so an undo whose layers are all gone
    // leaves an empty redo step.
    if (Redo) Redo->BeginRedo();
    for (TVyJournalRecord &r : records) {
        TVyBaseLayer *layer = layers ? layers->LayerByName(r.LayerName) : nullptr;
        if (!layer) continue;
        // The redo record is written before the action is applied, so for action 2 Append loads
        // the entity as it is now, the state about to be overwritten.
        if (Redo) Redo->AddToRedo(*layer, r.Recno, r.Action);
        switch (r.Action) {
        case uaUndelete: layer->UndeleteEntity(r.Recno); break;
        case uaDelete: layer->DeleteEntity(r.Recno); break;
        // Only action 2 reaches here, since ReadNewest rejects anything above 2.
        default: layer->UpdateEntity(r.Recno, r.Entity.get(), nullptr); break;
        }
    }
    if (Redo) Redo->EndRedo();
    // When ReadNewest throws, this line is not reached and the step stays the newest.
    journal_.FreeNewest();
}

void TVyUndoPool::Clear()
{
    journal_.Clear(true);
    if (Redo) Redo->Clear(true);
}

bool TVyUndoPool::CanPaste() const
{
    return ClipboardHasEntities();
}

void TVyUndoPool::CopyToClipboard()
{
    if (!DrawBox) return;
    TVySelection &selection = DrawBox->ViewSelection();
    std::vector<std::unique_ptr<TVyEntity>> copies;
    for (int i = 0; i < selection.Count(); ++i) {
        TVySelectionLayer *entry = selection.Items(i);
        if (!Editable(entry->Layer)) continue;
        // Records that LoadEntityWithRecno cannot load are left out of the copy.
        for (int32_t recno : entry->Recnos.Values())
            if (auto e = entry->Layer->LoadEntityWithRecno(recno)) copies.push_back(std::move(e));
    }
    // The raw pointers stay valid because copies owns the entities until this function returns.
    std::vector<TVyEntity *> list;
    for (auto &e : copies) list.push_back(e.get());
    SetClipboardEntityData(EncodeClipboardEntities(list));
}

void TVyUndoPool::PasteFromClipboard(TVyBaseGIS *gis)
{
    if (!ClipboardHasEntities()) return;
    // An explicit gis takes precedence over the view's map component.
    if (!gis && DrawBox) gis = DrawBox->MapComponent();
    TVyBaseLayer *layer = gis ? gis->CurrentLayer() : nullptr;
    if (!layer) return;
    const QByteArray data = ClipboardEntityData();
    if (data.isEmpty()) return;
    // Decoded completely first: damaged data adds nothing.
    auto entities = DecodeClipboardEntities(data);
    TVySelection *selection = DrawBox ? &DrawBox->ViewSelection() : nullptr;
    // The selection is emptied first, so afterwards it holds just the pasted records.
    if (selection) selection->Clear();
    for (auto &e : entities) {
        const int32_t recno = layer->AddEntity(e.get());
        // A record number of zero or below is treated as not added and is not selected.
        if (recno > 0 && selection) selection->Add(layer, recno);
    }
}
