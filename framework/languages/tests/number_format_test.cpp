// Numbers in the expression language never depend on the user's number
// settings, and compiling changes none of them.
#include "framework/languages/expr/ExprCompile.h"
#include "framework/languages/expr/ExprParser.h"
#include "framework/languages/expr/ExprText.h"

#include <QLocale>

#include <clocale>
#include <locale>
#include <gtest/gtest.h>

namespace {

TEST(NumberFormat, LanguageNumbersIgnoreTheUsersLocale)
{
    const QLocale saved;
    // With German as the default QLocale, whose decimal separator is a comma, compiled numbers
    // still use a point. FORMATFLOAT groups with commas, and '%.1f' of 0.25 gives 0.3.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The C library decimal point is saved first so it can be compared after compiling.
    const std::string cDecimal = std::localeconv()->decimal_point;
    {
        TExprParser parser;  // a parser that exists changes nothing either
        EXPECT_EQ(CompileExpression("1.5 * 2 + 0.25")->AsString().toStdString(), "3.25");
        EXPECT_EQ(CompileExpression("FORMATFLOAT('#,##0.00', 1234.5)")->AsString().toStdString(),
                  "1,234.50");
        EXPECT_EQ(CompileExpression("FLOAT('2.5') + 0")->AsFloat(), 2.5);
        EXPECT_EQ(CompileExpression("FORMAT('%.1f', 0.25)")->AsString().toStdString(), "0.3");
        EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    }
    // Compiling left the Qt default locale German.
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    EXPECT_EQ(std::localeconv()->decimal_point, cDecimal);
    // The saved locale is restored so later tests see the original one.
    QLocale::setDefault(saved);
}

// A numeric punctuation facet with a comma decimal, a point thousands separator and groups of
// three digits.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(NumberFormat, GlobalDecimalCommaLocaleChangesNothing)
{
    // std::locale::global returns the locale it replaces, which is restored at the end. The new
    // facet is owned by the locale built from it.
    const std::locale saved =
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    EXPECT_EQ(CompileExpression("1.5 + 1")->AsString().toStdString(), "2.5");
    EXPECT_EQ(CompileExpression("FORMAT('%.2f', 1234.5)")->AsString().toStdString(), "1234.50");
    EXPECT_EQ(CompileExpression("CAST('0.25' AS FLOAT) * 2")->AsFloat(), 0.5);
    std::locale::global(saved);
}

TEST(NumberFormat, FloatTextIsTheShortestGeneralForm)
{
    struct Case {
        double value;
        const char *text;
    } cases[] = {{1.5, "1.5"},
                 {-2, "-2"},
                 {0.1 + 0.2, "0.3"},
                 {1e15, "1E15"},
                 {123456789012345.0, "123456789012345"},
                 {1.5e-7, "1.5E-7"},
                 {0.0001, "0.0001"},
                 {-0.0, "0"},
                 {1.0 / 3, "0.333333333333333"}};
    for (const auto &c : cases) EXPECT_EQ(FloatToText(c.value).toStdString(), c.text) << c.value;
    double v = 0;
    // TextToFloat allows blanks around the number and an exponent. It rejects a comma decimal,
    // empty text and an exponent without digits.
    EXPECT_TRUE(TextToFloat(" -1.5e3 ", v));
    EXPECT_EQ(v, -1500);
    EXPECT_FALSE(TextToFloat("1,5", v));
    EXPECT_FALSE(TextToFloat("", v));
    EXPECT_FALSE(TextToFloat("1e", v));
}

TEST(NumberFormat, DayCountStartsAt30December1899)
{
    double d = 0;
    ASSERT_TRUE(TryEncodeDate(1899, 12, 30, d));
    EXPECT_EQ(d, 0);
    // 1900 has no 29 February here: 31 Dec 1899 is day 1, 1 Jan is day 2, so 1 Mar is 2 + 31 + 28
    // = 61.
    ASSERT_TRUE(TryEncodeDate(1900, 3, 1, d));
    EXPECT_EQ(d, 61);
    ASSERT_TRUE(ParseDateMDY("12/25/2001", d));
    EXPECT_EQ(d, 37250);
    EXPECT_FALSE(ParseDateMDY("2/30/2001", d));
    EXPECT_FALSE(ParseDateMDY("12-25-2001", d));
    // 18:00 is three quarters of a day, giving .75.
    EXPECT_EQ(TextToDateTime("2001-12-25 18:00"), 37250.75);
    EXPECT_EQ(TextToDateTime("12/25/2001 6:00 PM"), 37250.75);
    int y, m, dd, h, n, s, z;
    // -1.25 decodes to the day before day 0 with 6 hours, so the fraction counts as .25 of a day
    // whatever the sign.
    DecodeDateTime(-1.25, y, m, dd, h, n, s, z);
    EXPECT_EQ((std::vector<int>{y, m, dd, h}), (std::vector<int>{1899, 12, 29, 6}));
}

}  // namespace
