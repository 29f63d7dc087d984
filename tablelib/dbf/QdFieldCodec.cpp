/*
 * Converts field values between doubles and the forms kept in a record: fixed-point text through
 * std::to_chars, and little-endian binary for the types of version-30h tables. getLE and putLE
 * build and split values least significant byte first, whatever the host's byte order, and both
 * binary functions choose their layout by the field's type letter. Decoding yields 0 for a field
 * narrower than its layout, an empty content or an unknown type; encoding returns false for these
 * and for a value that does not fit, and then leaves the bytes untouched.
 */
#include "tablelib/dbf/QdFieldCodec.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

bool QdFormatFixed(double value, int decimals, std::string &text)
{
    if (!std::isfinite(value)) return false;
    if (decimals < 0) decimals = 0;
    // The largest finite double has 309 integer digits, so 400 extra characters hold any fixed
    // output with sign, point and the requested decimals.
    std::vector<char> buf(static_cast<size_t>(decimals) + 400);
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                 std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) return false;
    text.assign(buf.data(), r.ptr);
    return true;
}

namespace {
uint64_t getLE(const uint8_t *p, int n)
{
    uint64_t v = 0;
    // Walks from the highest byte down, so bytes 01 02 with n = 2 give 0x0201.
    for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}
void putLE(uint8_t *p, uint64_t v, int n)
{
    for (int i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
}  // namespace

double QdDecodeBinary(char type, const uint8_t *p, int width)
{
    switch (type) {
    case 'B': {
        if (width < 8) return 0;
        const uint64_t bits = getLE(p, 8);
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    }
    case 'G':
    case 'I':
    case 'M':
        // Four blanks are an empty memo pointer and read as block 0, the same as no memo.
        if (width < 4 || std::memcmp(p, "    ", 4) == 0) return 0;
        // Going through int32_t makes high-bit values negative: bytes FF FF FF FF read as -1.
        return static_cast<int32_t>(static_cast<uint32_t>(getLE(p, 4)));
    case 'T': {
        if (width < 8) return 0;
        const auto day = static_cast<int32_t>(static_cast<uint32_t>(getLE(p, 4)));
        const auto ms = static_cast<int32_t>(static_cast<uint32_t>(getLE(p + 4, 4)));
        // All-zero bytes are an empty date-time, read as 0, which is also what an encoded 0
        // writes.
        if (day == 0 && ms == 0) return 0;
        // Example: day 1721426 and 1000 ms give (1721426 - 1721425) x 86400000 + 1000 = 86401000.
        return static_cast<double>((static_cast<int64_t>(day) - QdDateTimeDayBase) * QdMsPerDay +
                                   ms);
    }
    case 'Y':
        if (width < 8) return 0;
        // Currency is a count of ten-thousandths: a stored 12345 reads as 1.2345.
        return static_cast<double>(static_cast<int64_t>(getLE(p, 8))) / 10000.0;
    default: return 0;
    }
}

bool QdEncodeBinary(char type, double value, uint8_t *p, int width)
{
    switch (type) {
    case 'B': {
        if (width < 8) return false;
        uint64_t bits;
        std::memcpy(&bits, &value, 8);
        putLE(p, bits, 8);
        return true;
    }
    case 'G':
    case 'I':
    case 'M': {
        const double t = std::trunc(value);
        // The negated range test also rejects NaN, whose comparisons are all false.
        if (width < 4 || !(t >= -2147483648.0 && t <= 2147483647.0)) return false;
        putLE(p, static_cast<uint32_t>(static_cast<int32_t>(t)), 4);
        return true;
    }
    case 'T': {
        if (width < 8 || !std::isfinite(value)) return false;
        // Zero is written as all-zero bytes so that decoding gives 0 back rather than a day and
        // time.
        if (value == 0) {
            std::memset(p, 0, 8);
            return true;
        }
        // Both parts truncate toward zero, so a negative value keeps a negative millisecond part:
        // -1000 gives day 0 and ms -1000, which decodes back to -1000.
        const double day = std::trunc(value / static_cast<double>(QdMsPerDay));
        const double jd = day + static_cast<double>(QdDateTimeDayBase);
        const double ms = std::trunc(value - day * static_cast<double>(QdMsPerDay));
        if (!(jd >= -2147483648.0 && jd <= 2147483647.0)) return false;
        putLE(p, static_cast<uint32_t>(static_cast<int32_t>(jd)), 4);
        putLE(p + 4, static_cast<uint32_t>(static_cast<int32_t>(ms)), 4);
        return true;
    }
    case 'Y': {
        const double scaled = std::nearbyint(value * 10000.0);
        // 9.2233720368547758e18 is 2^63, excluded, so the cast to int64_t cannot overflow; NaN
        // also fails here.
        if (width < 8 || !(scaled >= -9.2233720368547758e18 && scaled < 9.2233720368547758e18))
            return false;
        putLE(p, static_cast<uint64_t>(static_cast<int64_t>(scaled)), 8);
        return true;
    }
    default: return false;
    }
}
