// What the parser asks of a map expression: names, entity nodes and the
// spatial queries with their arguments in order. A stand-in map answers
// with text nodes that describe each call.
#include "framework/languages/expr/ExprCompile.h"
#include "framework/languages/expr/ExprParser.h"
#include "framework/languages/expr/VectorExpr.h"

#include <gtest/gtest.h>

namespace {

// Turns a node that MakeQuery receives into short text: a relation operator becomes rel plus its
// code, and a vector becomes shape plus kind and point count. Any other node uses its AsString, so
// each query argument can be checked as text.
QString Describe(const TExpression &e)
{
    if (auto *rel = dynamic_cast<const TVyGraphicOperatorExpr *>(&e))
        return QStringLiteral("rel%1").arg(rel->Code());
    if (auto *vec = dynamic_cast<const TVyVectorExpr *>(&e))
        return QStringLiteral("shape%1/%2").arg(vec->Kind()).arg(vec->Vector().Count());
    return e.AsString();
}

// Each CheckIdentifier call is logged as layer|name|argument count. It answers X (no layer, no
// arguments) with 42, NAME without arguments with "name", UPPER always with "hidden", and AREA
// with one argument with 2.5. Every other name gets nullptr, which leaves the parser to try its
// built-ins or report the name.
class FakeMap : public TExprMapContext {
public:
    std::vector<std::string> calls;

    TExprPtr CheckIdentifier(const QString &layer, const QString &ident,
                             TParamsPtr &params) override
    {
        // A count of -1 marks a name written without parentheses, which is different from an empty
        // argument list.
        calls.push_back((layer + "|" + ident + "|" +
                         QString::number(params ? static_cast<int>(params->size()) : -1))
                            .toStdString());
        if (ident == "X" && layer.isEmpty() && !params)
            return std::make_unique<TIntegerLiteral>(42);
        if (ident == "NAME" && !params) return std::make_unique<TStringLiteral>("name");
        if (ident == "UPPER") return std::make_unique<TStringLiteral>("hidden");
        if (ident == "AREA" && params && params->size() == 1) {
            // Resets the caller's argument list along with the answer for AREA(x).
            params.reset();
            return std::make_unique<TFloatLiteral>(2.5);
        }
        return nullptr;
    }

    // The prefix arrives in upper case, and it is empty for a bare ENT, so "roads.ENT" gives
    // "ENT:ROADS".
    TExprPtr MakeEntity(const QString &layer) override
    {
        return std::make_unique<TStringLiteral>("ENT:" + layer);
    }

    // Writes Q followed by the query kind and then every argument in the order the parser passed
    // them. This lets a test see which operand, relation and extra value went where.
    TExprPtr MakeQuery(TQueryKind kind, TParamsPtr params) override
    {
        QString text = QStringLiteral("Q%1(").arg(kind);
        for (size_t i = 0; i < params->size(); ++i)
            text += (i ? "," : "") + Describe(*(*params)[i]);
        return std::make_unique<TStringLiteral>(text + ")");
    }
};

// Compiles against the given map and returns the text of the compiled result.
std::string Compile(const char *text, FakeMap &map)
{
    return CompileExpression(QString::fromUtf8(text), &map)->AsString().toStdString();
}

TEST(MapHooks, NamesGoToTheMapFirst)
{
    FakeMap map;
    // X comes back as the integer 42 from the map, so "X + 1" gives 43. The log shows one question
    // with an empty layer and no argument list.
    EXPECT_EQ(Compile("X + 1", map), "43");
    EXPECT_EQ(map.calls, std::vector<std::string>{"|X|-1"});
    // A name the map knows hides the built-in function of that name.
    EXPECT_EQ(Compile("upper('a')", map), "hidden");
    // A built-in function is found after a layer prefix the map did not use.
    map.calls.clear();
    // The map gets the layer and the name in upper case with one argument and declines. The
    // built-in LOWER then gives "ab".
    EXPECT_EQ(Compile("roads.Lower('AB')", map), "ab");
    EXPECT_EQ(map.calls, std::vector<std::string>{"ROADS|LOWER|1"});
    try {
        // The error names the unknown identifier but reports the position of the token after it:
        // "=" starts at column 2 counting from 0.
        Compile("Y = 1", map);
        FAIL();
    } catch (const EExpression &e) {
        EXPECT_EQ(std::string(e.what()), " Unknown Identifier Y at line : 1, Column: 2, token: =");
    }
}

TEST(MapHooks, EntitiesAndSpatialQueries)
{
    FakeMap map;
    // A bare ENT asks MakeEntity with an empty layer, which produces "ENT:".
    EXPECT_EQ(Compile("ENT", map), "ENT:");
    EXPECT_EQ(Compile("roads.ENT", map), "ENT:ROADS");
    // Trace: kind 0 is a query against a drawn shape, INTERSECTS is relation 4, and POLYGON gives
    // shape kind 2 with its 3 points.
    EXPECT_EQ(Compile("ROADS.ENT INTERSECTS POLYGON ([(0,0),(10,0),(10,10)])", map),
              "Q0(ENT:ROADS,rel4,shape2/3)");
    // Kind 2 is a query between two entities. The numbers in RECORDS (3, 7) are appended after the
    // other entity, while ALL RECORDS in the next case adds nothing.
    EXPECT_EQ(Compile("RIVERS.ENT WITHIN PARCELS.ENT RECORDS (3, 7)", map),
              "Q2(ENT:RIVERS,rel0,ENT:PARCELS,3,7)");
    EXPECT_EQ(Compile("A.ENT ENTIRELY WITHIN NOT EDGE TOUCHED B.ENT ALL RECORDS", map),
              "Q2(ENT:A,rel5,ENT:B)");
    // A chained relation nests: the right operand of CONTAINS is itself the query B.ENT relation
    // 11 C.ENT.
    EXPECT_EQ(Compile("A.ENT CONTAINS B.ENT COMMON POINT OR LINE CROSS C.ENT", map),
              "Q2(ENT:A,rel2,Q2(ENT:B,rel11,ENT:C))");
    // SCOPE gives kind 1 with the scope expression folded: X is 42, so X > 1 arrives as True.
    EXPECT_EQ(Compile("A.ENT SCOPE (X > 1)", map), "Q1(ENT:A,True)");
    // BUFFER gives shape kind 3 with its two points, and the width 5 does not appear among the
    // query's arguments.
    EXPECT_EQ(Compile("A.ENT WITHIN BUFFER ([(0,0),(1,1)]) WIDTH 5", map),
              "Q0(ENT:A,rel0,shape3/2)");
}

// The relation code is the phrase's position in this list, from WITHIN as 0 to IDENTICAL as 16,
// including phrases that are several words long.
TEST(MapHooks, EveryRelationPhraseHasItsCode)
{
    const char *phrases[] = {"WITHIN",
                             "ENTIRELY WITHIN",
                             "CONTAINS",
                             "CONTAINS ENTIRE",
                             "INTERSECTS",
                             "ENTIRELY WITHIN NOT EDGE TOUCHED",
                             "CONTAINS ENTIRE NOT EDGE TOUCHED",
                             "EXTENT OVERLAPS",
                             "SHARE COMMON POINT",
                             "SHARE COMMON LINE",
                             "LINE CROSS",
                             "COMMON POINT OR LINE CROSS",
                             "EDGE TOUCHED",
                             "EDGE TOUCHED OR INTERSECTS",
                             "POINT IN POLYGON",
                             "CENTROID IN POLYGON",
                             "IDENTICAL"};
    FakeMap map;
    // 17 is the number of phrases listed above.
    for (int code = 0; code < 17; ++code) {
        const std::string text = std::string("A.ENT ") + phrases[code] + " B.ENT";
        EXPECT_EQ(Compile(text.c_str(), map), "Q2(ENT:A,rel" + std::to_string(code) + ",ENT:B)")
            << text;
    }
}

TEST(MapHooks, OrderByItemsWithTheirTexts)
{
    FakeMap map;
    std::vector<TExprOrderItem> order;
    // Only the order list is checked. Each item keeps its text as written (with parentheses for
    // AREA(ENT)) and a descending flag that is false unless DESC or DESCENDING follows.
    CompileExpression("X = 1 ORDER BY NAME DESC, AREA(ENT)", &map, &order);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0].text.toStdString(), "NAME");
    EXPECT_TRUE(order[0].descending);
    EXPECT_EQ(order[1].text.toStdString(), "AREA(ENT)");
    EXPECT_FALSE(order[1].descending);
    // The list is emptied so the size check below counts only this compile's items.
    order.clear();
    CompileExpression("X ORDER BY NAME DESCENDING", &map, &order);
    ASSERT_EQ(order.size(), 1u);
    EXPECT_TRUE(order[0].descending);
}

}  // namespace
