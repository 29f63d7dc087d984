// Statements of the script language against a recording context: input of
// the running action, default styles, entities with attribute values,
// groups, tables, layers, syntax and conversion errors, cancelling.
#include "framework/languages/script/ScrEntityArgs.h"
#include "framework/languages/script/ScrLexer.h"
#include "framework/languages/script/ScrParser.h"
#include "framework/languages/script/ScrRun.h"
#include "framework/languages/script/ScrText.h"
#include "framework/languages/ScrYaccRules.h"
#include "framework/languages/tests/support/ScriptRecorder.h"
#include "framework/model/entities/VyArc.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/drawing/VyStyleTools.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Stand-ins for entity kinds that the script reaches through builders.
class TestPoint : public TVyEntity {
public:
    // Reports the point kind, so the recorder logs and stores the entity under it. Draw is empty
    // because these tests never paint.
    TVyEntityID EntityID() const override { return idPoint; }
    void Draw(TVyGrapher &, QPainter &, const TVyRect &, TVyDrawMode, const QRegion *) override {}
};

// Owns the entities that the script nests inside a GROUP block. The fixture's memberCount hook
// reads members.size(), so tests can see how many entities were nested.
class TestGroup : public TVyEntity {
public:
    std::vector<std::unique_ptr<TVyEntity>> members;
    TVyEntityID EntityID() const override { return idGroup; }
    void Draw(TVyGrapher &, QPainter &, const TVyRect &, TVyDrawMode, const QRegion *) override {}
};

// Returned by BuildTable only so that the table reaches AddEntity. The table's contents are
// checked through gTableLog, not through this object.
class TestTable : public TVyEntity {
public:
    TVyScrEntityArgs *args = nullptr;
    TVyEntityID EntityID() const override { return idTable; }
    void Draw(TVyGrapher &, QPainter &, const TVyRect &, TVyDrawMode, const QRegion *) override {}
};

// Rewritten by each BuildTable call. It holds the head values joined by spaces, then one line per
// column. TableCollectsHeadAndColumns reads it after the run.
QStringList gTableLog;

// Copies the parsed points into the new entity, so the recorder can read them back through
// Points() when the entity is added.
std::unique_ptr<TVyEntity> BuildPoint(const TVyScrEntityArgs &a, TVyScrContext &)
{
    auto e = std::make_unique<TestPoint>();
    e->Points().AddPoints(a.points);
    return e;
}

std::unique_ptr<TVyEntity> BuildGroup(const TVyScrEntityArgs &a, TVyScrContext &)
{
    auto g = std::make_unique<TestGroup>();
    // The arguments arrive as const but still own the nested entities. Moving each one out through
    // const_cast hands its ownership to the group.
    for (auto &m : const_cast<TVyScrEntityArgs &>(a).members) g->members.push_back(std::move(m));
    return g;
}

// Each column line reads font name/font height format | title font name/title font height title |
// rows. For kColumn that is Arial/3.5 12 TRUE 255 1 2 | Gulim/4 Head 1 0 FALSE | a,b'c. So $FF
// already arrives as 255, and the doubled quote arrives as a single one.
std::unique_ptr<TVyEntity> BuildTable(const TVyScrEntityArgs &a, TVyScrContext &)
{
    gTableLog.clear();
    gTableLog << a.values.join(QLatin1Char(' '));
    for (const TVyScrTableColumn &c : a.columns)
        gTableLog << QStringLiteral("%1/%2 %3 | %4/%5 %6 | %7")
                         .arg(c.font.Name)
                         .arg(c.font.Height)
                         .arg(c.format.join(QLatin1Char(' ')))
                         .arg(c.titleFont.Name)
                         .arg(c.titleFont.Height)
                         .arg(c.title.join(QLatin1Char(' ')))
                         .arg(c.rows.join(QLatin1Char(',')));
    return std::make_unique<TestTable>();
}

class ScriptStatements : public ::testing::Test {
protected:
    // Registers builders for the three rules these tests drive. Also installs a memberCount hook
    // that gives a group's member count and -1 for any other entity.
    void SetUp() override
    {
        RegisterScriptEntityBuilder(ScrYaccRule::PointEntity, &BuildPoint);
        RegisterScriptEntityBuilder(ScrYaccRule::Group, &BuildGroup);
        RegisterScriptEntityBuilder(ScrYaccRule::TableEntity, &BuildTable);
        rec.memberCount = [](TVyEntity &e) {
            auto *g = dynamic_cast<TestGroup *>(&e);
            return g ? static_cast<int>(g->members.size()) : -1;
        };
    }
    // Passing nullptr takes the builders back out, so no later test reaches these fixture
    // functions.
    void TearDown() override
    {
        RegisterScriptEntityBuilder(ScrYaccRule::PointEntity, nullptr);
        RegisterScriptEntityBuilder(ScrYaccRule::Group, nullptr);
        RegisterScriptEntityBuilder(ScrYaccRule::TableEntity, nullptr);
    }
    // Keeps only the result code; tests that need the message call RunScript themselves. With
    // repaint set, each added entity is followed by a repaint.
    int Run(const QString &text, bool repaint = false)
    {
        return RunScript(text, &rec, repaint).code;
    }
    // gtest builds a new fixture for each test, so log, added and the hooks start empty every
    // time.
    TScriptRecorder rec;
};

struct InputCase {
    const char *text;
    // Copied into rec.commandLine. When false, the recorder reports no command line and bare input
    // values are not sent anywhere.
    bool commandLine;
    const char *log;  // entries joined by "; "
};

class ScriptInput : public ScriptStatements, public ::testing::WithParamInterface<InputCase> {};

TEST_P(ScriptInput, FeedsTheCommandLine)
{
    rec.commandLine = GetParam().commandLine;
    ASSERT_EQ(Run(QString::fromUtf8(GetParam().text)), 0);
    EXPECT_EQ(rec.log.join(QStringLiteral("; ")), QString::fromUtf8(GetParam().log));
}

// In the vector case the semicolon starts a new part: three points are sent, with parts starting
// at indices 0 and 2. A number may carry a sign, omit its integer or fraction part, or take an
// exponent, so .5E+1 reads as 5. A doubled quote of the enclosing kind stands for one quote. A
// comment between values is skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptInput,
    ::testing::Values(
        InputCase{"10,20", true, "point 10 20"}, InputCase{"@5,0", true, "relative 5 0"},
        InputCase{"@10<90", true, "polar 10 90"}, InputCase{"-1.5,2.", true, "point -1.5 2"},
        InputCase{"+3,-4", true, "point 3 -4"}, InputCase{".5E+1,.25", true, "point 5 0.25"},
        InputCase{"(1,2),(3,4);(5,6)", true, "vector 1,2 3,4 5,6 ;0 ;2"},
        InputCase{"42", true, "number 42"}, InputCase{"'it''s'", true, "string it's"},
        InputCase{"\"say \"\"hi\"\"\"", true, "string say \"hi\""},
        InputCase{"10,20 @1,1 /* note */ 7", true, "point 10 20; relative 1 1; number 7"},
        // Without a command line the input goes nowhere ...
        InputCase{"10,20 @1<2 'x' 3", false, ""},
        // ... and a point list is still emptied before the next statement.
        InputCase{"(0,0),(1,1) PLINE (2,2),(3,3)", false, "add 3"}));

// The leading point list is bare input and is cleared before PLINE. So the polyline gets only the
// two points that follow the keyword.
TEST_F(ScriptStatements, PointListBeforePlineIsNotPartOfIt)
{
    ASSERT_EQ(Run("(0,0),(1,1) PLINE (2,2),(3,3)"), 0);
    ASSERT_EQ(rec.added.size(), 1u);
    EXPECT_EQ(rec.added[0].points, (TVyPointArray{{2, 2}, {3, 3}}));
}

TEST_F(ScriptStatements, PenStatementHoldsUntilTheEndOfTheText)
{
    // Setting a known colour first lets the end of the test show that the script's PEN change did
    // not outlive the run.
    TVyPenTool before = GlobalPreferences().DefaultPen;
    before.Color = 7;
    GlobalPreferences().DefaultPen = before;
    // The three values set Style 1, Color 0xFF0000 and Width 0.5. There is no fourth value, and
    // Flow reads 0.
    ASSERT_EQ(Run("PEN 1, $FF0000, 0.5 LINE (0,0),(10,10)"), 0);
    ASSERT_EQ(rec.added.size(), 1u);
    // The recorder kept the entity as SaveToStream wrote it. Loading that record into a fresh
    // polyline is how the pen given to the line is read back.
    TVyPolyLine line(2, true);
    TVyMemoryStream s(rec.added[0].record);
    line.LoadFromStream(s);
    EXPECT_EQ(line.PenTool()->Style, 1);
    EXPECT_EQ(line.PenTool()->Color, 0xFF0000);
    EXPECT_DOUBLE_EQ(line.PenTool()->Width, 0.5);
    EXPECT_EQ(line.PenTool()->Flow, 0);
    EXPECT_EQ(GlobalPreferences().DefaultPen.Color, 7);  // restored after the text
    EXPECT_EQ(rec.added[0].points, (TVyPointArray{{0, 0}, {10, 10}}));
}

TEST_F(ScriptStatements, StyleStatementsSetTheDefaultsWhileTheTextRuns)
{
    TVyPenTool pen;
    TVyBrushTool brush;
    TVySymbolTool symbol;
    TVyFontTool tt;
    QString vectorFont;
    {
        TVyScrLexer lexer;
        // The FONT flags TRUE, FALSE, TRUE, TRUE map in order onto bits 1, 2, 4 and 8, giving
        // Style 13. $10 becomes colour 16. SYMBOL's 90 degrees becomes pi/2. The font name is cut
        // to its first 31 characters.
        lexer.SetInput(
            "PEN 2, 255, 0.5, TRUE BRUSH 3, $00FF00, 16, true, 2, 0.25, 1 "
            "FONT 'A very long font name that is cut here', TRUE, FALSE, TRUE, TRUE, $10, 129 "
            "SYMBOL 5, 90, 2.5 VECTORFONT 'ROMAN'");
        TVyScrParser parser(&rec);
        parser.SetLexer(&lexer);
        ASSERT_EQ(parser.Parse(), 0);
        pen = GlobalPreferences().DefaultPen;
        brush = GlobalPreferences().DefaultBrush;
        symbol = GlobalPreferences().DefaultSymbol;
        tt = GlobalPreferences().DefaultTTFont;
        vectorFont = GlobalPreferences().DefaultFont.Name;
    }
    EXPECT_EQ(pen.Style, 2);
    EXPECT_EQ(pen.Color, 255);
    EXPECT_DOUBLE_EQ(pen.Width, 0.5);
    EXPECT_EQ(pen.Flow, 1);
    EXPECT_EQ(brush.Pattern, 3);
    EXPECT_EQ(brush.ForeColor, 0xFF00);
    EXPECT_EQ(brush.BackColor, 16);
    EXPECT_EQ(brush.GradientFill, 1);
    EXPECT_EQ(brush.GradientDirection, 2);
    EXPECT_FLOAT_EQ(brush.FillFactor, 0.25f);
    EXPECT_EQ(brush.FillDirection, 1);
    EXPECT_EQ(tt.Name, QStringLiteral("A very long font name that is c"));
    EXPECT_EQ(tt.Name.size(), 31);
    EXPECT_EQ(tt.Style, 1 | 4 | 8);
    EXPECT_EQ(tt.Color, 16);
    EXPECT_EQ(tt.CharSet, 129);
    EXPECT_EQ(symbol.Index, 5);
    EXPECT_FLOAT_EQ(symbol.Rotangle, static_cast<float>(M_PI / 2));
    EXPECT_DOUBLE_EQ(symbol.Height, 2.5);
    EXPECT_EQ(vectorFont, QStringLiteral("ROMAN"));
    // Freeing the parser put the defaults back.
    EXPECT_NE(GlobalPreferences().DefaultFont.Name, QStringLiteral("ROMAN"));
    // 13 is the Style that the FONT statement set (1|4|8).
    EXPECT_NE(GlobalPreferences().DefaultTTFont.Style, 13);
}

TEST_F(ScriptStatements, ShortBrushResetsGradientAndFill)
{
    // Set before the run, so the test can show that a three-value BRUSH overwrites it rather than
    // leaving it.
    GlobalPreferences().DefaultBrush.GradientFill = 1;
    TVyBrushTool brush;
    {
        TVyScrLexer lexer;
        // Only the pattern and two colours are given. Gradient fill, gradient direction and fill
        // direction become 0, and the fill factor becomes 1.0.
        lexer.SetInput("BRUSH 1, 2, 3");
        TVyScrParser parser(&rec);
        parser.SetLexer(&lexer);
        ASSERT_EQ(parser.Parse(), 0);
        brush = GlobalPreferences().DefaultBrush;
    }
    EXPECT_EQ(brush.GradientFill, 0);
    EXPECT_EQ(brush.GradientDirection, 0);
    EXPECT_FLOAT_EQ(brush.FillFactor, 1.0f);
    EXPECT_EQ(brush.FillDirection, 0);
    EXPECT_EQ(GlobalPreferences().DefaultBrush.GradientFill, 1);
}

TEST_F(ScriptStatements, VectorFontNameIsSeenByEntitiesOfTheText)
{
    // The recorder copies DefaultFont.Name when AddEntity runs. So this shows the VECTORFONT
    // change is already in effect for the line that follows it.
    ASSERT_EQ(Run("VECTORFONT 'ROMAN' LINE (0,0),(1,1)"), 0);
    ASSERT_EQ(rec.added.size(), 1u);
    EXPECT_EQ(rec.added[0].penFont, QStringLiteral("ROMAN"));
}

struct LogCase {
    const char *text;
    const char *log;
};

class ScriptEffects : public ScriptStatements, public ::testing::WithParamInterface<LogCase> {};

TEST_P(ScriptEffects, ActInOrder)
{
    ASSERT_EQ(Run(QString::fromUtf8(GetParam().text)), 0);
    EXPECT_EQ(rec.log.join(QStringLiteral("; ")), QString::fromUtf8(GetParam().log));
}

// DATA INFO inside braces writes attributes after the entity is added. With NEWLAYER, each field
// becomes name;type;width;decimals: CHAR(20) gives C;20;0, FLOAT(10,2) gives N;10;2 and INTEGER(5)
// gives N;5;0. DATETIME, LOGIC, MEMO and BINARY take fixed widths of 8, 1, 10 and 10. COORDSYS
// INFO adds nothing to the log. A field declared in an earlier block is used by a later NEWLAYER,
// and a NEWLAYER without fields sends no list, logged as -.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptEffects,
    ::testing::Values(
        LogCase{"{ POINT (1,1) DATA INFO NAME: 'A' CODE: 12 }", "add 1; attr NAME=A; attr CODE=12"},
        LogCase{"{ POINT (1,1) DATA INFO OK: True }", "add 1; attr OK=True"},
        LogCase{"{ NEWLAYER 'ROADS' DATA INFO NAME: CHAR(20) LEN: FLOAT(10,2) }",
                "layer ROADS NAME;C;20;0|LEN;N;10;2"},
        LogCase{"{ NEWLAYER 'T' DATA INFO A: INTEGER(5) B: DATETIME C: LOGIC D: MEMO E: BINARY "
                "COORDSYS INFO Proj = TM Datum = Bessel }",
                "layer T A;N;5;0|B;D;8;0|C;L;1;0|D;M;10;0|E;B;10;0"},
        LogCase{"{ POINT (1,1) DATA INFO W: CHAR(10) } NEWLAYER 'X'", "add 1; layer X W;C;10;0"},
        LogCase{"NEWLAYER 'X' NEWLAYER 'Y'", "layer X -; layer Y -"},
        LogCase{"ACTIVELAYER \"\xEB\x8F\x84\xEB\xA1\x9C\"", "active \xEB\x8F\x84\xEB\xA1\x9C"},
        LogCase{"NONE POINT (1,2)", "add 0; add 1"},
        LogCase{"GROUP { POINT (1,1) POINT (2,2) }", "add 13"},
        LogCase{"GROUP { PEN 1, 0, 0.5 }", "add 13"},
        LogCase{"PLACE (1,1), 'x' TRUETYPETEXT (0,0), 'x', 1, 0", "add 2; add 14"}));

TEST_F(ScriptStatements, GroupHoldsItsEntitiesAndNestedGroups)
{
    // The second group holds only a PEN statement, which adds no entity. The third group nests
    // another group, which counts as one member.
    ASSERT_EQ(Run("GROUP { POINT (1,1) POINT (2,2) } GROUP { PEN 1, 0, 0.5 } "
                  "GROUP { POINT (0,0) GROUP { POINT (1,1) } }"),
              0);
    ASSERT_EQ(rec.added.size(), 3u);
    EXPECT_EQ(rec.added[0].members, 2);
    EXPECT_EQ(rec.added[1].members, 0);
    EXPECT_EQ(rec.added[2].members, 2);  // the point and the inner group
}

TEST_F(ScriptStatements, RepaintFlagRepaintsEachAddedEntity)
{
    // Each accepted entity is followed by exactly one repaint, in statement order.
    ASSERT_EQ(Run("LINE (0,0),(1,1) POINT (2,2)", true), 0);
    EXPECT_EQ(rec.log.join(QStringLiteral("; ")), QStringLiteral("add 3; repaint; add 1; repaint"));
    rec.log.clear();
    rec.hasLayer = false;  // no current layer: dropped, nothing repainted
    ASSERT_EQ(Run("LINE (0,0),(1,1)", true), 0);
    EXPECT_TRUE(rec.log.isEmpty());
}

// Shared by both table tests. After each font, the last value becomes that font's height and the
// values before it become the format or the title. The values after DATA INFO become the rows.
const char *kColumn =
    "COLUMN { FONT 'Arial', FALSE, FALSE, FALSE, FALSE, 0, 1 12, TRUE, $FF, 1, 2, 3.5 "
    "TITLE FONT 'Gulim', TRUE, FALSE, FALSE, FALSE, 0, 129 'Head', 1, 0, FALSE, 4 "
    "DATA INFO 'a', 'b''c' } ";

TEST_F(ScriptStatements, TableCollectsHeadAndColumns)
{
    const QString text =
        QStringLiteral("GROUP { TABLE (0,0),(10,5),2,1,TRUE,FALSE,TRUE,1,$FF,2,3,0 { ") +
        QString::fromUtf8(kColumn) + QStringLiteral("} }");
    ASSERT_EQ(Run(text), 0);
    // Head values are logged as the builder received them, with $FF already turned into 255.
    EXPECT_EQ(gTableLog.join(QStringLiteral(" # ")),
              QStringLiteral("2 1 TRUE FALSE TRUE 1 255 2 3 0 # Arial/3.5 12 TRUE 255 1 2 | "
                             "Gulim/4 Head 1 0 FALSE | a,b'c"));
    // The table goes to the layer, the group after it (empty).
    EXPECT_EQ(rec.log.join(QStringLiteral("; ")), QStringLiteral("add 12; add 13"));
}

TEST_F(ScriptStatements, ColumnBeyondTheDeclaredCountIsAListIndexError)
{
    // A line comes first so the test can show that work done before the error is kept. The column
    // body is given twice, and the second copy asks for index 1 and fails.
    const QString text =
        QStringLiteral("LINE (0,0),(1,1) TABLE (0,0),(10,5),2,1,TRUE,FALSE,TRUE,1,$FF,2,3,0 { ") +
        QString::fromUtf8(kColumn) + QString::fromUtf8(kColumn) + QStringLiteral("}");
    // The inner catch checks the message and then rethrows, so EXPECT_THROW still sees
    // std::out_of_range. This error escapes Run instead of becoming a result code.
    EXPECT_THROW(
        {
            try {
                Run(text);
            } catch (const std::out_of_range &e) {
                EXPECT_STREQ(e.what(), "List index out of bounds (1)");
                throw;
            }
        },
        std::out_of_range);
    EXPECT_EQ(rec.added.size(), 1u);  // the line before stays added
}

struct ErrorCase {
    const char *text;
    const char *message;  // the positioned message
};

class ScriptErrors : public ScriptStatements, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ScriptErrors, StopWithPositionedMessage)
{
    const TVyScrRunResult r = RunScript(QString::fromUtf8(GetParam().text), &rec);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.PositionedMessage().toStdString(),
              QString::fromUtf8(GetParam().message).toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptErrors,
    ::testing::Values(
        ErrorCase{"LINE (0,0);(1,1)", " syntax error at line : 1, Column: 10, token: ;"},
        ErrorCase{"LINE (0,0),(1,1)\nPEN x", " syntax error at line : 2, Column: 4, token: x"},
        ErrorCase{"10,20 #", " syntax error at line : 1, Column: 6, token: #"},
        ErrorCase{"   ", " syntax error at line : 1, Column: 4, token: "},
        ErrorCase{"", " syntax error at line : 0, Column: -1, token: "},
        ErrorCase{"{ POINT (1,1) DATA INFO \xEC\x9D\xB4\xEB\xA6\x84: 'A' }",
                  " syntax error at line : 1, Column: 24, token: \xEC"},
        ErrorCase{"'open", " syntax error at line : 1, Column: 0, token: '"},
        ErrorCase{"POINT (1,1", " syntax error at line : 1, Column: 11, token: "}));

TEST_F(ScriptStatements, DecimalWhereAnIntegerIsReadIsAConversionError)
{
    // The integer check goes by the text, not the value. 1. and .5E+1 are whole numbers, yet both
    // are rejected where an integer is read: by PEN, BRUSH, ARC's last value and CHAR's width.
    for (const char *text : {"PEN 1.5, 0, 0.5", "BRUSH 1, 2.5, 3", "ARC (0,0),(1,1),(2,0),1.",
                             "{ NEWLAYER 'X' DATA INFO A: CHAR(.5E+1) }"}) {
        EXPECT_THROW(Run(text), EScrConvertError) << text;
    }
    try {
        Run("PEN 1.5, 0, 0.5");
    } catch (const EScrConvertError &e) {
        // The message quotes the offending text exactly as it was written.
        EXPECT_STREQ(e.what(), "'1.5' is not a valid integer value");
    }
}

TEST_F(ScriptStatements, HexadecimalColours)
{
    // Eight hex digits wrap to a signed 32-bit value, so $FFFFFFFF gives -1. A digit outside 0-9
    // and A-F, or a ninth digit, gives 0.
    EXPECT_EQ(ScrHexToDecimal("$FF"), "255");
    EXPECT_EQ(ScrHexToDecimal("$FFFFFFFF"), "-1");
    EXPECT_EQ(ScrHexToDecimal("$XYZ"), "0");
    EXPECT_EQ(ScrHexToDecimal("$123456789"), "0");
}

TEST_F(ScriptStatements, EscapeStopsTheScriptKeepingWhatWasDone)
{
    // Escape reads as pressed once anything has been added, so the run can stop after the first
    // line at the earliest.
    rec.escape = [this] { return !rec.added.empty(); };
    TVyScrLexer lexer;
    lexer.SetInput("LINE (0,0),(1,1)\nLINE (0,0),(2,2)\nLINE (0,0),(3,3)\n");
    int code = 0;
    std::string message;
    {
        TVyScrParser parser(&rec);
        parser.SetLexer(&lexer);
        // With a zero interval, no time has to pass between checks for escape, so the stop is not
        // held back by timing.
        parser.SetCancelInterval(std::chrono::milliseconds(0));
        code = parser.Parse();
        message = parser.Message();
    }
    // A cancel is reported as code 1 with its own message, and the lines already added stay added.
    EXPECT_EQ(code, 1);
    EXPECT_EQ(message, "Script canceled");
    ASSERT_GE(rec.added.size(), 1u);
    EXPECT_LT(rec.added.size(), 3u);
}

}  // namespace

namespace {

// Filled by Capture, which copies only form, points, values and the vector font name: the fields
// the test checks.
TVyScrEntityArgs gSeen;

// Returning no entity means nothing is passed to AddEntity, which the test confirms through
// rec.added.
std::unique_ptr<TVyEntity> Capture(const TVyScrEntityArgs &a, TVyScrContext &)
{
    gSeen.form = a.form;
    gSeen.points = a.points;
    gSeen.values = a.values;
    gSeen.vectorFontName = a.vectorFontName;
    return nullptr;
}

TEST_F(ScriptStatements, KindsOfLaterModulesGetTheirValuesInOrder)
{
    RegisterScriptEntityBuilder(ScrYaccRule::TrueTypeTextFXEntity, &Capture);
    const QString before = GlobalPreferences().DefaultFont.Name;
    // Both points go to points. The other values go to values in order, with the doubled quote
    // undone, $FF turned into 255, and True and FALSE kept as written.
    ASSERT_EQ(Run("VECTORFONT 'ROMAN' TRUETYPETEXTFX (1,2), 'it''s', 2.5, 30, 7, (3,4), $FF, True, "
                  "0.5, 1.5, FALSE"),
              0);
    RegisterScriptEntityBuilder(ScrYaccRule::TrueTypeTextFXEntity, nullptr);
    EXPECT_EQ(gSeen.form, ScrYaccRule::TrueTypeTextFXEntity);
    EXPECT_EQ(gSeen.points, (TVyPointArray{{1, 2}, {3, 4}}));
    EXPECT_EQ(gSeen.values.join(QLatin1Char('|')),
              QStringLiteral("it's|2.5|30|7|255|True|0.5|1.5|FALSE"));
    EXPECT_EQ(gSeen.vectorFontName, before);  // the name when the parser was made
    EXPECT_TRUE(rec.added.empty());           // the builder made nothing: dropped
}

TEST_F(ScriptStatements, ArcFromCentreRadiusAndAngles)
{
    // Centre (0,0), radius 5, from 0 to 90 degrees. The first arc is stored as start (5,0), a
    // middle point at 45 degrees (5·√0.5 on each axis) and end (0,5). With FALSE the arc runs
    // clockwise, so its end lands at (0,-5). The last value, 2, is read back from the saved record
    // as the arc's Kind.
    ASSERT_EQ(Run("ARC (0,0), 5, 0, 90, TRUE, 2 ARC (0,0), 5, 0, 90, FALSE, 0"), 0);
    ASSERT_EQ(rec.added.size(), 2u);
    const TVyPointArray &ccw = rec.added[0].points;
    ASSERT_EQ(ccw.size(), 3u);
    EXPECT_NEAR(ccw[0].X, 5, 1e-12);
    EXPECT_NEAR(ccw[1].X, 5 * std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(ccw[1].Y, 5 * std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(ccw[2].Y, 5, 1e-12);
    EXPECT_NEAR(rec.added[1].points[2].Y, -5, 1e-12);  // clockwise
    TVyArc arc(3, true);
    TVyMemoryStream s(rec.added[0].record);
    arc.LoadFromStream(s);
    EXPECT_EQ(arc.Kind(), 2);
}

}  // namespace
