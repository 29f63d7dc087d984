/*
 * Keeps a drawing aid that constrains the cursor point around an origin and a rotation, in
 * Cartesian mode (X and Y deltas) or polar mode (distance and angle). ConstrainPoint starts from
 * the command line's current point and applies, in order, the origin snap, the typed locks, axis
 * snapping (retried against unrotated axes) and a snap to the last segment's length.
 * ProjectOntoLock applies only the locks. Drawing is deferred: DrawCompass and DrawEntities toggle
 * a drawn flag and ask the view to update, and Paint then draws the compass and hint lines with an
 * inverting raster op. Origin and mode changes go through HideForChange and SetShowing, so the old
 * picture is removed before the state changes and drawn again afterwards.
 */
#include "framework/view/accudraw/VyAccuDraw.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPolygonF>

#include <cmath>

#include "framework/model/core/VyGeometry.h"
#include "framework/model/drawing/VyColor.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/control/VyBaseDrawBox.h"

namespace {

// InvalidPoint marks an origin that is not set; a point counts as set unless both of its
// coordinates equal it.
bool IsValid(const TVyPoint &p)
{
    return !(p.X == InvalidPoint.X && p.Y == InvalidPoint.Y);
}

bool Same(const TVyPoint &a, const TVyPoint &b)
{
    return a.X == b.X && a.Y == b.Y;
}

TVyPoint Turn(const TVyPoint &p, const TVyPoint &centre, double angle)
{
    return TransformPoint2D(p, RotateMatrix2D(angle, centre));
}

TVyPoint AtAngle(const TVyPoint &from, double distance, double angle)
{
    return {from.X + distance * std::cos(angle), from.Y + distance * std::sin(angle)};
}

// World point to device pixels, as a QPointF for the painter.
QPointF Device(const TVyGrapher &g, const TVyPoint &p)
{
    const TPoint d = g.WorldToScreen(p);
    return QPointF(d.X, d.Y);
}

}  // namespace

TVyAccuDraw::TVyAccuDraw(TVyCmdLine *cmdLine) : CmdLine(cmdLine) {}

TVyAccuDraw::~TVyAccuDraw() = default;

// ---- showing, origin, rotation, mode

void TVyAccuDraw::SetShowing(bool value)
{
    // Nothing happens when the value equals the current state, so the callback below fires only on
    // a switch request.
    if (value == showing_) return;
    // DrawCompass toggles: while the compass is drawn, a call clears the flag and repaints, so
    // here it removes the old picture.
    if (showing_ && IsValid(origin_)) {
        EraseEntities();
        DrawCompass();
    }
    // Showing turns on only when Enabled; a request while disabled leaves it off but still
    // notifies the command line.
    showing_ = value && Enabled;
    if (showing_ && IsValid(origin_)) {
        DrawCompass();
        UpdateEntities();
    }
    if (CmdLine && CmdLine->OnAccuDrawActivate) CmdLine->OnAccuDrawActivate(CmdLine);
}

void TVyAccuDraw::HideForChange()
{
    // Removes the picture without the activate callback that SetShowing fires; the caller shows it
    // again afterwards.
    if (!showing_) return;
    EraseEntities();
    DrawCompass();
    showing_ = false;
}

void TVyAccuDraw::SetOrigin(const TVyPoint &point, double angle)
{
    const bool wasShowing = showing_;
    HideForChange();
    origin_ = point;
    rotation_ = angle;
    // Shown again only if it was showing and is still enabled; the origin and rotation are stored
    // either way.
    if (wasShowing && Enabled) SetShowing(true);
}

void TVyAccuDraw::RotateToSegment(const TVyPoint &p1, const TVyPoint &p2, bool atStart)
{
    HideForChange();
    // Without RotateToSegments the axes stay unrotated, but the last distance and the origin still
    // follow the segment; for example p1 = (0,0), p2 = (3,4) gives LastDistance 5 and origin (3,4)
    // unless atStart.
    rotation_ = RotateToSegments ? Angle2D(p1, p2) : 0;
    LastDistance = Dist2D(p1, p2);
    origin_ = atStart ? p1 : p2;
    SetShowing(true);
}

void TVyAccuDraw::SetPolarMode(bool value)
{
    if (value == polarMode_) return;
    if (showing_) {
        EraseEntities();
        DrawCompass();
    }
    polarMode_ = value;
    // Locks mean different things in the two modes (deltas or distance and angle), so a switch
    // clears them and reports the change.
    ClearLocks();
    Changed();
    if (showing_) {
        DrawCompass();
        UpdateEntities();
    }
}

void TVyAccuDraw::HandOverParallel(double segmentAngle)
{
    // Keeps the origin, turns the axes to the segment and locks the Y delta at 0, so points run
    // along the segment's direction.
    SetOrigin(origin_, segmentAngle);
    YLock = 0;
    YLocked = true;
}

void TVyAccuDraw::HandOverPerpendicular(const TVyPoint &foot, double segmentAngle)
{
    // Moves the origin to the foot and locks the X delta at 0, so points run along the turned Y
    // axis, across the segment.
    SetOrigin(foot, segmentAngle);
    XLock = 0;
    XLocked = true;
}

void TVyAccuDraw::ClearLocks()
{
    XLocked = YLocked = false;
    XLock = YLock = 0;
}

void TVyAccuDraw::Changed()
{
    if (CmdLine && CmdLine->OnAccuDrawChange) CmdLine->OnAccuDrawChange(CmdLine);
}

// Polar mode gives the distance and the angle less the rotation; Cartesian mode turns the point
// back by the rotation first. For example, rotation 0, origin (10,10) and point (13,14) give 3 and
// 4. Both stay 0 when there is no origin or no command line.
void TVyAccuDraw::GetDeltas(double &d1, double &d2)
{
    d1 = d2 = 0;
    if (!IsValid(origin_) || !CmdLine) return;
    TVyPoint p;
    CmdLine->GetSnappedPoint(p);
    if (polarMode_) {
        d1 = Dist2D(origin_, p);
        d2 = Angle2D(origin_, p) - rotation_;
    } else {
        const TVyPoint q = Turn(p, origin_, -rotation_);
        d1 = q.X - origin_.X;
        d2 = q.Y - origin_.Y;
    }
}

// ---- the constraint

void TVyAccuDraw::ConstrainPoint(TVyPoint &p)
{
    // Both flags are reset on each call, so the hints reflect only this call's result.
    AxisSnapped = DistanceSnapped = false;
    if (!CmdLine) return;
    // The output starts as the command line's raw current point; each early return below, except
    // the origin snap, leaves it that way.
    p = CmdLine->CurrentPoint;
    TVyBaseDrawBox *view = CmdLine->ActiveDrawBox();
    if (!view || !IsValid(origin_) || !showing_) return;
    // With no axis snap and no lock there is nothing to apply; this return comes before the
    // distance snap is reached.
    if (!SnapToAxis && !SnapUnRotated && !XLocked && !YLocked) return;
    // With CtrlAltSuspend, holding Ctrl and Alt together passes the raw point through;
    // QueryModifiers, when set, stands in for the real keyboard query.
    if (CtrlAltSuspend) {
        const Qt::KeyboardModifiers held =
            QueryModifiers ? QueryModifiers() : QGuiApplication::queryKeyboardModifiers();
        if (held.testFlag(Qt::ControlModifier) && held.testFlag(Qt::AltModifier)) return;
    }
    const TVyGrapher &g = view->Grapher();
    // Tolerance and Width are pixel counts, turned into world distances at the active view's
    // scale.
    auto wx = [&](int n) { return g.ScreenDistToWorldX(n); };
    auto wy = [&](int n) { return g.ScreenDistToWorldY(n); };
    const TVyPoint raw = p;
    const TVyPoint o = origin_;

    // Near the origin: the origin.
    if (std::fabs(raw.X - o.X) <= wx(Tolerance / 2) &&
        std::fabs(raw.Y - o.Y) <= wy(Tolerance / 2)) {
        p = o;
        return;
    }
    bool rotated = rotation_ != 0;
    const TVyMatrix m = RotateMatrix2D(rotation_, o);
    // Maps a point from the origin's unrotated frame into world; identity when the rotation is 0.
    auto turn = [&](const TVyPoint &q) { return rotated ? TransformPoint2D(q, m) : q; };
    // half only sets the length of the second point that defines a lock line, so its size does not
    // change the projection.
    const double half = wx(Width / 2);

    // The locks.
    if (!polarMode_) {
        // In Cartesian mode one lock drops the point perpendicularly onto the line at that delta,
        // and both locks fix it outright; for example XLock 5, rotation 0, origin (0,0) and point
        // (3,7) give (5,7).
        if (XLocked && !YLocked)
            p = PerpendPoint(p, turn({o.X + XLock, o.Y}), turn({o.X + XLock, o.Y + half}));
        else if (YLocked && !XLocked)
            p = PerpendPoint(p, turn({o.X, o.Y + YLock}), turn({o.X + half, o.Y + YLock}));
        else if (XLocked && YLocked)
            p = turn({o.X + XLock, o.Y + YLock});
    } else {
        // In polar mode XLock is a distance and YLock an angle from the rotation: the distance
        // alone keeps the point's direction at that radius, the angle projects onto its ray, and
        // both give one point.
        if (XLocked && !YLocked) {
            p = AtAngle(o, XLock, Angle2D(o, p));
        } else if (YLocked) {
            const double a = YLock + rotation_;
            p = XLocked ? AtAngle(o, XLock, a) : PerpendPoint(p, o, AtAngle(o, half, a));
        }
    }
    // Stops when the locks already fix the point: both locks in Cartesian mode, the angle lock in
    // polar mode.
    if (polarMode_ ? YLocked : XLocked && YLocked) return;
    if (!SnapToAxis && !SnapSameDistance) return;

    if (SnapToAxis) {
        // Axes are tested in the origin's unrotated frame, so the raw point is turned back by the
        // rotation.
        TVyPoint c = rotated ? Turn(raw, o, -rotation_) : raw;
        bool snapped = false;
        TVyPoint s;
        // Pass 0 tests the rotated axes; pass 1 runs only with SnapUnRotated, after pass 0 missed,
        // and tests the world axes.
        for (int pass = 0; pass < 2 && !snapped; ++pass) {
            if (pass == 1 && !SnapUnRotated) break;
            const double tx = wx(Tolerance), ty = wy(Tolerance);
            if (!polarMode_) {
                // Cartesian locks are applied to the test point, so a locked coordinate counts at
                // its typed value.
                if (XLocked) c.X = o.X + XLock;
                if (YLocked) c.Y = o.Y + YLock;
            }
            const double dx = c.X - o.X, dy = c.Y - o.Y;
            // nearY means close to the Y axis (small dx) and nearX close to the X axis; when both
            // hold, the smaller offset wins, so dx 1 and dy 3 choose the Y axis.
            const bool nearY = std::fabs(dx) <= tx, nearX = std::fabs(dy) <= ty;
            int axis = 0;  // 1: X axis, 2: Y axis
            if (nearY && nearX)
                axis = std::fabs(dx) < std::fabs(dy) ? 2 : 1;
            else if (nearY)
                axis = 2;
            else if (nearX)
                axis = 1;
            // A locked delta is what the user typed: an axis that would
            // move it is not taken.
            if (!polarMode_ && axis == 1 && YLocked && YLock != 0) axis = 0;
            if (!polarMode_ && axis == 2 && XLocked && XLock != 0) axis = 0;
            // With a polar distance lock, the snap goes to the axis at that distance on the
            // point's side; otherwise the point drops onto the axis and keeps its other
            // coordinate.
            const bool distance = polarMode_ && XLocked;
            if (axis == 2) {
                s = distance ? TVyPoint{o.X, o.Y + (dy >= 0 ? XLock : -XLock)} : TVyPoint{o.X, c.Y};
                snapped = true;
            } else if (axis == 1) {
                s = distance ? TVyPoint{o.X + (dx >= 0 ? XLock : -XLock), o.Y} : TVyPoint{c.X, o.Y};
                snapped = true;
            }
            // The world axes are tried only if the rotated pass missed, the axes are rotated, and
            // no Cartesian lock is set; in polar mode locks do not block it.
            if (!snapped && pass == 0 && rotated && SnapUnRotated &&
                (polarMode_ || (!XLocked && !YLocked))) {
                c = raw;
                rotated = false;
            }
        }
        if (snapped) {
            AxisSnapped = true;
            // When the rotated frame was used, the snapped point is turned back into world.
            p = rotated ? TransformPoint2D(s, m) : s;
        }
    }

    // The length of the last segment; not while a value is locked (it
    // would move the point off the typed value).
    const bool snapInForce = AccuSnapHasSnap && AccuSnapHasSnap();
    if (SnapSameDistance && !snapInForce && LastDistance > 0 && !XLocked && !YLocked) {
        const double d = Dist2D(p, o), t = wx(Tolerance);
        // Within the tolerance of LastDistance, the point is pushed to exactly that distance along
        // its own direction; with LastDistance 10 and a tolerance of 0.5 world units, 10.3 snaps
        // and 10.6 does not.
        if (LastDistance - t <= d && d <= LastDistance + t) {
            p = AtAngle(o, LastDistance, Angle2D(o, p));
            DistanceSnapped = true;
        }
    }
}

// Applies only the locks, with no tolerance. It keeps the input in Unconstrained and sets
// Constrained, so UpdateEntities draws a line from that input. With both Cartesian locks set, only
// the X lock line is used.
bool TVyAccuDraw::ProjectOntoLock(TVyPoint &p)
{
    if (!XLocked && !YLocked) return false;
    TVyBaseDrawBox *view = CmdLine ? CmdLine->ActiveDrawBox() : nullptr;
    if (!view || !IsValid(origin_)) return false;
    const TVyGrapher &g = view->Grapher();
    const TVyPoint o = origin_;
    Constrained = true;
    Unconstrained = p;
    if (!polarMode_) {
        if (XLocked) {
            const TVyPoint a = Turn({o.X + XLock, o.Y}, o, rotation_);
            const TVyPoint b = Turn({o.X + XLock, o.Y + g.ScreenDistToWorldY(Width)}, o, rotation_);
            p = PerpendPoint(p, a, b);
        } else {
            const TVyPoint a = Turn({o.X, o.Y + YLock}, o, rotation_);
            const TVyPoint b = Turn({o.X + g.ScreenDistToWorldX(Width), o.Y + YLock}, o, rotation_);
            p = PerpendPoint(p, a, b);
        }
    } else if (XLocked) {
        p = AtAngle(o, XLock, Angle2D(o, p));
    } else {
        // For a polar angle lock, the point is projected onto the ray at the rotation plus the
        // locked angle; the length 1.0 only sets the ray's direction.
        p = PerpendPoint(p, o, AtAngle(o, 1.0, rotation_ + YLock));
    }
    return true;
}

// ---- drawing

void TVyAccuDraw::DrawCompass()
{
    if (!IsValid(origin_) || !CmdLine) return;
    // A call while the compass is drawn acts as an erase: it clears the flag and repaints the view
    // the compass was drawn on.
    if (compass_.Drawn) {
        compass_.Drawn = false;
        if (compass_.View) compass_.View->update();
        return;
    }
    TVyBaseDrawBox *view = CmdLine->ActiveDrawBox();
    if (!view) return;
    // Every setting is copied, so Paint draws what was in force at this call even if the settings
    // change later.
    compass_ = {true,      view,     origin_,    rotation_,  polarMode_,  Width,
                Tolerance, PenWidth, XAxisColor, YAxisColor, HiliteColor, FrameColor};
    view->update();
}

void TVyAccuDraw::UpdateEntities()
{
    if (!IsValid(origin_) || !CmdLine) return;
    TVyBaseDrawBox *view = CmdLine->ActiveDrawBox();
    if (!view) return;
    const TVyGrapher &g = view->Grapher();
    TVyPoint s, q;
    CmdLine->GetSnappedPoint(s);
    // ConstrainPoint sets the AxisSnapped and DistanceSnapped flags read below; q is the
    // constrained point and s the snapped one.
    ConstrainPoint(q);
    const TVyPoint o = origin_;
    auto add = [&](std::vector<TVyPoint> pts, bool highlight) {
        HintEntities.push_back({std::move(pts), highlight});
    };
    // After ProjectOntoLock, a dotted line joins the snapped point and the point before
    // projection.
    if (Constrained) {
        add({s, Unconstrained}, false);
    } else if (AxisSnapped && !(IsAccuSnapPoint && IsAccuSnapPoint(s))) {
        // A double line one pixel either side of the snapped axis, from
        // the origin to the point.
        const double e = g.ScreenDistToWorldY(1);
        const double a = Angle2D(o, q);
        const TVyPoint end = Turn(q, o, -a);
        std::vector<TVyPoint> pts{
            {o.X, o.Y + e}, {end.X, o.Y + e}, {o.X, o.Y - e}, {end.X, o.Y - e}};
        if (a != 0)
            for (TVyPoint &pt : pts) pt = Turn(pt, o, a);
        add(std::move(pts), true);
    }
    if (DistanceSnapped) {
        // A tick across the point, one eighth of an inch each way.
        const double h = g.ScreenDistToWorldX(int(std::nearbyint(view->logicalDpiX() * 0.125)));
        const TVyPoint t = AtAngle(q, h, Angle2D(q, o));
        // t lies h back towards the origin; turning it by plus and minus 90 degrees about q gives
        // a tick 2h long, centred on q, across the radius.
        add({Turn(t, q, -M_PI / 2), Turn(t, q, M_PI / 2)}, true);
    }
    if (!polarMode_) {
        // A dotted line from the lock's point on its axis to the result, or to the snapped point
        // after a projection; it is skipped when the two coincide.
        auto lockLine = [&](const TVyPoint &r0) {
            const TVyPoint r = rotation_ != 0 ? Turn(r0, o, rotation_) : r0;
            if (Constrained)
                add({r, s}, false);
            else if (!Same(r, q))
                add({r, q}, false);
        };
        if (XLocked) lockLine({o.X + XLock, o.Y});
        if (YLocked) lockLine({o.X, o.Y + YLock});
    }
    DrawEntities(false);
}

void TVyAccuDraw::DrawEntities(bool)
{
    if (!CmdLine) return;
    // The same toggle as the compass: a call while drawn erases the hints from the view they were
    // drawn on.
    if (hintsDrawn_) {
        hintsDrawn_ = false;
        if (hintsView_) hintsView_->update();
        return;
    }
    TVyBaseDrawBox *view = CmdLine->ActiveDrawBox();
    // With nothing to draw the flag stays clear, so the next call draws instead of erasing.
    if (!view || HintEntities.empty()) return;
    hintsDrawn_ = true;
    hintsView_ = view;
    // The colour is copied now, so Paint uses the colour in force at draw time.
    hintsColor_ = SnapColor;
    view->update();
}

void TVyAccuDraw::EraseEntities()
{
    if (HintEntities.empty()) return;
    // The hints are erased from the screen before the list is cleared, while Paint can still
    // repaint them.
    if (hintsDrawn_) DrawEntities(true);
    HintEntities.clear();
}

void TVyAccuDraw::Paint(TVyBaseDrawBox &view, QPainter &canvas) const
{
    // Each picture is painted only on the view it was drawn for.
    const bool compass = compass_.Drawn && compass_.View == &view;
    const bool hints = hintsDrawn_ && hintsView_ == &view;
    if (!compass && !hints) return;
    canvas.save();
    // An inverting raster op, so the lines contrast with whatever is beneath them.
    canvas.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    canvas.setBrush(Qt::NoBrush);
    canvas.setRenderHint(QPainter::Antialiasing, false);
    if (compass) PaintCompass(view, canvas);
    if (hints) PaintHints(view, canvas);
    canvas.restore();
}

void TVyAccuDraw::PaintCompass(TVyBaseDrawBox &view, QPainter &canvas) const
{
    const TCompass &c = compass_;
    const TVyGrapher &g = view.Grapher();
    const TVyPoint o = c.Origin;
    const double hw = g.ScreenDistToWorldX(c.Width / 2), hh = g.ScreenDistToWorldY(c.Width / 2);
    // The tick length is a fifth of the compass width in pixels, rounded; a width of 60 gives 12.
    const double t = g.ScreenDistToWorldX(int(std::nearbyint(c.Width * 0.2)));
    auto turn = [&](const TVyPoint &p) { return c.Rotation != 0 ? Turn(p, o, c.Rotation) : p; };
    auto line = [&](const TVyPoint &a, const TVyPoint &b) {
        canvas.drawLine(Device(g, turn(a)), Device(g, turn(b)));
    };
    auto pen = [&](TColor colour, Qt::PenStyle style) {
        QPen p(VyToQColor(colour), c.PenWidth, style);
        p.setCapStyle(Qt::FlatCap);
        canvas.setPen(p);
    };
    // The frame: a circle in polar mode, else a square, turned.
    pen(c.FrameColor, Qt::DotLine);
    QPolygonF frame;
    if (c.Polar) {
        // 72 points at 5-degree steps approximate the circle; hw and hh allow different X and Y
        // scales.
        for (int i = 0; i < 72; ++i) {
            const double a = i * M_PI / 36;
            frame << Device(g, turn({o.X + hw * std::cos(a), o.Y + hh * std::sin(a)}));
        }
    } else {
        for (const TVyPoint &p : {TVyPoint{o.X - hw, o.Y - hh}, TVyPoint{o.X + hw, o.Y - hh},
                                  TVyPoint{o.X + hw, o.Y + hh}, TVyPoint{o.X - hw, o.Y + hh}})
            frame << Device(g, turn(p));
    }
    canvas.drawPolygon(frame);
    // The ticks, centred on the frame's edge.
    pen(c.XColor, Qt::SolidLine);
    line({o.X + hw - t / 2, o.Y}, {o.X + hw + t / 2, o.Y});
    pen(c.YColor, Qt::SolidLine);
    line({o.X, o.Y + hh - t / 2}, {o.X, o.Y + hh + t / 2});
    pen(c.HiliteColor, Qt::SolidLine);
    line({o.X - hw + t / 2, o.Y}, {o.X - hw - t / 2, o.Y});
    line({o.X, o.Y - hh + t / 2}, {o.X, o.Y - hh - t / 2});
    // The origin square.
    pen(c.FrameColor, Qt::SolidLine);
    // The square covers the same zone as ConstrainPoint's origin snap, half the tolerance each
    // way.
    const double sx = g.ScreenDistToWorldX(c.Tolerance / 2),
                 sy = g.ScreenDistToWorldY(c.Tolerance / 2);
    QPolygonF square;
    for (const TVyPoint &p : {TVyPoint{o.X - sx, o.Y - sy}, TVyPoint{o.X + sx, o.Y - sy},
                              TVyPoint{o.X + sx, o.Y + sy}, TVyPoint{o.X - sx, o.Y + sy}})
        square << Device(g, turn(p));
    canvas.drawPolygon(square);
}

void TVyAccuDraw::PaintHints(TVyBaseDrawBox &view, QPainter &canvas) const
{
    const TVyGrapher &g = view.Grapher();
    for (const TVyAccuDrawHint &h : HintEntities) {
        QPen p(VyToQColor(hintsColor_), h.Highlight ? 2 : 1,
               h.Highlight ? Qt::SolidLine : Qt::DotLine);
        p.setCapStyle(Qt::FlatCap);
        canvas.setPen(p);
        // Points are taken in pairs as separate segments; a last point left without a partner is
        // not drawn.
        for (size_t i = 0; i + 1 < h.Points.size(); i += 2)
            canvas.drawLine(Device(g, h.Points[i]), Device(g, h.Points[i + 1]));
    }
}
