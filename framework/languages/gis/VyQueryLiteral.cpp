/*
 * Writes values as query literals that the scanner reads back as exactly those values. Texts are
 * quoted with inner quotes doubled, numbers use the language's own digit form, and negative
 * numbers are wrapped in parentheses so that the minus stays with its operand.
 */
#include "framework/languages/gis/VyQueryLiteral.h"

#include "framework/languages/expr/Expression.h"
#include "framework/languages/expr/ExprText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

QString QueryTextLiteral(const QString &value)
{
    if (value.contains(QChar(0))) throw EExpression("A query value cannot hold a NUL character");
    QString text = value;
    // Doubling turns it's into 'it''s', which the scanner reads as one text and not as a closed
    // quote followed by more query.
    text.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString QueryNumberLiteral(double value)
{
    if (!std::isfinite(value)) throw EExpression("A query number must be finite");
    QString text = FloatToText(std::fabs(value));
    if (text.contains(QLatin1Char('E'))) {
        // The scanner reads exponents only as ".digitsE+n": shift the point
        // in front of the shortest digits that give the value back.
        char buffer[64];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific);
        const std::string sci(buffer, end);  // d[.ddd]e[+-]nn
        const size_t e = sci.find('e');
        std::string digits = sci.substr(0, e);
        digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
        // to_chars writes one digit before the point, so moving the point in front of that digit
        // adds one to the exponent: 1.5e+20 becomes .15E+21.
        const int exponent = std::stoi(sci.substr(e + 1)) + 1;
        text = QStringLiteral(".%1E%2%3")
                   .arg(QString::fromStdString(digits), exponent < 0 ? "-" : "+")
                   .arg(std::abs(exponent));
    }
    return value < 0 ? QStringLiteral("(-%1)").arg(text) : text;
}

QString QueryIntegerLiteral(int64_t value)
{
    // For example, -7 is written as (-7), while 7 is written plainly.
    return value < 0 ? QStringLiteral("(%1)").arg(value) : QString::number(value);
}
