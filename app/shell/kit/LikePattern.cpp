/*
 * Turns filter text into LIKE parameter values, escaping wildcards with a backslash when the text
 * is meant literally.
 */
#include "app/shell/kit/LikePattern.h"

QString EscapeLike(const QString &Text)
{
    QString out;
    out.reserve(Text.size());
    for (const QChar c : Text) {
        if (c == u'\\' || c == u'%' || c == u'_') out += u'\\';
        out += c;
    }
    return out;
}

QString LikeValue(const QString &Text, TLikeMatch Match)
{
    const QString t = Text.trimmed();
    if (t.isEmpty()) return kAnyValue;
    switch (Match) {
    case TLikeMatch::Pattern: return t;
    case TLikeMatch::Literal: return EscapeLike(t);
    // E.g. " 50%_a" with Prefix is trimmed, escaped and extended to "50\%\_a%".
    case TLikeMatch::Prefix: return EscapeLike(t) + kAnyValue;
    }
    return t;
}
