/*
 * Finds the one record selected in a view, positions its layer on it and loads that record as a
 * new entity.
 */
#include "framework/model/map/VySingleSelected.h"

#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/map/VyMapView.h"

std::unique_ptr<TVyEntity> GetSingleSelectedEntity(TVyMapView &DrawBox, TVyBaseLayer *&Layer,
                                                   int32_t &RecNo)
{
    TVySelection &selection = DrawBox.ViewSelection();
    if (selection.NumSelected() != 1) return nullptr;
    for (int i = 0; i < selection.Count(); ++i) {
        TVySelectionLayer *entry = selection.Items(i);
        // Layers whose record list is not exactly one long are passed over until the layer holding
        // the single record is met.
        if (entry->Recnos.Count() != 1) continue;
        Layer = entry->Layer;
        RecNo = entry->Recnos.Items(0);
        Layer->SetRecno(RecNo);
        return Layer->RecLoadEntity();
    }
    return nullptr;
}
