/*
 * Implements the helpers shared by the built-in functions. Count conversions clamp any double into
 * a range an int64_t holds exactly. Typed argument fetchers pass the expected type to
 * TqdExpFunction::ArgumentGet and convert the value it fills in. The raisers throw
 * ECorvelExpression with formatted messages.
 */
#include "tablelib/expr/TqdUDFBase.h"

#include "tablelib/core/CorvelErrors.h"
#include "tablelib/core/QdMessages.h"

#include <cmath>

namespace {
// Every integer up to 2^53 in magnitude is exact as a double, and the limit fits in int64_t, so
// the casts after clamping cannot overflow.
constexpr double CountLimit = 9007199254740992.0;  // 2^53
}

int64_t QdTruncCount(double value)
{
    // NaN is tested first because every comparison with NaN is false, so it would slip past both
    // clamps into the cast.
    if (std::isnan(value)) return 0;
    value = std::trunc(value);
    if (value > CountLimit) value = CountLimit;
    if (value < -CountLimit) value = -CountLimit;
    return static_cast<int64_t>(value);
}

int64_t QdRoundCount(double value)
{
    if (std::isnan(value)) return 0;
    // The clamp comes before nearbyint, which rounds in the current rounding mode (half to even by
    // default), so 2.5 gives 2 and 3.5 gives 4.
    return QdTruncCount(std::nearbyint(std::fmax(-CountLimit, std::fmin(CountLimit, value))));
}

std::string QdArgText(TqdExpFunction &node, size_t index)
{
    TqdExpValue v;
    int type = etEmpty;
    node.ArgumentGet(index, v, etText, type);
    return v.AsText();
}

double QdArgNumber(TqdExpFunction &node, size_t index)
{
    TqdExpValue v;
    int type = etEmpty;
    node.ArgumentGet(index, v, etNumber, type);
    return v.AsNumber();
}

bool QdArgLogical(TqdExpFunction &node, size_t index)
{
    TqdExpValue v;
    int type = etEmpty;
    node.ArgumentGet(index, v, etBoolean, type);
    return v.AsLogical();
}

TqdExpValue QdArgAny(TqdExpFunction &node, size_t index, int &type)
{
    TqdExpValue v;
    type = etEmpty;
    node.ArgumentGet(index, v, etAny, type);
    return v;
}

void QdArgMustBe(const std::string &what, const std::string &range)
{
    throw ECorvelExpression(QdFormat(qdmsg::ArgumentMustBe, {what, range}));
}

void QdValueInvalid(const std::string &what)
{
    throw ECorvelExpression(QdFormat(qdmsg::ValueInvalid, {what}));
}

void QdDivisionByZero()
{
    throw ECorvelExpression("Division by zero");
}

void QdCheckWidth(int64_t width, const std::string &function)
{
    // Only widths above the limit raise; zero and negative widths pass unchecked.
    if (width > QdMaxGeneratedText)
        QdArgMustBe(function, "at most " + std::to_string(QdMaxGeneratedText));
}
