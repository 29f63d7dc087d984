/*
 * Implements the dynamically typed expression value. The setters switch the kind and clear the
 * text, so Text() is empty for non-text values. The As* readers convert from whatever kind is
 * held. AsText uses TqdExpNumberText for numbers, which renders up to 15 significant digits and
 * rewrites the exponent into an uppercase form with leading zeros removed. Type code names and the
 * blank date test sit alongside.
 */
#include "tablelib/expr/TqdExpValue.h"

#include "tablelib/core/QdText.h"

#include <charconv>
#include <cmath>

const char *TqdExpTypeName(int type)
{
    // The array is indexed directly by the TqdExpType code, so its order must match the enum
    // values 0 to 10. A code past etPointer needs a new entry here and a new bound on the next
    // line.
    static const char *const names[] = {"Unknown", "Empty",   "Any",    "Text",
                                        "Number",  "Integer", "Date",   "DateTime",
                                        "Boolean", "Memo",    "Pointer"};
    if (type < 0 || type > etPointer) return "Invalid Value";
    return names[type];
}

bool TqdExpIsBlankDate(double value)
{
    // Written as !(value > 0) so that NaN, 0 and negatives all count as blank. For example, 0 (a
    // blank field) and 1e100 are blank, while 2451545 is not.
    return !(value > 0) || value >= TqdExpBlankDate;
}

void TqdExpValue::Clear()
{
    m_kind = Kind::Nothing;
    m_text.clear();
    m_number = 0;
    m_logical = false;
}

void TqdExpValue::SetText(std::string text)
{
    m_kind = Kind::Text;
    // SetText leaves m_number and m_logical unchanged; the kind alone decides which field the
    // readers use.
    m_text = std::move(text);
}

void TqdExpValue::SetNumber(double value)
{
    m_kind = Kind::Number;
    m_text.clear();
    m_number = value;
}

void TqdExpValue::SetLogical(bool value)
{
    m_kind = Kind::Logical;
    m_text.clear();
    m_logical = value;
}

std::string TqdExpValue::AsText() const
{
    switch (m_kind) {
    case Kind::Text: return m_text;
    case Kind::Number: return TqdExpNumberText(m_number);
    case Kind::Logical: return m_logical ? "True" : "False";
    case Kind::Nothing: break;
    }
    return {};
}

double TqdExpValue::AsNumber() const
{
    switch (m_kind) {
    case Kind::Number: return m_number;
    case Kind::Logical: return m_logical ? 1 : 0;
    case Kind::Text: {
        double v = 0;
        // A text that is no number, or that parses to an infinity or NaN, reads as 0. For example,
        // "12.5" gives 12.5 and "abc" gives 0.
        return QdParseNumber(m_text, v) && std::isfinite(v) ? v : 0;
    }
    case Kind::Nothing: break;
    }
    return 0;
}

bool TqdExpValue::AsLogical() const
{
    switch (m_kind) {
    case Kind::Logical: return m_logical;
    case Kind::Number: return m_number != 0;
    case Kind::Text:
        // Only the first character counts: texts starting with T, Y or J in either case are true.
        // So "yes" and "Ja" are true, and "" or "N" are false.
        return !m_text.empty() &&
               std::string_view("TtYyJj").find(m_text[0]) != std::string_view::npos;
    case Kind::Nothing: break;
    }
    return false;
}

std::string TqdExpNumberText(double value)
{
    // NaN and infinities get fixed uppercase names before to_chars runs.
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    char buf[64];
    // The general format with precision 15 chooses fixed or scientific notation and drops trailing
    // zeros, so 12.5 gives "12.5".
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    std::string s(buf, r.ptr);
    // "1e+20" -> "1E20", "1e-05" -> "1E-5"
    const size_t e = s.find('e');
    if (e != std::string::npos) {
        std::string mant = s.substr(0, e);
        std::string exp = s.substr(e + 1);
        // For "1e-05" the mantissa is "1" and the exponent "-05". The sign is noted and stripped,
        // then leading zeros are dropped while one digit is kept, giving "1E-5". A "+" sign is
        // dropped entirely.
        bool neg = !exp.empty() && exp[0] == '-';
        if (!exp.empty() && (exp[0] == '+' || exp[0] == '-')) exp.erase(0, 1);
        while (exp.size() > 1 && exp[0] == '0') exp.erase(0, 1);
        s = mant + "E" + (neg ? "-" : "") + exp;
    }
    return s;
}
