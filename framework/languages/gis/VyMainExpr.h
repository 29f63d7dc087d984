// TVyMainExpr: a query text compiled against a map and a default layer.
// Names become map values (attribute fields, the record's entity and
// number, entity measurements, colours, user-defined functions), spatial
// queries run once while the text compiles, and the ORDER BY items are
// kept as nodes of their own. The caller evaluates Expression() record by
// record while it moves through the layer (synchronising its table).
//
// The tree refers to the map and layers without owning them: free the
// expression before the layers it names.
#pragma once

#include "framework/languages/expr/ExprParser.h"

#include <QString>

#include <vector>

class TVyBaseGIS;
class TVyBaseLayer;

class TVyMainExpr : public TExprMapContext {
public:
    TVyMainExpr(TVyBaseGIS *map, TVyBaseLayer *layer);
    ~TVyMainExpr() override;
    TVyMainExpr(const TVyMainExpr &) = delete;
    TVyMainExpr &operator=(const TVyMainExpr &) = delete;

    // Compiles text; an empty text leaves no tree. On any error no tree and
    // no ORDER BY item is left and the error passes on (EExpression).
    void ParseExpression(const QString &text);
    // The compiled tree; none before a successful compile of a non-empty text.
    TExpression *Expression() const { return expression_.get(); }

    int OrderByCount() const { return static_cast<int>(orderBy_.size()); }
    // None when i is out of range.
    TExpression *OrderByExpr(int i) const;
    bool OrderDescending(int i) const;

    TVyBaseGIS *Map() const { return map_; }
    TVyBaseLayer *Layer() const { return layer_; }
    // The text used a user-defined function.
    bool UsesUDF() const { return usesUDF_; }

    // ---- TExprMapContext
    TExprPtr CheckIdentifier(const QString &layerName, const QString &identifier,
                             TParamsPtr &params) override;
    TExprPtr MakeEntity(const QString &layerName) override;
    TExprPtr MakeQuery(TQueryKind kind, TParamsPtr params) override;

private:
    void Clear();
    TVyBaseLayer *NamedLayer(const QString &layerName) const;
    // The map functions and colour names; misused is set for a known name
    // with arguments it does not take.
    TExprPtr MapFunction(const QString &identifier, TParamsPtr &params, bool &misused);
    TExprPtr UserFunction(TVyBaseLayer *layer, const QString &layerName, const QString &identifier,
                          TParamsPtr &params);
    TExprPtr ResolveOnLayer(TVyBaseLayer *layer, const QString &identifier, TParamsPtr &params,
                            bool &misused);

    TVyBaseLayer *layer_;
    TVyBaseGIS *map_;
    bool usesUDF_ = false;
    std::vector<TExprPtr> orderBy_;
    std::vector<bool> descending_;
    TExprPtr expression_;
};
