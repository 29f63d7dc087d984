// The LALR(1) driver over the tables generated from grammars/expr.y and
// grammars/scr.y accepts exactly each grammar's sentences: random derivations of the grammar, and
// single-token mutations of them judged by an independent Earley
// recogniser, both written by tools/lalrgen.py at build time.
#include "framework/languages/ExprLexRules.h"
#include "framework/languages/expr/ExprLexer.h"
#include "framework/languages/ExprYaccRules.h"
#include "framework/languages/ScrYaccRules.h"
#include "framework/languages/parsing/YaccLib.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Hands the parser a fixed sequence of token codes.
class TokenFeed : public TCustomLexer {
public:
    explicit TokenFeed(std::vector<int> codes)
        : TCustomLexer(kExprLexTables), codes_(std::move(codes))
    {}
    int Lex() override { return next_ < codes_.size() ? codes_[next_++] : 0; }

protected:
    void Action(int) override {}

private:
    std::vector<int> codes_;
    size_t next_ = 0;
};

// The driver alone: no semantic actions.
class Recogniser : public TCustomParser {
public:
    Recogniser()
        : TCustomParser(kExprYaccTables, ExprToken::Illegal, ExprToken::Comment, ExprToken::Newline)
    {}
    // The script grammar: illegal character 275, skipped tokens 268 to 271.
    explicit Recogniser(const TParseTables &tables) : TCustomParser(tables, 275, 268, 271) {}

protected:
    void Action(int) override {}
};

int ParseCodes(const std::vector<int> &codes)
{
    TokenFeed feed(codes);
    Recogniser parser;
    parser.SetLexer(&feed);
    return parser.Parse();
}

int ParseScriptCodes(const std::vector<int> &codes)
{
    TokenFeed feed(codes);
    Recogniser parser(kScrYaccTables);
    parser.SetLexer(&feed);
    return parser.Parse();
}

void CheckSamples(const char *file, int (*parse)(const std::vector<int> &))
{
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    std::string line;
    int accepted = 0, rejected = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string mark;
        words >> mark;
        std::vector<int> codes;
        for (int c; words >> c;) codes.push_back(c);
        const bool inLanguage = mark == "A";
        EXPECT_EQ(parse(codes), inLanguage ? 0 : 1) << line;
        (inLanguage ? accepted : rejected)++;
    }
    // The sample holds both kinds in numbers.
    EXPECT_GT(accepted, 300);
    EXPECT_GT(rejected, 150);
}

TEST(ParserDriver, AcceptsExactlyTheExpressionGrammarsSentences)
{
    CheckSamples(EXPR_SAMPLES_FILE, ParseCodes);
}

TEST(ParserDriver, AcceptsExactlyTheScriptGrammarsSentences)
{
    CheckSamples(SCR_SAMPLES_FILE, ParseScriptCodes);
    EXPECT_EQ(kScrYaccTables.ruleCount, 148);
    EXPECT_EQ(ScrYaccRule::TextNext, 148);
    EXPECT_EQ(ScrYaccRule::NoneEntity, 70);
}

TEST(ParserDriver, TablesHaveTheGrammarsShape)
{
    EXPECT_EQ(kExprYaccTables.ruleCount, ExprYaccRule::Count);
    EXPECT_EQ(ExprYaccRule::Count, 116);
    // Rule numbers follow the order of the productions.
    EXPECT_EQ(ExprYaccRule::Query, 1);
    EXPECT_EQ(ExprYaccRule::ExprSpatial, 44);
    EXPECT_EQ(ExprYaccRule::RelWithin, 67);
    EXPECT_EQ(ExprYaccRule::DirDescending, 116);
}

TEST(ParserDriver, SkipsBlanksAndStopsOnIllegalToken)
{
    using namespace ExprToken;
    EXPECT_EQ(ParseCodes({Blank, Unsigned, Tab, Plus, Comment, Newline, Unsigned, Newline}), 0);
    EXPECT_EQ(ParseCodes({Unsigned, Illegal, Unsigned}), 1);
    EXPECT_EQ(ParseCodes({}), 1);
    EXPECT_EQ(ParseCodes({-5}), 1);  // a negative code counts as the end of the input
}

TEST(ParserDriver, StackOverflowStopsTheParse)
{
    std::vector<int> codes(2049, ExprToken::LParen);
    codes.push_back(ExprToken::Unsigned);
    codes.insert(codes.end(), 2049, ExprToken::RParen);
    TokenFeed feed(codes);
    Recogniser parser;
    parser.SetLexer(&feed);
    EXPECT_EQ(parser.Parse(), 1);
    EXPECT_EQ(parser.Message(), "yyparse stack overflow");
}

}  // namespace
