/*
 * Drives an LALR(1) parse from generated tables, pulling tokens from the lexer and running the
 * language's Action on each reduction. Four parallel stacks hold, per position, the state, the
 * semantic value and the start and end stream offsets, so RhsValue, RhsStart and RhsEnd reach the
 * symbols being reduced while Action runs. Parse returns 0 on accept, and 1 with message_ set on a
 * syntax error, stack overflow, Abort or a fatal lexer error.
 */
#include "framework/languages/parsing/YaccLib.h"

#include "framework/languages/parsing/LexLib.h"

TCustomParser::TCustomParser(const TParseTables &tables, int illegalToken, int firstSkipped,
                             int lastSkipped)
    : tables_(tables), illegalToken_(illegalToken), firstSkipped_(firstSkipped),
      lastSkipped_(lastSkipped)
{}

TCustomParser::~TCustomParser() = default;

const std::string &TCustomParser::RhsValue(int k) const
{
    // Valid only inside Action, while sp_ still points at the last right-hand symbol; with length
    // 3, k = 1 sits at sp_ - 2.
    return valueStack_[sp_ - reduceLength_ + k];
}

int TCustomParser::RhsStart(int k) const
{
    return startStack_[sp_ - reduceLength_ + k];
}

int TCustomParser::RhsEnd(int k) const
{
    return endStack_[sp_ - reduceLength_ + k];
}

int TCustomParser::NextToken()
{
    for (;;) {
        int token = lexer_->Lex();
        // Negative codes count as end of input; codes in the skipped range are dropped and never
        // reach the grammar.
        if (token < 0) token = 0;
        if (token < firstSkipped_ || token > lastSkipped_) return token;
    }
}

int TCustomParser::FindAction(int state, int symbol, bool &found) const
{
    for (int i = tables_.yyal[state]; i <= tables_.yyah[state]; ++i) {
        // Entries are numbered from 1 and take two slots, symbol then action: a positive action
        // shifts to that state, 0 accepts, a negative one reduces by that rule.
        if (tables_.yya[2 * (i - 1)] == symbol) {
            found = true;
            return tables_.yya[2 * (i - 1) + 1];
        }
    }
    found = false;
    return 0;
}

int TCustomParser::FindGoto(int state, int nonterminal) const
{
    for (int i = tables_.yygl[state]; i <= tables_.yygh[state]; ++i)
        if (tables_.yyg[2 * (i - 1)] == nonterminal) return tables_.yyg[2 * (i - 1) + 1];
    // -1 means no goto on this nonterminal, which Parse reports as a syntax error.
    return -1;
}

int TCustomParser::Parse()
{
    if (!lexer_) {
        message_ = "syntax error";
        return 1;
    }
    // Slot 0 stays unused because sp_ is incremented before each push.
    stateStack_.assign(kStackSize + 1, 0);
    valueStack_.assign(kStackSize + 1, std::string());
    startStack_.assign(kStackSize + 1, 0);
    endStack_.assign(kStackSize + 1, 0);
    lookahead_ = -1;
    errorFlag_ = 0;
    errorCount_ = 0;
    sp_ = 0;
    yyval_.clear();
    int state = 0;
    int spanStart = 0, spanEnd = 0;

    try {
        for (;;) {
            // Push the state with the current value.
            if (++sp_ > kStackSize) {
                message_ = "yyparse stack overflow";
                return 1;
            }
            stateStack_[sp_] = state;
            valueStack_[sp_] = yyval_;
            startStack_[sp_] = spanStart;
            endStack_[sp_] = spanEnd;

            for (;;) {
                bool error = false;
                int rule = 0;
                // A default reduction applies without reading a lookahead token.
                if (tables_.yyd[state] != 0) {
                    rule = -tables_.yyd[state];
                } else {
                    if (lookahead_ == -1) {
                        lookahead_ = NextToken();
                        // The lexer's illegal-token code is handled like a token with no action.
                        if (lookahead_ == illegalToken_) error = true;
                    }
                    if (!error) {
                        bool found = false;
                        const int act = FindAction(state, lookahead_, found);
                        if (!found) {
                            error = true;
                        } else if (act > 0) {
                            state = act;
                            lookahead_ = -1;
                            yyval_ = lexer_->Value();
                            spanStart = lexer_->TokenStart();
                            spanEnd = lexer_->TokenEnd();
                            if (errorFlag_ > 0) --errorFlag_;
                            break;  // push
                        } else if (act == 0) {
                            return 0;
                        } else {
                            rule = -act;
                        }
                    }
                }

                if (!error) {
                    // Reduce by rule.
                    actionFlag_ = 0;
                    reduceLength_ = RuleLength(rule);
                    if (reduceLength_ > 0) {
                        // The span runs from the first symbol's start to the last one's end; e.g.
                        // symbols at 4..5, 6..7 and 9..12 give 4..12.
                        spanStart = startStack_[sp_ - reduceLength_ + 1];
                        spanEnd = endStack_[sp_];
                    } else {
                        spanStart = spanEnd = endStack_[sp_];  // empty, after the symbol before it
                    }
                    // Action runs before the pop, so the Rhs accessors still see the right-hand
                    // side; yyval_ after it is pushed as the nonterminal's value.
                    Action(rule);
                    sp_ -= reduceLength_;
                    reduceLength_ = 0;
                    state = FindGoto(stateStack_[sp_], tables_.yyr[2 * (rule - 1) + 1]);
                    // 1 ends the parse with success and 2, set by Abort, with failure, even when
                    // no goto exists; 3 sends the reduction into error recovery instead of a push.
                    if (actionFlag_ == 1) return 0;
                    if (actionFlag_ == 2) return 1;
                    if (state < 0) {
                        message_ = "syntax error";
                        return 1;
                    }
                    if (actionFlag_ != 3) break;  // push the goto state
                } else if (errorFlag_ == 0) {
                    message_ = "syntax error";
                }

                // Error recovery: no grammar of the system shifts the error token,
                // so the stack empties and the parse stops.
                if (errorFlag_ == 0) ++errorCount_;
                // errorFlag_ 3 marks recovery just begun and each shift lowers it; a new error
                // while it is 3 only discards the lookahead.
                if (errorFlag_ <= 2) {
                    errorFlag_ = 3;
                    while (sp_ > 0) {
                        bool found = false;
                        const int act = FindAction(stateStack_[sp_], kErrorToken, found);
                        if (found && act > 0) {
                            state = act;
                            break;
                        }
                        --sp_;
                    }
                    if (sp_ == 0) return 1;
                    break;  // push the error state
                }
                // End of input cannot be discarded, so the parse stops.
                if (lookahead_ == 0) return 1;
                lookahead_ = -1;
            }
        }
    } catch (const ELexFatal &e) {
        // The lexer's fatal message becomes the parse message.
        message_ = e.what();
        return 1;
    }
}
