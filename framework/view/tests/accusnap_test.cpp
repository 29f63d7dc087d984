// AccuSnap with real mouse input on a small map: each snap kind moves the
// point a PLINE takes to the right world point, the focus follows the
// sensitivity, the toolbox's one-shot kind lasts one click, vertex
// references give tracking lines and track points, and nothing stays on
// the view once the command ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTest>

#include <cmath>
#include <memory>

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyEllipse.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/view/cmdline/VyAction.h"
#include "framework/view/accudraw/VyAccuDraw.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/snapping/VyAccuSnap.h"
#include "framework/view/snapping/VySnapPointSearch.h"
#include "framework/view/snapping/VyVertexRefList.h"
#include "framework/view/views/VyDrawBox.h"
#include "framework/view/tests/support/VyCmdLineWindow.h"
#include "framework/view/tests/support/VyMapArea.h"
#include "framework/view/tests/support/VyViewTestMap.h"

namespace {

struct AppGuard {
    AppGuard() { EnsureWidgetTestApp(); }
};

// L1 (100,100)-(500,100), L2 (400,0)-(400,300) crossing it at (400,100),
// L3 (100,500)-(100,700)-(500,700), a square (600..800, 600..800), a
// circle of radius 100 about (700,300) and the diagonal L5
// (850,100)-(950,200).
struct SnapScene {
    SnapScene()
    {
        roads = gis.AddLayer("ROADS");
        AddPolyline(*roads, {{100, 100}, {500, 100}}, 0x0000FF);
        AddPolyline(*roads, {{400, 0}, {400, 300}}, 0x00FF00);
        AddPolyline(*roads, {{100, 500}, {100, 700}, {500, 700}}, 0xFF0000);
        AddPolygon(*roads, {{600, 600}, {800, 600}, {800, 800}, {600, 800}, {600, 600}}, 0xC0C0C0);
        TVyEllipse circle(TVyPoint{600, 200}, TVyPoint{800, 400});
        roads->AddEntity(&circle);
        AddPolyline(*roads, {{0, 0}, {0, 1}}, 0x000000);
        AddPolyline(*roads, {{1000, 1000}, {1000, 999}}, 0x000000);
        AddPolyline(*roads, {{850, 100}, {950, 200}}, 0x008000);  // L5, diagonal
        gis.UpdateExtension();
        win = std::make_unique<TVyCmdLineWindow>(gis, 420, 420);
        view = win->View;
        cmd = win->Cmd;
        // The system pointer is kept off the window (on an X server its own
        // moves would reach the view between the test's).
        QCursor::setPos(1270, 1010);
        EXPECT_TRUE(win->Show());
        // Qt drops a pointer move to the point it saw the pointer last, which
        // may be a point of the last scene's view: it is told the pointer is
        // on the window's margin, where no test moves to.
        QTest::mouseMove(win->Window.windowHandle(), QPoint(1, 1));
        view->ZoomToExtension();
        view->WaitForPaint();
        cmd->AddDrawBox(view);
        snap = cmd->AccuSnap();
    }
    QPoint Device(double x, double y) const
    {
        const TPoint d = view->Grapher().WorldToScreen({x, y});
        return {d.X, d.Y};
    }
    void Type(const QString &text) { win->Type(text); }
    // A mouse move with modifier keys held.
    void Move(QPoint at, Qt::KeyboardModifiers keys = {})
    {
        if (!keys) {
            // On an X server the move goes through the system pointer and
            // arrives later: wait for it to reach the command line.
            const TVyPoint w = view->ToWorld(at.x(), at.y());
            const auto arrived = [&] {
                return cmd->CurrentPoint.X == w.X && cmd->CurrentPoint.Y == w.Y;
            };
            if (arrived()) return;
            MapMove(*view, at);
            EXPECT_TRUE(QTest::qWaitFor(arrived, 5000))
                << "the move to " << at.x() << "," << at.y() << " did not reach the command line";
            return;
        }
        const QPoint p = OnMap(*view, at);
        QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(view->mapToGlobal(p)), Qt::NoButton,
                      Qt::NoButton, keys);
        QApplication::sendEvent(view, &e);
    }
    // Two moves onto the point (the glyph shows, then takes the focus).
    void Hover(QPoint at)
    {
        Move(at + QPoint(1, 0));
        Move(at);
    }
    // The points of the last record.
    TVyPointArray LastRecord()
    {
        std::unique_ptr<TVyEntity> e = roads->LoadEntityWithRecno(roads->GetRecordCount());
        TVyPointArray out;
        for (int i = 0; e && i < e->Points().Count(); ++i) out.push_back(e->Points()[i]);
        return out;
    }
    // After the command: no glyph, mark or line left, and the view shows
    // what a fresh paint shows.
    void ExpectNoGhost(const char *step)
    {
        EXPECT_EQ(view->Overlays().Count(), 0) << step;
        view->WaitForPaint();
        const QImage shown = GrabMap(*view);
        view->Repaint();
        view->WaitForPaint();
        EXPECT_EQ(shown, GrabMap(*view)) << step;
    }

    AppGuard app;
    TVyRecordingDialogs dialogs;
    TVyDialogsScope dialogsScope{dialogs};
    TVyNativeTestGIS gis;
    std::unique_ptr<TVyCmdLineWindow> win;
    TVyLayer *roads = nullptr;
    TVyDrawBox *view = nullptr;
    TVyCmdLine *cmd = nullptr;
    TVyAccuSnap *snap = nullptr;
};

}  // namespace

TEST(AccuSnap, EachSnapKindMovesTheClickedPointOfAPolylineOntoItsPoint)
{
    const struct {
        TVyOSNAPSetting kind;
        const char *first;  // the PLINE's first point, typed
        TVyPoint cursor;
        TVyPoint expected;
        double tolerance;
        int divisor;
    } cases[] = {
        {osEndPoint, "900,500", {490, 101}, {500, 100}, 0, 2},
        {osMidPoint, "900,500", {250, 101}, {300, 100}, 0, 2},
        {osCenter, "900,500", {700, 601}, {700, 700}, 0, 2},
        {osNearest, "900,500", {250, 102}, {250, 100}, 5, 2},
        {osIntersect, "900,500", {402, 102}, {400, 100}, 0, 2},
        // The foot from the last point (250,300) on L1.
        {osPerpend, "250,300", {150, 101}, {250, 100}, 1e-9, 2},
        // Without AccuDraw a parallel snap clicks the nearest point.
        {osParallel, "900,500", {200, 102}, {200, 100}, 5, 2},
        {osOrigin, "900,500", {399, 250}, {400, 0}, 0, 2},
        {osKeyPoint, "900,500", {290, 101}, {300, 100}, 0, 2},
        {osKeyPoint, "900,500", {190, 101}, {200, 100}, 1e-9, 4},
        {osKeyPoint, "900,500", {310, 101}, {500, 100}, 0, 1},  // divisor 1: end points
        // Half of L3's 600 along it.
        {osBisector, "900,500", {101, 600}, {200, 700}, 1e-9, 2},
        // Tangent from (700,500) to the circle touches it at (786.6,350).
        {osTangent, "700,500", {787, 352}, {700 + 50 * std::sqrt(3.0), 350}, 3, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " divisor " << c.divisor);
        SnapScene s;
        s.snap->SetOsnapSetting(c.kind);
        s.snap->SnapDivisor = uint8_t(c.divisor);
        // (With AccuDraw the parallel click goes to the compass.)
        if (c.kind == osParallel) s.cmd->AccuDraw().Enabled = false;
        s.Type("PLINE");
        s.Type(c.first);
        // The glyph shows at the snap point; the pointer moved onto it
        // gives it the focus.
        s.Hover(s.Device(c.cursor.X, c.cursor.Y));
        ASSERT_NE(s.snap->Glyph(), TVySnapGlyph::None);
        EXPECT_NEAR(s.snap->SnapPoint().X, c.expected.X, c.tolerance);
        EXPECT_NEAR(s.snap->SnapPoint().Y, c.expected.Y, c.tolerance);
        const QPoint at = s.Device(s.snap->SnapPoint().X, s.snap->SnapPoint().Y);
        s.Move(at);
        EXPECT_EQ(s.snap->Glyph(), TVySnapGlyph::Focused);
        EXPECT_EQ(s.snap->GlyphKind(), c.kind);
        EXPECT_TRUE(s.view->Overlays().Contains(TVyAccuSnap::GlyphOverlay));
        if (c.kind == osParallel) {
            EXPECT_EQ(s.snap->RefSegStart.X, 100);
            EXPECT_EQ(s.snap->RefSegEnd.X, 500);
        }
        MapClick(*s.view, Qt::LeftButton, at);
        QTest::keyClick(s.view, Qt::Key_Return);
        ASSERT_EQ(s.cmd->StackCount(), 0);
        const TVyPointArray pts = s.LastRecord();
        ASSERT_EQ(pts.size(), 2u);
        EXPECT_NEAR(pts[1].X, c.expected.X, c.tolerance);
        EXPECT_NEAR(pts[1].Y, c.expected.Y, c.tolerance);
        s.ExpectNoGhost("after the command");
    }
}

TEST(AccuSnap, FocusFollowsTheSensitivityInPixels)
{
    // The cursor 12 pixels beside the end point (500,100) on L1: the glyph
    // (19 pixels) and the box of half the focus aperture meet at 8 pixels
    // (sensitivity 100), not at 2 (sensitivity 25).
    for (const int sensitivity : {100, 25}) {
        SCOPED_TRACE(sensitivity);
        SnapScene s;
        // (A showing compass that snaps to axes also makes IsSnapping true.)
        s.cmd->AccuDraw().Enabled = false;
        s.snap->Sensitivity = uint8_t(sensitivity);
        s.Type("PLINE");
        s.Type("900,500");
        const QPoint end = s.Device(500, 100);
        const QPoint at = end - QPoint(12, 0);
        s.Hover(at);
        ASSERT_NE(s.snap->Glyph(), TVySnapGlyph::None);
        EXPECT_EQ(s.snap->SnapPoint().X, 500);
        EXPECT_EQ(s.snap->Glyph(),
                  sensitivity == 100 ? TVySnapGlyph::Focused : TVySnapGlyph::Unfocused);
        EXPECT_EQ(s.cmd->IsSnapping(), sensitivity == 100);
        SaveScreenshot(GrabMap(*s.view), QStringLiteral("accusnap_glyph_%1.png").arg(sensitivity));
        MapClick(*s.view, Qt::LeftButton, at);
        QTest::keyClick(s.view, Qt::Key_Return);
        const TVyPointArray pts = s.LastRecord();
        ASSERT_EQ(pts.size(), 2u);
        if (sensitivity == 100)
            EXPECT_EQ(pts[1].X, 500);
        else
            EXPECT_EQ(pts[1].X, s.view->ToWorld(at.x(), at.y()).X);
    }
}

TEST(AccuSnap, TheOverrideKindLastsOneClick)
{
    SnapScene s;
    int changes = 0;
    s.cmd->OnAccuSnapChange = [&](void *sender) {
        EXPECT_EQ(sender, s.cmd);
        ++changes;
    };
    s.Type("PLINE");
    s.Type("900,500");
    s.snap->SetOverrideOsnapSetting(osMidPoint);
    EXPECT_TRUE(s.snap->OverrideActive());
    EXPECT_EQ(s.snap->CurrentOsnapSetting(), osMidPoint);
    EXPECT_EQ(changes, 1);
    s.snap->SetOverrideOsnapSetting(osMidPoint);  // the same kind changes nothing
    EXPECT_EQ(changes, 1);
    s.Hover(s.Device(460, 101));
    EXPECT_EQ(s.snap->SnapPoint().X, 300);
    const QPoint mid = s.Device(300, 100);
    s.Move(mid);
    ASSERT_EQ(s.snap->Glyph(), TVySnapGlyph::Focused);
    MapClick(*s.view, Qt::LeftButton, mid);
    EXPECT_FALSE(s.snap->OverrideActive());
    EXPECT_EQ(s.snap->CurrentOsnapSetting(), osEndPoint);
    EXPECT_EQ(changes, 2);
    const QPoint at = s.Device(490, 101);
    s.Hover(at);
    ASSERT_EQ(s.snap->Glyph(), TVySnapGlyph::Focused);
    MapClick(*s.view, Qt::LeftButton, at);
    QTest::keyClick(s.view, Qt::Key_Return);
    const TVyPointArray pts = s.LastRecord();
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_EQ(pts[1].X, 300);  // the one-shot mid point
    EXPECT_EQ(pts[2].X, 500);  // then the standing end point again
    s.ExpectNoGhost("after the command");
}

TEST(AccuSnap, ShiftOverAVertexTogglesAReferenceWhoseAlignmentLinesGiveTheTrackPoint)
{
    SnapScene s;
    s.Type("PLINE");
    s.Type("900,500");
    // SHIFT over the focused end points (500,100) of L1 and (100,500) of L3.
    for (const TVyPoint v : {TVyPoint{500, 100}, TVyPoint{100, 500}}) {
        const QPoint at = s.Device(v.X, v.Y) + QPoint(-2, 1);
        s.Move(at + QPoint(1, 0));
        s.Move(at, Qt::ShiftModifier);
    }
    ASSERT_EQ(s.snap->VertexRefs().Count(), 2);
    EXPECT_TRUE(s.view->Overlays().Contains(TVyAccuSnap::MarksOverlay));
    // Near (500,500), on nothing: the vertical line through the first and
    // the horizontal line through the second cross there.
    const QPoint at = s.Device(500, 500) + QPoint(2, -1);
    s.Move(at);
    EXPECT_EQ(s.snap->Glyph(), TVySnapGlyph::None);
    EXPECT_EQ(s.snap->TrackPoint().X, 500);
    EXPECT_EQ(s.snap->TrackPoint().Y, 500);
    EXPECT_EQ(s.snap->SnapEntityCount(), 2);
    EXPECT_TRUE(s.view->Overlays().Contains(TVyAccuSnap::TrackOverlay));
    SaveScreenshot(GrabMap(*s.view), "accusnap_tracking.png");
    // Near only the vertical line: the foot on it.
    const QPoint below = s.Device(500, 300) + QPoint(2, 0);
    s.Move(below);
    EXPECT_EQ(s.snap->TrackPoint().X, 500);
    EXPECT_EQ(s.snap->SnapEntityCount(), 1);
    s.Move(at);
    MapClick(*s.view, Qt::LeftButton, at);
    // The click drops the references and their marks.
    EXPECT_EQ(s.snap->VertexRefs().Count(), 0);
    EXPECT_FALSE(s.view->Overlays().Contains(TVyAccuSnap::MarksOverlay));
    QTest::keyClick(s.view, Qt::Key_Return);
    const TVyPointArray pts = s.LastRecord();
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[1].X, 500);
    EXPECT_EQ(pts[1].Y, 500);
    s.ExpectNoGhost("after the command");
}

TEST(AccuSnap, ShiftTwiceRemovesTheReferenceAndEscDropsThemAll)
{
    SnapScene s;
    s.Type("PLINE");
    s.Type("900,500");
    const QPoint at = s.Device(500, 100) + QPoint(-2, 1);
    s.Move(at + QPoint(1, 0));
    s.Move(at, Qt::ShiftModifier);
    EXPECT_EQ(s.snap->VertexRefs().Count(), 1);
    // Away and back: shown anew, toggled off.
    s.Move(s.Device(250, 400));
    s.Move(at + QPoint(1, 0));
    s.Move(at, Qt::ShiftModifier);
    EXPECT_EQ(s.snap->VertexRefs().Count(), 0);
    s.Move(s.Device(250, 400));
    s.Move(at + QPoint(1, 0));
    s.Move(at, Qt::ShiftModifier);
    EXPECT_EQ(s.snap->VertexRefs().Count(), 1);
    QTest::keyClick(s.view, Qt::Key_Escape);
    EXPECT_EQ(s.snap->VertexRefs().Count(), 0);
    EXPECT_FALSE(s.view->Overlays().Contains(TVyAccuSnap::MarksOverlay));
}

TEST(AccuSnap, CtrlAndShiftTogetherSuspendSnapping)
{
    SnapScene s;
    s.Type("PLINE");
    s.Type("900,500");
    const QPoint at = s.Device(490, 101);
    s.Hover(at);
    EXPECT_EQ(s.snap->Glyph(), TVySnapGlyph::Focused);
    s.Move(at, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(s.snap->Glyph(), TVySnapGlyph::None);
    EXPECT_FALSE(s.view->Overlays().Contains(TVyAccuSnap::GlyphOverlay));
    s.snap->CtrlShiftSuspend = false;
    s.Move(at + QPoint(1, 0), Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_NE(s.snap->Glyph(), TVySnapGlyph::None);
}

// Faults of the older drawing: the glyph stayed on the view when snapping
// was switched off or the stack was cleared, and a typed point was moved
// onto the snap shown at the pointer.
TEST(AccuSnap, DisablingOrClearingTheStackLeavesNoGlyphAndTypedPointsAreNotSnapped)
{
    SnapScene s;
    s.Type("PLINE");
    s.Type("900,500");
    const QPoint at = s.Device(490, 101);
    s.Hover(at);
    ASSERT_EQ(s.snap->Glyph(), TVySnapGlyph::Focused);
    s.Type("250,250");
    EXPECT_EQ(s.snap->Glyph(), TVySnapGlyph::None);
    s.Hover(at);
    ASSERT_EQ(s.snap->Glyph(), TVySnapGlyph::Focused);
    s.snap->SetEnabled(false);
    EXPECT_EQ(s.snap->Glyph(), TVySnapGlyph::None);
    EXPECT_EQ(s.view->Overlays().Count(), 0);
    s.Move(at + QPoint(0, 1));
    EXPECT_EQ(s.snap->Glyph(), TVySnapGlyph::None);
    s.snap->SetEnabled(true);
    s.Hover(at);
    ASSERT_EQ(s.snap->Glyph(), TVySnapGlyph::Focused);
    QTest::keyClick(s.view, Qt::Key_Return);
    const TVyPointArray pts = s.LastRecord();
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[1].X, 250);
    EXPECT_EQ(pts[1].Y, 250);
    s.ExpectNoGhost("after Enter");

    s.Type("PLINE");
    s.Type("900,500");
    s.Hover(at);
    ASSERT_EQ(s.snap->Glyph(), TVySnapGlyph::Focused);
    s.cmd->Clear();
    EXPECT_EQ(s.snap->Glyph(), TVySnapGlyph::None);
    s.ExpectNoGhost("after clearing the stack");
}

TEST(AccuSnap, SearchEdgeCases)
{
    SnapScene s;
    s.Type("PLINE");
    s.Type("900,500");
    TVyBaseLayer *layer = nullptr;
    int32_t recno = 0, vertex = -1;
    TVyPoint p, a, b;
    bool on = false;
    auto find = [&](TVyPoint cur, TVyOSNAPSetting kind, const QString &only = QString()) {
        s.cmd->CurrentPoint =
            s.view->ToWorld(s.Device(cur.X, cur.Y).x(), s.Device(cur.X, cur.Y).y());
        return FindSnapPoint(s.cmd, 8, kind, only, layer, recno, p, on, vertex, a, b, true);
    };
    // One entity under the cursor: no intersection.
    EXPECT_FALSE(find({250, 101}, osIntersect));
    // L1's end point: its layer, record and vertex.
    ASSERT_TRUE(find({490, 101}, osEndPoint));
    EXPECT_EQ(layer, s.roads);
    EXPECT_EQ(recno, 1);
    EXPECT_EQ(vertex, 1);
    EXPECT_TRUE(on);
    EXPECT_EQ(a.X, 500);
    // The nearest point beyond the segment is not on it.
    ASSERT_TRUE(find({250, 102}, osNearest));
    EXPECT_TRUE(on);
    EXPECT_EQ(vertex, -1);
    // A layer name restricts the search to that layer.
    TVyLayer *rivers = s.gis.AddLayer("RIVERS");
    AddPolyline(*rivers, {{100, 300}, {300, 300}}, 0xFF0000);
    EXPECT_FALSE(find({490, 101}, osEndPoint, "RIVERS"));
    ASSERT_TRUE(find({290, 301}, osEndPoint, "RIVERS"));
    EXPECT_EQ(layer, rivers);
    EXPECT_TRUE(find({490, 101}, osEndPoint, "ROADS"));
    // Nothing near: nothing found.
    EXPECT_FALSE(find({250, 400}, osEndPoint));
    // Key points of a polyline's arc segment: the arc in equal parts (the
    // top of a half circle with divisor 2), not the drawn chords.
    TVyLayer *canals = s.gis.AddLayer("CANALS");
    TVyPolyLine arc(3, true);
    for (const TVyPoint q : {TVyPoint{150, 850}, TVyPoint{200, 900}, TVyPoint{250, 850}})
        arc.Points().AddPoint(q);
    arc.ArcSegments().Add(0);
    arc.UpdateExtension();
    canals->AddEntity(&arc);
    ASSERT_TRUE(find({203, 898}, osKeyPoint, "CANALS"));
    EXPECT_NEAR(p.X, 200, 1e-9);
    EXPECT_NEAR(p.Y, 900, 1e-9);
}

TEST(AccuSnap, VertexReferencesSortByTheirKeyAndAreFoundByBisection)
{
    SnapScene s;
    TVyVertexRefList &refs = s.snap->VertexRefs();
    EXPECT_EQ(TVyVertexRefList::Key(s.roads, 12, 3),
              QString("ROADS").leftJustified(60) + "000000000012" + "000000000003");
    EXPECT_EQ(TVyVertexRefList::Key(nullptr, 1, 0),
              QString(60, QLatin1Char(' ')) + "000000000001" + "000000000000");
    const int32_t order[][2] = {{5, 1}, {2, 0}, {5, 0}, {10, 2}, {2, 7}};
    for (const auto &o : order) refs.Add(s.roads, o[0], {double(o[0]), double(o[1])}, o[1]);
    refs.Add(nullptr, 3, {0, 0}, 0);
    EXPECT_FALSE(refs.Sorted());
    EXPECT_EQ(refs.Find(s.roads, 10, 2), 3);  // linear while unsorted
    refs.Sort();
    ASSERT_TRUE(refs.Sorted());
    for (int i = 1; i < refs.Count(); ++i)
        EXPECT_LT(TVyVertexRefList::Key(refs.Items(i - 1)->Layer, refs.Items(i - 1)->Recno,
                                        refs.Items(i - 1)->VertexIndex),
                  TVyVertexRefList::Key(refs.Items(i)->Layer, refs.Items(i)->Recno,
                                        refs.Items(i)->VertexIndex));
    EXPECT_EQ(refs.Items(0)->Layer, nullptr);  // a blank sorts first
    for (const auto &o : order) {
        const int i = refs.Find(s.roads, o[0], o[1]);
        ASSERT_GE(i, 0);
        EXPECT_EQ(refs.Items(i)->Recno, o[0]);
        EXPECT_EQ(refs.Items(i)->VertexIndex, o[1]);
    }
    EXPECT_EQ(refs.Find(s.roads, 5, 2), -1);
    EXPECT_EQ(refs.Find(s.roads, 11, 0), -1);
    EXPECT_EQ(refs.Items(99), nullptr);
    refs.Clear();
    EXPECT_EQ(refs.Count(), 0);
}

TEST(AccuSnap, AReferenceAtTheEndOfASlantedSegmentGivesItsExtension)
{
    SnapScene s;
    s.Type("PLINE");
    s.Type("900,500");
    const QPoint end = s.Device(950, 200) + QPoint(1, 1);
    s.Move(end + QPoint(1, 0));
    s.Move(end, Qt::ShiftModifier);
    ASSERT_EQ(s.snap->VertexRefs().Count(), 1);
    // Beyond the end, along the segment's direction, away from the
    // vertex's alignment lines: the foot on the extension.
    const QPoint at = s.Device(1000, 252);
    s.Move(at);
    ASSERT_EQ(s.snap->SnapEntityCount(), 1);
    const TVyVector &line = s.snap->SnapEntity(0)->Points();
    EXPECT_EQ(line[0].X, 950);
    EXPECT_EQ(line[0].Y, 200);
    const TVyPoint track = s.snap->TrackPoint();
    EXPECT_EQ(line[1].X, track.X);  // cut at the foot
    EXPECT_NEAR(track.Y - track.X, -750, 1e-9);
    EXPECT_NEAR(track.X, 1001, 3);
    SaveScreenshot(GrabMap(*s.view), "accusnap_extension.png");
    // Near the vertex the extension is not drawn.
    s.Move(s.Device(960, 260));
    EXPECT_EQ(s.snap->Glyph(), TVySnapGlyph::None);
    for (int i = 0; i < s.snap->SnapEntityCount(); ++i) {
        const TVyVector &l = s.snap->SnapEntity(i)->Points();
        EXPECT_TRUE(l[0].X == l[1].X || l[0].Y == l[1].Y) << i;  // alignment lines only
    }
    s.Move(at);
    MapClick(*s.view, Qt::LeftButton, at);
    QTest::keyClick(s.view, Qt::Key_Return);
    const TVyPointArray pts = s.LastRecord();
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_NEAR(pts[1].Y - pts[1].X, -750, 1e-9);
    s.ExpectNoGhost("after the command");
}

TEST(AccuSnap, WithTwoReferencesCtrlAndAltTrackAlongAndAcrossThemFromTheLastClick)
{
    for (const Qt::KeyboardModifier key : {Qt::ControlModifier, Qt::AltModifier}) {
        SCOPED_TRACE(int(key));
        SnapScene s;
        s.Type("PLINE");
        s.Type("900,500");
        for (const TVyPoint v : {TVyPoint{500, 100}, TVyPoint{100, 500}}) {
            const QPoint at = s.Device(v.X, v.Y) + QPoint(-2, 1);
            s.Move(at + QPoint(1, 0));
            s.Move(at, Qt::ShiftModifier);
        }
        ASSERT_EQ(s.snap->VertexRefs().Count(), 2);
        // From (900,500) along the references' direction (135 degrees) or
        // across it (225 degrees).
        const QPoint at = s.Device(820, 560);
        s.Move(at, key);
        const TVyPoint t = s.snap->TrackPoint();
        ASSERT_TRUE(IsSnapPointValid(t));
        const double a = (key == Qt::ControlModifier ? 135 : 225) * M_PI / 180;
        EXPECT_NEAR((t.X - 900) * std::sin(a) - (t.Y - 500) * std::cos(a), 0, 1e-9);
        EXPECT_EQ(s.snap->SnapEntityCount(), 0);  // no lines in these modes
        MapClick(*s.view, Qt::LeftButton, at, key);
        QTest::keyClick(s.view, Qt::Key_Return);
        const TVyPointArray pts = s.LastRecord();
        ASSERT_EQ(pts.size(), 2u);
        EXPECT_EQ(pts[1].X, t.X);
        EXPECT_EQ(pts[1].Y, t.Y);
    }
}

TEST(AccuSnap, TheFocusedSnapHighlightsItsEntityUnlessSwitchedOff)
{
    for (const bool hilite : {true, false}) {
        SCOPED_TRACE(hilite);
        SnapScene s;
        s.snap->HiliteEntity = hilite;
        s.Type("PLINE");
        s.Type("900,500");
        const QPoint at = s.Device(490, 101);
        s.Move(at + QPoint(1, 0));
        EXPECT_EQ(s.snap->Glyph(), TVySnapGlyph::Unfocused);
        EXPECT_FALSE(s.snap->EntityHilited);
        s.Move(at);
        ASSERT_EQ(s.snap->Glyph(), TVySnapGlyph::Focused);
        EXPECT_EQ(s.snap->SnapLayer(), s.roads);
        EXPECT_EQ(s.snap->EntityHilited, hilite);
        EXPECT_EQ(s.view->Overlays().Contains(TVyAccuSnap::HiliteOverlay), hilite);
        // Away from everything: glyph and highlight go.
        s.Move(s.Device(250, 400));
        EXPECT_EQ(s.snap->Glyph(), TVySnapGlyph::None);
        EXPECT_EQ(s.snap->SnapLayer(), nullptr);
        EXPECT_FALSE(s.snap->EntityHilited);
        EXPECT_FALSE(s.view->Overlays().Contains(TVyAccuSnap::HiliteOverlay));
        EXPECT_FALSE(s.view->Overlays().Contains(TVyAccuSnap::GlyphOverlay));
    }
}

// A reference keeps its layer's name and finds the layer again before use:
// a layer taken out of the map gives no lines and is never touched.
TEST(AccuSnap, AReferenceToALayerThatLeftTheMapGivesNoLines)
{
    SnapScene s;
    s.Type("PLINE");
    s.Type("900,500");
    const QPoint end = s.Device(500, 100) + QPoint(-2, 1);
    s.Move(end + QPoint(1, 0));
    s.Move(end, Qt::ShiftModifier);
    ASSERT_EQ(s.snap->VertexRefs().Count(), 1);
    s.Move(s.Device(500, 300) + QPoint(2, 0));
    EXPECT_EQ(s.snap->SnapEntityCount(), 1);
    s.view->WaitForPaint();
    delete s.roads;  // it leaves the map's list
    ASSERT_EQ(s.gis.Layers()->LayerByName("ROADS"), nullptr);
    s.roads = nullptr;
    s.Move(s.Device(500, 320) + QPoint(2, 0));
    EXPECT_EQ(s.snap->SnapEntityCount(), 0);
    EXPECT_FALSE(IsSnapPointValid(s.snap->TrackPoint()));
    QTest::keyClick(s.view, Qt::Key_Escape);
    EXPECT_EQ(s.snap->VertexRefs().Count(), 0);
}
