// The default action with real input: click select, SHIFT to add and
// remove, window and crossing frames, stepping through stacked entities,
// grips shown and dragged (the records change as dragged and are stored),
// arrow nudges and Esc. After every action the view's picture equals a
// fresh painting of the map with the same selection: no ghost remains.
#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>

#include <cmath>
#include <memory>

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/view/actions/VyDefaultAction.h"
#include "framework/view/tests/support/VyMapArea.h"
#include "framework/view/tests/support/VyViewTestMap.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

struct AppGuard {
    AppGuard() { EnsureWidgetTestApp(); }
};

struct Scene {
    AppGuard app;
    TVyNativeTestGIS gis;
    TVyDrawBox view;
    TTheDefaultAction *action = nullptr;
    TVyLayer *base = nullptr;
    TVyLayer *roads = nullptr;

    Scene()
    {
        EnsureWidgetTestApp();
        base = gis.AddLayer("BASE");
        AddPolygonGrid(*base, 4, 3, 0, 0, 100);  // records 1..12, squares of 80
        roads = gis.AddLayer("ROADS");
        AddPolyline(*roads, {{0, 290}, {380, 290}}, 0x0000FF);  // record 1
        gis.UpdateExtension();
        view.SetColor(0xFFFFFF);
        ResizeMapArea(view, 440, 340);
        view.SliceMilliseconds = 0;
        view.SetGIS(&gis);
        auto a = std::make_unique<TTheDefaultAction>();
        action = a.get();
        view.SetAction(std::move(a));
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.SetViewTo({-20, -20, 420, 320});
        view.WaitForPaint();
    }
    QPoint At(double x, double y)
    {
        const TPoint d = view.Grapher().WorldToScreen({x, y});
        return {d.X, d.Y};
    }
    double Pixel() { return std::abs(view.Grapher().ScreenDistToWorldX(1)); }
    void Click(double x, double y, Qt::KeyboardModifiers m = {})
    {
        MapClick(view, Qt::LeftButton, At(x, y), m);
        view.WaitForPaint();
    }
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers releaseWith = {})
    {
        MapPress(view, Qt::LeftButton, from);
        for (int i = 1; i <= 5; ++i) MapMove(view, from + (to - from) * i / 5);
        MapRelease(view, Qt::LeftButton, to, releaseWith);
        view.WaitForPaint();
    }
    bool Selected(TVyBaseLayer *l, int32_t r) { return view.Selection().IsSelected(l, r); }

    // The view's bitmap and its window on screen equal a fresh view of the
    // same map, window and selection, with only the overlays that are
    // expected (the grips) drawn on top.
    void ExpectNoGhost(const char *step)
    {
        view.WaitForPaint();
        TVyDrawBox fresh;
        fresh.SetColor(0xFFFFFF);
        fresh.resize(view.size());
        fresh.SliceMilliseconds = 0;
        fresh.SetGIS(&gis);
        fresh.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
        fresh.Grapher().Assign(view.Grapher());
        for (int i = 0; i < view.Selection().Count(); ++i) {
            TVySelectionLayer *sl = view.Selection().Items(i);
            for (int k = 0; k < sl->Recnos.Count(); ++k)
                fresh.Selection().Add(sl->Layer, sl->Recnos[k]);
        }
        fresh.Repaint();
        fresh.WaitForPaint();
        EXPECT_TRUE(fresh.Bitmap() == view.Bitmap()) << step << ": the map picture differs";
        EXPECT_FALSE(view.Overlays().Contains(TTheDefaultAction::FrameOverlay)) << step;
        EXPECT_FALSE(view.Overlays().Contains(TTheDefaultAction::PreviewOverlay)) << step;
        EXPECT_EQ(view.Overlays().Count(), action->GripsAreShown() ? 1 : 0) << step;
        const QImage shown = GrabMap(view).convertToFormat(QImage::Format_RGB32);
        QImage expected = GrabMap(fresh).convertToFormat(QImage::Format_RGB32);
        if (action->GripsAreShown()) {
            // Draw the view's overlays over the fresh picture.
            QPainter p(&expected);
            view.Overlays().Draw(p);
        }
        if (shown != expected) {
            SaveScreenshot(shown, QStringLiteral("ghost_%1_shown.png").arg(step));
            SaveScreenshot(expected, QStringLiteral("ghost_%1_expected.png").arg(step));
        }
        EXPECT_TRUE(shown == expected) << step << ": the window shows something left over";
    }
};

TVyRect StoredBox(const QString &file, int32_t recno)
{
    // A second map reads the layer's files afresh.
    TVyNativeTestGIS other;
    other.ReadOnly = true;
    auto *reopened = new TVyLayer(other.Layers(), file);
    reopened->Open();
    std::unique_ptr<TVyEntity> e = reopened->LoadEntityWithRecno(recno);
    return e ? e->Extent() : EmptyRect;
}

void ExpectBox(const TVyRect &r, const TVyRect &want, double tol, const char *what)
{
    EXPECT_NEAR(r.X1, want.X1, tol) << what;
    EXPECT_NEAR(r.Y1, want.Y1, tol) << what;
    EXPECT_NEAR(r.X2, want.X2, tol) << what;
    EXPECT_NEAR(r.Y2, want.Y2, tol) << what;
}

}  // namespace

TEST(DefaultAction, ClickSelectsAndShiftAddsAndRemoves)
{
    Scene s;
    s.Click(40, 40);  // inside square 1
    EXPECT_TRUE(s.Selected(s.base, 1));
    EXPECT_EQ(s.view.Selection().NumSelected(), 1);
    EXPECT_EQ(s.action->StatusMessage, QStringLiteral("Selected on Layer BASE, Recno 1"));
    EXPECT_TRUE(s.action->GripsAreShown());
    SaveScreenshot(GrabMap(s.view), "default_click_select.png");
    s.ExpectNoGhost("click");

    s.Click(140, 40, Qt::ShiftModifier);  // square 2 added
    EXPECT_TRUE(s.Selected(s.base, 1));
    EXPECT_TRUE(s.Selected(s.base, 2));
    EXPECT_EQ(s.action->StatusMessage, QStringLiteral("2 selected entities"));
    s.Click(150, 290, Qt::ShiftModifier);  // the road added
    EXPECT_TRUE(s.Selected(s.roads, 1));
    s.ExpectNoGhost("shift_add");

    s.Click(40, 40, Qt::ShiftModifier);  // square 1 removed, the others stay
    EXPECT_FALSE(s.Selected(s.base, 1));
    EXPECT_TRUE(s.Selected(s.base, 2));
    EXPECT_EQ(s.view.Selection().NumSelected(), 2);
    s.ExpectNoGhost("shift_remove");

    s.Click(240, 140);  // a plain click selects only square 7
    EXPECT_EQ(s.view.Selection().NumSelected(), 1);
    EXPECT_TRUE(s.Selected(s.base, 7));

    s.Click(90, 90);  // empty ground: a zero-sized frame clears the selection
    EXPECT_EQ(s.view.Selection().NumSelected(), 0);
    EXPECT_FALSE(s.action->GripsAreShown());
    s.ExpectNoGhost("empty_click");
}

TEST(DefaultAction, WindowAndCrossingFrames)
{
    Scene s;
    // Left to right from empty ground: squares 1 and 2 lie inside, 3 and
    // the squares above are only crossed.
    s.Drag(s.At(-10, -10), s.At(190, 95));
    EXPECT_EQ(s.view.Selection().NumSelected(), 2);
    EXPECT_TRUE(s.Selected(s.base, 1));
    EXPECT_TRUE(s.Selected(s.base, 2));
    s.ExpectNoGhost("window");

    // Right to left: everything the frame crosses (squares 5 and 6 reach
    // above the frame's top).
    s.Drag(s.At(190, 140), s.At(-10, -10));
    EXPECT_EQ(s.view.Selection().NumSelected(), 4);
    for (int r : {1, 2, 5, 6}) EXPECT_TRUE(s.Selected(s.base, r)) << r;
    s.ExpectNoGhost("crossing");

    // Left to right over the same ground: only squares 1 and 2 lie inside;
    // with PartialSelect the overlapping ones count too.
    s.Drag(s.At(-10, -10), s.At(190, 140));
    EXPECT_EQ(s.view.Selection().NumSelected(), 2);
    s.view.PartialSelect = true;
    s.Drag(s.At(-10, -10), s.At(190, 140));
    EXPECT_EQ(s.view.Selection().NumSelected(), 4);
    s.view.PartialSelect = false;
    SaveScreenshot(GrabMap(s.view), "default_frames.png");
}

TEST(DefaultAction, RepeatedClicksStepThroughStackedEntities)
{
    Scene s;
    TVyLayer *top = s.gis.AddLayer("TOP");
    AddPolygon(*top, {{10, 10}, {60, 10}, {60, 60}, {10, 60}}, 0x00FF00);
    AddPolygon(*top, {{20, 20}, {70, 20}, {70, 70}, {20, 70}}, 0x00FFFF);
    s.view.Repaint();
    s.view.WaitForPaint();
    // Hits at (50, 30): TOP 1, TOP 2, BASE 1 in the pick's order (away
    // from the selection's grips, which would start a drag).
    const std::pair<TVyBaseLayer *, int32_t> expected[] = {
        {top, 1}, {top, 2}, {s.base, 1}, {top, 1}};
    for (const auto &[layer, recno] : expected) {
        s.Click(50, 30);
        EXPECT_EQ(s.view.Selection().NumSelected(), 1);
        EXPECT_TRUE(s.Selected(layer, recno))
            << layer->Name().toStdString() << " " << recno << " got "
            << s.view.Selection().Items(0)->Layer->Name().toStdString() << " "
            << s.view.Selection().Items(0)->Recnos[0];
    }
    s.ExpectNoGhost("stacked");
    s.view.StackedSelect = false;
    s.Click(50, 30);
    s.Click(50, 30);
    EXPECT_TRUE(s.Selected(top, 1));
}

TEST(DefaultAction, GripsMoveAndScaleTheStoredRecords)
{
    Scene s;
    const QString file = s.base->FileName();
    s.Click(40, 40);
    ASSERT_TRUE(s.action->GripsAreShown());
    // Grips of square 1 (0..80): 0 lower-left ... 4 upper-right, 8 move.
    EXPECT_EQ(s.action->GripAt(s.view, {0, 0}), 0);
    EXPECT_EQ(s.action->GripAt(s.view, {80, 80}), 4);
    EXPECT_EQ(s.action->GripAt(s.view, {40, 40}), 8);
    EXPECT_EQ(s.action->GripAt(s.view, {20, 60}), -1);
    SaveScreenshot(GrabMap(s.view), "default_grips.png");

    // The move grip dragged by 30 pixels to the right and 20 up.
    const double px = s.Pixel();
    const QPoint from = s.At(40, 40);
    s.Drag(from, from + QPoint(30, -20));
    ExpectBox(s.base->LoadEntityWithRecno(1)->Extent(),
              {30 * px, 20 * px, 80 + 30 * px, 80 + 20 * px}, px, "moved");
    ExpectBox(StoredBox(file, 1), {30 * px, 20 * px, 80 + 30 * px, 80 + 20 * px}, px,
              "moved, stored");
    EXPECT_TRUE(s.action->GripsAreShown());
    s.ExpectNoGhost("grip_move");

    // The upper-right corner grip dragged outwards: both axes by the larger
    // factor about the lower-left corner.
    const TVyRect before = s.base->LoadEntityWithRecno(1)->Extent();
    const QPoint corner = s.At(before.X2, before.Y2);
    s.Drag(corner, corner + QPoint(40, -20));
    const TVyRect after = StoredBox(file, 1);
    const double factor = (80 + 40 * px) / 80;
    ExpectBox(after, {before.X1, before.Y1, before.X1 + 80 * factor, before.Y1 + 80 * factor},
              2 * px, "scaled, stored");
    s.ExpectNoGhost("grip_scale");

    // A side grip scales one axis only.
    const TVyRect b2 = after;
    const QPoint side = s.At(b2.X2, (b2.Y1 + b2.Y2) / 2);
    s.Drag(side, side - QPoint(20, 0));
    const TVyRect b3 = StoredBox(file, 1);
    EXPECT_NEAR(b3.X2, b2.X2 - 20 * px, 2 * px);
    EXPECT_NEAR(b3.Y1, b2.Y1, 1e-9);
    EXPECT_NEAR(b3.Y2, b2.Y2, 1e-9);
    s.ExpectNoGhost("grip_side");
}

TEST(DefaultAction, DragOfAJustSelectedEntityMovesItAndCopiesWithShift)
{
    Scene s;
    const double px = s.Pixel();
    // Press on square 6 (selects it) and drag it at once.
    s.Drag(s.At(140, 140), s.At(140, 140) + QPoint(0, 25));
    ExpectBox(StoredBox(s.base->FileName(), 6), {100, 100 - 25 * px, 180, 180 - 25 * px}, px,
              "dragged");
    s.ExpectNoGhost("drag_selected");

    // SHIFT at the release leaves the source and adds a moved copy to the
    // current layer.
    const int32_t count = s.base->GetRecordCount();
    const QPoint mid = s.At(140, 140 - 25 * px);
    s.Drag(mid, mid + QPoint(-25, 0), Qt::ShiftModifier);
    EXPECT_EQ(s.base->GetRecordCount(), count + 1);
    ExpectBox(StoredBox(s.base->FileName(), 6), {100, 100 - 25 * px, 180, 180 - 25 * px}, px,
              "source kept");
    ExpectBox(StoredBox(s.base->FileName(), count + 1),
              {100 - 25 * px, 100 - 25 * px, 180 - 25 * px, 180 - 25 * px}, px, "copy");
    s.ExpectNoGhost("drag_copy");
}

TEST(DefaultAction, ArrowsNudgeAndEscClears)
{
    Scene s;
    const double px = s.Pixel();
    s.Click(240, 40);  // square 3
    QTest::keyClick(&s.view, Qt::Key_Right, Qt::ControlModifier);
    s.view.WaitForPaint();
    ExpectBox(StoredBox(s.base->FileName(), 3), {200 + 10 * px, 0, 280 + 10 * px, 80}, 1e-6,
              "ten pixels right");
    QTest::keyClick(&s.view, Qt::Key_Up);
    s.view.WaitForPaint();
    ExpectBox(StoredBox(s.base->FileName(), 3), {200 + 10 * px, px, 280 + 10 * px, 80 + px}, 1e-6,
              "one pixel up");
    QTest::keyClick(&s.view, Qt::Key_Left, Qt::ShiftModifier);  // SHIFT: nothing
    s.view.WaitForPaint();
    ExpectBox(StoredBox(s.base->FileName(), 3), {200 + 10 * px, px, 280 + 10 * px, 80 + px}, 1e-6,
              "shift ignored");
    s.ExpectNoGhost("nudge");

    QTest::keyClick(&s.view, Qt::Key_Escape);
    s.view.WaitForPaint();
    EXPECT_EQ(s.view.Selection().NumSelected(), 0);
    EXPECT_FALSE(s.action->GripsAreShown());
    s.ExpectNoGhost("escape");
}

TEST(DefaultAction, WithoutTransformClicksOnlySelect)
{
    Scene s;
    s.action->DefaultCanTransform = false;
    s.Click(40, 40);
    EXPECT_TRUE(s.Selected(s.base, 1));
    EXPECT_FALSE(s.action->GripsAreShown());
    const TVyRect before = s.base->LoadEntityWithRecno(1)->Extent();
    s.Drag(s.At(40, 40), s.At(40, 40) + QPoint(30, 0));
    ExpectBox(StoredBox(s.base->FileName(), 1), before, 1e-9, "not moved");
    s.ExpectNoGhost("no_transform");
}

TEST(DefaultAction, DoubleClickOnOneSelectedEntityIsReported)
{
    Scene s;
    TVyBaseLayer *got = nullptr;
    int32_t recno = 0;
    s.view.OnEntityDblClick = [&](void *, TVyBaseLayer *l, int32_t r, bool &) {
        got = l;
        recno = r;
    };
    MapDClick(s.view, Qt::LeftButton, s.At(140, 40));
    EXPECT_EQ(got, s.base);
    EXPECT_EQ(recno, 2);
}

TEST(DefaultAction, EntitiesOfALockedLayerAreNeitherPreviewedNorMoved)
{
    Scene s;
    s.Click(40, 40);                       // square 1 of BASE
    s.Click(150, 290, Qt::ShiftModifier);  // the road
    s.base->LayerInfo()->SetLocked(true);
    const TVyRect square = s.base->LoadEntityWithRecno(1)->Extent();
    const TVyRect road = s.roads->LoadEntityWithRecno(1)->Extent();
    const double px = s.Pixel();
    const QPoint from = s.At(150, 290);
    s.Drag(from, from + QPoint(0, 30));
    ExpectBox(StoredBox(s.base->FileName(), 1), square, 1e-9, "locked layer kept");
    ExpectBox(StoredBox(s.roads->FileName(), 1),
              {road.X1, road.Y1 - 30 * px, road.X2, road.Y2 - 30 * px}, px, "road moved");
    s.base->LayerInfo()->SetLocked(false);
    s.ExpectNoGhost("locked");
}
