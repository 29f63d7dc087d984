/*
 * Runs a DFA from generated tables over input read line by line, trying the longest match first
 * and shorter ones when an action rejects. Each line is pushed reversed onto pushback_, so GetChar
 * pops from the back and UngetChar and Less give characters back in their order. stream_ keeps
 * every line read, so the TokenStart/TokenEnd offsets can be cut out again with Source. Lex
 * repeats until an action calls ReturnToken, copying characters no rule matches to output_, and
 * returns 0 at end of input.
 */
#include "framework/languages/parsing/LexLib.h"

#include <limits>

TCustomLexer::TCustomLexer(const TLexTables &tables) : tables_(tables), marks_(kMaxRules + 1, 0)
{
    text_.reserve(16384);
    pushback_.reserve(16384);
    matchStack_.reserve(kMatchStackSize);
}

TCustomLexer::~TCustomLexer() = default;

void TCustomLexer::SetInput(std::string text)
{
    input_ = std::move(text);
    inputPos_ = 0;
}

std::string TCustomLexer::Source(int start, int end) const
{
    const int size = static_cast<int>(stream_.size());
    // Both offsets are clamped into the stream and end is never before start, so an out-of-range
    // or reversed span gives a shorter or empty piece.
    start = std::max(0, std::min(start, size));
    end = std::max(start, std::min(end, size));
    return stream_.substr(start, end - start);
}

bool TCustomLexer::ReadLine()
{
    if (inputPos_ >= input_.size()) return false;
    size_t end = input_.find('\n', inputPos_);
    std::string line;
    if (end == std::string::npos) {
        line = input_.substr(inputPos_);
        inputPos_ = input_.size();
    } else {
        size_t stop = end;
        if (stop > inputPos_ && input_[stop - 1] == '\r') --stop;
        line = input_.substr(inputPos_, stop - inputPos_);
        inputPos_ = end + 1;
    }
    ++lineNo_;
    column_ = 1;
    if (pushback_.size() + line.size() + 1 >
        static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        Fatal("input buffer overflow");
    // LF first, then the line backwards, so the line's first character sits at the back and is
    // read first; an empty line yields just LF.
    pushback_.push_back('\n');
    for (auto it = line.rbegin(); it != line.rend(); ++it) pushback_.push_back(*it);
    stream_ += line;
    stream_ += '\n';
    return true;
}

char TCustomLexer::GetChar()
{
    if (pushback_.empty()) ReadLine();
    if (pushback_.empty()) return 0;
    char c = pushback_.back();
    pushback_.pop_back();
    ++column_;
    ++position_;
    return c;
}

void TCustomLexer::UngetChar(char c)
{
    // The end of the input is not a character: giving it back changes
    // nothing, and the next GetChar reports the end again.
    if (c == 0 && pushback_.empty() && inputPos_ >= input_.size()) return;
    pushback_.push_back(c);
    --column_;
    --position_;
}

void TCustomLexer::Less(int n)
{
    if (n < 0) n = 0;
    // Ungets from the end of text_ down to index n so the characters are read again in order; e.g.
    // text "abc" with n 1 gives back c then b and leaves "a".
    for (int i = static_cast<int>(text_.size()) - 1; i >= n; --i) UngetChar(text_[i]);
    if (static_cast<size_t>(n) < text_.size()) text_.resize(n);
}

void TCustomLexer::ReturnToken(int code)
{
    done_ = true;
    returnValue_ = code;
}

void TCustomLexer::Fatal(const char *message)
{
    std::string text = std::string("LexLib: ") + message;
    errorOutput_ += text;
    errorOutput_ += '\n';
    throw ELexFatal(text);
}

void TCustomLexer::PushMatch(int rule)
{
    if (static_cast<int>(matchStack_.size()) >= kMatchStackSize) Fatal("match stack overflow");
    matchStack_.push_back(static_cast<int16_t>(rule));
}

int TCustomLexer::Lex()
{
    if (tables_.ruleCount > kMaxRules) Fatal("too many rules");
    for (;;) {
        // The scan starts in state 1 after a token ending in LF and in state 0 after any other
        // last character; a 0 prevChar_ keeps the previous choice.
        if (prevChar_ == '\n')
            lineStart_ = 1;
        else if (prevChar_ != 0)
            lineStart_ = 0;
        state_ = lineStart_;
        text_ = carried_;
        carried_.clear();
        matchStack_.clear();
        done_ = false;

        for (;;) {
            const TLexStateRange &st = tables_.states[state_];
            for (int i = st.markLo; i <= st.markHi; ++i)
                marks_[tables_.marks[i]] = static_cast<int>(text_.size());
            // Pushed from matchHi down, so among the rules matched in one state the lowest entry
            // is tried first, and rules matched in deeper states lie above those matched earlier.
            for (int i = st.matchHi; i >= st.matchLo; --i) PushMatch(tables_.matches[i]);
            if (st.transLo > st.transHi) break;
            const char c = GetChar();
            text_ += c;
            const auto u = static_cast<unsigned char>(c);
            int target = -1;
            for (int i = st.transLo; i <= st.transHi; ++i) {
                const TLexTransition &t = tables_.transitions[i];
                // Byte u leads along this transition when bit u & 7 of byte u >> 3 is set; e.g.
                // 'A' (65) is bit 1 of byte 8.
                if (t.chars[u >> 3] & (1u << (u & 7))) {
                    target = t.target;
                    break;
                }
            }
            if (target < 0) break;
            state_ = target;
        }

        bool acted = false;
        for (;;) {
            while (!matchStack_.empty() && marks_[matchStack_.back()] == 0) matchStack_.pop_back();
            if (matchStack_.empty()) break;
            rule_ = matchStack_.back();
            matchStack_.pop_back();
            // The match is cut back to the length this rule marked, and the mark is cleared so
            // that a Reject moves on to the next rule.
            Less(marks_[rule_]);
            marks_[rule_] = 0;
            prevChar_ = text_.empty() ? 0 : text_.back();
            reject_ = false;
            value_ = text_;
            Action(rule_);
            if (!reject_) {
                acted = true;
                break;
            }
        }

        // With no rule accepted, one character goes to output_ and scanning restarts after it; a 0
        // character means the input is exhausted.
        if (!acted) {
            Less(0);
            const char c = GetChar();
            if (c != 0) {
                output_ += c;
                continue;
            }
            lineStart_ = 1;
            prevChar_ = 0;
            pushback_.clear();
            text_.clear();
            value_.clear();
            carried_.clear();
            return 0;
        }
        // An action without ReturnToken, such as one that skips white space, lets the loop scan
        // on.
        if (done_) return returnValue_;
    }
}
