// Dates of attribute tables: day numbers counting from 30 December 1899
// (day 0), stored in a table as the eight-character text "yyyymmdd".
#pragma once

#include <QString>

// The "yyyymmdd" text of a day number (its fractional part is dropped);
// empty for day 0, the blank date, and for a date outside years 1..9999.
QString DayNumberToDateText(double day);

// The day number of a "yyyymmdd" text after trailing blanks are dropped;
// 0 for another length, "00000000", non-digits or an invalid date.
double DateTextToDayNumber(const QString &text);
