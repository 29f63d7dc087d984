// BREAK with real input through the command line: the stored pieces of
// lines and polylines, the undo step restoring the picked record byte for
// byte, refusals (locked layer, closed entity, another entity) and Esc.
#include <gtest/gtest.h>

#include <QTest>

#include <memory>
#include <vector>

#include "framework/model/core/VyVector.h"
#include "framework/model/edit/VyUndoPool.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/view/command/VyCmdLine.h"
#include "framework/view/modify/VyBreakAction.h"
#include "framework/view/tests/support/VyEditTestScene.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

using PointList = std::vector<TVyPoint>;

// The edit scene with BASE hidden and a layer LINES on top holding the
// polylines under test.
struct Scene : TVyEditTestScene {
    Scene()
    {
        base->LayerInfo()->SetVisible(false);
        lines = gis.AddLayer("LINES");
        gis.SetCurrentLayerByName("LINES");
        view->Repaint();
        view->WaitForPaint();
    }
    static int32_t Add(TVyLayer *layer, const PointList &pts)
    {
        TVyPolyLine line(2, true);
        line.Points().SetCount(0);
        for (const TVyPoint &p : pts) line.Points().AddPoint(p);
        line.UpdateExtension();
        return layer->AddEntity(&line);
    }
    static bool Deleted(TVyLayer *l, int32_t r) { return l->ReadSlot(r).Deleted != 0; }
    TVyLayer *lines = nullptr;
};

void ExpectPoints(const PointList &got, const PointList &want, const char *what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    // Clicks land on whole pixels: a break point lies within a pixel of
    // the clicked point, on the segment's line.
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].X, want[i].X, 1.5) << what << " point " << i;
        EXPECT_NEAR(got[i].Y, want[i].Y, 1.5) << what << " point " << i;
    }
}

}  // namespace

// The cut itself, on exact points: the removed part is the one between
// the two break points whatever their order.
TEST(BreakPieces, CutsAroundTheRemovedPart)
{
    TVyVector v;
    for (TVyPoint p : {TVyPoint{0, 0}, {10, 0}, {30, 0}, {30, 20}}) v.AddPoint(p);
    struct Case {
        TVyPoint B1;
        int S1;
        TVyPoint B2;
        int S2;
        std::vector<PointList> Want;
    } cases[] = {
        {{15, 0}, 1, {25, 0}, 1, {{{0, 0}, {10, 0}, {15, 0}}, {{25, 0}, {30, 0}, {30, 20}}}},
        {{25, 0}, 1, {15, 0}, 1, {{{0, 0}, {10, 0}, {15, 0}}, {{25, 0}, {30, 0}, {30, 20}}}},
        {{5, 0}, 0, {30, 5}, 2, {{{0, 0}, {5, 0}}, {{30, 5}, {30, 20}}}},
        {{30, 5}, 2, {5, 0}, 0, {{{0, 0}, {5, 0}}, {{30, 5}, {30, 20}}}},
        // A break at the start vertex leaves no piece before it.
        {{0, 0}, 0, {10, 0}, 1, {{{10, 0}, {30, 0}, {30, 20}}}},
    };
    for (const Case &c : cases) {
        const auto got = BreakPieces(v, c.B1, c.S1, c.B2, c.S2);
        ASSERT_EQ(got.size(), c.Want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i].size(), c.Want[i].size());
            for (size_t k = 0; k < got[i].size(); ++k) {
                EXPECT_EQ(got[i][k].X, c.Want[i][k].X);
                EXPECT_EQ(got[i][k].Y, c.Want[i][k].Y);
            }
        }
    }
}

// Two clicks on a stored line or polyline: two new records with the
// pieces, the picked record deleted; one undo step brings the picked
// record back byte for byte and deletes the pieces.
TEST(Break, StoresPiecesAndUndoes)
{
    const PointList poly{{20, 40}, {120, 40}, {320, 40}, {320, 160}};
    const PointList line{{20, 300}, {380, 300}};
    struct Case {
        const char *Name;
        PointList Entity;
        TVyPoint Click1, Click2;
        std::vector<PointList> Want;
    } cases[] = {
        {"same segment",
         poly,
         {160, 40},
         {260, 40},
         {{{20, 40}, {120, 40}, {160, 40}}, {{260, 40}, {320, 40}, {320, 160}}}},
        {"second before first",
         poly,
         {260, 40},
         {160, 40},
         {{{20, 40}, {120, 40}, {160, 40}}, {{260, 40}, {320, 40}, {320, 160}}}},
        {"across segments",
         poly,
         {60, 40},
         {320, 100},
         {{{20, 40}, {60, 40}}, {{320, 100}, {320, 160}}}},
        {"two-point line",
         line,
         {100, 300},
         {200, 300},
         {{{20, 300}, {100, 300}}, {{200, 300}, {380, 300}}}},
    };
    for (const Case &c : cases) {
        Scene s;
        const int32_t recno = Scene::Add(s.lines, c.Entity);
        s.view->Repaint();
        s.view->WaitForPaint();
        const QByteArray before = TVyEditTestScene::Bytes(s.lines, recno);
        s.Type("BREAK");
        auto *action = dynamic_cast<TBreakAction *>(s.cmd->CurrentAction());
        ASSERT_NE(action, nullptr) << c.Name;
        EXPECT_EQ(s.Prompt(), "Select first point of entity");
        s.Click(c.Click1.X, c.Click1.Y);
        EXPECT_EQ(action->PickCount, 1) << c.Name;
        EXPECT_EQ(s.Prompt(), "Select second point");
        EXPECT_TRUE(s.view->Selection().IsSelected(s.lines, recno));
        s.Click(c.Click2.X, c.Click2.Y);
        EXPECT_EQ(s.cmd->StackCount(), 0) << c.Name;
        EXPECT_TRUE(Scene::Deleted(s.lines, recno)) << c.Name;
        ASSERT_EQ(s.lines->GetRecordCount(), recno + int32_t(c.Want.size())) << c.Name;
        for (size_t i = 0; i < c.Want.size(); ++i)
            ExpectPoints(TVyEditTestScene::Points(s.lines, recno + 1 + int32_t(i)), c.Want[i],
                         c.Name);
        if (std::string(c.Name) == "same segment")
            SaveScreenshot(s.window.grab().toImage(), "break_polyline.png");
        ASSERT_EQ(s.view->UndoPool().Journal().StepCount(), 1);
        s.view->UndoPool().Undo();
        EXPECT_FALSE(Scene::Deleted(s.lines, recno)) << c.Name;
        EXPECT_EQ(TVyEditTestScene::Bytes(s.lines, recno), before) << c.Name;
        for (size_t i = 0; i < c.Want.size(); ++i)
            EXPECT_TRUE(Scene::Deleted(s.lines, recno + 1 + int32_t(i))) << c.Name;
    }
}

// Refusals change nothing: a locked layer's line, a closed square, a
// second pick on another entity; Esc ends the action after one pick.
TEST(Break, RefusalsAndEsc)
{
    Scene s;
    const int32_t a = Scene::Add(s.lines, {{20, 40}, {380, 40}});
    const int32_t b = Scene::Add(s.lines, {{20, 120}, {380, 120}});
    TVyLayer *frozen = s.gis.AddLayer("FROZEN");
    const int32_t f = Scene::Add(frozen, {{20, 300}, {380, 300}});
    frozen->LayerInfo()->SetLocked(true);
    s.view->Repaint();
    s.view->WaitForPaint();
    const QByteArray frozenBytes = TVyEditTestScene::Bytes(frozen, f);

    s.Type("BREAK");
    auto *action = dynamic_cast<TBreakAction *>(s.cmd->CurrentAction());
    ASSERT_NE(action, nullptr);
    s.Click(100, 300);
    EXPECT_EQ(action->PickCount, 0);
    ASSERT_FALSE(s.status.empty());
    EXPECT_EQ(s.status.back(), "Cannot break this entity");
    // The locked square of LOCKED is closed.
    s.Click(240, 220);
    EXPECT_EQ(action->PickCount, 0);
    EXPECT_EQ(s.status.back(), "Cannot break this entity");
    EXPECT_EQ(TVyEditTestScene::Bytes(frozen, f), frozenBytes);

    s.Click(100, 40);
    EXPECT_EQ(action->PickCount, 1);
    s.Click(200, 120);
    ASSERT_FALSE(s.dialogs.Shown.empty());
    EXPECT_EQ(s.dialogs.Shown.back().Text, "You must pick on same entity");
    EXPECT_EQ(s.dialogs.Shown.back().Caption, "Error");
    EXPECT_EQ(s.cmd->StackCount(), 0);
    EXPECT_FALSE(Scene::Deleted(s.lines, a));
    EXPECT_FALSE(Scene::Deleted(s.lines, b));
    EXPECT_EQ(s.lines->GetRecordCount(), 2);
    EXPECT_FALSE(s.view->UndoPool().CanUndo());

    s.Type("BREAK");
    ASSERT_EQ(s.cmd->StackCount(), 1);
    s.Click(100, 40);
    s.Key(Qt::Key_Escape);
    EXPECT_EQ(s.cmd->StackCount(), 0);
    EXPECT_EQ(s.lines->GetRecordCount(), 2);
    EXPECT_FALSE(s.view->UndoPool().CanUndo());
}
