// The common window functions of the application: the window registry
// test, the message panel of the status bar, the digit-only key filter,
// rounding to two decimals, station numbers and two-digit codes.
#pragma once

#include <QChar>
#include <QString>

class QWidget;

inline constexpr const char *SDigitsOnly = "0이상의 정수를 입력해 주세요..";

// True when a top-level window carries the name (object name), compared
// after upper-casing both.
bool IsFormCreated(const QString &Name);
// That window, or none.
QWidget *FindForm(const QString &Name);

// Writes the message panel of the main window's status bar (empty clears
// it); nothing without a main window.
void SetStatusText(const QString &Text);

// Key-press filter of edit boxes: any key but backspace and 0..9 becomes
// the null character and the message above is shown.
void DigitKeyFilter(QChar &Key);

// Value formatted in fixed notation with Precision significant digits and
// Digits decimals ("." as decimal point); a value with more integer digits
// than Precision is written in exponent form ("1.23457E+006").
QString FormatFixed(double Value, int Precision, int Digits);
// Value with two decimals and six significant digits at most.
double RoundTo2(double X);
// "" -> "00", "7" -> "07"; two characters or more unchanged.
QString PadTwoDigits(const QString &Code);

// Low and High of a station range given as texts (either may be empty, not
// both); Out := High. Raises std::invalid_argument for a text that is not
// a number.
void OrderStationRange(const QString &StartText, const QString &EndText, double &Out, double &Low,
                       double &High);
// MaxStation := the largest station number BON of the river's HYD_PLAN
// rows (0 when none); true when MaxStation >= Number.
bool StationWithinPlan(double Number, int &MaxStation, const QString &RiverCode);
