/*
 * Tests TVySelection, which keeps the selected record numbers of each layer and reports to a view
 * through four events: a veto before each select, a notice after select, a notice after unselect,
 * and a change notice whose sender shows whether the selection itself or the view raised it.
 * FakeView supplies a grapher that maps 100 by 100 pixels onto world coordinates, and it logs
 * every event and repainted box. The fixture builds two test layers in one layer list, and its
 * host records entity events. The tests check event order, update batching, Clear, deletion
 * through the layers, and the computed extent used for repainting.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <vector>

#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/core/VyVector.h"
#include "support/VyGuiTestApp.h"
#include "support/VyTestLayer.h"

namespace {

// A view of 100 x 100 pixels over the world box (0, 0, 100, 100) that logs
// every selection event it receives.
class FakeView : public TVySelectionView {
public:
    // The grapher's pixel-to-world scale turns the pixel margin passed to GetExtension into the
    // world distances the extent tests expect.
    FakeView()
    {
        grapher.SetViewport(0, 0, 100, 100);
        grapher.SetWindow(0, 100, 0, 100);
    }
    TVyGrapher &SelectionGrapher() override { return grapher; }
    void RepaintRect(const TVyRect &rect) override { repainted.push_back(rect); }

    // Assigns every event, logging into log.
    void Listen(TVySelection &selection)
    {
        // Every event must arrive with the view as sender. Setting can to false for the record
        // number held in refuse vetoes that one Add.
        OnBeforeSelect = [this](void *s, TVyBaseLayer *l, int32_t r, bool &can) {
            EXPECT_EQ(s, this);
            log << QString("before %1 %2").arg(l->Name()).arg(r);
            if (refuse == r) can = false;
        };
        OnAfterSelect = [this](void *s, TVyBaseLayer *l, int32_t r) {
            EXPECT_EQ(s, this);
            log << QString("select %1 %2").arg(l->Name()).arg(r);
        };
        OnAfterUnSelect = [this](void *s, TVyBaseLayer *l, int32_t r) {
            EXPECT_EQ(s, this);
            log << QString("unselect %1 %2").arg(l->Name()).arg(r);
        };
        // The sender tells the two sources apart: the selection reports per-layer changes, and the
        // view reports the final change at the end of Clear.
        OnSelectionChanged = [this, &selection](void *s) {
            log << (s == &selection ? "changed" : s == this ? "changed by view" : "changed by ?");
        };
    }

    TVyGrapher grapher;
    QStringList log;
    int refuse = -1;
    std::vector<TVyRect> repainted;
};

// Builds a two-point polyline from (x1, y1) to (x2, y2). Its box is the rectangle spanned by the
// two points, which the extent cases use as the raw extent.
std::unique_ptr<TVyPolyLine> Line(double x1, double y1, double x2, double y2)
{
    auto e = std::make_unique<TVyPolyLine>(2, true);
    e->Points().AddPoint2D(x1, y1);
    e->Points().AddPoint2D(x2, y2);
    return e;
}

// Members are built in declaration order, so view exists before selection takes its address. The
// constructor attaches the view's handlers before any test adds a record.
class SelectionTest : public ::testing::Test {
protected:
    SelectionTest()
    {
        EnsureGuiTestApp();
        view.Listen(selection);
    }
    TVyTestHost host;
    TVyBaseLayers layers{&host};
    TVyTestLayer *roads = new TVyTestLayer(&layers, "/maps/roads");
    TVyTestLayer *rivers = new TVyTestLayer(&layers, "/maps/rivers");
    FakeView view;
    TVySelection selection{&view};
};

// A repeated Add asks the veto again and reports a change, but it fires no second select and the
// record is still counted once.
TEST_F(SelectionTest, AddingARecordTwiceKeepsOneAndReportsBoth)
{
    selection.Add(roads, 3);
    selection.Add(roads, 3);
    EXPECT_EQ(selection.NumSelected(), 1);
    EXPECT_EQ(view.log, (QStringList{"before roads 3", "select roads 3", "changed",
                                     "before roads 3", "changed"}));
}

// A vetoed record fires only the veto query and the change notice, and no entry is created for its
// layer.
TEST_F(SelectionTest, RefusedRecordStaysUnselectedButChangeIsReported)
{
    view.refuse = 7;
    selection.Add(roads, 7);
    EXPECT_FALSE(selection.IsSelected(roads, 7));
    EXPECT_EQ(selection.NumSelectedInLayer(roads), 0);
    EXPECT_EQ(view.log, (QStringList{"before roads 7", "changed"}));
}

// Removing a layer's only record removes that layer's entry, so rivers moves to index 0. A second
// Unselect finds no entry and fires no event at all, not even a change notice.
TEST_F(SelectionTest, UnselectingTheLastRecordDropsTheLayer)
{
    selection.Add(roads, 1);
    selection.Add(rivers, 2);
    view.log.clear();
    selection.Unselect(roads, 1);
    EXPECT_EQ(selection.IndexOfLayer(roads), -1);
    EXPECT_EQ(selection.IndexOfLayer(rivers), 0);
    EXPECT_EQ(view.log.first(), "unselect roads 1");
    EXPECT_GE(view.log.count("changed"), 1);
    view.log.clear();
    selection.Unselect(roads, 1);  // no entry: nothing at all
    EXPECT_TRUE(view.log.isEmpty());
}

// Between BeginUpdate and EndUpdate, change notices are held back, and the matching EndUpdate
// sends exactly one. An unmatched EndUpdate sends none. Clear inside an update still reports each
// unselect and the view's closing change notice.
TEST_F(SelectionTest, UpdatesHoldBackChangesButNotTheEndOfClear)
{
    selection.BeginUpdate();
    selection.Add(roads, 1);
    selection.Add(roads, 2);
    selection.Unselect(roads, 1);
    EXPECT_EQ(view.log.count("changed"), 0);
    selection.EndUpdate();
    EXPECT_EQ(view.log.count("changed"), 1);
    selection.EndUpdate();  // not in an update: nothing
    EXPECT_EQ(view.log.count("changed"), 1);

    selection.BeginUpdate();
    view.log.clear();
    selection.Clear();
    EXPECT_EQ(view.log, (QStringList{"unselect roads 2", "changed by view"}));
}

// Records are reported in the order they were added (5 before 2), with a change notice after each
// layer and one from the view at the end.
TEST_F(SelectionTest, ClearReportsEveryRecordEachLayerAndTheView)
{
    selection.Add(roads, 5);
    selection.Add(roads, 2);
    selection.Add(rivers, 9);
    view.log.clear();
    selection.Clear();
    EXPECT_EQ(view.log, (QStringList{"unselect roads 5", "unselect roads 2", "changed",
                                     "unselect rivers 9", "changed", "changed by view"}));
    EXPECT_EQ(selection.Count(), 0);
}

// Records are added to the quiet selection before any handler is assigned. Roads enters first, so
// its later Add fires only a change notice, while rivers, which enters after Listen, gets the full
// before and select pair.
TEST_F(SelectionTest, NotificationFlagsAreTakenWhenTheLayerEnters)
{
    FakeView quiet;
    TVySelection s(&quiet);
    s.Add(roads, 1);  // no events assigned yet
    quiet.Listen(s);
    s.Add(roads, 2);
    s.Add(rivers, 3);
    EXPECT_EQ(quiet.log, (QStringList{"changed", "before rivers 3", "select rivers 3", "changed"}));
}

// With selection disabled, Add creates no entry and fires no event, not even the veto query.
TEST_F(SelectionTest, DisabledSelectionAddsNothing)
{
    selection.SelectionEnabled = false;
    selection.Add(roads, 1);
    EXPECT_EQ(selection.Count(), 0);
    EXPECT_TRUE(view.log.isEmpty());
}

// A selection built without a view fires nothing, and with no view its extent stays empty.
TEST_F(SelectionTest, TheMapsOwnSelectionFiresNothing)
{
    TVySelection own;
    own.Add(roads, 1);
    own.Add(rivers, 2);
    own.Unselect(roads, 1);
    EXPECT_EQ(own.NumSelected(), 1);
    own.Clear();
    EXPECT_EQ(own.Count(), 0);
    EXPECT_TRUE(view.log.isEmpty());
    TVyRect r;
    own.GetExtension(4, false, r);
    EXPECT_EQ(r, EmptyRect);
}

// Count counts layers, while NumSelected counts records across all layers. Items gives nullptr for
// indexes outside 0 to Count - 1, such as 2 and -1.
TEST_F(SelectionTest, CountsAndItems)
{
    selection.Add(roads, 1);
    selection.Add(rivers, 4);
    selection.Add(rivers, 6);
    EXPECT_EQ(selection.Count(), 2);
    EXPECT_EQ(selection.Items(1)->Layer, rivers);
    EXPECT_EQ(selection.Items(2), nullptr);
    EXPECT_EQ(selection.Items(-1), nullptr);
    EXPECT_EQ(selection.NumSelected(), 3);
    EXPECT_EQ(selection.NumSelectedInLayer(rivers), 2);
    EXPECT_EQ(selection.Items(1)->Recnos.Values(), (std::vector<int32_t>{4, 6}));
}

// The roads lines get record numbers 1 to 3. Deletion follows selection order, so 3 goes before 1,
// and record 2 is left alone. The locked rivers layer refuses its deletion and fires no host
// events. The selection is empty afterwards.
TEST_F(SelectionTest, DeleteSelectedDeletesThroughTheLayersAndClears)
{
    for (int i = 0; i < 3; ++i) roads->AddEntity(Line(i, i, i + 1, i + 1).get());
    rivers->AddEntity(Line(0, 0, 1, 1).get());
    rivers->Info().Locked = true;
    selection.Add(roads, 3);
    selection.Add(roads, 1);
    selection.Add(rivers, 1);
    host.Events.clear();
    selection.DeleteSelected();
    EXPECT_EQ(host.Names(), (QStringList{"BeforeDeleteEntity", "AfterDeleteEntity",
                                         "BeforeDeleteEntity", "AfterDeleteEntity"}));
    EXPECT_EQ(host.Events[0].Recno, 3);
    EXPECT_EQ(host.Events[2].Recno, 1);
    EXPECT_EQ(roads->LoadEntityWithRecno(2) != nullptr, true);
    EXPECT_EQ(rivers->LoadEntityWithRecno(1) != nullptr, true);  // locked: refused
    EXPECT_EQ(selection.Count(), 0);
}

// Without the raw flag, the box grows by 4 pixels converted to dx and dy, and each side is clipped
// only where it crosses the window. A box lying wholly outside is returned grown but unclipped.
// With the raw flag, the plain entity box is returned. Each case uses a fresh layer whose only
// record is number 1, and the selection is cleared before that layer is deleted.
TEST_F(SelectionTest, GetExtensionGrowsAndClipsToTheWindow)
{
    const TVyGrapher &g = view.grapher;
    const TVyRect w = g.Window();
    const double dx = g.ScreenDistToWorldX(4);
    const double dy = g.ScreenDistToWorldY(4);
    ASSERT_GT(dx, 0);
    struct Case {
        const char *what;
        TVyRect line;  // the one selected record
        TVyRect expected;
    } cases[] = {
        {"inside", {10, 20, 30, 40}, {10 - dx, 20 - dy, 30 + dx, 40 + dy}},
        {"outside, left unclipped", {200, 200, 300, 300}, {200 - dx, 200 - dy, 300 + dx, 300 + dy}},
        {"across the right edge", {90, 10, 150, 20}, {90 - dx, 10 - dy, w.X2, 20 + dy}},
        {"around the window", {-50, -50, 500, 500}, w},
    };
    for (const Case &c : cases) {
        TVyTestLayer *layer = new TVyTestLayer(&layers, "/maps/case");
        layer->AddEntity(Line(c.line.X1, c.line.Y1, c.line.X2, c.line.Y2).get());
        TVySelection s(&view);
        s.Add(layer, 1);
        TVyRect r;
        s.GetExtension(4, false, r);
        EXPECT_EQ(r, c.expected) << c.what;
        s.GetExtension(4, true, r);
        EXPECT_EQ(r, c.line) << c.what << " (raw)";
        s.Clear();
        delete layer;
    }
}

// An empty selection gives EmptyRect. A layer that is not active is skipped in both modes, so its
// selected line adds nothing.
TEST_F(SelectionTest, GetExtensionSkipsClosedLayersAndEmptySelections)
{
    TVyRect r;
    selection.GetExtension(4, false, r);
    EXPECT_EQ(r, EmptyRect);
    roads->AddEntity(Line(10, 10, 20, 20).get());
    selection.Add(roads, 1);
    roads->SetActive(false);
    selection.GetExtension(4, false, r);
    EXPECT_EQ(r, EmptyRect);
    selection.GetExtension(4, true, r);
    EXPECT_EQ(r, EmptyRect);
}

// ClearAndRepaint repaints exactly the grown box that GetExtension reported before clearing. When
// the box is empty, it skips the repaint.
TEST_F(SelectionTest, ClearAndRepaintRepaintsWhatWasSelected)
{
    selection.RepaintExtension();  // nothing selected: no repaint
    EXPECT_TRUE(view.repainted.empty());
    roads->AddEntity(Line(10, 10, 20, 20).get());
    selection.Add(roads, 1);
    TVyRect before;
    selection.GetExtension(4, false, before);
    selection.ClearAndRepaint();
    ASSERT_EQ(view.repainted.size(), 1u);
    EXPECT_EQ(view.repainted[0], before);
    EXPECT_EQ(selection.Count(), 0);
    selection.ClearAndRepaint();  // empty box: no repaint
    EXPECT_EQ(view.repainted.size(), 1u);
}

}  // namespace
