/*
 * Turns script tokens into values without the locale. Quoted text is unquoted, integers are read
 * as decimal or "$" hexadecimal within 32 bits, and floats need "." as separator; bad numbers
 * raise EScrConvertError. std::from_chars does all number reading, so no global number format
 * applies.
 */
#include "framework/languages/script/ScrText.h"

#include <charconv>
#include <cstdint>

QString ScrUnquote(const std::string &token)
{
    if (token.size() < 2) return QString();
    const char quote = token[0];
    std::string out;
    out.reserve(token.size() - 2);
    // The loop skips both ends as the quotes; a doubled quote inside is copied once and its twin
    // skipped, so 'it''s' gives it's.
    for (size_t i = 1; i + 1 < token.size(); ++i) {
        out += token[i];
        // The test i + 2 < size keeps the closing quote from being taken as the twin of a quote
        // just before it.
        if (token[i] == quote && i + 2 < token.size() && token[i + 1] == quote) ++i;
    }
    return QString::fromUtf8(out.data(), static_cast<qsizetype>(out.size()));
}

namespace {
[[noreturn]] void NotInteger(const QString &text)
{
    throw EScrConvertError(
        QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
}
}  // namespace

int ScrToInt(const QString &text)
{
    const std::string s = text.toStdString();
    // "$FFFFFFFF" reads as 4294967295, fits 32 bits and is reinterpreted as the signed -1.
    if (!s.empty() && s[0] == '$') {
        uint64_t v = 0;
        const char *first = s.data() + 1;
        const char *last = s.data() + s.size();
        auto [p, ec] = std::from_chars(first, last, v, 16);
        if (first == last || ec != std::errc() || p != last || v > 0xFFFFFFFFull) NotInteger(text);
        return static_cast<int32_t>(static_cast<uint32_t>(v));
    }
    // from_chars accepts a minus sign but no plus, so a leading "+" is stepped over here.
    size_t start = (!s.empty() && s[0] == '+') ? 1 : 0;
    int64_t v = 0;
    const char *first = s.data() + start;
    const char *last = s.data() + s.size();
    auto [p, ec] = std::from_chars(first, last, v);
    // first == last rejects "+" alone; p != last rejects trailing text such as "12a".
    if (first == last || ec != std::errc() || p != last || v < INT32_MIN || v > INT32_MAX)
        NotInteger(text);
    return static_cast<int>(v);
}

double ScrToFloat(const QString &text)
{
    const std::string s = text.toStdString();
    size_t start = (!s.empty() && s[0] == '+') ? 1 : 0;
    double v = 0;
    const char *first = s.data() + start;
    const char *last = s.data() + s.size();
    auto [p, ec] = std::from_chars(first, last, v, std::chars_format::general);
    // "5." is a number of the language; from_chars stops before the point.
    if (p != last && p + 1 == last && *p == '.') p = last;
    if (first == last || ec != std::errc() || p != last)
        throw EScrConvertError(
            QStringLiteral("'%1' is not a valid floating point value").arg(text).toStdString());
    return v;
}

bool ScrToFlag(const QString &text)
{
    // Any text but TRUE, including garbage, gives false.
    return text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

std::string ScrHexToDecimal(const std::string &token)
{
    uint64_t v = 0;
    if (token.size() < 2) return "0";
    const char *first = token.data() + 1;
    const char *last = token.data() + token.size();
    auto [p, ec] = std::from_chars(first, last, v, 16);
    // Unlike ScrToInt, a bad value yields "0" instead of raising.
    if (ec != std::errc() || p != last || v > 0xFFFFFFFFull) return "0";
    return std::to_string(static_cast<int32_t>(static_cast<uint32_t>(v)));
}
