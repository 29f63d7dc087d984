// The default action on a command line: with the stack empty, a click on
// the view selects and a drag moves the selection.
#include <gtest/gtest.h>

#include <QTest>

#include <cmath>

#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/view/actions/VyDefaultActionInstall.h"
#include "framework/view/actions/VySelectActions.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/cmdline/VyAction.h"
#include "framework/view/tests/support/VyCmdLineWindow.h"
#include "framework/view/tests/support/VyMapArea.h"
#include "framework/view/tests/support/VyViewTestMap.h"
#include "framework/view/views/VyDrawBox.h"

namespace {
// Built first, so the widget test application exists before any map, window or view is made.
struct AppGuard {
    AppGuard() { EnsureWidgetTestApp(); }
};
}  // namespace

TEST(DefaultActionOnTheCommandLine, ClickSelectsAndDragMoves)
{
    AppGuard app;
    TVyNativeTestGIS gis;
    TVyLayer *base = gis.AddLayer("BASE");
    AddPolygonGrid(*base, 4, 3, 0, 0, 100);
    gis.UpdateExtension();
    TVyCmdLineWindow win(gis, 440, 380);
    TVyDrawBox *view = win.View;
    TVyCmdLine *cmd = win.Cmd;
    view->SliceMilliseconds = 0;
    ASSERT_TRUE(win.Show());
    // The window from (-20, -20) to (420, 320) holds the whole 4 by 3 grid of 80-unit squares,
    // which spans 0..380 by 0..280.
    view->SetViewTo({-20, -20, 420, 320});
    view->WaitForPaint();
    InstallTheDefaultAction();
    cmd->AddDrawBox(view);
    // With no default set on the command line and its stack empty, mouse input on the view falls
    // to the installed default action.
    cmd->SetDefaultAction(nullptr);
    auto at = [&](double x, double y) {
        const TPoint d = view->Grapher().WorldToScreen({x, y});
        return QPoint(d.X, d.Y);
    };
    // (140, 140) lies inside square 6, the second square of the second row, which covers 100..180
    // on both axes.
    MapClick(*view, Qt::LeftButton, at(140, 140));
    EXPECT_TRUE(view->Selection().IsSelected(base, 6));
    EXPECT_EQ(view->Selection().NumSelected(), 1);
    // World length of one screen pixel, so the 40-pixel drag below should shift the square by 40 *
    // px.
    const double px = std::abs(view->Grapher().ScreenDistToWorldX(1));
    const QPoint from = at(140, 120);
    MapPress(*view, Qt::LeftButton, from);
    // Four steps of 10 pixels end on the release point, 40 pixels to the right.
    for (int i = 1; i <= 4; ++i) MapMove(*view, from + QPoint(10 * i, 0));
    MapRelease(*view, Qt::LeftButton, from + QPoint(40, 0));
    const TVyRect moved = base->LoadEntityWithRecno(6)->Extent();
    EXPECT_NEAR(moved.X1, 100 + 40 * px, 1e-6);
    EXPECT_NEAR(moved.X2, 180 + 40 * px, 1e-6);

    // SELECT stacks a frame selection: two clicks around the whole grid
    // select every polygon; Esc ends it.
    view->Selection().Clear();
    cmd->DoCommand(QStringLiteral("SELECT"));
    ASSERT_EQ(cmd->StackCount(), 1);
    MapClick(*view, Qt::LeftButton, at(-15, -15));
    MapMove(*view, at(200, 150));
    // The frame from (-15, -15) to (430, 310) encloses all 12 squares.
    MapClick(*view, Qt::LeftButton, at(430, 310));
    EXPECT_EQ(view->Selection().NumSelected(), 12);
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(cmd->StackCount(), 0);

    // GRIDORIGIN moves the active view's grid through the clicked point.
    view->GridInfo.SetGrid({100, 100});
    cmd->DoCommand(QStringLiteral("GRIDORIGIN"));
    ASSERT_EQ(cmd->StackCount(), 1);
    const QPoint g = at(234, 110);
    MapClick(*view, Qt::LeftButton, g);
    // The expected offset uses the point as the view maps the clicked pixel back, so screen
    // rounding cancels out.
    const TVyPoint clicked = view->ToWorld(g.x(), g.y());
    EXPECT_DOUBLE_EQ(view->GridInfo.GridOffset().X, GridOffsetThrough(clicked, 100, 100).X);
    EXPECT_DOUBLE_EQ(view->GridInfo.GridOffset().Y, GridOffsetThrough(clicked, 100, 100).Y);
    EXPECT_EQ(cmd->StackCount(), 0);
    // Clears the default action factory so it does not carry over to later tests in the same
    // process.
    SetDefaultActionFactory({});
}
