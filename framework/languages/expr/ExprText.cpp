/*
 * Converts between text and the expression engine's numbers and dates without reading or changing
 * the locale. Floats are written through std::to_chars in scientific form and then laid out again.
 * They are read by filtering the text into a form std::from_chars accepts. Dates are day counts
 * from 30 December 1899 plus a day fraction: two day-number helpers convert civil dates to and
 * from days since 1970-01-01, and kDelta shifts between the two origins. TextToDateTime splits
 * text into words and hands them to the m/d/y or y-m-d date parser and to the time parser, raising
 * EExpression when nothing fits.
 */
#include "framework/languages/expr/ExprText.h"

#include "framework/languages/expr/Expression.h"

#include <charconv>
#include <cmath>
#include <cctype>
#include <cstdio>
#include <vector>
#include <string>

namespace {

std::string Trimmed(const QString &text)
{
    // QString::trimmed strips all leading and trailing whitespace, not only blanks; the result
    // becomes a std::string for the byte-wise scanners below.
    return text.trimmed().toStdString();
}

// Days from 1970-01-01 of a civil date.
int64_t DaysFromCivil(int64_t y, int m, int d)
{
    // Counts years from March, so January and February belong to the previous year and the leap
    // day falls at the end of the counted year.
    y -= m <= 2;
    // Eras are 400-year blocks of 146097 days; subtracting 399 first makes the division round down
    // for negative years.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the March-based year: months are renumbered 0 (March) to 11 (February), and
    // (153*mp+2)/5 gives the days before each one. Example: 1 May is mp 2, (306+2)/5 = 61, which
    // is the 31 March days plus the 30 April days.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day count from 0000-03-01 to 1970-01-01, so 1970-01-01 itself gives 0.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int &y, int &m, int &d)
{
    // Undoes DaysFromCivil step by step: back to a March-0000 origin, split into 400-year eras
    // (rounding down for negative counts), then year of era, day of year and month.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The correction terms remove the era's leap days, so one division by 365 gives the year
    // within the era (0..399).
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Months counted from March (0..11) become 1..12 again, and January and February move the year
    // forward by one.
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Days from 1970-01-01 back to 30 December 1899, a negative number; subtracting it rebases a 1970
// day count to the date origin, so 1899-12-31 encodes as 1.
const int64_t kDelta = DaysFromCivil(1899, 12, 30);

bool ParseUnsigned(std::string_view s, int &value)
{
    // Nine characters at most keep any accepted value inside int; the whole view must be consumed,
    // so trailing text or an empty part fails.
    if (s.empty() || s.size() > 9) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && p == s.data() + s.size();
}

bool ParseDateISO(std::string_view text, double &value)
{
    // Needs two '-' separators; everything after the second is the day, so a further '-' makes the
    // day part fail.
    const size_t a = text.find('-');
    const size_t b = a == std::string_view::npos ? a : text.find('-', a + 1);
    if (b == std::string_view::npos) return false;
    int y, m, d;
    if (!ParseUnsigned(text.substr(0, a), y) || !ParseUnsigned(text.substr(a + 1, b - a - 1), m) ||
        !ParseUnsigned(text.substr(b + 1), d))
        return false;
    // Range checks (year 1..9999, a real day of the month) are left to TryEncodeDate.
    return TryEncodeDate(y, m, d, value);
}

bool ParseTime(std::string_view text, std::string_view ampm, double &value)
{
    // Minute and second default to 0, so "7 PM" with only an hour part encodes 19:00.
    int parts[3] = {0, 0, 0};
    int msec = 0;
    int n = 0;
    size_t pos = 0;
    // Splits on ':' into at most three numeric parts; an empty part, as in "10:" or "10::00",
    // fails ParseUnsigned.
    while (pos <= text.size() && n < 3) {
        size_t end = text.find(':', pos);
        std::string_view piece =
            text.substr(pos, end == std::string_view::npos ? text.npos : end - pos);
        if (n == 2) {
            // Only the third part may carry a fraction after '.', read as whole milliseconds:
            // "5.250" gives 5 s and 250 ms.
            const size_t dot = piece.find('.');
            if (dot != std::string_view::npos) {
                if (!ParseUnsigned(piece.substr(dot + 1), msec)) return false;
                piece = piece.substr(0, dot);
            }
        }
        if (!ParseUnsigned(piece, parts[n])) return false;
        ++n;
        if (end == std::string_view::npos) break;
        pos = end + 1;
    }
    // Without AM/PM at least hour and minute are needed, so a bare "10" is rejected.
    if (n < 2 && ampm.empty()) return false;
    int hour = parts[0];
    if (!ampm.empty()) {
        std::string u(ampm);
        for (auto &c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // A 12-hour clock: 12 AM is hour 0, 12 PM stays 12, 3 PM becomes 15; hours outside 1..12,
        // or a word other than AM or PM in any case, fail.
        if (hour < 1 || hour > 12) return false;
        if (u == "AM")
            hour = hour == 12 ? 0 : hour;
        else if (u == "PM")
            hour = hour == 12 ? 12 : hour + 12;
        else
            return false;
    }
    if (hour > 23 || parts[1] > 59 || parts[2] > 59 || msec > 999) return false;
    value = EncodeTime(hour, parts[1], parts[2], msec);
    return true;
}

}  // namespace

QString FloatToText(double value)
{
    // Non-finite values have fixed spellings, and zero, including -0, is written "0" without a
    // sign.
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0) return QStringLiteral("0");
    char buf[64];
    // Scientific form with 14 digits after the point gives 15 significant digits and an exact
    // decimal exponent to lay out below.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    std::string s(buf, res.ptr);
    const size_t e = s.find('e');
    const int exponent = std::stoi(s.substr(e + 1));
    std::string mantissa = s.substr(0, e);
    const bool negative = mantissa[0] == '-';
    if (negative) mantissa.erase(0, 1);
    std::string digits;
    for (char c : mantissa)
        if (c != '.') digits += c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int n = static_cast<int>(digits.size());
    // decimalPos is the number of digits before the point. Example: 1.5 gives
    // "1.50000000000000e+00", digits "15", exponent 0, decimalPos 1, hence "1.5".
    const int decimalPos = exponent + 1;
    std::string out = negative ? "-" : "";
    // Exponent form when the point would fall past 15 digits or more than three zeros after it:
    // 1e20 (decimalPos 21) gives "1E20" and 1e-5 (decimalPos -4) gives "1E-5", while 0.001
    // (decimalPos -2) is "0.001".
    if (decimalPos > 15 || decimalPos < -3) {
        out += digits[0];
        if (n > 1) out += "." + digits.substr(1);
        out += "E";
        if (exponent < 0) out += "-";
        out += std::to_string(std::abs(exponent));
    } else if (decimalPos <= 0) {
        out += "0." + std::string(-decimalPos, '0') + digits;
    } else if (decimalPos >= n) {
        // Whole numbers are padded with zeros: 100 has digits "1" and decimalPos 3, hence "100".
        out += digits + std::string(decimalPos - n, '0');
    } else {
        out += digits.substr(0, decimalPos) + "." + digits.substr(decimalPos);
    }
    return QString::fromLatin1(out.c_str());
}

bool TextToFloat(const QString &text, double &value)
{
    // Copies the accepted characters into clean while checking the grammar, dropping a leading '+'
    // that std::from_chars would not accept. For example " +1.5E3 " becomes "1.5e3" and reads
    // 1500.
    std::string s = Trimmed(text);
    size_t i = 0;
    std::string clean;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') clean += '-';
        ++i;
    }
    size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        clean += s[i++], ++digits;
    if (i < s.size() && s[i] == '.') {
        clean += s[i++];
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            clean += s[i++], ++digits;
    }
    // At least one mantissa digit is needed, so "", "." and "-." fail, and INF or NAN spellings
    // never reach from_chars.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        clean += 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) clean += s[i++];
        size_t expDigits = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            clean += s[i++], ++expDigits;
        // An 'e' must be followed by digits, so "1e" and "1e+" fail.
        if (expDigits == 0) return false;
    }
    if (i != s.size()) return false;
    double v = 0;
    auto [p, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), v);
    if (p != clean.data() + clean.size()) return false;
    // Values beyond the double range, such as "1e400", are rejected rather than clamped.
    if (ec == std::errc::result_out_of_range) return false;
    if (ec != std::errc()) return false;
    value = v;
    return true;
}

double TextToFloatOrThrow(const QString &text)
{
    double value = 0;
    if (!TextToFloat(text, value))
        throw EExpression(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

bool TextToInteger(const QString &text, int32_t &value)
{
    std::string s = Trimmed(text);
    size_t i = 0;
    bool negative = false;
    // A sign may precede the "$" or "0x" prefix: "-$10" is -16.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    int base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // A sign or prefix with no digits after it fails.
    if (i >= s.size()) return false;
    uint64_t v = 0;
    // Reading into an unsigned type means from_chars takes no second sign; a digit outside the
    // base stops it early, and the end check then fails.
    auto [p, ec] = std::from_chars(s.data() + i, s.data() + s.size(), v, base);
    if (ec != std::errc() || p != s.data() + s.size()) return false;
    if (base == 16) {
        // Hexadecimal covers the full 32-bit pattern and wraps into int32_t: "$FFFFFFFF" is -1 and
        // "$80000000" is -2147483648. A minus sign then negates with unsigned wrap-around.
        if (v > 0xFFFFFFFFull) return false;
        int32_t r = static_cast<int32_t>(static_cast<uint32_t>(v));
        value = negative ? static_cast<int32_t>(0u - static_cast<uint32_t>(r)) : r;
        return true;
    }
    // Decimal keeps the signed range: "-2147483648" is accepted, "2147483648" without a minus is
    // not.
    if (negative ? v > 2147483648ull : v > 2147483647ull) return false;
    value = negative ? static_cast<int32_t>(-static_cast<int64_t>(v)) : static_cast<int32_t>(v);
    return true;
}

int32_t TextToInteger(const QString &text)
{
    int32_t value = 0;
    if (!TextToInteger(text, value))
        throw EExpression(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

bool TryEncodeDate(int year, int month, int day, double &value)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Only years 1..9999; day 0 or a day past the month's end, such as 29 February 1900, fails.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    // Gregorian leap rule: 1900 is not a leap year, 2000 is.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0)) return false;
    // Example: 1900-01-01 lies two days after 1899-12-30 and encodes as 2.0.
    value = static_cast<double>(DaysFromCivil(year, month, day) - kDelta);
    return true;
}

double EncodeTime(int hour, int minute, int second, int msec)
{
    // Fraction of a 24-hour day counted in milliseconds: 12:00 gives 0.5 and 06:00 gives 0.25. No
    // range check is done here.
    return (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + msec) / 86400000.0;
}

void DecodeDateTime(double value, int &year, int &month, int &day, int &hour, int &minute,
                    int &second, int &msec)
{
    // The magnitude bound keeps the millisecond count well inside int64 before llround.
    if (!std::isfinite(value) || std::fabs(value) > 1e9)
        throw EExpression(QStringLiteral("Invalid argument to date encode"));
    // Works on the magnitude and rounds to the nearest millisecond before splitting, so a fraction
    // just below a whole day carries into the next day. For negatives only the day part takes the
    // sign, and the fraction stays the time of day: -1.25 decodes as 1899-12-29 06:00.
    const int64_t total = std::llround(std::fabs(value) * 86400000.0);
    int64_t days = total / 86400000;
    int64_t ms = total % 86400000;
    if (value < 0) days = -days;
    CivilFromDays(days + kDelta, year, month, day);
    hour = static_cast<int>(ms / 3600000);
    minute = static_cast<int>(ms / 60000 % 60);
    second = static_cast<int>(ms / 1000 % 60);
    msec = static_cast<int>(ms % 1000);
}

int DayOfWeek(double value)
{
    int y, m, d, h, n, s, z;
    DecodeDateTime(value, y, m, d, h, n, s, z);
    // The day count is rebuilt from the decoded date, so the time fraction and the sign handling
    // of negative values cannot shift the weekday.
    const int64_t days = DaysFromCivil(y, m, d);  // 1970-01-01 was a Thursday
    // Adding 4 puts 1970-01-01 at index 4, and the +7 keeps negative remainders positive: day 0
    // gives 5 (Thursday), day -1 gives 4 (Wednesday).
    return static_cast<int>(((days + 4) % 7 + 7) % 7) + 1;
}

bool ParseDateMDY(std::string_view text, double &value)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    const size_t a = text.find('/');
    const size_t b = a == std::string_view::npos ? a : text.find('/', a + 1);
    if (b == std::string_view::npos) return false;
    int m, d, y;
    const std::string_view ys = text.substr(b + 1);
    if (!ParseUnsigned(text.substr(0, a), m) || !ParseUnsigned(text.substr(a + 1, b - a - 1), d) ||
        !ParseUnsigned(ys, y))
        return false;
    // A one- or two-digit year is windowed: "49" becomes 2049 and "50" becomes 1950, while "049"
    // keeps year 49.
    if (ys.size() <= 2) y += y < 50 ? 2000 : 1900;
    return TryEncodeDate(y, m, d, value);
}

double TextToDateTime(const QString &text)
{
    const std::string s = Trimmed(text);
    std::vector<std::string_view> words;
    std::string_view rest(s);
    // Splits on single blanks; sp == 0 means a repeated blank and yields no empty word.
    while (!rest.empty()) {
        const size_t sp = rest.find(' ');
        if (sp != 0) words.push_back(rest.substr(0, sp));
        if (sp == std::string_view::npos) break;
        rest.remove_prefix(sp + 1);
    }
    double date = 0, time = 0;
    // One to three words: a date, a time, a time with AM/PM, or a date followed by either time
    // form.
    bool ok = !words.empty() && words.size() <= 3;
    size_t k = 0;
    // A first word without ':' must be a date, tried as m/d/y and then as y-m-d.
    if (ok && words[0].find(':') == std::string_view::npos) {
        ok = ParseDateMDY(words[0], date) || ParseDateISO(words[0], date);
        k = 1;
    }
    if (ok && k < words.size()) {
        std::string_view ampm = k + 1 < words.size() ? words[k + 1] : std::string_view();
        // k + 2 >= words.size() refuses any word after the AM/PM one, so three words are accepted
        // only after a date.
        ok = k + 2 >= words.size() && ParseTime(words[k], ampm, time);
    }
    if (!ok) throw EExpression(QStringLiteral("'%1' is not a valid date and time").arg(text));
    // A negative date has the time subtracted, so the fraction still counts forward from that day,
    // as DecodeDateTime reads it. A time alone is a fraction of day 0.
    return date < 0 ? date - time : date + time;
}
