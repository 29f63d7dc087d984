/*
 * Holds the shell's shared helpers. They find top-level windows by object name, write the status
 * panel, filter digit keys, format and round numbers in a fixed style, pad codes and handle
 * station numbers. FormatFixed does its rounding on decimal digits, and RoundTo2 parses its text
 * back, so the rounded value matches what is shown. StationWithinPlan queries through the data
 * module's shared temporary query, so it closes whatever that query held.
 */
#include "app/shell/common/CommonFunctions.h"

#include <QApplication>
#include <QWidget>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "app/shell/database/DM.h"
#include "app/shell/main/FrmMain.h"
#include "framework/model/system/VyDialogs.h"

// Returns the first match in topLevelWidgets order; the upper-casing makes "FRMPATH" find
// "frmPath".
QWidget *FindForm(const QString &Name)
{
    const QString wanted = Name.toUpper();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName().toUpper() == wanted) return w;
    return nullptr;
}

bool IsFormCreated(const QString &Name)
{
    return FindForm(Name) != nullptr;
}

void SetStatusText(const QString &Text)
{
    if (TfrmMain *main = MainForm()) main->SetMessagePanel(Text);
}

void DigitKeyFilter(QChar &Key)
{
    if (Key == QLatin1Char('\b') || (Key >= QLatin1Char('0') && Key <= QLatin1Char('9'))) return;
    // The key is cleared before the message box, so the caller receives a null character whatever
    // the user does in the box.
    Key = QChar(0);
    ShowMessageBox(QString::fromUtf8(SDigitsOnly), QStringLiteral("하천관리시스템"),
                   MB_OK | MB_ICONINFORMATION);
}

// Example with Precision 6 and Digits 2: 1234.5678 has 4 integer digits, leaving 2 decimals, so
// "1234.57". 12345.678 leaves 1 decimal, so "12345.70". 1234567 has 7 > 6 integer digits, so
// "1.23457E+006".
QString FormatFixed(double Value, int Precision, int Digits)
{
    // Infinities and NaN skip the digit work and use QString::number's text.
    if (!std::isfinite(Value)) return QString::number(Value);
    const double magnitude = std::fabs(Value);
    const int intDigits = magnitude < 1.0 ? 0 : int(std::floor(std::log10(magnitude))) + 1;
    char buf[64];
    if (intDigits > Precision) {
        // Exponent form as the old number formatting wrote it: mantissa of
        // Precision digits, a signed exponent of at least three digits.
        auto r = std::to_chars(buf, buf + sizeof buf, Value, std::chars_format::scientific,
                               Precision - 1);
        QString text = QString::fromLatin1(buf, int(r.ptr - buf));
        const int e = int(text.indexOf(QLatin1Char('e')));
        QString mantissa = text.left(e);
        if (mantissa.contains(QLatin1Char('.'))) {
            while (mantissa.endsWith(QLatin1Char('0'))) mantissa.chop(1);
            if (mantissa.endsWith(QLatin1Char('.'))) mantissa.chop(1);
        }
        const int exponent = text.mid(e + 1).toInt();
        return mantissa + QStringLiteral("E%1%2")
                              .arg(exponent < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                              .arg(std::abs(exponent), 3, 10, QLatin1Char('0'));
    }
    // One rounding, half away from zero as the old formatting did, on the
    // value's 17 significant decimal digits: to the decimals the
    // significant digits leave, then zeros up to Digits.
    const int decimals = std::max(0, std::min(Digits, Precision - intDigits));
    auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 16);
    const std::string sci(buf, r.ptr);
    // Dropping the point from d.dddd…e±x leaves 17 digits, with the decimal point after point =
    // exponent + 1 of them.
    std::string digits = sci.substr(0, 1) + sci.substr(2, 16);  // 17 digits d.ddd
    const int exponent = std::atoi(sci.c_str() + sci.find('e') + 1);
    // Value = 0.digits x 10^(exponent + 1); keep `keep` leading digits.
    int point = exponent + 1;
    const int keep = point + decimals;
    std::string kept;
    // If keep < 0, every kept digit lies past the rounding place and the result is zero; e.g.
    // 0.0004 with 2 decimals gives keep -1 and "0.00".
    if (keep >= 0) {
        kept = digits.substr(0, size_t(std::min(keep, 17)));
        bool up = keep < 17 && digits[size_t(keep)] >= '5';
        // The carry runs leftward through nines: 9.996 with 2 decimals keeps "999", the next digit
        // 6 carries, "000" gets a leading 1 and point grows to 2, so "10.00". With 0.005, keep is
        // 0 and the carry alone makes "1", giving "0.01".
        for (int i = int(kept.size()) - 1; up && i >= 0; --i) {
            if (kept[size_t(i)] == '9') {
                kept[size_t(i)] = '0';
            } else {
                ++kept[size_t(i)];
                up = false;
            }
        }
        if (up) {
            kept.insert(kept.begin(), '1');
            ++point;
        }
        kept.resize(size_t(point + decimals), '0');
    }
    // Whole part and decimals from the kept digits.
    std::string whole, fraction;
    if (point > 0) {
        whole = kept.substr(0, size_t(point));
        fraction = kept.substr(size_t(point));
    } else {
        whole = "0";
        fraction = std::string(size_t(-point), '0') + kept;
        fraction.resize(size_t(decimals), '0');
    }
    const size_t firstDigit = whole.find_first_not_of('0');
    whole = firstDigit == std::string::npos ? "0" : whole.substr(firstDigit);
    fraction.resize(size_t(Digits), '0');
    // A result that rounds to all zeros loses its minus sign, so -0.001 gives "0.00" and never
    // "-0.00".
    const bool zero = whole == "0" && fraction.find_first_not_of('0') == std::string::npos;
    QString text = QString::fromStdString((Value < 0 && !zero ? "-" : "") + whole);
    if (Digits > 0) text += QLatin1Char('.') + QString::fromStdString(fraction);
    return text;
}

// Round-trips through FormatFixed's text, so 1234567 becomes 1234570 by way of "1.23457E+006". If
// parsing fails, 0 is returned.
double RoundTo2(double X)
{
    const QByteArray text = FormatFixed(X, 6, 2).toLatin1();
    double value = 0;
    std::from_chars(text.constData(), text.constData() + text.size(), value);
    return value;
}

QString PadTwoDigits(const QString &Code)
{
    if (Code.isEmpty()) return QStringLiteral("00");
    if (Code.size() == 1) return QLatin1Char('0') + Code;
    return Code;
}

namespace {

// The whole trimmed text must parse, with '.' as the decimal point. Empty text, text after the
// number, a leading '+' or a comma raises std::invalid_argument, and so does any character that
// toLatin1 turns into '?'.
double StationNumber(const QString &text)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    double value = 0;
    const auto r = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
    if (bytes.isEmpty() || r.ec != std::errc() || r.ptr != bytes.constData() + bytes.size())
        throw std::invalid_argument(
            QStringLiteral("'%1' is not a valid floating point value").arg(text).toStdString());
    return value;
}

}  // namespace

void OrderStationRange(const QString &StartText, const QString &EndText, double &Out, double &Low,
                       double &High)
{
    const bool hasStart = !StartText.isEmpty(), hasEnd = !EndText.isEmpty();
    // "120" and "80" give Low 80 and High 120, and Out then gets 120.
    if (hasStart && hasEnd) {
        const double a = StationNumber(StartText), b = StationNumber(EndText);
        Low = std::min(a, b);
        High = std::max(a, b);
    } else if (hasStart) {
        Low = High = StationNumber(StartText);
    } else {
        Low = High = StationNumber(EndText);  // both empty: the conversion error
    }
    Out = High;
}

bool StationWithinPlan(double Number, int &MaxStation, const QString &RiverCode)
{
    // The shared qryTemp is closed and re-pointed, so any result a caller still reads from it is
    // lost.
    if (!DM) throw std::logic_error("The data module does not exist.");
    TVyQuery &q = DM->qryTemp;
    q.Close();
    q.SetSQL(QStringLiteral(
        "SELECT MAX(INT(VAL(TRIM(BON)))) AS MAXBON FROM HYD_PLAN WHERE R_STREAM = :RIVER"));
    q.SetParam(0, RiverCode);
    q.Open();
    const QVariant v = q.Eof() ? QVariant() : q.Field(0);
    // With no plan rows MAX is null and MaxStation is 0, so only Number ≤ 0 passes. The maximum is
    // truncated to an int: with MAXBON 150, Number 150 passes and 150.5 does not.
    MaxStation = v.isNull() ? 0 : int(v.toDouble());
    return MaxStation >= Number;
}
