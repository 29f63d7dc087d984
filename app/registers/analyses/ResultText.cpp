/*
 * Formats result numbers through the C locale, so the user's locale never changes the decimal
 * point or grouping.
 */
#include "app/registers/analyses/ResultText.h"

#include <QLocale>

#include <cmath>

QString TwoDecimals(double Value)
{
    if (!std::isfinite(Value)) return QStringLiteral("0.00");
    const double r = std::round(Value * 100.0) / 100.0;
    // A zero result is written as 0.0, so -0.004 gives "0.00", not "-0.00".
    return QString::number(r == 0 ? 0.0 : r, 'f', 2);
}

QString WholeArea(double Value)
{
    if (!std::isfinite(Value)) return QStringLiteral("0");
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::DefaultNumberOptions);  // the C locale omits the separator
    const double r = std::round(Value);
    return c.toString(static_cast<qlonglong>(r == 0 ? 0 : r));
}
