// Jet's functions for SQLite. Text is UTF-8 in the database; positions and
// lengths count characters as Jet does. Text comparison in INSTR ignores
// letter case, as Jet compares text.
#include <sqlite3.h>

#include <QString>

#include <cmath>
#include <cstdint>
#include <limits>

#include "framework/storage/database/VyDatabase.h"
#include "framework/storage/database/VyJetValue.h"

namespace {

// Reads the argument as UTF-8 text; the pointer is fetched before sqlite3_value_bytes, so the
// count is of the UTF-8 form, and a null pointer gives an empty string.
QString TextArg(sqlite3_value *v)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed when
// this returns.
void ResultText(sqlite3_context *ctx, const QString &s)
{
    const QByteArray utf8 = s.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// True when any argument is SQL NULL; MID, LEFT, RIGHT and INSTR then answer NULL without reading
// the rest.
bool AnyNull(int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    return false;
}

// A numeric argument: numbers as they are, text read as a number with "."
// (Jet converts "12" to 12); false for text that is not a number.
bool NumberArg(sqlite3_value *v, double &out)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: out = sqlite3_value_double(v); return true;
    case SQLITE_TEXT: {
        // Blanks around the text are dropped, so ' 12 ' reads as 12; blobs fall to the default and
        // are not numbers.
        const QString s = TextArg(v).trimmed();
        bool ok = false;
        out = s.toDouble(&ok);  // QString::toDouble is locale-free
        return ok;
    }
    default: return false;
    }
}

// Whole values under 9e18 go back as integers, so 3.0 reads as 3, and the bound keeps the int64
// cast from overflowing; 2.5, NaN and infinities stay reals.
void ResultNumber(sqlite3_context *ctx, double d)
{
    if (d == std::trunc(d) && std::fabs(d) < 9.0e18)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
    else
        sqlite3_result_double(ctx, d);
}

void Mismatch(sqlite3_context *ctx)
{
    sqlite3_result_error(ctx, "Data type mismatch in criteria expression.", -1);
}

void InvalidCall(sqlite3_context *ctx)
{
    sqlite3_result_error(ctx, "Invalid procedure call or argument.", -1);
}

// Reads a position or count. Text that is not a number raises the type mismatch, and a value below
// minimum, above INT_MAX or NaN raises the invalid call. Fractions are cut, so 2.7 gives 2. After
// false the error is already set, so callers only return.
bool CountArg(sqlite3_context *ctx, sqlite3_value *v, qsizetype &out, qsizetype minimum)
{
    double d = 0;
    if (!NumberArg(v, d)) {
        Mismatch(ctx);
        return false;
    }
    if (!(d >= minimum) || d > double(std::numeric_limits<int>::max())) {
        InvalidCall(ctx);
        return false;
    }
    out = qsizetype(d);
    return true;
}

// NULL becomes empty text, so an '&' operand never turns the whole result NULL; integers print in
// decimal, reals as Jet shows them (a stored 2.0 gives '2'), and text or blobs pass unchanged.
void JetStr(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: sqlite3_result_text(ctx, "", 0, SQLITE_STATIC); return;
    case SQLITE_INTEGER: ResultText(ctx, QString::number(sqlite3_value_int64(argv[0]))); return;
    case SQLITE_FLOAT: ResultText(ctx, JetNumberText(sqlite3_value_double(argv[0]))); return;
    default: sqlite3_result_value(ctx, argv[0]);
    }
}

void JetMid(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    // A length of -1 makes QString::mid take the rest; MID('abcdef', 2, 3) takes mid(1, 3), which
    // is 'bcd', and a start past the end gives empty text.
    qsizetype start = 0, length = -1;
    if (!CountArg(ctx, argv[1], start, 1)) return;
    if (argc > 2 && !CountArg(ctx, argv[2], length, 0)) return;
    ResultText(ctx, TextArg(argv[0]).mid(start - 1, length));
}

void JetLeft(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    qsizetype n = 0;
    if (CountArg(ctx, argv[1], n, 0)) ResultText(ctx, TextArg(argv[0]).left(n));
}

void JetRight(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    qsizetype n = 0;
    if (CountArg(ctx, argv[1], n, 0)) ResultText(ctx, TextArg(argv[0]).right(n));
}

// INSTR([start,] text, sought): 1-based position, 0 when absent.
void JetInstr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    qsizetype start = 1;
    int first = 0;
    if (argc == 3) {
        if (!CountArg(ctx, argv[0], start, 1)) return;
        first = 1;
    }
    const QString text = TextArg(argv[first]);
    const QString sought = TextArg(argv[first + 1]);
    // With three arguments the start comes first; INSTR(3, 'abcabc', 'A') searches from index 2,
    // finds index 3 and answers 4.
    const qsizetype at = text.indexOf(sought, start - 1, Qt::CaseInsensitive);
    sqlite3_result_int64(ctx, at < 0 ? 0 : at + 1);
}

void JetIif(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double c = 0;
    // The condition is true only for a non-zero number; NULL and text that is not a number select
    // the third argument.
    const bool truth =
        sqlite3_value_type(argv[0]) != SQLITE_NULL && NumberArg(argv[0], c) && c != 0;
    sqlite3_result_value(ctx, truth ? argv[1] : argv[2]);
}

void JetIsNull(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_int(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? -1 : 0);
}

void JetInt(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    double d = 0;
    if (!NumberArg(argv[0], d)) return Mismatch(ctx);
    // INT rounds down, so INT(-2.5) is -3, while FIX cuts toward zero and gives -2.
    ResultNumber(ctx, std::floor(d));
}

void JetFix(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    double d = 0;
    if (!NumberArg(argv[0], d)) return Mismatch(ctx);
    ResultNumber(ctx, std::trunc(d));
}

// VAL: the number at the start of the text, 0 when there is none.
void JetVal(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // A NULL argument raises the invalid-call error here instead of answering NULL.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return InvalidCall(ctx);
    const QString s = TextArg(argv[0]).trimmed();
    qsizetype end = 0;
    if (end < s.size() && (s[end] == u'-' || s[end] == u'+')) ++end;
    while (end < s.size() && (s[end].isDigit() || s[end] == u'.')) ++end;
    bool ok = false;
    const double d = s.left(end).toDouble(&ok);
    ResultNumber(ctx, ok ? d : 0.0);
}

// ROUND(x [, decimals]): half to even, as Jet rounds.
void JetRound(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    double d = 0;
    if (!NumberArg(argv[0], d)) return Mismatch(ctx);
    qsizetype places = 0;
    if (argc > 1 && !CountArg(ctx, argv[1], places, 0)) return;
    if (places > 15) places = 15;
    const double scale = std::pow(10.0, double(places));
    // nearbyint uses the current rounding mode, by default ties to even: 2.5 gives 2, 3.5 gives 4,
    // and ROUND(0.125, 2) scales to 12.5 and gives 0.12.
    const double r = std::nearbyint(d * scale) / scale;
    if (places == 0)
        ResultNumber(ctx, r);
    else
        sqlite3_result_double(ctx, r);
}

// Mode 0 trims both ends, 1 only the start and 2 only the end; only spaces are removed, not tabs.
template <int Mode> void JetTrim(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    QString s = TextArg(argv[0]);
    qsizetype b = 0, e = s.size();
    if (Mode != 2)
        while (b < e && s[b] == u' ') ++b;
    if (Mode != 1)
        while (e > b && s[e - 1] == u' ') --e;
    ResultText(ctx, s.mid(b, e - b));
}

// Each name and argument count is a separate registration, so the optional arguments of MID, INSTR
// and ROUND reach the same callback.
void Add(sqlite3 *db, const char *name, int argc,
         void (*fn)(sqlite3_context *, int, sqlite3_value **))
{
    sqlite3_create_function(db, name, argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fn,
                            nullptr, nullptr);
}

}  // namespace

// Registers the names that TranslateJetSql writes into its output; translated SQL that calls them
// fails on a connection where this has not run.
void RegisterJetFunctions(sqlite3 *Db)
{
    Add(Db, "JETSTR", 1, JetStr);
    Add(Db, "JETMID", 2, JetMid);
    Add(Db, "JETMID", 3, JetMid);
    Add(Db, "JETLEFT", 2, JetLeft);
    Add(Db, "JETRIGHT", 2, JetRight);
    Add(Db, "JETINSTR", 2, JetInstr);
    Add(Db, "JETINSTR", 3, JetInstr);
    Add(Db, "JETIIF", 3, JetIif);
    Add(Db, "JETISNULL", 1, JetIsNull);
    Add(Db, "JETINT", 1, JetInt);
    Add(Db, "JETFIX", 1, JetFix);
    Add(Db, "JETVAL", 1, JetVal);
    Add(Db, "JETROUND", 1, JetRound);
    Add(Db, "JETROUND", 2, JetRound);
    Add(Db, "JETTRIM", 1, JetTrim<0>);
    Add(Db, "JETLTRIM", 1, JetTrim<1>);
    Add(Db, "JETRTRIM", 1, JetTrim<2>);
}
