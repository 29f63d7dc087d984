// Circles, arcs, sketches, texts, dimensions and node links made with real
// input: typed coordinates and clicks through the command line, the
// stored records read back from the native layer.
#include <gtest/gtest.h>

#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

#include "framework/model/core/VyIntegerList.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyArc.h"
#include "framework/model/entities/VyDims.h"
#include "framework/model/entities/VyEllipse.h"
#include "framework/model/entities/VyFittedVectorText.h"
#include "framework/model/entities/VyJustifVectorText.h"
#include "framework/model/entities/VyNetwork.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/entities/VyTableEntity.h"
#include "framework/model/entities/VyTrueTypeText.h"
#include "framework/model/entities/VyTrueTypeTextFX.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/view/cmdline/VyAction.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/commandtable/VyAddEntityAction.h"
#include "framework/view/creation/VySketchAction.h"
#include "framework/view/creation/VyTextInputHooks.h"
#include "framework/view/snapping/VyAccuSnap.h"
#include "framework/view/tests/support/VyMapArea.h"
#include "framework/view/tests/support/VyViewTestMap.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

// The constructor makes sure the widget test application exists. Scene declares this guard as its
// first member, so the guard is built before any widget in the Scene.
struct AppGuard {
    AppGuard() { EnsureWidgetTestApp(); }
};

// A window with a draw box above a command line, bound to a native test GIS. The GIS has one
// layer, "DRAW", which holds one polyline. Since that polyline is always record 1, each test
// expects 1 record when nothing is stored and reads its new entity as record 2. Tests drive the
// Scene through Type (text in the edit box), Send (points straight to the action), Click, Move and
// Key. They read back Prompt, status and the stored records.
struct Scene {
    // A map of extent (0, 0)-(100, 100) with one line on its layer.
    explicit Scene(bool framed = false)
    {
        layer = gis.AddLayer("DRAW");
        // This polyline is the layer's record 1. The record counts asserted in every test start
        // from it.
        AddPolyline(*layer, {{0, 0}, {100, 100}}, 0x0000FF);
        // The extent is updated first so that ZoomToExtension below fits the view to this line.
        gis.UpdateExtension();
        // The layout, the view and the command line are all parented to the window, so the
        // window's destruction deletes them. `view` and `cmd` are non-owning pointers.
        auto *box = new QVBoxLayout(&window);
        view = new TVyDrawBox(&window);
        cmd = new TVyCmdLine(&window);
        box->addWidget(view, 1);
        box->addWidget(cmd);
        view->SetColor(0xFFFFFF);
        // A border and scroll bars move the client area away from the widget's origin. This is why
        // At adds ClientRect().topLeft().
        if (framed) {
            view->SetBorderStyle(bsSingle);
            view->SetScrollBars(ssBoth);
        }
        view->SetGIS(&gis);
        window.resize(420, 380);
        window.show();
        // The zoom and the first paint only happen after the window is exposed, so At maps points
        // with the view's shown geometry.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        view->ZoomToExtension();
        view->WaitForPaint();
        cmd->AddDrawBox(view);
        // The lambda keeps `this`, and `status` holds only the latest message, so each new message
        // overwrites the previous one. Tests read it right after the step that should have set it.
        cmd->OnStatusMessage = [this](void *, const QString &m) { status = m; };
    }
    // The widget point of a world point.
    QPoint At(double x, double y) const
    {
        // WorldToScreen gives client-area coordinates. Adding the client rectangle's top-left
        // turns them into widget coordinates, which is what the QTest mouse calls take.
        const TPoint d = view->Grapher().WorldToScreen({x, y});
        return QPoint(d.X, d.Y) + view->ClientRect().topLeft();
    }
    void Type(const QString &text)
    {
        // Focus goes to the edit box first so the key clicks land there. Return then submits the
        // text as a command name or as an "x,y" point.
        cmd->Edit()->setFocus();
        QTest::keyClicks(cmd->Edit(), text);
        QTest::keyClick(cmd->Edit(), Qt::Key_Return);
    }
    // A point given as "x,y" fed to the action as the command line feeds
    // typed points (typed text also clears the prompt, so tests of the
    // prompts feed points this way).
    void Send(const char *xy)
    {
        // `xy` must contain a comma. The text before it is read as X and the text after it as Y.
        const QStringList p = QString::fromLatin1(xy).split(',');
        // The point goes straight to the action, bypassing the edit box, so the action's prompt is
        // still readable afterwards.
        cmd->SendPoint({p[0].toDouble(), p[1].toDouble()});
    }
    // Keys go to the view, not the edit box. This is how Esc and Return reach the running action.
    void Key(Qt::Key key) { QTest::keyClick(view, key); }
    void Click(double x, double y, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseClick(view, b, {}, At(x, y));
    }
    // Moves are delivered at once (MoveNow): under Xvfb a warped pointer's
    // move would come back after the next click or key.
    void Move(double x, double y) { MoveNow(*view, At(x, y)); }
    // The count includes the initial polyline, so an empty result is 1, not 0.
    int Records() const { return layer->GetRecordCount(); }
    // Record numbers here start at 1 for the initial polyline. Each call loads a new owned entity
    // from the layer.
    std::unique_ptr<TVyEntity> Record(int recno) { return layer->LoadEntityWithRecno(recno); }
    QString Prompt() const { return cmd->CaptionText(); }

    // The members are built in this order and destroyed in reverse. The guard comes before the
    // window. The recording dialogs come before the scope that installs them. The window, which
    // deletes the view, is destroyed before the GIS the view points to.
    AppGuard app;
    // Tests queue answers in Inputs, which are taken in order when a dialog asks, with an empty
    // string meaning cancel. Tests read the shown messages (Text and Caption) from Shown.
    TVyRecordingDialogs dialogs;
    TVyDialogsScope dialogsScope{dialogs};
    TVyNativeTestGIS gis;
    TVyLayer *layer = nullptr;
    QWidget window;
    TVyDrawBox *view = nullptr;
    TVyCmdLine *cmd = nullptr;
    QString status;  // the last status message
};

// The default tolerance suits exact arithmetic on typed points. Callers pass nothing larger,
// because their pixel-derived values are compared against values converted back from the same
// pixels.
void ExpectPoint(const TVyPoint &p, double x, double y, double eps = 1e-9)
{
    EXPECT_NEAR(p.X, x, eps);
    EXPECT_NEAR(p.Y, y, eps);
}

// Scans the 5 by 5 pixel square centred on `at` and reports whether any pixel is strongly red,
// that is, red above 200 with green and blue below 60.
bool RedNear(const QImage &image, QPoint at)
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const QColor c = image.pixelColor(at + QPoint(dx, dy));
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60) return true;
        }
    return false;
}

}  // namespace

// ---------------------------------------------------------------- circles

TEST(CircleActions, EachFormStoresItsCircle)
{
    // Each case gives the command, the points in entry order, whether a circle is stored, and the
    // centre and radius it must have. For example, CIRCLE3P through (0,0), (10,0), (0,10) has a
    // right angle at the origin. Its hypotenuse is therefore a diameter, giving centre (5,5) and
    // radius sqrt(50).
    const struct {
        const char *command;
        std::vector<const char *> points;
        bool stored;
        TVyPoint centre;
        double radius;
    } cases[] = {
        {"CIRCLE2P", {"0,0", "10,0"}, true, {5, 0}, 5},
        {"CIRCLECR", {"5,5", "15,5"}, true, {5, 5}, 10},
        {"CIRCLE3P", {"0,0", "10,0", "0,10"}, true, {5, 5}, std::sqrt(50.0)},
        {"CIRCLE3P", {"20,30", "40,50", "60,30"}, true, {40, 30}, 20},
        // Three collinear points make no circle; nor do coinciding ones.
        {"CIRCLE3P", {"0,0", "10,0", "20,0"}, false, {}, 0},
        {"CIRCLE3P", {"0,0", "10,0", "10,0"}, false, {}, 0},
        {"CIRCLE2P", {"7,7", "7,7"}, false, {}, 0},
    };
    // Prompts are checked only in the untyped pass, because typed text clears the prompt.
    const char *prompts[] = {"First point : ", "Second point : ", "Third point : "};
    // Every case runs twice: once with the points typed and returned, once with the points sent.
    for (const bool typed : {true, false})
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.command) + " " + c.points.back() + (typed ? " typed" : ""));
            // A fresh Scene per case keeps the record count starting at 1.
            Scene s;
            s.Type(c.command);
            ASSERT_EQ(s.cmd->StackCount(), 1);
            for (size_t i = 0; i < c.points.size(); ++i) {
                if (typed) {
                    s.Type(c.points[i]);
                    continue;
                }
                EXPECT_EQ(s.Prompt(), prompts[i]);
                s.Send(c.points[i]);
            }
            // The action is popped after the last point whether or not a circle results.
            // Degenerate input ends the command without a record.
            EXPECT_EQ(s.cmd->StackCount(), 0);
            if (!c.stored) {
                EXPECT_EQ(s.Records(), 1);
                continue;
            }
            ASSERT_EQ(s.Records(), 2);
            std::unique_ptr<TVyEntity> e = s.Record(2);
            // A circle is stored as an ellipse whose two points are its bounding box corners. For
            // example, CIRCLECR with centre (5,5) and radius 10 gives (-5,-5) and (15,15).
            ASSERT_EQ(e->EntityID(), idEllipse);
            const TVyVector &v = e->Points();
            ASSERT_EQ(v.Count(), 2);
            ExpectPoint(v[0], c.centre.X - c.radius, c.centre.Y - c.radius);
            ExpectPoint(v[1], c.centre.X + c.radius, c.centre.Y + c.radius);
        }
}

// With the centre at (50,50) and the pointer near (70,50), the radius is about 20. The area is
// then about 1256.6 and the perimeter about 125.7.
TEST(CircleActions, TheRubberCircleFollowsThePointerWithItsMeasures)
{
    Scene s;
    s.Type("CIRCLECR");
    s.Type("50,50");
    s.Move(70, 50);
    // "Radius = r; Area = a; Perimeter = p" with the view's 3 decimals; the
    // pointer stands on a pixel near (70, 50).
    const QStringList parts = s.status.split(QStringLiteral("; "));
    ASSERT_EQ(parts.size(), 3) << s.status.toStdString();
    ASSERT_TRUE(parts[0].startsWith("Radius = "));
    ASSERT_TRUE(parts[1].startsWith("Area = "));
    ASSERT_TRUE(parts[2].startsWith("Perimeter = "));
    // The numbers are parsed with the default locale, which matches the decimal point the status
    // text uses.
    const QLocale user;
    // mid(9), mid(7) and mid(12) skip the "Radius = ", "Area = " and "Perimeter = " labels. The
    // radius may be off by half a unit because the pointer sits on a pixel. The area and perimeter
    // are checked tightly against that parsed radius.
    const double r = user.toDouble(parts[0].mid(9));
    EXPECT_NEAR(r, 20, 0.5);
    EXPECT_NEAR(user.toDouble(parts[1].mid(7)), M_PI * r * r, 0.1);
    EXPECT_NEAR(user.toDouble(parts[2].mid(12)), 2 * M_PI * r, 0.01);
    // Exactly three digits must follow the locale's decimal point.
    EXPECT_EQ(parts[0].mid(9).section(user.decimalPoint(), 1).size(), 3);
    const QImage shot = s.view->grab().toImage();
    SaveScreenshot(shot, "creation_circle_rubber.png");
    // On the circle away from the pointer, whose glyph covers (70, 50).
    for (const TVyPoint &p : {TVyPoint{50, 30}, TVyPoint{50, 70}, TVyPoint{30, 50}})
        EXPECT_TRUE(RedNear(shot, s.At(p.X, p.Y))) << p.X << "," << p.Y;
    // The click commits the circle, adding record 2.
    s.Click(70, 50);
    EXPECT_EQ(s.Records(), 2);
}

TEST(CircleActions, EscAtEachStageStoresNothing)
{
    // `typed` is how many of the three points are given before Esc, from 0 to 2. Whatever the
    // stage, Esc must end the command and store nothing.
    for (int typed = 0; typed <= 2; ++typed) {
        SCOPED_TRACE(typed);
        Scene s;
        s.Type("CIRCLE3P");
        const char *points[] = {"0,0", "10,0"};
        for (int i = 0; i < typed; ++i) s.Type(points[i]);
        s.Move(30, 40);
        s.Key(Qt::Key_Escape);
        EXPECT_EQ(s.cmd->StackCount(), 0);
        EXPECT_EQ(s.Records(), 1);
    }
}

// ---------------------------------------------------------------- boxes

// Esc after a rectangle's first corner discards the rectangle and ends
// the command; after an ellipse's first corner it steps back to the first
// corner.
TEST(BoxActions, EscAfterTheFirstCorner)
{
    // The rectangle and the ellipse share one Scene. So the ellipse, stored after the discarded
    // rectangle, is still record 2.
    Scene s;
    s.Type("RECTANGLE");
    ASSERT_EQ(s.cmd->StackCount(), 1);
    s.Send("10,10");
    s.Move(40, 30);
    s.Key(Qt::Key_Escape);
    EXPECT_EQ(s.cmd->StackCount(), 0);
    EXPECT_EQ(s.Records(), 1);

    s.Type("ELLIPSE");
    s.Send("10,10");
    s.Move(40, 30);
    s.Key(Qt::Key_Escape);
    // The ellipse action is still on the stack, waiting again for its first corner.
    ASSERT_EQ(s.cmd->StackCount(), 1);
    s.Send("20,20");
    s.Send("50,40");
    EXPECT_EQ(s.cmd->StackCount(), 0);
    ASSERT_EQ(s.Records(), 2);
    // The ellipse spans the corners given after the step back.
    const auto ellipse = s.Record(2);
    ASSERT_NE(ellipse, nullptr);
    // Extent is read only after UpdateExtension recomputes it for the loaded record. The half-unit
    // tolerance allows for how the curve's extent is computed.
    ellipse->UpdateExtension();
    EXPECT_NEAR(ellipse->Extent().X1, 20, 0.5);
    EXPECT_NEAR(ellipse->Extent().X2, 50, 0.5);
}

// A default size of (4, 3) fixes the aspect: a second corner 8 to the
// right of and below the first gives a box 8 wide and 6 high below it.
TEST(BoxActions, DefaultSizeKeepsItsAspect)
{
    Scene s;
    // The action is pushed directly, with a default size of (4, 3), instead of being typed.
    s.cmd->Push(std::make_unique<TAddEntityAction>(s.cmd, QPoint(4, 3),
                                                   std::make_unique<TVyRectangle>(2, false)),
                true, QStringLiteral("RECTANGLE"), QString());
    s.Send("20,50");
    // The first corner is (20,50). The second corner's X gives a width of 8, and the aspect 4:3
    // makes the height 8 * 3 / 4 = 6, so Y is 50 - 6 = 44. The typed Y of 42 does not count.
    s.Send("28,42");
    EXPECT_EQ(s.cmd->StackCount(), 0);
    ASSERT_EQ(s.Records(), 2);
    const auto box = s.Record(2);
    ASSERT_NE(box, nullptr);
    const TVyVector &p = box->Points();
    ExpectPoint(p[0], 20, 50);
    ExpectPoint(p[1], 28, 44);
}

// The TABLE command places an empty table (five rows, no columns) by its
// two corners; the stored record reads back as a table.
TEST(BoxActions, TableByTwoCorners)
{
    Scene s;
    // The count is read rather than assumed, so the new table is looked up as the record just
    // after it.
    const int before = s.Records();
    s.Type("TABLE");
    ASSERT_EQ(s.cmd->StackCount(), 1);
    s.Send("10,10");
    s.Send("60,40");
    EXPECT_EQ(s.cmd->StackCount(), 0);
    ASSERT_EQ(s.Records(), before + 1);
    const auto table = s.Record(before + 1);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->EntityID(), idTable);
    // The static_cast relies on the EntityID check just above it.
    EXPECT_EQ(static_cast<TVyTableEntity &>(*table).RowCount(), 5);
    table->UpdateExtension();
    EXPECT_NEAR(table->Extent().X1, 10, 0.5);
    EXPECT_NEAR(table->Extent().Y2, 40, 0.5);
}

// ---------------------------------------------------------------- arcs

TEST(ArcActions, CentreStartAndSweepInEitherDirection)
{
    // Each case lists the command, its two points in entry order, and the prompts expected before
    // each point. `nearStart` is where the pointer first passes after the start is set, and its
    // side of the start chooses the direction. Both commands end up with centre (50,50), start
    // (80,50) and radius 30.
    const struct {
        const char *command;
        const char *first, *second;
        const char *prompt1, *prompt2;
        TVyPoint nearStart;  // where the pointer passes first
        bool ccw;
    } cases[] = {
        {"ARCSE", "50,50", "80,50", "Center :", "Radius :", {80, 53}, true},
        {"ARCFCS", "80,50", "50,50", "Identify First Arc End Point", "Center :", {80, 53}, true},
        // Below the start, the default direction (clockwise) stays.
        {"ARCSE", "50,50", "80,50", "Center :", "Radius :", {80, 47}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.ccw ? " ccw" : " cw"));
        Scene s;
        s.Type(c.command);
        EXPECT_EQ(s.Prompt(), c.prompt1);
        s.Send(c.first);
        EXPECT_EQ(s.Prompt(), c.prompt2);
        s.Send(c.second);
        EXPECT_EQ(s.Prompt(), "Define sweep angle:");
        // The pointer first passes just above (Y 53) or just below (Y 47) the start. It then goes
        // to (60,75) on the way towards the end.
        s.Move(c.nearStart.X, c.nearStart.Y);
        s.Move(60, 75);
        if (c.ccw) SaveScreenshot(s.view->grab().toImage(), "creation_arc_sweep.png");
        // The end at (50,80) is a quarter turn counter-clockwise from the start.
        // Counter-clockwise, the sweep is 90 degrees, so its middle is at 45 degrees, near
        // (71.2,71.2). Clockwise, the sweep is 270 degrees, so its middle is at -135 degrees, near
        // (28.8,28.8).
        s.Type("50,80");
        EXPECT_EQ(s.cmd->StackCount(), 0);
        ASSERT_EQ(s.Records(), 2);
        std::unique_ptr<TVyEntity> e = s.Record(2);
        ASSERT_EQ(e->EntityID(), idArc);
        const TVyVector &v = e->Points();
        // An arc stores three points: start, middle of the sweep and end.
        ASSERT_EQ(v.Count(), 3);
        ExpectPoint(v[0], 80, 50);
        // Counter-clockwise: a quarter through 45 degrees; clockwise: three
        // quarters through -135 degrees.
        const double mid = c.ccw ? M_PI / 4 : -3 * M_PI / 4;
        ExpectPoint(v[1], 50 + 30 * std::cos(mid), 50 + 30 * std::sin(mid));
        ExpectPoint(v[2], 50, 80);
        auto *arc = static_cast<TVyArc *>(e.get());
        EXPECT_NEAR(arc->Radius(), 30, 1e-9);
    }
}

TEST(ArcActions, EscAtEachStageStoresNothing)
{
    // This follows the same stage pattern as for circles. Here Return is also sent before Esc, and
    // it must leave the action running at every stage.
    for (int typed = 0; typed <= 2; ++typed) {
        SCOPED_TRACE(typed);
        Scene s;
        s.Type("ARCSE");
        const char *points[] = {"50,50", "80,50"};
        for (int i = 0; i < typed; ++i) s.Type(points[i]);
        s.Move(60, 70);
        s.Key(Qt::Key_Return);  // does nothing
        EXPECT_EQ(s.cmd->StackCount(), 1);
        s.Key(Qt::Key_Escape);
        EXPECT_EQ(s.cmd->StackCount(), 0);
        EXPECT_EQ(s.Records(), 1);
    }
}

// ---------------------------------------------------------------- sketch

TEST(SketchAction, StrokesAreThinnedToTheirTurns)
{
    // Each case pairs a stroke with its thinned form. Collinear middle points and repeated points
    // are dropped, turning points and both ends are kept, and two points stay as they are.
    const struct {
        const char *name;
        TVyPointArray in, out;
    } cases[] = {
        {"straight", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {{0, 0}, {3, 0}}},
        {"corner", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}, {{0, 0}, {2, 0}, {2, 2}}},
        {"repeats", {{0, 0}, {0, 0}, {1, 1}, {1, 1}}, {{0, 0}, {1, 1}}},
        {"two points", {{0, 0}, {5, 5}}, {{0, 0}, {5, 5}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TVyPointArray got = SimplifyStroke(c.in);
        ASSERT_EQ(got.size(), c.out.size());
        for (size_t i = 0; i < got.size(); ++i) ExpectPoint(got[i], c.out[i].X, c.out[i].Y);
    }
}

TEST(SketchAction, AFreehandStrokeIsStoredThinned)
{
    // Also with the view's border and scroll bars: points are taken inside
    // the client area.
    for (const bool framed : {false, true}) {
        SCOPED_TRACE(framed);
        // The framed pass checks that pointer positions are measured inside the client area, past
        // the border.
        Scene s(framed);
        s.Type("SKETCH");
        EXPECT_EQ(s.Prompt(), "First point : ");
        // Object snap and AccuDraw are off for sketching. The stored vertices are therefore the
        // pointer's own positions, which the test converts back below.
        EXPECT_FALSE(s.cmd->CurrentAction()->CanDoOsnap);
        EXPECT_FALSE(s.cmd->CurrentAction()->CanDoAccuDraw);
        // Along one row of pixels, then down one column: an L of three vertices.
        const QPoint a = s.At(20, 70), b = s.At(60, 70);
        QTest::mouseClick(s.view, Qt::LeftButton, {}, a);
        // The first click starts the stroke, which shows as an entity under construction until the
        // stroke ends.
        EXPECT_NE(EntityUnderConstruction(), nullptr);
        // The moves go every 5 pixels along the row to `b`, then 60 pixels down its column. After
        // thinning, only three vertices remain: `a`, the corner `b` and the bottom end.
        for (int x = a.x() + 5; x < b.x(); x += 5) MoveNow(*s.view, {x, a.y()});
        MoveNow(*s.view, b);
        for (int y = a.y() + 5; y <= a.y() + 60; y += 5) MoveNow(*s.view, {b.x(), y});
        SaveScreenshot(s.view->grab().toImage(), "creation_sketch.png");
        // The second click ends the stroke, stores it as a polyline and clears the entity under
        // construction.
        QTest::mouseClick(s.view, Qt::LeftButton, {}, {b.x(), a.y() + 60});
        EXPECT_EQ(s.cmd->StackCount(), 0);
        EXPECT_EQ(EntityUnderConstruction(), nullptr);
        ASSERT_EQ(s.Records(), 2);
        std::unique_ptr<TVyEntity> e = s.Record(2);
        ASSERT_EQ(e->EntityID(), idPolyline);
        const TVyVector &v = e->Points();
        ASSERT_EQ(v.Count(), 3);
        // This is the inverse of At: it subtracts the client origin and converts to world
        // coordinates. Expected values come from the same pixels the pointer used, so pixel
        // rounding cancels out.
        auto world = [&](QPoint p) {
            return s.view->Grapher().ScreenToWorld(
                {p.x() - s.view->ClientRect().left(), p.y() - s.view->ClientRect().top()});
        };
        const TVyPoint w0 = world(a), w1 = world(b), w2 = world({b.x(), a.y() + 60});
        ExpectPoint(v[0], w0.X, w0.Y);
        ExpectPoint(v[1], w1.X, w1.Y);
        ExpectPoint(v[2], w2.X, w2.Y);
    }
}

TEST(SketchAction, ARightClickBeforeTheStrokeOrEscStoresNothing)
{
    for (const bool esc : {false, true}) {
        SCOPED_TRACE(esc);
        Scene s;
        s.Type("SKETCH");
        // The Esc pass discards a stroke already begun with moves. The other pass right-clicks
        // before any stroke starts. Both must end the command with nothing stored.
        if (esc) {
            s.Click(20, 20);
            s.Move(30, 30);
            s.Move(40, 35);
            s.Key(Qt::Key_Escape);
        } else {
            s.Click(20, 20, Qt::RightButton);
        }
        EXPECT_EQ(s.cmd->StackCount(), 0);
        EXPECT_EQ(s.Records(), 1);
        EXPECT_EQ(EntityUnderConstruction(), nullptr);
    }
}

// ---------------------------------------------------------------- dimensions

TEST(DimActions, OriginsAndTextLocationSetTheDimension)
{
    // `position` is the line's Y for horizontal dimensions, its X for vertical ones, and the
    // signed offset for parallel ones. A horizontal dimension stores its right-hand origin first,
    // in either entry order. For parallel dimensions, the worked cases show the sign rule. From
    // (0,0) to (0,10) the direction is up, so left is -X, and text at X 3 gives -3. For (10,0)
    // then (0,0), the points are reordered to run from (0,0), so left is +Y, and text at Y -3
    // gives -3.
    const struct {
        const char *command;
        const char *o1, *o2, *text;
        TVyPoint first, second;
        double position;  // line Y, line X or offset
    } cases[] = {
        {"DIMHORZ", "0,0", "10,0", "5,7", {10, 0}, {0, 0}, 7},  // swapped
        {"DIMHORZ", "10,0", "0,0", "5,7", {10, 0}, {0, 0}, 7},  // as entered
        {"DIMVERT", "20,10", "20,40", "35,25", {20, 10}, {20, 40}, 35},
        // A parallel dimension runs from its leftmost point; the offset is
        // on the pointer's side (left of that direction is positive), also
        // for a vertical measured line.
        {"DIMPARALL", "0,0", "0,10", "3,5", {0, 0}, {0, 10}, -3},
        {"DIMPARALL", "0,10", "0,0", "3,5", {0, 10}, {0, 0}, 3},
        {"DIMPARALL", "0,0", "10,0", "5,3", {0, 0}, {10, 0}, 3},
        {"DIMPARALL", "10,0", "0,0", "5,-3", {0, 0}, {10, 0}, -3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.o1);
        Scene s;
        s.Type(c.command);
        EXPECT_EQ(s.Prompt(), "First extension line origin");
        s.Send(c.o1);
        EXPECT_EQ(s.Prompt(), "Second extension line origin");
        s.Send(c.o2);
        EXPECT_EQ(s.Prompt(), "Text Location");
        // The pointer is parked at (60,60), yet the typed text location alone must set the
        // position.
        s.Move(60, 60);
        s.Type(c.text);
        EXPECT_EQ(s.cmd->StackCount(), 0);
        ASSERT_EQ(s.Records(), 2);
        std::unique_ptr<TVyEntity> e = s.Record(2);
        auto *d = dynamic_cast<TVyDimension *>(e.get());
        ASSERT_NE(d, nullptr);
        ExpectPoint(d->GetFirstPoint(), c.first.X, c.first.Y);
        ExpectPoint(d->GetSecondPoint(), c.second.X, c.second.Y);
        if (auto *h = dynamic_cast<TVyDimHorizontal *>(d)) {
            EXPECT_NEAR(h->GetLinePosition(), c.position, 1e-9);
        } else if (auto *v = dynamic_cast<TVyDimVertical *>(d)) {
            EXPECT_NEAR(v->GetLinePosition(), c.position, 1e-9);
        } else {
            auto *p = dynamic_cast<TVyDimParallel *>(d);
            ASSERT_NE(p, nullptr);
            EXPECT_NEAR(p->TextLineDistanceApart(), c.position, 1e-9);
            // The dimension line passes through the text location.
            TVyEntity *line = p->Entities().Items(TVyDimension::geLine);
            ASSERT_NE(line, nullptr);
            ASSERT_GE(line->Points().Count(), 2);
            const TVyPoint l0 = line->Points()[0], l1 = line->Points()[1];
            const QStringList t = QString(c.text).split(',');
            const TVyPoint at{t[0].toDouble(), t[1].toDouble()};
            // The cross product of the line direction and the vector to the text location is zero
            // only when the text location lies on the line through l0 and l1.
            EXPECT_NEAR((l1.X - l0.X) * (at.Y - l0.Y) - (l1.Y - l0.Y) * (at.X - l0.X), 0, 1e-9);
        }
    }
}

TEST(DimActions, EscAtEachStageStoresNothing)
{
    // Like the arc case, Return must leave each stage running, and Esc must end the command
    // without a record.
    for (int typed = 0; typed <= 2; ++typed) {
        SCOPED_TRACE(typed);
        Scene s;
        s.Type("DIMHORZ");
        const char *points[] = {"0,0", "10,0"};
        for (int i = 0; i < typed; ++i) s.Type(points[i]);
        s.Move(40, 40);
        s.Key(Qt::Key_Return);  // does nothing
        EXPECT_EQ(s.cmd->StackCount(), 1);
        s.Key(Qt::Key_Escape);
        EXPECT_EQ(s.cmd->StackCount(), 0);
        EXPECT_EQ(s.Records(), 1);
    }
}

// ---------------------------------------------------------------- texts

TEST(VectorialTextActions, TheFrameSetsTheFittedTextAndItsStyle)
{
    const struct {
        const char *command;
        uint8_t style;
    } cases[] = {{"FITTEDTEXT", 0}, {"BANNER", 1}, {"CALLOUTTEXT", 2}, {"BULLETLEADER", 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        Scene s;
        // The text answer is queued before the command, because the dialog asks once the frame is
        // complete.
        s.dialogs.Inputs.push_back("ABC");
        s.Type(c.command);
        EXPECT_EQ(s.Prompt(), "Define area. First corner:");
        s.Send("10,20");
        EXPECT_EQ(s.Prompt(), "Define area. Other corner:");
        // The corners (10,20) and (0,0) give the top-left base point (0,20), a width of 10 and a
        // height of 20.
        s.Type("0,0");
        EXPECT_EQ(s.cmd->StackCount(), 0);
        ASSERT_EQ(s.Records(), 2);
        std::unique_ptr<TVyEntity> e = s.Record(2);
        auto *t = dynamic_cast<TVyFittedVectorText *>(e.get());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Text(), "ABC");
        ExpectPoint(t->GetBasePoint(), 0, 20);
        EXPECT_NEAR(t->Width(), 10, 1e-9);
        EXPECT_NEAR(t->Height(), 20, 1e-9);
        EXPECT_EQ(t->FrameStyle(), c.style);
        EXPECT_NEAR(t->CharSpacing(), 0.1, 1e-12);
    }
}

TEST(VectorialTextActions, AJustifiedTextTakesTheDialogsFields)
{
    Scene s;
    bool sawJustified = false;
    // The hook receives the dialog's fields, checks the Justified flag, fills every field and
    // returns true to accept.
    SetVectorialTextDialog([&](TVyVectorialTextInput &in) {
        sawJustified = in.Justified;
        in.Text = "one\ntwo";
        in.Height = 2.5;
        in.LineSpacing = 0.5;
        in.CharSpacing = 0.25;
        in.HorzAlign = 1;
        in.VertAlign = 2;
        return true;
    });
    s.Type("JUSTIFTEXT");
    s.Type("40,10");
    s.Type("10,30");
    // The hook is global, so it is removed before any assertion. A failing ASSERT therefore cannot
    // leave it installed for later tests.
    SetVectorialTextDialog(nullptr);
    EXPECT_TRUE(sawJustified);
    ASSERT_EQ(s.Records(), 2);
    std::unique_ptr<TVyEntity> e = s.Record(2);
    auto *t = dynamic_cast<TVyJustifVectorText *>(e.get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Text(), "one\ntwo");
    EXPECT_NEAR(t->Height(), 2.5, 1e-12);
    EXPECT_NEAR(t->LineSpacing(), 0.5, 1e-12);
    EXPECT_NEAR(t->CharSpacing(), 0.25, 1e-12);
    EXPECT_EQ(t->HorzJustif(), 1);
    EXPECT_EQ(t->VertJustif(), 2);
    const TVyRect f = t->Frame();
    // Min and max are compared so the check does not depend on the order in which the frame's
    // corners are stored.
    EXPECT_NEAR(std::min(f.X1, f.X2), 10, 1e-9);
    EXPECT_NEAR(std::max(f.X1, f.X2), 40, 1e-9);
    EXPECT_NEAR(std::min(f.Y1, f.Y2), 10, 1e-9);
    EXPECT_NEAR(std::max(f.Y1, f.Y2), 30, 1e-9);
}

TEST(VectorialTextActions, ACancelledDialogKeepsTheFirstCorner)
{
    Scene s;
    // The first answer cancels the dialog and the second gives the text. Answers are taken in
    // order, one per completed frame.
    s.dialogs.Inputs = {QString(), QString("X")};  // cancel, then a text
    s.Type("FITTEDTEXT");
    s.Type("10,20");
    s.Type("0,0");
    // After the cancel, the action is still running with its first corner at (10,20) kept.
    EXPECT_EQ(s.cmd->StackCount(), 1);
    EXPECT_EQ(s.Records(), 1);
    // The second frame, from (10,20) to (30,40), gives the base point (10,40), a width of 20 and a
    // height of 20.
    s.Type("30,40");
    EXPECT_EQ(s.cmd->StackCount(), 0);
    ASSERT_EQ(s.Records(), 2);
    std::unique_ptr<TVyEntity> e = s.Record(2);
    auto *t = dynamic_cast<TVyFittedVectorText *>(e.get());
    ASSERT_NE(t, nullptr);
    ExpectPoint(t->GetBasePoint(), 10, 40);
    EXPECT_NEAR(t->Width(), 20, 1e-9);
    EXPECT_NEAR(t->Height(), 20, 1e-9);
}

TEST(VectorialTextActions, ADraggedFrameAsksAtOnceAShortDragDoesNot)
{
    // A 100 by 50 pixel drag completes the frame and asks for the text. A 3 by 3 pixel drag
    // completes nothing and asks nothing.
    for (const QPoint drag : {QPoint(100, 50), QPoint(3, 3)}) {
        SCOPED_TRACE(drag.x());
        Scene s;
        s.dialogs.Inputs.push_back("D");
        s.Type("FITTEDTEXT");
        const QPoint a = s.At(20, 60);
        MoveNow(*s.view, a);
        QTest::mousePress(s.view, Qt::LeftButton, {}, a);
        QTest::mouseMove(s.view, a + drag);
        QTest::mouseRelease(s.view, Qt::LeftButton, {}, a + drag);
        if (drag.x() > 5) {
            EXPECT_EQ(s.cmd->StackCount(), 0);
            EXPECT_EQ(s.Records(), 2);
        } else {
            EXPECT_EQ(s.cmd->StackCount(), 1);
            EXPECT_EQ(s.Records(), 1);
            // The queued answer is still there, which shows the dialog never asked.
            EXPECT_EQ(s.dialogs.Inputs.size(), 1u);  // not asked
        }
    }
}

TEST(VectorialTextActions, EscOrEnterEndTheCommand)
{
    const struct {
        Qt::Key key;
        bool corner;
        int records;
    } cases[] = {{Qt::Key_Escape, false, 1},
                 {Qt::Key_Return, false, 1},
                 {Qt::Key_Escape, true, 1},
                 {Qt::Key_Return, true, 2}};  // Enter makes the text of the frame so far
    for (const auto &c : cases) {
        // This combines the key and the corner flag into one number, to tell the cases apart in
        // failure output.
        SCOPED_TRACE(int(c.key) * 10 + c.corner);
        Scene s;
        s.dialogs.Inputs.push_back("E");
        s.Type("BANNER");
        if (c.corner) {
            s.Type("10,10");
            s.Move(40, 30);
        }
        s.Key(c.key);
        EXPECT_EQ(s.cmd->StackCount(), 0);
        EXPECT_EQ(s.Records(), c.records);
    }
}

TEST(TrueTypeTextActions, OneTextPerClickUntilEsc)
{
    Scene s;
    // There is one answer for two texts, because the text is asked when the command starts and
    // then reused for every location. ACancelledTextStartsNothing shows that an empty answer ends
    // the command at once.
    s.dialogs.Inputs.push_back("Hello");
    s.Type("TEXT");
    EXPECT_EQ(s.Prompt(), "Define location of text");
    s.Move(30, 30);
    // Moving shows the rubber text's height in points in the status line.
    EXPECT_TRUE(s.status.startsWith("Height: ")) << s.status.toStdString();
    EXPECT_TRUE(s.status.contains(" Points; ")) << s.status.toStdString();
    SaveScreenshot(s.view->grab().toImage(), "creation_tttext_rubber.png");
    s.Type("30,30");
    s.Type("60,70");
    // The command stays active after each placed text, and only Esc ends it.
    EXPECT_EQ(s.cmd->StackCount(), 1);
    s.Key(Qt::Key_Escape);
    EXPECT_EQ(s.cmd->StackCount(), 0);
    ASSERT_EQ(s.Records(), 3);
    const TVyPoint at[] = {{30, 30}, {60, 70}};
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<TVyEntity> e = s.Record(2 + i);
        auto *t = dynamic_cast<TVyTrueTypeText *>(e.get());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->EntityID(), idTrueTypeText);
        EXPECT_EQ(t->Text(), "Hello");
        ExpectPoint(t->GetBasePoint(), at[i].X, at[i].Y);
    }
}

TEST(TrueTypeTextActions, CalloutsTakeAPivotBeforeEachLocation)
{
    Scene s;
    s.dialogs.Inputs.push_back("Call");
    s.Type("TTCALLOUTTEXT");
    EXPECT_EQ(s.Prompt(), "Define pivot point");
    s.Send("10,10");
    EXPECT_EQ(s.Prompt(), "Define location of text");
    s.Send("30,30");
    EXPECT_EQ(s.Prompt(), "Define pivot point");
    s.Send("50,50");
    // Esc while the location is pending drops the pivot (50,50) without storing anything.
    s.Key(Qt::Key_Escape);  // back to the pivot step
    EXPECT_EQ(s.cmd->StackCount(), 1);
    EXPECT_EQ(s.Prompt(), "Define pivot point");
    s.Type("60,60");
    s.Type("70,80");
    s.Key(Qt::Key_Escape);  // pivot pending: the command ends
    EXPECT_EQ(s.cmd->StackCount(), 0);
    // Only the two completed pivot and location pairs are stored, as records 2 and 3.
    ASSERT_EQ(s.Records(), 3);
    const struct {
        TVyPoint pivot, base;
    } want[] = {{{10, 10}, {30, 30}}, {{60, 60}, {70, 80}}};
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<TVyEntity> e = s.Record(2 + i);
        auto *t = dynamic_cast<TVyTrueTypeTextFX *>(e.get());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->TextBorderStyle(), tbsCallout);
        ExpectPoint(t->Pivot(), want[i].pivot.X, want[i].pivot.Y);
        ExpectPoint(t->GetBasePoint(), want[i].base.X, want[i].base.Y);
    }
}

TEST(TrueTypeTextActions, ACancelledTextStartsNothing)
{
    Scene s;
    s.dialogs.Inputs.push_back(QString());
    s.Type("TTBANNER");
    EXPECT_EQ(s.cmd->StackCount(), 0);
    EXPECT_EQ(s.Records(), 1);
}

// ---------------------------------------------------------------- node links

namespace {

// Adds two nodes, at (20,20) and (80,80), which become records 2 and 3. The drawing layer is made
// current so new links go onto it. The repaint and wait make the nodes part of the shown picture
// before clicks.
struct NetScene : Scene {
    NetScene()
    {
        for (const TVyPoint &p : {TVyPoint{20, 20}, TVyPoint{80, 80}}) {
            TVyNode node(p);
            node.UpdateExtension();
            // The layer stores the node as a record. The local object ends with each loop pass,
            // and the stored node is read back later.
            layer->AddEntity(&node);
        }
        gis.SetCurrentLayerByName(layer->Name());
        view->Repaint();
        view->WaitForPaint();
    }
    // Returns the record numbers in a node's link list. It is empty for a record that is not a
    // node.
    QList<int> Links(int recno)
    {
        std::unique_ptr<TVyEntity> e = Record(recno);
        QList<int> out;
        if (auto *n = dynamic_cast<TVyNode *>(e.get()))
            for (int i = 0; i < n->GetLinkList().Count(); ++i) out << n->GetLinkList()[i];
        return out;
    }
};

}  // namespace

TEST(NodeLinkAction, LinksTwoNodesThroughBendsOnceAndTurnsALinkBack)
{
    NetScene s;
    // The pick filter is saved here, and a different snap layer is set, so the test can check that
    // the command restores both when it ends.
    const TVyEntityIDs noPickBefore = s.view->NoPickFilter;
    s.cmd->AccuSnap()->SnapLayerName = "OTHER";
    s.Type("NODELINK");
    EXPECT_EQ(s.Prompt(), "First point : ");
    // While linking, snapping is set to the current layer, "DRAW".
    EXPECT_EQ(s.cmd->AccuSnap()->SnapLayerName, "DRAW");
    // Only nodes can be picked: a click on the line (not on a node) is no
    // node.
    s.Type("50,50");
    EXPECT_EQ(s.status, "Node was not clicked");
    s.Send("20,20");
    EXPECT_EQ(s.Prompt(), "Next point : ");
    EXPECT_TRUE(s.status.isEmpty());
    // Points between the two nodes become bends. The click on the second node at (80,80) ends the
    // link.
    s.Type("30,60");
    s.Type("60,70");
    s.Type("80,80");
    EXPECT_EQ(s.cmd->StackCount(), 0);
    EXPECT_EQ(s.view->NoPickFilter, noPickBefore);
    EXPECT_EQ(s.cmd->AccuSnap()->SnapLayerName, "OTHER");
    ASSERT_EQ(s.Records(), 4);
    {
        std::unique_ptr<TVyEntity> e = s.Record(4);
        auto *link = dynamic_cast<TVyNodeLink *>(e.get());
        ASSERT_NE(link, nullptr);
        // The link joins record 2 to record 3 through both bends, giving 4 points. Each node then
        // lists the link, record 4.
        EXPECT_EQ(link->FromNode(), 2);
        EXPECT_EQ(link->ToNode(), 3);
        ASSERT_EQ(link->Points().Count(), 4);
        ExpectPoint(link->Points()[0], 20, 20);
        ExpectPoint(link->Points()[1], 30, 60);
        ExpectPoint(link->Points()[3], 80, 80);
    }
    EXPECT_EQ(s.Links(2), QList<int>{4});
    EXPECT_EQ(s.Links(3), QList<int>{4});

    // The same link again adds nothing.
    for (const char *t : {"NODELINK", "20,20", "80,80"}) s.Type(t);
    EXPECT_EQ(s.Records(), 4);
    // The other way round turns the stored link.
    for (const char *t : {"NODELINK", "80,80", "20,20"}) s.Type(t);
    EXPECT_EQ(s.Records(), 4);
    std::unique_ptr<TVyEntity> e = s.Record(4);
    auto *link = dynamic_cast<TVyNodeLink *>(e.get());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->FromNode(), 3);
    EXPECT_EQ(link->ToNode(), 2);
    ExpectPoint(link->Points()[0], 80, 80);
    ExpectPoint(link->Points()[1], 60, 70);
    ExpectPoint(link->Points()[3], 20, 20);
    EXPECT_EQ(s.Links(2), QList<int>{4});
    // The whole flow shows no message dialog.
    EXPECT_TRUE(s.dialogs.Shown.empty());
}

TEST(NodeLinkAction, RefusesTheSameNodeAndStepsBackWithEsc)
{
    NetScene s;
    // Picking the same node twice shows an error, ends the command and stores nothing.
    for (const char *t : {"NODELINK", "20,20", "20,20"}) s.Type(t);
    EXPECT_EQ(s.cmd->StackCount(), 0);
    ASSERT_EQ(s.dialogs.Shown.size(), 1u);
    EXPECT_EQ(s.dialogs.Shown[0].Text, "Cannot link to same node");
    EXPECT_EQ(s.dialogs.Shown[0].Caption, "Error");
    EXPECT_EQ(s.Records(), 3);
    EXPECT_TRUE(s.Links(2).isEmpty());

    // Enter before the second node asks for more points; Esc steps back
    // over the bend and the first node, then ends.
    for (const char *t : {"NODELINK", "20,20", "40,60"}) s.Type(t);
    // Return with only one node and a bend does not build the link. It shows a message and leaves
    // the command waiting.
    s.Key(Qt::Key_Return);
    ASSERT_EQ(s.dialogs.Shown.size(), 2u);
    EXPECT_EQ(s.dialogs.Shown[1].Text, "Need more points to build entity !");
    // The first Esc removes the bend. The second removes the first node, returning to the first
    // prompt. The third Esc ends the command with nothing under construction.
    s.Key(Qt::Key_Escape);
    s.Key(Qt::Key_Escape);
    EXPECT_EQ(s.cmd->StackCount(), 1);
    EXPECT_EQ(s.cmd->CurrentAction()->Caption, "First point : ");
    s.Key(Qt::Key_Escape);
    EXPECT_EQ(s.cmd->StackCount(), 0);
    EXPECT_EQ(s.Records(), 3);
    EXPECT_EQ(EntityUnderConstruction(), nullptr);
}
