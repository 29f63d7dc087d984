// Typed expression trees of the query language: the node base, literals,
// argument lists and the function base.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

enum TExprType : uint8_t { ttString = 0, ttFloat = 1, ttInteger = 2, ttBoolean = 3 };

enum TExprOperator : uint8_t {
    opNot = 0,
    opExp,
    opMult,
    opDivide,
    opDiv,
    opMod,
    opAnd,
    opShl,
    opShr,
    opPlus,
    opMinus,
    opOr,
    opXor,
    opEq,
    opNEQ,
    opLT,
    opGT,
    opLTE,
    opGTE
};

// The error of the whole expression engine.
class EExpression : public std::runtime_error {
public:
    explicit EExpression(const QString &message) : std::runtime_error(message.toStdString()) {}
    using std::runtime_error::runtime_error;
    QString Message() const { return QString::fromUtf8(what()); }
};

const char *ExprTypeName(TExprType type);
const char *OperatorName(TExprOperator op);
// The common type of two operands: the lower of the two.
inline TExprType CommonType(TExprType a, TExprType b)
{
    return a < b ? a : b;
}

class TExpression {
public:
    virtual ~TExpression();
    virtual QString AsString() const;
    virtual double AsFloat() const;
    virtual int32_t AsInteger() const;
    virtual bool AsBoolean() const;
    virtual TExprType ExprType() const = 0;
    virtual QString MaxString() const { return AsString(); }

    // Levels of nodes from this one down to its deepest leaf (1 for a leaf).
    // Evaluation recurses this deep, so the parser bounds it.
    int Depth() const { return depth_; }
    static constexpr int kMaxDepth = 2048;

protected:
    void AddChildDepth(const TExpression *child)
    {
        if (child && child->depth_ + 1 > depth_) depth_ = child->depth_ + 1;
    }

private:
    int depth_ = 1;
};

using TExprPtr = std::unique_ptr<TExpression>;

// 0 for a non-text node, else the length of its widest text.
int ExprMaxLength(const TExpression &node);

class TStringLiteral : public TExpression {
public:
    explicit TStringLiteral(QString value) : value_(std::move(value)) {}
    QString AsString() const override { return value_; }
    TExprType ExprType() const override { return ttString; }

private:
    QString value_;
};

class TFloatLiteral : public TExpression {
public:
    explicit TFloatLiteral(double value) : value_(value) {}
    double AsFloat() const override { return value_; }
    TExprType ExprType() const override { return ttFloat; }

private:
    double value_;
};

class TIntegerLiteral : public TExpression {
public:
    explicit TIntegerLiteral(int32_t value) : value_(value) {}
    int32_t AsInteger() const override { return value_; }
    TExprType ExprType() const override { return ttInteger; }

private:
    int32_t value_;
};

class TBooleanLiteral : public TExpression {
public:
    explicit TBooleanLiteral(bool value) : value_(value) {}
    bool AsBoolean() const override { return value_; }
    TExprType ExprType() const override { return ttBoolean; }

private:
    bool value_;
};

// An ordered list of argument nodes that owns them.
using TParameterList = std::vector<TExprPtr>;
using TParamsPtr = std::unique_ptr<TParameterList>;

// Base of every function node; the list is absent for a function written
// without parentheses.
class TFunction : public TExpression {
public:
    explicit TFunction(TParamsPtr params) : params_(std::move(params))
    {
        if (params_)
            for (const auto &p : *params_) AddChildDepth(p.get());
    }
    int ParamCount() const { return params_ ? static_cast<int>(params_->size()) : 0; }
    // Argument i from 0; a missing argument raises "Missing argument".
    const TExpression &Param(int i) const;
    TParameterList *Params() const { return params_.get(); }

protected:
    TParamsPtr params_;
};
