// Parser of the query expression language: runs the generated LALR(1)
// tables and builds the expression tree bottom-up on a node stack.
#pragma once

#include "framework/languages/expr/Expression.h"
#include "framework/languages/parsing/YaccLib.h"
#include "framework/model/core/VyTypes.h"

#include <QString>

#include <vector>

// What a compiled-expression owner bound to a map (the map expression)
// supplies to the parser: names, entity nodes and the spatial queries.
class TExprMapContext {
public:
    enum TQueryKind { qkVector, qkScope, qkLayer };

    virtual ~TExprMapContext();
    // A node for the name (identifier in capitals, layer name in capitals or
    // empty), or nothing; a node that uses the arguments takes them.
    virtual TExprPtr CheckIdentifier(const QString &layerName, const QString &identifier,
                                     TParamsPtr &params) = 0;
    // The entity node of the named layer (empty: the default layer).
    virtual TExprPtr MakeEntity(const QString &layerName) = 0;
    // A spatial query over the arguments: (entity, relation, shape) for
    // qkVector; (entity, condition) for qkScope; (entity A, relation, entity
    // B or inner query[, record numbers...]) for qkLayer.
    virtual TExprPtr MakeQuery(TQueryKind kind, TParamsPtr params) = 0;
};

struct TExprOrderItem {
    QString text;  // the item's source text
    bool descending = false;
};

class TExprParser : public TCustomParser {
public:
    explicit TExprParser(TExprMapContext *mainExpr = nullptr);
    ~TExprParser() override;

    // Removes and returns the single tree left on the node stack; nothing
    // when the stack does not hold exactly one tree.
    TExprPtr GetExpression();
    const std::vector<TExprOrderItem> &OrderItems() const { return order_; }

protected:
    void Action(int rule) override;

private:
    struct NameRef {
        QString layer;
        QString identifier;
        QString written;
    };

    TExprPtr Pop();
    TParamsPtr PopNodes(int count);
    void Push(TExprPtr node);
    void PushBinary(TExprOperator op);
    void PushRelational(TExprOperator op);
    void PushUnary(TExprOperator op);
    void ResolveName();
    TExprPtr Entity(const QString &layerName);
    void Query(TExprMapContext::TQueryKind kind, int argCount);
    TExprPtr IntegerConstant(const std::string &text) const;
    static double Number(const std::string &text);
    static QString Unquoted(const std::string &text);

    TExprMapContext *mainExpr_;
    std::vector<TExprPtr> nodes_;
    std::vector<int> argCounts_;
    std::vector<TParamsPtr> paramLists_;
    std::vector<NameRef> names_;
    std::vector<int> whenCounts_;
    std::vector<TExprPtr> elseValues_;
    std::vector<TVyPoint> points_;
    std::vector<int32_t> parts_;
    int shapeKind_ = 0;
    double width_ = 0;
    int recordCount_ = 0;
    bool descending_ = false;
    std::vector<TExprOrderItem> order_;
};
