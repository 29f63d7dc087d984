// Functions of the map expression that need no layer: distance, colour
// composition, the current date and time, and text read as a date or a
// number.
#pragma once

#include "framework/languages/expr/Expression.h"

// Distance between (a1, a2) and (a3, a4).
class TDistanceExpr : public TFunction {
public:
    using TFunction::TFunction;
    double AsFloat() const override;
    TExprType ExprType() const override { return ttFloat; }
};

// red + green * 256 + blue * 65536, each cut to its low byte.
class TRGBExpr : public TFunction {
public:
    using TFunction::TFunction;
    int32_t AsInteger() const override;
    TExprType ExprType() const override { return ttInteger; }
};

// The current local date and time as a day number from 30 December 1899.
class TNowExpr : public TFunction {
public:
    TNowExpr() : TFunction(nullptr) {}
    double AsFloat() const override;
    TExprType ExprType() const override { return ttFloat; }
};

// The argument's text read as a date ("m/d/yyyy" or "yyyy-mm-dd", with an
// optional time); anything else raises EExpression.
class TToDateExpr : public TFunction {
public:
    using TFunction::TFunction;
    double AsFloat() const override;
    TExprType ExprType() const override { return ttFloat; }
};

// The argument's text read as a number ("." always); 0 when it is none.
class TToNumExpr : public TFunction {
public:
    using TFunction::TFunction;
    double AsFloat() const override;
    TExprType ExprType() const override { return ttFloat; }
};
