// BREAK, TRIM, EXTEND and FILLET with real input through the command line:
// the stored pieces and moved points, the one undo step restoring the
// picked record byte for byte, refusals (which change nothing and leave no
// undo step) and Esc.
#include <gtest/gtest.h>

#include <QTest>

#include <memory>
#include <vector>

#include "framework/model/core/VyVector.h"
#include "framework/model/edit/VyUndoPool.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/modify/VyBreakAction.h"
#include "framework/view/modify/VyExtendAction.h"
#include "framework/view/modify/VyFilletAction.h"
#include "framework/view/modify/VyTrimAction.h"
#include "framework/view/tests/support/VyViewTestMap.h"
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

// ---- TRIM

// The edge must be one selected record: none or two refuse at once and
// push nothing.
TEST(Trim, NeedsExactlyOneSelectedEdge)
{
    Scene s;
    const int32_t a = Scene::Add(s.lines, {{20, 100}, {380, 100}});
    const int32_t b = Scene::Add(s.lines, {{100, 40}, {100, 160}});
    struct Case {
        const char *Command;
        std::vector<int32_t> Selected;
        const char *Text;
    } cases[] = {
        {"TRIM", {}, "No cutting edge selected yet"},
        {"TRIM", {a, b}, "Supported only one cutting edge"},
        {"EXTEND", {}, "No extend edge selected yet"},
        {"EXTEND", {a, b}, "Supported only one extending edge"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Text);
        s.view->Selection().Clear();
        for (int32_t r : c.Selected) s.Select(s.lines, r);
        s.dialogs.Shown.clear();
        s.Type(c.Command);
        EXPECT_EQ(s.cmd->StackCount(), 0);
        ASSERT_EQ(s.dialogs.Shown.size(), 1u);
        EXPECT_EQ(s.dialogs.Shown[0].Text, c.Text);
        EXPECT_EQ(s.dialogs.Shown[0].Caption, "Error");
    }
    s.view->Selection().Clear();
    s.Select(s.lines, b);
    s.Type("TRIM");
    ASSERT_NE(dynamic_cast<TTrimAction *>(s.cmd->CurrentAction()), nullptr);
    EXPECT_EQ(s.Prompt(), "Select entity to trim");
}

// A line crossed twice by the edge, clicked between the crossings: the two
// outer pieces stay as two records with the line's identifier; one undo
// step brings the line back and removes them. The action stays for more
// picks; refusals leave no undo step.
TEST(Trim, ClickedMiddlePieceGoesAndUndoes)
{
    Scene s;
    const int32_t line = Scene::Add(s.lines, {{20, 100}, {380, 100}});
    const int32_t edge = Scene::Add(s.lines, {{100, 60}, {100, 140}, {300, 140}, {300, 60}});
    const int32_t id = s.lines->LoadEntityWithRecno(line)->ID();
    s.view->Repaint();
    s.view->WaitForPaint();
    const QByteArray before = TVyEditTestScene::Bytes(s.lines, line);
    s.Select(s.lines, edge);
    s.Type("TRIM");
    ASSERT_NE(dynamic_cast<TTrimAction *>(s.cmd->CurrentAction()), nullptr);

    // The edge itself, and a click on nothing: no change, no undo step.
    s.Click(200, 140);
    ASSERT_FALSE(s.status.empty());
    EXPECT_EQ(s.status.back(), "Cannot trim the cutting edge");
    s.Click(200, 20);
    EXPECT_FALSE(s.view->UndoPool().CanUndo());
    EXPECT_EQ(s.lines->GetRecordCount(), 2);

    s.Click(200, 100);
    EXPECT_EQ(s.cmd->StackCount(), 1);
    EXPECT_TRUE(Scene::Deleted(s.lines, line));
    ASSERT_EQ(s.lines->GetRecordCount(), 4);
    ExpectPoints(TVyEditTestScene::Points(s.lines, 3), {{20, 100}, {100, 100}}, "before");
    ExpectPoints(TVyEditTestScene::Points(s.lines, 4), {{300, 100}, {380, 100}}, "after");
    EXPECT_EQ(s.lines->LoadEntityWithRecno(3)->ID(), id);
    EXPECT_EQ(s.lines->LoadEntityWithRecno(4)->ID(), id);
    SaveScreenshot(s.window.grab().toImage(), "trim_middle.png");
    ASSERT_EQ(s.view->UndoPool().Journal().StepCount(), 1);
    s.view->UndoPool().Undo();
    EXPECT_EQ(TVyEditTestScene::Bytes(s.lines, line), before);
    EXPECT_TRUE(Scene::Deleted(s.lines, 3));
    EXPECT_TRUE(Scene::Deleted(s.lines, 4));

    s.Key(Qt::Key_Escape);
    EXPECT_EQ(s.cmd->StackCount(), 0);
}

// The cut itself: crossings in order along each segment; a crossing at a
// vertex cuts once.
TEST(TrimPieces, CutsAtEveryCrossingInOrder)
{
    TVyVector line, edge, corner;
    for (TVyPoint p : {TVyPoint{0, 0}, {10, 0}, {10, 10}}) line.AddPoint(p);
    for (TVyPoint p : {TVyPoint{8, -1}, {8, 1}, {2, 1}, {2, -1}}) edge.AddPoint(p);
    auto pieces = TrimPieces(line, edge);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].back().X, 2);
    EXPECT_EQ(pieces[1].back().X, 8);
    EXPECT_EQ(pieces[2].back().Y, 10);
    for (TVyPoint p : {TVyPoint{5, 5}, {15, -5}}) corner.AddPoint(p);
    pieces = TrimPieces(line, corner);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].size(), 2u);
    EXPECT_EQ(pieces[1].size(), 2u);
}

// ---- EXTEND

// Where an end moves: the nearest crossing strictly inside an edge
// segment and strictly beyond the end; an edge touching the end segment's
// line with its own end vertex is no candidate.
TEST(ExtendTarget, NearestCrossingBeyondTheEnd)
{
    TVyVector line;
    line.AddPoint({0, 0});
    line.AddPoint({10, 0});
    struct Case {
        const char *Name;
        std::vector<TVyPoint> Edge;
        bool AtStart;
        bool Found;
        double X;
    } cases[] = {
        {"beyond the end", {{20, -5}, {20, 5}}, false, true, 20},
        {"nearest of two", {{30, -5}, {30, 5}, {15, 5}, {15, -5}}, false, true, 15},
        {"before the start", {{-7, -5}, {-7, 5}}, true, true, -7},
        {"behind the end", {{-7, -5}, {-7, 5}}, false, false, 0},
        {"touching vertex", {{20, 0}, {20, 5}}, false, false, 0},
        {"parallel", {{20, 1}, {30, 1}}, false, false, 0},
    };
    for (const Case &c : cases) {
        TVyVector edge;
        for (const TVyPoint &p : c.Edge) edge.AddPoint(p);
        TVyPoint at{};
        EXPECT_EQ(ExtendTarget(line, c.AtStart, edge, at), c.Found) << c.Name;
        if (c.Found) {
            EXPECT_DOUBLE_EQ(at.X, c.X) << c.Name;
            EXPECT_DOUBLE_EQ(at.Y, 0) << c.Name;
        }
    }
}

// A click near a line's end moves that end onto the edge (one undo step
// restores the line); an inner segment is refused; an edge only touching
// the line's extension with its end vertex changes nothing.
TEST(Extend, MovesTheEndOntoTheEdge)
{
    Scene s;
    const int32_t line = Scene::Add(s.lines, {{20, 100}, {180, 100}});
    const int32_t edge = Scene::Add(s.lines, {{300, 40}, {300, 160}});
    const int32_t poly = Scene::Add(s.lines, {{20, 20}, {100, 20}, {180, 20}, {260, 20}});
    const int32_t touch = Scene::Add(s.lines, {{380, 100}, {380, 160}});
    s.view->Repaint();
    s.view->WaitForPaint();
    const QByteArray before = TVyEditTestScene::Bytes(s.lines, line);
    s.Select(s.lines, edge);
    s.Type("EXTEND");
    ASSERT_NE(dynamic_cast<TExtendAction *>(s.cmd->CurrentAction()), nullptr);
    EXPECT_EQ(s.Prompt(), "Select entity to extend");

    s.Click(140, 20);
    ASSERT_FALSE(s.status.empty());
    EXPECT_EQ(s.status.back(), "Cannot extend this segment");
    EXPECT_FALSE(s.view->UndoPool().CanUndo());

    s.Click(160, 100);
    ExpectPoints(TVyEditTestScene::Points(s.lines, line), {{20, 100}, {300, 100}}, "extended");
    EXPECT_EQ(s.lines->GetRecordCount(), 4);
    ASSERT_EQ(s.view->UndoPool().Journal().StepCount(), 1);
    s.view->UndoPool().Undo();
    EXPECT_EQ(TVyEditTestScene::Bytes(s.lines, line), before);
    s.Key(Qt::Key_Escape);
    EXPECT_EQ(s.cmd->StackCount(), 0);

    // Extended towards the touching edge: it is no candidate.
    s.view->Selection().Clear();
    s.Select(s.lines, touch);
    s.Type("EXTEND");
    s.Click(160, 100);
    EXPECT_EQ(TVyEditTestScene::Bytes(s.lines, line), before);
    EXPECT_FALSE(s.view->UndoPool().CanUndo());
    (void)poly;
}

// ---- FILLET

// The new points: the corner between the two picks becomes the arc.
TEST(FilletPoints, ArcReplacesTheCorner)
{
    TVyVector square, arc;
    for (TVyPoint p : {TVyPoint{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}) square.AddPoint(p);
    for (TVyPoint p : {TVyPoint{5, 0}, {9, 1}, {10, 5}}) arc.AddPoint(p);
    // On segments 0 and 1: the corner (10, 0) goes.
    auto got = FilletPoints(square, 0, 1, -1, arc);
    ASSERT_EQ(got.size(), 7u);
    EXPECT_EQ(got[0].X, 0);
    EXPECT_EQ(got[1].X, 5);
    EXPECT_EQ(got[4].Y, 10);
    // The second pick on vertex 2: the points after it follow the arc.
    got = FilletPoints(square, 0, 1, 2, arc);
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[4].X, 0);
    EXPECT_EQ(got[4].Y, 10);
}

// A polygon's corner picked on its two segments and filleted through a
// third click: the corner vertex is replaced by the arc's 15 points, in
// one undo step; segments 1 and 3 are not contiguous.
TEST(Fillet, PolygonCornerBecomesAnArc)
{
    Scene s;
    AddPolygon(*s.lines, {{40, 40}, {160, 40}, {160, 160}, {40, 160}, {40, 40}}, 0x00FF00);
    const int32_t poly = s.lines->GetRecordCount();
    const int32_t zig =
        Scene::Add(s.lines, {{260, 40}, {300, 40}, {300, 140}, {360, 140}, {360, 40}});
    s.view->Repaint();
    s.view->WaitForPaint();
    const QByteArray before = TVyEditTestScene::Bytes(s.lines, poly);

    s.Type("FILLET");
    auto *action = dynamic_cast<TFilletAction *>(s.cmd->CurrentAction());
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(s.Prompt(), "Select first point of entity");
    s.Click(300, 90);
    s.Click(360, 90);
    ASSERT_FALSE(s.status.empty());
    EXPECT_EQ(s.status.back(), "No contiguous segments picked");
    EXPECT_FALSE(action->ArcPending);
    s.Key(Qt::Key_Escape);
    EXPECT_EQ(s.cmd->StackCount(), 0);
    EXPECT_FALSE(s.view->UndoPool().CanUndo());

    s.Type("FILLET");
    action = dynamic_cast<TFilletAction *>(s.cmd->CurrentAction());
    ASSERT_NE(action, nullptr);
    s.Click(100, 40);
    EXPECT_EQ(s.Prompt(), "Select second point");
    s.Click(160, 100);
    EXPECT_TRUE(action->ArcPending);
    s.MoveTo(142, 58);
    SaveScreenshot(s.window.grab().toImage(), "fillet_pending.png");
    s.Click(142, 58);
    EXPECT_EQ(s.cmd->StackCount(), 0);
    const PointList got = TVyEditTestScene::Points(s.lines, poly);
    ASSERT_EQ(got.size(), 5u - 1u + 15u);
    EXPECT_NEAR(got[1].X, 100, 1.5);
    EXPECT_NEAR(got[1].Y, 40, 1.5);
    EXPECT_NEAR(got[15].X, 160, 1.5);
    EXPECT_NEAR(got[15].Y, 100, 1.5);
    for (const TVyPoint &p : got) EXPECT_FALSE(p.X == 160 && p.Y == 40);
    ASSERT_EQ(s.view->UndoPool().Journal().StepCount(), 1);
    s.view->UndoPool().Undo();
    EXPECT_EQ(TVyEditTestScene::Bytes(s.lines, poly), before);
    (void)zig;
}
