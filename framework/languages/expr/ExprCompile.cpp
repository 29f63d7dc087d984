/*
 * Runs the lexer and parser over a query text and returns the tree, turning a stopped parse into
 * an EExpression that carries the parser message, line, column and current token; the
 * namespace-scope constant calls InstallVectorTextParser when this file's statics are initialised.
 */
#include "framework/languages/expr/ExprCompile.h"

#include "framework/languages/expr/ExprLexer.h"
#include "framework/languages/expr/ExprParser.h"
#include "framework/languages/expr/VectorText.h"

namespace {
// The point vector reads its text form through this library.
const bool kVectorTextInstalled = (InstallVectorTextParser(), true);
}  // namespace

TExprPtr CompileExpression(const QString &text, TExprMapContext *mainExpr,
                           std::vector<TExprOrderItem> *order)
{
    TExprLexer lexer;
    lexer.SetInput(text.toStdString());
    TExprParser parser(mainExpr);
    parser.SetLexer(&lexer);
    if (parser.Parse() != 0) {
        // The column is the lexer's column minus the token length minus one.
        throw EExpression(QStringLiteral(" %1 at line : %2, Column: %3, token: %4")
                              .arg(QString::fromStdString(parser.Message()))
                              .arg(lexer.LineNo())
                              .arg(lexer.Column() - lexer.TokenLength() - 1)
                              .arg(QString::fromStdString(lexer.GetText())));
    }
    if (order) *order = parser.OrderItems();
    TExprPtr tree = parser.GetExpression();
    if (!tree) throw EExpression("Internal parser error. Code 3");
    return tree;
}
