// Runs one script text: a lexer over the text and a parser with the
// caller's context, parsed and freed, as the command line does.
#pragma once

#include <QString>

class TVyScrContext;

struct TVyScrRunResult {
    int code = 0;     // 0 read whole, 1 stopped
    QString message;  // "syntax error", "Script canceled", ... (empty when read whole)
    int line = 0;     // where it stopped: line, column and text of the token
    int column = 0;
    QString token;

    // " syntax error at line : 1, Column: 5, token: ;" (empty when read whole).
    QString PositionedMessage() const;
};

// Conversion errors and a COLUMN beyond a table's columns pass to the
// caller as exceptions; statements before the stop stay done.
TVyScrRunResult RunScript(const QString &text, TVyScrContext *context, bool repaint = false);
