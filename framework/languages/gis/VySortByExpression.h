// The ORDER BY step that the filters of every layer kind share.
#pragma once

class TVyBaseLayer;
class TVyIntegerList;
class TVyMainExpr;

// Orders list (record numbers of layer) by the ORDER BY items of expr: one
// key per item in item order, typed like the item (texts compared as their
// stored CP949 bytes, false before true), descending where the item says
// so. Each key decides only among records equal on all keys before it,
// and records equal on every key keep their order in list. Each record is
// visited with SetRecno and Synchronize, so the layer's cursor is left on
// the last record visited; the caller switches its filter off for the sort
// and on after it. Nothing changes when expr has no items.
void SortRecordsByExpression(TVyBaseLayer *layer, TVyMainExpr *expr, TVyIntegerList &list);
