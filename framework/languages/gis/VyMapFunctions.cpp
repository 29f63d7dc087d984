/*
 * Evaluates the map functions that need no layer from their argument nodes: planar distance from
 * four coordinates, a packed colour integer, the current local time as a day number plus a day
 * fraction, and text converted through the shared text helpers.
 */
#include "framework/languages/gis/VyMapFunctions.h"

#include "framework/languages/expr/ExprText.h"

#include <QDateTime>

#include <cmath>

double TDistanceExpr::AsFloat() const
{
    const double dx = Param(2).AsFloat() - Param(0).AsFloat();
    const double dy = Param(3).AsFloat() - Param(1).AsFloat();
    return std::sqrt(dx * dx + dy * dy);
}

int32_t TRGBExpr::AsInteger() const
{
    const int32_t r = Param(0).AsInteger() & 0xFF;
    const int32_t g = Param(1).AsInteger() & 0xFF;
    const int32_t b = Param(2).AsInteger() & 0xFF;
    // Example: red 1, green 2, blue 3 give 1 + 512 + 196608 = 197121, and the mask turns a
    // component of 300 into 44.
    return r + g * 256 + b * 65536;
}

double TNowExpr::AsFloat() const
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    double day = 0;
    TryEncodeDate(date.year(), date.month(), date.day(), day);
    return day + EncodeTime(time.hour(), time.minute(), time.second(), time.msec());
}

double TToDateExpr::AsFloat() const
{
    return TextToDateTime(Param(0).AsString());
}

double TToNumExpr::AsFloat() const
{
    return TextToFloatOrThrow(Param(0).AsString().trimmed());
}
