// The three spatial queries of the map expression. Each is run when the
// node is built (while the text compiles): the record numbers of the
// queried layer that satisfy it go into a set, and each later evaluation
// looks the queried layer's current record up in it. A query against a
// shape keeps only the records whose boxes meet the shape's box and decides
// the relation of each when it is first asked for, so that a cheaper
// condition before it in an AND spares reading most entities.
//
//   layer.ENT relation shape            TVyQueryVectorExpr
//   layer.ENT SCOPE (condition)         TVyQueryScopeExpr
//   A.ENT relation B.ENT [RECORDS (...) | ALL RECORDS]
//   A.ENT relation <inner query>        TVyQueryLayerExpr
//
// The queries move the record position and graphic filter of the layers
// they read; the caller re-positions its own layer afterwards.
#pragma once

#include "framework/languages/expr/Expression.h"

#include <cstdint>
#include <memory>
#include <vector>

class TVyBaseLayer;
class TVyEntity;
class TVyMainExpr;

class TVyQueryExpr : public TFunction {
public:
    ~TVyQueryExpr() override;
    // True when the queried layer's current record is in the set.
    bool AsBoolean() const override;
    TExprType ExprType() const override { return ttBoolean; }

    bool Contains(int32_t recno) const;
    // Lowest and highest record number found (0 when none).
    int32_t LowRecno() const;
    int32_t HighRecno() const;
    // The record numbers found, in increasing order.
    std::vector<int32_t> Records() const;
    // The record numbers that may be found, in increasing order: those
    // found and those whose relation is not yet decided. Every other
    // record of the queried layer is not in the set.
    std::vector<int32_t> Candidates() const;
    TVyBaseLayer *QueriedLayer() const { return layer_; }
    TVyMainExpr *MainExpr() const { return mainExpr_; }

protected:
    TVyQueryExpr(TVyMainExpr *mainExpr, TParamsPtr params);
    void SetQueriedLayer(TVyBaseLayer *layer) { layer_ = layer; }
    void Add(int32_t recno);
    // Adds every live record of layer whose box overlaps entity's box and
    // whose entity stands in relation code to it.
    void AddRelated(TVyBaseLayer &layer, const TVyEntity &other, int code);
    // The same, the relation of each record decided when it is asked for.
    void AddCandidates(TVyBaseLayer &layer, std::unique_ptr<TVyEntity> other, int code);

private:
    enum : uint8_t { kOut = 0, kIn = 1, kPending = 2 };
    void Decide(int32_t recno) const;
    void DecideAll() const;

    TVyMainExpr *mainExpr_;
    TVyBaseLayer *layer_ = nullptr;
    mutable std::vector<uint8_t> state_;  // by record number
    mutable bool pending_ = false;
    std::unique_ptr<TVyEntity> shape_;  // the shape of pending records
    int code_ = 0;
};

// (entity node of L, relation, shape literal).
class TVyQueryVectorExpr : public TVyQueryExpr {
public:
    TVyQueryVectorExpr(TVyMainExpr *mainExpr, TParamsPtr params);
    // The shape of a literal: a polyline for VECTOR and POLYLINE, a closed
    // polygon for POLYGON, the buffer polygon of the line for BUFFER.
    static std::unique_ptr<TVyEntity> BuildShape(const class TVyVectorExpr &literal);
};

// (entity node of L, Boolean condition).
class TVyQueryScopeExpr : public TVyQueryExpr {
public:
    TVyQueryScopeExpr(TVyMainExpr *mainExpr, TParamsPtr params);
};

// (entity node of A, relation, entity node of B or an inner query[, record
// numbers of B...]).
class TVyQueryLayerExpr : public TVyQueryExpr {
public:
    TVyQueryLayerExpr(TVyMainExpr *mainExpr, TParamsPtr params);
};

// The query of `layer` that each record of it must satisfy for `condition`
// to hold: the condition itself, or such a query of either operand of a
// Boolean AND. None when there is no such query.
const TVyQueryExpr *RequiredQuery(const TExpression &condition, const TVyBaseLayer *layer);
