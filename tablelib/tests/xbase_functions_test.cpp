// The built-in functions of the expression language.
#include "xbase_eval.h"

#include "tablelib/expr/TqdExpRegistry.h"

#include <gtest/gtest.h>

namespace {

// Case pairs an expression with the exact rendered result, as in the operator tests.
struct Case {
    const char *expr;
    const char *expected;
};

// Each table entry becomes its own parameterized test instance.
class FunctionCases : public testing::TestWithParam<Case> {};

TEST_P(FunctionCases, Evaluates)
{
    // The expression is streamed into the failure message so a mismatch names the case.
    EXPECT_EQ(Eval(GetParam().expr), GetParam().expected) << GetParam().expr;
}

// Positions are 1-based, and a start outside the text gives an empty result; fractional counts are
// truncated (SUBSTR('ABCDE', 2.9, 1.9) acts as 2, 1 and gives "B"), while STR rounds its decimals
// argument (2.6 gives 3). STR defaults to width 10, fills the width with "*" when the number does
// not fit, and STRZERO puts zeros after the sign.
const Case TextCases[] = {
    {"SUBSTR('ABCDE', 2, 3)", "C:BCD"},
    {"SUBSTR('ABCDE', 4)", "C:DE"},
    {"SUBSTR('ABCDE', 0, 2)", "C:"},
    {"SUBSTR('ABCDE', 6)", "C:"},
    {"SUBSTR('ABCDE', 2, 0)", "C:"},
    {"SUBSTR('ABCDE', 2, 99)", "C:BCDE"},
    {"SUBSTR('ABCDE', -1, 2)", "C:"},
    {"SUBSTR('ABCDE', 2.9, 1.9)", "C:B"},
    {"LEFT('ABC', 0)", "C:"},
    {"LEFT('ABC', 2)", "C:AB"},
    {"LEFT('ABC', 9)", "C:ABC"},
    {"RIGHT('ABC', 0)", "C:ABC"},
    {"RIGHT('ABC', 2)", "C:BC"},
    {"RIGHT('ABC', 5)", "C:ABC"},
    {"LEN('ABC  ')", "N:5"},
    {"ALLTRIM('  A B  ')", "C:A B"},
    {"LTRIM('  A ')", "C:A "},
    {"TRIM('  A  ')", "C:  A"},
    {"RTRIM('A' + CHR(9) + ' ')", "C:A"},
    {"UPPER('abc1')", "C:ABC1"},
    {"LOWER('ABC1')", "C:abc1"},
    {"PROPER(\"hello wORLD o'neil\")", "C:Hello World O'neil"},
    {"PROPER('a-b.c@d_e')", "C:A-B.C@D_E"},
    {"PROPER('1abc')", "C:1abc"},
    {"ASC('A')", "N:65"},
    {"ASC('')", "N:0"},
    {"CHR(65)", "C:A"},
    {"CHR(65.6)", "C:B"},
    {"SPACE(3) + '|'", "C:   |"},
    {"SPACE(-2)", "C:"},
    {"SOUNDEX('Robert')", "C:R163"},
    {"SOUNDEX('Rupert')", "C:R163"},
    {"SOUNDEX('Lee')", "C:L000"},
    {"SOUNDEX('')", "C:0000"},
    {"SOUNDEX('Tymczak')", "C:T520"},
    {"VAL('12.5')", "N:12.5"},
    {"VAL('  -3 ')", "N:-3"},
    {"VAL('1e3')", "N:1000"},
    {"VAL('12abc')", "N:0"},
    {"VAL('')", "N:0"},
    {"VAL('inf')", "N:0"},
    {"AT('A', 'BANANA')", "N:2"},
    {"AT('A', 'BANANA', 2)", "N:4"},
    {"AT('A', 'BANANA', 5)", "N:6"},
    {"AT('X', 'BANANA')", "N:0"},
    {"AT('A', 'BANANA', 0)", "N:0"},
    {"AT('ANA', 'BANANA', 2)", "N:4"},
    {"AT('', 'BANANA')", "N:0"},
    {"ATC('a', 'BANANA', 2)", "N:4"},
    {"STRTRAN('ABAB', 'B', 'x')", "C:AxAx"},
    {"STRTRAN('ABAB', 'B')", "C:AA"},
    {"STRTRAN('ABABAB', 'B', 'x', 2)", "C:ABAxAx"},
    {"STRTRAN('ABABAB', 'B', 'x', 2, 1)", "C:ABAxAB"},
    {"STRTRAN('AAAA', 'AA', 'b')", "C:bb"},
    {"STRTRAN('', 'A', 'b')", "C:"},
    {"STRTRAN('ABC', '', 'b')", "C:ABC"},
    {"PADL('AB', 5, '*')", "C:***AB"},
    {"PADC('AB', 5, '*')", "C:*AB**"},
    {"PADR('AB', 5, '*')", "C:AB***"},
    {"PADR('ABCDEF', 3)", "C:ABCDEF"},
    {"PADL(12, 4)", "C:  12"},
    {"PADL(PADL('A', 2, '.'), 4, '*')", "C:**.A"},
    {"STR(3.14159, 6, 2)", "C:  3.14"},
    {"STR(123456, 3)", "C:***"},
    {"STR(5)", "C:         5"},
    {"STR(2.5, 1)", "C:3"},
    {"STR(1.005, 5, 2)", "C: 1.01"},
    {"STR(-1.5, 4)", "C:  -2"},
    {"STR(9.99, 4, 1)", "C:10.0"},
    {"STR(-0.001, 5, 2)", "C: 0.00"},
    {"STR(1, 3, 5)", "C:***"},
    {"STR(5, 0)", "C:"},
    {"STR(12.3456, 8, 2.6)", "C:  12.346"},
    {"STRZERO(5, 4)", "C:0005"},
    {"STRZERO(-5, 4)", "C:-005"},
    {"STRZERO(-5.5, 6, 1)", "C:-005.5"},
    {"STRZERO(12345, 3)", "C:***"},
};
// Each function table gets its own prefix over the shared FunctionCases fixture.
INSTANTIATE_TEST_SUITE_P(Text, FunctionCases, testing::ValuesIn(TextCases));

// INT truncates toward zero, and MOD takes the dividend's sign and truncates both arguments (7.9,
// 3.9 acts as 7, 3). For FV with a payment of 100 at rate 0.1 over 2 periods: 100 * 1.1 + 100 =
// 210; paying at the start gives 210 * 1.1 = 231; a present value of 1000 adds 1000 * 1.21 = 1210,
// for 1420.
const Case NumberCases[] = {
    {"ABS(-2.5)", "N:2.5"},
    {"INT(-2.7)", "N:-2"},
    {"CEILING(2.1)", "N:3"},
    {"FLOOR(-2.1)", "N:-3"},
    {"MOD(7, 3)", "N:1"},
    {"MOD(-7, 3)", "N:-1"},
    {"MOD(7.9, 3.9)", "N:1"},
    {"ROUND(1)", "E:There is no function for ROUND"},
    {"LOG(1)", "N:0"},
    {"LOG10(1000)", "N:3"},
    {"ATN2(1, 0) = PI / 2", "L:T"},
    {"ACOS(1)", "N:0"},
    {"ASIN(0)", "N:0"},
    {"COS(0) + SIN(0) + TAN(0) + ATAN(0)", "N:1"},
    {"DTOR(180) = PI", "L:T"},
    {"RTOD(PI)", "N:180"},
    {"FV(100, 0, 10)", "N:1000"},
    {"FV(100, 0.1, 2)", "N:210"},
    {"FV(100, 0.1, 2, 0, 1)", "N:231"},
    {"FV(100, 0.1, 2, 1000)", "N:1420"},
    {"PV(100, 0, 10)", "N:1000"},
    {"PV(121, 0.1, 2) = 121 * 1.1 + 121", "L:F"},
    {"INT(PV(0, 0.1, 2, 121) + 0.5)", "N:100"},
};
// ROUND is expected to be missing from the library, as the "no function" case shows.
INSTANTIATE_TEST_SUITE_P(Numbers, FunctionCases, testing::ValuesIn(NumberCases));

// An impossible month gives the blank date instead of an error. DTOC uses dashes by default and
// the compact form with mode 1; DOW gives 3 for 1980-01-01 and 0 for a blank date. DESCEND applied
// twice returns the original date, and it leaves a blank date blank.
const Case DateCases[] = {
    {"CTOD('19800101')", "D:2444240"},
    {"CTOD('1980-01-01')", "D:2444240"},
    {"CTOD('')", "D:blank"},
    {"CTOD('20231301')", "D:blank"},
    {"CTOD('not a date')", "D:blank"},
    {"DTOS(CTOD('19800101'))", "C:19800101"},
    {"DTOS(CTOD(''))", "C:        "},
    {"DTOC(CTOD('19800101'))", "C:1980-01-01"},
    {"DTOC(CTOD('19800101'), 1)", "C:19800101"},
    {"DTOC(CTOD(''))", "C:          "},
    {"DOW(CTOD('19800101'))", "N:3"},
    {"DOW(CTOD(''))", "N:0"},
    {"DESCEND(DESCEND(CTOD('19800101')))", "D:2444240"},
    {"DESCEND(CTOD('19800101'))", "D:2787568"},
    {"DESCEND(CTOD(''))", "D:blank"},
    {"DATE() = DATE()", "L:T"},
    {"DATE() - 1 < DATE()", "L:T"},
    {"EMPTY(CTOD(''))", "L:T"},
    {"EMPTY(CTOD('19800101'))", "L:F"},
};
INSTANTIATE_TEST_SUITE_P(Dates, FunctionCases, testing::ValuesIn(DateCases));

// IIF evaluates only the chosen branch, so a division by zero in the other branch raises nothing.
// INLIST compares like "=", so trailing blanks on the searched value are ignored but not on a list
// entry. EMPTY() with no argument gives false.
const Case LogicCases[] = {
    {"EMPTY('   ')", "L:T"},
    {"EMPTY(' x ')", "L:F"},
    {"EMPTY(0)", "L:T"},
    {"EMPTY(.F.)", "L:T"},
    {"EMPTY(.T.)", "L:F"},
    {"EMPTY()", "L:F"},
    {"IIF(.T., 1, 1/0)", "N:1"},
    {"IIF(.F., 1/0, 'B')", "C:B"},
    {"IIF(.T., 1, MOD(1, 0))", "N:1"},
    {"BETWEEN(5, 1, 10)", "L:T"},
    {"BETWEEN('B', 'A', 'C')", "L:T"},
    {"BETWEEN(11, 1, 10)", "L:F"},
    {"INLIST('B  ', 'A', 'B')", "L:T"},
    {"INLIST('B', 'A', 'B ')", "L:F"},
    {"INLIST(3, 1, 2, 3)", "L:T"},
    {"INLIST(4, 1, 2, 3)", "L:F"},
    {"MAX(1, 5, 3)", "N:5"},
    {"MIN('B', 'A', 'C')", "C:A"},
    {"MAX(CTOD('19800101'), CTOD('19800102'))", "D:2444241"},
    {"DESCEND(5)", "N:-5"},
    {"DESCEND(0)", "N:0"},
    {"DESCEND(.T.)", "L:F"},
    {"ASC(DESCEND('A'))", "N:191"},
};
INSTANTIATE_TEST_SUITE_P(Logic, FunctionCases, testing::ValuesIn(LogicCases));

// Every type-mismatch and argument error text.
const Case ErrorCases[] = {
    {"SUBSTR(1, 2)", "E:Text needed for Argument 1 of SUBSTR"},
    {"SUBSTR('A', 'B')", "E:Number needed for Argument 2 of SUBSTR"},
    {"SUBSTR('A')", "E:Number needed for Argument 2 of SUBSTR"},
    {"UPPER(1)", "E:Text needed for Argument 1 of UPPER"},
    {"ABS('1')", "E:Number needed for Argument 1 of ABS"},
    {"ABS(.T.)", "E:Number needed for Argument 1 of ABS"},
    {"IIF(1, 2, 3)", "E:Boolean needed for Argument 1 of IIF"},
    {"DTOS('19800101')", "E:Date needed for Argument 1 of DTOS"},
    {"BETWEEN(5, 'A', 10)", "E:Number needed for Argument 2 of BETWEEN"},
    {"BETWEEN('A', 'A', 1)", "E:Text needed for Argument 3 of BETWEEN"},
    {"MAX(1, 'A')", "E:All arguments for Max() must be of the same type"},
    {"MIN(1, CTOD('19800101'))", "E:All arguments for Min() must be of the same type"},
    {"MAX()", "E:A value is required for Max()"},
    {"MIN()", "E:A value is required for Min()"},
    {"ACOS(2)", "E:Argument for ACOS must be -1 to +1"},
    {"ASIN(-1.5)", "E:Argument for ASIN must be -1 to +1"},
    {"LOG(0)", "E:Argument for LOG must be > 0"},
    {"LOG10(-1)", "E:Argument for LOG10 must be > 0"},
    {"CHR(256)", "E:A Byte value is required but invalid"},
    {"CHR(-1)", "E:A Byte value is required but invalid"},
    {"PADL('A', 3, 'xy')", "E:A Char value is required but invalid"},
    {"PADL('A', 3, 1)", "E:A Char value is required but invalid"},
    {"PADC(, 3)", "E:Number needed for Argument 2 of PADC"},
    {"PADR()", "E:Number needed for Argument 2 of PADR"},
    {"FV(100, 0.1, 2, 0, 2)", "E:Argument for FV PaymentTime must be 0 or 1"},
    {"PV(100, 0.1, 2, 0, -2)", "E:Argument for PV PaymentTime must be 0 or 1"},
    {"FV(100, -1, 2)", "E:Argument for FV must be > -1"},
    {"MOD(5, 0)", "E:Division by zero"},
    {"MOD(5, 0.5)", "E:Division by zero"},
    {"SPACE(1e9)", "E:Syntax Error in expression \"SPACE(1e9)\""},
    {"SPACE(1000000000)", "E:Argument for SPACE must be at most 65535"},
    {"PADL('A', 1000000000)", "E:Argument for PADL must be at most 65535"},
    {"PADR('A', 1000000000)", "E:Argument for PADR must be at most 65535"},
    {"PADC('A', 1000000000)", "E:Argument for PADC must be at most 65535"},
    {"STR(1, 1000000000)", "E:Argument for STR must be at most 65535"},
    {"STRZERO(1, 1000000000, 999999999)", "E:Argument for STRZERO must be at most 65535"},
    {"STRTRAN(SPACE(60000), ' ', SPACE(60000))",
     "E:Argument for STRTRAN must be a replacement of at most 1048576 characters"},
};
// Error cases share the fixture, since Eval turns engine errors into "E:" strings.
INSTANTIATE_TEST_SUITE_P(Errors, FunctionCases, testing::ValuesIn(ErrorCases));

TEST(FunctionLibrary, RegistersTheBuiltInFunctionsAndVariables)
{
    // The list below holds exactly the 55 registered names, so adding a built-in means updating
    // both this count and the list; PI appears there as well as among the 3 variables, which is
    // why both PI and PI() evaluate.
    EXPECT_EQ(QdGlobalFunctions().Count(), 55u);
    EXPECT_EQ(QdGlobalVariables().Count(), 3u);
    for (const char *name :
         {"ABS",     "ALLTRIM", "ACOS",    "ASIN", "ATAN",  "ATN2",    "ASC",   "AT",
          "ATC",     "BETWEEN", "CEILING", "CHR",  "COS",   "CTOD",    "DATE",  "DESCEND",
          "DOW",     "DTOC",    "DTOR",    "DTOS", "EMPTY", "FLOOR",   "FV",    "IIF",
          "INLIST",  "INT",     "LEFT",    "LEN",  "LOG",   "LOG10",   "LOWER", "LTRIM",
          "MAX",     "MIN",     "MOD",     "PADC", "PADL",  "PADR",    "PI",    "PV",
          "PROPER",  "RIGHT",   "RTRIM",   "RTOD", "SIN",   "SOUNDEX", "SPACE", "STR",
          "STRTRAN", "STRZERO", "SUBSTR",  "TAN",  "TRIM",  "UPPER",   "VAL"})
        EXPECT_NE(QdGlobalFunctions().Find(name), nullptr) << name;
}

TEST(FunctionLibrary, NamesAreCaseInsensitive)
{
    // Lookup ignores letter case, and a blank between the name and "(" is allowed.
    EXPECT_EQ(Eval("substr('ABC', 2)"), "C:BC");
    EXPECT_EQ(Eval("Upper ('a')"), "C:A");
}

}  // namespace
