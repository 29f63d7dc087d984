// SQL LIKE and NOT LIKE: the pattern is compiled once, when the node is
// built.
#pragma once

#include "framework/languages/expr/Expression.h"

struct TLikeItem {
    enum Kind { WholePattern = 0, FirstPiece = 1, InnerPiece = 2, LastPiece = 3 };
    QString piece;
    Kind kind = WholePattern;
    bool followedByPercent = false;  // for first and inner pieces: which wildcard follows
};

class TLikeList {
public:
    TLikeList(const QString &pattern, QChar escape, bool hasEscape);
    const std::vector<TLikeItem> &Items() const { return items_; }
    bool Matches(const QString &text) const;

private:
    std::vector<TLikeItem> items_;
    // The pattern as literal characters and wildcards ('%' any run, '_' one
    // character), escapes resolved.
    struct Token {
        QChar c;
        int wildcard;  // 0 literal, '%' or '_'
    };
    std::vector<Token> tokens_;
};

class TSQLLikeExpr : public TFunction {
public:
    // Arguments: text, pattern and optionally the escape character's text.
    TSQLLikeExpr(TParamsPtr params, bool negated);
    bool AsBoolean() const override;
    TExprType ExprType() const override { return ttBoolean; }
    const TLikeList &Pattern() const { return *like_; }

private:
    std::unique_ptr<TLikeList> like_;
    bool negated_;
};
