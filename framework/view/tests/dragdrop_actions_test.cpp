// Drag and drop, drop selection and markers with real mouse input: the
// stored move with its undo step and events, stacked picks, copies dropped
// at clicked points, markers among the view's temporary drawings.
#include <gtest/gtest.h>

#include <QTest>

#include <cmath>
#include <memory>

#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/edit/VyUndoPool.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyPlace.h"
#include "framework/model/symbols/VySymbols.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/editing/VyAddMarkerAction.h"
#include "framework/view/editing/VyDragDropAction.h"
#include "framework/view/tests/support/VyEditTestScene.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

TVyPoint CentreOf(TVyBaseLayer *layer, int32_t recno)
{
    std::unique_ptr<TVyEntity> e = layer->LoadEntityWithRecno(recno);
    return e ? e->Centroid() : InvalidPoint;
}

}  // namespace

// A click picks the square, a click on its move handle (its centre) starts
// the drag, the next click stores the square there: one undo step, the
// map's events around it. A refused OnBeforeDragDrop stores nothing.
TEST(DragDrop, MovesTheEntityWithUndoAndEvents)
{
    TVyEditTestScene s;
    s.view->SetBorderStyle(bsSingle);
    s.view->SetScrollBars(ssBoth);
    s.view->SetViewTo({-20, -20, 420, 340});
    s.view->WaitForPaint();
    s.Select(s.base, 2);
    const QByteArray before = TVyEditTestScene::Bytes(s.base, 6);
    std::vector<QString> events;
    s.gis.OnBeforeDragDrop = [&](void *, TVyBaseLayer *layer, int32_t recno, bool &accept) {
        EXPECT_EQ(layer, s.base);
        EXPECT_TRUE(accept);
        events.push_back(QStringLiteral("before %1").arg(recno));
    };
    s.gis.OnAfterDragDrop = [&](void *, TVyBaseLayer *, int32_t recno) {
        events.push_back(QStringLiteral("after %1").arg(recno));
    };
    s.Type("DRAG&DROP");
    ASSERT_EQ(s.cmd->StackCount(), 1);
    auto *action = dynamic_cast<TDragDropAction *>(s.cmd->CurrentAction());
    ASSERT_NE(action, nullptr);
    // The selection is cleared when the action starts.
    EXPECT_EQ(s.view->Selection().NumSelected(), 0);
    EXPECT_EQ(s.Prompt(), "Select an entity to drag & drop");
    s.Click(110, 110);
    ASSERT_TRUE(action->Picked);
    EXPECT_EQ(action->PickedRecno, 6);
    EXPECT_EQ(s.Prompt(), "Drag from control point");
    EXPECT_FALSE(action->Dragging);
    s.Click(140, 140);
    ASSERT_TRUE(action->Dragging);
    EXPECT_EQ(s.Prompt(), "Move to point (Hold down ALT key to change rotate origin):");
    s.MoveTo(140, 200);
    s.MoveTo(140, 240);
    SaveScreenshot(s.window.grab().toImage(), "dragdrop_dragging.png");
    s.Click(140, 240);
    EXPECT_FALSE(action->Dragging);
    EXPECT_TRUE(action->Picked);
    EXPECT_EQ(s.Prompt(), "Drag from control point");
    const TVyPoint c = CentreOf(s.base, 6);
    EXPECT_NEAR(c.X, 140, 2);
    EXPECT_NEAR(c.Y, 240, 2);
    EXPECT_EQ(events, (std::vector<QString>{"before 6", "after 6"}));
    ASSERT_EQ(s.view->UndoPool().Journal().StepCount(), 1);
    SaveScreenshot(s.window.grab().toImage(), "dragdrop_dropped.png");

    // Refused: the record stays, no step is added.
    const QByteArray moved = TVyEditTestScene::Bytes(s.base, 6);
    s.gis.OnBeforeDragDrop = [&](void *, TVyBaseLayer *, int32_t, bool &accept) { accept = false; };
    s.Click(c.X, c.Y);
    ASSERT_TRUE(action->Dragging);
    s.Click(300, 100);
    EXPECT_EQ(TVyEditTestScene::Bytes(s.base, 6), moved);
    EXPECT_EQ(s.view->UndoPool().Journal().StepCount(), 1);

    // Esc ends a drag first, then the action.
    s.Click(c.X, c.Y);
    ASSERT_TRUE(action->Dragging);
    s.Key(Qt::Key_Escape);
    EXPECT_EQ(s.cmd->StackCount(), 1);
    EXPECT_FALSE(action->Dragging);
    s.Key(Qt::Key_Escape);
    EXPECT_EQ(s.cmd->StackCount(), 0);

    s.view->UndoPool().Undo();
    EXPECT_EQ(TVyEditTestScene::Bytes(s.base, 6), before);
}

// Two entities stacked under the pointer: two clicks away from the move
// handle pick one, then the other; a locked layer's entity is dragged in
// rubber only.
TEST(DragDrop, StackedPicksAndLockedLayer)
{
    TVyEditTestScene s;
    s.view->StackedSelect = true;
    s.Type("DRAG&DROP");
    auto *action = dynamic_cast<TDragDropAction *>(s.cmd->CurrentAction());
    ASSERT_NE(action, nullptr);
    // The locked square (200..240) lies inside BASE's square 11 (200..280).
    s.Click(210, 210);
    ASSERT_TRUE(action->Picked);
    TVyBaseLayer *first = action->PickedLayer;
    const int32_t firstRecno = action->PickedRecno;
    s.Click(210, 210);
    ASSERT_TRUE(action->Picked);
    EXPECT_TRUE(action->PickedLayer != first || action->PickedRecno != firstRecno);
    const bool lockedIsFirst = first == s.locked;
    // Pick the locked one and drag it: nothing is stored.
    if (action->PickedLayer != s.locked) s.Click(210, 210);
    ASSERT_EQ(action->PickedLayer, s.locked) << lockedIsFirst;
    const QByteArray before = TVyEditTestScene::Bytes(s.locked, 1);
    s.Click(220, 220);
    ASSERT_TRUE(action->Dragging);
    s.Click(300, 300);
    EXPECT_EQ(TVyEditTestScene::Bytes(s.locked, 1), before);
    EXPECT_FALSE(s.view->UndoPool().CanUndo());
    // A click away from everything drops the pick.
    s.Click(-10, 330);
    EXPECT_FALSE(action->Picked);
}

// DROP stamps copies of the two selected squares centred on each click,
// with DropRepeat 1; Esc ends it; an empty selection does not start.
TEST(DropSelection, StampsCopiesAtClickedPoints)
{
    TVyEditTestScene s;
    s.Select(s.base, 1);
    s.Select(s.base, 2);
    const int32_t records = s.base->GetRecordCount();
    s.view->DropRepeat = 1;
    s.Type("DROP");
    ASSERT_EQ(s.cmd->StackCount(), 1);
    EXPECT_EQ(s.Prompt(), "Please click the point");
    s.MoveTo(200, 300);
    SaveScreenshot(s.window.grab().toImage(), "drop_preview.png");
    s.Click(200, 300);
    ASSERT_EQ(s.base->GetRecordCount(), records + 2);
    // The pair's centre (90, 40) lands on the click.
    const TVyPoint a = CentreOf(s.base, records + 1), b = CentreOf(s.base, records + 2);
    EXPECT_NEAR((a.X + b.X) / 2, 200, 2);
    EXPECT_NEAR((a.Y + b.Y) / 2, 300, 2);
    EXPECT_NEAR(std::abs(b.X - a.X), 100, 1e-9);
    s.Click(100, 200);
    ASSERT_EQ(s.base->GetRecordCount(), records + 4);
    const TVyPoint c = CentreOf(s.base, records + 3), d = CentreOf(s.base, records + 4);
    EXPECT_NEAR((c.X + d.X) / 2, 100, 2);
    EXPECT_NEAR((c.Y + d.Y) / 2, 200, 2);
    EXPECT_EQ(s.cmd->StackCount(), 1);
    s.Key(Qt::Key_Escape);
    EXPECT_EQ(s.cmd->StackCount(), 0);

    s.view->Selection().Clear();
    s.dialogs.Shown.clear();
    s.Type("DROP");
    EXPECT_EQ(s.cmd->StackCount(), 0);
    ASSERT_EQ(s.dialogs.Shown.size(), 1u);
    EXPECT_EQ(s.dialogs.Shown[0].Text, "No entities selected !");
    EXPECT_EQ(s.base->GetRecordCount(), records + 4);
}

// MARKER puts the view's marker symbol at each click among the view's
// temporary drawings; no layer gets a record, and clearing the temporary
// drawings takes them away.
TEST(Marker, PlacesTemporaryMarkers)
{
    CreateGlobalSymbols();
    TVyEditTestScene s;
    s.gis.LoadSymbolsFile(QStringLiteral(USTRAVI_SOURCE_DIR "/resources/symbols/symbols.vs2"));
    ASSERT_GT(GlobalSymbols()->Count(), 2);
    s.view->SymbolMarker = 2;
    const int32_t records = s.base->GetRecordCount();
    s.Type("MARKER");
    ASSERT_EQ(s.cmd->StackCount(), 1);
    EXPECT_EQ(s.Prompt(), "Please click the point");
    auto *action = dynamic_cast<TAddMarkerAction *>(s.cmd->CurrentAction());
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->Marker().SymbolTool()->Index, 2);
    s.Click(300, 40);
    s.Click(60, 300);
    ASSERT_EQ(s.view->TemporaryEntities().Count(), 2);
    const TVyPoint p = s.view->TemporaryEntities().Items(0)->Points()[0];
    EXPECT_NEAR(p.X, 300, 2);
    EXPECT_NEAR(p.Y, 40, 2);
    EXPECT_EQ(static_cast<TVyPlace *>(s.view->TemporaryEntities().Items(1))->SymbolTool()->Index,
              2);
    EXPECT_EQ(s.base->GetRecordCount(), records);
    EXPECT_EQ(s.locked->GetRecordCount(), 1);
    SaveScreenshot(s.window.grab().toImage(), "markers.png");
    // The rubber marker follows the pointer.
    s.MoveTo(200, 320);
    EXPECT_NEAR(action->Marker().Points()[0].X, 200, 2);
    EXPECT_TRUE(action->MarkerShown());
    SaveScreenshot(s.window.grab().toImage(), "marker_rubber.png");
    s.Key(Qt::Key_Escape);
    EXPECT_EQ(s.cmd->StackCount(), 0);
    s.view->ClearTemporaryEntities();
    EXPECT_EQ(s.view->TemporaryEntities().Count(), 0);
    FreeGlobalSymbols();
}
