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

// A text between double quotes in a script line: a quote inside is written
// twice, as the script reader reads it back.
inline QString ScriptQuoted(QString text)
{
    return text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
}
