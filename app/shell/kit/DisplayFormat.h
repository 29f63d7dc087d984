// How a work window shows a value of the map database: text as Jet shows it,
// numbers with a fixed number of decimals and optional thousands separators
// ("1,234.50"), dates as "yyyy-MM-dd". The separators are fixed ("," and ".")
// so a register reads the same on every machine.
#pragma once

#include <QString>
#include <QVariant>

enum class TDisplayKind { Text, Number, Date };

struct TDisplayFormat {
    TDisplayKind Kind = TDisplayKind::Text;
    int Decimals = -1;       // numbers: digits after the point; -1 as Jet shows them
    bool Thousands = false;  // numbers: "," between groups of three digits
    bool BlankZero = false;  // numbers: 0 shows as empty text
};

inline TDisplayFormat TextFormat()
{
    return {};
}
inline TDisplayFormat NumberFormat(int Decimals, bool Thousands = false)
{
    return {TDisplayKind::Number, Decimals, Thousands, false};
}
// Whole square metres and the like: "12,345".
inline TDisplayFormat AreaFormat()
{
    return NumberFormat(0, true);
}
inline TDisplayFormat DateFormat()
{
    return {TDisplayKind::Date, -1, false, false};
}

// Null shows as empty text; a value that is not a number under a number
// format (or not a date under a date format) shows as Jet shows it.
QString FormatValue(const QVariant &Value, const TDisplayFormat &Format);
// "1234567.891" with 2 decimals and thousands: "1,234,567.89".
QString FormatNumber(double Value, int Decimals, bool Thousands);
