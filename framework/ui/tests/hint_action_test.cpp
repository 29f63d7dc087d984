// The hint action with real clicks: the application's hint for the
// clicked entity in a balloon titled with the layer and record, stacked
// entities in turn, "(Undefined)" without a hint, the highlight among the
// view's temporary entities, and Esc and Enter.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/tests/support/VyTestMap.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/ui/controls/VyBalloon.h"
#include "framework/model/system/VyCursors.h"
#include "framework/ui/hints/VyHintCommand.h"
#include "framework/ui/hints/VyShowHintAction.h"
#include "framework/ui/tests/support/VyWidgetTestApp.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/cmdline/VyHookedViewAction.h"
#include "framework/view/commandtable/VyCommandTable.h"
#include "framework/view/tests/support/VyMapArea.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

// A GIS with a test map info and the active flag set. Writing the map file does nothing and
// CreateLayer gives nullptr. AddLayer makes and opens a layer's files inside dir.
class HintGIS : public TVyBaseGIS {
public:
    HintGIS()
    {
        SetMapInfo(std::make_unique<TVyTestMapInfo>(this));
        SetActiveFlag(true);
    }
    void WriteMapFile(const QString &) override {}
    TVyBaseLayer *CreateLayer(const QString &) override { return nullptr; }
    TVyLayer *AddLayer(const QString &name)
    {
        auto *l = new TVyLayer(Layers(), dir.filePath(name) + ".VD2");
        l->CreateFiles(dir.filePath(name), false, 0, 0);
        l->Open();
        return l;
    }
    QTemporaryDir dir;
};

void AddSquare(TVyLayer &l, double x, double y, double side)
{
    TVyPolygon g(5, true);
    // The ring closes by repeating its first point as its fifth.
    g.Points().AddPoints({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}});
    g.BrushTool()->Pattern = 1;
    g.BrushTool()->ForeColor = 0x00C0FF;
    g.PenTool()->Style = 1;
    l.AddEntity(&g);
}

// AppGuard is Scene's first member, so the application exists before gis and view are constructed
// in declaration order.
struct AppGuard {
    AppGuard() { EnsureWidgetTestApp(); }
};

// Layer A holds squares at (0,0) and (200,0) and layer B holds one at (50,50), all 100 wide. So
// (75,75) hits B 1 and A 1, (250,50) hits only A 2, and (170,20) hits nothing.
struct Scene {
    AppGuard app;
    HintGIS gis;
    TVyDrawBox view;
    TVyLayer *a = nullptr;
    TVyLayer *b = nullptr;
    Scene()
    {
        EnsureWidgetTestApp();
        a = gis.AddLayer("A");
        AddSquare(*a, 0, 0, 100);
        AddSquare(*a, 200, 0, 100);
        b = gis.AddLayer("B");
        AddSquare(*b, 50, 50, 100);
        view.SetColor(0xFFFFFF);
        ResizeMapArea(view, 400, 300);
        view.SliceMilliseconds = 0;
        view.SetGIS(&gis);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.SetViewTo({-10, -10, 390, 290});
        // Waits for the view to paint its new extent before any clicks are mapped.
        view.WaitForPaint();
    }
    void Click(double x, double y)
    {
        // Converts the world point to screen pixels with the view's own grapher, so the click
        // follows the current zoom.
        const TPoint d = view.Grapher().WorldToScreen({x, y});
        MapClick(view, Qt::LeftButton, QPoint(d.X, d.Y));
    }
};

// Joins the text of every label on the balloon, each followed by "|". Returns an empty string when
// no balloon exists. Because of the separator, "hint B 1|" can only match once the trailing CR LF
// has been dropped from the hint.
QString BalloonTitle(TShowHintAction &action)
{
    TBalloon *b = action.HintBalloon().Balloon();
    if (!b) return {};
    QString all;
    for (QLabel *l : b->findChildren<QLabel *>()) all += l->text() + "|";
    return all;
}

}  // namespace

TEST(ShowHintAction, HintsOfStackedEntitiesInTurn)
{
    Scene s;
    s.view.OnShowHint = [&](void *, TVyBaseLayer *layer, int32_t recno, QString &hint, bool &show) {
        // Returning without setting show leaves A 2 without a hint. The click at (250,50) checks
        // that this shows "(Undefined)".
        if (layer == s.a && recno == 2) return;  // no hint for this one
        hint = QStringLiteral("hint %1 %2\r\n").arg(layer->Name()).arg(recno);
        show = true;
    };
    auto owned = std::make_unique<TShowHintAction>();
    TShowHintAction *action = owned.get();
    s.view.SetAction(std::move(owned));

    // (75, 75) lies on B 1 (top) and A 1.
    s.Click(75, 75);
    EXPECT_EQ(action->ShownLayer(), s.b);
    EXPECT_TRUE(action->BalloonShown());
    EXPECT_TRUE(BalloonTitle(*action).contains("B - 1"));
    EXPECT_TRUE(BalloonTitle(*action).contains("hint B 1|"));
    // One temporary entity is the highlight, and it is replaced rather than added to on each
    // click.
    EXPECT_EQ(s.view.TemporaryEntities().Count(), 1);
    // Repeated clicks at the same point step through the stacked entities and wrap back to B.
    s.Click(75, 75);
    EXPECT_EQ(action->ShownLayer(), s.a);
    EXPECT_EQ(action->ShownRecno(), 1);
    EXPECT_TRUE(BalloonTitle(*action).contains("A - 1"));
    EXPECT_EQ(s.view.TemporaryEntities().Count(), 1);
    s.Click(75, 75);
    EXPECT_EQ(action->ShownLayer(), s.b);

    s.Click(250, 50);
    EXPECT_TRUE(BalloonTitle(*action).contains("(Undefined)"));

    // Nothing under the click: the balloon goes.
    s.Click(170, 20);
    EXPECT_FALSE(action->BalloonShown());
    EXPECT_EQ(action->ShownLayer(), nullptr);

    // Esc hides a shown balloon first, then ends the action.
    s.Click(75, 75);
    EXPECT_TRUE(action->BalloonShown());
    QTest::keyClick(&s.view, Qt::Key_Escape);
    EXPECT_FALSE(action->BalloonShown());
    ASSERT_NE(s.view.Action(), nullptr);
    QTest::keyClick(&s.view, Qt::Key_Escape);
    EXPECT_EQ(s.view.Action(), nullptr);
    // The highlight is removed when the action ends.
    EXPECT_EQ(s.view.TemporaryEntities().Count(), 0);
}

TEST(ShowHintAction, WithoutStackingTheSameHintStays)
{
    Scene s;
    s.view.StackedSelect = false;
    int asked = 0;
    s.view.OnShowHint = [&](void *, TVyBaseLayer *, int32_t, QString &hint, bool &show) {
        ++asked;
        hint = "x";
        show = true;
    };
    auto owned = std::make_unique<TShowHintAction>();
    TShowHintAction *action = owned.get();
    s.view.SetAction(std::move(owned));
    s.Click(75, 75);
    s.Click(75, 75);
    EXPECT_EQ(action->ShownLayer(), s.b);
    // Without stacking, the second click keeps B and does not ask for the hint again.
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(action->BalloonShown());
    // Return ends the action, as Esc does in the test above.
    QTest::keyClick(&s.view, Qt::Key_Return);
    EXPECT_EQ(s.view.Action(), nullptr);
}

TEST(ShowHintAction, HintsCommandStacksTheActionOnTheCommandLine)
{
    Scene s;
    TVyCmdLine cmd;
    cmd.AddDrawBox(&s.view);
    // Before the user interface registers it, the name is known but
    // starts nothing.
    cmd.DoCommand("HINTS");
    EXPECT_FALSE(cmd.IsBusy());
    RegisterHintCommand();
    ASSERT_TRUE(CommandHasAction("HINTS"));
    s.view.OnShowHint = [&](void *, TVyBaseLayer *layer, int32_t recno, QString &hint, bool &show) {
        hint = QStringLiteral("hint %1 %2").arg(layer->Name()).arg(recno);
        show = true;
    };
    // Stacked over a running command, which continues afterwards.
    cmd.DoCommand("ZOOMIN");
    ASSERT_EQ(cmd.StackCount(), 1);
    // HINTS runs on top of ZOOMIN, giving two entries on the stack.
    cmd.DoCommand("HINTS");
    ASSERT_EQ(cmd.StackCount(), 2);
    EXPECT_EQ(cmd.LastCommand, QStringLiteral("HINTS"));
    EXPECT_EQ(cmd.CaptionText(),
              QStringLiteral("Move mouse over an entity, then click for show hint. Click again "
                             "for stacked entities. <Esc> finish"));
    EXPECT_EQ(cmd.CurrentAction()->Cursor, crHandPoint);
    EXPECT_TRUE(cmd.CurrentAction()->MouseDrawElements.Contains(mdCursorFrame));
    // The command line wraps the hint action in a hooked action, and Inner gives access to the
    // action itself.
    auto *hooked = dynamic_cast<TVyHookedViewAction *>(cmd.CurrentAction());
    ASSERT_NE(hooked, nullptr);
    auto *action = dynamic_cast<TShowHintAction *>(&hooked->Inner());
    ASSERT_NE(action, nullptr);
    s.Click(75, 75);
    EXPECT_EQ(action->ShownLayer(), s.b);
    s.Click(75, 75);
    EXPECT_EQ(action->ShownLayer(), s.a);
    EXPECT_TRUE(BalloonTitle(*action).contains("hint A 1"));
    QTest::keyClick(&s.view, Qt::Key_Escape);  // hides the balloon
    EXPECT_EQ(cmd.StackCount(), 2);
    QTest::keyClick(&s.view, Qt::Key_Escape);  // ends the action
    // The stack is back to one entry, so ZOOMIN continues.
    EXPECT_EQ(cmd.StackCount(), 1);
    EXPECT_EQ(s.view.TemporaryEntities().Count(), 0);
    cmd.Clear();
}
