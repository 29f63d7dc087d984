// Value conversions of the script language, independent of the locale.
#pragma once

#include <QString>

#include <stdexcept>
#include <string>

// The conversion error of a value that is not the number it must be
// ("'1.5' is not a valid integer value").
class EScrConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text of a quoted token without its quotes; a quote written twice
// inside stands for one.
QString ScrUnquote(const std::string &token);
// An integer written in decimal (optional sign) or as "$" hexadecimal;
// anything else raises EScrConvertError.
int ScrToInt(const QString &text);
// A number with "." as decimal separator; anything else raises
// EScrConvertError.
double ScrToFloat(const QString &text);
// TRUE or FALSE in any letter case.
bool ScrToFlag(const QString &text);
// The decimal text of a "$" hexadecimal value ("0" when the digits after
// "$" are no hexadecimal number of 32 bits).
std::string ScrHexToDecimal(const std::string &token);
