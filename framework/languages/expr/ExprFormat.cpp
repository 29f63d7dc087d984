/*
 * Implements three text formatters for the expression language: number patterns with sections,
 * date-time patterns, and a printf-like FORMAT. Numeric output goes through DecimalDigits, which
 * rounds a magnitude to a fixed number of places from a 15-significant-digit scientific rendering;
 * FormatSection, FixedText and ExponentText then lay those digit strings out. Date formatting
 * decodes the value once into DateParts and walks the pattern token by token, recursing into the
 * built-in short and long date and time patterns. FORMAT reads its specifiers left to right,
 * taking arguments from a running index, and raises EExpression on any mismatch.
 */
#include "framework/languages/expr/ExprFormat.h"

#include "framework/languages/expr/ExprText.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

const char *const kShortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char *const kLongDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
const char *const kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char *const kLongMonths[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};
const char *const kShortDateFormat = "m/d/yyyy";
const char *const kLongDateFormat = "dddd, mmmm d, yyyy";
const char *const kShortTimeFormat = "hh:nn";
const char *const kLongTimeFormat = "hh:nn:ss";

// |value| to 15 significant digits, rounded half away from zero to
// `decimals` places: the integer digits (no leading zeros) and exactly
// `decimals` fraction digits.
void DecimalDigits(double value, int decimals, std::string &intDigits, std::string &fracDigits)
{
    intDigits.clear();
    // Presetting the fraction to zeros means zero, infinities, NaN and values that round away
    // entirely all return an empty integer part and `decimals` zeros.
    fracDigits.assign(decimals, '0');
    value = std::fabs(value);
    if (value == 0 || !std::isfinite(value)) return;
    char buf[64];
    // Precision 14 gives one digit before the point and 14 after, the 15 significant digits;
    // 1234.5 becomes "1.23450000000000e+03".
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    std::string s(buf, res.ptr);
    const size_t e = s.find('e');
    // For 1234.5 the exponent is 3, so point is 4.
    int point = std::stoi(s.substr(e + 1)) + 1;  // digits before the decimal point
    std::string digits;
    for (size_t i = 0; i < e; ++i)
        if (s[i] != '.') digits += s[i];
    // keep is how many significant digits survive; 0.005 with 2 decimals has point -2 and keep 0,
    // so only the round-up decision is made, giving "0" and "01", that is 0.01.
    const int keep = point + decimals;
    // The first significant digit lies at least two places past the last kept place, so the value
    // rounds to zero.
    if (keep < 0) return;
    if (keep < static_cast<int>(digits.size())) {
        // Half away from zero, judged on the next rendered digit; the value is already
        // non-negative.
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[i] == '9') digits[i--] = '0';
            if (i >= 0)
                ++digits[i];
            else {
                digits.insert(digits.begin(), '1');
                ++point;
            }
        }
    }
    // digits now holds the significant digits starting at position `point`
    // from the decimal point.
    std::string all;  // integer and fraction digits, point after `point`
    if (point <= 0) {
        // Values below 1 get zeros between the point and the first significant digit: 0.05 with 3
        // decimals gives "050" as the fraction.
        all = std::string(-point, '0') + digits;
        point = 0;
    } else {
        all = digits;
    }
    // Fewer significant digits than places are padded with trailing zeros; 1e20 with 2 decimals
    // has 15 digits padded to 23.
    if (static_cast<int>(all.size()) < point + decimals) all.resize(point + decimals, '0');
    intDigits = all.substr(0, point);
    const size_t nz = intDigits.find_first_not_of('0');
    // An integer part with no non-zero digit becomes empty; callers that need a "0" add it
    // themselves.
    intDigits = nz == std::string::npos ? std::string() : intDigits.substr(nz);
    fracDigits = all.substr(point, decimals);
}

// Inserts sep after each digit that has a positive multiple of three digits to its right, so
// "1234567" becomes "1,234,567".
std::string Grouped(const std::string &digits, const char *sep)
{
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        out += digits[i];
        if (n - 1 - i > 0 && (n - 1 - i) % 3 == 0) out += sep;
    }
    return out;
}

// Splits at ";" outside quotes.
std::vector<std::string> Sections(const std::string &f)
{
    // Starting with one empty section means a format without ";" yields exactly one; quote
    // characters stay in the section text for FormatSection to interpret.
    std::vector<std::string> out(1);
    char quote = 0;
    for (char c : f) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            out.emplace_back();
            continue;
        }
        out.back() += c;
    }
    return out;
}

// Formats value by one section in two passes: the first counts integer and fraction placeholders
// and the exponent, and the second walks the section again, placing digits and copying literals.
// firstZero is the index of the first integer '0', decZeros the position of the last fraction '0',
// which sets the minimum fraction digits, and expZeros the minimum exponent digits.
std::string FormatSection(const std::string &f, double value, bool withSign)
{
    // Analyse the placeholders.
    int intPlaces = 0, firstZero = -1, decPlaces = 0, decZeros = 0, expZeros = 0;
    bool thousands = false, point = false, scientific = false, expPlus = false;
    char quote = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        const char c = f[i];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
        } else if ((c == 'E' || c == 'e') && i + 1 < f.size() &&
                   (f[i + 1] == '+' || f[i + 1] == '-') && !scientific) {
            scientific = true;
            expPlus = f[i + 1] == '+';
            size_t j = i + 2;
            while (j < f.size() && f[j] == '0') ++j, ++expZeros;
            i = j - 1;
        } else if (scientific) {
            continue;
        } else if (c == '0' || c == '#') {
            if (point) {
                ++decPlaces;
                if (c == '0') decZeros = decPlaces;
            } else {
                if (c == '0' && firstZero < 0) firstZero = intPlaces;
                ++intPlaces;
            }
        } else if (c == '.') {
            point = true;
        } else if (c == ',') {
            thousands = true;
        }
    }
    // A section with no digit placeholder yields its literal text with quotes removed, whatever
    // the value.
    if (intPlaces == 0 && decPlaces == 0) {
        // No placeholder at all: the literal text of the section.
        std::string out;
        quote = 0;
        for (char c : f) {
            if (quote) {
                if (c == quote)
                    quote = 0;
                else
                    out += c;
            } else if (c == '\'' || c == '"') {
                quote = c;
            } else {
                out += c;
            }
        }
        return out;
    }

    int exponent = 0;
    if (scientific && value != 0 && std::isfinite(value)) {
        // Scales so the mantissa has lead integer digits: 12345 with "0.00E+00" gives exponent 4
        // and 1.2345; with "00.0E+0" it gives exponent 3 and 12.345.
        const int lead = std::max(intPlaces, 1);
        exponent = static_cast<int>(std::floor(std::log10(std::fabs(value)))) - (lead - 1);
        double scaled = value / std::pow(10.0, exponent);
        std::string id, fd;
        DecimalDigits(scaled, decPlaces, id, fd);
        // Rounding can add an integer digit: 9.996 with "0.00E+00" rounds to "10", so the exponent
        // becomes 1 and the mantissa later rounds to 1.00.
        if (static_cast<int>(id.size()) > lead) {
            ++exponent;
            scaled = value / std::pow(10.0, exponent);
        }
        value = scaled;
    }
    std::string intDigits, fracDigits;
    DecimalDigits(value, decPlaces, intDigits, fracDigits);
    // Fraction digits past the last '0' placeholder drop trailing zeros, so "0.0#" shows 2.5 as
    // "2.5" and 2.25 as "2.25".
    while (static_cast<int>(fracDigits.size()) > decZeros && !fracDigits.empty() &&
           fracDigits.back() == '0')
        fracDigits.pop_back();
    // Digits from the first integer '0' placeholder onward are always shown: "#,##0" gives minInt
    // 1, so 0.4 prints "0".
    const int minInt = firstZero < 0 ? 0 : intPlaces - firstZero;
    if (static_cast<int>(intDigits.size()) < minInt)
        intDigits = std::string(minInt - intDigits.size(), '0') + intDigits;
    // Suppresses the minus sign when a negative value rounds to all zeros, so -0.004 with "0.00"
    // prints "0.00".
    const bool isZero = intDigits.find_first_not_of('0') == std::string::npos &&
                        fracDigits.find_first_not_of('0') == std::string::npos;

    // Distribute the digits over the placeholders.
    std::string out;
    // withSign is false when the negative section was chosen, leaving the sign to that section's
    // literals.
    if (withSign && value < 0 && !isZero) out += '-';
    const int nInt = static_cast<int>(intDigits.size());
    int intSeen = 0, decSeen = 0;
    bool afterPoint = false;
    bool exponentDone = false;
    quote = 0;
    // Separators are placed by each digit's distance from the right end, not by where ',' stands
    // in the pattern.
    auto emitInt = [&](int from, int to) {  // digits [from, to)
        for (int k = std::max(from, 0); k < to && k < nInt; ++k) {
            out += intDigits[k];
            if (thousands && nInt - 1 - k > 0 && (nInt - 1 - k) % 3 == 0) out += ',';
        }
    };
    for (size_t i = 0; i < f.size(); ++i) {
        const char c = f[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                out += c;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
        } else if (exponentDone) {
            out += c;  // placeholders after the exponent are plain text
        } else if ((c == 'E' || c == 'e') && scientific && i + 1 < f.size() &&
                   (f[i + 1] == '+' || f[i + 1] == '-')) {
            exponentDone = true;
            out += c;
            if (exponent < 0)
                out += '-';
            else if (expPlus)
                out += '+';
            std::string e = std::to_string(std::abs(exponent));
            if (static_cast<int>(e.size()) < std::min(expZeros, 4))
                e = std::string(std::min(expZeros, 4) - e.size(), '0') + e;
            out += e;
            size_t j = i + 2;
            while (j < f.size() && f[j] == '0') ++j;
            i = j - 1;
        } else if ((c == '0' || c == '#') && !afterPoint) {
            // Placeholder intSeen of intPlaces: right-aligned digit positions.
            const int pos = nInt - (intPlaces - intSeen);  // digit index for this placeholder
            if (intSeen == 0)
                emitInt(0, std::max(pos + 1, 0));
            else if (pos >= 0)
                emitInt(pos, pos + 1);
            ++intSeen;
        } else if ((c == '0' || c == '#') && afterPoint) {
            // Placeholders past the trimmed fraction digits emit nothing.
            if (decSeen < static_cast<int>(fracDigits.size())) out += fracDigits[decSeen];
            ++decSeen;
        } else if (c == '.') {
            // A pattern with no integer placeholder, such as ".00", still prints the integer
            // digits before the point, so 12.5 gives "12.50".
            if (!afterPoint && intPlaces == 0) emitInt(0, nInt);
            afterPoint = true;
            // The point is left out when every fraction digit was trimmed, so "#.##" prints 3 as
            // "3".
            if (!fracDigits.empty()) out += '.';
        } else if (c == ',') {
            // a flag, not a character of the result
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

// Empty formats and non-finite values go to FloatToText. A negative value uses a non-empty second
// section without a sign, zero uses a non-empty third section, and everything else uses the first:
// "0.00;(0.00)" prints -1.5 as "(1.50)".
QString FormatFloatText(const QString &format, double value)
{
    const std::string f = format.toStdString();
    if (f.empty()) return FloatToText(value);
    if (!std::isfinite(value)) return FloatToText(value);
    const std::vector<std::string> sections = Sections(f);
    std::string section = sections[0];
    bool withSign = true;
    if (value < 0 && sections.size() > 1 && !sections[1].empty()) {
        section = sections[1];
        withSign = false;
    } else if (value == 0 && sections.size() > 2 && !sections[2].empty()) {
        section = sections[2];
    }
    return QString::fromStdString(FormatSection(section, value, withSign));
}

// ---- FORMATDATETIME -------------------------------------------------------

namespace {

// Month runs 1 to 12 and is used as month-1 in the name tables; dow is used the same way, so dow 1
// is Sunday.
struct DateParts {
    int y, m, d, h, n, s, z, dow;
};

// word must be upper case; s is compared case-insensitively from i, and the result is false if s
// ends first.
bool StartsWithNoCase(const std::string &s, size_t i, const char *word)
{
    for (size_t k = 0; word[k]; ++k)
        if (i + k >= s.size() || std::toupper(static_cast<unsigned char>(s[i + k])) != word[k])
            return false;
    return true;
}

// True when an AM/PM, A/P or AMPM marker outside quotes appears anywhere after i; this puts the
// hour token before it on a 12-hour clock.
bool TwelveHourAhead(const std::string &f, size_t i)
{
    char quote = 0;
    for (; i < f.size(); ++i) {
        const char c = f[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (StartsWithNoCase(f, i, "AM/PM") || StartsWithNoCase(f, i, "A/P") ||
                   StartsWithNoCase(f, i, "AMPM")) {
            return true;
        }
    }
    return false;
}

std::string Two(int v)
{
    return v < 10 ? "0" + std::to_string(v) : std::to_string(v);
}

// Each run of the same letter is one token whose length picks its form; depth stops recursion past
// two levels of nested built-in patterns.
void AppendDateTime(std::string &out, const std::string &f, const DateParts &p, bool timeIsZero,
                    int depth)
{
    if (depth > 2) return;
    char last = 0;
    bool twelve = false;
    size_t i = 0;
    while (i < f.size()) {
        const char c = f[i];
        char token = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (token >= 'A' && token <= 'Z') {
            // An M run whose previous letter token was H means minutes, so "hh:mm" prints minutes
            // and "mm/dd" prints months.
            if (token == 'M' && last == 'H') token = 'N';
            last = token;
        }
        auto count = [&](char ch) {
            size_t n = 0;
            while (i + n < f.size() && std::toupper(static_cast<unsigned char>(f[i + n])) == ch)
                ++n;
            return n;
        };
        switch (token) {
        case 'Y': {
            const size_t n = count('Y');
            // One or two Y give a two-digit year; three or more give the full year.
            out += n <= 2 ? Two(p.y % 100) : std::to_string(p.y);
            i += n;
            break;
        }
        case 'M':
        case 'N': {
            // Counts the original letter, so a minute token that was converted from M measures the
            // run of Ms.
            const size_t n = count(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
            if (token == 'N') {
                out += n == 1 ? std::to_string(p.n) : Two(p.n);
            } else if (n == 1) {
                out += std::to_string(p.m);
            } else if (n == 2) {
                out += Two(p.m);
            } else if (n == 3) {
                // "mmm" gives the short month name; four or more Ms give the long name.
                out += kShortMonths[p.m - 1];
            } else {
                out += kLongMonths[p.m - 1];
            }
            i += n;
            break;
        }
        case 'D': {
            const size_t n = count('D');
            // d and dd give the day, ddd and dddd the day name, ddddd the short date, and six or
            // more the long date.
            if (n == 1)
                out += std::to_string(p.d);
            else if (n == 2)
                out += Two(p.d);
            else if (n == 3)
                out += kShortDays[p.dow - 1];
            else if (n == 4)
                out += kLongDays[p.dow - 1];
            else if (n == 5)
                AppendDateTime(out, kShortDateFormat, p, timeIsZero, depth + 1);
            else
                AppendDateTime(out, kLongDateFormat, p, timeIsZero, depth + 1);
            i += n;
            break;
        }
        case 'H': {
            const size_t n = count('H');
            // On a 12-hour clock hour 13 prints 1 and hour 0 prints 12.
            twelve = TwelveHourAhead(f, i + n);
            int h = p.h;
            if (twelve) {
                h %= 12;
                if (h == 0) h = 12;
            }
            out += n == 1 ? std::to_string(h) : Two(h);
            i += n;
            break;
        }
        case 'S': {
            const size_t n = count('S');
            out += n == 1 ? std::to_string(p.s) : Two(p.s);
            i += n;
            break;
        }
        case 'Z': {
            const size_t n = count('Z');
            std::string z = std::to_string(p.z);
            // Any run longer than one pads to three digits, so 7 ms prints "007" with "zzz".
            if (n > 1) z = std::string(3 - z.size(), '0') + z;
            out += z;
            i += n;
            break;
        }
        case 'T': {
            const size_t n = count('T');
            // A single t gives the short time "hh:nn"; two or more give the long time.
            AppendDateTime(out, n == 1 ? kShortTimeFormat : kLongTimeFormat, p, timeIsZero,
                           depth + 1);
            i += n;
            break;
        }
        case 'C': {
            // Prints the short date, adding the long time only when the time is not exactly
            // midnight; each 'c' is one token.
            AppendDateTime(out, kShortDateFormat, p, timeIsZero, depth + 1);
            if (!timeIsZero) {
                out += ' ';
                AppendDateTime(out, kLongTimeFormat, p, timeIsZero, depth + 1);
            }
            i += 1;
            break;
        }
        case 'A': {
            const bool pm = p.h >= 12;
            // For AM/PM and A/P a lower-case first letter gives lower-case output; AMPM is always
            // upper case, and any other A is copied as is.
            if (StartsWithNoCase(f, i, "AM/PM")) {
                const bool lower = f[i] == 'a';
                out += pm ? (lower ? "pm" : "PM") : (lower ? "am" : "AM");
                i += 5;
            } else if (StartsWithNoCase(f, i, "A/P")) {
                const bool lower = f[i] == 'a';
                out += pm ? (lower ? "p" : "P") : (lower ? "a" : "A");
                i += 3;
            } else if (StartsWithNoCase(f, i, "AMPM")) {
                out += pm ? "PM" : "AM";
                i += 4;
            } else {
                out += c;
                i += 1;
            }
            break;
        }
        case '/':
            out += '/';
            i += 1;
            break;
        case ':':
            out += ':';
            i += 1;
            break;
        case '\'':
        case '"': {
            // A quoted literal runs to the matching quote; an unclosed quote takes the rest of the
            // format.
            size_t j = f.find(c, i + 1);
            if (j == std::string::npos) j = f.size();
            out += f.substr(i + 1, j - i - 1);
            i = j + 1;
            break;
        }
        default:
            out += c;
            i += 1;
            break;
        }
    }
}

}  // namespace

QString FormatDateTimeText(const QString &format, double value)
{
    // The value is decoded once; an empty format behaves as "c".
    DateParts p{};
    DecodeDateTime(value, p.y, p.m, p.d, p.h, p.n, p.s, p.z);
    p.dow = DayOfWeek(value);
    const bool timeIsZero = p.h == 0 && p.n == 0 && p.s == 0 && p.z == 0;
    std::string out;
    const std::string f = format.isEmpty() ? std::string("c") : format.toStdString();
    AppendDateTime(out, f, p, timeIsZero, 0);
    return QString::fromStdString(out);
}

// ---- FORMAT ---------------------------------------------------------------

namespace {

[[noreturn]] void FormatError(const QString &format)
{
    throw EExpression(
        QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
}

// Rounds |v| through DecimalDigits and groups with ',' when asked; the minus is added only when a
// non-zero digit shows, so -0.001 with 2 decimals gives "0.00".
std::string FixedText(double v, int decimals, bool thousands)
{
    std::string id, fd;
    DecimalDigits(v, decimals, id, fd);
    if (id.empty()) id = "0";
    std::string out = thousands ? Grouped(id, ",") : id;
    if (decimals > 0) out += "." + fd;
    if (v < 0 && (id.find_first_not_of('0') != std::string::npos ||
                  fd.find_first_not_of('0') != std::string::npos))
        out = "-" + out;
    return out;
}

// Precision is clamped to 1..18 significant digits, with one integer digit and a signed exponent
// of at least three digits: 12345 with precision 3 gives "1.23E+004".
std::string ExponentText(double v, int precision)
{
    if (precision < 1) precision = 1;
    if (precision > 18) precision = 18;
    if (!std::isfinite(v)) return FloatToText(v).toStdString();
    int exponent = v == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(v))));
    std::string id, fd;
    double scaled = v == 0 ? 0 : v / std::pow(10.0, exponent);
    DecimalDigits(scaled, precision - 1, id, fd);
    // Rounding can carry into a second integer digit: 9.99 with precision 2 gives "10.0", so it is
    // redone with exponent 1 as "1.0E+001".
    if (id.size() > 1) {
        ++exponent;
        scaled = v / std::pow(10.0, exponent);
        DecimalDigits(scaled, precision - 1, id, fd);
    }
    if (id.empty()) id = "0";
    std::string out = v < 0 ? "-" : "";
    out += id;
    if (precision > 1) out += "." + fd;
    std::string e = std::to_string(std::abs(exponent));
    if (e.size() < 3) e = std::string(3 - e.size(), '0') + e;
    out += std::string("E") + (exponent < 0 ? "-" : "+") + e;
    return out;
}

}  // namespace

// Walks the format in UTF-16 code units, copying literals and turning "%%" into "%". Each
// specifier is [index ":"] ["-"] [width] ["." precision] type and takes one argument from next; a
// '*' takes width or precision from the next integer argument.
QString FormatText(const QString &format, const std::vector<TFormatArg> &args)
{
    const std::u16string f = format.toStdU16String();
    QString out;
    size_t next = 0;
    size_t i = 0;
    auto readNumber = [&](int &value) {
        bool any = false;
        value = 0;
        while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
            // Stops growing the value at 100000 but still consumes the digits, keeping it within
            // int range.
            if (value < 100000) value = value * 10 + (f[i] - '0');
            ++i;
            any = true;
        }
        return any;
    };
    while (i < f.size()) {
        if (f[i] != '%') {
            out += QChar(f[i++]);
            continue;
        }
        ++i;
        if (i >= f.size()) FormatError(format);
        if (f[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // [index ":"] ["-"] [width] ["." precision] type
        bool left = false;
        int width = -1, precision = -1;
        auto takeStarOrNumber = [&](int &target) {
            if (i < f.size() && f[i] == '*') {
                ++i;
                if (next >= args.size() || args[next].type != ttInteger) FormatError(format);
                target = args[next++].integer;
                return true;
            }
            return readNumber(target);
        };
        int first = 0;
        const bool hasFirst = takeStarOrNumber(first);
        // An index sets next, so later specifiers continue after that argument; a negative '*'
        // index counts as 0.
        if (hasFirst && i < f.size() && f[i] == ':') {
            next = static_cast<size_t>(std::max(first, 0));
            ++i;
            if (i < f.size() && f[i] == '-') left = true, ++i;
            if (!takeStarOrNumber(width)) width = -1;
        } else if (hasFirst) {
            width = first;
        } else {
            if (i < f.size() && f[i] == '-') left = true, ++i;
            if (!takeStarOrNumber(width)) width = -1;
        }
        if (i < f.size() && f[i] == '.') {
            ++i;
            // A '.' without digits or '*' means precision 0.
            if (!takeStarOrNumber(precision)) precision = 0;
        }
        if (i >= f.size()) FormatError(format);
        // Lower-case type letters are folded to upper case by subtracting 32.
        const char16_t type = f[i] >= 'a' && f[i] <= 'z' ? f[i] - 32 : f[i];
        ++i;
        if (next >= args.size()) FormatError(format);
        const TFormatArg &a = args[next++];
        std::string text;
        switch (type) {
        case 'D':
        case 'U':
        case 'X': {
            if (a.type != ttInteger) FormatError(format);
            std::string digits;
            bool negative = false;
            if (type == 'X') {
                char buf[16];
                // X and U convert the integer to unsigned 32 bits, so -1 prints as FFFFFFFF or
                // 4294967295.
                auto r = std::to_chars(buf, buf + 16, static_cast<uint32_t>(a.integer), 16);
                digits.assign(buf, r.ptr);
                for (auto &c : digits)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            } else if (type == 'U') {
                digits = std::to_string(static_cast<uint32_t>(a.integer));
            } else {
                negative = a.integer < 0;
                digits = std::to_string(std::llabs(static_cast<long long>(a.integer)));
            }
            // Zero-pads the digits to precision, up to 32; the sign goes in front, so "%.4d" with
            // -5 gives "-0005".
            if (precision > 0 && static_cast<int>(digits.size()) < precision && precision <= 32)
                digits = std::string(precision - digits.size(), '0') + digits;
            text = (negative ? "-" : "") + digits;
            break;
        }
        case 'E':
        case 'F':
        case 'G':
        case 'N':
        case 'M': {
            if (a.type != ttFloat) FormatError(format);
            const double v = a.number;
            if (type == 'E') {
                text = ExponentText(v, precision < 0 ? 15 : precision);
            } else if (type == 'G') {
                text = FloatToText(v).toStdString();
            } else if (!std::isfinite(v) || std::fabs(v) >= 1e18) {
                text = ExponentText(v, 15);
            } else if (type == 'M') {
                // M puts "$" before the grouped digits, with 2 decimals by default, and the minus
                // goes before the "$" only when a non-zero digit shows.
                text = "$" +
                       FixedText(std::fabs(v), precision < 0 ? 2 : std::min(precision, 18), true);
                if (v < 0 && text.find_first_of("123456789") != std::string::npos)
                    text = "-" + text;
            } else {
                // F and N default to 2 decimals with a cap of 18; only N groups thousands.
                text = FixedText(v, precision < 0 ? 2 : std::min(precision, 18), type == 'N');
            }
            break;
        }
        case 'S': {
            if (a.type != ttString) FormatError(format);
            QString s = a.text;
            // Precision truncates the string to that many UTF-16 code units.
            if (precision >= 0 && precision < s.size()) s = s.left(precision);
            text = s.toStdString();
            break;
        }
        default: FormatError(format);  // 'P' and unknown letters take none of the values
        }
        QString piece = QString::fromStdString(text);
        // Pads with spaces on the left, or on the right after '-'; widths above 4096 are ignored,
        // and width counts UTF-16 code units.
        if (width > piece.size() && width <= 4096) {
            const QString pad(width - piece.size(), ' ');
            piece = left ? piece + pad : pad + piece;
        }
        out += piece;
    }
    return out;
}
