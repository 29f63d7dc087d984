/*
 * Runs one script: a lexer over the text feeds a parser bound to the caller's context, and when
 * parsing stops the lexer's line, column and token go into the result for display.
 */
#include "framework/languages/script/ScrRun.h"

#include "framework/languages/script/ScrLexer.h"
#include "framework/languages/script/ScrParser.h"

QString TVyScrRunResult::PositionedMessage() const
{
    if (code == 0) return QString();
    return QStringLiteral(" %1 at line : %2, Column: %3, token: %4")
        .arg(message)
        .arg(line)
        .arg(column)
        .arg(token);
}

TVyScrRunResult RunScript(const QString &text, TVyScrContext *context, bool repaint)
{
    TVyScrLexer lexer;
    lexer.SetInput(text.toStdString());
    TVyScrParser parser(context);
    parser.SetLexer(&lexer);
    parser.SetRepaint(repaint);
    TVyScrRunResult result;
    result.code = parser.Parse();
    if (result.code != 0) {
        result.message = QString::fromStdString(parser.Message());
        result.line = lexer.LineNo();
        // The lexer's column lies past the token, so the token length and one more are subtracted
        // to move back toward where the token starts.
        result.column = lexer.Column() - lexer.TokenLength() - 1;
        result.token = QString::fromStdString(lexer.GetText());
    }
    return result;
}
