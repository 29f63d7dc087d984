// Built-in function nodes of the query language: casts, math and string
// functions, IF, CASE, BETWEEN, IN, DECODE, MINOF/MAXOF, date parts,
// ASCII, LEFT, RIGHT and the three formatting functions.
#pragma once

#include "framework/languages/expr/Expression.h"

// CAST(x AS type): the node's type is the target, and each accessor converts the argument on its
// own.
class TTypeCast : public TFunction {
public:
    TTypeCast(TParamsPtr params, TExprType target) : TFunction(std::move(params)), target_(target)
    {}
    QString AsString() const override;
    double AsFloat() const override;
    int32_t AsInteger() const override;
    bool AsBoolean() const override;
    TExprType ExprType() const override { return target_; }

private:
    // The type named after AS.
    TExprType target_;
};

// The order indexes kMathNames, and TRUNC and ROUND are the only integer-typed codes.
enum TMathCode {
    mfTrunc,
    mfRound,
    mfAbs,
    mfArcTan,
    mfCos,
    mfExp,
    mfFrac,
    mfInt,
    mfLn,
    mfPi,
    mfSin,
    mfSqr,
    mfSqrt,
    mfPower
};

class TMathExpression : public TFunction {
public:
    // The code is stored as a plain int and used directly as an array index.
    TMathExpression(TParamsPtr params, int code) : TFunction(std::move(params)), code_(code) {}
    double AsFloat() const override;
    int32_t AsInteger() const override;
    TExprType ExprType() const override;

private:
    void Check() const;
    int code_;
};

// The order indexes kStringNames and the parameter counts in Check.
enum TStringCode { sfUpper, sfLower, sfCopy, sfPos, sfLength, sfLTrim, sfRTrim, sfTrim };

class TStringExpression : public TFunction {
public:
    TStringExpression(TParamsPtr params, int code) : TFunction(std::move(params)), code_(code) {}
    QString AsString() const override;
    int32_t AsInteger() const override;
    TExprType ExprType() const override;

private:
    void Check() const;
    int code_;
};

// IF(condition, then, else). Every accessor, ExprType included, goes through Chosen, so the node's
// type follows the condition at evaluation time.
class TConditional : public TFunction {
public:
    using TFunction::TFunction;
    QString AsString() const override { return Chosen().AsString(); }
    double AsFloat() const override { return Chosen().AsFloat(); }
    int32_t AsInteger() const override { return Chosen().AsInteger(); }
    bool AsBoolean() const override { return Chosen().AsBoolean(); }
    TExprType ExprType() const override { return Chosen().ExprType(); }
    QString MaxString() const override;

private:
    const TExpression &Chosen() const;
};

// CASE WHEN ... THEN ... [ELSE ...] END. Its type is the first THEN's type, and Chosen picks the
// value for each accessor.
class TCaseWhenElseExpr : public TFunction {
public:
    // The WHEN conditions are the parameters; one THEN value per condition.
    TCaseWhenElseExpr(TParamsPtr conditions, std::vector<TExprPtr> thens, TExprPtr elseValue);
    QString AsString() const override;
    double AsFloat() const override;
    int32_t AsInteger() const override;
    bool AsBoolean() const override;
    TExprType ExprType() const override;
    QString MaxString() const override;

private:
    const TExpression *Chosen() const;
    // THEN values, owned here and matched to the WHEN parameters by index.
    std::vector<TExprPtr> thens_;
    // The ELSE value, which may be null; the accessors then give empty, zero or false.
    TExprPtr else_;
};

// BETWEEN with parameters value, low and high; negated_ gives NOT BETWEEN.
class TBetweenExpr : public TFunction {
public:
    TBetweenExpr(TParamsPtr params, bool negated) : TFunction(std::move(params)), negated_(negated)
    {}
    bool AsBoolean() const override;
    TExprType ExprType() const override { return ttBoolean; }

private:
    bool negated_;
};

// IN with the tested value first and the list after it; negated_ gives NOT IN.
class TSQLInPredicateExpr : public TFunction {
public:
    TSQLInPredicateExpr(TParamsPtr params, bool negated)
        : TFunction(std::move(params)), negated_(negated)
    {}
    bool AsBoolean() const override;
    TExprType ExprType() const override { return ttBoolean; }

private:
    bool negated_;
};

// DECODE(x, value, result, ..., default); the accessors forward to the result Chosen picks.
class TDecodeExpr : public TFunction {
public:
    explicit TDecodeExpr(TParamsPtr params);
    QString AsString() const override { return Chosen().AsString(); }
    double AsFloat() const override { return Chosen().AsFloat(); }
    int32_t AsInteger() const override { return Chosen().AsInteger(); }
    bool AsBoolean() const override { return Chosen().AsBoolean(); }
    TExprType ExprType() const override;
    QString MaxString() const override;

private:
    const TExpression &Chosen() const;
};

// MINOF or MAXOF over one or more arguments; minimum_ selects MINOF.
class TMinMaxOfExpr : public TFunction {
public:
    TMinMaxOfExpr(TParamsPtr params, bool minimum);
    double AsFloat() const override;
    TExprType ExprType() const override { return ttFloat; }

private:
    bool minimum_;
};

// Returns one integer part of a date-time value, chosen by part_.
class TDecodeDateTimeExpr : public TFunction {
public:
    TDecodeDateTimeExpr(TParamsPtr params, int part) : TFunction(std::move(params)), part_(part) {}
    int32_t AsInteger() const override;
    TExprType ExprType() const override { return ttInteger; }

private:
    int part_;
};

// ASCII(text): the constructor requires exactly one String-typed argument.
class TASCIIExpr : public TFunction {
public:
    explicit TASCIIExpr(TParamsPtr params);
    int32_t AsInteger() const override;
    TExprType ExprType() const override { return ttInteger; }
};

// LEFT(text, count).
class TLeftExpr : public TFunction {
public:
    using TFunction::TFunction;
    QString AsString() const override;
    TExprType ExprType() const override { return ttString; }
};

// RIGHT(text, count).
class TRightExpr : public TFunction {
public:
    using TFunction::TFunction;
    QString AsString() const override;
    TExprType ExprType() const override { return ttString; }
};

// FORMATDATETIME(format, value).
class TFormatDateTimeExpr : public TFunction {
public:
    using TFunction::TFunction;
    QString AsString() const override;
    TExprType ExprType() const override { return ttString; }
};

// FORMATFLOAT(format, value).
class TFormatFloatExpr : public TFunction {
public:
    using TFunction::TFunction;
    QString AsString() const override;
    TExprType ExprType() const override { return ttString; }
};

// FORMAT(format, values...), using the printf-style directives of FormatText.
class TFormatExpr : public TFunction {
public:
    using TFunction::TFunction;
    QString AsString() const override;
    TExprType ExprType() const override { return ttString; }
};
