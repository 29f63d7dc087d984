/*
 * Reads vector text by compiling it as an expression and copying the points out only when the
 * whole tree is one vector literal. The installer registers that reader with TVyVector.
 */
#include "framework/languages/expr/VectorText.h"

#include "framework/languages/expr/ExprCompile.h"
#include "framework/languages/expr/VectorExpr.h"
#include "framework/model/core/VyVector.h"

bool ParseVectorText(const QString &text, TVyVector &result)
{
    TExprPtr tree = CompileExpression(text);
    const auto *literal = dynamic_cast<const TVyVectorExpr *>(tree.get());
    if (!literal) return false;
    result.Assign(literal->Vector());
    return true;
}

void InstallVectorTextParser()
{
    TVyVector::SetTextParser(&ParseVectorText);
}
