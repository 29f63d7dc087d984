// The command line's input around the actions, with real input: guideline
// and grid snapping of the points, the map's transform events and the undo
// step of grip moves, Esc during a frame search, the status line while
// drawing, the border and the focus events.
#include <gtest/gtest.h>

#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <cmath>
#include <memory>
#include <vector>

#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/edit/VyUndoPool.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/system/VyCursors.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/view/actions/VyDefaultActionInstall.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/accudraw/VyAccuDraw.h"
#include "framework/view/tests/support/VyCmdLineWindow.h"
#include "framework/view/tests/support/VyMapArea.h"
#include "framework/view/tests/support/VyViewTestMap.h"
#include "framework/view/tracking/VyAreaSelection.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

// Each Scene declares this as its first member, so the widget test application exists before the
// dialogs, the map and any widget are built.
struct AppGuard {
    AppGuard() { EnsureWidgetTestApp(); }
};

// A grid of twelve squares (BASE, records 1..12: squares of 80 at steps of
// 100 from the origin) and an empty DRAW layer that is current, on a view
// of about one world unit per pixel, served by a command line whose
// default action selects.
struct Scene {
    // The steps run in order: both layers exist before UpdateExtension so the extent covers the
    // grid, and DRAW is made current so entities drawn by commands such as LINE land in DRAW
    // rather than in BASE.
    Scene()
    {
        base = gis.AddLayer("BASE");
        AddPolygonGrid(*base, 4, 3, 0, 0, 100);
        draw = gis.AddLayer("DRAW");
        gis.UpdateExtension();
        gis.SetCurrentLayerByName("DRAW");
        // A window of 440 by 364 pixels holding the view above the command line; zero margins
        // leave the view at the window's edge.
        win = std::make_unique<TVyCmdLineWindow>(gis, 440, 364);
        win->Window.layout()->setContentsMargins(0, 0, 0, 0);
        view = win->View;
        cmd = win->Cmd;
        view->SliceMilliseconds = 0;
        EXPECT_TRUE(win->Show());
        // The world rectangle -20..420 by -20..320 puts the grid (0..380 by 0..280) inside the
        // view with about 20 units of border, at roughly one world unit per pixel.
        view->SetViewTo({-20, -20, 420, 320});
        view->WaitForPaint();
        // The destructor clears the default-action factory again, so the next Scene does not
        // inherit it.
        InstallTheDefaultAction();
        cmd->AddDrawBox(view);
        cmd->SetDefaultAction(nullptr);
        // These cases are about guidelines and the grid; the compass would
        // pull the points onto its own axes.
        cmd->AccuDraw().Enabled = false;
    }
    // Resets the process-wide default-action factory set up by InstallTheDefaultAction in the
    // constructor.
    ~Scene() { SetDefaultActionFactory({}); }
    // The grapher's screen point is used unchanged as the view-widget position for the Map* input
    // helpers below.
    QPoint At(double x, double y) const
    {
        const TPoint d = view->Grapher().WorldToScreen({x, y});
        return {d.X, d.Y};
    }
    void Click(double x, double y, Qt::KeyboardModifiers m = {})
    {
        MapClick(*view, Qt::LeftButton, At(x, y), m);
        view->WaitForPaint();
    }
    // The press, four evenly spaced moves and the release; the fourth move lands on b itself, so
    // the release comes with no jump. Modifiers go only with the release, where a Shift drag
    // copies instead of moving.
    void Drag(double x0, double y0, double x1, double y1, Qt::KeyboardModifiers atRelease = {})
    {
        const QPoint a = At(x0, y0), b = At(x1, y1);
        MapPress(*view, Qt::LeftButton, a);
        for (int i = 1; i <= 4; ++i) MapMove(*view, a + (b - a) * i / 4);
        MapRelease(*view, Qt::LeftButton, b, atRelease);
        view->WaitForPaint();
    }
    // The record's entity as its stream bytes.
    static QByteArray Bytes(TVyBaseLayer *layer, int32_t recno)
    {
        // Returns an empty array for a record that cannot be loaded, so comparing it with a real
        // record's bytes fails instead of crashing.
        std::unique_ptr<TVyEntity> e = layer->LoadEntityWithRecno(recno);
        if (!e) return {};
        TVyMemoryStream m;
        e->SaveToStream(m);
        return m.ToByteArray();
    }
    static TVyRect Extent(TVyBaseLayer *layer, int32_t recno)
    {
        // Assumes the record loads; it is only called for records that exist in the grid.
        return layer->LoadEntityWithRecno(recno)->Extent();
    }

    // Members are built in this order and destroyed in reverse: the recording dialogs and their
    // scope last the whole test, and win, holding the view and command line, goes before the map
    // it shows.
    AppGuard app;
    TVyRecordingDialogs dialogs;
    TVyDialogsScope dialogsScope{dialogs};
    TVyNativeTestGIS gis;
    std::unique_ptr<TVyCmdLineWindow> win;
    TVyLayer *base = nullptr;
    TVyLayer *draw = nullptr;
    TVyDrawBox *view = nullptr;
    TVyCmdLine *cmd = nullptr;
};

// Clears first so each case replaces the list; an empty initializer leaves no guidelines on that
// axis.
void SetList(TVyDoubleList &list, std::initializer_list<double> values)
{
    list.Clear();
    for (double v : values) list.Add(v);
}

}  // namespace

TEST(CmdLineSnap, GuidesAndGridCases)
{
    Scene s;
    // An eighth of an inch at 96 dpi; about 12 world units here.
    ASSERT_EQ(s.cmd->GuideSnapDistanceX, 12);
    const double reach = std::abs(s.view->Grapher().ScreenDistToWorldX(12));
    ASSERT_GT(reach, 10);
    ASSERT_LT(reach, 14);
    struct Case {
        const char *name;
        bool guides;
        std::initializer_list<double> v, h;
        bool grid;
        TVyPoint step, offset;
        TVyPoint p, current, want;
    };
    // Fields: name, guides on, vertical and horizontal guidelines, grid on, grid step, grid
    // offset, input point, current point, expected. Grid rounding: 75/50 = 1.5 and 125/50 = 2.5
    // both round to 2, giving 100. With offset (10, 5): (74-10)/50 = 1.28 rounds to 1, giving 60;
    // (26-5)/50 = 0.42 rounds to 0, giving 55. Guidelines at 108 and 100 are both within 12 of
    // 104, and 108, listed first, wins. A guideline at 1000 is near 995 but lies outside the shown
    // world, so nothing snaps.
    const Case cases[] = {
        {"nothing snaps",
         false,
         {100},
         {100},
         false,
         {50, 50},
         {0, 0},
         {104, 97},
         {104, 97},
         {104, 97}},
        {"guidelines off",
         false,
         {100},
         {100},
         true,
         {0, 0},
         {0, 0},
         {104, 97},
         {104, 97},
         {104, 97}},
        {"grid", false, {}, {}, true, {50, 50}, {0, 0}, {74, 26}, {74, 26}, {50, 50}},
        {"grid halves to even",
         false,
         {},
         {},
         true,
         {50, 50},
         {0, 0},
         {75, 125},
         {75, 125},
         {100, 100}},
        {"grid offset", false, {}, {}, true, {50, 50}, {10, 5}, {74, 26}, {74, 26}, {60, 55}},
        {"grid takes the raw cursor",
         false,
         {},
         {},
         true,
         {50, 50},
         {0, 0},
         {300, 300},
         {74, 26},
         {50, 50}},
        {"grid zero step leaves that axis",
         false,
         {},
         {},
         true,
         {0, 50},
         {0, 0},
         {74, 26},
         {74, 26},
         {74, 50}},
        {"vertical guideline",
         true,
         {100},
         {},
         false,
         {0, 0},
         {0, 0},
         {105, 33},
         {105, 33},
         {100, 33}},
        {"horizontal guideline",
         true,
         {},
         {200},
         false,
         {0, 0},
         {0, 0},
         {33, 195},
         {33, 195},
         {33, 200}},
        {"guideline out of reach",
         true,
         {100},
         {200},
         false,
         {0, 0},
         {0, 0},
         {120, 180},
         {120, 180},
         {120, 180}},
        {"guideline outside the window",
         true,
         {1000},
         {},
         false,
         {0, 0},
         {0, 0},
         {995, 33},
         {995, 33},
         {995, 33}},
        {"first listed guideline wins",
         true,
         {108, 100},
         {},
         false,
         {0, 0},
         {0, 0},
         {104, 33},
         {104, 33},
         {108, 33}},
        {"guideline, then grid on the other axis",
         true,
         {100},
         {},
         true,
         {50, 50},
         {0, 0},
         {104, 26},
         {104, 26},
         {100, 50}},
        {"guidelines on both axes beat the grid",
         true,
         {100},
         {200},
         true,
         {50, 50},
         {0, 0},
         {104, 196},
         {104, 196},
         {100, 200}},
    };
    // One Scene serves every case, so every setting a case relies on is written again each time.
    for (const Case &c : cases) {
        s.view->SnapToGuidelines = c.guides;
        SetList(s.gis.VGuidelines, c.v);
        SetList(s.gis.HGuidelines, c.h);
        s.view->GridInfo.SnapToGrid = c.grid;
        s.view->GridInfo.SetGridSnap({c.step.X, c.step.Y});
        s.view->GridInfo.SetGridOffset({c.offset.X, c.offset.Y});
        // The grid works from CurrentPoint, not from the point passed in: in "grid takes the raw
        // cursor" p is (300, 300) but the result (50, 50) comes from the current (74, 26).
        s.cmd->CurrentPoint = c.current;
        TVyPoint r{0, 0};
        s.cmd->SnapToGuidesAndGrid(c.p, r);
        EXPECT_DOUBLE_EQ(r.X, c.want.X) << c.name;
        EXPECT_DOUBLE_EQ(r.Y, c.want.Y) << c.name;
        // IsSnapping reflects the switches alone, true even when nothing moves, as with a zero
        // grid step or a guideline out of reach.
        EXPECT_EQ(s.cmd->IsSnapping(), c.guides || c.grid) << c.name;
        // The snapped point starts from the current point.
        TVyPoint q{0, 0};
        // GetSnappedPoint takes no input point; it snaps CurrentPoint, so it must equal the
        // explicit snap of the current point.
        s.cmd->GetSnappedPoint(q);
        TVyPoint fromCurrent{0, 0};
        s.cmd->SnapToGuidesAndGrid(c.current, fromCurrent);
        EXPECT_DOUBLE_EQ(q.X, fromCurrent.X) << c.name;
        EXPECT_DOUBLE_EQ(q.Y, fromCurrent.Y) << c.name;
    }
}

TEST(CmdLineSnap, ClickedPointsOfALineSnapToGridAndGuideline)
{
    Scene s;
    s.view->GridInfo.SnapToGrid = true;
    s.view->GridInfo.SetGridSnap({50, 50});
    s.cmd->DoCommand("LINE");
    ASSERT_EQ(s.cmd->StackCount(), 1);
    // (47, 53) snaps to (50, 50) and (148, 203) to (150, 200); the second click finishes the line,
    // one record in DRAW.
    s.Click(47, 53);
    s.Click(148, 203);
    ASSERT_EQ(s.draw->GetRecordCount(), 1);
    const std::unique_ptr<TVyEntity> first = s.draw->LoadEntityWithRecno(1);
    const TVyVector &a = first->Points();
    ASSERT_EQ(a.Count(), 2);
    EXPECT_DOUBLE_EQ(a[0].X, 50);
    EXPECT_DOUBLE_EQ(a[0].Y, 50);
    EXPECT_DOUBLE_EQ(a[1].X, 150);
    EXPECT_DOUBLE_EQ(a[1].Y, 200);

    // A vertical guideline takes X; the grid still takes Y.
    s.view->SnapToGuidelines = true;
    // 237.5 is off the 50 grid, so an X of 237.5 can only come from the guideline; 233 and 242 are
    // both 4.5 away, inside the 12-unit reach, while Y still snaps: 26 to 50 and 274 to 250.
    SetList(s.gis.VGuidelines, {237.5});
    s.cmd->DoCommand("LINE");
    s.Click(233, 26);
    s.Click(242, 274);
    ASSERT_EQ(s.draw->GetRecordCount(), 2);
    const std::unique_ptr<TVyEntity> second = s.draw->LoadEntityWithRecno(2);
    const TVyVector &b = second->Points();
    EXPECT_DOUBLE_EQ(b[0].X, 237.5);
    EXPECT_DOUBLE_EQ(b[0].Y, 50);
    EXPECT_DOUBLE_EQ(b[1].X, 237.5);
    EXPECT_DOUBLE_EQ(b[1].Y, 250);
}

TEST(CmdLineSnap, ADraggedSelectionSnapsItsUpperLeftCorner)
{
    Scene s;
    s.view->GridInfo.SnapToGrid = true;
    s.view->GridInfo.SetGridSnap({50, 50});
    s.Click(140, 140);  // square 6: 100..180 x 100..180
    ASSERT_TRUE(s.view->Selection().IsSelected(s.base, 6));
    // Moved by about (37, 3): its corner (100, 180) goes to (137, 183),
    // which snaps to (150, 200).
    s.Drag(140, 140, 177, 143);
    // The whole square moved by (50, 20): X1 100 to 150 and Y2 180 to 200, keeping its size of 80.
    const TVyRect e = Scene::Extent(s.base, 6);
    EXPECT_DOUBLE_EQ(e.X1, 150);
    EXPECT_DOUBLE_EQ(e.X2, 230);
    EXPECT_DOUBLE_EQ(e.Y1, 120);
    EXPECT_DOUBLE_EQ(e.Y2, 200);
}

TEST(GripTransform, EventsAroundEachStoredEntityAndOneUndoStep)
{
    Scene s;
    // Captured before anything is selected, as the reference for both the pending-state check and
    // the undo.
    const QByteArray before1 = Scene::Bytes(s.base, 1), before2 = Scene::Bytes(s.base, 2);
    s.Click(40, 40);
    // Shift adds square 2 to the selection instead of replacing square 1.
    s.Click(140, 40, Qt::ShiftModifier);
    ASSERT_EQ(s.view->Selection().NumSelected(), 2);
    std::vector<QString> events;
    // During the before event the stored record must still hold the old bytes; only the passed
    // entity carries the move.
    s.gis.OnBeforeTransform = [&](void *sender, TVyBaseLayer *layer, int32_t recno,
                                  TVyEntity *entity, TVyTransformType type, bool &accept) {
        EXPECT_EQ(sender, &s.gis);
        EXPECT_EQ(layer, s.base);
        ASSERT_NE(entity, nullptr);
        // The entity holds the pending move, the record is not written yet.
        EXPECT_EQ(Scene::Bytes(layer, recno), recno == 1 ? before1 : before2);
        events.push_back(QStringLiteral("before %1 %2").arg(recno).arg(int(type)));
        EXPECT_TRUE(accept);
    };
    s.gis.OnAfterTransform = [&](void *sender, TVyBaseLayer *layer, int32_t recno) {
        EXPECT_EQ(sender, &s.gis);
        EXPECT_EQ(layer, s.base);
        events.push_back(QStringLiteral("after %1").arg(recno));
    };
    EXPECT_FALSE(s.view->UndoPool().CanUndo());
    s.Drag(40, 40, 40, 80);  // a drag on a selected entity moves the selection
    // Before and after come in pairs, one entity at a time, in record order; type 1 is the move.
    const std::vector<QString> moved = {"before 1 1", "after 1", "before 2 1", "after 2"};
    EXPECT_EQ(events, moved);
    const QByteArray after1 = Scene::Bytes(s.base, 1), after2 = Scene::Bytes(s.base, 2);
    EXPECT_NE(after1, before1);
    EXPECT_NE(after2, before2);
    // Both entities go into a single undo step.
    ASSERT_EQ(s.view->UndoPool().Journal().StepCount(), 1);

    // Undo puts both records back byte for byte; the redo journal keeps
    // the moved state.
    s.view->UndoPool().Undo();
    EXPECT_EQ(Scene::Bytes(s.base, 1), before1);
    EXPECT_EQ(Scene::Bytes(s.base, 2), before2);
    EXPECT_FALSE(s.view->UndoPool().CanUndo());
    ASSERT_EQ(s.view->UndoPool().Redo->Journal().StepCount(), 1);
    // The redo journal holds one record per moved entity, each in its moved state.
    std::vector<TVyJournalRecord> redo = s.view->UndoPool().Redo->Journal().ReadNewest();
    ASSERT_EQ(redo.size(), 2u);
    for (TVyJournalRecord &r : redo) {
        TVyMemoryStream m;
        r.Entity->SaveToStream(m);
        EXPECT_EQ(m.ToByteArray(), r.Recno == 1 ? after1 : after2);
    }

    // An arrow key nudges the same way (a move); a refusal stops at that
    // entity, what was done before stays and the undo step holds all.
    events.clear();
    s.gis.OnBeforeTransform = [&](void *, TVyBaseLayer *, int32_t recno, TVyEntity *,
                                  TVyTransformType type, bool &accept) {
        events.push_back(QStringLiteral("before %1 %2").arg(recno).arg(int(type)));
        // Refusing record 2 leaves record 1 already moved, with no after event for record 2.
        if (recno == 2) accept = false;
    };
    s.view->setFocus();
    QTest::keyClick(s.view, Qt::Key_Right);
    const std::vector<QString> refused = {"before 1 1", "after 1", "before 2 1"};
    EXPECT_EQ(events, refused);
    EXPECT_NE(Scene::Bytes(s.base, 1), before1);
    EXPECT_EQ(Scene::Bytes(s.base, 2), before2);
    // Record 1 changed, so an undo step exists, and undoing it restores record 1.
    ASSERT_TRUE(s.view->UndoPool().CanUndo());
    s.view->UndoPool().Undo();
    EXPECT_EQ(Scene::Bytes(s.base, 1), before1);
    EXPECT_EQ(Scene::Bytes(s.base, 2), before2);

    // Refused at the first entity: nothing changes and no step is taken.
    events.clear();
    s.gis.OnBeforeTransform = [&](void *, TVyBaseLayer *, int32_t recno, TVyEntity *,
                                  TVyTransformType, bool &accept) {
        events.push_back(QStringLiteral("before %1").arg(recno));
        // Every entity refused; the first refusal stops the loop, so record 2 is never offered.
        accept = false;
    };
    QTest::keyClick(s.view, Qt::Key_Right);
    EXPECT_EQ(events, std::vector<QString>{"before 1"});
    EXPECT_FALSE(s.view->UndoPool().CanUndo());
    EXPECT_EQ(Scene::Bytes(s.base, 1), before1);
}

TEST(GripTransform, UndoOfCopiesTakesTheCopiesAway)
{
    Scene s;
    // With BASE current the copy goes into BASE as record 13.
    s.gis.SetCurrentLayerByName("BASE");
    const QByteArray source = Scene::Bytes(s.base, 6);
    s.Click(140, 140);
    s.Drag(140, 140, 140, 240, Qt::ShiftModifier);
    ASSERT_EQ(s.base->GetRecordCount(), 13);
    // A Shift drag copies: the source record keeps its bytes.
    EXPECT_EQ(Scene::Bytes(s.base, 6), source);
    // SetRecno positions the layer so RecIsDeleted reads record 13.
    s.base->SetRecno(13);
    EXPECT_FALSE(s.base->RecIsDeleted());
    s.view->UndoPool().Undo();
    s.base->SetRecno(13);
    // Undo marks the copy deleted rather than removing the record.
    EXPECT_TRUE(s.base->RecIsDeleted());
    EXPECT_EQ(Scene::Bytes(s.base, 6), source);
}

TEST(FrameSearch, EscStopsTheSearchAndKeepsWhatWasFound)
{
    Scene s;
    // The interval is a global; it is restored right after the search so other tests keep their
    // setting.
    const int savedInterval = FrameSearchKeyCheckInterval;
    FrameSearchKeyCheckInterval = 0;  // look at the input before every record
    int posted = 0;
    // Posts a single Esc, after the first record is selected; the search's input check finds it
    // before the next record.
    s.view->OnAfterSelect = [&](void *, TVyBaseLayer *, int32_t) {
        if (posted++ == 0)
            QCoreApplication::postEvent(
                s.view, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    };
    // A window frame (to the right) around every square.
    s.Drag(-15, -15, 415, 315);
    FrameSearchKeyCheckInterval = savedInterval;
    // Only the square selected before the Esc stays selected.
    EXPECT_EQ(s.view->Selection().NumSelected(), 1);
    // The Esc was taken by the search: it does not reach the default
    // action afterwards (which would clear the selection).
    QCoreApplication::processEvents();
    EXPECT_EQ(s.view->Selection().NumSelected(), 1);

    // Without Esc the same frame takes all twelve.
    s.view->OnAfterSelect = nullptr;
    s.Drag(-15, -15, 415, 315);
    EXPECT_EQ(s.view->Selection().NumSelected(), 12);
}

TEST(FrameSearch, InputMetDuringTheSearchIsDeliveredAfterIt)
{
    Scene s;
    const int savedInterval = FrameSearchKeyCheckInterval;
    FrameSearchKeyCheckInterval = 0;
    // A second widget to receive a key posted during the search.
    QLineEdit other(&s.win->Window);
    other.show();
    int posted = 0;
    s.view->OnAfterSelect = [&](void *, TVyBaseLayer *, int32_t) {
        if (posted++ == 0)
            QCoreApplication::postEvent(&other, new QKeyEvent(QEvent::KeyPress, Qt::Key_A,
                                                              Qt::NoModifier, QStringLiteral("a")));
    };
    TVyRect found;
    const bool hit = SelectInFrame(*s.view, {-15, -15, 415, 315}, false, found);
    FrameSearchKeyCheckInterval = savedInterval;
    EXPECT_TRUE(hit);
    EXPECT_EQ(s.view->Selection().NumSelected(), 12);
    // The key met during the search is held, not delivered to the edit yet.
    EXPECT_TRUE(other.text().isEmpty());
    QCoreApplication::processEvents();
    // Once the event loop runs, the held key reaches the edit.
    EXPECT_EQ(other.text(), QStringLiteral("a"));
}

TEST(DrawingStatusLine, MeasuresWithTheViewsDecimals)
{
    Scene s;
    // The C locale fixes the decimal point as '.', as the expected texts need; it is reset at the
    // end.
    QLocale::setDefault(QLocale::c());
    std::vector<QString> status;
    s.cmd->OnStatusMessage = [&](void *, const QString &text) { status.push_back(text); };
    s.view->GridInfo.SnapToGrid = true;  // exact points from the clicks
    s.view->GridInfo.SetGridSnap({50, 50});
    s.view->NumDecimals = 1;
    s.cmd->DoCommand("PLINE");
    MapMove(*s.view, s.At(3, 2));
    // Before the first point the status line is empty.
    EXPECT_EQ(status.back(), QString());  // nothing before the first point
    s.Click(3, 2);
    // (98, 52) snaps to (100, 50), giving DX 100 and DY 50 from the first point (0, 0).
    MapMove(*s.view, s.At(98, 52));
    // Two points in: the distances only.
    EXPECT_EQ(status.back(),
              QStringLiteral("< 0.0, DX = 100.0, DY = 50.0, Area = 0.0, Dist = 0.0"));
    s.Click(98, 2);
    s.Click(102, 99);
    // (1, 103) snaps to (0, 100); from (100, 100) that is angle 180 and DX 100; the square's area
    // is 10000, and the three sides sum to 300.
    MapMove(*s.view, s.At(1, 103));
    // Four points (0,0) (100,0) (100,100) and the rubber point (0,100).
    EXPECT_EQ(status.back(),
              QStringLiteral("< 180.0, DX = 100.0, DY = 0.0, Area = 10000.0, Dist = 300.0"));
    s.view->NumDecimals = 3;
    // (48, 148) snaps to (50, 150): from (100, 100) DX and DY are 50 at 135 degrees, now with
    // three decimals.
    MapMove(*s.view, s.At(48, 148));
    EXPECT_TRUE(status.back().startsWith(QStringLiteral("< 135.000, DX = 50.000, DY = 50.000, ")))
        << status.back().toStdString();
    QTest::keyClick(s.view, Qt::Key_Escape);
    QTest::keyClick(s.view, Qt::Key_Escape);
    QTest::keyClick(s.view, Qt::Key_Escape);
    QTest::keyClick(s.view, Qt::Key_Escape);
    QLocale::setDefault(QLocale::system());
}

TEST(CmdLineBar, BorderStyles)
{
    Scene s;
    // The top-left pixel of the grabbed command line, where the border is drawn.
    auto corner = [&] { return s.cmd->grab().toImage().pixelColor(0, 0); };
    // Single with three-dimensional controls: a sunken edge of two pixels.
    EXPECT_EQ(s.cmd->BorderStyle(), TVyCmdLineBorderStyle::bsSingle);
    // The 3D single border is two pixels, and the edit sits inside it.
    EXPECT_EQ(s.cmd->BorderWidth(), 2);
    EXPECT_NE(corner(), QColor(Qt::white));
    EXPECT_GE(s.cmd->Edit()->geometry().top(), 2);
    SaveScreenshot(s.cmd->grab().toImage(), "cmdline_border_single.png");
    // A plain line without them.
    s.cmd->SetCtl3D(false);
    // Lets the command line relayout and repaint before it is grabbed again.
    QCoreApplication::processEvents();
    // Without 3D controls the border is one black pixel.
    EXPECT_EQ(s.cmd->BorderWidth(), 1);
    EXPECT_EQ(corner(), QColor(Qt::black));
    EXPECT_GE(s.cmd->Edit()->geometry().top(), 1);
    // None.
    s.cmd->SetBorderStyle(TVyCmdLineBorderStyle::bsNone);
    QCoreApplication::processEvents();
    EXPECT_EQ(s.cmd->BorderWidth(), 0);
    EXPECT_EQ(corner(), QColor(Qt::white));
    // No border: a white corner and the edit at the very top.
    EXPECT_EQ(s.cmd->Edit()->geometry().top(), 0);
}

TEST(CmdLineBar, EnterAndExitWhenTheFocusCrossesItsEdge)
{
    Scene s;
    QLineEdit other(&s.win->Window);
    other.show();
    // Focus events need an active window; the test waits until it is active.
    s.win->Window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s.win->Window));
    int entered = 0, exited = 0;
    s.cmd->OnEnter = [&](void *sender) {
        EXPECT_EQ(sender, s.cmd);
        ++entered;
    };
    s.cmd->OnExit = [&](void *sender) {
        EXPECT_EQ(sender, s.cmd);
        ++exited;
    };
    other.setFocus();
    QCoreApplication::processEvents();
    // Focus moving between widgets outside the command line fires neither event.
    EXPECT_EQ(entered + exited, 0);
    s.cmd->Edit()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(exited, 0);
    // Typing on the view moves the focus into the edit only once.
    s.view->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(exited, 1);
    // A key typed on the view is passed into the edit, which counts as entering the command line.
    QTest::keyClick(s.view, Qt::Key_Z);
    EXPECT_EQ(s.cmd->Edit()->text(), QStringLiteral("z"));
    EXPECT_EQ(entered, 2);
    EXPECT_EQ(exited, 1);
    other.setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(exited, 2);
}

TEST(CmdLineStack, SelectCannotBeSuspendedAndGridOriginMayDoSnaps)
{
    Scene s;
    s.cmd->DoCommand("SELECT");
    ASSERT_EQ(s.cmd->StackCount(), 1);
    // SELECT cannot be suspended, and its cursor is the drawing cross.
    EXPECT_FALSE(s.cmd->CurrentAction()->CanBeSuspended);
    EXPECT_EQ(s.cmd->CurrentAction()->Cursor, crDrawCross);
    // A zoom started by the program meanwhile is refused.
    s.cmd->DoCommand("ZOOMIN");
    // The ZOOMIN is refused: the stack keeps one action, and LastCommand still reads SELECT.
    EXPECT_EQ(s.cmd->StackCount(), 1);
    EXPECT_EQ(s.cmd->LastCommand, QStringLiteral("SELECT"));
    EXPECT_EQ(s.cmd->CaptionText(),
              QStringLiteral("Click an entity to select. SHIFT for single select"));
    QTest::keyClick(s.view, Qt::Key_Escape);
    EXPECT_EQ(s.cmd->StackCount(), 0);
    s.cmd->DoCommand("GRIDORIGIN");
    ASSERT_EQ(s.cmd->StackCount(), 1);
    // GRIDORIGIN allows object snaps and AccuDraw, and does not draw the cursor among its mouse
    // elements.
    EXPECT_TRUE(s.cmd->CurrentAction()->CanDoOsnap);
    EXPECT_TRUE(s.cmd->CurrentAction()->CanDoAccuDraw);
    EXPECT_FALSE(s.cmd->CurrentAction()->MouseDrawElements.Contains(mdCursor));
    QTest::keyClick(s.view, Qt::Key_Escape);
    EXPECT_EQ(s.cmd->StackCount(), 0);
}
