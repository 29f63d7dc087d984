/*
 * Turns one Jet SQL statement into SQLite text in three passes. Tokenize splits the text into
 * words, names, numbers, literals, parameters and operators. The first loop of TranslateJetSql
 * turns each token into a Piece: it quotes literals and names, replaces parameters by '?' and
 * records their names, maps function names through Functions, keeps Keywords and notes where each
 * '&' stands. The second pass finds each '&' operand by bracket depth and Boundary pieces and
 * marks JETSTR( ) wrappers. The last pass joins the pieces with single spaces except where text is
 * glued.
 */
#include "framework/storage/database/VyJetSql.h"

#include <QHash>
#include <QSet>

#include <vector>

#include "framework/storage/database/VyDatabaseError.h"

namespace {

// A Word is later decided to be a keyword, a function or a name; a Name comes from brackets or
// starts with a digit and is always quoted; a Param holds the name after ':' or is empty for '?'.
enum class TokKind { Word, Name, Number, String, Param, Op };

struct Tok {
    TokKind Kind;
    QString Text;  // Word: upper-cased; Name: the bare name; String: the value
};

bool IsWordStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Blanks between tokens are skipped; an unterminated literal, date or bracket, or a character that
// no branch takes, raises EVyDatabaseError.
std::vector<Tok> Tokenize(const QString &s)
{
    std::vector<Tok> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            // Jet takes both quote kinds for text literals; a doubled quote
            // stands for itself.
            QString value;
            qsizetype j = i + 1;
            for (;;) {
                if (j >= n) throw EVyDatabaseError("Syntax error in string in query expression.");
                if (s[j] == c) {
                    // Example: 'it''s' yields the value it's, and "say ""hi""" yields say "hi".
                    if (j + 1 < n && s[j + 1] == c) {
                        value += c;
                        j += 2;
                        continue;
                    }
                    break;
                }
                value += s[j++];
            }
            out.push_back({TokKind::String, value});
            i = j + 1;
            continue;
        }
        if (c == u'#') {
            // Date literal: kept as the text the database stores.
            const qsizetype j = s.indexOf(u'#', i + 1);
            if (j < 0) throw EVyDatabaseError("Syntax error in date in query expression.");
            // The text between the hashes, trimmed, becomes a String token and so is written as a
            // single-quoted text literal.
            out.push_back({TokKind::String, s.mid(i + 1, j - i - 1).trimmed()});
            i = j + 1;
            continue;
        }
        if (c == u'[') {
            const qsizetype j = s.indexOf(u']', i + 1);
            if (j < 0) throw EVyDatabaseError("Invalid bracketing of name.");
            // The text inside the brackets is taken as it stands, spaces included; the first ']'
            // ends it.
            out.push_back({TokKind::Name, s.mid(i + 1, j - i - 1)});
            i = j + 1;
            continue;
        }
        // A ':' counts only when a word character follows; a lone ':' reaches the
        // unexpected-character error.
        if (c == u':' && i + 1 < n && IsWordChar(s[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && IsWordChar(s[j])) ++j;
            out.push_back({TokKind::Param, s.mid(i + 1, j - i - 1)});
            i = j;
            continue;
        }
        if (c == u'?') {
            out.push_back({TokKind::Param, QString()});
            ++i;
            continue;
        }
        if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            qsizetype j = i;
            while (j < n && (s[j].isDigit() || s[j] == u'.')) ++j;
            if (j < n && IsWordStart(s[j])) {
                // A name that starts with a digit ("1차", "2ND_ROW").
                while (j < n && IsWordChar(s[j])) ++j;
                out.push_back({TokKind::Name, s.mid(i, j - i)});
            } else {
                out.push_back({TokKind::Number, s.mid(i, j - i)});
            }
            i = j;
            continue;
        }
        if (IsWordStart(c)) {
            qsizetype j = i;
            while (j < n && IsWordChar(s[j])) ++j;
            out.push_back({TokKind::Word, s.mid(i, j - i)});
            i = j;
            continue;
        }
        // Two-character operators are tried first, so '<=' is not split into '<' and '='; '!=' is
        // written as '<>'.
        static const QStringList twoChar = {u"<="_qs, u">="_qs, u"<>"_qs, u"!="_qs};
        const QString two = s.mid(i, 2);
        if (twoChar.contains(two)) {
            out.push_back({TokKind::Op, two == u"!=" ? u"<>"_qs : two});
            i += 2;
            continue;
        }
        static const QString single = u"(),.&+-*/=<>;%"_qs;
        if (single.contains(c)) {
            out.push_back({TokKind::Op, QString(c)});
            ++i;
            continue;
        }
        throw EVyDatabaseError(
            QStringLiteral("Syntax error: unexpected character '%1'.").arg(c).toStdString());
    }
    return out;
}

// Jet words that stay keywords; every other word is a name.
const QSet<QString> &Keywords()
{
    // A word in this set that is not followed by '(' stays a keyword and is written in upper case.
    static const QSet<QString> k = {
        u"SELECT"_qs, u"DISTINCT"_qs, u"DISTINCTROW"_qs, u"FROM"_qs,   u"WHERE"_qs,  u"AND"_qs,
        u"OR"_qs,     u"NOT"_qs,      u"LIKE"_qs,        u"IN"_qs,     u"IS"_qs,     u"NULL"_qs,
        u"AS"_qs,     u"ON"_qs,       u"LEFT"_qs,        u"RIGHT"_qs,  u"INNER"_qs,  u"OUTER"_qs,
        u"JOIN"_qs,   u"ORDER"_qs,    u"BY"_qs,          u"GROUP"_qs,  u"HAVING"_qs, u"ASC"_qs,
        u"DESC"_qs,   u"INSERT"_qs,   u"INTO"_qs,        u"VALUES"_qs, u"UPDATE"_qs, u"SET"_qs,
        u"DELETE"_qs, u"BETWEEN"_qs,  u"UNION"_qs,       u"ALL"_qs,    u"MOD"_qs,    u"TRUE"_qs,
        u"FALSE"_qs,  u"EXISTS"_qs,   u"ESCAPE"_qs,
    };
    return k;
}

// Jet functions and what SQLite runs for them.
const QHash<QString, QString> &Functions()
{
    // Keys are upper-case Jet names; values are SQLite built-ins (IFNULL, LENGTH, UPPER, ...) or
    // the JET functions that RegisterJetFunctions adds.
    static const QHash<QString, QString> f = {
        {u"MID"_qs, u"JETMID"_qs},     {u"LEFT"_qs, u"JETLEFT"_qs},
        {u"RIGHT"_qs, u"JETRIGHT"_qs}, {u"INSTR"_qs, u"JETINSTR"_qs},
        {u"IIF"_qs, u"JETIIF"_qs},     {u"ISNULL"_qs, u"JETISNULL"_qs},
        {u"INT"_qs, u"JETINT"_qs},     {u"FIX"_qs, u"JETFIX"_qs},
        {u"VAL"_qs, u"JETVAL"_qs},     {u"CSTR"_qs, u"JETSTR"_qs},
        {u"ROUND"_qs, u"JETROUND"_qs}, {u"NZ"_qs, u"IFNULL"_qs},
        {u"LEN"_qs, u"LENGTH"_qs},     {u"TRIM"_qs, u"JETTRIM"_qs},
        {u"LTRIM"_qs, u"JETLTRIM"_qs}, {u"RTRIM"_qs, u"JETRTRIM"_qs},
        {u"UCASE"_qs, u"UPPER"_qs},    {u"LCASE"_qs, u"LOWER"_qs},
        {u"ABS"_qs, u"ABS"_qs},        {u"MAX"_qs, u"MAX"_qs},
        {u"MIN"_qs, u"MIN"_qs},        {u"SUM"_qs, u"SUM"_qs},
        {u"AVG"_qs, u"AVG"_qs},        {u"COUNT"_qs, u"COUNT"_qs},
    };
    return f;
}

// Embedded double quotes are doubled, so a"b becomes "a""b".
QString QuoteName(const QString &name)
{
    QString q = name;
    q.replace(u'"', u"\"\""_qs);
    return u'"' + q + u'"';
}

// Embedded single quotes are doubled, so it's becomes 'it''s'; both Jet quote kinds end up as
// SQLite single-quoted text.
QString QuoteText(const QString &text)
{
    QString q = text;
    q.replace(u'\'', u"''"_qs);
    return u'\'' + q + u'\'';
}

// One piece of the output; Boundary pieces end the operand of "&".
struct Piece {
    QString Text;
    // Set for comparisons, commas, '&' itself, DISTINCT and every keyword except NULL, so in 'x &
    // NULL' the NULL stays the right operand.
    bool Boundary = false;
    int Paren = 0;      // +1 "(", -1 ")"
    bool Call = false;  // a function name
};

}  // namespace

TVyJetTranslation TranslateJetSql(const QString &JetSql)
{
    const std::vector<Tok> toks = Tokenize(JetSql);
    TVyJetTranslation result;
    std::vector<Piece> out;
    std::vector<int> ampersands;
    const auto &keywords = Keywords();
    const auto &functions = Functions();

    for (size_t i = 0; i < toks.size(); ++i) {
        const Tok &t = toks[i];
        // "INSERT INTO T (A, B)": a table name before its column list is
        // no function call.
        const bool afterInto = i > 0 && toks[i - 1].Kind == TokKind::Word &&
                               toks[i - 1].Text.compare(u"INTO"_qs, Qt::CaseInsensitive) == 0;
        const bool callFollows = !afterInto && i + 1 < toks.size() &&
                                 toks[i + 1].Kind == TokKind::Op && toks[i + 1].Text == u"(";
        switch (t.Kind) {
        case TokKind::String: out.push_back({QuoteText(t.Text)}); break;
        case TokKind::Number: out.push_back({t.Text}); break;
        case TokKind::Name: out.push_back({QuoteName(t.Text)}); break;
        // Each parameter appends its name in the order the '?' appear, so Params[k] names the k-th
        // placeholder.
        case TokKind::Param:
            out.push_back({u"?"_qs});
            result.Params << t.Text;
            break;
        case TokKind::Word: {
            const QString upper = t.Text.toUpper();
            // Functions are looked up before keywords, so LEFT( and RIGHT( become JETLEFT and
            // JETRIGHT while LEFT JOIN stays a keyword.
            if (callFollows && functions.contains(upper)) {
                out.push_back({functions.value(upper), false, 0, true});
            } else if (callFollows && !keywords.contains(upper)) {
                throw EVyDatabaseError(QStringLiteral("Undefined function '%1' in expression.")
                                           .arg(t.Text)
                                           .toStdString());
            } else if (keywords.contains(upper)) {
                // DISTINCTROW becomes DISTINCT, MOD the '%' operator, and TRUE and FALSE become
                // Jet's -1 and 0.
                if (upper == u"DISTINCTROW")
                    out.push_back({u"DISTINCT"_qs, true});
                else if (upper == u"MOD")
                    out.push_back({u"%"_qs});
                else if (upper == u"TRUE")
                    out.push_back({u"-1"_qs});
                else if (upper == u"FALSE")
                    out.push_back({u"0"_qs});
                else
                    out.push_back({upper, upper != u"NULL"});
            } else {
                // Any other word is a quoted name, so columns called DATE or DO stay names.
                out.push_back({QuoteName(t.Text)});
            }
            break;
        }
        case TokKind::Op:
            // A ';' is accepted only as the last token and is not written.
            if (t.Text == u";") {
                if (i + 1 != toks.size())
                    throw EVyDatabaseError("Characters found after end of SQL statement.");
                break;
            }
            if (t.Text == u"&") {
                ampersands.push_back(int(out.size()));
                // '&' becomes '||' and is itself a Boundary, so the scans for neighbouring
                // operands stop at it.
                out.push_back({u"||"_qs, true});
            } else if (t.Text == u"(") {
                out.push_back({t.Text, false, +1});
            } else if (t.Text == u")") {
                out.push_back({t.Text, false, -1});
            } else {
                static const QSet<QString> bounds = {u"="_qs,  u"<"_qs,  u">"_qs, u"<="_qs,
                                                     u">="_qs, u"<>"_qs, u","_qs};
                // Comparisons and commas end an operand; arithmetic operators and '.' do not, so
                // in 'a + 1 & b' the left operand is 'a + 1'.
                out.push_back({t.Text, bounds.contains(t.Text)});
            }
            break;
        }
    }

    // Each operand of "&" is wrapped in JETSTR( ... ): Jet's "&" binds
    // looser than arithmetic and tighter than comparisons, so an operand
    // runs to the nearest comparison, keyword, comma or enclosing bracket.
    std::vector<int> openBefore(out.size() + 1, 0), closeAfter(out.size() + 1, 0);
    for (int amp : ampersands) {
        // Scans left: a ')' deepens, a '(' at depth 0 is the enclosing bracket, and a Boundary at
        // depth 0 ends the operand; a call such as MID(x, 1, 2) is crossed whole because its
        // commas lie at depth 1.
        int depth = 0, j = amp - 1;
        for (; j >= 0; --j) {
            if (out[j].Paren == -1)
                ++depth;
            else if (out[j].Paren == +1) {
                if (depth == 0) break;
                --depth;
            } else if (depth == 0 && out[j].Boundary)
                break;
        }
        const int leftStart = j + 1;
        depth = 0;
        int k = amp + 1;
        for (; k < int(out.size()); ++k) {
            if (out[k].Paren == +1)
                ++depth;
            else if (out[k].Paren == -1) {
                if (depth == 0) break;
                --depth;
            } else if (depth == 0 && out[k].Boundary)
                break;
        }
        const int rightEnd = k - 1;
        // An '&' with nothing on one side, as at the start or just before a comma, raises.
        if (leftStart > amp - 1 || rightEnd < amp + 1)
            throw EVyDatabaseError("Syntax error in query expression: '&' lacks an operand.");
        // Example: 'A & B = C' gives the pieces "A", ||, "B", =, "C"; the left operand is piece 0
        // and the right one stops before '=' at piece 2, so the text becomes JETSTR("A") ||
        // JETSTR("B") = "C". In 'a & b & c' the middle operand is wrapped twice, which gives the
        // same text.
        ++openBefore[leftStart];
        ++closeAfter[amp - 1];
        ++openBefore[amp + 1];
        ++closeAfter[rightEnd];
    }

    QString sql;
    for (size_t i = 0; i < out.size(); ++i) {
        const QString &text = out[i].Text;
        // No space goes before the first piece, ')', ',' or '.', after '.' or '(', or before the
        // '(' of a call, so JETMID( and "T"."A" stay joined; a JETSTR( wrapper still gets its
        // space.
        const bool glued = i == 0 || text == u")" || text == u"," || text == u"." ||
                           out[i - 1].Text == u"." || out[i - 1].Text == u"(" ||
                           (text == u"(" && out[i - 1].Call);
        if (!glued || openBefore[i] > 0) sql += u' ';
        for (int n = 0; n < openBefore[i]; ++n) sql += u"JETSTR("_qs;
        sql += text;
        for (int n = 0; n < closeAfter[i]; ++n) sql += u')';
    }
    // Trimming removes the space that a wrapper puts before the first piece.
    sql = sql.trimmed();
    result.Sql = sql;
    const QString head = out.empty() ? QString() : out.front().Text;
    // Only a statement whose first piece is SELECT counts as returning rows.
    result.IsSelect = head == u"SELECT";
    return result;
}
