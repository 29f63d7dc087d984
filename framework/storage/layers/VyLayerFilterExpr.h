// The query text of a layer filter: compiled against the layer's map and
// the layer, boolean only, evaluated for the layer's current record.
#pragma once

#include <QString>

#include <memory>

class TVyBaseLayer;
class TVyIntegerList;
class TVyMainExpr;

// EExpression "Expression is not of boolean type !" for another result;
// compile errors pass on as the compiler raises them.
std::unique_ptr<TVyMainExpr> CompileLayerFilter(TVyBaseLayer *layer, const QString &text);
// The expression's answer for the layer's current record (its table row
// synchronised first).
bool LayerFilterHolds(TVyBaseLayer &layer, TVyMainExpr &expr);
// Orders list by the expression's ORDER BY items (nothing without any).
void OrderLayerFilter(TVyBaseLayer &layer, TVyMainExpr &expr, TVyIntegerList &list);
