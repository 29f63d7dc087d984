/*
 * Reads projection parameters from PROJ-style name=value lines by case-insensitive name and turns
 * their texts into integers, floats, flags and angles. TVyProjectParam holds a reference to the
 * TVyGeoConvert that owns it and looks each value up again in that object's current list, so edits
 * to the list show in the next read. DMSToRadians parses degree, minute and second texts into
 * radians.
 */
#include "framework/storage/projection/VyProjectParam.h"

#include "framework/model/core/VyErrors.h"

#include <cmath>
#include <numbers>

namespace {

// Rejects texts that parse to infinity or NaN, as well as those that do not parse at all.
bool IsNumber(const QString &text, double &value)
{
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

}  // namespace

QString ParamValue(const QStringList &lines, const QString &name)
{
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        // A line without '=' is all key, so "south" matches the name south with an empty value,
        // and " Zone = 52 " gives 52 for zone.
        const QString key = (eq < 0 ? line : line.left(eq)).trimmed();
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return eq < 0 ? QString() : line.mid(eq + 1).trimmed();
    }
    return {};
}

bool HasParam(const QStringList &lines, const QString &name)
{
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if ((eq < 0 ? line : line.left(eq)).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

TVyGeoConvert::TVyGeoConvert()
    : params_{QStringLiteral("units=m"), QStringLiteral("ellps=WGS84"), QStringLiteral("proj=utm"),
              QStringLiteral("zone=12")},
      param_(std::make_unique<TVyProjectParam>(*this))
{}

QString TVyProjectParam::Value(const QString &name) const
{
    return ParamValue(convert_.Params(), name);
}

bool TVyProjectParam::IsDefined(const QString &name) const
{
    // A parameter line without '=' counts as not defined here, although HasParam finds it.
    return !Value(name).isEmpty();
}

int TVyProjectParam::AsInteger(const QString &name) const
{
    const QString value = Value(name);
    if (value.isEmpty()) return 0;
    bool ok = false;
    // "12" gives 12, while "12a" or "1.5" raises.
    const int result = value.toLower().toInt(&ok);
    if (!ok)
        throw EVyError(
            QStringLiteral("'%1' is not a valid integer value").arg(value).toStdString());
    return result;
}

double TVyProjectParam::AsFloat(const QString &name) const
{
    double result = 0;
    return IsNumber(Value(name), result) ? result : 0;
}

bool TVyProjectParam::AsBoolean(const QString &name) const
{
    // Only "t" or "T" is true; "true" is false.
    return Value(name).compare(QStringLiteral("t"), Qt::CaseInsensitive) == 0;
}

double TVyProjectParam::AsAngle(const QString &name) const
{
    const QString value = Value(name);
    return value.isEmpty() ? 0 : DMSToRadians(value);
}

double DMSToRadians(const QString &input)
{
    constexpr double pi = std::numbers::pi;
    const QString text = input.trimmed().toUpper();
    if (text.isEmpty()) return 0;
    double number = 0;
    // A bare number has neither minutes nor seconds: it is degrees.
    if (IsNumber(text, number)) return number * pi / 180.0;
    // "1.5R" gives 1.5 radians unchanged.
    if (text.size() > 1 && text.endsWith(u'R') && IsNumber(text.chopped(1), number)) return number;

    qsizetype pos = 0;
    bool negative = false;
    if (text[0] == u'+' || text[0] == u'-') {
        negative = text[0] == u'-';
        pos = 1;
    }
    double sum = 0;
    char lastMarker = 0;
    QString field;
    // Each marker closes the field before it. For "10D30'N", the loop adds 10 degrees at D and 30
    // minutes at the apostrophe, and leaves "N" as the tail.
    for (; pos < text.size(); ++pos) {
        const QChar c = text[pos];
        double unit = 0;
        if (c == u'D')
            unit = pi / 180.0;
        else if (c == u'\'')
            unit = pi / 10800.0;
        else if (c == u'"')
            unit = pi / (180.0 * 3600.0);
        if (unit == 0) {
            field += c;
            continue;
        }
        double value = 0;
        IsNumber(field.trimmed(), value);
        sum += value * unit;
        lastMarker = char(c.unicode());
        field.clear();
    }
    QString tail = field.trimmed();
    if (!tail.isEmpty()) {
        const QChar hemisphere = tail.back();
        // A hemisphere letter overrides a leading sign: "-10N" is positive and "10S" is negative.
        if (hemisphere == u'N' || hemisphere == u'E' || hemisphere == u'S' || hemisphere == u'W') {
            negative = hemisphere == u'S' || hemisphere == u'W';
            tail.chop(1);
            tail = tail.trimmed();
        }
    }
    if (!tail.isEmpty()) {
        double value = 0;
        IsNumber(tail, value);
        // A trailing number without a marker takes the unit below the last marker, so "45D30" is
        // 45.5 degrees. After a seconds marker, such a number adds nothing.
        if (lastMarker == 0)
            sum += value * pi / 180.0;
        else if (lastMarker == 'D')
            sum += value * pi / 10800.0;
        else if (lastMarker == '\'')
            sum += value * pi / (180.0 * 3600.0);
    }
    return negative ? -sum : sum;
}
