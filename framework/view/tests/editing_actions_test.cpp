// The buffer selection, polygon from buffer and clipping actions with real
// input through the command line: what a buffer selects (against GEOS's
// buffer of the same path), the stored buffer polygon (against GEOS's
// area), the clip operations with their results, the refused commands
// while a buffer action runs, UNDO and Esc at every stage.
#include <geos_c.h>
#include <gtest/gtest.h>

#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <vector>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyGridTools.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/view/actions/VyDefaultActionInstall.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/accudraw/VyAccuDraw.h"
#include "framework/view/editing/VyBufferActions.h"
#include "framework/view/editing/VyClipPolyAction.h"
#include "framework/view/snapping/VyAccuSnap.h"
#include "framework/view/tests/support/VyCmdLineWindow.h"
#include "framework/view/tests/support/VyViewTestMap.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

struct AppGuard {
    AppGuard() { EnsureWidgetTestApp(); }
};

void GeosMessage(const char *, void *) {}

// GEOS as the peer: geometries from point lists, buffers, covering and
// areas.
class Geos {
public:
    Geos() : h_(GEOS_init_r())
    {
        GEOSContext_setNoticeMessageHandler_r(h_, GeosMessage, nullptr);
        GEOSContext_setErrorMessageHandler_r(h_, GeosMessage, nullptr);
    }
    ~Geos()
    {
        for (GEOSGeometry *g : owned_) GEOSGeom_destroy_r(h_, g);
        GEOS_finish_r(h_);
    }
    GEOSGeometry *Keep(GEOSGeometry *g)
    {
        if (g) owned_.push_back(g);
        return g;
    }
    GEOSCoordSequence *Seq(const TVyPointArray &pts, bool close)
    {
        const bool add = close && !(pts.front().X == pts.back().X && pts.front().Y == pts.back().Y);
        const size_t n = pts.size() + (add ? 1 : 0);
        GEOSCoordSequence *seq = GEOSCoordSeq_create_r(h_, unsigned(n), 2);
        for (size_t i = 0; i < n; ++i) {
            const TVyPoint &p = pts[i % pts.size()];
            GEOSCoordSeq_setXY_r(h_, seq, unsigned(i), p.X, p.Y);
        }
        return seq;
    }
    GEOSGeometry *Line(const TVyPointArray &pts)
    {
        return Keep(GEOSGeom_createLineString_r(h_, Seq(pts, false)));
    }
    GEOSGeometry *Polygon(const TVyPointArray &pts)
    {
        GEOSGeometry *ring = GEOSGeom_createLinearRing_r(h_, Seq(pts, true));
        return Keep(GEOSGeom_createPolygon_r(h_, ring, nullptr, 0));
    }
    // Part 0 the shell, the other parts its holes.
    GEOSGeometry *PolygonWithHoles(const TVyVector &v)
    {
        std::vector<GEOSGeometry *> rings;
        for (int k = 0; k < v.PartCount(); ++k) {
            int32_t first = 0, last = 0;
            v.PartRange(k, first, last);
            TVyPointArray pts(v.Points() + first, v.Points() + last);
            rings.push_back(GEOSGeom_createLinearRing_r(h_, Seq(pts, true)));
        }
        return Keep(
            GEOSGeom_createPolygon_r(h_, rings[0], rings.data() + 1, unsigned(rings.size() - 1)));
    }
    bool IsValid(GEOSGeometry *g)
    {
        char *why = GEOSisValidReason_r(h_, g);
        const bool ok = GEOSisValid_r(h_, g) == 1;
        if (!ok) ADD_FAILURE() << why;
        GEOSFree_r(h_, why);
        return ok;
    }
    GEOSGeometry *Of(const TVyEntity &e)
    {
        const TVyPointArray pts = e.Points().ToArray();
        if (e.IsClosed()) return Polygon(pts);
        if (pts.size() == 1) return Keep(GEOSGeom_createPointFromXY_r(h_, pts[0].X, pts[0].Y));
        return Line(pts);
    }
    // A round buffer with 40 points on each half circle.
    GEOSGeometry *Buffer(GEOSGeometry *g, double d) { return Keep(GEOSBuffer_r(h_, g, d, 20)); }
    bool Covers(GEOSGeometry *a, GEOSGeometry *b) { return GEOSCovers_r(h_, a, b) == 1; }
    double Area(GEOSGeometry *g)
    {
        double a = 0;
        GEOSArea_r(h_, g, &a);
        return a;
    }
    GEOSGeometry *SymDifference(GEOSGeometry *a, GEOSGeometry *b)
    {
        return Keep(GEOSSymDifference_r(h_, a, b));
    }

private:
    GEOSContextHandle_t h_;
    std::vector<GEOSGeometry *> owned_;
};

// BASE: twelve squares of 80 at steps of 100 (records 1..12); LINES:
// short lines and small squares about the horizontal line y = 250; DRAW:
// empty and current. One world unit is about one pixel.
struct Scene {
    explicit Scene(bool framed = false)
    {
        base = gis.AddLayer("BASE");
        AddPolygonGrid(*base, 4, 2, 0, 0, 100);
        lines = gis.AddLayer("LINES");
        AddPolyline(*lines, {{100, 255}, {140, 255}}, 0xFF0000);  // 5 above the path
        AddPolyline(*lines, {{150, 243}, {190, 243}}, 0xFF0000);  // 7 below
        AddPolyline(*lines, {{200, 266}, {240, 266}}, 0xFF0000);  // 16 above
        AddPolyline(*lines, {{250, 250}, {250, 275}}, 0xFF0000);  // crosses the edge
        AddPolygon(*lines, {{300, 246}, {306, 246}, {306, 254}, {300, 254}}, 0x00FF00);
        AddPolygon(*lines, {{320, 230}, {330, 230}, {330, 270}, {320, 270}}, 0x00FF00);
        AddPolyline(*lines, {{60, 248}, {90, 252}}, 0xFF0000);  // near the start
        draw = gis.AddLayer("DRAW");
        gis.UpdateExtension();
        gis.SetCurrentLayerByName("DRAW");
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
        return view->Grapher().ScreenToWorld(view->Grapher().WorldToScreen({x, y}));
    }
    void Move(double x, double y) { QTest::mouseMove(view, At(x, y)); }
    void Click(double x, double y, Qt::MouseButton b = Qt::LeftButton)
    {
        Move(x, y);
        QTest::mouseClick(view, b, {}, At(x, y));
        view->WaitForPaint();
    }
    void Key(Qt::Key k)
    {
        QTest::keyClick(view, k);
        view->WaitForPaint();
    }
    // The command typed into the command line's edit.
    void Type(const char *command)
    {
        cmd->Edit()->setFocus();
        QTest::keyClicks(cmd->Edit(), QString::fromLatin1(command));
        QTest::keyClick(cmd->Edit(), Qt::Key_Return);
        view->setFocus();
    }
    template <typename A> A *Current() const { return dynamic_cast<A *>(cmd->CurrentAction()); }
    static bool Deleted(TVyLayer *l, int32_t r) { return l->ReadSlot(r).Deleted != 0; }

    AppGuard app;
    TVyRecordingDialogs dialogs;
    TVyDialogsScope dialogsScope{dialogs};
    TVyNativeTestGIS gis;
    QWidget window;
    TVyLayer *base = nullptr;
    TVyLayer *lines = nullptr;
    TVyLayer *draw = nullptr;
    TVyDrawBox *view = nullptr;
    TVyCmdLine *cmd = nullptr;
};

}  // namespace

TEST(BufferSelect, SelectsWhatTheBufferCoversAsGeosDoes)
{
    for (bool framed : {false, true}) {
        SCOPED_TRACE(framed ? "framed view" : "plain view");
        Scene s(framed);
        s.Type("SELPLINE");
        auto *a = s.Current<TBufferSelectAction>();
        ASSERT_NE(a, nullptr);
        QString status;
        s.cmd->OnStatusMessage = [&status](void *, const QString &m) { status = m; };
        EXPECT_EQ(a->Caption, QStringLiteral("Reference length, first point :"));
        s.Click(60, 250);
        EXPECT_EQ(a->Caption, QStringLiteral("Referenge length, second point :"));
        s.Move(65, 250);
        EXPECT_TRUE(status.startsWith(QStringLiteral("Radius = "))) << status.toStdString();
        s.Click(65, 250);
        // Twice the reference length (5 units, as the pixels allow) on
        // each side of the path.
        ASSERT_EQ(a->Phase(), 1);
        const TVyPoint r0 = s.Landed(60, 250), r1 = s.Landed(65, 250);
        EXPECT_DOUBLE_EQ(a->Distance(), 2 * std::hypot(r1.X - r0.X, r1.Y - r0.Y));
        EXPECT_NEAR(a->Distance(), 10, 2);
        EXPECT_EQ(a->Caption, QStringLiteral("From point : "));
        // The path starts at the first reference point.
        ASSERT_EQ(a->Count(), 1);
        s.Click(360, 250);
        EXPECT_EQ(a->Caption, QStringLiteral("To point : "));
        s.Move(360, 250);
        const QImage shot = s.view->grab().toImage();
        SaveScreenshot(shot, framed ? "selpline_framed.png" : "selpline.png");
        // Only the entered points are the path.
        TVyPointArray path = a->Path().Points().ToArray();
        path.resize(size_t(a->Count()));
        const double d = a->Distance();
        s.Key(Qt::Key_Return);
        EXPECT_EQ(s.cmd->CurrentAction(), s.cmd->DefaultAction());

        Geos g;
        GEOSGeometry *buffer = g.Buffer(g.Line(path), d);
        int agreed = 0;
        for (int r = 1; r <= s.lines->GetRecordCount(); ++r) {
            auto e = s.lines->LoadEntityWithRecno(r);
            const bool peer = g.Covers(buffer, g.Of(*e));
            EXPECT_EQ(s.view->Selection().IsSelected(s.lines, r), peer) << "record " << r;
            agreed += peer;
        }
        // The three near lines and the small square; not the far line, the
        // crossing line or the tall square.
        EXPECT_EQ(agreed, 4);
        for (int r = 1; r <= s.base->GetRecordCount(); ++r)
            EXPECT_FALSE(s.view->Selection().IsSelected(s.base, r));
    }
}

TEST(BufferSelect, RefusesOtherCommandsUndoesPathPointsAndEscapes)
{
    Scene s;
    s.Type("SELPLINE");
    auto *a = s.Current<TBufferSelectAction>();
    ASSERT_NE(a, nullptr);
    // UNDO in the reference phase changes nothing.
    s.Click(380, 300);
    s.cmd->DoCommand("UNDO");
    EXPECT_EQ(a->Phase(), 0);
    EXPECT_EQ(a->Count(), 1);
    s.Click(385, 300);
    s.Click(60, 250);
    s.Click(200, 250);
    ASSERT_EQ(a->Count(), 3);
    // Stacked or clearing, every other action is refused.
    for (const char *c : {"ZOOMIN", "LINE"}) {
        s.Type(c);
        EXPECT_EQ(s.cmd->CurrentAction(), a) << c;
        EXPECT_EQ(s.cmd->StackCount(), 1) << c;
    }
    s.cmd->DoCommand("UNDO");
    EXPECT_EQ(a->Count(), 2);
    EXPECT_EQ(a->Caption, QStringLiteral("To point : "));
    s.cmd->DoCommand("UNDO");
    EXPECT_EQ(a->Count(), 1);
    EXPECT_EQ(a->Caption, QStringLiteral("To point : "));
    s.cmd->DoCommand("UNDO");
    EXPECT_EQ(a->Count(), 0);
    EXPECT_EQ(a->Caption, QStringLiteral("From point : "));
    // Enter with too few points: the box, and the action stays.
    s.Key(Qt::Key_Return);
    ASSERT_FALSE(s.dialogs.Shown.empty());
    EXPECT_EQ(s.dialogs.Shown.back().Text, QStringLiteral("Need more points to build entity !"));
    EXPECT_EQ(s.cmd->CurrentAction(), a);
    // Esc in the path phase ends it and selects nothing.
    s.Key(Qt::Key_Escape);
    EXPECT_EQ(s.cmd->CurrentAction(), s.cmd->DefaultAction());
    EXPECT_EQ(s.view->Selection().NumSelected(), 0);

    // Esc in the reference phase, and Enter there, end it too.
    for (Qt::Key k : {Qt::Key_Escape, Qt::Key_Return}) {
        s.Type("SELPLINE");
        ASSERT_NE(s.Current<TBufferSelectAction>(), nullptr);
        s.Click(100, 300);
        s.Key(k);
        EXPECT_EQ(s.cmd->CurrentAction(), s.cmd->DefaultAction());
    }
    EXPECT_EQ(s.view->Selection().NumSelected(), 0);
}

TEST(PolygonFromBuffer, StoresTheBufferPolygonInTheCurrentLayer)
{
    Scene s;
    s.Type("POLYGONBUFFER");
    auto *a = s.Current<TPolygonFromBufferAction>();
    ASSERT_NE(a, nullptr);
    s.Click(20, 290);
    s.Click(28, 290);
    s.Click(40, 200);
    s.Click(200, 220);
    s.Click(300, 160);
    TVyPointArray path = a->Path().Points().ToArray();
    path.resize(size_t(a->Count()));
    ASSERT_EQ(path.size(), 4u);
    const double d = a->Distance();
    // Twice the reference length between the two clicks as they landed.
    const TVyPoint r0 = s.Landed(20, 290), r1 = s.Landed(28, 290);
    EXPECT_NEAR(d, 2 * std::hypot(r1.X - r0.X, r1.Y - r0.Y), 1e-9);
    EXPECT_NEAR(d, 16, 1.5);
    // A right click acts as Enter.
    s.Click(300, 160, Qt::RightButton);
    EXPECT_EQ(s.cmd->CurrentAction(), s.cmd->DefaultAction());
    ASSERT_EQ(s.draw->GetRecordCount(), 1);
    auto stored = s.draw->LoadEntityWithRecno(1);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->IsClosed());

    Geos g;
    GEOSGeometry *peer = g.Buffer(g.Line(path), d);
    GEOSGeometry *ours = g.Of(*stored);
    const double area = g.Area(peer);
    EXPECT_NEAR(g.Area(ours), area, area * 0.002);
    EXPECT_LT(g.Area(g.SymDifference(ours, peer)), area * 0.003);
    const QImage shot = s.view->grab().toImage();
    SaveScreenshot(shot, "polygonbuffer_stored.png");

    // Esc after the reference: nothing stored.
    s.Type("POLYGONBUFFER");
    s.Click(20, 290);
    s.Click(28, 290);
    s.Click(40, 200);
    s.Key(Qt::Key_Escape);
    EXPECT_EQ(s.draw->GetRecordCount(), 1);
}

TEST(ClipPoly, OperationsCutTheSelectedClosedEntities)
{
    struct Case {
        const char *name;
        TVyPolyClipOp op;
        bool preserve;
        std::vector<double> areas;  // new records of DRAW, in order
    };
    // Square 1 of BASE is (0,0)-(80,80); the clip square (40,40)-(120,120).
    const Case cases[] = {
        {"intersection", pcInt, true, {1600}},
        {"difference", pcDiff, false, {4800}},
        {"union", pcUnion, true, {11200}},
        {"split", pcSplit, false, {4800, 1600}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        s.gis.PolygonClipOperation.Operation = c.op;
        s.gis.PolygonClipOperation.PreserveOriginals = c.preserve;
        s.view->Selection().Add(s.base, 1);
        s.view->Selection().Add(s.lines, 1);  // a polyline: not clipped
        s.Type("CLIP");
        auto *a = s.Current<TClipPolyAction>();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->Caption, QStringLiteral("Clipping entity, First point : "));
        s.Click(40, 40);
        EXPECT_EQ(a->Caption, QStringLiteral("Clipping entity, Next point : "));
        s.Click(120, 40);
        s.Click(120, 120);
        s.Click(40, 120);
        s.Key(Qt::Key_Return);
        EXPECT_EQ(s.cmd->CurrentAction(), s.cmd->DefaultAction());
        EXPECT_TRUE(s.dialogs.Shown.empty());
        ASSERT_EQ(s.draw->GetRecordCount(), int(c.areas.size()));
        for (size_t i = 0; i < c.areas.size(); ++i) {
            auto e = s.draw->LoadEntityWithRecno(int32_t(i + 1));
            ASSERT_TRUE(e);
            // Clicked points land within a pixel of the corners.
            EXPECT_NEAR(e->Area(), c.areas[i], c.areas[i] * 0.03) << i;
        }
        // The polyline is left alone: unselected and never deleted.
        EXPECT_FALSE(s.view->Selection().IsSelected(s.lines, 1));
        EXPECT_FALSE(Scene::Deleted(s.lines, 1));
        EXPECT_EQ(Scene::Deleted(s.base, 1), !c.preserve);
        if (!c.preserve) {
            // The deletion is undoable.
            s.view->UndoPool().Undo();
            EXPECT_FALSE(Scene::Deleted(s.base, 1));
        }
    }
}

TEST(ClipPoly, AHoleStaysAHoleOfItsOuterRing)
{
    Scene s;
    s.gis.PolygonClipOperation.Operation = pcDiff;
    s.view->Selection().Add(s.base, 1);
    s.Type("CLIP");
    s.Click(20, 20);
    s.Click(60, 20);
    s.Click(60, 60);
    s.Click(20, 60);
    s.Key(Qt::Key_Return);
    ASSERT_EQ(s.draw->GetRecordCount(), 1);
    auto e = s.draw->LoadEntityWithRecno(1);
    ASSERT_EQ(e->Points().PartCount(), 2);
    // GEOS reads it as a valid square with a square hole.
    Geos g;
    GEOSGeometry *peer = g.PolygonWithHoles(e->Points());
    EXPECT_TRUE(g.IsValid(peer));
    EXPECT_NEAR(g.Area(peer), 6400 - 1600, 100);
}

TEST(ClipPoly, NothingSelectedTooFewPointsUndoAndEsc)
{
    Scene s;
    s.Type("CLIP");
    ASSERT_EQ(s.dialogs.Shown.size(), 1u);
    EXPECT_EQ(s.dialogs.Shown[0].Text, QStringLiteral("No entities selected !"));
    EXPECT_EQ(s.dialogs.Shown[0].Caption, QStringLiteral("Error"));
    auto *a = s.Current<TClipPolyAction>();
    ASSERT_NE(a, nullptr);
    s.Click(40, 40);
    s.Click(120, 40);
    s.Key(Qt::Key_Return);
    ASSERT_EQ(s.dialogs.Shown.size(), 2u);
    EXPECT_EQ(s.dialogs.Shown[1].Text, QStringLiteral("Need more points to build entity !"));
    EXPECT_EQ(s.cmd->CurrentAction(), a);
    s.cmd->DoCommand("UNDO");
    EXPECT_EQ(a->Count(), 1);
    s.cmd->DoCommand("UNDO");
    s.cmd->DoCommand("UNDO");
    EXPECT_EQ(a->Count(), 0);
    EXPECT_EQ(a->Caption, QStringLiteral("Clipping entity, First point : "));
    s.Click(40, 40);
    s.Click(120, 40);
    s.Click(120, 120);
    // Enter with nothing selected clips nothing.
    s.Key(Qt::Key_Return);
    EXPECT_EQ(s.cmd->CurrentAction(), s.cmd->DefaultAction());
    EXPECT_EQ(s.draw->GetRecordCount(), 0);
    // Esc with points entered ends it, storing nothing.
    s.view->Selection().Add(s.base, 2);
    s.Type("CLIP");
    s.Click(140, 40);
    s.Click(220, 40);
    s.Click(220, 120);
    s.Key(Qt::Key_Escape);
    EXPECT_EQ(s.cmd->CurrentAction(), s.cmd->DefaultAction());
    EXPECT_EQ(s.draw->GetRecordCount(), 0);
    EXPECT_FALSE(Scene::Deleted(s.base, 2));
}

TEST(ClipPoly, OpenEntitiesAreRefusedByTheClipper)
{
    TVyPolyLine line(2, true);
    line.Points().AddPoint({0, 0});
    line.Points().AddPoint({10, 10});
    TVyPolygon square(4, true);
    for (TVyPoint p : {TVyPoint{0, 0}, {10, 0}, {10, 10}, {0, 10}}) square.Points().AddPoint(p);
    std::vector<std::unique_ptr<TVyEntity>> out;
    for (bool lineIsSubject : {true, false}) {
        try {
            if (lineIsSubject)
                PolygonClipClosed(pcInt, {&line}, {&square}, out);
            else
                PolygonClipClosed(pcInt, {&square}, {&line}, out);
            ADD_FAILURE() << "no error";
        } catch (const EVyError &e) {
            EXPECT_STREQ(e.what(), "Entity is not closed. Cannot clip");
        }
        EXPECT_TRUE(out.empty());
    }
}
