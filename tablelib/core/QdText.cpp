/*
 * Works on text as bytes. Case changes touch only ASCII letters and leave the byte after a
 * QdIsLeadByte lead byte alone. Comparisons are plain byte order reduced to -1, 0 or 1. Searches
 * answer a 1-based position, with 0 for no match, which the wildcard match inherits from QdPos.
 */
#include "tablelib/core/QdText.h"

#include <charconv>

namespace {

template <typename Map> void mapCase(std::string &text, Map map)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A lead byte at the very end has no trail byte and is mapped like any other byte.
        if (QdIsLeadByte(c) && i + 1 < text.size()) {
            ++i;  // the trail byte stays as it is
            continue;
        }
        text[i] = static_cast<char>(map(c));
    }
}

unsigned char up(unsigned char c)
{
    return (c >= 'a' && c <= 'z') ? c - 32 : c;
}
unsigned char low(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

}  // namespace

void QdUpperCase(std::string &text)
{
    mapCase(text, up);
}
void QdLowerCase(std::string &text)
{
    mapCase(text, low);
}

std::string QdUpper(std::string_view text)
{
    std::string s(text);
    QdUpperCase(s);
    return s;
}

int QdCompareText(std::string_view a, std::string_view b)
{
    // char_traits<char> compares bytes as unsigned, so bytes above 0x7F sort after ASCII.
    const int r = a.compare(b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int QdCompareTextNoCase(std::string_view a, std::string_view b)
{
    // Ignores case for ASCII letters only.
    return QdCompareText(QdUpper(a), QdUpper(b));
}

size_t QdPos(std::string_view needle, std::string_view text)
{
    // An empty needle answers 0, like no match; "lo" in "hello" answers 4.
    if (needle.empty()) return 0;
    const size_t p = text.find(needle);
    return p == std::string_view::npos ? 0 : p + 1;
}

size_t QdWildcardMatch(std::string_view pattern, std::string_view text)
{
    if (pattern.empty() || text.size() < pattern.size()) return 0;
    bool leadingStar = false;
    if (pattern.front() == '*') {
        if (pattern.size() == 1) return 1;
        pattern.remove_prefix(1);
        leadingStar = true;
    }
    if (pattern.back() == '*') {
        if (pattern.size() == 1) return 1;
        pattern.remove_suffix(1);
    }
    // Pattern "he?l*" against "hello": the star is removed, index 2 of the copy becomes '?' giving
    // "he?lo", and QdPos("he?l", "he?lo") answers 1.
    if (leadingStar) return QdPos(pattern, text);
    std::string changed(text);
    for (size_t i = 0; i < pattern.size() && i < changed.size(); ++i)
        if (pattern[i] == '?') changed[i] = '?';
    return QdPos(pattern, changed);
}

bool QdParseNumber(std::string_view text, double &value)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.remove_suffix(1);
    // from_chars accepts no leading '+', so one is removed first: " +12.5 " parses as 12.5, while
    // "12abc" fails because the parse stops short of the end.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto r =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}
