// The reshape action with real input through the command line: picking,
// dragging a vertex, a segment (the closing one of a polygon), several
// selected vertices and the rotate handle, frames that toggle vertices,
// the popup commands (vertices inserted and deleted, curves and their
// tangent type), undo byte for byte, a locked layer left untouched, the
// arrow keys and Esc at every stage.
#include <algorithm>
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/edit/VyUndoPool.h"
#include "framework/model/entities/VyBezierPointList.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/view/accudraw/VyAccuDraw.h"
#include "framework/view/actions/VyDefaultActionInstall.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/reshape/VyReshapeEntityAction.h"
#include "framework/view/snapping/VyAccuSnap.h"
#include "framework/view/tests/support/VyCmdLineWindow.h"
#include "framework/view/tests/support/VyViewTestMap.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

struct AppGuard {
    AppGuard() { EnsureWidgetTestApp(); }
};

// SHAPES: record 1 the square (100,100)-(200,200) (stored as a ring of
// five points, the first repeated last), record 2 the polyline (40,250) (150,250) (260,290);
// LOCKED: a locked square (250,40)-(330,120). About one world unit per
// pixel.
struct Scene {
    explicit Scene(bool framed = false)
    {
        shapes = gis.AddLayer("SHAPES");
        AddPolygon(*shapes, {{100, 100}, {200, 100}, {200, 200}, {100, 200}}, 0xC0FFC0);
        AddPolyline(*shapes, {{40, 250}, {150, 250}, {260, 290}}, 0xFF0000);
        locked = gis.AddLayer("LOCKED");
        AddPolygon(*locked, {{250, 40}, {330, 40}, {330, 120}, {250, 120}}, 0xC0C0FF);
        locked->LayerInfo()->SetLocked(true);
        gis.UpdateExtension();
        LayViewAboveCmdLine(window, &gis, view, cmd, framed);
        InstallTheDefaultAction();
        EXPECT_TRUE(ShowEditingWindow(window, *view, *cmd, {440, 364}, {-20, -20, 420, 320}));
        cmd->SetDefaultAction(nullptr);
    }
    ~Scene() { SetDefaultActionFactory({}); }
    QPoint At(double x, double y) const
    {
        const TPoint d = view->Grapher().WorldToScreen({x, y});
        return QPoint(d.X, d.Y) + view->ClientRect().topLeft();
    }
    // The world point a click at (x, y) lands on.
    TVyPoint Landed(double x, double y) const
    {
        const TPoint d = view->Grapher().WorldToScreen({x, y});
        return view->Grapher().ScreenToWorld(d);
    }
    void Move(double x, double y) { QTest::mouseMove(view, At(x, y)); }
    void Click(double x, double y, Qt::KeyboardModifiers m = {})
    {
        QTest::mouseMove(view, At(x, y));
        QTest::mouseClick(view, Qt::LeftButton, m, At(x, y));
        view->WaitForPaint();
    }
    void Key(Qt::Key k, Qt::KeyboardModifiers m = {})
    {
        QTest::keyClick(view, k, m);
        view->WaitForPaint();
    }
    TReshapeEntityAction *Start()
    {
        cmd->Edit()->setFocus();
        QTest::keyClicks(cmd->Edit(), QStringLiteral("RESHAPE"));
        QTest::keyClick(cmd->Edit(), Qt::Key_Return);
        view->setFocus();
        return dynamic_cast<TReshapeEntityAction *>(cmd->CurrentAction());
    }
    // Runs a popup command with the pointer at (x, y).
    void Popup(TReshapeEntityAction *a, const QString &caption, double x, double y)
    {
        Move(x, y);
        QList<QAction *> items = a->PopupMenu()->actions();
        for (QAction *item : a->PopupMenu()->actions())
            if (item->menu()) items += item->menu()->actions();
        for (QAction *item : items)
            if (item->text() == caption) {
                item->trigger();
                view->WaitForPaint();
                return;
            }
        ADD_FAILURE() << "no item " << caption.toStdString();
    }
    static QByteArray Bytes(TVyBaseLayer *layer, int32_t recno)
    {
        std::unique_ptr<TVyEntity> e = layer->LoadEntityWithRecno(recno);
        if (!e) return {};
        TVyMemoryStream m;
        e->SaveToStream(m);
        return m.ToByteArray();
    }
    TVyPointArray Points(TVyBaseLayer *layer, int32_t recno) const
    {
        return layer->LoadEntityWithRecno(recno)->Points().ToArray();
    }

    AppGuard app;
    TVyRecordingDialogs dialogs;
    TVyDialogsScope dialogsScope{dialogs};
    TVyNativeTestGIS gis;
    QWidget window;
    TVyLayer *shapes = nullptr;
    TVyLayer *locked = nullptr;
    TVyDrawBox *view = nullptr;
    TVyCmdLine *cmd = nullptr;
};

void ExpectPoint(const TVyPoint &p, const TVyPoint &want, const char *what)
{
    EXPECT_DOUBLE_EQ(p.X, want.X) << what;
    EXPECT_DOUBLE_EQ(p.Y, want.Y) << what;
}

}  // namespace

TEST(Reshape, DragsAVertexAndUndoesItByteForByte)
{
    for (bool framed : {false, true}) {
        SCOPED_TRACE(framed ? "framed view" : "plain view");
        Scene s(framed);
        const QByteArray before = Scene::Bytes(s.shapes, 1);
        TReshapeEntityAction *a = s.Start();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->Caption, QStringLiteral("Select entity to reshape. Hold down SHIFT to "
                                             "accumulate, CTRL to select in frame"));
        s.Click(150, 101);
        ASSERT_TRUE(a->EntitySelected());
        EXPECT_EQ(a->Layer(), s.shapes);
        EXPECT_EQ(a->Recno(), 1);
        EXPECT_EQ(a->Caption, QStringLiteral("Select vertex to modify"));

        s.Click(201, 199);
        ASSERT_TRUE(a->Moving());
        EXPECT_EQ(a->CurrentIndex(), 2);
        EXPECT_EQ(a->Caption,
                  QStringLiteral("Move to point (Hold down ALT key to change rotate origin):"));
        s.Move(215, 215);
        s.Move(230, 240);
        // Nothing is stored while dragging.
        EXPECT_EQ(Scene::Bytes(s.shapes, 1), before);
        const QImage shot = s.view->grab().toImage();
        SaveScreenshot(shot, framed ? "reshape_drag_framed.png" : "reshape_drag.png");
        s.Click(230, 240);
        EXPECT_FALSE(a->Moving());
        const TVyPointArray after = s.Points(s.shapes, 1);
        ASSERT_EQ(after.size(), 5u);
        ExpectPoint(after[2], s.Landed(230, 240), "dragged vertex");
        ExpectPoint(after[0], {100, 100}, "vertex 0");
        ExpectPoint(after[1], {200, 100}, "vertex 1");
        ExpectPoint(after[3], {100, 200}, "vertex 3");
        ExpectPoint(after[4], {100, 100}, "closing point");

        // Undo restores the record exactly; the redo journal holds the
        // reshaped state it overwrote.
        ASSERT_TRUE(s.view->UndoPool().CanUndo());
        const QByteArray reshaped = Scene::Bytes(s.shapes, 1);
        s.view->UndoPool().Undo();
        EXPECT_EQ(Scene::Bytes(s.shapes, 1), before);
        EXPECT_EQ(s.view->RedoPool().Journal().StepCount(), 1);
        EXPECT_NE(reshaped, before);
    }
}

TEST(Reshape, SegmentDragMovesTheClosingSegmentParallel)
{
    Scene s;
    TReshapeEntityAction *a = s.Start();
    s.Click(150, 101);
    ASSERT_TRUE(a->EntitySelected());
    // The left edge closes the ring: from point 3 to the repeated point 4.
    s.Click(101, 150);
    ASSERT_TRUE(a->Moving());
    EXPECT_TRUE(a->MovingSegment());
    EXPECT_EQ(a->CurrentIndex(), -1);
    // The foot of the click on the edge x = 100.
    const TVyPoint foot{100, a->ClickPoint().Y};
    s.Move(80, 160);
    s.Click(70, 170);
    const TVyPoint to = a->ClickPoint();
    const double dx = to.X - foot.X, dy = to.Y - foot.Y;
    const TVyPointArray p = s.Points(s.shapes, 1);
    ASSERT_EQ(p.size(), 5u);
    // The edge moves by the offset from the foot to the last click, staying
    // parallel and as long; the ring stays closed.
    for (int i : {0, 4}) {
        EXPECT_NEAR(p[size_t(i)].X, 100 + dx, 1e-9) << i;
        EXPECT_NEAR(p[size_t(i)].Y, 100 + dy, 1e-9) << i;
    }
    EXPECT_NEAR(p[3].X, 100 + dx, 1e-9);
    EXPECT_NEAR(p[3].Y, 200 + dy, 1e-9);
    ExpectPoint(p[1], {200, 100}, "point 1");
    ExpectPoint(p[2], {200, 200}, "point 2");
}

TEST(Reshape, ShiftAccumulatesFramesToggleAndSelectedVerticesMoveTogether)
{
    Scene s;
    TReshapeEntityAction *a = s.Start();
    s.Click(150, 101);
    // A frame over the bottom edge selects vertices 0 and 1 ...
    s.Click(90, 90, Qt::ControlModifier);
    EXPECT_TRUE(a->FrameSelecting());
    EXPECT_EQ(a->Caption, QStringLiteral("other corner"));
    s.Move(180, 105);
    s.Click(210, 110);
    EXPECT_FALSE(a->FrameSelecting());
    EXPECT_EQ(a->SelectedPoints().Values(), (std::vector<int32_t>{0, 1}));
    // ... and the same frame again deselects them.
    s.Click(90, 90, Qt::ControlModifier);
    s.Click(210, 110);
    EXPECT_EQ(a->SelectedPoints().Count(), 0);

    // SHIFT adds without dragging.
    s.Click(100, 200, Qt::ShiftModifier);
    s.Click(200, 200, Qt::ShiftModifier);
    EXPECT_FALSE(a->Moving());
    EXPECT_EQ(a->SelectedPoints().Values(), (std::vector<int32_t>{3, 2}));
    // A click on a selected vertex drags the whole selection.
    s.Click(200, 200);
    ASSERT_TRUE(a->Moving());
    s.Move(200, 230);
    s.Click(200, 240);
    // Both move by the dragged vertex's offset to the click.
    const double dx = a->ClickPoint().X - 200, dy = a->ClickPoint().Y - 200;
    const TVyPointArray p = s.Points(s.shapes, 1);
    ExpectPoint(p[2], {200 + dx, 200 + dy}, "point 2");
    ExpectPoint(p[3], {100 + dx, 200 + dy}, "point 3");
    ExpectPoint(p[0], {100, 100}, "point 0");
    // A click on an unselected vertex drags it alone.
    s.Click(100, 100);
    EXPECT_EQ(a->SelectedPoints().Values(), (std::vector<int32_t>{0}));
    s.Click(90, 90);
    const TVyPointArray q = s.Points(s.shapes, 1);
    ExpectPoint(q[0], a->ClickPoint(), "point 0 moved");
    ExpectPoint(q[4], a->ClickPoint(), "closing point moved with it");
    ExpectPoint(q[3], {100 + dx, 200 + dy}, "point 3 stays");
}

TEST(Reshape, RotateHandleWithCtrlTurnsInStepsOf22_5Degrees)
{
    Scene s;
    TReshapeEntityAction *a = s.Start();
    s.Click(150, 101);
    std::unique_ptr<TVyEntity> e = s.shapes->LoadEntityWithRecno(1);
    std::unique_ptr<TVyVector> c = e->GetControlPoints(&s.view->Grapher());
    int rotate = -1, move = -1;
    for (int i = 0; i < c->Count(); ++i) {
        if (e->GetControlPointType(i) == cptRotate) rotate = i;
        if (e->GetControlPointType(i) == cptMove) move = i;
    }
    ASSERT_GE(rotate, 0);
    ASSERT_GE(move, 0);
    const TVyPoint r = (*c)[rotate], m = (*c)[move];
    s.Click(r.X, r.Y);
    ASSERT_TRUE(a->Moving());
    EXPECT_EQ(a->CurrentIndex(), rotate);
    // 50 degrees away from the handle's own direction.
    const double start = Angle2D(m, r);
    const double radius = Dist2D(m, r);
    const double target = start + 50 * M_PI / 180;
    const TVyPoint t{m.X + radius * std::cos(target), m.Y + radius * std::sin(target)};
    s.Move(t.X, t.Y);
    s.Click(t.X, t.Y, Qt::ControlModifier);
    const TVyPointArray p = s.Points(s.shapes, 1);
    // The square turned about its centre by a multiple of 22.5 degrees.
    const double edge = Angle2D(p[0], p[1]) * 180 / M_PI;
    const double steps = edge / 22.5;
    EXPECT_NEAR(steps, std::round(steps), 1e-6) << edge;
    EXPECT_NEAR(Dist2D(p[0], p[1]), 100, 1e-6);
    EXPECT_NEAR((p[0].X + p[2].X) / 2, 150, 1e-6);
}

TEST(Reshape, PopupInsertsAndDeletesVerticesWithUndo)
{
    Scene s;
    const QByteArray original = Scene::Bytes(s.shapes, 1);
    TReshapeEntityAction *a = s.Start();
    s.Click(150, 101);
    // Inserted into the bottom edge (segment 0) at the pointer.
    s.Popup(a, "Insert vertex", 150, 100);
    TVyPointArray p = s.Points(s.shapes, 1);
    ASSERT_EQ(p.size(), 6u);
    ExpectPoint(p[1], s.Landed(150, 100), "inserted");
    ExpectPoint(p[2], {200, 100}, "next");
    // Away from every segment: nothing changes and no undo step is kept.
    const QByteArray inserted = Scene::Bytes(s.shapes, 1);
    s.view->UndoPool().Undo();
    EXPECT_EQ(Scene::Bytes(s.shapes, 1), original);
    s.Popup(a, "Insert vertex", 150, 150);
    EXPECT_EQ(Scene::Bytes(s.shapes, 1), original);
    EXPECT_FALSE(s.view->UndoPool().CanUndo());

    s.Popup(a, "Insert vertex", 150, 100);
    EXPECT_EQ(Scene::Bytes(s.shapes, 1), inserted);
    // Deleting the inserted vertex gives the original record back.
    s.Popup(a, "Delete vertex", 150, 100);
    EXPECT_EQ(Scene::Bytes(s.shapes, 1), original);
    s.view->UndoPool().Undo();
    EXPECT_EQ(Scene::Bytes(s.shapes, 1), inserted);

    // A polygon keeps three vertices (here a ring of four points): the
    // second deletion is refused.
    s.view->UndoPool().Undo();
    ASSERT_EQ(Scene::Bytes(s.shapes, 1), original);
    s.Popup(a, "Delete vertex", 200, 200);
    EXPECT_EQ(s.Points(s.shapes, 1).size(), 4u);
    s.Popup(a, "Delete vertex", 100, 200);
    EXPECT_EQ(s.Points(s.shapes, 1).size(), 4u);
}

TEST(Reshape, CurvesTangentTypeAndBezierHandles)
{
    Scene s;
    TReshapeEntityAction *a = s.Start();
    s.Click(100, 251);
    ASSERT_TRUE(a->EntitySelected());
    ASSERT_EQ(a->Recno(), 2);
    s.Popup(a, "All to curve", 0, 0);
    auto line = [&] {
        std::unique_ptr<TVyEntity> e = s.shapes->LoadEntityWithRecno(2);
        return std::unique_ptr<TVyPolyLine>(static_cast<TVyPolyLine *>(e.release()));
    };
    ASSERT_TRUE(line()->HasBezierPoints());
    EXPECT_EQ(line()->BezierPoints().Count(), 2);
    // The tangent type of the curve starting at vertex 1.
    s.Popup(a, "Broken", 150, 250);
    {
        auto l = line();
        const int i = l->BezierPoints().IndexOfSegment(1);
        ASSERT_GE(i, 0);
        EXPECT_EQ(l->BezierPoints().Item(i).Corner, 1);
        EXPECT_EQ(l->BezierPoints().Item(l->BezierPoints().IndexOfSegment(0)).Corner, 0);
    }
    s.Popup(a, "Tangent", 150, 250);
    EXPECT_EQ(line()->BezierPoints().Item(line()->BezierPoints().IndexOfSegment(1)).Corner, 0);

    // A bezier control point is dragged like a vertex.
    auto l = line();
    std::unique_ptr<TVyVector> c = l->GetControlPoints(&s.view->Grapher());
    int bezier = -1;
    for (int i = 0; i < c->Count(); ++i)
        if (l->GetControlPointType(i) == cptBezier) {
            bezier = i;
            break;
        }
    ASSERT_GE(bezier, 0);
    const TVyPoint h = (*c)[bezier];
    s.Click(h.X, h.Y);
    ASSERT_TRUE(a->Moving());
    s.Move(h.X + 10, h.Y + 30);
    s.Click(h.X + 10, h.Y + 30);
    std::unique_ptr<TVyVector> c2 = line()->GetControlPoints(&s.view->Grapher());
    ExpectPoint((*c2)[bezier], s.Landed(h.X + 10, h.Y + 30), "bezier handle");
    ExpectPoint(line()->Points()[0], {40, 250}, "vertex 0 stays");

    s.Popup(a, "All to linear", 0, 0);
    EXPECT_FALSE(line()->HasBezierPoints());
    EXPECT_EQ(line()->Points().Count(), 3);
}

TEST(Reshape, LockedLayerIsNotChanged)
{
    Scene s;
    const QByteArray before = Scene::Bytes(s.locked, 1);
    TReshapeEntityAction *a = s.Start();
    s.Click(290, 41);
    ASSERT_TRUE(a->EntitySelected());
    ASSERT_EQ(a->Layer(), s.locked);
    s.Click(330, 120);
    ASSERT_TRUE(a->Moving());
    s.Move(360, 150);
    s.Click(360, 150);
    EXPECT_FALSE(a->Moving());
    EXPECT_EQ(Scene::Bytes(s.locked, 1), before);
    EXPECT_FALSE(s.view->UndoPool().CanUndo());
    // The popup commands are refused by the layer too.
    s.Popup(a, "Insert vertex", 290, 40);
    s.Popup(a, "Delete vertex", 250, 40);
    EXPECT_EQ(Scene::Bytes(s.locked, 1), before);
}

TEST(Reshape, KeysAndEscAtEveryStage)
{
    Scene s;
    const QByteArray before = Scene::Bytes(s.shapes, 1);
    const Qt::ContextMenuPolicy policy = s.view->contextMenuPolicy();
    TReshapeEntityAction *a = s.Start();
    EXPECT_EQ(s.view->contextMenuPolicy(), Qt::CustomContextMenu);
    s.Click(150, 101);
    // Esc while dragging drops the drag.
    s.Click(200, 200);
    ASSERT_TRUE(a->Moving());
    s.Move(250, 250);
    s.Key(Qt::Key_Escape);
    EXPECT_FALSE(a->Moving());
    EXPECT_EQ(Scene::Bytes(s.shapes, 1), before);
    EXPECT_TRUE(a->EntitySelected());
    // Esc in a frame drops the frame.
    s.Click(90, 90, Qt::ControlModifier);
    ASSERT_TRUE(a->FrameSelecting());
    s.Key(Qt::Key_Escape);
    EXPECT_FALSE(a->FrameSelecting());
    EXPECT_EQ(s.cmd->CurrentAction(), a);

    // CTRL+arrows step the selected vertex, without wrapping.
    s.Key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(a->SelectedPoints().Values(), (std::vector<int32_t>{0}));
    s.Key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(a->SelectedPoints().Values(), (std::vector<int32_t>{0}));
    for (int i = 0; i < 6; ++i) s.Key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(a->SelectedPoints().Values(), (std::vector<int32_t>{4}));
    // An arrow nudges it by one pixel, the ring's first point with it.
    s.Key(Qt::Key_Up);
    const double pixel = std::abs(s.view->Grapher().ScreenDistToWorldX(1));
    ExpectPoint(s.Points(s.shapes, 1)[4], {100, 100 + pixel}, "nudged");
    ExpectPoint(s.Points(s.shapes, 1)[0], {100, 100 + pixel}, "its twin");
    EXPECT_FALSE(s.view->UndoPool().CanUndo());

    // Esc with vertices selected clears them only; then it ends the
    // action, giving the view its own menu back.
    s.Key(Qt::Key_Escape);
    EXPECT_EQ(a->SelectedPoints().Count(), 0);
    EXPECT_EQ(s.cmd->CurrentAction(), a);
    s.Key(Qt::Key_Escape);
    EXPECT_EQ(s.cmd->CurrentAction(), s.cmd->DefaultAction());
    EXPECT_EQ(s.view->contextMenuPolicy(), policy);
    EXPECT_EQ(GlobalPreferences().ReferencePoint.X, InvalidPoint.X);
}

TEST(Reshape, MovedCentreOfRotationCarriesTheMoveHandle)
{
    Scene s;
    TReshapeEntityAction *a = s.Start();
    s.Click(150, 101);
    ASSERT_TRUE(a->EntitySelected());
    // Esc leaves the mode with the old centre (none).
    s.Popup(a, "Move Center of Rotation", 150, 150);
    ASSERT_TRUE(a->MovingRotationCentre());
    s.Move(60, 60);
    EXPECT_NE(GlobalPreferences().ReferencePoint.X, InvalidPoint.X);
    s.Key(Qt::Key_Escape);
    EXPECT_FALSE(a->MovingRotationCentre());
    EXPECT_EQ(GlobalPreferences().ReferencePoint.X, InvalidPoint.X);

    // A click fixes it; the move handle sits on it.
    s.Popup(a, "Move Center of Rotation", 150, 150);
    s.Click(60, 60);
    EXPECT_FALSE(a->MovingRotationCentre());
    const TVyPoint centre = GlobalPreferences().ReferencePoint;
    EXPECT_NEAR(centre.X, 60, 1.5);
    EXPECT_NEAR(centre.Y, 60, 1.5);
    std::unique_ptr<TVyEntity> e = s.shapes->LoadEntityWithRecno(1);
    std::unique_ptr<TVyVector> c = e->GetControlPoints(&s.view->Grapher());
    int rotate = -1;
    for (int i = 0; i < c->Count(); ++i) {
        if (e->GetControlPointType(i) == cptMove) ExpectPoint((*c)[i], centre, "move handle");
        if (e->GetControlPointType(i) == cptRotate) rotate = i;
    }
    ASSERT_GE(rotate, 0);
    // A rotation now turns the square about that centre.
    const TVyPoint r = (*c)[rotate];
    s.Click(r.X, r.Y);
    ASSERT_TRUE(a->Moving());
    const double turn = Angle2D(centre, r) + 0.6;
    const double radius = Dist2D(centre, r);
    s.Click(centre.X + radius * std::cos(turn), centre.Y + radius * std::sin(turn));
    const TVyPointArray p = s.Points(s.shapes, 1);
    const TVyPoint corners[] = {{100, 100}, {200, 100}, {200, 200}, {100, 200}};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(Dist2D(p[size_t(i)], centre), Dist2D(corners[i], centre), 1e-6) << i;
    EXPECT_GT(std::abs(p[0].X - 100), 1);
    // A click away from the square drops the centre.
    s.Click(380, 20);
    EXPECT_FALSE(a->EntitySelected());
    EXPECT_EQ(GlobalPreferences().ReferencePoint.X, InvalidPoint.X);
}

TEST(Reshape, RepeatedClicksStepThroughStackedEntities)
{
    Scene s;
    AddPolygon(*s.shapes, {{120, 120}, {180, 120}, {180, 180}, {120, 180}}, 0xFFC0C0);
    s.view->Repaint();
    s.view->WaitForPaint();
    TReshapeEntityAction *a = s.Start();
    ASSERT_TRUE(s.view->StackedSelect);
    // Inside both squares, away from the picked one's handles and edges.
    s.Click(140, 160);
    ASSERT_TRUE(a->EntitySelected());
    const int32_t first = a->Recno();
    s.Click(140, 160);
    const int32_t second = a->Recno();
    EXPECT_NE(first, second);
    s.Click(140, 160);
    EXPECT_EQ(a->Recno(), first);
    for (int32_t r : {first, second}) EXPECT_TRUE(r == 1 || r == 3) << r;
}

TEST(Reshape, PopupItemsFollowThePickAndEditVertexStoresWithUndo)
{
    Scene s;
    TReshapeEntityAction *a = s.Start();
    QMenu *menu = a->PopupMenu();
    ASSERT_EQ(menu->actions().size(), 8);
    auto enabled = [&] {
        emit menu->aboutToShow();
        int n = 0;
        for (QAction *item : menu->actions()) n += item->isEnabled();
        return n;
    };
    EXPECT_EQ(enabled(), 0);
    s.Click(150, 101);
    EXPECT_EQ(enabled(), 8);

    const QByteArray before = Scene::Bytes(s.shapes, 1);
    int asked = -1;
    a->OnEditVertex = [&asked](TVyEntity &e, int index) {
        asked = index;
        e.UpdateControlPoint(index, {210, 90}, nullptr);
        return true;
    };
    s.Popup(a, "Edit vertex...", 200, 100);
    EXPECT_EQ(asked, 1);
    ExpectPoint(s.Points(s.shapes, 1)[1], {210, 90}, "edited");
    s.view->UndoPool().Undo();
    EXPECT_EQ(Scene::Bytes(s.shapes, 1), before);
    // A cancelled dialog stores nothing.
    a->OnEditVertex = [](TVyEntity &, int) { return false; };
    s.Popup(a, "Edit vertex...", 200, 100);
    EXPECT_EQ(Scene::Bytes(s.shapes, 1), before);
    EXPECT_FALSE(s.view->UndoPool().CanUndo());
}

TEST(Reshape, ControlPointEventsRefuseVerticesAndReportEveryMovedPoint)
{
    Scene s;
    struct Change {
        int index;
        TVyControlPointType type;
        TVyPoint at;
    };
    std::vector<Change> changes;
    std::vector<int> asked;
    s.gis.OnIsControlPointSelectable = [&](void *, TVyEntity *, TVyBaseLayer *layer, int32_t recno,
                                           int index, TVyControlPointType type, bool &accept) {
        EXPECT_EQ(layer, s.shapes);
        EXPECT_EQ(recno, 1);
        asked.push_back(index);
        // Vertex 2 may never be picked up; everything else may.
        if (index == 2 && type == cptNode) accept = false;
    };
    s.gis.OnControlPointChanged = [&](void *, TVyEntity *, TVyBaseLayer *, int32_t, int index,
                                      TVyControlPointType type, const TVyPoint &at) {
        changes.push_back({index, type, at});
    };
    const QByteArray before = Scene::Bytes(s.shapes, 1);
    TReshapeEntityAction *a = s.Start();
    s.Click(150, 101);
    ASSERT_TRUE(a->EntitySelected());

    // A refused vertex is not dragged: the click is a new pick, which finds
    // the same square again.
    s.Click(200, 200);
    EXPECT_FALSE(a->Moving());
    EXPECT_FALSE(a->MovingSegment());
    ASSERT_TRUE(a->EntitySelected());
    EXPECT_NE(std::find(asked.begin(), asked.end(), 2), asked.end());
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(Scene::Bytes(s.shapes, 1), before);

    // A frame over the top edge selects vertex 3 but not the refused 2.
    s.Click(90, 190, Qt::ControlModifier);
    s.Click(210, 210);
    EXPECT_EQ(a->SelectedPoints().Values(), (std::vector<int32_t>{3}));

    // Dragging an accepted vertex reports it once, with its stored position,
    // and only when the drag is applied.
    s.Click(100, 100);
    ASSERT_TRUE(a->Moving());
    s.Move(80, 90);
    EXPECT_TRUE(changes.empty());
    s.Click(70, 80);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].index, 0);
    EXPECT_EQ(changes[0].type, cptNode);
    ExpectPoint(changes[0].at, s.Points(s.shapes, 1)[0], "reported position");

    // A segment drag reports the segment's first point once.
    changes.clear();
    s.Click(150, 101);
    s.Click(201, 150);
    ASSERT_TRUE(a->MovingSegment());
    s.Click(230, 150);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].type, cptSegment);
    EXPECT_EQ(changes[0].index, 1);
    ExpectPoint(changes[0].at, s.Points(s.shapes, 1)[1], "segment start");
}
