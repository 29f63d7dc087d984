#pragma once
// Text services of the engine. Text is raw bytes in the Korean code page
// (CP949): case mapping and case-insensitive comparison skip the trail bytes
// of double-byte characters, which can look like ASCII letters.
#include <string>
#include <string_view>

// True for a lead byte of a CP949 double-byte character.
inline bool QdIsLeadByte(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}

void QdUpperCase(std::string &text);
void QdLowerCase(std::string &text);
std::string QdUpper(std::string_view text);

// Byte-wise comparisons returning <0, 0, >0.
int QdCompareText(std::string_view a, std::string_view b);
int QdCompareTextNoCase(std::string_view a, std::string_view b);

// Position (1-based) of needle in text, 0 when absent.
size_t QdPos(std::string_view needle, std::string_view text);

// The engine's wildcard match: non-zero (a 1-based position) on a match.
size_t QdWildcardMatch(std::string_view pattern, std::string_view text);

// Locale-free decimal number: surrounding characters 00h-20h are ignored, a
// leading '+' or '-' allowed. False when the text is not a number.
bool QdParseNumber(std::string_view text, double &value);
