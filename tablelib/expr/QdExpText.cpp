/*
 * Byte-level text helpers that respect double-byte characters: QdExpCharLen steps over one
 * character, and QdExpFind and QdExpWildcardMatch use it so that no match starts on a trail byte.
 * The trims narrow a view from either end without copying.
 */
#include "tablelib/expr/QdExpText.h"

#include "tablelib/core/QdText.h"

size_t QdExpCharLen(std::string_view text, size_t i)
{
    // A lead byte in the last position counts as one byte, so stepping never runs past the end.
    return (QdIsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
}

size_t QdExpFind(std::string_view text, std::string_view needle, size_t from)
{
    if (needle.empty()) return std::string_view::npos;
    size_t boundary = from;
    while (boundary < text.size()) {
        const size_t p = text.find(needle, boundary);
        if (p == std::string_view::npos) return p;
        while (boundary < p) boundary += QdExpCharLen(text, boundary);
        // The walk from the last boundary overshoots p when p is a trail byte, and the search then
        // resumes at that boundary. For example, a lead byte followed by "AA", searched for "A",
        // finds 1, overshoots to 2, then finds 2.
        if (boundary == p) return p;
        // p fell on a trail byte; go on from the next character start.
    }
    return std::string_view::npos;
}

std::string_view QdExpTrimRight(std::string_view text, bool control)
{
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text.back());
        if (control ? c > 0x20 : c != 0x20) break;
        text.remove_suffix(1);
    }
    return text;
}

std::string_view QdExpTrimLeft(std::string_view text, bool control)
{
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text.front());
        if (control ? c > 0x20 : c != 0x20) break;
        text.remove_prefix(1);
    }
    return text;
}

bool QdExpWildcardMatch(std::string_view pattern, std::string_view text, char any, char one)
{
    // Greedy match with backtracking to the last "any": linear in practice.
    size_t p = 0, t = 0;
    size_t starP = std::string_view::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == any) {
            starP = ++p;
            starT = t;
            continue;
        }
        if (p < pattern.size()) {
            const size_t pl = QdExpCharLen(pattern, p);
            const size_t tl = QdExpCharLen(text, t);
            // One pattern byte of the one character matches a whole text character, whether
            // single- or double-byte.
            if (pattern[p] == one) {
                p += 1;
                t += tl;
                continue;
            }
            if (pl == tl && pattern.substr(p, pl) == text.substr(t, tl)) {
                p += pl;
                t += tl;
                continue;
            }
        }
        // On a mismatch the last any absorbs one more text character, and matching restarts right
        // after it.
        if (starP == std::string_view::npos) return false;
        starT += QdExpCharLen(text, starT);
        t = starT;
        p = starP;
    }
    while (p < pattern.size() && pattern[p] == any) ++p;
    return p == pattern.size();
}
