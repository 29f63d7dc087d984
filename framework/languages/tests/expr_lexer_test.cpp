// The expression scanner: token rules, line handling, values and limits.
#include "framework/languages/expr/ExprLexer.h"

#include <gtest/gtest.h>

namespace {

// Pairs the code returned by Lex with the text Value gave for it, so comparing vectors of Token
// checks codes and texts together.
struct Token {
    int code;
    std::string value;
    bool operator==(const Token &o) const { return code == o.code && value == o.value; }
};

// Lets gtest print a failing token as code:value instead of raw bytes.
std::ostream &operator<<(std::ostream &os, const Token &t)
{
    return os << t.code << ":" << t.value;
}

// Uses a fresh lexer for each text and collects tokens until Lex returns 0. The tests show a
// Newline token of "\n" after the last line even when the input has no line end.
std::vector<Token> Scan(const std::string &text)
{
    TExprLexer lexer;
    lexer.SetInput(text);
    std::vector<Token> out;
    // Value is read straight after each Lex, so each token keeps its own text before the next call
    // moves on.
    for (int code; (code = lexer.Lex()) != 0;) out.push_back({code, lexer.Value()});
    return out;
}

using namespace ExprToken;

// CR LF becomes one Newline token with the value "\n", and the last line gets a Newline even
// without one in the input.
TEST(ExprLexer, EveryLineEndsWithALineFeed)
{
    EXPECT_EQ(Scan("a"), (std::vector<Token>{{Identifier, "a"}, {Newline, "\n"}}));
    EXPECT_EQ(Scan("a\r\nb"),
              (std::vector<Token>{
                  {Identifier, "a"}, {Newline, "\n"}, {Identifier, "b"}, {Newline, "\n"}}));
    // A lone CR stays in the line and is no token of the language.
    EXPECT_EQ(Scan("a\rb"),
              (std::vector<Token>{
                  {Identifier, "a"}, {Illegal, "\r"}, {Identifier, "b"}, {Newline, "\n"}}));
}

// The std::string keeps all three bytes, but scanning stops at the NUL. Neither "b" nor a closing
// Newline appears.
TEST(ExprLexer, NulCharacterEndsTheInput)
{
    EXPECT_EQ(Scan(std::string("a\0b", 3)), (std::vector<Token>{{Identifier, "a"}}));
}

// In "<>>=<=<" the first two characters form "<>" rather than "<" followed by ">". The rest then
// splits as ">=", "<=" and "<".
TEST(ExprLexer, TokenRulesTakeTheLongestMatch)
{
    EXPECT_EQ(
        Scan("<>>=<=<"),
        (std::vector<Token>{
            {NotEqual, "<>"}, {GreaterEq, ">="}, {LessEq, "<="}, {Less, "<"}, {Newline, "\n"}}));
    // Only a lower-case e starts an exponent here. "1.5E3" ends the Decimal at "1.5" and leaves
    // "E3" as an Identifier.
    EXPECT_EQ(Scan("1.5E3"),
              (std::vector<Token>{{Decimal, "1.5"}, {Identifier, "E3"}, {Newline, "\n"}}));
    // A leading sign belongs to the number: "+1.5" is one Decimal and "-7" is one Signed. After
    // the identifier "a", "-1" is still read as a Signed token and not as an operator.
    EXPECT_EQ(Scan(".5e-3 1. +1.5 -7 a-1"), (std::vector<Token>{{Decimal, ".5e-3"},
                                                                {Blank, " "},
                                                                {Decimal, "1."},
                                                                {Blank, " "},
                                                                {Decimal, "+1.5"},
                                                                {Blank, " "},
                                                                {Signed, "-7"},
                                                                {Blank, " "},
                                                                {Identifier, "a"},
                                                                {Signed, "-1"},
                                                                {Newline, "\n"}}));
    // Keywords match in any letter case. "ORDERS" is longer than the keyword "ORDER", so the
    // longest match makes it an Identifier.
    EXPECT_EQ(Scan("OR or Order ORDERS"), (std::vector<Token>{{Or, "OR"},
                                                              {Blank, " "},
                                                              {Or, "or"},
                                                              {Blank, " "},
                                                              {Order, "Order"},
                                                              {Blank, " "},
                                                              {Identifier, "ORDERS"},
                                                              {Newline, "\n"}}));
}

TEST(ExprLexer, ValuesOfSpecialTokens)
{
    // Brackets quote a name, so a keyword or a name with a blank inside becomes an Identifier
    // without the brackets.
    EXPECT_EQ(Scan("[AND]")[0], (Token{Identifier, "AND"}));
    EXPECT_EQ(Scan("[a b]")[0], (Token{Identifier, "a b"}));
    // A $ prefix reads hexadecimal and the value is given in decimal: 1F is 16 + 15 = 31.
    EXPECT_EQ(Scan("$1F")[0], (Token{Decimal, "31"}));
    // Eight hex digits are read as a signed 32-bit number, so $80000000 comes out negative. A
    // ninth digit makes the token Illegal.
    EXPECT_EQ(Scan("$80000000")[0], (Token{Decimal, "-2147483648"}));
    EXPECT_EQ(Scan("$100000000")[0].code, Illegal);
    // A doubled quote inside the text becomes one quote, and the outer quotes stay in the value.
    // In "'a''''b'" the four inner quotes give two.
    EXPECT_EQ(Scan("'it''s'")[0], (Token{Quoted, "'it's'"}));
    EXPECT_EQ(Scan("'a''''b'")[0], (Token{Quoted, "'a''b'"}));
    // A #M/D/Y# date becomes its day number as a Decimal.
    EXPECT_EQ(Scan("#12/25/2001#")[0], (Token{Decimal, "37250"}));
    // Too short for a date: no token at all.
    EXPECT_EQ(Scan("#1/1/01#"), (std::vector<Token>{{Newline, "\n"}}));
    // A comment token keeps its delimiters in its value.
    EXPECT_EQ(Scan("/* x */")[0], (Token{Comment, "/* x */"}));
    // The escaped bytes and the trailing digit together form one Identifier whose value is exactly
    // the input bytes.
    const std::string korean = "\xed\x95\x98\xec\xb2\x9c"
                               "1";
    EXPECT_EQ(Scan(korean)[0], (Token{Identifier, korean}));
}

TEST(ExprLexer, LinesAndColumnsGiveTheTokenStart)
{
    TExprLexer lexer;
    lexer.SetInput("1 +\n  abc");
    std::vector<std::pair<int, int>> positions;
    for (int code; (code = lexer.Lex()) != 0;)
        if (code == Identifier)
            positions.push_back({lexer.LineNo(), lexer.Column() - lexer.TokenLength() - 1});
    EXPECT_EQ(positions, (std::vector<std::pair<int, int>>{{2, 2}}));
}

TEST(ExprLexer, OverlongTokenIsFatalAndReported)
{
    TExprLexer lexer;
    // A 1100-character identifier throws ELexFatal from Lex and leaves the message in ErrorOutput.
    // A 1000-character one still scans, so the limit lies between the two lengths.
    lexer.SetInput(std::string(1100, 'a'));
    EXPECT_THROW(lexer.Lex(), ELexFatal);
    EXPECT_EQ(lexer.ErrorOutput(), "LexLib: match stack overflow\n");
    // A token just within the limit scans.
    EXPECT_EQ(Scan(std::string(1000, 'a'))[0].value, std::string(1000, 'a'));
}

}  // namespace
