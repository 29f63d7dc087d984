/*
 * Collects the selected records that may be transformed, builds matrix-transformed previews of
 * them, and stores a transformation under one undo step. TransformableRecords is the shared
 * filter. TransformedSelection and ApplySelectionTransform both reload each entity from its layer
 * and attach the matrix, but only ApplySelectionTransform bakes the matrix in and writes to the
 * layers.
 */
#include "framework/view/editing/VySelectionTransform.h"

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyScopeExit.h"
#include "framework/model/edit/VyUndoPool.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/tracking/VyWorldRects.h"

namespace {

bool LayerLocked(TVyBaseLayer *layer)
{
    // A layer without layer info counts as unlocked.
    return layer->LayerInfo() && layer->LayerInfo()->GetLocked();
}

}  // namespace

std::vector<TVyRecordRef> TransformableRecords(TVyBaseDrawBox &view)
{
    std::vector<TVyRecordRef> out;
    TVySelection &sel = view.Selection();
    for (int i = 0; i < sel.Count(); ++i) {
        TVySelectionLayer *sl = sel.Items(i);
        // Entries without a layer, inactive layers and locked layers contribute no records.
        if (!sl->Layer || !sl->Layer->GetActive() || LayerLocked(sl->Layer)) continue;
        for (int k = 0; k < sl->Recnos.Count(); ++k) out.emplace_back(sl->Layer, sl->Recnos[k]);
    }
    return out;
}

std::vector<std::unique_ptr<TVyEntity>> TransformedSelection(TVyBaseDrawBox &view,
                                                             const TVyMatrix &m)
{
    std::vector<std::unique_ptr<TVyEntity>> out;
    for (const auto &[layer, recno] : TransformableRecords(view)) {
        std::unique_ptr<TVyEntity> e = layer->LoadEntityWithRecno(recno);
        // Records that fail to load are left out of the preview.
        if (!e) continue;
        e->SetTransformMatrix(m);
        out.push_back(std::move(e));
    }
    return out;
}

TVyRect ApplySelectionTransform(TVyBaseDrawBox &view, const TVyMatrix &m, TVyTransformType kind,
                                bool copies)
{
    TVyBaseGIS *gis = view.GIS();
    const std::vector<TVyRecordRef> records = TransformableRecords(view);
    TVyUndoPool &undo = view.UndoPool();
    // The step opens only once the first entity is accepted, so a refusal on the very first record
    // leaves no empty step.
    bool stepOpen = false;
    // The undo step is closed however the loop ends (a refusal, a failure).
    TVyScopeExit closeStep([&] {
        if (stepOpen) undo.EndUndo();
    });
    TVyRect added = EmptyRect;
    for (const auto &[layer, recno] : records) {
        std::unique_ptr<TVyEntity> e = layer->LoadEntityWithRecno(recno);
        if (!e) continue;
        e->SetTransformMatrix(m);
        if (gis && gis->OnBeforeTransform) {
            bool accept = true;
            gis->OnBeforeTransform(gis, layer, recno, e.get(), kind, accept);
            // Entities that were stored before the refusal stay stored.
            if (!accept) break;
        }
        if (!stepOpen) {
            // One step holding every selected entity as it stands.
            undo.BeginUndo(uaRestore);
            stepOpen = true;
            // Every record, including those later in the loop, is saved before any of them is
            // changed.
            for (const auto &[l, r] : records) undo.AddToUndo(*l, r, uaRestore);
        }
        e->ApplyTransform();
        TVyBaseLayer *target = gis ? gis->CurrentLayer() : nullptr;
        if (copies && target) {
            const int32_t copy = target->AddEntity(e.get());
            if (copy > 0) {
                // Attributes are copied only when the copy lands in the source's own layer.
                if (target == layer) layer->CopyRecordAttributes(recno, copy);
                // Undo takes the copy away again.
                undo.AddToUndo(*target, copy, uaDelete);
            }
            added = RectUnion(added, OrderedRect(e->Extent()));
        } else {
            layer->UpdateEntity(recno, e.get(), &view.Grapher());
        }
        if (gis && gis->OnAfterTransform) gis->OnAfterTransform(gis, layer, recno);
    }
    return added;
}
