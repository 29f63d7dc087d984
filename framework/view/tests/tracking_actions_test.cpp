// The select and grid origin actions and the action tracker with real
// input: frames that add to the selection, SHIFT-clicks, the grid offset
// through a clicked point, tracked entity clicks stepping through stacked
// entities, and custom clicks.
#include <gtest/gtest.h>

#include <QTest>

#include <cmath>
#include <memory>

#include "framework/model/core/VyErrors.h"
#include "framework/model/drawing/VyGridTools.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/view/actions/VySelectActions.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/tests/support/VyMapArea.h"
#include "framework/view/tests/support/VyViewTestMap.h"
#include "framework/view/tracking/VyActionTracker.h"
#include "framework/view/tracking/VyEntityClickAction.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

// Holds no state; as the first member of Scene it is constructed before the TVyDrawBox member,
// because members are built in declaration order, so the widget application exists before any
// widget is made.
struct AppGuard {
    AppGuard() { EnsureWidgetTestApp(); }
};

// The map with a 440 x 340 view showing the world from (-20, -20) to (420, 320). BASE holds a 4 x
// 3 grid of 80-unit squares with a 20-unit gap between them. TOP holds two overlapping squares, so
// the point (40, 40) lies under TOP 1, TOP 2 and BASE 1.
struct Scene {
    AppGuard app;
    TVyNativeTestGIS gis;
    TVyDrawBox view;
    TVyLayer *base = nullptr;
    TVyLayer *top = nullptr;
    Scene()
    {
        EnsureWidgetTestApp();
        base = gis.AddLayer("BASE");
        AddPolygonGrid(*base, 4, 3, 0, 0, 100);  // records 1..12, squares of 80
        top = gis.AddLayer("TOP");
        AddPolygon(*top, {{10, 10}, {60, 10}, {60, 60}, {10, 60}}, 0x00FF00);
        AddPolygon(*top, {{20, 20}, {70, 20}, {70, 70}, {20, 70}}, 0x00FFFF);
        // The map's extension is taken from the layers, so it can only be set after both layers
        // have their records.
        gis.UpdateExtension();
        view.SetColor(0xFFFFFF);
        ResizeMapArea(view, 440, 340);
        view.SliceMilliseconds = 0;
        view.SetGIS(&gis);
        view.show();
        // The view is exposed before the window is set and painted, so later grabs and mouse
        // events act on a shown, painted widget.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.SetViewTo({-20, -20, 420, 320});
        view.WaitForPaint();
    }
    // Reads the grapher's current transform on each call, so a pixel is always taken for the view
    // window as it stands now.
    QPoint At(double x, double y)
    {
        const TPoint d = view.Grapher().WorldToScreen({x, y});
        return {d.X, d.Y};
    }
    // Waits for the repaint after the click so that selection and highlight changes are drawn
    // before the test checks or grabs them.
    void Click(double x, double y, Qt::KeyboardModifiers m = {}, Qt::MouseButton b = Qt::LeftButton)
    {
        MapClick(view, b, At(x, y), m);
        view.WaitForPaint();
    }
    bool Selected(TVyBaseLayer *l, int32_t r) { return view.Selection().IsSelected(l, r); }
};

}  // namespace

TEST(SelectAction, FramesAddToTheSelectionAndShiftClicksAdd)
{
    Scene s;
    // Record 12 is selected in advance, so the checks below can show that a frame adds to the
    // selection instead of replacing it.
    s.view.Selection().Add(s.base, 12);
    auto a = std::make_unique<TSelectAction>(8);
    TSelectAction *select = a.get();
    s.view.SetAction(std::move(a));

    // A click, a move to the left and a second click: everything crossed.
    s.Click(190, 140);
    EXPECT_TRUE(select->FrameActive());
    EXPECT_EQ(select->Prompt, QStringLiteral("Other corner of selection"));
    // The pointer moves before the grab so the rubber frame is drawn. The frame runs right to left
    // from (190, 140) to (-10, -10), so it crosses BASE 1, 2, 5 and 6 and both TOP squares.
    // Together with record 12 that makes 7 selected.
    MapMove(s.view, s.At(120, 60));
    MapMove(s.view, s.At(-10, -10));
    const QImage withFrame = GrabMap(s.view);
    SaveScreenshot(withFrame, "select_action_frame.png");
    s.Click(-10, -10);
    EXPECT_FALSE(select->FrameActive());
    for (int r : {1, 2, 5, 6, 12}) EXPECT_TRUE(s.Selected(s.base, r)) << r;
    EXPECT_TRUE(s.Selected(s.top, 1));
    EXPECT_TRUE(s.Selected(s.top, 2));
    EXPECT_EQ(s.view.Selection().NumSelected(), 7);

    // Left to right: only what lies inside.
    s.Click(190, 190);
    // From left to right, the frame (190, 190) to (290, 290) only takes the squares wholly inside
    // it. BASE 11 (200..280) is inside, so the count rises to 8.
    s.Click(290, 290);
    EXPECT_TRUE(s.Selected(s.base, 11));
    EXPECT_FALSE(s.Selected(s.base, 10));
    EXPECT_EQ(s.view.Selection().NumSelected(), 8);

    // SHIFT on an entity adds it without a frame; on nothing it starts one.
    s.Click(340, 140, Qt::ShiftModifier);
    EXPECT_TRUE(s.Selected(s.base, 8));
    EXPECT_FALSE(select->FrameActive());
    s.Click(390, 140, Qt::ShiftModifier);
    EXPECT_TRUE(select->FrameActive());

    // Esc erases the frame and ends the action; no rubber remains.
    QTest::keyClick(&s.view, Qt::Key_Escape);
    EXPECT_EQ(s.view.Action(), nullptr);
    s.view.WaitForPaint();
    // A second view is given the same transform and the same selection and then painted from
    // scratch. If it matches the first view pixel for pixel, Esc left no trace of the frame.
    TVyDrawBox fresh;
    fresh.SetColor(0xFFFFFF);
    fresh.resize(s.view.size());
    fresh.SliceMilliseconds = 0;
    fresh.SetGIS(&s.gis);
    fresh.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
    fresh.Grapher().Assign(s.view.Grapher());
    // Copies every selected record number of every layer.
    for (int i = 0; i < s.view.Selection().Count(); ++i)
        for (int k = 0; k < s.view.Selection().Items(i)->Recnos.Count(); ++k)
            fresh.Selection().Add(s.view.Selection().Items(i)->Layer,
                                  s.view.Selection().Items(i)->Recnos[k]);
    fresh.Repaint();
    fresh.WaitForPaint();
    EXPECT_TRUE(GrabMap(fresh) == GrabMap(s.view));
    SaveScreenshot(GrabMap(s.view), "select_action_done.png");
}

TEST(GridOriginAction, OffsetPassesThroughTheClickedPoint)
{
    struct Case {
        TVyPoint p;
        double sx, sy;
        TVyPoint want;
    } cases[] = {
        {{1234.5, 10}, 100, 100, {34.5, 10}},
        {{-1234.5, -250}, 100, 100, {-34.5, -50}},  // counted towards zero
        {{7, 7}, 2.5, 10, {2, 7}},
    };
    // Each offset keeps the remainder truncated toward zero. For example, 1234.5 with a step of
    // 100 gives 34.5, and -250 gives -50. The third case gives 7 - 2 * 2.5 = 2 along X.
    for (const Case &c : cases) {
        const TVyPoint o = GridOffsetThrough(c.p, c.sx, c.sy);
        EXPECT_NEAR(o.X, c.want.X, 1e-9);
        EXPECT_NEAR(o.Y, c.want.Y, 1e-9);
    }

    Scene s;
    TVyGridInfo grid;
    grid.SetGrid({100, 100});
    grid.SetGridSnap({7, 7});  // the snap step plays no part
    s.view.SetAction(std::make_unique<TChangeGridOriginAction>(grid));
    MapClick(s.view, Qt::LeftButton, s.At(234, 110));
    // The expected offset is worked out from the world point of the clicked pixel, not from (234,
    // 110), because the pixel has been rounded.
    const TVyPoint clicked = s.view.ToWorld(s.At(234, 110).x(), s.At(234, 110).y());
    const TVyPoint want = GridOffsetThrough(clicked, 100, 100);
    EXPECT_DOUBLE_EQ(grid.GridOffset().X, want.X);
    EXPECT_DOUBLE_EQ(grid.GridOffset().Y, want.Y);
    EXPECT_EQ(s.view.Action(), nullptr);  // finished

    // A step of 0 fails and keeps the offset.
    grid.SetGrid({0, 100});
    TChangeGridOriginAction zero(grid);
    // With an X step of 0, the press throws EVyError before the offset is touched.
    EXPECT_THROW(zero.MouseDown(s.view, Qt::LeftButton, {}, 10, 10, 50, 50), EVyError);
    EXPECT_DOUBLE_EQ(grid.GridOffset().X, want.X);
    // Esc ends without a change.
    TChangeGridOriginAction esc(grid);
    // The key is passed by reference, and the action sets it to 0 to show it used the key.
    int key = Qt::Key_Escape;
    esc.KeyPress(s.view, key);
    EXPECT_TRUE(esc.Finished);
    EXPECT_EQ(key, 0);
}

TEST(ActionTracker, TrackedClicksStepThroughStackedEntities)
{
    Scene s;
    TVyCmdLine cmdLine;
    cmdLine.AddDrawBox(&s.view);
    TVyActionTracker tracker;
    // With no command line attached, launching throws and leaves the command line idle.
    EXPECT_THROW(tracker.TrackEntityClick("GRAPH_INFO", "", true), EVyError);
    EXPECT_FALSE(cmdLine.IsBusy());
    tracker.SetCmdLine(&cmdLine);
    struct Click {
        QString id;
        TVyBaseLayer *layer;
        int32_t recno;
    };
    std::vector<Click> clicks;
    bool refuse = false;
    int finished = 0;
    tracker.OnTrackedEntityClick = [&](void *sender, const QString &id, Qt::MouseButton,
                                       Qt::KeyboardModifiers, int, int, double, double,
                                       TVyBaseLayer *layer, int32_t recno, bool &accept) {
        EXPECT_EQ(sender, &tracker);
        clicks.push_back({id, layer, recno});
        // Clearing accept refuses the pick. The next test section shows that a refused pick leaves
        // no highlight.
        if (refuse) accept = false;
    };
    tracker.OnFinished = [&](void *) { ++finished; };
    s.view.Selection().Add(s.base, 3);
    tracker.TrackEntityClick("GRAPH_INFO", "", true);
    EXPECT_EQ(s.view.Selection().NumSelected(), 0);  // launching clears the selection
    ASSERT_NE(tracker.CurrentAction, nullptr);
    EXPECT_EQ(tracker.CurrentAction->Prompt, QStringLiteral("Click an entity on the map"));
    // Pushed on the command line as "TRACKING" with the track identifier.
    ASSERT_EQ(cmdLine.StackCount(), 1);
    EXPECT_EQ(cmdLine.LastCommand, QStringLiteral("TRACKING"));
    EXPECT_EQ(cmdLine.GetCurrentActionID(), QStringLiteral("GRAPH_INFO"));
    EXPECT_EQ(cmdLine.CaptionText(), QStringLiteral("Click an entity on the map"));
    EXPECT_EQ(cmdLine.CurrentAction()->Tracker, &tracker);

    // Three entities under (40, 40): TOP 1, TOP 2, BASE 1, then TOP 1 again.
    for (int i = 0; i < 4; ++i) s.Click(40, 40);
    ASSERT_EQ(clicks.size(), 4u);
    const std::pair<TVyBaseLayer *, int32_t> order[] = {
        {s.top, 1}, {s.top, 2}, {s.base, 1}, {s.top, 1}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(clicks[i].id, QStringLiteral("GRAPH_INFO"));
        EXPECT_EQ(clicks[i].layer, order[i].first) << i;
        EXPECT_EQ(clicks[i].recno, order[i].second) << i;
    }
    EXPECT_EQ(s.top->GetRecno(), 1);  // the layer stands on the pick

    // The highlight shows the pick; a refused pick leaves none, and the
    // next click starts again from the first hit.
    const QImage highlighted = GrabMap(s.view);
    SaveScreenshot(highlighted, "tracker_highlight.png");
    refuse = true;
    s.Click(40, 40);
    refuse = false;
    const QImage plain = GrabMap(s.view);
    EXPECT_FALSE(highlighted == plain);
    // After the refused pick, the cycle starts again at the first hit, TOP 1.
    s.Click(40, 40);
    EXPECT_EQ(clicks.back().layer, s.top);
    EXPECT_EQ(clicks.back().recno, 1);

    // A click on nothing reports no layer.
    s.Click(90, 90, {}, Qt::RightButton);
    EXPECT_EQ(clicks.back().layer, nullptr);
    EXPECT_EQ(clicks.back().recno, 0);

    // A named layer restricts the pick; an unknown name searches all.
    QTest::keyClick(&s.view, Qt::Key_Escape);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(cmdLine.IsBusy());
    EXPECT_EQ(tracker.CurrentAction, nullptr);
    // The name "base" finds the layer BASE, so only BASE records are picked, even though TOP lies
    // above at (40, 40).
    tracker.TrackEntityClick("B", "base", false);
    s.Click(40, 40);
    EXPECT_EQ(clicks.back().layer, s.base);
    EXPECT_EQ(clicks.back().id, QStringLiteral("B"));
    // Launching another action drops this one: OnFinished once.
    tracker.TrackEntityClick("C", "nope", false);
    EXPECT_EQ(finished, 2);
    s.Click(40, 40);
    EXPECT_EQ(clicks.back().layer, s.top);
    QTest::keyClick(&s.view, Qt::Key_Return);
    EXPECT_EQ(finished, 3);
    EXPECT_FALSE(cmdLine.IsBusy());

    // Clearing the stack while a tracked click runs: OnFinished once.
    tracker.TrackEntityClick("D", "", true);
    // Clearing the command line ends the running tracked click and also clears the tracker's
    // CurrentAction.
    cmdLine.Clear();
    EXPECT_EQ(finished, 4);
    EXPECT_EQ(tracker.CurrentAction, nullptr);
}

TEST(ActionTracker, RefusedPushFinishesBeforeAnyClick)
{
    Scene s;
    TVyCmdLine cmdLine;
    cmdLine.AddDrawBox(&s.view);
    // An action that cannot be suspended is running.
    auto busy = std::make_unique<TVyAction>(&cmdLine);
    busy->CanBeSuspended = false;
    busy->Caption = QStringLiteral("Busy");
    cmdLine.Push(std::move(busy), false, QStringLiteral("BUSY"), QString());
    TVyActionTracker tracker;
    tracker.SetCmdLine(&cmdLine);
    int finished = 0, clicks = 0;
    tracker.OnFinished = [&](void *sender) {
        EXPECT_EQ(sender, &tracker);
        ++finished;
    };
    tracker.OnTrackedEntityClick = [&](void *, const QString &, Qt::MouseButton,
                                       Qt::KeyboardModifiers, int, int, double, double,
                                       TVyBaseLayer *, int32_t, bool &) { ++clicks; };
    tracker.TrackEntityClick("GRAPH_INFO", "", true);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(tracker.CurrentAction, nullptr);
    EXPECT_EQ(cmdLine.LastCommand, QStringLiteral("BUSY"));
    EXPECT_EQ(cmdLine.CaptionText(), QStringLiteral("Busy"));
    // No tracked action exists, so the click never reaches OnTrackedEntityClick.
    s.Click(40, 40);
    EXPECT_EQ(clicks, 0);

    // A tracker freed before its action leaves the action without a link.
    cmdLine.Clear();
    {
        TVyActionTracker gone;
        gone.SetCmdLine(&cmdLine);
        gone.TrackEntityClick("G", "", false);
        ASSERT_TRUE(cmdLine.IsBusy());
    }
    // The destroyed tracker's action stays on the stack with a null Tracker. The click that
    // follows then runs with no tracker to call back.
    EXPECT_EQ(cmdLine.CurrentAction()->Tracker, nullptr);
    s.Click(40, 40);
    cmdLine.Clear();
    EXPECT_FALSE(cmdLine.IsBusy());
}

TEST(ActionTracker, StackedSelectOffKeepsTheFirstHit)
{
    Scene s;
    // With stacked selection off, repeated clicks keep returning the first hit, TOP 1, instead of
    // stepping through the stack.
    s.view.StackedSelect = false;
    TVyCmdLine cmdLine;
    cmdLine.AddDrawBox(&s.view);
    TVyActionTracker tracker;
    tracker.SetCmdLine(&cmdLine);
    std::vector<int32_t> recnos;
    tracker.OnTrackedEntityClick =
        [&](void *, const QString &, Qt::MouseButton, Qt::KeyboardModifiers, int, int, double,
            double, TVyBaseLayer *, int32_t recno, bool &) { recnos.push_back(recno); };
    tracker.TrackEntityClick("X", "", true);
    s.Click(40, 40);
    s.Click(40, 40);
    EXPECT_EQ(recnos, (std::vector<int32_t>{1, 1}));
}

TEST(CustomClickAction, FiresForLeftClicksUntilEsc)
{
    Scene s;
    int fired = 0;
    TVyPoint last{0, 0};
    s.view.OnCustomClick = [&](void *sender, int, int, double wx, double wy) {
        EXPECT_EQ(sender, &s.view);
        ++fired;
        last = {wx, wy};
    };
    s.view.SetAction(std::make_unique<TCustomClickAction>());
    s.Click(100, 100);
    // Only left clicks fire, so the right click is not counted and the count is 2. The tolerance
    // of 1 allows for the world point being converted back from a rounded pixel.
    s.Click(100, 100, {}, Qt::RightButton);
    s.Click(200, 150);
    EXPECT_EQ(fired, 2);
    EXPECT_NEAR(last.X, 200, 1);
    EXPECT_NEAR(last.Y, 150, 1);
    QTest::keyClick(&s.view, Qt::Key_Escape);
    EXPECT_EQ(s.view.Action(), nullptr);
}
