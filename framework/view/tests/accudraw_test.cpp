// The drawing compass of the command line: how it constrains the cursor
// (origin, axes, world axes of a turned compass, the last segment's length,
// the locks of both modes), when it shows, and that its inverted shapes
// leave nothing behind.
#include <gtest/gtest.h>

#include <QTest>

#include <cmath>
#include <memory>

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/view/accudraw/VyAccuDraw.h"
#include "framework/view/snapping/VyAccuSnap.h"
#include "framework/view/cmdline/VyAction.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/views/VyDrawBox.h"
#include "framework/view/tests/support/VyCmdLineWindow.h"
#include "framework/view/tests/support/VyMapArea.h"
#include "framework/view/tests/support/VyViewTestMap.h"

namespace {

constexpr double kDeg = M_PI / 180.0;

struct AppGuard {
    AppGuard() { EnsureWidgetTestApp(); }
};

// An action that accepts the compass and does nothing else.
struct CompassAction : TVyAction {
    explicit CompassAction(TVyCmdLine *c) : TVyAction(c) { CanDoAccuDraw = true; }
};

struct Scene {
    Scene()
    {
        TVyLayer *roads = gis.AddLayer("ROADS");
        AddPolyline(*roads, {{0, 0}, {1000, 1000}}, 0x0000FF);
        AddPolyline(*roads, {{100, 100}, {500, 100}}, 0x00FF00);  // for the snaps
        gis.UpdateExtension();
        win = std::make_unique<TVyCmdLineWindow>(gis, 420, 340);
        view = win->View;
        cmd = win->Cmd;
        EXPECT_TRUE(win->Show());
        view->ZoomToExtension();
        view->WaitForPaint();
        cmd->AddDrawBox(view);
        ad().QueryModifiers = [this] { return held; };
    }
    TVyAccuDraw &ad() { return cmd->AccuDraw(); }
    // World size of n pixels.
    double px(double n) const { return n * view->Grapher().ScreenDistToWorldX(1000) / 1000; }
    TVyPoint Constrain(const TVyPoint &raw)
    {
        cmd->CurrentPoint = raw;
        TVyPoint p;
        ad().ConstrainPoint(p);
        return p;
    }
    void MoveTo(const QPoint &at) { EXPECT_TRUE(win->MoveTo(at)); }
    QImage Fresh() { return win->Fresh(); }

    AppGuard app;
    TVyNativeTestGIS gis;
    std::unique_ptr<TVyCmdLineWindow> win;
    TVyDrawBox *view = nullptr;
    TVyCmdLine *cmd = nullptr;
    Qt::KeyboardModifiers held = Qt::NoModifier;
};

bool Near(const TVyPoint &a, const TVyPoint &b, double eps = 1e-9)
{
    return std::fabs(a.X - b.X) <= eps && std::fabs(a.Y - b.Y) <= eps;
}

}  // namespace

TEST(AccuDraw, PushShowsTheCompassAtTheViewCentreAndPopHidesIt)
{
    Scene s;
    int activations = 0;
    s.cmd->OnAccuDrawActivate = [&](void *sender) {
        EXPECT_EQ(sender, s.cmd);
        ++activations;
    };
    EXPECT_FALSE(s.ad().Showing());
    EXPECT_EQ(s.ad().Origin().X, InvalidPoint.X);
    s.cmd->Push(std::make_unique<CompassAction>(s.cmd), true, "C", "");
    const TVyRect w = s.view->VisibleWindow();
    EXPECT_TRUE(Near(s.ad().Origin(), {(w.X1 + w.X2) / 2, (w.Y1 + w.Y2) / 2}));
    EXPECT_TRUE(s.ad().Showing());
    EXPECT_TRUE(s.ad().CompassDrawn());
    EXPECT_EQ(activations, 1);
    // An action without the compass hides it; popping it shows it again.
    s.cmd->Push(std::make_unique<TVyAction>(s.cmd), false, "N", "");
    EXPECT_FALSE(s.ad().Showing());
    EXPECT_FALSE(s.ad().CompassDrawn());
    s.cmd->Pop();
    EXPECT_TRUE(s.ad().Showing());
    s.cmd->Clear();
    EXPECT_FALSE(s.ad().Showing());
    EXPECT_FALSE(s.ad().CompassDrawn());
    // Disabled: it never shows.
    s.ad().Enabled = false;
    s.cmd->Push(std::make_unique<CompassAction>(s.cmd), true, "C", "");
    EXPECT_FALSE(s.ad().Showing());
}

TEST(AccuDraw, TheCursorSnapsToTheOriginTheAxesAndTheLastLength)
{
    Scene s;
    s.cmd->Push(std::make_unique<CompassAction>(s.cmd), true, "C", "");
    const TVyPoint o{500, 500};
    s.ad().SetOrigin(o, 0);
    const double p = s.px(1);
    struct Case {
        const char *what;
        double dx, dy;      // pixels from the origin
        TVyPoint expected;  // world offset from the origin (NaN: unchanged)
        bool axis;
    };
    const double keep = std::nan("");
    const Case cases[] = {
        {"inside the origin box", 4, -4, {0, 0}, false},
        {"near the Y axis", 8, 60, {0, 60 * p}, true},
        {"near the X axis", -70, -9, {-70 * p, 0}, true},
        {"near both, nearer the Y axis", 6, 9, {0, 9 * p}, true},
        {"near both, a tie goes to the X axis", 7, 7, {7 * p, 0}, true},
        {"far from both", 40, 50, {keep, keep}, false},
    };
    for (const Case &c : cases) {
        const TVyPoint raw{o.X + c.dx * p, o.Y + c.dy * p};
        const TVyPoint got = s.Constrain(raw);
        const TVyPoint want =
            std::isnan(c.expected.X) ? raw : TVyPoint{o.X + c.expected.X, o.Y + c.expected.Y};
        EXPECT_TRUE(Near(got, want, 1e-6)) << c.what << ": " << got.X << "," << got.Y;
        EXPECT_EQ(s.ad().AxisSnapped, c.axis) << c.what;
    }
    // CTRL and ALT held: the raw point.
    s.held = Qt::ControlModifier | Qt::AltModifier;
    EXPECT_TRUE(Near(s.Constrain({o.X + 8 * p, o.Y + 60 * p}), {o.X + 8 * p, o.Y + 60 * p}));
    s.held = Qt::NoModifier;

    // The last segment's length pulls the cursor onto its circle, not
    // while AccuSnap has a snap in force.
    s.ad().RotateToSegment({o.X - 100, o.Y}, o, false);
    EXPECT_DOUBLE_EQ(s.ad().LastDistance, 100);
    EXPECT_DOUBLE_EQ(s.ad().Rotation(), 0);
    const double a = 60 * kDeg, r = 100 + 4 * p;
    const TVyPoint cursor{o.X + r * std::cos(a), o.Y + r * std::sin(a)};
    TVyPoint got = s.Constrain(cursor);
    EXPECT_TRUE(s.ad().DistanceSnapped);
    EXPECT_NEAR(std::hypot(got.X - o.X, got.Y - o.Y), 100, 1e-9);
    EXPECT_NEAR(std::atan2(got.Y - o.Y, got.X - o.X), a, 1e-12);
    s.ad().AccuSnapHasSnap = [] { return true; };
    EXPECT_TRUE(Near(s.Constrain(cursor), cursor));
    s.ad().AccuSnapHasSnap = nullptr;
    // Either snap works without the other.
    s.ad().SnapToAxis = false;
    s.Constrain(cursor);
    EXPECT_TRUE(s.ad().DistanceSnapped);
    s.ad().SnapToAxis = true;
    s.ad().SnapSameDistance = false;
    EXPECT_TRUE(Near(s.Constrain(cursor), cursor));
    EXPECT_FALSE(s.ad().DistanceSnapped);
    s.Constrain({o.X + 8 * p, o.Y + 60 * p});
    EXPECT_TRUE(s.ad().AxisSnapped);
}

TEST(AccuDraw, ATurnedCompassSnapsToItsAxesAndToTheWorldAxes)
{
    Scene s;
    s.cmd->Push(std::make_unique<CompassAction>(s.cmd), true, "C", "");
    const TVyPoint o{500, 500};
    const double p = s.px(1);
    s.ad().RotateToSegment({400, 400}, o, false);  // 45 degrees
    EXPECT_NEAR(s.ad().Rotation(), 45 * kDeg, 1e-15);
    // Near the turned X axis.
    const double along = 80 * p, off = 5 * p;
    const TVyPoint c{o.X + along * std::cos(45 * kDeg) - off * std::sin(45 * kDeg),
                     o.Y + along * std::sin(45 * kDeg) + off * std::cos(45 * kDeg)};
    TVyPoint got = s.Constrain(c);
    EXPECT_TRUE(s.ad().AxisSnapped);
    EXPECT_NEAR(got.X - o.X, got.Y - o.Y, 1e-9);
    // Near the world X axis only: the world axis (SnapUnRotated).
    const TVyPoint w{o.X + 90 * p, o.Y + 6 * p};
    got = s.Constrain(w);
    EXPECT_TRUE(s.ad().AxisSnapped);
    EXPECT_TRUE(Near(got, {w.X, o.Y}));
    s.ad().SnapUnRotated = false;
    EXPECT_TRUE(Near(s.Constrain(w), w));
    // RotateToSegments off: the axes stay at 0, the origin and the length
    // still follow the segment.
    s.ad().RotateToSegments = false;
    s.ad().RotateToSegment({0, 0}, {30, 40}, false);
    EXPECT_EQ(s.ad().Rotation(), 0);
    EXPECT_TRUE(Near(s.ad().Origin(), {30, 40}));
    EXPECT_DOUBLE_EQ(s.ad().LastDistance, 50);
}

TEST(AccuDraw, LockedValuesFixThePointInBothModes)
{
    Scene s;
    s.cmd->Push(std::make_unique<CompassAction>(s.cmd), true, "C", "");
    const TVyPoint o{500, 500};
    const double p = s.px(1);
    const double rot = 30 * kDeg;
    s.ad().SetOrigin(o, rot);
    auto turned = [&](double x, double y) {
        return TVyPoint{o.X + x * std::cos(rot) - y * std::sin(rot),
                        o.Y + x * std::sin(rot) + y * std::cos(rot)};
    };
    const TVyPoint far{o.X + 137 * p, o.Y - 91 * p};
    // Rectangular, both: the origin + (XLock, YLock) turned, wherever the
    // cursor is.
    s.ad().XLock = 120, s.ad().XLocked = true;
    s.ad().YLock = -35, s.ad().YLocked = true;
    EXPECT_TRUE(Near(s.Constrain(far), turned(120, -35)));
    EXPECT_TRUE(Near(s.Constrain({o.X + 2 * p, o.Y + 200 * p}), turned(120, -35)));
    // Rectangular, X only: on the line delta X = 120 of the compass.
    s.ad().YLocked = false;
    TVyPoint got = s.Constrain(far);
    const TVyPoint local{(got.X - o.X) * std::cos(-rot) - (got.Y - o.Y) * std::sin(-rot),
                         (got.X - o.X) * std::sin(-rot) + (got.Y - o.Y) * std::cos(-rot)};
    EXPECT_NEAR(local.X, 120, 1e-9);
    // Polar, distance only: the cursor's direction at the locked distance.
    s.ad().SetPolarMode(true);
    EXPECT_FALSE(s.ad().XLocked);  // a change of mode clears the locks
    s.ad().XLock = 75, s.ad().XLocked = true;
    got = s.Constrain(far);
    EXPECT_NEAR(std::hypot(got.X - o.X, got.Y - o.Y), 75, 1e-9);
    EXPECT_NEAR(std::atan2(got.Y - o.Y, got.X - o.X), std::atan2(far.Y - o.Y, far.X - o.X), 1e-12);
    // Polar, both: distance and angle from the compass axis.
    s.ad().YLock = 90 * kDeg, s.ad().YLocked = true;
    EXPECT_TRUE(Near(s.Constrain(far), turned(0, 75)));
    // Polar, angle only: the foot on the line through the origin at
    // Rotation + YLock.
    s.ad().XLocked = false;
    got = s.Constrain(far);
    EXPECT_NEAR(std::sin(std::atan2(got.Y - o.Y, got.X - o.X) - (rot + 90 * kDeg)), 0, 1e-9);
    const double a = rot + 90 * kDeg;
    EXPECT_NEAR((got.X - o.X) * std::cos(a) + (got.Y - o.Y) * std::sin(a),
                (far.X - o.X) * std::cos(a) + (far.Y - o.Y) * std::sin(a), 1e-9);
}

// A locked value is what the user typed: neither the axis snap nor the
// last segment's length may move the point off it.
TEST(AccuDraw, ALockedValueWinsOverTheAxisAndTheLastLength)
{
    Scene s;
    s.cmd->Push(std::make_unique<CompassAction>(s.cmd), true, "C", "");
    const TVyPoint o{500, 500};
    const double p = s.px(1);
    s.ad().RotateToSegment({500, 400}, o, false);  // length 100, turned 90 degrees
    s.ad().SetOrigin(o, 0);
    // A small locked delta Y (within the axis tolerance) with the cursor
    // far along X: Y stays at the lock.
    s.ad().YLock = 3 * p, s.ad().YLocked = true;
    TVyPoint got = s.Constrain({o.X + 150 * p, o.Y + 40 * p});
    EXPECT_NEAR(got.Y, o.Y + 3 * p, 1e-9);
    EXPECT_NEAR(got.X, o.X + 150 * p, 1e-9);
    // A locked delta X of 80 with the cursor at about the last length:
    // X stays at the lock.
    s.ad().YLocked = false;
    s.ad().XLock = 80, s.ad().XLocked = true;
    got = s.Constrain({o.X + 80, o.Y + 60 + 2 * p});
    EXPECT_FALSE(s.ad().DistanceSnapped);
    EXPECT_NEAR(got.X, o.X + 80, 1e-9);
}

TEST(AccuDraw, HintLinesFollowTheCursorAndLeaveNoGhost)
{
    Scene s;
    const QImage before = s.Fresh();
    s.cmd->Push(std::make_unique<CompassAction>(s.cmd), true, "C", "");
    const TVyPoint o{500, 500};
    s.ad().RotateToSegment({300, 500}, o, false);
    const double p = s.px(1);
    auto device = [&](const TVyPoint &w) {
        const TPoint d = s.view->Grapher().WorldToScreen(w);
        return QPoint(d.X, d.Y);
    };
    // Near the X axis: one highlight (the double line along the axis).
    s.MoveTo(device({o.X + 120 * p, o.Y + 3 * p}));
    ASSERT_TRUE(s.ad().AxisSnapped);
    ASSERT_EQ(s.ad().HintEntities.size(), 1u);
    EXPECT_TRUE(s.ad().HintEntities[0].Highlight);
    EXPECT_EQ(s.ad().HintEntities[0].Points.size(), 4u);
    // Near the last length, off the axes: a tick across the circle.
    s.MoveTo(device({o.X + 200 * std::cos(1.0), o.Y + 200 * std::sin(1.0)}));
    ASSERT_TRUE(s.ad().DistanceSnapped);
    ASSERT_EQ(s.ad().HintEntities.size(), 1u);
    QImage shown = GrabMap(*s.view);
    SaveScreenshot(shown, "accudraw_compass_hints.png");
    // The compass frame (blue, dotted) shows Width / 2 pixels right of the
    // origin; the positive X tick in red on it.
    const QPoint c = device(o);
    int blue = 0, red = 0;
    for (int dy = -40; dy <= 40; ++dy) {
        const QColor k = shown.pixelColor(c + QPoint(40, dy));
        blue += k.blue() > 200 && k.red() < 60 && k.green() < 60;
    }
    for (int dx = 32; dx <= 48; ++dx) {
        const QColor k = shown.pixelColor(c + QPoint(dx, 0));
        red += k.red() > 200 && k.green() < 60 && k.blue() < 60;
    }
    EXPECT_GT(blue, 10);
    EXPECT_GT(red, 8);
    s.cmd->Clear();
    EXPECT_TRUE(s.ad().HintEntities.empty());
    EXPECT_EQ(GrabMap(*s.view), s.Fresh());
    EXPECT_EQ(s.Fresh(), before);
}

// Points typed or fed by the program are exact: the compass constrains
// the cursor only.
TEST(AccuDraw, FedPointsAreNotMovedByTheCompass)
{
    Scene s;
    std::vector<TVyPoint> got;
    auto action = std::make_unique<CompassAction>(s.cmd);
    action->OnMouseDown = [&](void *, Qt::MouseButton, Qt::KeyboardModifiers, int, int, double,
                              double) {
        TVyPoint q;
        s.cmd->GetSnappedPoint(q);
        got.push_back(q);
    };
    s.cmd->Push(std::move(action), true, "C", "");
    const TVyPoint o{500, 500};
    s.ad().SetOrigin(o, 0);
    const double p = s.px(1);
    const TVyPoint nearAxis{o.X + 100 * p, o.Y + 2 * p};
    s.cmd->SendPoint(nearAxis);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(Near(got[0], nearAxis, 0));
    // The same point under the cursor is snapped to the axis.
    s.cmd->CurrentPoint = nearAxis;
    TVyPoint q;
    s.cmd->GetSnappedPoint(q);
    EXPECT_NEAR(q.Y, o.Y, 1e-9);
}

TEST(AccuDraw, HandOversTurnTheCompassAndLockTheNextPoint)
{
    Scene s;
    s.cmd->Push(std::make_unique<CompassAction>(s.cmd), true, "C", "");
    s.ad().SetOrigin({100, 100}, 0);
    const double seg = std::atan2(3.0, 4.0);
    s.ad().HandOverParallel(seg);
    EXPECT_TRUE(Near(s.ad().Origin(), {100, 100}));
    EXPECT_DOUBLE_EQ(s.ad().Rotation(), seg);
    EXPECT_TRUE(s.ad().YLocked);
    const TVyPoint got = s.Constrain({400, 170});
    EXPECT_NEAR((got.Y - 100) * 4 - (got.X - 100) * 3, 0, 1e-9);  // on the parallel
    s.ad().ClearLocks();
    s.ad().HandOverPerpendicular({200, 50}, seg);
    EXPECT_TRUE(Near(s.ad().Origin(), {200, 50}));
    EXPECT_TRUE(s.ad().XLocked);
    const TVyPoint q = s.Constrain({420, 330});
    EXPECT_NEAR((q.X - 200) * 4 + (q.Y - 50) * 3, 0, 1e-9);  // on the perpendicular
}

// The locks and the last length act on the snapped point also with the
// axis snap switched off.
TEST(AccuDraw, LocksHoldWithTheAxisSnapOff)
{
    Scene s;
    s.cmd->Push(std::make_unique<CompassAction>(s.cmd), true, "C", "");
    s.ad().SetOrigin({500, 500}, 0);
    s.ad().SnapToAxis = false;
    s.ad().XLock = 60, s.ad().XLocked = true;
    s.cmd->CurrentPoint = {700, 650};
    TVyPoint q;
    s.cmd->GetSnappedPoint(q);
    EXPECT_NEAR(q.X, 560, 1e-9);
    EXPECT_NEAR(q.Y, 650, 1e-9);
    s.ad().XLocked = false;
    s.ad().RotateToSegment({400, 500}, {500, 500}, false);
    const double r = 100 + s.px(3);
    s.cmd->CurrentPoint = {500 + r * std::cos(1.0), 500 + r * std::sin(1.0)};
    s.cmd->GetSnappedPoint(q);
    EXPECT_NEAR(std::hypot(q.X - 500, q.Y - 500), 100, 1e-9);
}

// A locked delta draws a plain hint line from its mark on the axis to the
// constrained point.
TEST(AccuDraw, ALockDrawsItsHintLine)
{
    Scene s;
    s.cmd->Push(std::make_unique<CompassAction>(s.cmd), true, "C", "");
    const TVyPoint o{500, 500};
    s.ad().SetOrigin(o, 0);
    s.ad().XLock = 150, s.ad().XLocked = true;
    s.Fresh();  // the window settled before the first move
    const TPoint d = s.view->Grapher().WorldToScreen({720, 760});
    s.MoveTo(QPoint(d.X - 9, d.Y + 7));
    s.MoveTo(QPoint(d.X, d.Y));
    QCoreApplication::processEvents();
    ASSERT_EQ(s.cmd->CurrentPoint.X, s.view->ToWorld(d.X, d.Y).X);
    ASSERT_EQ(s.ad().HintEntities.size(), 1u);
    const TVyAccuDrawHint &h = s.ad().HintEntities[0];
    EXPECT_FALSE(h.Highlight);
    ASSERT_EQ(h.Points.size(), 2u);
    EXPECT_TRUE(Near(h.Points[0], {650, 500}));
    EXPECT_NEAR(h.Points[1].X, 650, 1e-9);
    EXPECT_NEAR(h.Points[1].Y, s.cmd->CurrentPoint.Y, 1e-9);
    EXPECT_TRUE(s.ad().EntitiesDrawn());
    SaveScreenshot(GrabMap(*s.view), "accudraw_lock_hint.png");
}

// AccuSnap's hand-overs on a click in a polyline: a focused parallel snap
// is taken by the compass (turned along the segment, the next point on the
// parallel through the origin); a perpendicular snap enters its foot and
// locks the next point onto the perpendicular there.
TEST(AccuDraw, SnapHandOversThroughTheCommandLine)
{
    Scene s;
    s.Fresh();
    TVyAccuSnap &snap = *s.cmd->AccuSnap();
    TVyBaseLayer *roads = s.gis.Layers()->Items(0);
    const int32_t records = roads->GetRecordCount();
    auto device = [&](const TVyPoint &w) {
        const TPoint d = s.view->Grapher().WorldToScreen(w);
        return QPoint(d.X, d.Y);
    };
    // Near the segment, then onto the glyph (which takes the focus).
    auto hover = [&](const TVyPoint &w) {
        s.MoveTo(device(w) + QPoint(1, 0));
        s.MoveTo(device(w));
        ASSERT_NE(snap.Glyph(), TVySnapGlyph::None);
        s.MoveTo(device(snap.SnapPoint()));
    };
    auto type = [&](const QString &text) { s.win->Type(text); };
    type("PLINE");
    type("250,300");
    // Parallel to the segment (100,100)-(500,100): the click is consumed.
    snap.SetOsnapSetting(osParallel);
    hover({200, 100});
    ASSERT_EQ(snap.Glyph(), TVySnapGlyph::Focused);
    ASSERT_TRUE(snap.EntityHilited);
    MapClick(*s.view, Qt::LeftButton, device(snap.SnapPoint()));
    EXPECT_TRUE(s.ad().YLocked);
    EXPECT_EQ(s.ad().YLock, 0);
    EXPECT_EQ(s.ad().Rotation(), 0);
    EXPECT_EQ(s.ad().Origin().X, 250);
    EXPECT_EQ(s.ad().Origin().Y, 300);
    // The consumed click entered nothing: the last point stays.
    EXPECT_EQ(s.cmd->CurrentAction()->LastPoint.X, 250);
    EXPECT_EQ(s.cmd->CurrentAction()->LastPoint.Y, 300);
    // The next click lies on the parallel through (250, 300).
    snap.SetOsnapSetting(osPerpend);
    snap.SetEnabled(false);
    s.MoveTo(device({450, 420}));
    MapClick(*s.view, Qt::LeftButton, device({450, 420}));
    // Then a perpendicular snap from there onto the segment: its foot.
    s.ad().ClearLocks();
    snap.SetEnabled(true);
    hover({300, 100});
    ASSERT_EQ(snap.Glyph(), TVySnapGlyph::Focused);
    const TVyPoint foot = snap.SnapPoint();
    EXPECT_NEAR(foot.Y, 100, 1e-9);
    MapClick(*s.view, Qt::LeftButton, device(foot));
    EXPECT_TRUE(s.ad().XLocked);
    EXPECT_EQ(s.ad().XLock, 0);
    // The compass sits on the entered foot itself.
    EXPECT_NEAR(s.ad().Origin().X, foot.X, 1e-9);
    EXPECT_NEAR(s.ad().Origin().Y, foot.Y, 1e-9);
    // The last point goes down the perpendicular through the foot.
    snap.SetEnabled(false);
    s.MoveTo(device({foot.X + 60, 30}));
    MapClick(*s.view, Qt::LeftButton, device({foot.X + 60, 30}));
    QTest::keyClick(s.view, Qt::Key_Return);
    ASSERT_EQ(s.cmd->StackCount(), 0);
    ASSERT_EQ(roads->GetRecordCount(), records + 1);
    std::unique_ptr<TVyEntity> e = roads->LoadEntityWithRecno(records + 1);
    ASSERT_EQ(e->Points().Count(), 4);
    EXPECT_EQ(e->Points()[0].X, 250);
    EXPECT_NEAR(e->Points()[1].Y, 300, 1e-9);
    EXPECT_NEAR(e->Points()[2].X, foot.X, 1e-9);
    EXPECT_NEAR(e->Points()[2].Y, 100, 1e-9);
    EXPECT_NEAR(e->Points()[3].X, foot.X, 1e-9);
    EXPECT_EQ(GrabMap(*s.view), s.Fresh());
}
