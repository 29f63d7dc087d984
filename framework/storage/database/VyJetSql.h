// Translation of the Jet (Access) SQL that the application writes into the
// SQL that SQLite runs. Values never enter the text: parameters (":NAME" or
// "?") become "?" placeholders bound by the query; every identifier is
// quoted, so column and table names that are keywords elsewhere (DO, DATE,
// USE, CROSS, ...) and aliases that start with a digit stay names. Jet's
// functions become the functions TVyDatabase registers (JETMID, JETINT,
// ...) and "a & b" becomes JETSTR(a) || JETSTR(b), which reads null as
// empty text and numbers as Jet shows them.
#pragma once

#include <QString>
#include <QStringList>

struct TVyJetTranslation {
    QString Sql;            // the SQLite statement
    QStringList Params;     // one entry per "?" in Sql: the parameter's name
                            // (empty for a positional "?")
    bool IsSelect = false;  // the statement returns rows
};

// Raises EVyDatabaseError for text that is not one statement (a second
// statement after ";"), an unterminated literal or name, or a function
// that Jet does not know here ("Undefined function 'X' in expression.").
TVyJetTranslation TranslateJetSql(const QString &JetSql);
