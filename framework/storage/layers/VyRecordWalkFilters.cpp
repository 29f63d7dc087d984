#include "framework/storage/layers/VyRecordWalkFilters.h"

#include "framework/languages/gis/VyMainExpr.h"
#include "framework/model/core/VyIntegerList.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/storage/layers/VyLayerFilterExpr.h"
#include "framework/storage/layers/VyRecordWalk.h"

#include <functional>
#include <memory>

namespace {

// Walks the layer (through its current filter) and keeps the live records
// for which keep() holds; they become the walk's list, ordered by expr's
// ORDER BY items when there is an expression.
bool KeepRecords(TVyBaseLayer &layer, TVyRecordWalk &walk, TVyMainExpr *expr,
                 const std::function<bool()> &keep)
{
    TVyIntegerList kept;
    layer.StartBuffering();
    try {
        for (layer.First(); !layer.Eof(); layer.Next()) {
            if (!layer.RecIsDeleted() && keep()) kept.Add(layer.GetRecno());
        }
    } catch (...) {
        layer.EndBuffering();
        throw;
    }
    layer.EndBuffering();
    layer.CancelFilter();
    if (kept.Count() == 0) return false;
    // The ORDER BY step runs over the whole layer, unfiltered.
    if (expr) OrderLayerFilter(layer, *expr, kept);
    walk.List = kept.Values();
    walk.Filtered = true;
    walk.Position = -1;
    return true;
}

}  // namespace

bool WalkFilterExpression(TVyBaseLayer &layer, TVyRecordWalk &walk, const QString &text)
{
    layer.CancelFilter();
    if (text.trimmed().isEmpty()) return true;
    std::unique_ptr<TVyMainExpr> expr = CompileLayerFilter(&layer, text);
    return KeepRecords(layer, walk, expr.get(), [&] { return LayerFilterHolds(layer, *expr); });
}

bool WalkFilterByEntity(TVyBaseLayer &layer, TVyRecordWalk &walk, TVyEntity *entity, int op,
                        const QString &text)
{
    layer.CancelFilter();
    if (!entity) return false;
    std::unique_ptr<TVyMainExpr> expr;
    if (!text.trimmed().isEmpty()) expr = CompileLayerFilter(&layer, text);
    entity->UpdateExtension();
    layer.SetGraphicFilter(0, entity->Extent());
    return KeepRecords(layer, walk, expr.get(), [&] {
        std::unique_ptr<TVyEntity> copy = layer.RecLoadEntity();
        return copy && copy->SpatialRelation(*entity, op) &&
               (!expr || LayerFilterHolds(layer, *expr));
    });
}
