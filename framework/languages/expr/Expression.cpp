/*
 * Gives expression nodes their base conversions: each node overrides the getter of its own type,
 * and the base getters convert from that type or raise EExpression naming it. A string reads as a
 * float or else as a date, and as an integer through TextToInteger. Booleans read as 1 or 0.
 */
#include "framework/languages/expr/Expression.h"

#include "framework/languages/expr/ExprText.h"

namespace {
const char *const kTypeNames[] = {"String", "Float", "Integer", "Boolean"};
const char *const kOperatorNames[] = {
    "opNot",   "opExp", "opMult", "opDivide", "opDiv", "opMod", "opAnd", "opShl", "opShr", "opPlus",
    "opMinus", "opOr",  "opXor",  "opEq",     "opNEQ", "opLT",  "opGT",  "opLTE", "opGTE"};
}  // namespace

const char *ExprTypeName(TExprType type)
{
    // Names are indexed by enum value, so both tables must keep enum order; larger values give
    // "?".
    return type <= ttBoolean ? kTypeNames[type] : "?";
}

const char *OperatorName(TExprOperator op)
{
    return op <= opGTE ? kOperatorNames[op] : "?";
}

TExpression::~TExpression() = default;

QString TExpression::AsString() const
{
    switch (ExprType()) {
    case ttFloat: return FloatToText(AsFloat());
    case ttInteger: return QString::number(AsInteger());
    case ttBoolean: return AsBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    default: break;
    }
    // Reached by string nodes, which must override AsString themselves.
    throw EExpression(QStringLiteral("Cannot read %1 as String").arg(ExprTypeName(ExprType())));
}

double TExpression::AsFloat() const
{
    switch (ExprType()) {
    case ttString: {
        const QString text = AsString();
        double value = 0;
        if (TextToFloat(text, value)) return value;
        // Text that is not a number is read as a date and time; when it is neither, TextToDateTime
        // raises the error.
        return TextToDateTime(text);
    }
    case ttInteger:
    // A boolean becomes 1.0 or 0.0 through AsInteger.
    case ttBoolean: return AsInteger();
    default: break;
    }
    throw EExpression(QStringLiteral("Cannot read %1 as Float").arg(ExprTypeName(ExprType())));
}

int32_t TExpression::AsInteger() const
{
    switch (ExprType()) {
    case ttString: return TextToInteger(AsString());
    case ttBoolean: return AsBoolean() ? 1 : 0;
    // A float does not read as an integer; it falls through to the error.
    default: break;
    }
    throw EExpression(QStringLiteral("Cannot read %1 as Integer").arg(ExprTypeName(ExprType())));
}

bool TExpression::AsBoolean() const
{
    // No type converts to boolean; only boolean nodes answer, by overriding this.
    throw EExpression(QStringLiteral("Cannot read %1 as boolean").arg(ExprTypeName(ExprType())));
}

int ExprMaxLength(const TExpression &node)
{
    if (node.ExprType() != ttString) return 0;
    return static_cast<int>(node.MaxString().size());
}

const TExpression &TFunction::Param(int i) const
{
    // The message counts arguments from 1.
    if (!params_ || i < 0 || i >= static_cast<int>(params_->size()))
        throw EExpression(QStringLiteral("Missing argument %1").arg(i + 1));
    return *(*params_)[i];
}
