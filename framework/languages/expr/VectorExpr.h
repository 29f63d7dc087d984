// Nodes of the map constructs that the parser builds itself: the relation
// phrase of a spatial query and the VECTOR, POLYLINE, POLYGON and BUFFER
// literals.
#pragma once

#include "framework/languages/expr/Expression.h"
#include "framework/model/core/VyTypes.h"
#include "framework/model/core/VyVector.h"

#include <vector>

// The code of a relation phrase (WITHIN 0 ... IDENTICAL 16).
class TVyGraphicOperatorExpr : public TFunction {
public:
    explicit TVyGraphicOperatorExpr(int code) : TFunction(nullptr), code_(code) {}
    int32_t AsInteger() const override { return code_; }
    TExprType ExprType() const override { return ttInteger; }
    int Code() const { return code_; }

private:
    int code_;
};

// A shape literal: its own vector with the points and part starts, kind
// (0 VECTOR, 1 POLYLINE, 2 POLYGON, 3 BUFFER) and width. True when it has
// points.
class TVyVectorExpr : public TFunction {
public:
    TVyVectorExpr(const std::vector<TVyPoint> &points, const std::vector<int32_t> &parts, int kind,
                  double width);
    bool AsBoolean() const override { return vector_.Count() > 0; }
    TExprType ExprType() const override { return ttBoolean; }

    const TVyVector &Vector() const { return vector_; }
    int Kind() const { return kind_; }
    double Width() const { return width_; }

private:
    TVyVector vector_;
    int kind_;
    double width_;
};
