#pragma once
// Conversions of field values: fixed-point number text and the binary
// encodings of version-30h tables. All locale-free.
#include <cstdint>
#include <string>

// The value as fixed-point text with the given decimals (C-locale rules,
// exact binary value rounded to the nearest, ties to even). False for NaN
// and infinities.
bool QdFormatFixed(double value, int decimals, std::string &text);

// The date-time encoding (type T) as a number of milliseconds:
// value = (Julian day - 1 721 425) x 86 400 000 + milliseconds since midnight.
inline constexpr int64_t QdDateTimeDayBase = 1721425;
inline constexpr int64_t QdMsPerDay = 86400000;

double QdDecodeBinary(char type, const uint8_t *p, int width);
// False when the value does not fit the encoding (G, I, M: 32-bit; Y: 64-bit).
bool QdEncodeBinary(char type, double value, uint8_t *p, int width);

// True for field types that version-30h tables store in binary form.
inline bool QdIsBinaryType(char type)
{
    return type == 'B' || type == 'G' || type == 'I' || type == 'M' || type == 'T' || type == 'Y';
}
inline bool QdIsMemoType(char type)
{
    return type == 'B' || type == 'G' || type == 'M';
}
