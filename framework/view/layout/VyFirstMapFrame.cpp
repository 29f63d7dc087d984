/*
 * Finds the first map-frame entity in the preview box's page map and returns an owned copy of it,
 * along with its record number if one is asked for.
 */
#include "framework/view/layout/VyFirstMapFrame.h"

#include "framework/model/entities/VyPreviewEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/storage/map/VyCAD.h"
#include "framework/view/layout/VyPreviewBox.h"

std::unique_ptr<TVyPreviewEntity> VyFirstMapFrame(TVyPreviewBox &box, int32_t *recno)
{
    TVyBaseLayers *layers = box.PageMap().Layers();
    if (!layers || layers->Count() == 0) return nullptr;
    TVyBaseLayer *layer = layers->LayerByName(QStringLiteral("A0"));
    // When there is no layer named "A0", the first layer is used.
    if (!layer) layer = layers->Items(0);
    if (!layer) return nullptr;
    const int32_t count = layer->GetRecordCount();
    // Records are loaded by number from 1 to the record count; a record that fails to load or
    // whose ID is not idPreview is skipped.
    for (int32_t r = 1; r <= count; ++r) {
        std::unique_ptr<TVyEntity> e = layer->LoadEntityWithRecno(r);
        if (!e || e->EntityID() != idPreview) continue;
        if (recno) *recno = r;
        // The entity ID shows it is a TVyPreviewEntity, so ownership is moved into a pointer of
        // that type.
        return std::unique_ptr<TVyPreviewEntity>(static_cast<TVyPreviewEntity *>(e.release()));
    }
    return nullptr;
}
