/*
 * Evaluates the operator nodes of an expression tree. Each node checks its operator when built,
 * and binary nodes also fix the common operand type at that point. The parser calls ExprType right
 * after building unary and binary nodes, so an operator that does not take its operand type fails
 * at parse time. The As getters evaluate their children on each call. Integer arithmetic runs on
 * unsigned values so that overflow wraps, and errors are thrown as EExpression.
 */
#include "framework/languages/expr/ExprOperators.h"

#include <cmath>

void RaiseInternalError(int code)
{
    throw EExpression(QStringLiteral("Internal parser error. Code %1").arg(code));
}

void RaiseIncompatible(TExprOperator op, TExprType type)
{
    throw EExpression(QStringLiteral("Operator %1 incompatible with %2")
                          .arg(OperatorName(op), ExprTypeName(type)));
}

// ---- unary ----------------------------------------------------------------

TUnaryOp::TUnaryOp(TExprOperator op, TExprPtr operand)
    : operand_(std::move(operand)), operandType_(operand_->ExprType()), op_(op)
{
    AddChildDepth(operand_.get());
    if (op != opNot && op != opPlus && op != opMinus)
        throw EExpression(QStringLiteral("%1 is not simple unary operator").arg(OperatorName(op)));
}

// Raises for any combination not accepted below, for example Not on a float or unary minus on a
// string.
TExprType TUnaryOp::ExprType() const
{
    switch (op_) {
    case opNot:
        if (operandType_ == ttInteger || operandType_ == ttBoolean) return operandType_;
        break;
    case opPlus:
        if (operandType_ != ttBoolean) return operandType_;
        break;
    case opMinus:
        if (operandType_ == ttFloat || operandType_ == ttInteger) return operandType_;
        break;
    default: break;
    }
    // RaiseIncompatible never returns, so no value is needed after the switch.
    RaiseIncompatible(op_, operandType_);
}

double TUnaryOp::AsFloat() const
{
    switch (op_) {
    case opPlus: return operand_->AsFloat();
    case opMinus: return -operand_->AsFloat();
    default: return TExpression::AsFloat();
    }
}

int32_t TUnaryOp::AsInteger() const
{
    switch (op_) {
    case opPlus: return operand_->AsInteger();
    // Negating through unsigned arithmetic wraps, so negating INT32_MIN yields INT32_MIN.
    case opMinus: return static_cast<int32_t>(0u - static_cast<uint32_t>(operand_->AsInteger()));
    case opNot:
        // Bitwise complement for integers, so Not 5 is -6; boolean operands give 1 or 0 through
        // AsBoolean.
        if (operandType_ == ttInteger) return ~operand_->AsInteger();
        return AsBoolean() ? 1 : 0;
    default: RaiseInternalError(6);
    }
}

bool TUnaryOp::AsBoolean() const
{
    if (op_ == opNot) return !operand_->AsBoolean();
    return TExpression::AsBoolean();
}

// ---- binary ---------------------------------------------------------------

namespace {
// The operand types each binary operator accepts, judged on the common type of both operands.
bool Allowed(TExprOperator op, TExprType t)
{
    switch (op) {
    case opExp:
    case opMult:
    case opDivide:
    case opMinus: return t == ttFloat || t == ttInteger;
    case opDiv:
    case opMod:
    case opShl:
    case opShr: return t == ttInteger;
    case opAnd:
    case opOr:
    case opXor: return t == ttInteger || t == ttBoolean;
    case opPlus: return t != ttBoolean;
    default: return false;
    }
}
}  // namespace

TBinaryOp::TBinaryOp(TExprOperator op, TExprPtr left, TExprPtr right)
    : left_(std::move(left)), right_(std::move(right)), op_(op)
{
    AddChildDepth(left_.get());
    AddChildDepth(right_.get());
    // Relies on opEq and the operators after it being the relational ones, which TRelationalOp
    // takes instead.
    if (op == opNot || op >= opEq)
        throw EExpression(
            QStringLiteral("%1 is not a simple binary operator").arg(OperatorName(op)));
    common_ = CommonType(left_->ExprType(), right_->ExprType());
}

TExprType TBinaryOp::ExprType() const
{
    if (!Allowed(op_, common_)) RaiseIncompatible(op_, common_);
    // Exp and Divide give a float even for integer operands, so 7 / 2 is 3.5.
    if (op_ == opExp || op_ == opDivide) return ttFloat;
    return common_;
}

QString TBinaryOp::AsString() const
{
    // A string common type gets past ExprType only for Plus, so here it means concatenation.
    if (common_ == ttString) {
        if (op_ != opPlus) RaiseInternalError(10);
        return left_->AsString() + right_->AsString();
    }
    return TExpression::AsString();
}

double TBinaryOp::AsFloat() const
{
    switch (ExprType()) {
    case ttFloat: {
        switch (op_) {
        case opExp: {
            const double base = left_->AsFloat();
            const double exponent = right_->AsFloat();
            // The power is computed as exp(y * ln x), which is defined only for a positive base,
            // so 0^2 and (-8)^(1/3) both raise.
            if (base <= 0) throw EExpression("Invalid floating point operation");
            return std::exp(exponent * std::log(base));
        }
        case opMult: return left_->AsFloat() * right_->AsFloat();
        case opDivide: {
            const double a = left_->AsFloat();
            const double b = right_->AsFloat();
            // 0 / 0 and x / 0 raise with different messages.
            if (b == 0)
                throw EExpression(a == 0 ? "Invalid floating point operation"
                                         : "Floating point division by zero");
            return a / b;
        }
        case opPlus: return left_->AsFloat() + right_->AsFloat();
        case opMinus: return left_->AsFloat() - right_->AsFloat();
        default: RaiseInternalError(11);
        }
    }
    case ttInteger: return AsInteger();
    case ttBoolean: return AsBoolean() ? 1 : 0;
    default: return 0;
    }
}

int32_t TBinaryOp::AsInteger() const
{
    switch (ExprType()) {
    case ttInteger: {
        // Unsigned copies make Mult, Plus and Minus wrap: 2147483647 + 1 gives -2147483648.
        const uint32_t a = static_cast<uint32_t>(left_->AsInteger());
        const uint32_t b = static_cast<uint32_t>(right_->AsInteger());
        switch (op_) {
        case opMult: return static_cast<int32_t>(a * b);
        case opDiv:
        case opMod: {
            const int32_t x = static_cast<int32_t>(a), y = static_cast<int32_t>(b);
            if (y == 0) throw EExpression("Division by zero");
            // INT32_MIN Div -1 would overflow signed division, so it is negated through unsigned
            // arithmetic and stays INT32_MIN; any value Mod -1 is 0.
            if (y == -1) return op_ == opDiv ? static_cast<int32_t>(0u - a) : 0;
            // Truncates toward zero: -7 Div 2 is -3 and -7 Mod 2 is -1.
            return op_ == opDiv ? x / y : x % y;
        }
        case opAnd: return static_cast<int32_t>(a & b);
        case opOr: return static_cast<int32_t>(a | b);
        case opXor: return static_cast<int32_t>(a ^ b);
        // Shift counts are taken modulo 32, so 1 Shl 33 is 2; Shr works on the unsigned value, so
        // -8 Shr 1 is 2147483644.
        case opShl: return static_cast<int32_t>(a << (b % 32));
        case opShr: return static_cast<int32_t>(a >> (b % 32));
        case opPlus: return static_cast<int32_t>(a + b);
        case opMinus: return static_cast<int32_t>(a - b);
        default: RaiseInternalError(12);
        }
    }
    // Boolean And, Or and Xor are given as 1 or 0.
    case ttBoolean: return AsBoolean() ? 1 : 0;
    default: return 0;
    }
}

bool TBinaryOp::AsBoolean() const
{
    switch (op_) {
    // And and Or stop after the left operand when it decides the result; Xor always evaluates
    // both.
    case opAnd: return left_->AsBoolean() && right_->AsBoolean();
    case opOr: return left_->AsBoolean() || right_->AsBoolean();
    case opXor: {
        const bool a = left_->AsBoolean();
        const bool b = right_->AsBoolean();
        return a != b;
    }
    default: RaiseInternalError(13);
    }
}

// ---- relational -----------------------------------------------------------

TRelationalOp::TRelationalOp(TExprOperator op, TExprPtr left, TExprPtr right)
    : left_(std::move(left)), right_(std::move(right)), op_(op)
{
    AddChildDepth(left_.get());
    AddChildDepth(right_.get());
    if (op < opEq || op > opGTE)
        throw EExpression(QStringLiteral("%1 is not relational operator").arg(OperatorName(op)));
}

namespace {
template <typename T> bool Compare(TExprOperator op, const T &a, const T &b)
{
    switch (op) {
    case opEq: return a == b;
    case opNEQ: return a != b;
    case opLT: return a < b;
    case opGT: return a > b;
    case opLTE: return a <= b;
    default: return a >= b;
    }
}
}  // namespace

bool TRelationalOp::AsBoolean() const
{
    // The common type is worked out again on each evaluation from the children's types.
    switch (CommonType(left_->ExprType(), right_->ExprType())) {
    case ttString: {
        // Byte by byte, case-sensitively: compare the UTF-16 code units.
        const int c = QString::compare(left_->AsString(), right_->AsString(), Qt::CaseSensitive);
        // QString::compare gives a negative, zero or positive number, so comparing it with 0
        // applies the operator: 'a' against 'b' gives a negative number, and LT is true.
        return Compare(op_, c, 0);
    }
    case ttFloat: return Compare(op_, left_->AsFloat(), right_->AsFloat());
    case ttInteger: return Compare(op_, left_->AsInteger(), right_->AsInteger());
    case ttBoolean:
        // Booleans take only equality and inequality; ordering them raises only on evaluation,
        // since the parser does not type-check relational nodes.
        if (op_ != opEq && op_ != opNEQ)
            throw EExpression(
                QStringLiteral("cannot apply %1 to boolean operands").arg(OperatorName(op_)));
        return Compare(op_, left_->AsBoolean(), right_->AsBoolean());
    }
    // A common type outside these four yields false.
    return false;
}
