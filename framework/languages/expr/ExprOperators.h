// Unary, binary and relational operator nodes.
#pragma once

#include "framework/languages/expr/Expression.h"

// Not, unary plus or unary minus over one operand; the constructor rejects any other operator.
class TUnaryOp : public TExpression {
public:
    TUnaryOp(TExprOperator op, TExprPtr operand);
    QString AsString() const override { return TExpression::AsString(); }
    double AsFloat() const override;
    int32_t AsInteger() const override;
    bool AsBoolean() const override;
    TExprType ExprType() const override;

private:
    TExprPtr operand_;
    // Taken from the operand when the node is built and used by every later type check.
    TExprType operandType_;
    TExprOperator op_;
};

// Arithmetic, bitwise, shift and logical operator over two operands; with string operands Plus
// concatenates.
class TBinaryOp : public TExpression {
public:
    TBinaryOp(TExprOperator op, TExprPtr left, TExprPtr right);
    QString AsString() const override;
    double AsFloat() const override;
    int32_t AsInteger() const override;
    bool AsBoolean() const override;
    TExprType ExprType() const override;

    TExprOperator Op() const { return op_; }
    const TExpression &Left() const { return *left_; }
    const TExpression &Right() const { return *right_; }

private:
    TExprPtr left_, right_;
    TExprOperator op_;
    // The CommonType of both operands, fixed at construction.
    TExprType common_;
};

class TRelationalOp : public TExpression {
public:
    TRelationalOp(TExprOperator op, TExprPtr left, TExprPtr right);
    // The boolean result as text or as a number, with True as 1 and False as 0.
    QString AsString() const override { return AsBoolean() ? "True" : "False"; }
    double AsFloat() const override { return AsBoolean() ? 1 : 0; }
    int32_t AsInteger() const override { return AsBoolean() ? 1 : 0; }
    bool AsBoolean() const override;
    TExprType ExprType() const override { return ttBoolean; }

private:
    TExprPtr left_, right_;
    TExprOperator op_;
};

// Both always throw EExpression, so callers can end a non-void function or a switch case with
// them.
[[noreturn]] void RaiseInternalError(int code);
[[noreturn]] void RaiseIncompatible(TExprOperator op, TExprType type);
