// Locale-free conversions between numbers, dates and text for the
// expression and script languages. The decimal separator is always ".",
// whatever the process locale; no process-wide setting is read or changed.
// Dates are floats: whole days since 30 December 1899 plus the fraction of
// the day.
#pragma once

#include <QString>

#include <cstdint>
#include <string_view>

// The shortest general form with up to 15 significant digits ("1.5",
// "1E20", "1E-5").
QString FloatToText(double value);

// Text read as a number: optional blanks, sign, digits, ".", exponent.
bool TextToFloat(const QString &text, double &value);
double TextToFloatOrThrow(const QString &text);
// Text read as a 32-bit integer (decimal, or hexadecimal after "$").
bool TextToInteger(const QString &text, int32_t &value);
int32_t TextToInteger(const QString &text);

// Calendar arithmetic on the proleptic Gregorian calendar.
bool TryEncodeDate(int year, int month, int day, double &value);
double EncodeTime(int hour, int minute, int second, int msec);
void DecodeDateTime(double value, int &year, int &month, int &day, int &hour, int &minute,
                    int &second, int &msec);
// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(double value);

// "m/d/yyyy" with "/" as separator (two-digit years fall in 1950..2049).
bool ParseDateMDY(std::string_view text, double &value);
// A date ("m/d/yyyy" or "yyyy-mm-dd"), a time ("h:n[:s[.z]]" with an
// optional AM/PM) or both separated by blanks; raises EExpression
// "'%s' is not a valid date and time" otherwise.
double TextToDateTime(const QString &text);
