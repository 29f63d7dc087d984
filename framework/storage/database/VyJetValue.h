// Values as Jet shows them: a whole number without decimals ("12", not
// "12.0"), other reals with up to 15 significant digits and "." whatever
// the locale, null as empty text.
#pragma once

#include <QString>
#include <QVariant>

QString JetNumberText(double Value);
QString JetDisplayText(const QVariant &Value);
