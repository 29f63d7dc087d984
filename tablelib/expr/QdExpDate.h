#pragma once
// Date conversions of the expression engine on top of the library's date
// converter.
#include <cstdint>
#include <string_view>

// Julian day of a date text ("yyyymmdd" or the short date format); 0 (the
// blank date) for an empty text and for a text that names no valid date.
int32_t QdExpTextToJulian(std::string_view text);

// Julian day of an expression date value; 0 for the blank date and for
// values outside the range of Julian day numbers.
int32_t QdExpJulianOf(double date);
