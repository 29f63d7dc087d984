// Format masks of report fields, in the forms' own notation:
//   numbers  "#,##0" (thousands separators), "0.00", "#,##0.0##" (two to
//            three decimals), with literal text before and after ("#,##0 M");
//   dates    "yyyy-mm-dd", "yyyy. m. d.", "yyyy년 mm월 dd일", "hh:nn:ss"
//            (mm after hh means minutes; text in quotes is literal).
// Numbers are written with "." and "," whatever the machine's locale.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// The value as the field prints it: null prints nothing; without a mask a
// number prints in its shortest form and a date as "yyyy-mm-dd"; a text
// that is no number (or no date) prints as it stands whatever the mask.
QString VyFormatReportValue(const QVariant &value, const QString &mask);

// A number through a number mask.
QString VyFormatNumber(double value, const QString &mask);

// A date and time through a date mask.
QString VyFormatDateTime(const QDateTime &value, const QString &mask);
