// Table-driven LALR(1) parser driver shared by the expression and script
// parsers. The eight tables of a grammar are generated from its grammar file
// by tools/lalrgen.py; the language's parser class supplies the semantic
// actions through Action(rule).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TCustomLexer;

struct TParseTables {
    int stateCount;
    int ruleCount;
    int actionCount;
    int gotoCount;
    const int16_t *yya;   // (symbol, action) pairs, entries indexed from 1
    const int16_t *yyg;   // (nonterminal, state) pairs, entries indexed from 1
    const int16_t *yyd;   // per state: default reduction (negative) or 0
    const int16_t *yyal;  // per state: first action entry
    const int16_t *yyah;  // per state: last action entry
    const int16_t *yygl;  // per state: first goto entry
    const int16_t *yygh;  // per state: last goto entry
    const int16_t *yyr;   // per rule from 1: (length, left-hand nonterminal)
};

class TCustomParser {
public:
    static constexpr int kStackSize = 2048;
    static constexpr int kErrorToken = 256;

    TCustomParser(const TParseTables &tables, int illegalToken, int firstSkipped, int lastSkipped);
    virtual ~TCustomParser();
    TCustomParser(const TCustomParser &) = delete;
    TCustomParser &operator=(const TCustomParser &) = delete;

    void SetLexer(TCustomLexer *lexer) { lexer_ = lexer; }
    TCustomLexer *Lexer() const { return lexer_; }

    // 0 when the input was accepted, 1 when the parse stopped (Message()
    // tells why).
    virtual int Parse();

    const std::string &Message() const { return message_; }

protected:
    // Runs the semantic action of rule; RuleLength tells its length.
    virtual void Action(int rule) = 0;

    void SetMessage(std::string text) { message_ = std::move(text); }
    void Abort() { actionFlag_ = 2; }

    // The value of symbol k (1-based) of the right-hand side being reduced.
    const std::string &RhsValue(int k) const;
    // Offsets in the lexer's character stream covered by symbol k, and by
    // the whole right-hand side.
    int RhsStart(int k) const;
    int RhsEnd(int k) const;
    int RuleLength(int rule) const { return tables_.yyr[2 * (rule - 1)]; }

    std::string yyval_;  // the current value

private:
    int NextToken();
    int FindAction(int state, int symbol, bool &found) const;
    int FindGoto(int state, int nonterminal) const;

    const TParseTables &tables_;
    const int illegalToken_;
    const int firstSkipped_;
    const int lastSkipped_;
    TCustomLexer *lexer_ = nullptr;
    int errorFlag_ = 0;
    int actionFlag_ = 0;
    int lookahead_ = -1;
    int errorCount_ = 0;
    std::string message_;

    // Parse stacks (index 0 unused, as the stack pointer starts at 0).
    std::vector<int> stateStack_;
    std::vector<std::string> valueStack_;
    std::vector<int> startStack_;
    std::vector<int> endStack_;
    int sp_ = 0;
    int reduceLength_ = 0;
};
