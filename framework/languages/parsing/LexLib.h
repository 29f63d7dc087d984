// Table-driven scanner shared by the expression and script lexers.
//
// The scanner runs the DFA generated from a language's token rules
// (tools/lalrgen.py): each state lists the rules it marks and matches and
// its transitions on sets of bytes. The language's lexer class supplies the
// token actions through Action(rule).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct TLexTransition {
    uint8_t chars[32];  // bit set of the 256 byte values
    int16_t target;
};

struct TLexStateRange {
    int16_t markLo, markHi;
    int16_t matchLo, matchHi;
    int16_t transLo, transHi;
};

struct TLexTables {
    int stateCount;
    int ruleCount;
    const int16_t *marks;
    const int16_t *matches;
    const TLexTransition *transitions;
    const TLexStateRange *states;
};

// Raised by TCustomLexer::Fatal; the parser driver turns it into a stopped
// parse whose message is the text ("LexLib: ...").
class ELexFatal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TCustomLexer {
public:
    static constexpr int kMatchStackSize = 1024;
    static constexpr int kMaxRules = 256;

    explicit TCustomLexer(const TLexTables &tables);
    virtual ~TCustomLexer();
    TCustomLexer(const TCustomLexer &) = delete;
    TCustomLexer &operator=(const TCustomLexer &) = delete;

    // The text to scan (bytes), read line by line from its start.
    void SetInput(std::string text);
    // Characters that no rule matched, and fatal messages.
    const std::string &Output() const { return output_; }
    const std::string &ErrorOutput() const { return errorOutput_; }

    // The next token code; 0 at the end of the input.
    virtual int Lex();

    std::string GetText() const { return text_; }
    // The token's semantic value: its text unless the action set another.
    const std::string &Value() const { return value_; }
    int LineNo() const { return lineNo_; }
    int Column() const { return column_; }
    int TokenLength() const { return static_cast<int>(text_.size()); }

    // Offsets of the current token in the scanned character stream (lines
    // joined by LF), and a piece of that stream.
    int TokenStart() const { return position_ - TokenLength(); }
    int TokenEnd() const { return position_; }
    std::string Source(int start, int end) const;

protected:
    virtual void Action(int rule) = 0;

    char GetChar();
    void UngetChar(char c);
    void More() { carried_ = text_; }
    void Less(int n);
    void ReturnToken(int code);
    void Reject() { reject_ = true; }
    [[noreturn]] void Fatal(const char *message);

    std::string text_;   // the current match
    std::string value_;  // the value handed to the parser

private:
    bool ReadLine();
    void PushMatch(int rule);

    const TLexTables &tables_;
    std::string input_;
    size_t inputPos_ = 0;
    std::string stream_;  // every line read so far, each followed by LF
    std::string output_;
    std::string errorOutput_;
    int lineNo_ = 0;
    int column_ = 0;
    int position_ = 0;
    int state_ = 0;
    char prevChar_ = 0;
    int rule_ = 0;
    bool reject_ = false;
    bool done_ = false;
    int returnValue_ = 0;
    std::vector<char> pushback_;
    std::string carried_;
    int lineStart_ = 1;
    std::vector<int16_t> matchStack_;
    std::vector<int> marks_;
};
