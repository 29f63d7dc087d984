/*
 * Drives an arc through two clicks and a sweep. The first click fixes the centre or the start
 * point, and the second fixes the other, so the radius is their distance. Until then the pointer
 * shows a dotted circle and radius line. After the second click the arc exists with zero sweep,
 * and each pointer move sets its sweep from the angle of the pointer about the centre. The third
 * click hands the arc to the current layer and ends the action. Escape ends it at any phase
 * without storing anything.
 */
#include "framework/view/creation/VyDrawArcAction.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyArc.h"
#include "framework/model/entities/VyEllipse.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/system/VyCursors.h"
#include "framework/view/accudraw/VyAccuDraw.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/commandtable/VyAddEntityAction.h"
#include "framework/view/commandtable/VyCommandTable.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/creation/VyDrawCircleAction.h"

namespace {

constexpr double kDegree = M_PI / 180;

// The angle of a -> b in [0, 2pi).
double AngleOf(const TVyPoint &a, const TVyPoint &b)
{
    // atan2 yields (-pi, pi]; adding 2pi maps for example -pi/2 to 3pi/2, so Sweep compares all
    // angles on one [0, 2pi) scale.
    double t = std::atan2(b.Y - a.Y, b.X - a.X);
    if (t < 0) t += 2 * M_PI;
    return t;
}

// The rubber band with a dotted pen (the circle preview and its radius).
void DrawDottedRubber(TVyBaseDrawBox &view, QPainter &canvas, TVyEntity &entity)
{
    // The pen colour comes from the view's background with its low byte flipped, unpacked low byte
    // first as red, then green and blue.
    const uint32_t c = 0x0000FF ^ (view.Color() & 0xFFFFFF);
    canvas.save();
    // XOR drawing lets a second pass of the same shape erase the first without repainting the
    // view.
    canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    canvas.setPen(
        QPen(QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)), 0, Qt::DotLine));
    canvas.setBrush(Qt::NoBrush);
    entity.Draw(view.Grapher(), canvas, view.VisibleWindow(), dmRubberPen, nullptr);
    canvas.restore();
}

}  // namespace

// The kind is clamped to 0..1, so any value above 1 acts as akStartFirst and any negative one as
// akCentreFirst.
TDrawArcAction::TDrawArcAction(TVyCmdLine *cmdLine, int kind)
    : TVyAction(cmdLine), preview_(std::make_unique<TVyEllipse>(TVyPoint{0, 0}, TVyPoint{0, 0})),
      radiusLine_(std::make_unique<TVyPolyLine>(2, false)),
      arc_(std::make_unique<TVyArc>(3, false)), kind_(std::clamp(kind, 0, 1))
{
    CanDoOsnap = true;
    CanDoAccuDraw = true;
    MouseDrawElements = {mdCursorFrame, mdFullViewCursor};
    Cursor = crDrawCross;
    WaitingForPoint = true;
    Caption = kind_ == akCentreFirst ? QStringLiteral("Center :")
                                     : QStringLiteral("Identify First Arc End Point");
    if (cmdLine) cmdLine->AccuDraw().SetPolarMode(true);

    auto click = [this](void *, Qt::MouseButton, Qt::KeyboardModifiers, int, int, double, double) {
        // arc_ is null once the finished arc has been moved out, so later events do nothing.
        if (!arc_) return;
        TVyPoint p;
        CmdLine->GetSnappedPoint(p);
        if (sweepPhase_) {
            SetArcTo(p, false);
            // After this move arc_ is null, which stops OnMouseMove, OnMouseDown and OnPaint from
            // touching the stored entity.
            std::unique_ptr<TVyEntity> entity = std::move(arc_);
            Refresh();
            AddEntityToCurrentLayer(*CmdLine, entity);
            Finished = true;
            return;
        }
        if (count_ == 0) {
            // Both points take the click, so Radius stays 0 until the pointer moves the second
            // one.
            points_[0] = p;
            points_[1] = p;
            CmdLine->AccuDraw().RotateToSegment(p, p, false);
            count_ = 1;
            SetCaption(kind_ == akCentreFirst ? QStringLiteral("Radius :")
                                              : QStringLiteral("Center :"));
            Refresh();
            return;
        }
        points_[1] = p;
        // For start-first arcs AccuDraw aligns to the centre-to-start segment, the radius
        // direction of the arc just fixed.
        if (kind_ == akStartFirst) CmdLine->AccuDraw().RotateToSegment(Centre(), Start(), true);
        sweepPhase_ = true;
        const TVyPoint c = Centre();
        // The arc starts with zero sweep; the pointer's moves give it one.
        arc_->SetArc(c.X, c.Y, Radius(), StartAngle(), 0, ccw_);
        SetCaption(QStringLiteral("Define sweep angle:"));
        Refresh();
    };
    OnMouseDown = click;
    OnMouseMove = [this](void *, Qt::KeyboardModifiers, int, int, double, double) {
        if (!arc_) return;
        TVyPoint p;
        CmdLine->GetSnappedPoint(p);
        if (!sweepPhase_) {
            if (count_ == 0) {
                // Before the first click there is nothing to preview; the move only clears
                // WaitingForPoint.
                WaitingForPoint = false;
                return;
            }
            UpdatePreview(p);
            ShowStatus(Radius());
            Refresh();
            return;
        }
        // The direction follows the raw pointer while it stays within 10
        // degrees of the start.
        const double a0 = StartAngle();
        // The unsnapped pointer is used here. For example, with the start at 30 degrees, a pointer
        // at 35 makes the arc counter-clockwise and one at 25 makes it clockwise; past 10 degrees,
        // ccw_ keeps its last value.
        const double raw = AngleOf(Centre(), CmdLine->CurrentPoint);
        if (std::abs(raw - a0) <= 10 * kDegree) ccw_ = raw - a0 > 0;
        SetArcTo(p, true);
        ShowStatus(Radius());
        Refresh();
    };
    OnKeyPress = [this](void *, QChar &key) {
        if (key == QChar(0x1B)) {
            Finished = true;
            key = QChar();
            Refresh();
        }
    };
    OnPaint = [this](void *sender, QPainter &canvas) {
        auto &view = *static_cast<TVyBaseDrawBox *>(sender);
        if (sweepPhase_) {
            if (arc_) DrawRubberEntityOn(view, canvas, *arc_);
        } else if (count_ > 0 && !Finished) {
            DrawDottedRubber(view, canvas, *preview_);
            DrawDottedRubber(view, canvas, *radiusLine_);
        }
    };
    OnSuspendOperation = [this](void *) { Refresh(); };
    OnContinueOperation = [this](void *) { Refresh(); };
}

TDrawArcAction::~TDrawArcAction() = default;

double TDrawArcAction::Radius() const
{
    return std::hypot(points_[1].X - points_[0].X, points_[1].Y - points_[0].Y);
}

double TDrawArcAction::StartAngle() const
{
    return AngleOf(Centre(), Start());
}

double TDrawArcAction::Sweep(double a1, bool smallRule) const
{
    const double a0 = StartAngle();
    // Within 1 degree of the start the signed difference is kept, so the arc stays tiny rather
    // than wrapping to almost 360 degrees.
    if (smallRule && std::abs(a1 - a0) < kDegree) return a1 - a0;
    // Example: start 90 degrees, pointer 0. Counter-clockwise gives 2pi - pi/2 = 270 degrees;
    // clockwise gives pi/2 = 90 degrees.
    if (ccw_) return a1 > a0 ? a1 - a0 : 2 * M_PI - (a0 - a1);
    return a1 > a0 ? 2 * M_PI - (a1 - a0) : a0 - a1;
}

void TDrawArcAction::SetArcTo(const TVyPoint &p, bool smallRule)
{
    const TVyPoint c = Centre();
    // The sweep is passed unsigned; ccw_ alone carries the direction.
    arc_->SetArc(c.X, c.Y, Radius(), StartAngle(), std::abs(Sweep(AngleOf(c, p), smallRule)), ccw_);
}

void TDrawArcAction::UpdatePreview(const TVyPoint &p)
{
    points_[1] = p;
    const TVyPoint c = Centre();
    const double r = Radius();
    // The preview is a circle as an ellipse whose box is the square c +/- r.
    preview_->Points().PutPoint(0, {c.X - r, c.Y - r});
    preview_->Points().PutPoint(1, {c.X + r, c.Y + r});
    preview_->UpdateExtension();
    radiusLine_->Points().PutPoint(0, points_[0]);
    radiusLine_->Points().PutPoint(1, p);
}

void TDrawArcAction::ShowStatus(double radius)
{
    TVyBaseDrawBox *view = CmdLine ? CmdLine->ActiveDrawBox() : nullptr;
    const int decimals = view ? view->NumDecimals : 3;
    // During the sweep, area and perimeter are shown as 0; before it, they are those of the full
    // circle, for example r = 2 gives about 12.566 for both.
    if (sweepPhase_)
        CmdLine->StatusMessage(RadiusStatusText(radius, 0, 0, decimals));
    else
        CmdLine->StatusMessage(
            RadiusStatusText(radius, M_PI * radius * radius, 2 * M_PI * radius, decimals));
}

void TDrawArcAction::Refresh()
{
    if (CmdLine) CmdLine->RefreshDrawBoxes();
}
