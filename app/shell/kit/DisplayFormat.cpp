/*
 * Turns database values into display text for a TDisplayFormat. Numbers go through FormatNumber,
 * which formats in the C locale and then inserts the separators itself. Dates are accepted in four
 * layouts and all printed as yyyy-MM-dd. Text, and any value that does not parse, falls back to
 * JetDisplayText.
 */
#include "app/shell/kit/DisplayFormat.h"

#include <QDate>
#include <QLocale>

#include <cmath>

#include "framework/storage/database/VyJetValue.h"

namespace {

bool AsNumber(const QVariant &v, double &out)
{
    bool ok = false;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    // Only int, long long, double and string values count as numbers, and infinite or NaN doubles
    // are refused so they fall back to Jet text. Strings are trimmed and parsed in the C locale,
    // so "1,5" fails.
    case QMetaType::Double: out = v.toDouble(&ok); return ok && std::isfinite(out);
    case QMetaType::QString: out = QLocale::c().toDouble(v.toString().trimmed(), &ok); return ok;
    default: return false;
    }
}

}  // namespace

QString FormatNumber(double Value, int Decimals, bool Thousands)
{
    QString text =
        Decimals < 0 ? JetNumberText(Value) : QLocale::c().toString(Value, 'f', Decimals);
    // Catches a sign followed only by zeros and points: -0.004 with 2 decimals formats as "-0.00"
    // and is shown as "0.00".
    if (text.startsWith(u'-') && text.count(u'0') + text.count(u'.') == text.size() - 1)
        text.remove(0, 1);  // "-0.00" shows as "0.00"
    if (!Thousands) return text;
    const bool negative = text.startsWith(u'-');
    // The sign is removed first so no comma can land right after it.
    if (negative) text.remove(0, 1);
    qsizetype point = text.indexOf(u'.');
    if (point < 0) point = text.size();
    // Commas go in from the right of the integer part leftward, and each insert leaves the earlier
    // positions unmoved. For "1234567.89" the point is at 7, so a comma goes in at 4 and then at
    // 1, giving "1,234,567.89".
    for (qsizetype at = point - 3; at > 0; at -= 3) text.insert(at, u',');
    return negative ? u'-' + text : text;
}

QString FormatValue(const QVariant &Value, const TDisplayFormat &Format)
{
    if (Value.isNull()) return {};
    switch (Format.Kind) {
    case TDisplayKind::Text: break;
    case TDisplayKind::Number: {
        double d = 0;
        if (!AsNumber(Value, d)) break;
        if (Format.BlankZero && d == 0) return {};
        return FormatNumber(d, Format.Decimals, Format.Thousands);
    }
    case TDisplayKind::Date: {
        const QString text = Value.toString().trimmed();
        for (const char *form : {"yyyy-MM-dd", "yyyy.MM.dd", "yyyy/MM/dd", "yyyyMMdd"}) {
            // Only the first ten characters are parsed, so any time part after a date is ignored.
            const QDate d = QDate::fromString(text.left(10), QLatin1String(form));
            if (d.isValid()) return d.toString(QStringLiteral("yyyy-MM-dd"));
        }
        break;
    }
    }
    return JetDisplayText(Value);
}
