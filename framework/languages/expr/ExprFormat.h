// FORMATFLOAT, FORMATDATETIME and FORMAT of the query language, with fixed
// locale-free settings: "." decimal point, "," thousands separator, "/" date
// and ":" time separators, English day and month names, short date
// "m/d/yyyy", long date "dddd, mmmm d, yyyy", short time "hh:nn", long time
// "hh:nn:ss", currency "$" with two decimals ("$1.50", "-$1.50").
#pragma once

#include "framework/languages/expr/Expression.h"

#include <vector>

QString FormatFloatText(const QString &format, double value);
QString FormatDateTimeText(const QString &format, double value);

struct TFormatArg {
    TExprType type = ttString;
    QString text;
    double number = 0;
    int32_t integer = 0;
    bool boolean = false;
};

// printf-style directives: "%" [index ":"] ["-"] [width] ["." precision]
// type, type one of d u e f g n m p s x; "%%" is a percent sign. A value of
// a type that the directive does not take raises
// "Format '%s' invalid or incompatible with argument".
QString FormatText(const QString &format, const std::vector<TFormatArg> &args);
