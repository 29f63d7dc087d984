// Scanner of the query expression language.
#pragma once

#include "framework/languages/parsing/LexLib.h"

// Token codes of the expression language.
namespace ExprToken {
// Codes start at 257, above every single byte value, so they cannot clash with character codes;
// the parser in ExprParser.cpp is given Illegal, Comment and Newline from this list.
enum : int {
    End = 0,
    Identifier = 257,
    Unsigned,
    Signed,
    Decimal,
    Quoted,
    Comma,
    LParen,
    RParen,
    LBracket,
    RBracket,
    Dot,
    Semicolon,
    Comment,
    Blank,
    Tab,
    Newline,
    Or,
    Xor,
    And,
    Equal,
    NotEqual,
    Greater,
    Less,
    GreaterEq,
    LessEq,
    Between,
    In,
    Like,
    Plus,
    Minus,
    Slash,
    Div,
    Star,
    Mod,
    Shl,
    Shr,
    Reserved293,
    Caret,
    Not,
    Illegal,
    // True is pinned at 297, the value it would get by counting on from Illegal, so the codes of
    // the reserved words that follow stay fixed.
    True = 297,
    False,
    String,
    Float,
    Integer,
    Boolean,
    Case,
    When,
    Then,
    Else,
    EndWord,
    If,
    Cast,
    As,
    Escape,
    Within,
    Entirely,
    Contains,
    Entire,
    Intersects,
    Extent,
    Overlaps,
    Share,
    Common,
    Point,
    Line,
    Cross,
    Edge,
    Touched,
    Centroid,
    Identical,
    Vector,
    All,
    Records,
    Ent,
    Scope,
    Polyline,
    Polygon,
    Buffer,
    Width,
    Order,
    By,
    Desc,
    Descending
};
}

// A scanner built on TCustomLexer, whose rule actions are supplied by the Action override.
class TExprLexer : public TCustomLexer {
public:
    TExprLexer();

    // The code of a reserved word (compared without regard to case), else 0.
    static int ReservedWord(const std::string &word);

protected:
    void Action(int rule) override;

private:
    void QuotedText(char quote);
};
