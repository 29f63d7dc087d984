/*
 * Maps each built-in function name, in capitals, to a node kind plus a code, and builds the
 * matching expression node. IsBuiltinFunction only checks whether the name is in the table.
 * CreateBuiltinFunction looks the name up, takes the arguments from the caller only when the name
 * is found, and constructs the node class that the kind selects, passing the code to nodes that
 * take one. SUBSTRING and COPY share one code, as do CHARINDEX and POS, so each pair builds the
 * same node.
 */
#include "framework/languages/expr/ExprBuiltins.h"

#include "framework/languages/expr/ExprFunctions.h"
#include "framework/languages/expr/ExprLike.h"

#include <QHash>

namespace {

// Selects which node class CreateBuiltinFunction constructs; table entries whose node takes no
// code store 0.
enum Kind {
    kMath,
    kString,
    kLeft,
    kRight,
    kDatePart,
    kFormatDateTime,
    kFormatFloat,
    kFormat,
    kDecode,
    kMinOf,
    kMaxOf,
    kLike,
    kNotLike,
    kAscii
};

// code is handed to the node: a math or string function constant, or for kDatePart an index from 0
// for YEAR to 6 for MSEC.
struct Builtin {
    Kind kind;
    int code;
};

const QHash<QString, Builtin> &Table()
{
    // Function-local static, built on first use and shared afterwards; lookup is case-sensitive,
    // so names must already be in capitals.
    static const QHash<QString, Builtin> table = {
        {"TRUNC", {kMath, mfTrunc}},
        {"ROUND", {kMath, mfRound}},
        {"ABS", {kMath, mfAbs}},
        {"ARCTAN", {kMath, mfArcTan}},
        {"COS", {kMath, mfCos}},
        {"EXP", {kMath, mfExp}},
        {"FRAC", {kMath, mfFrac}},
        {"INT", {kMath, mfInt}},
        {"LN", {kMath, mfLn}},
        {"PI", {kMath, mfPi}},
        {"SIN", {kMath, mfSin}},
        {"SQR", {kMath, mfSqr}},
        {"SQRT", {kMath, mfSqrt}},
        {"POWER", {kMath, mfPower}},
        {"UPPER", {kString, sfUpper}},
        {"LOWER", {kString, sfLower}},
        {"COPY", {kString, sfCopy}},
        {"SUBSTRING", {kString, sfCopy}},
        {"POS", {kString, sfPos}},
        {"CHARINDEX", {kString, sfPos}},
        {"LENGTH", {kString, sfLength}},
        {"LTRIM", {kString, sfLTrim}},
        {"RTRIM", {kString, sfRTrim}},
        {"TRIM", {kString, sfTrim}},
        {"LEFT", {kLeft, 0}},
        {"RIGHT", {kRight, 0}},
        {"YEAR", {kDatePart, 0}},
        {"MONTH", {kDatePart, 1}},
        {"DAY", {kDatePart, 2}},
        {"HOUR", {kDatePart, 3}},
        {"MIN", {kDatePart, 4}},
        {"SEC", {kDatePart, 5}},
        {"MSEC", {kDatePart, 6}},
        {"FORMATDATETIME", {kFormatDateTime, 0}},
        {"FORMATFLOAT", {kFormatFloat, 0}},
        {"FORMAT", {kFormat, 0}},
        {"DECODE", {kDecode, 0}},
        {"MINOF", {kMinOf, 0}},
        {"MAXOF", {kMaxOf, 0}},
        {"SQLLIKE", {kLike, 0}},
        {"SQLNOTLIKE", {kNotLike, 0}},
        {"ASCII", {kAscii, 0}},
    };
    return table;
}

}  // namespace

bool IsBuiltinFunction(const QString &upperName)
{
    return Table().contains(upperName);
}

TExprPtr CreateBuiltinFunction(const QString &upperName, TParamsPtr &params)
{
    const auto it = Table().constFind(upperName);
    // An unknown name returns before the arguments are moved, which leaves them with the caller as
    // the header states.
    if (it == Table().constEnd()) return nullptr;
    TParamsPtr p = std::move(params);
    switch (it->kind) {
    case kMath: return std::make_unique<TMathExpression>(std::move(p), it->code);
    case kString: return std::make_unique<TStringExpression>(std::move(p), it->code);
    case kLeft: return std::make_unique<TLeftExpr>(std::move(p));
    case kRight: return std::make_unique<TRightExpr>(std::move(p));
    case kDatePart: return std::make_unique<TDecodeDateTimeExpr>(std::move(p), it->code);
    case kFormatDateTime: return std::make_unique<TFormatDateTimeExpr>(std::move(p));
    case kFormatFloat: return std::make_unique<TFormatFloatExpr>(std::move(p));
    case kFormat: return std::make_unique<TFormatExpr>(std::move(p));
    case kDecode: return std::make_unique<TDecodeExpr>(std::move(p));
    // MINOF passes true and MAXOF false; SQLLIKE and SQLNOTLIKE likewise differ only by the flag,
    // true for the negated form.
    case kMinOf: return std::make_unique<TMinMaxOfExpr>(std::move(p), true);
    case kMaxOf: return std::make_unique<TMinMaxOfExpr>(std::move(p), false);
    case kLike: return std::make_unique<TSQLLikeExpr>(std::move(p), false);
    case kNotLike: return std::make_unique<TSQLLikeExpr>(std::move(p), true);
    case kAscii: return std::make_unique<TASCIIExpr>(std::move(p));
    }
    // Reached only for a kind that has no case; every kind used in the table has one.
    return nullptr;
}
