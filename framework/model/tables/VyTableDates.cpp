/*
 * Converts between day numbers from 30 December 1899 and "yyyymmdd" text through day counts from
 * 1970-01-01 on the proleptic Gregorian calendar.
 */
#include "framework/model/tables/VyTableDates.h"

#include <cmath>
#include <cstdint>

namespace {
// Days from 1970-01-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d)
{
    // Counts years from March so that the leap day ends the year; 1970-01-01 gives y 1969, era 4,
    // yoe 369, doy 306, doe 135080, and 584388 + 135080 - 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t &y, int64_t &m, int64_t &d)
{
    // The inverse: 400-year eras of 146097 days, then the year of the era and the March-based day
    // and month.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y = yoe + era * 400 + (m <= 2);
}

// Day 0 (30 December 1899) counted from 1970-01-01.
const int64_t kDayZero = DaysFromCivil(1899, 12, 30);
}  // namespace

QString DayNumberToDateText(double day)
{
    // The 3e6 bound keeps floor() within int64_t before the 1..9999 year check; day 1.75 floors to
    // 1, which gives "18991231".
    if (!std::isfinite(day) || day == 0 || std::fabs(day) > 3e6) return {};
    int64_t y = 0, m = 0, d = 0;
    CivilFromDays(int64_t(std::floor(day)) + kDayZero, y, m, d);
    if (y < 1 || y > 9999) return {};
    return QStringLiteral("%1%2%3")
        .arg(y, 4, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(d, 2, 10, QLatin1Char('0'));
}

double DateTextToDayNumber(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == QLatin1Char(' ')) --n;
    // Only exactly eight characters count; "18991230", which is day 0, reads back as the blank
    // date.
    if (n != 8) return 0;
    int digits[8];
    for (int i = 0; i < 8; ++i) {
        const QChar c = text[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
        digits[i] = c.unicode() - '0';
    }
    const int y = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    const int m = digits[4] * 10 + digits[5];
    const int d = digits[6] * 10 + digits[7];
    if (y == 0 && m == 0 && d == 0) return 0;
    if (y < 1 || m < 1 || m > 12 || d < 1) return 0;
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // Years divisible by 100 but not by 400 keep February at 28 days.
    if (d > kDays[m - 1] + (m == 2 && leap ? 1 : 0)) return 0;
    return double(DaysFromCivil(y, m, d) - kDayZero);
}
