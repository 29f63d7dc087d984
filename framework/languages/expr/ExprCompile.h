// Compiling a query text into an expression tree.
#pragma once

#include "framework/languages/expr/Expression.h"

#include <vector>

class TExprMapContext;
struct TExprOrderItem;

// Parses text (with the map expression's names when one is given) and
// returns the tree. A stopped parse raises EExpression
// " <message> at line : <line>, Column: <column>, token: <token>"; errors
// raised while nodes are built pass through unchanged. The ORDER BY items
// are stored in *order when asked for.
TExprPtr CompileExpression(const QString &text, TExprMapContext *mainExpr = nullptr,
                           std::vector<TExprOrderItem> *order = nullptr);
