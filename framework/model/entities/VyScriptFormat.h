#pragma once
// Number formats of the script text of entities: reals as "%f" (fixed, two
// decimals), colours as "%.8x" (eight upper-case hex digits), always with
// "." as the decimal separator whatever the locale.

#include <QString>

#include <cstdint>

inline QString ScriptReal(double v)
{
    return QString::number(v, 'f', 2);
}

inline QString ScriptHex(uint32_t v)
{
    return QStringLiteral("%1").arg(v, 8, 16, QLatin1Char('0')).toUpper();
}
