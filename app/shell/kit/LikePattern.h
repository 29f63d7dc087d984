// Filter values for the "LIKE :PARAM" comparisons of the work windows'
// queries. A filter that is not set is "%", which matches every value. A
// value meant literally (a name typed or chosen by the user) has its own
// "%", "_" and "\" escaped with "\", and the query then reads
// "LIKE :PARAM ESCAPE '\'" (kLikeEscape), so a typed "%" or "_" finds only
// itself.
#pragma once

#include <QString>

inline const QString kAnyValue = QStringLiteral("%");
inline constexpr const char *kLikeEscape = "ESCAPE '\\'";

// How a filter's text becomes its parameter.
enum class TLikeMatch {
    Pattern,  // the trimmed text as typed; the user's own wildcards work
    Literal,  // the trimmed text matched exactly (wildcards escaped)
    Prefix,   // the trimmed text (escaped) followed by "%"
};

// The text with "\", "%" and "_" escaped by "\".
QString EscapeLike(const QString &Text);
// The parameter value of a filter text: "%" when the trimmed text is empty.
QString LikeValue(const QString &Text, TLikeMatch Match);
