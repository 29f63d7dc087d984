// Query texts compiled without a map and evaluated: types, values,
// precedence, built-in functions, literals and the errors they raise.
#include "framework/languages/expr/ExprCompile.h"
#include "framework/languages/expr/ExprParser.h"

#include <gtest/gtest.h>

namespace {

// One row of the value table: the query text, the type the compiled expression must report, and
// its result as AsString renders it.
struct ValueCase {
    const char *text;
    TExprType type;
    const char *value;  // AsString of the result
};

// Lets gtest print a row as its query text in failure output rather than as raw bytes.
std::ostream &operator<<(std::ostream &os, const ValueCase &c)
{
    return os << c.text;
}

// Each row of kValues becomes one test of this fixture.
class ExprValue : public ::testing::TestWithParam<ValueCase> {};

// Compiles each row, then checks the reported type and the text of the value; an exception is
// turned into a failure that carries its message instead of escaping the test.
TEST_P(ExprValue, CompilesToTypeAndValue)
{
    const ValueCase &c = GetParam();
    TExprPtr e;
    try {
        // Without a map every name is unknown, so these rows use only literals, operators and
        // built-in functions.
        e = CompileExpression(QString::fromUtf8(c.text));
        EXPECT_EQ(e->ExprType(), c.type);
        EXPECT_EQ(e->AsString().toStdString(), c.value);
    } catch (const std::exception &ex) {
        FAIL() << "raised: " << ex.what();
    }
}

// Expected results grouped by topic. For example, "2147483647 + 1" stays ttInteger and wraps to
// -2147483648; "7 / 2" is ttFloat 3.5 while "7 DIV 2" is ttInteger 3; "$1F" and "2147483648" are
// ttFloat literals; "#12/25/2001#" is the day number 37250 as ttFloat; ROUND takes halves to the
// even neighbour (2.5 to 2, 3.5 to 4); "1 SHL 33" gives 2, the same as a shift by 1.
const ValueCase kValues[] = {
    // arithmetic and types
    {"1 + 2", ttInteger, "3"},
    {"1 + 2.5", ttFloat, "3.5"},
    {"7 / 2", ttFloat, "3.5"},
    {"7 DIV 2", ttInteger, "3"},
    {"-7 MOD 2", ttInteger, "-1"},
    {"7 MOD -2", ttInteger, "1"},
    {"2 ^ 10", ttFloat, "1024"},
    {"1 SHL 33", ttInteger, "2"},
    {"-1 SHR 28", ttInteger, "15"},
    {"2147483647 + 1", ttInteger, "-2147483648"},  // 32-bit wrap-around
    {"TRUE + 1.5", ttFloat, "2.5"},
    {"2147483646 + 1", ttInteger, "2147483647"},
    {"'a' + 'b'", ttString, "ab"},
    {"'x' + 1", ttString, "x1"},
    {"1 AND 3", ttInteger, "1"},
    {"5 XOR 3", ttInteger, "6"},
    {"NOT 0", ttInteger, "-1"},
    // comparisons
    {"'10' = 10", ttBoolean, "True"},
    {"'abc' < 'abd'", ttBoolean, "True"},
    {"'A' = 'a'", ttBoolean, "False"},
    {"TRUE AND FALSE", ttBoolean, "False"},
    {"TRUE <> FALSE", ttBoolean, "True"},
    {"1.5 >= 1", ttBoolean, "True"},
    // precedence and associativity
    {"NOT 1 = 2", ttBoolean, "False"},        // (NOT 1) = 2
    {"NOT 5 > 5", ttBoolean, "False"},        // (NOT 5) > 5
    {"- 2 ^ 2", ttFloat, "-4"},               // -(2 ^ 2)
    {"1 + 2 NOT IN (1, 2)", ttInteger, "1"},  // 1 + (2 NOT IN (1, 2))
    {"2 = 1 IN (FALSE)", ttBoolean, "True"},  // (2 = 1) IN (FALSE)
    {"TRUE OR FALSE AND FALSE", ttBoolean, "False"},
    {"1 + 2 * 3", ttInteger, "7"},
    {"7 - 2 - 1", ttInteger, "4"},
    {"2 ^ 3 ^ 2", ttFloat, "512"},
    {"(1 + 2) * 3", ttInteger, "9"},
    {"1 + 2 BETWEEN 3 AND 4", ttBoolean, "True"},
    // BETWEEN, IN, LIKE
    {"5 BETWEEN 1 AND 5", ttBoolean, "True"},
    {"5 NOT BETWEEN 1 AND 5", ttBoolean, "False"},
    {"'b' BETWEEN 'a' AND 'c'", ttBoolean, "True"},
    {"'b' IN ('a', 'b')", ttBoolean, "True"},
    {"3 IN (1, 2)", ttBoolean, "False"},
    {"3 IN ()", ttBoolean, "False"},
    {"1.5 IN (1.5)", ttBoolean, "True"},
    {"UPPER('a') IN ('A', 'B')", ttBoolean, "True"},
    {"IF(2 IN (1, 2), 'a', 'b')", ttString, "a"},
    {"'abcde' LIKE 'ab%'", ttBoolean, "True"},
    {"'abcde' LIKE '%cd%'", ttBoolean, "True"},
    {"'abcde' LIKE '%de'", ttBoolean, "True"},
    {"'abcde' LIKE 'a_c%'", ttBoolean, "True"},
    {"'abcde' LIKE 'abcd_'", ttBoolean, "True"},
    {"'abcde' LIKE 'abcd'", ttBoolean, "False"},
    {"'abcde' LIKE '%b%d%'", ttBoolean, "True"},
    {"'abcde' LIKE '%d%b%'", ttBoolean, "False"},
    {"'abcde' NOT LIKE 'x%'", ttBoolean, "True"},
    {"'a%c' LIKE 'a\\%c' ESCAPE '\\'", ttBoolean, "True"},
    {"'abc' LIKE 'a\\%c' ESCAPE '\\'", ttBoolean, "False"},
    {"'' LIKE '%'", ttBoolean, "True"},
    {"'' LIKE ''", ttBoolean, "True"},
    {"SQLLIKE('abc', 'a%')", ttBoolean, "True"},
    {"SQLNOTLIKE('abc', 'a%')", ttBoolean, "False"},
    // literals
    {"$1F", ttFloat, "31"},
    {"$FFFFFFFF", ttFloat, "-1"},
    {"2147483648", ttFloat, "2147483648"},
    {"-5", ttInteger, "-5"},
    {"+1.5", ttFloat, "1.5"},
    {"1.", ttFloat, "1"},
    {".5", ttFloat, "0.5"},
    {".5E+3", ttFloat, "500"},
    {"'it''s'", ttString, "it's"},
    {"\"say \"\"hi\"\"\"", ttString, "say \"hi\""},
    {"#12/25/2001#", ttFloat, "37250"},
    {"#2/29/2000#", ttFloat, "36585"},
    {"1 = 1 /* note */", ttBoolean, "True"},
    {"1\r\n+\r\n2", ttInteger, "3"},
    {"1\t+ 2", ttInteger, "3"},
    {"TRUE", ttBoolean, "True"},
    {"0.0001", ttFloat, "0.0001"},
    {"0.00001", ttFloat, "1E-5"},
    {"1000000000000000.0", ttFloat, "1E15"},
    // math functions
    {"ROUND(2.5)", ttInteger, "2"},
    {"ROUND(3.5)", ttInteger, "4"},
    {"ROUND(-2.5)", ttInteger, "-2"},
    {"TRUNC(-2.7)", ttInteger, "-2"},
    {"ABS(-3)", ttFloat, "3"},
    {"FRAC(-2.5)", ttFloat, "-0.5"},
    {"INT(2.7)", ttFloat, "2"},
    {"SQR(3)", ttFloat, "9"},
    {"SQRT(16)", ttFloat, "4"},
    {"POWER(2, 10)", ttFloat, "1024"},
    {"PI", ttFloat, "3.14159265358979"},
    {"PI()", ttFloat, "3.14159265358979"},
    {"EXP(0)", ttFloat, "1"},
    {"LN(1)", ttFloat, "0"},
    {"COS(0)", ttFloat, "1"},
    {"SIN(0)", ttFloat, "0"},
    {"ARCTAN(0)", ttFloat, "0"},
    {"MINOF(3, 1.5, 2)", ttFloat, "1.5"},
    {"MAXOF(3, 1.5, 2)", ttFloat, "3"},
    // string functions
    {"SUBSTRING('abcdef', 2, 3)", ttString, "bcd"},
    {"COPY('abcdef', 5, 10)", ttString, "ef"},
    {"COPY('abcdef', 0, 2)", ttString, "ab"},
    {"POS('c', 'abc')", ttInteger, "3"},
    {"CHARINDEX('x', 'abc')", ttInteger, "0"},
    {"LENGTH('abc')", ttInteger, "3"},
    {"UPPER('abc')", ttString, "ABC"},
    {"lower('ABC')", ttString, "abc"},
    {"TRIM('  a b  ')", ttString, "a b"},
    {"LTRIM('  a ')", ttString, "a "},
    {"RTRIM('  a ')", ttString, "  a"},
    {"LEFT('abc', 2)", ttString, "ab"},
    {"RIGHT('abc', 2)", ttString, "bc"},
    {"RIGHT('abc', 5)", ttString, "abc"},
    {"ASCII('A')", ttInteger, "65"},
    {"ASCII('')", ttInteger, "0"},
    {"ASCII('가나')", ttInteger, "176"},  // the lead byte of the character in CP949
    // conversions
    {"CAST(3.7 AS INTEGER)", ttInteger, "3"},
    {"CAST(-3.7 AS INTEGER)", ttInteger, "-3"},
    {"CAST('12' AS INTEGER)", ttInteger, "12"},
    {"CAST(1 AS STRING)", ttString, "1"},
    {"CAST(1.25 AS STRING)", ttString, "1.25"},
    {"CAST(TRUE AS BOOLEAN)", ttBoolean, "True"},
    {"CAST(2 AS FLOAT) / 4", ttFloat, "0.5"},
    {"FLOAT('1.5') + 1", ttFloat, "2.5"},
    {"INTEGER(TRUE)", ttInteger, "1"},
    {"BOOLEAN(1 = 1)", ttBoolean, "True"},
    {"'1.5' + 1", ttString, "1.51"},
    {"YEAR('12/25/2001')", ttInteger, "2001"},
    // IF, CASE, DECODE
    {"IF(1 < 2, 'yes', 'no')", ttString, "yes"},
    {"IF(1 > 2, 1, 2.5)", ttFloat, "2.5"},
    {"CASE WHEN 1 = 2 THEN 'a' WHEN 2 = 2 THEN 'b' ELSE 'c' END", ttString, "b"},
    {"CASE WHEN 1 = 2 THEN 'a' ELSE 'c' END", ttString, "c"},
    {"CASE WHEN 1 = 2 THEN 'a' END", ttString, ""},
    {"CASE WHEN 1 = 2 THEN 5 END", ttInteger, "0"},
    {"CASE WHEN TRUE THEN CASE WHEN FALSE THEN 1 ELSE 2 END END", ttInteger, "2"},
    {"DECODE(2, 1, 'one', 2, 'two', 'other')", ttString, "two"},
    {"DECODE(3, 1, 'one', 2, 'two', 'other')", ttString, "other"},
    {"DECODE(1, 2)", ttInteger, "2"},
    {"DECODE(1, 'x')", ttString, "x"},  // the type of the default when no pair is given
    // dates
    {"YEAR(#12/25/2001#)", ttInteger, "2001"},
    {"MONTH(#12/25/2001#)", ttInteger, "12"},
    {"DAY(#12/25/2001#)", ttInteger, "25"},
    {"HOUR(0.75)", ttInteger, "18"},
    {"MIN(0.5 + 1 / 1440)", ttInteger, "1"},
    {"SEC(1.5 / 86400)", ttInteger, "1"},
    {"MSEC(1.5 / 86400)", ttInteger, "500"},
    {"YEAR(0)", ttInteger, "1899"},
    {"DAY(-1)", ttInteger, "29"},
    // formatting
    {"FORMATFLOAT('#,##0.00', 1234567.891)", ttString, "1,234,567.89"},
    {"FORMATFLOAT('0.###', 2.5)", ttString, "2.5"},
    {"FORMATFLOAT('000', 7)", ttString, "007"},
    {"FORMATFLOAT('0', 2.5)", ttString, "3"},
    {"FORMATFLOAT('#', 0)", ttString, ""},
    {"FORMATFLOAT('0.00', -1.005)", ttString, "-1.01"},
    {"FORMATFLOAT('0.00;(0.00)', -1.5)", ttString, "(1.50)"},
    {"FORMATFLOAT('0.00;(0.00);zero', 0)", ttString, "zero"},
    {"FORMATFLOAT('0.00E+00', 1234.5)", ttString, "1.23E+03"},
    {"FORMATFLOAT('0.0E-0', 0.00012)", ttString, "1.2E-4"},
    {"FORMATFLOAT('\"Total: \"0.0', 3)", ttString, "Total: 3.0"},
    {"FORMATFLOAT('', 1.5)", ttString, "1.5"},
    {"FORMATDATETIME('yyyy-mm-dd hh:nn:ss', #12/25/2001# + 0.75)", ttString, "2001-12-25 18:00:00"},
    {"FORMATDATETIME('dddd, mmmm d', #12/25/2001#)", ttString, "Tuesday, December 25"},
    {"FORMATDATETIME('ddd mmm yy', #12/25/2001#)", ttString, "Tue Dec 01"},
    {"FORMATDATETIME('h:mm am/pm', 0.75)", ttString, "6:00 pm"},
    {"FORMATDATETIME('hh:mm A/P', 0.25)", ttString, "06:00 A"},
    {"FORMATDATETIME('m/d/yy', #1/5/2001#)", ttString, "1/5/01"},
    {"FORMATDATETIME('c', #12/25/2001# + 0.5)", ttString, "12/25/2001 12:00:00"},
    {"FORMATDATETIME('c', #12/25/2001#)", ttString, "12/25/2001"},
    {"FORMATDATETIME('ddddd', #12/25/2001#)", ttString, "12/25/2001"},
    {"FORMATDATETIME('\"day\" d', #12/25/2001#)", ttString, "day 25"},
    {"FORMATDATETIME('s.zzz', 1.5 / 86400)", ttString, "1.500"},
    {"FORMAT('%d items', 5)", ttString, "5 items"},
    {"FORMAT('%5.2f|%-4s|%x', 3.14159, 'ab', 255)", ttString, " 3.14|ab  |FF"},
    {"FORMAT('%.3d', 7)", ttString, "007"},
    {"FORMAT('%n', 1234567.5)", ttString, "1,234,567.50"},
    {"FORMAT('%m', -2.5)", ttString, "-$2.50"},
    {"FORMAT('%e', 1.5)", ttString, "1.50000000000000E+000"},
    {"FORMAT('%g', 0.5)", ttString, "0.5"},
    {"FORMAT('%1:s %0:s', 'a', 'b')", ttString, "b a"},
    {"FORMAT('100%%')", ttString, "100%"},
    {"FORMAT('%s', 'abc')", ttString, "abc"},
    {"FORMAT('%u', -1)", ttString, "4294967295"},
};

// Runs CompilesToTypeAndValue once per row of kValues.
INSTANTIATE_TEST_SUITE_P(Table, ExprValue, ::testing::ValuesIn(kValues));

// ---- errors ----------------------------------------------------------------

struct ErrorCase {
    const char *text;
    bool atCompile;       // raised while compiling, else when evaluated as text
    const char *message;  // the exact message
};

// Prints an error row as its query text in failure output.
std::ostream &operator<<(std::ostream &os, const ErrorCase &c)
{
    return os << c.text;
}

// Each row of kErrors becomes one test of this fixture.
class ExprError : public ::testing::TestWithParam<ErrorCase> {};

// compiled turns true only once CompileExpression returns, so a throw from it leaves compiled
// false; ExprType and AsString then force evaluation for errors raised only at run time. A text
// that raises nothing leaves raised empty and fails the message check; exceptions not derived from
// EExpression are not caught here and fail the test through gtest.
TEST_P(ExprError, RaisesMessage)
{
    const ErrorCase &c = GetParam();
    std::string raised;
    bool compiled = false;
    try {
        TExprPtr e = CompileExpression(QString::fromUtf8(c.text));
        compiled = true;
        e->ExprType();
        e->AsString();
    } catch (const EExpression &ex) {
        raised = ex.what();
    }
    // atCompile true needs the throw to come from CompileExpression; false needs compilation to
    // succeed first.
    EXPECT_EQ(!compiled, c.atCompile);
    EXPECT_EQ(raised, c.message);
}

const ErrorCase kErrors[] = {
    {"'a' - 'b'", true, "Operator opMinus incompatible with String"},
    {"'1.5' * 1", true, "Operator opMult incompatible with String"},
    {"NOT 'a'", true, "Operator opNot incompatible with String"},
    {"-TRUE", true, "Operator opMinus incompatible with Boolean"},
    {"1.5 DIV 2", true, "Operator opDiv incompatible with Float"},
    {"TRUE < FALSE", false, "cannot apply opLT to boolean operands"},
    {"+'a'", false, "Cannot read String as String"},
    {"UPPER(1, 2)", false, "Invalid parameter to UPPER"},
    {"SUBSTRING('a', 1.5, 1)", false, "Invalid parameter to COPY"},
    {"CHARINDEX('a')", false, "Invalid parameter to POS"},
    {"SQRT('4')", false, "Invalid parameter to SQRT"},
    {"POWER(2)", false, "Invalid parameter to POWER"},
    {"DECODE(1, 2, 3)", true, "Incorrect number of arguments"},
    {"DECODE", true, "Incorrect number of arguments"},
    {"MINOF()", true, "Incorrect number of arguments"},
    {"ASCII(5)", true, "ASCII: Incorrect argument"},
    {"IF(1, 2, 3)", false, "Invalid parameters to If"},
    {"IF(TRUE, 2)", false, "Invalid parameters to If"},
    {"CASE WHEN 1 THEN 2 END", false, "Expression in Case must be boolean"},
    {"CASE WHEN TRUE THEN 1 ELSE 'x' END", false,
     "Expressions in THEN section must be all of same type"},
    {"1 DIV 0", false, "Division by zero"},
    {"1 / 0", false, "Floating point division by zero"},
    {"LN(0)", false, "Invalid floating point operation"},
    {"CAST('x' AS INTEGER)", false, "'x' is not a valid integer value"},
    {"FLOAT('1,5') + 0", false, "'1,5' is not a valid floating point value"},
    {"YEAR('abc')", false, "'abc' is not a valid date and time"},
    {"FORMAT('%s', 5)", false, "Format '%s' invalid or incompatible with argument"},
    {"FORMAT('%d', 'a')", false, "Format '%d' invalid or incompatible with argument"},
    {"FORMAT('%d')", false, "Format '%d' invalid or incompatible with argument"},
    {"FORMAT('%p', 1)", false, "Format '%p' invalid or incompatible with argument"},
    {"FORMAT('%d', TRUE)", false, "Format '%d' invalid or incompatible with argument"},
    {"LEFT('abc')", false, "Missing argument 2"},
    // positioned parse errors: message, line, column of the token start, token
    {"X = 1 )", true, " Unknown Identifier X at line : 1, Column: 2, token: ="},
    {"1 = 1 )", true, " syntax error at line : 1, Column: 6, token: )"},
    {"FOO(1)", true, " Unknown Identifier FOO at line : 1, Column: 5, token: )"},
    {"1 2", true, " syntax error at line : 1, Column: 2, token: 2"},
    {"a-1", true, " syntax error at line : 1, Column: 1, token: -1"},
    {"1 +\n  * 2", true, " syntax error at line : 2, Column: 2, token: *"},
    {"1 ? 2", true, " syntax error at line : 1, Column: 2, token: ?"},
    {"1 = #1/1/01#", true, " syntax error at line : 1, Column: 13, token: "},
    {"1.5E3", true, " syntax error at line : 1, Column: 3, token: E3"},
    {"'abc", true, " syntax error at line : 1, Column: 0, token: '"},
    {"$123456789", true, " syntax error at line : 1, Column: 0, token: $123456789"},
    {"", true, " syntax error at line : 0, Column: -1, token: "},
    {"ENT", true, "Wrong layer name , or layer is not visible or editable"},
    {"ROADS.ENT WITHIN VECTOR([(0,0)])", true,
     "Wrong layer name ROADS, or layer is not visible or editable"},
};

// Runs RaisesMessage once per row of kErrors.
INSTANTIATE_TEST_SUITE_P(Table, ExprError, ::testing::ValuesIn(kErrors));

// ---- structure ---------------------------------------------------------------

TEST(ExprParse, OrderByItemsKeepTheirTextAndDirection)
{
    std::vector<TExprOrderItem> order;
    // The ORDER BY items come out through the third argument in written order, each as its own
    // source text with a descending flag; an item without DESC reads as ascending.
    CompileExpression("1 = 1 ORDER BY LENGTH('ab') DESC, 2 + 3", nullptr, &order);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0].text.toStdString(), "LENGTH('ab')");
    EXPECT_TRUE(order[0].descending);
    EXPECT_EQ(order[1].text.toStdString(), "2 + 3");
    EXPECT_FALSE(order[1].descending);
    // Each item compiles again on its own.
    EXPECT_EQ(CompileExpression(order[0].text)->AsInteger(), 2);
}

TEST(ExprParse, NestedArgumentListsKeepTheirOwnCounts)
{
    // Inner calls with their own argument lists must not change the outer call's count:
    // LENGTH(UPPER('ab')) is 2, matches LENGTH('xy') = 2 and gives 'two'; MINOF(5, 4, 9) is 4, and
    // MAXOF(1, 4, 2) is 4.
    EXPECT_EQ(
        CompileExpression("DECODE(LENGTH(UPPER('ab')), LENGTH('xy'), 'two', 'x')")->AsString(),
        "two");
    EXPECT_EQ(CompileExpression("MAXOF(1, MINOF(5, 4, IF(3 IN (1, 2, 3), 9, 0)), 2)")->AsFloat(),
              4);
}

TEST(ExprParse, DeepNestingStopsWithStackOverflow)
{
    // 2049 open parentheses are expected to overflow the parse stack, while 1000 levels still
    // compile, so the limit lies between the two.
    const std::string deep = std::string(2049, '(') + "1" + std::string(2049, ')');
    try {
        CompileExpression(QString::fromStdString(deep));
        FAIL() << "no error";
    } catch (const EExpression &e) {
        // rfind from position 0 matches only at the start, so this checks the positioned prefix
        // and leaves the column and token unchecked.
        EXPECT_EQ(std::string(e.what()).rfind(" yyparse stack overflow at line : 1", 0), 0u)
            << e.what();
    }
    const std::string fits = std::string(1000, '(') + "1" + std::string(1000, ')');
    EXPECT_EQ(CompileExpression(QString::fromStdString(fits))->AsInteger(), 1);
}

TEST(ExprParse, TreeDepthIsBounded)
{
    // Left-associative chains keep the parse stack flat but build deep trees;
    // evaluating and freeing them recurses, so their depth is bounded.
    std::string sum = "1";
    // A chain of 2000 terms still compiles and sums to 2000.
    for (int i = 1; i < 2000; ++i) sum += " + 1";
    EXPECT_EQ(CompileExpression(QString::fromStdString(sum))->AsInteger(), 2000);
    std::string huge = "1";
    // A chain of 100000 terms must be refused with the depth message instead of building a tree
    // that deep.
    for (int i = 1; i < 100000; ++i) huge += " + 1";
    try {
        CompileExpression(QString::fromStdString(huge));
        FAIL() << "no error";
    } catch (const EExpression &e) {
        EXPECT_STREQ(e.what(), "Expression is nested too deeply");
    }
}

TEST(ExprParse, LongIdentifierStopsWithLexerMessage)
{
    try {
        // An identifier of 1100 letters is expected to overflow the lexer's match stack, reported
        // with the positioned prefix.
        CompileExpression(QString(1100, 'a'));
        FAIL() << "no error";
    } catch (const EExpression &e) {
        EXPECT_EQ(std::string(e.what()).rfind(" LexLib: match stack overflow at line : 1", 0), 0u)
            << e.what();
    }
    // The process goes on: the next text compiles.
    EXPECT_EQ(CompileExpression("1 + 1")->AsInteger(), 2);
}

TEST(ExprParse, NulCharacterEndsTheInput)
{
    // The QString holds all 14 characters including the NUL; reading stops at the NUL, so only "1
    // + 2" counts and yields 3.
    const QString text = QString::fromLatin1("1 + 2\0 garbage", 14);
    EXPECT_EQ(CompileExpression(text)->AsInteger(), 3);
}

TEST(ExprParse, BracketedAndNationalIdentifiersAreNames)
{
    // Without a map every name is unknown; the message shows the name read.
    auto message = [](const char *text) {
        try {
            CompileExpression(QString::fromUtf8(text));
        } catch (const EExpression &e) {
            return std::string(e.what());
        }
        return std::string();
    };
    // rfind from position 0 can only match at the start, making this a prefix test.
    auto startsWith = [](const std::string &s, const char *prefix) {
        return s.rfind(prefix, 0) == 0;
    };
    // Brackets let a name hold spaces or be a reserved word such as AND, and Hangul letters read
    // as an identifier without brackets; the message shows the name without its brackets.
    EXPECT_TRUE(startsWith(message("[Field Name] = 1"), " Unknown Identifier Field Name at"));
    EXPECT_TRUE(startsWith(message("[AND]"), " Unknown Identifier AND at"));
    EXPECT_TRUE(startsWith(message("하천명 = 1"), " Unknown Identifier 하천명 at"));
    EXPECT_TRUE(startsWith(message("[하천 명] = 1"), " Unknown Identifier 하천 명 at"));
    // A reserved word left without an operand gives a syntax error, not an unknown name.
    EXPECT_EQ(message("1 AND").rfind(" syntax error", 0), 0u);
}

TEST(ExprParse, ReservedWordsAreCaseInsensitive)
{
    // Lower- and mixed-case keywords act like their upper-case forms.
    EXPECT_TRUE(CompileExpression("true and not false")->AsBoolean());
    EXPECT_EQ(CompileExpression("7 div 2")->AsInteger(), 3);
    EXPECT_EQ(CompileExpression("Cast(2 As String)")->AsString(), "2");
}

TEST(ExprParse, MaxStringSizesTextColumns)
{
    // ExprMaxLength is expected to give the longest text a result could have: IF and CASE count
    // every branch (4 and 3); the first DECODE row expects 3, the longer of the pair results 'a'
    // and 'abc', while a DECODE with only a default counts that default (2); a numeric result
    // gives 0.
    EXPECT_EQ(ExprMaxLength(*CompileExpression("DECODE(1, 1, 'a', 2, 'abc', 'abcdef')")), 3);
    EXPECT_EQ(ExprMaxLength(*CompileExpression("IF(TRUE, 'ab', 'abcd')")), 4);
    EXPECT_EQ(ExprMaxLength(*CompileExpression("CASE WHEN FALSE THEN 'a' ELSE 'xyz' END")), 3);
    EXPECT_EQ(ExprMaxLength(*CompileExpression("DECODE(1, 'ab')")), 2);
    EXPECT_EQ(ExprMaxLength(*CompileExpression("1 + 2")), 0);
}

}  // namespace
