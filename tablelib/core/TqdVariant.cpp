/*
 * Keeps a value as a byte string tagged with its type. Setters store texts as they are, doubles as
 * eight little-endian bytes, dates as four and logicals as one. The As methods decode by tag and
 * convert between types where they can. Compare and CompareKey both end in compareAs, which
 * settles missing and empty values and type mismatches before comparing. Empty bytes mean an empty
 * value for every type.
 */
#include "tablelib/core/TqdVariant.h"

#include "tablelib/core/CorvelErrors.h"
#include "tablelib/core/QdMessages.h"
#include "tablelib/core/QdText.h"
#include "tablelib/core/TqdDBFDate.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

int32_t readInt32LE(std::string_view bytes)
{
    unsigned char b[4] = {};
    // Shorter input leaves the high bytes zero instead of reading past its end.
    std::memcpy(b, bytes.data(), std::min<size_t>(bytes.size(), 4));
    return static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                                uint32_t(b[3]) << 24);
}

void putInt32LE(std::string &out, int32_t v)
{
    const auto u = static_cast<uint32_t>(v);
    out.assign({char(u & 0xFF), char((u >> 8) & 0xFF), char((u >> 16) & 0xFF), char(u >> 24)});
}

// Doubles are kept as 8 little-endian bytes.
double readDouble(std::string_view bytes)
{
    unsigned char b[8] = {};
    std::memcpy(b, bytes.data(), std::min<size_t>(bytes.size(), 8));
    uint64_t bits = 0;
    // Bytes are assembled from the last down, so the first byte is the lowest whatever the host
    // byte order.
    for (int i = 7; i >= 0; --i) bits = bits << 8 | b[i];
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

void putDouble(std::string &out, double x)
{
    uint64_t bits;
    std::memcpy(&bits, &x, 8);
    out.resize(8);
    for (int i = 0; i < 8; ++i) out[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

int sign(long long v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

}  // namespace

void TqdVariant::Clear()
{
    m_data.clear();
    m_type = TqdVarType::None;
}

void TqdVariant::SetText(std::string_view text)
{
    m_data.assign(text);
    m_type = TqdVarType::Text;
}

void TqdVariant::SetFloat(double x)
{
    putDouble(m_data, x);
    m_type = TqdVarType::Float;
}

void TqdVariant::SetDate(int32_t julian)
{
    putInt32LE(m_data, julian);
    m_type = TqdVarType::Date;
}

void TqdVariant::SetLogical(bool b)
{
    m_data.assign(1, b ? '\1' : '\0');
    m_type = TqdVarType::Logical;
}

void TqdVariant::SetRaw(std::string_view bytes)
{
    m_data.assign(bytes);
    m_type = TqdVarType::Raw;
}

void TqdVariant::AppendRaw(std::string_view bytes)
{
    m_data.append(bytes);
    m_type = TqdVarType::Raw;
}

void TqdVariant::UpperCase()
{
    // Any type passes through its text form and ends as Text, so a Float 1.5 becomes the text
    // "1.5".
    std::string text = AsText();
    QdUpperCase(text);
    SetText(text);
}

void TqdVariant::PadBlanks(size_t n)
{
    // Only Text values are padded or trimmed; other types keep their bytes.
    if (m_type == TqdVarType::Text && m_data.size() < n) m_data.resize(n, ' ');
}

void TqdVariant::CutBlanks()
{
    if (m_type != TqdVarType::Text) return;
    while (!m_data.empty() && m_data.back() == ' ') m_data.pop_back();
}

std::string TqdVariant::AsText() const
{
    if (m_data.empty()) return {};
    switch (m_type) {
    case TqdVarType::Text:
    case TqdVarType::Raw: return m_data;
    case TqdVarType::Float: {
        char buf[64];
        // to_chars without a format gives the shortest text that reads back to the same double.
        const auto r = std::to_chars(buf, buf + sizeof buf, readDouble(m_data));
        return std::string(buf, r.ptr);
    }
    // A Date shows in the shared converter's display format, so a blank date becomes spaces.
    case TqdVarType::Date: return QdDate().DTOC(readInt32LE(m_data));
    case TqdVarType::Logical: return m_data[0] ? "T" : "F";
    case TqdVarType::None: break;
    }
    return {};
}

double TqdVariant::AsFloat() const
{
    if (m_data.empty()) return 0;
    switch (m_type) {
    case TqdVarType::Text: {
        double v = 0;
        if (!QdParseNumber(m_data, v))
            throw EqdConvertError("'" + m_data + "' is not a valid floating point value");
        return v;
    }
    case TqdVarType::Float:
    // Raw bytes are read as a double, and a Date yields its Julian day number.
    case TqdVarType::Raw: return readDouble(m_data);
    case TqdVarType::Date: return readInt32LE(m_data);
    case TqdVarType::Logical: return m_data[0] ? 1 : 0;
    case TqdVarType::None: break;
    }
    return 0;
}

int32_t TqdVariant::AsJulian() const
{
    if (m_data.empty()) return 0;
    switch (m_type) {
    case TqdVarType::Text: return QdDate().CTOD(m_data);
    case TqdVarType::Float: {
        const double d = readDouble(m_data);
        // !(d > 0) also catches NaN, and values from 2^31 up, which would overflow int32, read as
        // a blank date.
        if (!(d > 0) || d >= 2147483648.0) return 0;
        return static_cast<int32_t>(std::trunc(d));
    }
    case TqdVarType::Date:
    case TqdVarType::Raw: return readInt32LE(m_data);
    default: return 0;
    }
}

bool TqdVariant::AsBoolean() const
{
    if (m_data.empty()) return false;
    switch (m_type) {
    case TqdVarType::Text:
        // strchr also finds the terminating zero, so a leading zero byte is ruled out separately.
        return std::strchr(QdTrueLetters, m_data[0]) != nullptr && m_data[0] != '\0';
    case TqdVarType::Float: return std::trunc(readDouble(m_data)) != 0;
    case TqdVarType::Logical:
    case TqdVarType::Raw: return m_data[0] != 0;
    default: return false;
    }
}

int TqdVariant::Compare(const TqdVariant *other, int &matched, const unsigned char *table,
                        int prefixResult) const
{
    return compareAs(m_type, other, matched, table, prefixResult);
}

int TqdVariant::CompareKey(const TqdVariant *other, int &matched, const unsigned char *table,
                           int prefixResult) const
{
    // Treated as Raw, a Float self adopts the other's type instead of raising on a mismatch, and
    // compares as that type.
    const TqdVarType t = m_type == TqdVarType::Float ? TqdVarType::Raw : m_type;
    return compareAs(t, other, matched, table, prefixResult);
}

int TqdVariant::compareAs(TqdVarType selfType, const TqdVariant *other, int &matched,
                          const unsigned char *table, int prefixResult) const
{
    matched = 0;
    // matched stays 0 unless bytes are compared. A None self equals only a missing or empty other.
    if (selfType == TqdVarType::None) return (other && !other->IsEmpty()) ? -1 : 0;
    if (!other) return 1;

    TqdVarType type = selfType;
    // Raw on either side takes the other side's type, while two different non-Raw types raise.
    if (selfType != other->m_type) {
        if (selfType == TqdVarType::Raw)
            type = other->m_type;
        else if (other->m_type != TqdVarType::Raw)
            QdRaise(qdmsg::VariantMismatch);
    }

    const bool selfEmpty = IsEmpty(), otherEmpty = other->IsEmpty();
    // Empty values sort first whatever their type, before any decoding.
    if (selfEmpty || otherEmpty) {
        if (selfEmpty && otherEmpty) return 0;
        return selfEmpty ? -1 : 1;
    }

    switch (type) {
    case TqdVarType::Text:
    case TqdVarType::Raw:
    case TqdVarType::None: {
        const auto *a = reinterpret_cast<const unsigned char *>(m_data.data());
        const auto *b = reinterpret_cast<const unsigned char *>(other->m_data.data());
        const size_t common = std::min(m_data.size(), other->m_data.size());
        // The table maps each byte to its collation weight and applies only to Text.
        const bool collate = table && type == TqdVarType::Text;
        for (size_t i = 0; i < common; ++i) {
            const int x = collate ? table[a[i]] : a[i];
            const int y = collate ? table[b[i]] : b[i];
            if (x != y) {
                matched = static_cast<int>(i + 1);
                return x < y ? -1 : 1;
            }
        }
        // Worked: "AB" against "ABC" sets matched to 3. As Text it returns prefixResult and as Raw
        // it returns -1. "ABC" against "AB" returns 1 either way.
        matched = static_cast<int>(common + 1);
        if (m_data.size() < other->m_data.size() && type == TqdVarType::Text) return prefixResult;
        return sign(static_cast<long long>(m_data.size()) -
                    static_cast<long long>(other->m_data.size()));
    }
    case TqdVarType::Float: {
        const double x = readDouble(m_data), y = readDouble(other->m_data);
        // A NaN on either side compares as equal.
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case TqdVarType::Date:
        // The difference is taken in long long, so two far-apart int32 days cannot overflow.
        return sign(static_cast<long long>(readInt32LE(m_data)) - readInt32LE(other->m_data));
    case TqdVarType::Logical: {
        const bool x = m_data[0] != 0, y = other->m_data[0] != 0;
        return x == y ? 0 : (x ? 1 : -1);
    }
    }
    return 0;
}
