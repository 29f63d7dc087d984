// Built-in functions of the query language by name.
#pragma once

#include "framework/languages/expr/Expression.h"

// The function node for a built-in name (in capitals) over the arguments,
// or nothing when the name is not a built-in function (the arguments are
// then left with the caller). Checks made when a node is built raise
// EExpression.
TExprPtr CreateBuiltinFunction(const QString &upperName, TParamsPtr &params);

// Whether the name (in capitals) is a built-in function.
bool IsBuiltinFunction(const QString &upperName);
