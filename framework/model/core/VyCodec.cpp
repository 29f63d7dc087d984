#include "framework/model/core/VyCodec.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

#include <vector>

namespace {

bool IsAscii(const char *data, qsizetype length)
{
    for (qsizetype i = 0; i < length; ++i)
        if (static_cast<unsigned char>(data[i]) >= 0x80) return false;
    return true;
}

// One converter handle per thread and direction (iconv handles keep state
// and must not be shared between threads).
class IconvHandle {
public:
    IconvHandle(const char *to, const char *from) : cd_(iconv_open(to, from)) {}
    ~IconvHandle()
    {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    iconv_t get()
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return cd_;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // reset shift state
        return cd_;
    }

private:
    iconv_t cd_;
};

iconv_t Encoder()
{
    thread_local IconvHandle h("CP949", "UTF-16LE");
    return h.get();
}

// The user-defined characters of the Windows code page (lead byte C9 or
// FE, trail A1..FE) map to the private use area U+E000..U+E0BB; iconv
// does not know them.
bool UserDefinedToUnicode(uint8_t lead, uint8_t trail, char16_t &out)
{
    if (trail < 0xA1 || trail > 0xFE) return false;
    if (lead == 0xC9)
        out = char16_t(0xE000 + (trail - 0xA1));
    else if (lead == 0xFE)
        out = char16_t(0xE05E + (trail - 0xA1));
    else
        return false;
    return true;
}

bool UserDefinedFromUnicode(char16_t u, char out[2])
{
    if (u < 0xE000 || u > 0xE0BB) return false;
    const int i = u - 0xE000;
    out[0] = char(i < 94 ? 0xC9 : 0xFE);
    out[1] = char(0xA1 + i % 94);
    return true;
}

// The decoder's table: the UTF-16 unit of every two-byte character, indexed
// by (lead - 0x80) * 256 + trail, 0 where the pair is not a character. Built
// once, at first use, by asking iconv about every pair (user-defined
// characters added); nullptr when iconv has no CP949.
const char16_t *PairTable()
{
    static const std::vector<char16_t> table = [] {
        std::vector<char16_t> t;
        IconvHandle handle("UTF-16LE", "CP949");
        iconv_t cd = handle.get();
        if (cd == reinterpret_cast<iconv_t>(-1)) return t;
        t.assign(128 * 256, 0);
        for (int lead = 0x80; lead <= 0xFF; ++lead) {
            for (int trail = 0; trail <= 0xFF; ++trail) {
                char in[2] = {char(lead), char(trail)};
                char16_t unit[2] = {0, 0};
                char *inp = in, *outp = reinterpret_cast<char *>(unit);
                size_t inLeft = 2, outLeft = sizeof unit;
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                const size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
                // A character is both bytes giving exactly one unit; iconv
                // also fails on some pairs after taking both bytes.
                char16_t &slot = t[size_t(lead - 0x80) * 256 + size_t(trail)];
                if (r != static_cast<size_t>(-1) && inLeft == 0 && outLeft == sizeof(char16_t) &&
                    unit[0] != 0)
                    slot = unit[0];
                else if (!UserDefinedToUnicode(uint8_t(lead), uint8_t(trail), slot))
                    slot = 0;
            }
        }
        return t;
    }();
    return table.empty() ? nullptr : table.data();
}

inline char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}
inline char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

template <typename F> void MapAscii(char *data, size_t length, F f)
{
    for (size_t i = 0; i < length; ++i) {
        const auto b = static_cast<uint8_t>(data[i]);
        if (IsCp949LeadByte(b)) {
            ++i;  // skip the trail byte
            continue;
        }
        data[i] = f(data[i]);
    }
}

}  // namespace

QString TVyCodec::ToUnicode(const char *data, qsizetype length)
{
    if (length <= 0) return QString();
    if (IsAscii(data, length)) return QString::fromLatin1(data, length);
    const char16_t *pairs = PairTable();
    if (!pairs) return QString::fromLatin1(data, length);

    // Every CP949 byte sequence yields at most one UTF-16 unit per byte.
    QString text(length, Qt::Uninitialized);
    auto *out = reinterpret_cast<char16_t *>(text.data());
    char16_t *const begin = out;
    const auto *p = reinterpret_cast<const uint8_t *>(data);
    const uint8_t *const end = p + length;
    while (p < end) {
        // ASCII runs eight bytes at a time.
        while (end - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, sizeof word);
            if (word & 0x8080808080808080ull) break;
            for (int k = 0; k < 8; ++k) out[k] = p[k];
            out += 8;
            p += 8;
        }
        if (p == end) break;
        const uint8_t b = *p;
        if (b < 0x80) {
            *out++ = b;
            ++p;
            continue;
        }
        // A known pair is one character; anything else is one replacement
        // for the byte, and decoding goes on at the next byte.
        const char16_t unit = end - p >= 2 ? pairs[(b - 0x80) * 256 + p[1]] : char16_t(0);
        if (unit) {
            *out++ = unit;
            p += 2;
        } else {
            *out++ = 0xFFFD;
            ++p;
        }
    }
    text.resize(out - begin);
    return text;
}

QByteArray TVyCodec::FromUnicode(const QString &text)
{
    if (text.isEmpty()) return QByteArray();
    bool ascii = true;
    for (QChar c : text)
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) return text.toLatin1();
    iconv_t cd = Encoder();
    if (cd == reinterpret_cast<iconv_t>(-1)) return text.toLatin1();

    // At most two bytes per UTF-16 unit.
    QByteArray out(text.size() * 2 + 2, Qt::Uninitialized);
    char *in = reinterpret_cast<char *>(const_cast<QChar *>(text.constData()));
    size_t inLeft = static_cast<size_t>(text.size()) * sizeof(char16_t);
    char *outp = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &outp, &outLeft) != static_cast<size_t>(-1)) break;
        if ((errno == EILSEQ || errno == EINVAL) && outLeft > 1) {
            // Not representable (or a lone surrogate): "?" for the character.
            char16_t unit;
            std::memcpy(&unit, in, sizeof unit);
            size_t skip = sizeof(char16_t);
            char pair[2];
            if (UserDefinedFromUnicode(unit, pair)) {
                *outp++ = pair[0];
                *outp++ = pair[1];
                outLeft -= 2;
            } else {
                if (unit >= 0xD800 && unit <= 0xDBFF && inLeft >= 2 * sizeof(char16_t)) skip *= 2;
                *outp++ = '?';
                --outLeft;
            }
            in += skip;
            inLeft -= skip;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        } else {
            break;
        }
    }
    out.truncate(outp - out.data());
    return out;
}

bool TVyCodec::IsValidUtf8(const char *data, qsizetype length)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    qsizetype i = 0;
    while (i < length) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= length) return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char t = p[i + k];
            if ((t & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (t & 0x3F);
        }
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

void Cp949UpperCase(char *data, size_t length)
{
    MapAscii(data, length, AsciiUpper);
}
void Cp949LowerCase(char *data, size_t length)
{
    MapAscii(data, length, AsciiLower);
}

QByteArray Cp949UpperCase(QByteArray bytes)
{
    Cp949UpperCase(bytes.data(), static_cast<size_t>(bytes.size()));
    return bytes;
}

int Cp949CompareText(const char *a, size_t na, const char *b, size_t nb)
{
    size_t i = 0;
    bool trail = false;  // both strings share the lead byte before position i
    const size_t n = na < nb ? na : nb;
    for (; i < n; ++i) {
        char ca = a[i], cb = b[i];
        if (!trail) {
            ca = AsciiUpper(ca);
            cb = AsciiUpper(cb);
        }
        if (ca != cb) return static_cast<uint8_t>(ca) < static_cast<uint8_t>(cb) ? -1 : 1;
        trail = !trail && IsCp949LeadByte(static_cast<uint8_t>(a[i]));
    }
    if (na == nb) return 0;
    return na < nb ? -1 : 1;
}
