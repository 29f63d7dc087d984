/*
 * Compiles a layer filter's text against the layer and its map, tests it for the current record,
 * and applies its ORDER BY items to a kept list.
 */
#include "framework/storage/layers/VyLayerFilterExpr.h"

#include "framework/languages/expr/Expression.h"
#include "framework/languages/gis/VyMainExpr.h"
#include "framework/languages/gis/VySortByExpression.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/map/VyBaseGIS.h"

std::unique_ptr<TVyMainExpr> CompileLayerFilter(TVyBaseLayer *layer, const QString &text)
{
    auto expr = std::make_unique<TVyMainExpr>(dynamic_cast<TVyBaseGIS *>(layer->GIS()), layer);
    expr->ParseExpression(text);
    // A parse that yields no expression fails the same way as a non-boolean one.
    if (!expr->Expression() || expr->Expression()->ExprType() != ttBoolean)
        throw EExpression(QStringLiteral("Expression is not of boolean type !"));
    return expr;
}

bool LayerFilterHolds(TVyBaseLayer &layer, TVyMainExpr &expr)
{
    // The table row is moved to the layer's current record first, so field references read that
    // record's row.
    if (layer.GetDBTable()) layer.Synchronize();
    return expr.Expression()->AsBoolean();
}

void OrderLayerFilter(TVyBaseLayer &layer, TVyMainExpr &expr, TVyIntegerList &list)
{
    if (expr.OrderByCount() > 0) SortRecordsByExpression(&layer, &expr, list);
}
