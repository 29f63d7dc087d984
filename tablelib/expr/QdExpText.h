#pragma once
// Text helpers of the expression engine over CP949 bytes: searches only
// match at character starts (a trail byte of a double-byte character is
// never taken for an ASCII letter), trimming and the wildcard pattern match
// of text comparisons.
#include <string>
#include <string_view>

// Byte length of the character that starts at i (2 for a lead byte followed
// by its trail byte, else 1).
size_t QdExpCharLen(std::string_view text, size_t i);

// Byte offset of the first occurrence of needle at or after from (which must
// be a character start) that begins at a character start; npos when none or
// when needle is empty.
size_t QdExpFind(std::string_view text, std::string_view needle, size_t from = 0);

// Trimming: "control" removes every character 00h-20h, otherwise only 20h.
std::string_view QdExpTrimRight(std::string_view text, bool control = true);
std::string_view QdExpTrimLeft(std::string_view text, bool control = true);

// Wildcard pattern match: any ("*") matches any run of characters, one ("?")
// exactly one character; everything else matches itself.
bool QdExpWildcardMatch(std::string_view pattern, std::string_view text, char any = '*',
                        char one = '?');
