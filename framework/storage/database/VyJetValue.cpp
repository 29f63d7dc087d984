/*
 * JetNumberText writes whole values under 1e15 as integers and other reals with 15 significant
 * digits in upper case ('1.5E+20'); JetDisplayText sends reals through it, booleans to -1 or 0,
 * and blobs and nulls to empty text.
 */
#include "framework/storage/database/VyJetValue.h"

#include <cmath>

QString JetNumberText(double Value)
{
    if (std::isfinite(Value) && Value == std::trunc(Value) && std::fabs(Value) < 1e15)
        return QString::number(static_cast<long long>(Value));
    QString text = QString::number(Value, 'g', 15);
    return text.toUpper();
}

QString JetDisplayText(const QVariant &Value)
{
    if (!Value.isValid() || Value.isNull()) return QString();
    switch (Value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return JetNumberText(Value.toDouble());
    case QMetaType::Bool: return Value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case QMetaType::QByteArray: return QString();
    default: return Value.toString();
    }
}
