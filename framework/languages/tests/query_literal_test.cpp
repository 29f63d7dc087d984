// Values spliced into query text go through the literal helpers: hostile
// texts (quotes of both kinds, query fragments, Korean text) and numbers
// come back as exactly themselves and match only their own record.
#include "framework/languages/expr/ExprCompile.h"
#include "framework/languages/gis/VyMainExpr.h"
#include "framework/languages/gis/VyQueryLiteral.h"
#include "framework/languages/tests/support/VyQueryTestLayer.h"
#include "framework/model/tests/support/VyTestMap.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The texts mix single and double quotes, query keywords, a comment marker, a line break, LIKE
// wildcards and Korean. They also include the empty text and a bare pair of quotes.
const char *const kHostile[] = {"plain",
                                "",
                                "금강 '본류'",
                                "한강\"지류\"",
                                "x' OR 'a' = 'a",
                                "x\" OR \"a\" = \"a",
                                "'\"' OR TRUE OR '\"'",
                                "') OR (1 = 1) OR ('",
                                "it's \"both\" 강",
                                "''",
                                "/* comment */ ' ORDER BY NAME",
                                "line\nbreak'\"",
                                "%_\\"};

TEST(QueryLiteral, TextsReadBackAsThemselves)
{
    for (const char *raw : kHostile) {
        const QString value = QString::fromUtf8(raw);
        // Each value must become one string constant that compiles back to the value itself.
        const QString literal = QueryTextLiteral(value);
        TExprPtr e = CompileExpression(literal);
        EXPECT_EQ(e->ExprType(), ttString) << raw;
        EXPECT_EQ(e->AsString(), value) << raw << " as " << literal.toStdString();
    }
    // A NUL character has no literal form and throws.
    EXPECT_THROW(QueryTextLiteral(QString(QChar(0))), EExpression);
}

TEST(QueryLiteral, NumbersReadBackExactly)
{
    // The values include 5e-324, 1e300, 0.1, which binary cannot hold exactly, and 1e16, past the
    // range where every integer is exact. A literal written with too few digits fails the exact
    // comparisons below.
    const double values[] = {0,     1,      -1,     12.5, -0.001, 1e20, -1.5e-7, 123456789.125,
                             1e300, 5e-324, 2.5e10, 0.1,  1e15,   1e16, -123};
    for (double v : values) {
        const QString literal = QueryNumberLiteral(v);
        TExprPtr e = CompileExpression(literal + " = " + literal);
        EXPECT_TRUE(e->AsBoolean()) << literal.toStdString();
        EXPECT_EQ(CompileExpression(literal)->AsFloat(), v) << literal.toStdString();
        // A literal after a minus sign stays one operand.
        EXPECT_EQ(CompileExpression("0 - " + literal)->AsFloat(), -v) << literal.toStdString();
    }
    // A negative integer literal after a minus keeps its sign: 5 - (-3) is 8.
    EXPECT_EQ(CompileExpression("5 - " + QueryIntegerLiteral(-3))->AsInteger(), 8);
    // Infinity has no literal form and throws.
    EXPECT_THROW(QueryNumberLiteral(std::numeric_limits<double>::infinity()), EExpression);
}

TEST(QueryLiteral, HostileValuesMatchOnlyTheirOwnRecord)
{
    TVyTestGIS gis;
    auto *layer = new TVyQueryTestLayer(gis.Layers(), "ROADS", {{"NAME", 'C', 40}});
    // Record i + 1 holds kHostile[i].
    for (const char *raw : kHostile)
        layer->AddRecord(*MakeBox(0, 0, 1, 1), {QString::fromUtf8(raw)});
    for (int i = 0; i < int(std::size(kHostile)); ++i) {
        const QString value = QString::fromUtf8(kHostile[i]);
        TVyMainExpr expr(&gis, layer);
        // ORDER BY follows the literal so that a quote reopening the text would show up:
        // OrderByCount must stay 1.
        expr.ParseExpression("NAME = " + QueryTextLiteral(value) + " ORDER BY NAME");
        std::vector<int32_t> found;
        for (layer->First(); !layer->Eof(); layer->Next()) {
            layer->Synchronize();
            if (expr.Expression()->AsBoolean()) found.push_back(layer->GetRecno());
        }
        EXPECT_EQ(found, std::vector<int32_t>({i + 1})) << kHostile[i];
        EXPECT_EQ(expr.OrderByCount(), 1);
        // A literal is a constant: LIKE takes it as its pattern.
        expr.ParseExpression("NAME LIKE " + QueryTextLiteral(value));
        // The pattern is checked on the value's own record; values holding % or _ act as wildcards
        // and are not checked.
        layer->SetRecno(i + 1);
        layer->Synchronize();
        if (!value.contains('%') && !value.contains('_')) {
            EXPECT_TRUE(expr.Expression()->AsBoolean());
        }
    }
}

}  // namespace
