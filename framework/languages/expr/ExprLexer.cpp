/*
 * TExprLexer turns the rule matches of the table-driven TCustomLexer into ExprToken codes. The
 * matched text is in text_, and Action may set value_ before calling ReturnToken. Words are looked
 * up case-insensitively as reserved words and otherwise become identifiers. Hex and date literals
 * are rewritten into Decimal tokens whose value_ holds decimal text. Quoted strings are finished
 * by QuotedText, which reads further characters to handle doubled quotes. Blanks, tabs, newlines
 * and comments come back as tokens of their own.
 */
#include "framework/languages/expr/ExprLexer.h"

#include "framework/languages/ExprLexRules.h"
#include "framework/languages/expr/ExprText.h"

#include <charconv>
#include <cctype>
#include <unordered_map>

TExprLexer::TExprLexer() : TCustomLexer(kExprLexTables) {}

int TExprLexer::ReservedWord(const std::string &word)
{
    using namespace ExprToken;
    // Built once on first use, with upper-case keys.
    static const std::unordered_map<std::string, int> words = {{"OR", Or},
                                                               {"XOR", Xor},
                                                               {"AND", And},
                                                               {"BETWEEN", Between},
                                                               {"IN", In},
                                                               {"LIKE", Like},
                                                               {"DIV", Div},
                                                               {"MOD", Mod},
                                                               {"SHL", Shl},
                                                               {"SHR", Shr},
                                                               {"NOT", Not},
                                                               {"TRUE", True},
                                                               {"FALSE", False},
                                                               {"STRING", String},
                                                               {"FLOAT", Float},
                                                               {"INTEGER", Integer},
                                                               {"BOOLEAN", Boolean},
                                                               {"CASE", Case},
                                                               {"WHEN", When},
                                                               {"THEN", Then},
                                                               {"ELSE", Else},
                                                               {"END", EndWord},
                                                               {"IF", If},
                                                               {"CAST", Cast},
                                                               {"AS", As},
                                                               {"ESCAPE", Escape},
                                                               {"WITHIN", Within},
                                                               {"ENTIRELY", Entirely},
                                                               {"CONTAINS", Contains},
                                                               {"ENTIRE", Entire},
                                                               {"INTERSECTS", Intersects},
                                                               {"EXTENT", Extent},
                                                               {"OVERLAPS", Overlaps},
                                                               {"SHARE", Share},
                                                               {"COMMON", Common},
                                                               {"POINT", Point},
                                                               {"LINE", Line},
                                                               {"CROSS", Cross},
                                                               {"EDGE", Edge},
                                                               {"TOUCHED", Touched},
                                                               {"CENTROID", Centroid},
                                                               {"IDENTICAL", Identical},
                                                               {"VECTOR", Vector},
                                                               {"ALL", All},
                                                               {"RECORDS", Records},
                                                               {"ENT", Ent},
                                                               {"SCOPE", Scope},
                                                               {"POLYLINE", Polyline},
                                                               {"POLYGON", Polygon},
                                                               {"BUFFER", Buffer},
                                                               {"WIDTH", Width},
                                                               {"ORDER", Order},
                                                               {"BY", By},
                                                               {"DESC", Desc},
                                                               {"DESCENDING", Descending}};
    // The longest keys, DESCENDING and INTERSECTS, have 10 characters, so longer words skip the
    // lookup.
    if (word.size() > 10) return 0;
    std::string upper = word;
    // ASCII upper-casing, so "and" and "And" both match AND. A result of 0 means the word is not
    // reserved.
    for (auto &c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto it = words.find(upper);
    return it == words.end() ? 0 : it->second;
}

// A quote written twice inside quoted text stands for one quote and the
// text goes on.
void TExprLexer::QuotedText(char quote)
{
    // Runs after the rule has matched a closing quote. If the next character is the same quote, it
    // is a doubled quote and reading goes on up to the next quote: 'it''s' is one token.
    for (;;) {
        const char c = GetChar();
        if (c != quote) {
            // Anything other than a quote is put back to start the next token.
            UngetChar(c);
            break;
        }
        text_ += c;  // the pair is kept in the token text
        for (;;) {
            const char d = GetChar();
            // A zero from GetChar before the closing quote makes the whole token Illegal. The zero
            // is pushed back so the next read sees it again.
            if (d == 0) {
                UngetChar(d);
                ReturnToken(ExprToken::Illegal);
                return;
            }
            text_ += d;
            value_ += d;
            if (d == quote) break;
        }
    }
    ReturnToken(ExprToken::Quoted);
}

void TExprLexer::Action(int rule)
{
    using namespace ExprToken;
    switch (rule) {
    case ExprLexRule::Word: {
        const int code = ReservedWord(text_);
        ReturnToken(code ? code : Identifier);
        break;
    }
    case ExprLexRule::BracketName:
        // The enclosing brackets are stripped, so [Order Date] becomes the identifier "Order Date"
        // even with spaces or a reserved word inside.
        value_ = text_.substr(1, text_.size() - 2);
        ReturnToken(Identifier);
        break;
    case ExprLexRule::Decimal: ReturnToken(Decimal); break;
    case ExprLexRule::Unsigned: ReturnToken(Unsigned); break;
    case ExprLexRule::Signed: ReturnToken(Signed); break;
    case ExprLexRule::Hex: {
        uint64_t v = 0;
        // The first character is the prefix, and the digits after it are parsed in base 16.
        const char *first = text_.data() + 1;
        const char *last = text_.data() + text_.size();
        auto [p, ec] = std::from_chars(first, last, v, 16);
        // Bad digits, leftover text or a value above 32 bits make the token Illegal.
        if (ec != std::errc() || p != last || v > 0xFFFFFFFFull) {
            ReturnToken(Illegal);
            break;
        }
        // The 32 bits are read as signed, so FFFFFFFF becomes Decimal "-1".
        value_ = std::to_string(static_cast<int32_t>(static_cast<uint32_t>(v)));
        ReturnToken(Decimal);
        break;
    }
    case ExprLexRule::SQuoted: QuotedText('\''); break;
    case ExprLexRule::DQuoted: QuotedText('"'); break;
    case ExprLexRule::Date: {
        // Text under 10 characters gives no token, so the match is dropped.
        if (text_.size() < 10) break;  // too short to be a date: skipped
        double day = 0;
        // The first and last characters are stripped, and the rest is parsed as month/day/year
        // into a day number that is emitted as Decimal text.
        if (!ParseDateMDY(std::string_view(text_).substr(1, text_.size() - 2), day)) {
            ReturnToken(Illegal);
            break;
        }
        value_ = FloatToText(day).toStdString();
        ReturnToken(Decimal);
        break;
    }
    case ExprLexRule::Comma: ReturnToken(Comma); break;
    case ExprLexRule::LParen: ReturnToken(LParen); break;
    case ExprLexRule::RParen: ReturnToken(RParen); break;
    case ExprLexRule::LBracket: ReturnToken(LBracket); break;
    case ExprLexRule::RBracket: ReturnToken(RBracket); break;
    case ExprLexRule::Greater: ReturnToken(Greater); break;
    case ExprLexRule::Less: ReturnToken(ExprToken::Less); break;
    case ExprLexRule::Equal: ReturnToken(Equal); break;
    case ExprLexRule::NotEqual: ReturnToken(NotEqual); break;
    case ExprLexRule::GreaterEq: ReturnToken(GreaterEq); break;
    case ExprLexRule::LessEq: ReturnToken(LessEq); break;
    case ExprLexRule::Semicolon: ReturnToken(Semicolon); break;
    case ExprLexRule::Dot: ReturnToken(Dot); break;
    case ExprLexRule::Star: ReturnToken(Star); break;
    case ExprLexRule::Plus: ReturnToken(Plus); break;
    case ExprLexRule::Minus: ReturnToken(Minus); break;
    case ExprLexRule::Caret: ReturnToken(Caret); break;
    case ExprLexRule::Slash: ReturnToken(Slash); break;
    case ExprLexRule::Comment: ReturnToken(Comment); break;
    case ExprLexRule::Blank: ReturnToken(Blank); break;
    case ExprLexRule::Newline: ReturnToken(Newline); break;
    case ExprLexRule::Tab: ReturnToken(Tab); break;
    // Any rule not listed above gives an Illegal token.
    default: ReturnToken(Illegal); break;
    }
}
