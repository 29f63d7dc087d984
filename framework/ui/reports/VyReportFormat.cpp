/*
 * Turns row values into report text through masks. A number mask is a body of #, 0, comma and dot
 * with literal text before and after it. A date mask is made of y, m, d, h, n and s runs with
 * quoted literals. VyFormatReportValue is the entry point: it chooses the no-mask defaults, the
 * date path (AsDateTime, then VyFormatDateTime) or the number path (VyFormatNumber), and falls
 * back to the value's plain string when conversion fails. No state is kept between calls.
 */
#include "framework/ui/reports/VyReportFormat.h"

#include <cmath>

namespace {

bool IsNumberMaskChar(QChar c)
{
    return c == u'#' || c == u'0' || c == u',' || c == u'.';
}

bool IsDateMask(const QString &mask)
{
    bool quoted = false;
    for (QChar c : mask) {
        // Either quote character toggles quoting, and letters inside quotes never make a mask a
        // date mask.
        if (c == u'"' || c == u'\'') quoted = !quoted;
        if (quoted) continue;
        const QChar l = c.toLower();
        // A number mask with a unit, such as "#,##0 m", also answers true here;
        // VyFormatReportValue then still takes the number path because the mask holds # or 0.
        if (l == u'y' || l == u'd' || l == u'h' || l == u'n' || l == u's' || l == u'm') return true;
    }
    return false;
}

QString GroupThousands(const QString &digits)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes before every digit whose distance from the end is a multiple of three:
        // "1234567" (n 7) gets commas before i 1 and i 4, giving "1,234,567".
        if (i > 0 && (n - i) % 3 == 0) out += u',';
        out += digits[i];
    }
    return out;
}

QDateTime AsDateTime(const QVariant &value, bool &ok)
{
    ok = true;
    switch (value.typeId()) {
    case QMetaType::QDateTime: return value.toDateTime();
    case QMetaType::QDate: return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QTime: return QDateTime(QDate(1899, 12, 30), value.toTime());
    default: break;
    }
    // Other types are parsed from their trimmed text. The formats are tried in order, first with a
    // time part and then as a date alone at midnight.
    const QString text = value.toString().trimmed();
    for (const char *f :
         {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd", "yyyy/MM/dd", "yyyy.MM.dd"}) {
        const QString format = QString::fromLatin1(f);
        QDateTime d = QDateTime::fromString(text, format);
        if (!d.isValid()) d = QDateTime(QDate::fromString(text, format), QTime(0, 0));
        if (d.isValid()) return d;
    }
    // When no format matches, the result is a null QDateTime with ok false, and callers then print
    // the value's own string.
    ok = false;
    return {};
}

QString ShortestNumber(double v)
{
    // Whole numbers below 1e15 print with no point or exponent (1520.0 gives "1520"); other
    // numbers get up to 15 significant digits (1520.5 gives "1520.5").
    if (v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}

}  // namespace

QString VyFormatNumber(double value, const QString &mask)
{
    int first = -1, last = -1;
    for (int i = 0; i < mask.size(); ++i)
        if (IsNumberMaskChar(mask[i]) && !(mask[i] == u'.' && first < 0)) {
            if (first < 0) first = i;
            last = i;
        }
    // A mask with no number characters is returned unchanged as the text.
    if (first < 0) return mask;
    const QString prefix = mask.left(first);
    const QString suffix = mask.mid(last + 1);
    const QString body = mask.mid(first, last - first + 1);
    const int dot = int(body.indexOf(u'.'));
    const QString intPart = dot < 0 ? body : body.left(dot);
    const QString fracPart = dot < 0 ? QString() : body.mid(dot + 1);
    const bool thousands = intPart.contains(u',');
    const int minInt = int(intPart.count(u'0'));
    const int minFrac = int(fracPart.count(u'0'));
    const int maxFrac = minFrac + int(fracPart.count(u'#'));

    const bool negative = value < 0;
    // Example: -1234.5 through "#,##0.0#" gives minInt 1, minFrac 1 and maxFrac 2; the text
    // "1234.50" splits into "1234" and "50", the fraction trims to "5", and grouping with the sign
    // gives "-1,234.5".
    QString text = QString::number(std::fabs(value), 'f', maxFrac);
    QString whole = text, fraction;
    if (const int d = int(text.indexOf(u'.')); d >= 0) {
        whole = text.left(d);
        fraction = text.mid(d + 1);
    }
    while (fraction.size() > minFrac && fraction.endsWith(u'0')) fraction.chop(1);
    // With no 0 in the integer part, a lone zero is dropped, so 0.5 through "#.##" gives ".5".
    if (whole == u"0" && minInt == 0) whole.clear();
    while (whole.size() < minInt) whole.prepend(u'0');
    if (thousands) whole = GroupThousands(whole);
    QString number = whole;
    if (!fraction.isEmpty()) number += u'.' + fraction;
    // This covers the case where both parts came out empty, e.g. 0 through "#.##".
    if (number.isEmpty()) number = QStringLiteral("0");
    bool allZero = true;
    // The sign is dropped when every printed digit is zero, so -0.001 through "0.00" gives "0.00".
    for (QChar c : number) allZero = allZero && (c == u'0' || c == u'.' || c == u',');
    return prefix + (negative && !allZero ? QStringLiteral("-") : QString()) + number + suffix;
}

QString VyFormatDateTime(const QDateTime &value, const QString &mask)
{
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    // An m run means minutes only when it follows an hour run. Literals do not clear afterHour, so
    // "hh:mm" prints minutes; only an m run resets it.
    bool afterHour = false;
    int i = 0;
    const int n = int(mask.size());
    auto run = [&](QChar c) {
        int k = i;
        while (k < n && mask[k].toLower() == c) ++k;
        return k - i;
    };
    while (i < n) {
        const QChar c = mask[i];
        const QChar l = c.toLower();
        if (c == u'"' || c == u'\'') {
            // Quoted text is copied without its quotes, and an unclosed quote takes the rest of
            // the mask as literal text.
            const int end = int(mask.indexOf(c, i + 1));
            out += mask.mid(i + 1, (end < 0 ? n : end) - i - 1);
            i = end < 0 ? n : end + 1;
            continue;
        }
        const int len = (l == u'y' || l == u'm' || l == u'd' || l == u'h' || l == u'n' || l == u's')
                            ? run(l)
                            : 0;
        auto pad = [&](int v, int width) { return QString::number(v).rightJustified(width, u'0'); };
        if (l == u'y') {
            // One or two y print the last two digits of the year; three or more print it padded to
            // four.
            out += len <= 2 ? pad(d.year() % 100, 2) : pad(d.year(), 4);
        } else if (l == u'm') {
            const int v = afterHour ? t.minute() : d.month();
            // A run of two or more letters pads to two digits and a single letter prints unpadded,
            // so "dd" gives 05 and "d" gives 5 on the fifth.
            out += len >= 2 ? pad(v, 2) : QString::number(v);
            afterHour = false;
        } else if (l == u'd') {
            out += len >= 2 ? pad(d.day(), 2) : QString::number(d.day());
        } else if (l == u'h') {
            out += len >= 2 ? pad(t.hour(), 2) : QString::number(t.hour());
            afterHour = true;
        } else if (l == u'n') {
            out += len >= 2 ? pad(t.minute(), 2) : QString::number(t.minute());
        } else if (l == u's') {
            out += len >= 2 ? pad(t.second(), 2) : QString::number(t.second());
        } else {
            out += c;
            ++i;
            continue;
        }
        i += len;
    }
    return out;
}

QString VyFormatReportValue(const QVariant &value, const QString &mask)
{
    // An invalid or null value prints as empty text whatever the mask.
    if (!value.isValid() || value.isNull()) return {};
    const int type = value.typeId();
    const bool isDate =
        type == QMetaType::QDate || type == QMetaType::QDateTime || type == QMetaType::QTime;
    if (mask.isEmpty()) {
        if (isDate) {
            bool ok = false;
            // ok is not checked, because date-typed values always convert through AsDateTime's
            // switch.
            return VyFormatDateTime(AsDateTime(value, ok), type == QMetaType::QTime
                                                               ? QStringLiteral("hh:nn:ss")
                                                               : QStringLiteral("yyyy-mm-dd"));
        }
        if (type == QMetaType::Double || type == QMetaType::Float)
            return ShortestNumber(value.toDouble());
        return value.toString();
    }
    bool numberMask = false;
    for (QChar c : mask) numberMask = numberMask || c == u'#' || c == u'0';
    // A date mask wins for date values, or for any value when the mask has no # or 0, so
    // "yyyy-mm-dd" on a text column parses that text.
    if (IsDateMask(mask) && (isDate || !numberMask)) {
        bool ok = false;
        const QDateTime dt = AsDateTime(value, ok);
        return ok ? VyFormatDateTime(dt, mask) : value.toString();
    }
    bool ok = false;
    const double v =
        type == QMetaType::QString ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
    if (!ok) return value.toString();
    return VyFormatNumber(v, mask);
}
