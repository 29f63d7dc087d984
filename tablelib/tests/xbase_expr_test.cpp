// The xBase expression engine: tokenizer, parser, operators and the
// handler's typed results.
#include "xbase_eval.h"

#include "tablelib/expr/TqdExpParser.h"
#include "tablelib/core/TqdVariant.h"

#include <gtest/gtest.h>

namespace {

// Case pairs an expression text with the exact string Eval must return, so one table shape serves
// both results ("N:7") and errors ("E:" plus the engine's message).
struct Case {
    const char *expr;
    const char *expected;
};

// Each table entry becomes its own test instance, so a failing expression is reported alone
// instead of stopping the whole table.
class ExprCases : public testing::TestWithParam<Case> {};

TEST_P(ExprCases, Evaluates)
{
    // The expression is streamed into the failure message because the generated test name shows
    // only the entry's index, not its text.
    EXPECT_EQ(Eval(GetParam().expr), GetParam().expected) << GetParam().expr;
}

// Expected strings use RenderResult's prefixes; the date cases show the result type following the
// right-hand operand, e.g. "{1980-01-02} - 1" gives the number 2444240 while "1 + {1980-01-01}"
// gives the date 2444241, and "()" lands in RenderResult's default branch as "?1".
const Case OperatorCases[] = {
    // Levels: ^ then * / then + - then comparisons, NOT, AND, OR.
    {"1 + 2 * 3", "N:7"},
    {"10 - 4 - 3", "N:3"},
    {"2 ^ 3 ^ 2", "N:64"},
    {"2 ** 3", "N:8"},
    {"2 ** 3.9", "N:8"},
    {"(1 + 2) * 3", "N:9"},
    {"7 / 2", "N:3.5"},
    // Powers with an exponent of 1 or less are computed.
    {"2 ^ 0", "N:1"},
    {"2 ^ 1", "N:2"},
    {"2 ^ -1", "N:0.5"},
    {"5 ^ 0.5", "N:1"},
    // Overflowing numbers: infinity compares, the undefined result only
    // differs from everything.
    {"10 ^ 400 = 10 ^ 400", "L:T"},
    {"10 ^ 400 - 10 ^ 400 = 0", "L:F"},
    {"10 ^ 400 - 10 ^ 400 # 0", "L:T"},
    {"10 ^ 400 - 10 ^ 400 < 1", "L:F"},
    // NOT binds tighter than AND and OR, looser than comparisons.
    {".NOT. .T. .OR. .T.", "L:T"},
    {".T. .AND. .NOT. .T. .OR. .T.", "L:T"},
    {".F. .AND. .NOT. .F. .OR. .T.", "L:T"},
    {".T. .AND. .NOT. .F. .AND. .F.", "L:F"},
    {"NOT 1 = 2", "L:T"},
    {"!.T. .OR. .F.", "L:F"},
    {"NOT NOT .T.", "L:T"},
    {"1 = 1 .AND. 2 > 1", "L:T"},
    {"1 = 2 OR 3 > 2", "L:T"},
    {"1 # 2", "L:T"},
    {"1 <> 2", "L:T"},
    {"1 != 1", "L:F"},
    {"2 >= 2 .AND. 2 => 2 .AND. 2 <= 2 .AND. 2 =< 2", "L:T"},
    {"1 EQ 1 AND 1 NE 2 AND 2 GT 1 AND 1 LT 2 AND 2 GE 2 AND 2 LE 2", "L:T"},
    {".T. = .T.", "L:T"},
    {".T. # .F.", "L:T"},
    // Texts: trailing blanks ignored, no prefix matching.
    {"'AB  ' = 'AB'", "L:T"},
    {"'ABC' = 'AB'", "L:F"},
    {"'AB' < 'ABC'", "L:T"},
    {"'B' > 'A'", "L:T"},
    {"'' = ''", "L:T"},
    {"'' < 'A'", "L:T"},
    {"'   ' = ''", "L:T"},
    {"'ab' = 'AB'", "L:F"},
    {"'AB  ' - 'CD'", "C:ABCD  "},
    {"'AB  ' + 'CD'", "C:AB  CD"},
    {"'' + 'CD'", "C:CD"},
    {"'BC' $ 'ABCD'", "L:T"},
    {"'bc' $ 'ABCD'", "L:F"},
    {"'X' $ 'ABCD'", "L:F"},
    // Wildcard patterns: a right operand beginning or ending with "*".
    {"'ABC' = 'AB*'", "L:T"},
    {"'AB' = 'AB*'", "L:T"},
    {"'XAB' = 'AB*'", "L:F"},
    {"'XABY' = '*AB*'", "L:T"},
    {"'XABY' = '*AB'", "L:F"},
    {"'XAB' = '*AB'", "L:T"},
    {"'ABC' = 'A?C*'", "L:T"},
    {"'XABC' = 'A?C*'", "L:F"},
    {"'ABC' # 'X*'", "L:T"},
    {"'ABC' < 'X*'", "L:T"},
    {"'' = '*'", "L:F"},
    {"'A*B' = 'A*B'", "L:T"},
    // == is the exact comparison.
    {"'AB' == 'AB'", "L:T"},
    {"'AB ' == 'AB'", "L:F"},
    {"'ABC' == 'AB*'", "L:F"},
    {"2 == 2", "L:T"},
    {"2 == 3", "L:F"},
    {".T. == .T.", "L:T"},
    // Dates.
    {"{19800101}", "D:2444240"},
    {"{1980-01-02} - 1", "N:2444240"},
    {"1 + {1980-01-01}", "D:2444241"},
    {"{1980-01-02} > {19800101}", "L:T"},
    {"{} = CTOD('')", "L:T"},
    {"{nonsense}", "D:blank"},
    // Literals and system variables.
    {"TRUE", "L:T"},
    {"false", "L:F"},
    {"PI", "N:3.14159265358979"},
    {"PI()", "N:3.14159265358979"},
    {"[AB]", "C:AB"},
    {"\"A'B\"", "C:A'B"},
    {"-5 + +3", "N:-2"},
    {"1.2.3", "N:0"},
    {".t.", "L:T"},
    {"()", "?1"},
    {"(')') + '('", "C:)("},
    {"  1 + 1  ", "N:2"},
};
// The operator table and the error table share the ExprCases fixture and differ only in their
// instantiation prefix.
INSTANTIATE_TEST_SUITE_P(Operators, ExprCases, testing::ValuesIn(OperatorCases));

// Messages are compared word for word, so any change to the engine's error texts must be repeated
// in this table.
const Case ErrorCases[] = {
    {"'A' = 1", "E:The two sides of an operation do not match"},
    {"{19800101} = 'A'", "E:The two sides of an operation do not match"},
    {"1 +", "E:Target value missing for + operation"},
    {"1 $", "E:Target value missing for in string operation"},
    {".T. .AND. .NOT.", "E:Target value missing for .NOT. operation"},
    {".T. + .T.", "E:A number value is required but invalid"},
    {".T. > .F.", "E:A assigned value is required but invalid"},
    {"1 $ 2", "E:A assigned value is required but invalid"},
    {"NOT 1", "E:A assigned value is required but invalid"},
    {"1 .AND. 2", "E:A assigned value is required but invalid"},
    {"'A' * 'B'", "E:A assigned value is required but invalid"},
    {"(1 + 2", "E:Missing closing parentheses"},
    {"UPPER('a'", "E:Missing closing parentheses"},
    {".T", "E:Missing closing period"},
    {".X.", "E:Expecting \".T.\" or \".F.\""},
    {"'abc", "E:Missing closing \"'\" on literal"},
    {"[abc", "E:Missing closing \"[\" on literal"},
    {"{1980", "E:Missing closing \"{\" on literal"},
    {"1 + @", "E:Syntax Error in expression \"1 + @\""},
    {"1 2", "E:Syntax Error in expression \"1 2\""},
    {"1 =* 2", "E:Syntax Error in expression \"1 =* 2\""},
    {"1 .XOR. 2", "E:Syntax Error in expression \"1 .XOR. 2\""},
    {"NOSUCH(1)", "E:There is no function for NOSUCH"},
    {"NAME = 'A'", "E:Field/variable NAME is unknown"},
    {"1 / 0", "E:Division by zero"},
};
INSTANTIATE_TEST_SUITE_P(Errors, ExprCases, testing::ValuesIn(ErrorCases));

// A default-constructed handler has no tree: EvaluateValue reports etUnknown, and EvaluateTyped
// still overwrites the variant's earlier float with an empty text, so a caller never keeps the
// value from before.
TEST(ExprHandler, EmptyTextHasNoTree)
{
    TqdExpHandler h;
    EXPECT_FALSE(h.HasTree());
    TqdExpValue v;
    EXPECT_EQ(h.EvaluateValue(v), etUnknown);
    TqdVariant typed;
    // The float is set first only so the test can see that EvaluateTyped replaced both the type
    // and the value.
    typed.SetFloat(1);
    h.EvaluateTyped(typed);
    EXPECT_EQ(typed.Type(), TqdVarType::Text);
    EXPECT_TRUE(typed.IsEmpty());
    EXPECT_EQ(h.ResultType(), etUnknown);
}

// One handler is reused; each SetExpression replaces the parsed tree, and ResultType reports the
// type of the latest evaluation.
TEST(ExprHandler, TypedResults)
{
    TqdExpHandler h(nullptr, false, "'AB' + 'C'");
    TqdVariant typed;
    h.EvaluateTyped(typed);
    EXPECT_EQ(typed.Type(), TqdVarType::Text);
    EXPECT_EQ(typed.AsText(), "ABC");
    EXPECT_EQ(h.ResultType(), etText);

    h.SetExpression("1.5 * 2");
    h.EvaluateTyped(typed);
    EXPECT_EQ(typed.Type(), TqdVarType::Float);
    EXPECT_EQ(typed.AsFloat(), 3.0);

    // With the date on the left and the number on the right the result is a number, while the
    // reversed order below gives a date, julian 2444240.
    h.SetExpression("{19800101} + 0.7");
    h.EvaluateTyped(typed);
    EXPECT_EQ(h.ResultType(), etNumber);  // the literal's type wins

    h.SetExpression("0.7 + {19800101}");
    h.EvaluateTyped(typed);
    EXPECT_EQ(typed.Type(), TqdVarType::Date);
    EXPECT_EQ(typed.AsJulian(), 2444240);

    // A blank date still converts to a Date variant, holding julian 0.
    h.SetExpression("CTOD('')");
    h.EvaluateTyped(typed);
    EXPECT_EQ(typed.Type(), TqdVarType::Date);
    EXPECT_EQ(typed.AsJulian(), 0);

    h.SetExpression("1 < 2");
    h.EvaluateTyped(typed);
    EXPECT_EQ(typed.Type(), TqdVarType::Logical);
    EXPECT_TRUE(typed.AsBoolean());
}

// Width and Decimals are known straight after parsing: "12.345 + 1234567" gives width 7, the
// length of the longer literal, and 3 decimals from 12.345.
TEST(ExprHandler, WidthAndDecimalsOfLiterals)
{
    TqdExpHandler h(nullptr, false, "12.345 + 1234567");
    EXPECT_EQ(h.Width(), 7);
    EXPECT_EQ(h.Decimals(), 3);
    EXPECT_EQ(h.OperandCount(), 2);
    // SetExpression recomputes both, so nothing from the previous expression carries over.
    h.SetExpression("1");
    EXPECT_EQ(h.Width(), 1);
    EXPECT_EQ(h.Decimals(), 0);
}

// Eval's third argument turns on case-insensitive comparison and its fourth turns wildcards off,
// after which "*" is matched as an ordinary character.
TEST(ExprHandler, CaseInsensitiveComparisonsAndWildcardSwitch)
{
    EXPECT_EQ(Eval("'abc' = 'ABC'", nullptr, true), "L:T");
    EXPECT_EQ(Eval("'abc' = 'AB*'", nullptr, true), "L:T");
    EXPECT_EQ(Eval("'abc' $ 'ABC'", nullptr, true), "L:F");  // $ stays case-sensitive
    EXPECT_EQ(Eval("'ABC' = 'AB*'", nullptr, false, false), "L:F");
    EXPECT_EQ(Eval("'AB*' = 'AB*'", nullptr, false, false), "L:T");
}

// The options are read when the text is parsed: switching case insensitivity on after parsing
// leaves the existing tree case-sensitive, and only a fresh SetExpression picks it up, so options
// must be set before the expression.
TEST(ExprHandler, OptionsAreTakenWhenParsed)
{
    TqdExpHandler h(nullptr, false, "'abc' = 'ABC'");
    h.SetCaseInsensitive(true);
    TqdExpValue v;
    h.EvaluateValue(v);
    EXPECT_FALSE(v.AsLogical());
    h.SetExpression("'abc' = 'ABC'");
    h.EvaluateValue(v);
    EXPECT_TRUE(v.AsLogical());
}

// The second constructor argument selects SQL patterns, where "_" and "%" play the parts of "?"
// and "*".
TEST(ExprHandler, SqlModeWildcards)
{
    TqdExpHandler h(nullptr, true, "'ABC' = 'A_C%'");
    TqdExpValue v;
    h.EvaluateValue(v);
    EXPECT_TRUE(v.AsLogical());
}

// All four shapes (nested parentheses, a long "+" chain, stacked "!" and nested calls) must fail
// with one and the same message, while a chain of 101 operands still evaluates, so the limit lies
// between 101 and 3001.
TEST(ExprHandler, DeepNestingIsRefused)
{
    const std::string deep = std::string(5000, '(') + "1" + std::string(5000, ')');
    EXPECT_EQ(Eval(deep), "E:Expression cannot be evaluated");
    std::string chain = "1";
    for (int i = 0; i < 3000; ++i) chain += "+1";
    EXPECT_EQ(Eval(chain), "E:Expression cannot be evaluated");
    std::string nots;
    for (int i = 0; i < 3000; ++i) nots += "!";
    EXPECT_EQ(Eval(nots + ".T."), "E:Expression cannot be evaluated");
    std::string calls = "1";
    for (int i = 0; i < 3000; ++i) calls = "ABS(" + calls + ")";
    EXPECT_EQ(Eval(calls), "E:Expression cannot be evaluated");

    std::string fine = "1";
    for (int i = 0; i < 100; ++i) fine += "+1";
    EXPECT_EQ(Eval(fine), "N:101");
}

}  // namespace
