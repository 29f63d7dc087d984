// A user-defined function of the query language: the map's OnUDFCheck
// declared it while the text compiled; OnUDFSolve computes its value as
// text for the layer's current record whenever it is asked.
#pragma once

#include "framework/languages/expr/Expression.h"

class TVyBaseGIS;
class TVyBaseLayer;

class TUDFExpr : public TFunction {
public:
    TUDFExpr(TParamsPtr params, int maxLen, TExprType resultType, const QString &identifier,
             TVyBaseLayer *layer, TVyBaseGIS *map);
    QString AsString() const override;
    double AsFloat() const override;
    int32_t AsInteger() const override;
    bool AsBoolean() const override;
    TExprType ExprType() const override { return resultType_; }
    QString MaxString() const override;

private:
    // Value starts as initial; OnUDFSolve may replace it.
    QString Solve(const QString &initial) const;

    int maxLen_;
    TExprType resultType_;
    QString identifier_;
    TVyBaseLayer *layer_;
    TVyBaseGIS *map_;
};
