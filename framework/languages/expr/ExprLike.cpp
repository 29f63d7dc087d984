/*
 * Implements SQL LIKE. The pattern is turned once into a token list of literals and wildcards,
 * with escape characters removed, and also into a list of literal pieces tagged by position.
 * Matches walks only the token list; the piece list is only exposed through Items. TSQLLikeExpr
 * builds its TLikeList in its constructor, so the pattern and escape operands are evaluated once,
 * while the text operand is evaluated on each AsBoolean call.
 */
#include "framework/languages/expr/ExprLike.h"

TLikeList::TLikeList(const QString &pattern, QChar escape, bool hasEscape)
{
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        // A character right after an escape is taken as a literal, so with escape '!' the pattern
        // 'a!%' gives the token a and a literal '%'.
        const bool escaped = hasEscape && i > 0 && pattern[i - 1] == escape;
        if (hasEscape && c == escape) continue;  // every escape character is dropped
        if ((c == '%' || c == '_') && !escaped)
            tokens_.push_back({c, c.unicode()});
        else
            tokens_.push_back({c, 0});
    }

    if (pattern.isEmpty() || (!pattern.contains('%') && !pattern.contains('_'))) {
        items_.push_back({pattern, TLikeItem::WholePattern, false});
        return;
    }
    QString piece;
    bool wildcardSeen = false;
    // Pieces are cut at each wildcard and at the end: 'ab%c_' yields 'ab' as FirstPiece followed
    // by '%', then 'c' as InnerPiece not followed by '%'; adjacent wildcards give no empty piece.
    for (size_t k = 0; k <= tokens_.size(); ++k) {
        const bool end = k == tokens_.size();
        if (!end && tokens_[k].wildcard == 0) {
            piece += tokens_[k].c;
            continue;
        }
        if (!piece.isEmpty()) {
            TLikeItem item;
            item.piece = piece;
            if (end)
                item.kind = TLikeItem::LastPiece;
            else {
                item.kind = wildcardSeen ? TLikeItem::InnerPiece : TLikeItem::FirstPiece;
                item.followedByPercent = tokens_[k].wildcard == '%';
            }
            items_.push_back(item);
            piece.clear();
        }
        wildcardSeen = true;
    }
}

bool TLikeList::Matches(const QString &text) const
{
    // Wildcard matching with backtracking to the last '%'.
    size_t t = 0, p = 0;
    size_t starP = std::string::npos, starT = 0;
    const size_t n = static_cast<size_t>(text.size());
    // After a mismatch following a '%', the '%' is retried with one more text character: 'a%b'
    // against 'axb' records the '%' at t=1, fails 'b' against 'x', then restarts at t=2 and
    // matches.
    while (t < n) {
        if (p < tokens_.size() && tokens_[p].wildcard == '%') {
            starP = p++;
            starT = t;
        } else if (p < tokens_.size() && (tokens_[p].wildcard == '_' ||
                                          (tokens_[p].wildcard == 0 && tokens_[p].c == text[t]))) {
            ++p;
            ++t;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < tokens_.size() && tokens_[p].wildcard == '%') ++p;
    return p == tokens_.size();
}

TSQLLikeExpr::TSQLLikeExpr(TParamsPtr params, bool negated)
    : TFunction(std::move(params)), negated_(negated)
{
    const QString pattern = Param(1).AsString();
    QString escape;
    // Only the first character of the escape text is used, and an empty escape text means no
    // escape.
    if (ParamCount() > 2) escape = Param(2).AsString();
    like_ = std::make_unique<TLikeList>(pattern, escape.isEmpty() ? QChar() : escape[0],
                                        !escape.isEmpty());
}

bool TSQLLikeExpr::AsBoolean() const
{
    const bool m = like_->Matches(Param(0).AsString());
    return negated_ ? !m : m;
}
