/*
 * Evaluates the built-in function nodes of the query language. Each class overrides some of
 * TFunction's typed accessors (AsString, AsFloat, AsInteger, AsBoolean, ExprType) and reads its
 * arguments through Param(i) when it is evaluated. Most argument checks happen inside evaluation,
 * in Check or Chosen, and throw EExpression. DECODE, MINOF/MAXOF and ASCII check their argument
 * counts in their constructors instead. IF, CASE and DECODE pick one child in Chosen and forward
 * the requested accessor to it, and the three formatting nodes hand their values to the ExprFormat
 * functions.
 */
#include "framework/languages/expr/ExprFunctions.h"

#include "framework/languages/expr/ExprFormat.h"
#include "framework/languages/expr/ExprText.h"
#include "framework/model/core/VyCodec.h"

#include <cmath>
#include <limits>

namespace {

// Indexed by the code in TMathExpression (TMathCode), so its 14 names must stay in the same order
// as the enum.
const char *const kMathNames[] = {"TRUNC", "ROUND", "ABS", "ARCTAN", "COS", "EXP",  "FRAC",
                                  "INT",   "LN",    "PI",  "SIN",    "SQR", "SQRT", "POWER"};
// Indexed by TStringCode; its 8 names must match that enum's order, as kCounts in
// TStringExpression::Check must too.
const char *const kStringNames[] = {"UPPER",  "LOWER", "COPY",  "POS",
                                    "LENGTH", "LTRIM", "RTRIM", "TRIM"};

// Marked noreturn so callers can use it as the body of a bare if without a fall-through path.
[[noreturn]] void InvalidParameter(const char *name)
{
    throw EExpression(QStringLiteral("Invalid parameter to %1").arg(name));
}

[[noreturn]] void InvalidOperation()
{
    throw EExpression("Invalid floating point operation");
}

// Turns a NaN result into the floating point error; sin and cos of an infinite argument give NaN.
double Checked(double v)
{
    if (std::isnan(v)) InvalidOperation();
    return v;
}

// Delphi-style conversion of a float to a 32-bit integer: out of range is
// an error, not undefined behaviour.
int32_t ToInt32(double v)
{
    // The 9.2e18 bound keeps the int64 conversion defined. The uint32 step then keeps only the low
    // 32 bits, so 3e9 becomes -1294967296 rather than an error.
    if (!std::isfinite(v) || std::fabs(v) >= 9.2e18) InvalidOperation();
    return static_cast<int32_t>(
        static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(v))));
}

bool IsBlank(QChar c)
{
    // Every code unit at or below a space counts as blank, so tabs, newlines and other control
    // characters are trimmed too.
    return c.unicode() <= ' ';
}

// Equality of two nodes by the given type.
bool EqualByType(TExprType type, const TExpression &a, const TExpression &b)
{
    // Both nodes are read through the accessor of the given type, whatever the second node's own
    // type is, so the first operand decides how the comparison is made.
    switch (type) {
    case ttString: return a.AsString() == b.AsString();
    case ttFloat: return a.AsFloat() == b.AsFloat();
    case ttInteger: return a.AsInteger() == b.AsInteger();
    case ttBoolean: return a.AsBoolean() == b.AsBoolean();
    }
    // Reached only for a type outside the four handled cases.
    return false;
}

}  // namespace

// ---- casts ----------------------------------------------------------------

// A cast to String gives the argument's text; the other casts give the
// text of their own value (CAST(3.7 AS INTEGER) reads "3", not "3.7").
QString TTypeCast::AsString() const
{
    if (target_ == ttString) return Param(0).AsString();
    return TFunction::AsString();
}

double TTypeCast::AsFloat() const
{
    const TExpression &arg = Param(0);
    // Text arguments are parsed as numbers. Every other type gives its own float value.
    if (arg.ExprType() == ttString) return TextToFloatOrThrow(arg.AsString());
    return arg.AsFloat();
}

int32_t TTypeCast::AsInteger() const
{
    const TExpression &arg = Param(0);
    switch (arg.ExprType()) {
    // Truncates toward zero before converting, so -3.7 gives -3.
    case ttFloat: return ToInt32(std::trunc(arg.AsFloat()));
    case ttString: return TextToInteger(arg.AsString());
    default: return arg.AsInteger();
    }
}

bool TTypeCast::AsBoolean() const
{
    return Param(0).AsBoolean();
}

// ---- math -----------------------------------------------------------------

void TMathExpression::Check() const
{
    // PI returns before the count check, so it accepts any parameters.
    if (code_ == mfPi) return;
    // POWER takes two parameters and every other function takes one. Only those parameters are
    // checked for being String-typed.
    const int wanted = code_ == mfPower ? 2 : 1;
    if (ParamCount() != wanted) InvalidParameter(kMathNames[code_]);
    for (int i = 0; i < wanted; ++i)
        if (Param(i).ExprType() == ttString) InvalidParameter(kMathNames[code_]);
}

TExprType TMathExpression::ExprType() const
{
    // Only TRUNC and ROUND are integer-typed. AsFloat and AsInteger use this to decide which of
    // them does the work.
    return code_ == mfTrunc || code_ == mfRound ? ttInteger : ttFloat;
}

double TMathExpression::AsFloat() const
{
    // TRUNC and ROUND are computed once in AsInteger, so their float and integer results agree.
    if (ExprType() == ttInteger) return AsInteger();
    Check();
    if (code_ == mfPi) return 3.141592653589793;
    const double x = Param(0).AsFloat();
    switch (code_) {
    case mfAbs: return std::fabs(x);
    case mfArcTan: return std::atan(x);
    case mfCos: return Checked(std::cos(x));
    case mfExp: return std::exp(x);
    // Keeps the sign of the argument, so FRAC(-3.75) is -0.75.
    case mfFrac: return x - std::trunc(x);
    case mfInt: return std::trunc(x);
    case mfLn:
        // LN(0) raises the error instead of returning negative infinity.
        if (x <= 0) InvalidOperation();
        return std::log(x);
    case mfSin: return Checked(std::sin(x));
    case mfSqr: return x * x;
    case mfSqrt:
        if (x < 0) InvalidOperation();
        return std::sqrt(x);
    case mfPower: {
        const double y = Param(1).AsFloat();
        // POWER is computed as exp(y*ln x), so the base must be positive. POWER(-2, 2) and
        // POWER(0, 3) raise the error, and POWER(2, 3) gives 8 up to rounding.
        if (x <= 0) InvalidOperation();
        return std::exp(y * std::log(x));
    }
    default: break;
    }
    return 0;
}

int32_t TMathExpression::AsInteger() const
{
    // Float-typed codes go through the base conversion.
    if (ExprType() != ttInteger) return TFunction::AsInteger();
    Check();
    const double x = Param(0).AsFloat();
    // nearbyint uses the current rounding mode, which by default rounds halves to even: ROUND(2.5)
    // is 2 and ROUND(3.5) is 4.
    return ToInt32(code_ == mfTrunc ? std::trunc(x) : std::nearbyint(x));
}

// ---- strings --------------------------------------------------------------

void TStringExpression::Check() const
{
    // Required parameter counts in TStringCode order: COPY takes 3, POS takes 2, and the rest take
    // 1.
    static const int kCounts[] = {1, 1, 3, 2, 1, 1, 1, 1};
    if (ParamCount() != kCounts[code_]) InvalidParameter(kStringNames[code_]);
    // COPY's start and count must be Integer or Boolean typed, so a Float argument is rejected
    // here.
    if (code_ == sfCopy) {
        for (int i = 1; i <= 2; ++i) {
            const TExprType t = Param(i).ExprType();
            if (t != ttInteger && t != ttBoolean) InvalidParameter(kStringNames[code_]);
        }
    }
}

TExprType TStringExpression::ExprType() const
{
    return code_ == sfPos || code_ == sfLength ? ttInteger : ttString;
}

QString TStringExpression::AsString() const
{
    // POS and LENGTH are integer-typed and are served by AsInteger.
    if (ExprType() != ttString) return TFunction::AsString();
    Check();
    const QString s = Param(0).AsString();
    switch (code_) {
    case sfUpper: return s.toUpper();
    case sfLower: return s.toLower();
    case sfCopy: {
        // COPY is 1-based, and a start below 1 is raised to 1. COPY('abcdef', 0, 2) gives "ab",
        // and COPY('abc', 4, 1) gives empty because 4 exceeds the length.
        int64_t start = Param(1).AsInteger();
        const int64_t count = Param(2).AsInteger();
        if (start < 1) start = 1;
        if (start > s.size() || count <= 0) return QString();
        // mid clips a count that runs past the end. The min keeps the narrowing cast to int within
        // range.
        return s.mid(static_cast<int>(start - 1),
                     static_cast<int>(std::min<int64_t>(count, s.size())));
    }
    case sfLTrim: {
        int i = 0;
        while (i < s.size() && IsBlank(s[i])) ++i;
        return s.mid(i);
    }
    case sfRTrim: {
        int n = static_cast<int>(s.size());
        while (n > 0 && IsBlank(s[n - 1])) --n;
        return s.left(n);
    }
    case sfTrim: {
        int i = 0, n = static_cast<int>(s.size());
        while (i < n && IsBlank(s[i])) ++i;
        while (n > i && IsBlank(s[n - 1])) --n;
        return s.mid(i, n - i);
    }
    default: break;
    }
    return QString();
}

int32_t TStringExpression::AsInteger() const
{
    if (ExprType() != ttInteger) return TFunction::AsInteger();
    Check();
    // LENGTH counts UTF-16 code units.
    if (code_ == sfLength) return static_cast<int32_t>(Param(0).AsString().size());
    // POS(sub, text) searches for its first parameter in its second, case-sensitively. The result
    // is 1-based, and 0 means not found because indexOf returns -1: POS('c', 'abc') is 3.
    const QString sub = Param(0).AsString();
    if (sub.isEmpty()) return 0;
    return static_cast<int32_t>(Param(1).AsString().indexOf(sub, 0, Qt::CaseSensitive) + 1);
}

// ---- IF -------------------------------------------------------------------

const TExpression &TConditional::Chosen() const
{
    // Checked on every evaluation: exactly three parameters and a Boolean-typed condition.
    if (ParamCount() != 3 || Param(0).ExprType() != ttBoolean)
        throw EExpression("Invalid parameters to If");
    // Only the chosen branch is evaluated by the forwarding accessors.
    return Param(0).AsBoolean() ? Param(1) : Param(2);
}

QString TConditional::MaxString() const
{
    // Called only for its validation. The result then covers both branches, whatever the condition
    // is.
    Chosen();
    const QString a = Param(1).AsString();
    const QString b = Param(2).AsString();
    // On equal lengths the ELSE branch's text wins.
    return a.size() > b.size() ? a : b;
}

// ---- CASE -----------------------------------------------------------------

TCaseWhenElseExpr::TCaseWhenElseExpr(TParamsPtr conditions, std::vector<TExprPtr> thens,
                                     TExprPtr elseValue)
    : TFunction(std::move(conditions)), thens_(std::move(thens)), else_(std::move(elseValue))
{
    // The THEN and ELSE values are not parameters, so they are added to the depth separately.
    for (const auto &t : thens_) AddChildDepth(t.get());
    AddChildDepth(else_.get());
}

const TExpression *TCaseWhenElseExpr::Chosen() const
{
    // Every WHEN condition must be Boolean-typed, even those after the one that matches.
    for (int i = 0; i < ParamCount(); ++i)
        if (Param(i).ExprType() != ttBoolean)
            throw EExpression("Expression in Case must be boolean");
    if (thens_.empty()) throw EExpression("Missing argument 1");
    // Each later THEN and the ELSE are compared with the first THEN by their order in TExprType.
    // Any type that orders below the first raises the error; equal or higher types are accepted.
    const TExprType first = thens_[0]->ExprType();
    for (size_t i = 1; i < thens_.size(); ++i)
        if (thens_[i]->ExprType() < first)
            throw EExpression("Expressions in THEN section must be all of same type");
    if (else_ && else_->ExprType() < first)
        throw EExpression("Expressions in THEN section must be all of same type");
    // The first true condition wins. Conditions without a matching THEN can never be chosen, and
    // with no match the ELSE is returned, which may be null.
    for (int i = 0; i < ParamCount() && i < static_cast<int>(thens_.size()); ++i)
        if (Param(i).AsBoolean()) return thens_[i].get();
    return else_.get();
}

TExprType TCaseWhenElseExpr::ExprType() const
{
    if (thens_.empty()) throw EExpression("Missing argument 1");
    return thens_[0]->ExprType();
}

QString TCaseWhenElseExpr::AsString() const
{
    const TExpression *e = Chosen();
    // No match and no ELSE: a String-typed CASE gives empty text, and any other type gives the
    // base text of its own default value.
    if (!e) return ExprType() == ttString ? QString() : TFunction::AsString();
    return e->AsString();
}

double TCaseWhenElseExpr::AsFloat() const
{
    const TExpression *e = Chosen();
    // With no match and no ELSE, the numeric and Boolean readings give zero or false.
    return e ? e->AsFloat() : 0.0;
}

int32_t TCaseWhenElseExpr::AsInteger() const
{
    const TExpression *e = Chosen();
    return e ? e->AsInteger() : 0;
}

bool TCaseWhenElseExpr::AsBoolean() const
{
    const TExpression *e = Chosen();
    return e ? e->AsBoolean() : false;
}

QString TCaseWhenElseExpr::MaxString() const
{
    // Validates first. A non-String CASE has no maximum text, and otherwise the longest text among
    // all THENs and the ELSE is returned, the first one kept on ties.
    Chosen();
    if (ExprType() != ttString) return QString();
    QString longest;
    for (const auto &t : thens_) {
        const QString s = t->AsString();
        if (s.size() > longest.size()) longest = s;
    }
    if (else_) {
        const QString s = else_->AsString();
        if (s.size() > longest.size()) longest = s;
    }
    return longest;
}

// ---- BETWEEN, IN ----------------------------------------------------------

bool TBetweenExpr::AsBoolean() const
{
    const TExpression &x = Param(0);
    const TExpression &lo = Param(1);
    const TExpression &hi = Param(2);
    bool in = false;
    // The tested value's type decides how both bounds are read. The range includes both ends.
    switch (x.ExprType()) {
    case ttString: {
        const QString v = x.AsString();
        in = QString::compare(lo.AsString(), v) <= 0 && QString::compare(v, hi.AsString()) <= 0;
        break;
    }
    case ttFloat: {
        const double v = x.AsFloat();
        in = lo.AsFloat() <= v && v <= hi.AsFloat();
        break;
    }
    case ttInteger: {
        const int32_t v = x.AsInteger();
        in = lo.AsInteger() <= v && v <= hi.AsInteger();
        break;
    }
    case ttBoolean: {
        // Booleans are ranked with false below true.
        const int v = x.AsBoolean() ? 1 : 0;
        in = (lo.AsBoolean() ? 1 : 0) <= v && v <= (hi.AsBoolean() ? 1 : 0);
        break;
    }
    }
    return negated_ ? !in : in;
}

bool TSQLInPredicateExpr::AsBoolean() const
{
    const TExpression &x = Param(0);
    const TExprType type = x.ExprType();
    bool found = false;
    // Every list entry is read as the tested value's type, and the search stops at the first
    // match.
    for (int i = 1; i < ParamCount() && !found; ++i) found = EqualByType(type, x, Param(i));
    return negated_ ? !found : found;
}

// ---- DECODE ---------------------------------------------------------------

TDecodeExpr::TDecodeExpr(TParamsPtr params) : TFunction(std::move(params))
{
    // DECODE(x, v1, r1, ..., default) needs x, any number of value/result pairs and a default, so
    // the count is even and at least 2. DECODE(x, 1, 'a', 2, 'b', 'z') has 6.
    if (ParamCount() == 0 || ParamCount() % 2 != 0)
        throw EExpression("Incorrect number of arguments");
}

const TExpression &TDecodeExpr::Chosen() const
{
    const int last = ParamCount() - 1;
    const TExpression &x = Param(0);
    const TExprType type = x.ExprType();
    // Pairs sit at (1,2), (3,4) and so on. With 6 parameters last is 5, the values at 1 and 3 are
    // tested, and with no match Param(5) is returned.
    for (int i = 1; i < last; i += 2)
        if (EqualByType(type, x, Param(i))) return Param(i + 1);
    return Param(last);
}

TExprType TDecodeExpr::ExprType() const
{
    // The type of the first result; with no value/result pair at all, the
    // type of the default (there is no first result to take it from).
    return ParamCount() > 2 ? Param(2).ExprType() : Param(ParamCount() - 1).ExprType();
}

QString TDecodeExpr::MaxString() const
{
    // With no pairs the default's text is returned. Otherwise only the result texts are compared
    // and the default is left out.
    if (ParamCount() <= 2) return Param(ParamCount() - 1).AsString();
    QString longest;
    for (int i = 2; i < ParamCount() - 1; i += 2) {
        const QString s = Param(i).AsString();
        if (s.size() > longest.size()) longest = s;
    }
    return longest;
}

// ---- MINOF, MAXOF ---------------------------------------------------------

TMinMaxOfExpr::TMinMaxOfExpr(TParamsPtr params, bool minimum)
    : TFunction(std::move(params)), minimum_(minimum)
{
    if (ParamCount() < 1) throw EExpression("Incorrect number of arguments");
}

double TMinMaxOfExpr::AsFloat() const
{
    // All arguments are read as floats, so the result is Float-typed even for integer inputs.
    double v = Param(0).AsFloat();
    for (int i = 1; i < ParamCount(); ++i) {
        const double w = Param(i).AsFloat();
        v = minimum_ ? std::min(v, w) : std::max(v, w);
    }
    return v;
}

// ---- date parts, ASCII, LEFT, RIGHT ---------------------------------------

int32_t TDecodeDateTimeExpr::AsInteger() const
{
    int parts[7];
    DecodeDateTime(Param(0).AsFloat(), parts[0], parts[1], parts[2], parts[3], parts[4], parts[5],
                   parts[6]);
    // A part index outside 0..6 falls back to the first decoded part.
    return parts[part_ >= 0 && part_ < 7 ? part_ : 0];
}

TASCIIExpr::TASCIIExpr(TParamsPtr params) : TFunction(std::move(params))
{
    if (ParamCount() != 1 || Param(0).ExprType() != ttString)
        throw EExpression("ASCII: Incorrect argument");
}

// The code of the first byte of the text as the stored files hold it
// (CP949), so a double-byte character gives its lead byte.
int32_t TASCIIExpr::AsInteger() const
{
    const QString s = Param(0).AsString();
    // Empty text gives 0 instead of reading a byte.
    if (s.isEmpty()) return 0;
    const QByteArray bytes = StringToCp949(s.left(1));
    return bytes.isEmpty() ? 0 : static_cast<unsigned char>(bytes[0]);
}

QString TLeftExpr::AsString() const
{
    const QString s = Param(0).AsString();
    const int32_t n = Param(1).AsInteger();
    // A count of zero or less gives empty text, and a count past the end returns the whole string.
    return n <= 0 ? QString() : s.left(n);
}

QString TRightExpr::AsString() const
{
    const QString s = Param(0).AsString();
    const int32_t n = Param(1).AsInteger();
    if (n <= 0) return QString();
    // The start is computed in 64 bits and clamped to 1. RIGHT('abcdef', 2) starts at 5 and gives
    // "ef", and RIGHT('abc', 5) starts at 1 and gives "abc".
    const int64_t start = std::max<int64_t>(1, static_cast<int64_t>(s.size()) - n + 1);
    return s.mid(static_cast<int>(start - 1), n);
}

// ---- formatting -----------------------------------------------------------

QString TFormatDateTimeExpr::AsString() const
{
    // The first parameter is the format and the second the value read as a float.
    return FormatDateTimeText(Param(0).AsString(), Param(1).AsFloat());
}

QString TFormatFloatExpr::AsString() const
{
    return FormatFloatText(Param(0).AsString(), Param(1).AsFloat());
}

QString TFormatExpr::AsString() const
{
    std::vector<TFormatArg> args;
    // At most 20 values after the format are passed on, and any further ones are ignored.
    for (int i = 1; i < ParamCount() && i <= 20; ++i) {
        const TExpression &p = Param(i);
        TFormatArg a;
        a.type = p.ExprType();
        switch (a.type) {
        // Each String argument is cut to 255 characters before formatting.
        case ttString: a.text = p.AsString().left(255); break;
        case ttFloat: a.number = p.AsFloat(); break;
        case ttInteger: a.integer = p.AsInteger(); break;
        case ttBoolean: a.boolean = p.AsBoolean(); break;
        }
        args.push_back(a);
    }
    return FormatText(Param(0).AsString(), args);
}
