// Map expressions compiled against an in-memory map and evaluated record by
// record: attribute fields, record numbers, entity nodes and measurements,
// map functions, user functions and the errors of misused names.
#include "framework/languages/gis/VyMainExpr.h"
#include "framework/languages/tests/support/VyQueryTestLayer.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/tests/support/VyTestMap.h"

#include <gtest/gtest.h>

namespace {

// Builds a test map with a PARCELS layer whose fields cover the character, numeric, date, logical
// and integer types. It has four records: two boxes, a line and a point, some with blank date,
// logical or integer values.
class MainExprTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parcels = new TVyQueryTestLayer(gis.Layers(), "PARCELS",
                                        {{"NAME", 'C', 20},
                                         {"AREA", 'N', 10, 2},
                                         {"HA", 'N', 10, 2},
                                         {"BUILT", 'D', 8},
                                         {"OWNED", 'L', 1},
                                         {"FLOORS", 'I', 4}});
        // A 10 by 10 box, so its area is 100 and its perimeter 40.
        parcels->AddRecord(*MakeBox(0, 0, 10, 10), {"금강", "150.5", "1.5", "20200105", "T", "3"});
        // A 10 by 5 box with a blank date: area 50, perimeter 30.
        parcels->AddRecord(*MakeBox(20, 0, 30, 5), {"Han", "50", "0.5", "", "F", "1"});
        // The line from (0,0) to (3,4) has length 5, which PERIMETER reports. Its area is 0 and
        // its centroid x is 1.5.
        parcels->AddRecord(*MakeLine({{0, 0}, {3, 4}}), {"낙동", "0", "0", "19991231", "F", "0"});
        // The third argument 255 is what COLOR(ENT) reads back for this last record. Its logical
        // and integer fields are blank.
        parcels->AddRecord(*MakePoint(7, 8, 255), {"x", "1", "0", "", "", ""});
    }

    // The value of text on each record, as text.
    QStringList Values(const QString &text, TVyBaseLayer *layer = nullptr)
    {
        // Compiles once, then evaluates the same tree on each record from First to Eof. The result
        // has one string per record, in record order.
        TVyBaseLayer *l = layer ? layer : parcels;
        TVyMainExpr expr(&gis, l);
        expr.ParseExpression(text);
        QStringList values;
        for (l->First(); !l->Eof(); l->Next()) {
            // Synchronized before each evaluation, so the values differ from record to record, as
            // the tests expect.
            l->Synchronize();
            values << expr.Expression()->AsString();
        }
        return values;
    }

    // Returns the text of the EExpression the parse throws and checks that the failed parse left
    // no tree. Returns "no error" when the parse succeeds.
    std::string Error(const QString &text)
    {
        TVyMainExpr expr(&gis, parcels);
        try {
            expr.ParseExpression(text);
        } catch (const EExpression &e) {
            EXPECT_EQ(expr.Expression(), nullptr);
            return e.what();
        }
        return "no error";
    }

    TVyTestGIS gis;
    TVyQueryTestLayer *parcels = nullptr;
};

TEST_F(MainExprTest, FieldsRecordNumbersAndEntitiesPerRecord)
{
    EXPECT_EQ(Values("NAME"), QStringList({"금강", "Han", "낙동", "x"}));
    // RECNO counts from 1, so the records give 10 through 40.
    EXPECT_EQ(Values("RECNO * 10"), QStringList({"10", "20", "30", "40"}));
    EXPECT_EQ(Values("ENT"),
              QStringList({"(Polygon)", "(Polygon)", "(PolyLine)", "(PointEntity)"}));
    // ENTITY and a layer-prefixed ENT evaluate the same as a bare ENT on the default layer.
    EXPECT_EQ(Values("ENTITY"), Values("PARCELS.ENT"));
    EXPECT_EQ(Values("HA > 1"), QStringList({"True", "False", "False", "False"}));
    // A logical field reads as text through the table, as a truth value in
    // expressions.
    EXPECT_EQ(Values("OWNED"), QStringList({"T", "F", "F", ""}));
    EXPECT_EQ(Values("OWNED AND TRUE"), QStringList({"True", "False", "False", "False"}));
    // A blank integer field counts as 0, so both the 0 and the blank record give 1.
    EXPECT_EQ(Values("FLOORS + 1"), QStringList({"4", "2", "1", "1"}));
    // A date field is Integer: its day number, 0 when blank.
    EXPECT_EQ(Values("BUILT > TO_DATE('1/1/2000')"),
              QStringList({"True", "False", "False", "False"}));
    // Blank dates read as day 0, which is why records 2 and 4 are True.
    EXPECT_EQ(Values("BUILT = 0"), QStringList({"False", "True", "False", "True"}));
    EXPECT_EQ(Values("BUILT"), QStringList({"20200105", "", "19991231", ""}));
    // The raw field text is YYYYMMDD, but in arithmetic the field is its day number: 20200105
    // becomes 43835.
    EXPECT_EQ(Values("BUILT + 0"), QStringList({"43835", "0", "36525", "0"}));
    // YEAR takes the day number, so record 3 (19991231) gives 1999.
    EXPECT_EQ(Values("YEAR(BUILT)")[2], "1999");
}

TEST_F(MainExprTest, NodeTypesFollowTheFieldTypes)
{
    // One expression object is reused, and each ParseExpression replaces the previous tree.
    TVyMainExpr expr(&gis, parcels);
    const struct {
        const char *text;
        TExprType type;
        const char *maxString;
    } cases[] = {{"NAME", ttString, "xxxxxxxxxxxxxxxxxxxx"},
                 {"HA", ttFloat, ""},
                 {"BUILT", ttInteger, ""},
                 {"OWNED", ttBoolean, ""},
                 {"FLOORS", ttInteger, ""},
                 {"RECNO", ttInteger, "0"},
                 {"ENT", ttString, "xxxxxxxxxxxxxxxxxx"},
                 {"TYPE(ENT)", ttString, "TVyJustifVectorText"},
                 {"AREA(ENT)", ttFloat, "TVyJustifVectorText"}};
    // MaxString is checked only for string nodes. NAME gives 20 x's for its width of 20, ENT gives
    // 18, and TYPE(ENT) gives a fixed text.
    for (const auto &c : cases) {
        expr.ParseExpression(QString::fromUtf8(c.text));
        EXPECT_EQ(expr.Expression()->ExprType(), c.type) << c.text;
        if (c.type == ttString) {
            EXPECT_EQ(expr.Expression()->MaxString().toStdString(), c.maxString) << c.text;
        }
    }
}

TEST_F(MainExprTest, EntityOperationsMeasureTheCurrentRecord)
{
    EXPECT_EQ(Values("AREA(ENT)"), QStringList({"100", "50", "0", "0"}));
    EXPECT_EQ(Values("PERIMETER(ENT)"), QStringList({"40", "30", "5", "0"}));
    EXPECT_EQ(Values("MAXEXTENTX(ENT)"), QStringList({"10", "30", "3", "7"}));
    EXPECT_EQ(Values("MINEXTENTY(ENT)"), QStringList({"0", "0", "0", "8"}));
    // The centroid x of the line is its midpoint, 1.5. For the point it is the point itself.
    EXPECT_EQ(Values("CENTROIDX(ENT)"), QStringList({"5", "25", "1.5", "7"}));
    EXPECT_EQ(Values("TYPE(PARCELS.ENT)"), Values("ENT"));
    EXPECT_EQ(Values("LAYERNAME(ENT)"), QStringList(4, "PARCELS"));
    EXPECT_EQ(Values("COLOR(ENT)").last(), "255");
    // POINTS gives the same text as the entity's own point list, here for the line on record 3.
    EXPECT_EQ(Values("POINTS(ENT)")[2], parcels->LoadEntityWithRecno(3)->Points().AsString());
    EXPECT_TRUE(Values("POINTS(ENT)")[2].contains("3"));
    // A numeric operation read as an integer is 0.
    TVyMainExpr expr(&gis, parcels);
    // AREA(ENT) is a Float node, and reading it as an integer gives 0 even on record 1, whose area
    // is 100.
    expr.ParseExpression("AREA(ENT)");
    parcels->SetRecno(1);
    EXPECT_EQ(expr.Expression()->AsInteger(), 0);
    // A field named like an operation is reached through its layer prefix.
    EXPECT_EQ(Values("PARCELS.AREA"), QStringList({"150.5", "50", "0", "1"}));
}

TEST_F(MainExprTest, MapFunctionsAndColours)
{
    // One expression is reused for every case, so each case compiles from scratch.
    TVyMainExpr expr(&gis, parcels);
    const struct {
        const char *text;
        const char *value;
    } cases[] = {{"DISTANCE(0, 0, 3, 4)", "5"},
                 {"DISTANCE(1.5, 0, 1.5, 2)", "2"},
                 {"RGB(255, 0, 0) = RED", "True"},
                 {"RGB(256 + 1, 2, 3)", "197121"},
                 {"WHITE", "16777215"},
                 {"NAVY", "8388608"},
                 {"TO_NUM('12.5') * 2", "25"},
                 {"TO_DATE('1/2/1900')", "3"},
                 {"TO_DATE('1900-01-02') = 3", "True"},
                 {"TO_DATE > 40000", "True"},
                 {"LENGTH(CRLF)", "2"}};
    for (const auto &c : cases) {
        expr.ParseExpression(QString::fromUtf8(c.text));
        EXPECT_EQ(expr.Expression()->AsString().toStdString(), c.value) << c.text;
    }
}

TEST_F(MainExprTest, MisusedNamesRaiseTheirMessages)
{
    const struct {
        const char *text;
        // Wrong argument counts or types, and arguments given to constants or fields, each have
        // their own message. An unknown layer prefix is reported for both ENT and a field. Syntax
        // and unknown-name errors give the 0-based column of the offending token: ")" in "NAME = 1
        // )" is at 9.
        const char *message;
    } cases[] = {
        {"DISTANCE(0, 0, 3)", "Parameter(s) invalid for function DISTANCE"},
        {"DISTANCE('a', 0, 3, 4)", "Parameter(s) invalid for function DISTANCE"},
        {"TO_NUM(12)", "Parameter(s) invalid for function TO_NUM"},
        {"AREA(5)", "Parameter(s) invalid for function AREA"},
        {"ISSELECTED(1)", "Parameter(s) invalid for function ISSELECTED"},
        {"RED(1)", "Parameter(s) invalid for function RED"},
        {"CRLF(1)", "Parameter(s) invalid for function CRLF"},
        {"ENTITY(1)", "Parameter(s) invalid for function ENTITY"},
        {"RECNO(1)", "Parameter(s) invalid for function RECNO"},
        {"NAME(1)", "Field NAME of datatabase cannot have parameters !"},
        {"PARCELS.AREA(ENT)", "Field AREA of datatabase cannot have parameters !"},
        {"ROADS.ENT", "Wrong layer name ROADS, or layer is not visible or editable"},
        {"ROADS.NAME = 1", "Wrong layer name ROADS, or layer is not visible or editable"},
        {"NAME = 1 )", " syntax error at line : 1, Column: 9, token: )"},
        {"X = 1", " Unknown Identifier X at line : 1, Column: 2, token: ="},
    };
    for (const auto &c : cases) EXPECT_EQ(Error(QString::fromUtf8(c.text)), c.message) << c.text;
}

// A name that is a field of the layer and a function as well: written
// without parentheses it is the field, written as a call the function.
TEST_F(MainExprTest, AFieldNamedLikeAFunctionIsTheFieldWithoutParentheses)
{
    // AREA and LENGTH are both fields and functions here. A bare name reads the field, and a name
    // written as a call runs the function: AREA(ENT) measures the boxes as 100 and 6, and
    // LENGTH(NAME) counts 4 and 2 characters.
    auto *ours = new TVyQueryTestLayer(
        gis.Layers(), "OURS", {{"AREA", 'N', 10, 2}, {"LENGTH", 'N', 10, 2}, {"NAME", 'C', 20}});
    ours->AddRecord(*MakeBox(0, 0, 10, 10), {"7.5", "3", "abcd"});
    ours->AddRecord(*MakeBox(0, 0, 2, 3), {"1", "12", "xy"});
    const struct {
        const char *text;
        QStringList values;
    } cases[] = {
        {"AREA", {"7.5", "1"}},
        {"AREA > 5", {"True", "False"}},
        {"OURS.AREA > 5", {"True", "False"}},
        {"AREA(ENT)", {"100", "6"}},
        {"LENGTH", {"3", "12"}},
        {"LENGTH > 5", {"False", "True"}},
        {"LENGTH(NAME)", {"4", "2"}},
        {"AREA + LENGTH", {"10.5", "13"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Values(QString::fromUtf8(c.text), ours), c.values) << c.text;
}

TEST_F(MainExprTest, EmptyTextLeavesNoTreeAndOrderItemsAreCompiled)
{
    TVyMainExpr expr(&gis, parcels);
    // Blank text compiles to no tree and no order items, without an error.
    expr.ParseExpression("  ");
    EXPECT_EQ(expr.Expression(), nullptr);
    EXPECT_EQ(expr.OrderByCount(), 0);
    expr.ParseExpression("HA > 1 ORDER BY NAME DESC, AREA(ENT)");
    ASSERT_EQ(expr.OrderByCount(), 2);
    EXPECT_TRUE(expr.OrderDescending(0));
    EXPECT_FALSE(expr.OrderDescending(1));
    // Each order item is compiled into its own node: NAME is a String and AREA(ENT) is a Float.
    EXPECT_EQ(expr.OrderByExpr(0)->ExprType(), ttString);
    EXPECT_EQ(expr.OrderByExpr(1)->ExprType(), ttFloat);
    // An index past the end gives nullptr, and a negative index gives false for the direction.
    EXPECT_EQ(expr.OrderByExpr(2), nullptr);
    EXPECT_FALSE(expr.OrderDescending(-1));
    // A failed compile drops the previous tree and items.
    EXPECT_THROW(expr.ParseExpression("HA > ORDER BY NAME"), EExpression);
    EXPECT_EQ(expr.Expression(), nullptr);
    EXPECT_EQ(expr.OrderByCount(), 0);
}

TEST_F(MainExprTest, EntWithoutDefaultLayerNamesNoLayer)
{
    // With no default layer, a bare ENT is reported against an empty layer name. A lower-case
    // prefix still finds PARCELS.
    TVyMainExpr expr(&gis, nullptr);
    try {
        expr.ParseExpression("ENT");
        FAIL();
    } catch (const EExpression &e) {
        EXPECT_STREQ(e.what(), "Wrong layer name , or layer is not visible or editable");
    }
    expr.ParseExpression("parcels.RECNO");
    EXPECT_EQ(expr.Expression()->ExprType(), ttInteger);
}

TEST_F(MainExprTest, IsSelectedReadsTheFirstViewsSelection)
{
    // With no view, nothing is selected. Once a view selects record 2 of PARCELS, only the second
    // record is True.
    EXPECT_EQ(Values("ISSELECTED(ENT)"), QStringList(4, "False"));
    TVyTestView view(&gis);
    view.ViewSelection().Add(parcels, 2);
    EXPECT_EQ(Values("ISSELECTED(ENT)"), QStringList({"False", "True", "False", "False"}));
}

TEST_F(MainExprTest, UserFunctionsAreDeclaredAndSolvedThroughTheMap)
{
    QStringList solved;
    // The check hook receives the layer, name and arguments, and sets the result type, maximum
    // length and whether to accept. TWICE is accepted only on PARCELS with one argument and
    // answers as a Float. LABEL is accepted with a maximum length of 7.
    gis.OnUDFCheck = [](void *, const QString &layerName, const QString &identifier,
                        const TVyUDFParams *params, uint8_t &dataType, int &maxLen, bool &accept) {
        if (identifier == "TWICE" && params && params->size() == 1) {
            dataType = ttFloat;
            accept = layerName == "PARCELS";
        } else if (identifier == "LABEL") {
            maxLen = 7;
            accept = true;
        }
    };
    // The solve hook runs for each record with the layer and record number and writes the answer
    // as text. TWICE(FLOORS) turns 3, 1, 0, 0 into 6, 2, 0, 0.
    gis.OnUDFSolve = [&](void *, const QString &identifier, const TVyUDFParams *params,
                         TVyBaseLayer *layer, int32_t recno, QString &value) {
        solved << QStringLiteral("%1@%2:%3").arg(identifier, layer->Name()).arg(recno);
        if (identifier == "TWICE") value = QString::number((*params)[0]->AsFloat() * 2);
        if (identifier == "LABEL") value = "L" + QString::number(recno);
    };
    EXPECT_EQ(Values("TWICE(FLOORS)"), QStringList({"6", "2", "0", "0"}));
    EXPECT_EQ(solved.first(), "TWICE@PARCELS:1");
    TVyMainExpr expr(&gis, parcels);
    expr.ParseExpression("LABEL");
    EXPECT_TRUE(expr.UsesUDF());
    // The declared length of 7 gives seven x's.
    EXPECT_EQ(expr.Expression()->MaxString(), "xxxxxxx");
    EXPECT_EQ(Values("LABEL + '!'"), QStringList({"L1!", "L2!", "L3!", "L4!"}));
    // Declined: the name stays unknown.
    EXPECT_EQ(Error("TWICE(1, 2)"), " Unknown Identifier TWICE at line : 1, Column: 10, token: )");
}

}  // namespace
