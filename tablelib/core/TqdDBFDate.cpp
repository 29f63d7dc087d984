/*
 * Converts between calendar dates, Julian day numbers and the text forms of dates. Every
 * conversion goes through daysFromCivil and civilFromDays, which count days from 1970-01-01 and
 * are shifted by UnixEpochJulian. DTOC walks the display format, which updateDisplayFormat
 * rebuilds when the short format or the century flag changes. CTOD reads either the stored
 * eight-digit form or numbers in the order that the short format gives. QdDate holds the one
 * shared converter whose settings both rely on.
 */
#include "tablelib/core/TqdDBFDate.h"

#include "tablelib/core/CorvelErrors.h"

#include <cctype>
#include <chrono>
#include <ctime>

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // Years start in March so the leap day falls last. For (1970, 1, 1) the values are y 1969, era
    // 4, yoe 369, doy 306 and doe 135080, giving 584388 + 135080 - 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

TqdYMD civilFromDays(int64_t z)
{
    z += 719468;
    // The era is floored for negative z, so doe stays within one era before the epoch too.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March, so mp 10 and 11 are January and February; the year then gains
    // one.
    const unsigned m = mp + (mp < 10 ? 3 : -9);
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// Julian day number of 1970-01-01.
constexpr int64_t UnixEpochJulian = 2440588;

const char *const MonthShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char *const MonthLong[] = {"January",   "February", "March",    "April",
                                 "May",       "June",     "July",     "August",
                                 "September", "October",  "November", "December"};
const char *const DayShort[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char *const DayLong[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                               "Thursday", "Friday", "Saturday"};

std::string padded(int value, int width)
{
    // The sign goes in front of the zero padding, so -5 at width 4 gives "-0005".
    std::string s = std::to_string(value < 0 ? -value : value);
    while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
    return value < 0 ? "-" + s : s;
}

[[noreturn]] void notADate(std::string_view text)
{
    throw EqdConvertError("'" + std::string(text) + "' is not a valid date");
}

}  // namespace

bool TqdDBFDate::IsValidDate(int year, int month, int day)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int len = lengths[month - 1];
    // Gregorian leap rule: February of 1900 has 28 days and February of 2000 has 29.
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) len = 29;
    return day <= len;
}

int32_t TqdDBFDate::DateToJulian(int year, int month, int day)
{
    return static_cast<int32_t>(
        daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
        UnixEpochJulian);
}

TqdYMD TqdDBFDate::JulianToDate(int32_t j) const
{
    return civilFromDays(static_cast<int64_t>(j) - UnixEpochJulian);
}

int32_t TqdDBFDate::Today() const
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DateToJulian(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

int TqdDBFDate::DayOfWeek(int32_t j) const
{
    // Worked: 2440588 gives 2440589 mod 7 = 4, plus 1 = 5, which is Thursday.
    if (j <= 0) return 0;
    // Julian day 0 was a Monday; (j + 1) mod 7 is 0 for Sunday.
    return static_cast<int>((static_cast<int64_t>(j) + 1) % 7) + 1;
}

std::string TqdDBFDate::DTOS(int32_t j) const
{
    // A blank date is eight spaces, the width of the stored form.
    if (j <= 0) return std::string(8, ' ');
    const TqdYMD d = JulianToDate(j);
    return padded(d.year, 4) + padded(d.month, 2) + padded(d.day, 2);
}

void TqdDBFDate::updateDisplayFormat()
{
    std::string f = m_shortFormat;
    for (char &c : f) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A Y is inserted before the first Y until four stand together, so "yy/MM/dd" becomes
    // "YYYY/MM/DD". A format without any Y is left as it is.
    if (m_century && f.find('Y') != std::string::npos) {
        while (f.find("YYYY") == std::string::npos) f.insert(f.find('Y'), "Y");
    }
    m_displayFormat = std::move(f);
}

std::string TqdDBFDate::DTOC(int32_t j) const
{
    const std::string &f = m_displayFormat;
    if (j <= 0) return std::string(f.size(), ' ');
    const TqdYMD d = JulianToDate(j);
    std::string out;
    for (size_t i = 0; i < f.size();) {
        const char c = f[i];
        // Each run of one repeated letter is one field. One or two Ys give a two-digit year, and
        // more give four digits. For M and D, runs of 1, 2, 3 and 4+ give the number, the padded
        // number, the short name and the long name; D takes its names from the weekday.
        size_t run = 1;
        while (i + run < f.size() && f[i + run] == c) ++run;
        if (c == 'Y') {
            out += run <= 2 ? padded(d.year % 100, 2) : padded(d.year, 4);
        } else if (c == 'M') {
            if (run == 1)
                out += std::to_string(d.month);
            else if (run == 2)
                out += padded(d.month, 2);
            else if (run == 3)
                out += MonthShort[d.month - 1];
            else
                out += MonthLong[d.month - 1];
        } else if (c == 'D') {
            const int dow = DayOfWeek(j) - 1;
            if (run == 1)
                out += std::to_string(d.day);
            else if (run == 2)
                out += padded(d.day, 2);
            else if (run == 3)
                out += DayShort[dow];
            else
                out += DayLong[dow];
        } else {
            // Any other run, separators included, is copied literally.
            out.append(run, c);
        }
        i += run;
    }
    return out;
}

int32_t TqdDBFDate::CTOD(std::string_view text) const
{
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.remove_suffix(1);
    if (text.empty() || text == "00000000") return 0;

    bool allDigits = text.size() == 8;
    for (char c : text) allDigits = allDigits && c >= '0' && c <= '9';
    if (allDigits) {
        const auto num = [&](size_t pos, size_t len) {
            int v = 0;
            for (size_t i = pos; i < pos + len; ++i) v = v * 10 + (text[i] - '0');
            return v;
        };
        const int y = num(0, 4), m = num(4, 2), d = num(6, 2);
        // An eight-digit text that is no calendar date yields PlatformOffset instead of raising.
        if (!IsValidDate(y, m, d)) return PlatformOffset;
        return DateToJulian(y, m, d);
    }

    // Read with the short date format: the order of year, month and day as
    // the format names them, numbers separated by any non-digit.
    std::string order;
    for (char c : m_shortFormat) {
        const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if ((u == 'Y' || u == 'M' || u == 'D') && order.find(u) == std::string::npos) order += u;
    }
    // A format that names fewer than three fields falls back to year, month, day.
    if (order.size() != 3) order = "YMD";

    size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    int values[3] = {0, 0, 0};
    int digitsOf[3] = {0, 0, 0};
    int count = 0;
    while (pos < text.size()) {
        // A fourth number makes the text invalid, and each number may hold at most four digits.
        if (count == 3) notADate(text);
        int v = 0, digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            if (digits >= 4) notADate(text);
            v = v * 10 + (text[pos] - '0');
            ++digits;
            ++pos;
        }
        if (digits == 0) notADate(text);
        values[count] = v;
        digitsOf[count] = digits;
        ++count;
        if (pos < text.size()) {
            const char sep = text[pos];
            // A separator is one non-digit other than a space, optionally followed by spaces: "5 .
            // 3" fails but "5. 3" reads.
            if ((sep >= '0' && sep <= '9') || sep == ' ') notADate(text);
            ++pos;
            while (pos < text.size() && text[pos] == ' ') ++pos;
            if (pos >= text.size()) break;  // a trailing separator is allowed
        }
    }
    if (count < 2) notADate(text);

    int y = 0, m = 0, d = 0;
    int yearDigits = 4;
    if (count == 2) {
        // Day and month only: the current year.
        y = JulianToDate(Today()).year;
        // The two numbers fill month and day in the format's order, skipping the year.
        int k = 0;
        for (char c : order) {
            if (c == 'Y') continue;
            (c == 'M' ? m : d) = values[k++];
        }
    } else {
        for (int k = 0; k < 3; ++k) {
            if (order[k] == 'Y') {
                y = values[k];
                yearDigits = digitsOf[k];
            } else if (order[k] == 'M') {
                m = values[k];
            } else {
                d = values[k];
            }
        }
    }
    // Only a three-number text reaches here with one or two year digits. A three-digit year such
    // as 999 is kept as written.
    if (yearDigits <= 2) {
        // Two-digit years: the century that brings the year within 50 years
        // of the current one.
        const int current = JulianToDate(Today()).year;
        // With a current year of 2030, 85 gives 2085, which is above 2080, so the year becomes
        // 1985; 80 gives 2080 and stays.
        int full = (current / 100) * 100 + y;
        if (full > current + 50)
            full -= 100;
        else if (full <= current - 50)
            full += 100;
        y = full;
    }
    if (!IsValidDate(y, m, d)) notADate(text);
    return DateToJulian(y, m, d);
}

TqdDBFDate &QdDate()
{
    // Built once on first use; its format settings are shared by every caller.
    static TqdDBFDate converter;
    return converter;
}
