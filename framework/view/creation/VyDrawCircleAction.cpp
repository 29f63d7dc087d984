/*
 * Builds a circle from two or three clicks, depending on the kind. Each click fills the next
 * construction point. Pointer moves overwrite the pending point and, once only the last point is
 * missing, rebuild the circle and show it as a rubber band. The last click hides the rubber band
 * and, when Build gives a positive radius, moves the circle to the current layer before ending.
 * RadiusStatusText formats the status line shared with the arc action.
 */
#include "framework/view/creation/VyDrawCircleAction.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyEllipse.h"
#include "framework/model/system/VyCursors.h"
#include "framework/view/accudraw/VyAccuDraw.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/commandtable/VyAddEntityAction.h"
#include "framework/view/commandtable/VyCommandTable.h"
#include "framework/view/control/VyBaseDrawBox.h"

QString RadiusStatusText(double radius, double area, double perimeter, int decimals)
{
    const QLocale user;
    // decimals is clamped, so 20 gives 17 and -1 gives 0.
    const int n = std::clamp(decimals, 0, 17);
    auto number = [&](double v) { return user.toString(v, 'f', n); };
    return QStringLiteral("Radius = %1; Area = %2; Perimeter = %3")
        .arg(number(radius), number(area), number(perimeter));
}

// The kind is clamped to 0..2, so 5 acts as ckCentreRadius.
TDrawCircleAction::TDrawCircleAction(TVyCmdLine *cmdLine, int kind)
    : TVyAction(cmdLine), circle_(std::make_unique<TVyEllipse>(TVyPoint{0, 0}, TVyPoint{0, 0})),
      kind_(std::clamp(kind, 0, 2))
{
    CanDoOsnap = true;
    CanDoAccuDraw = true;
    MouseDrawElements = {mdCursorFrame, mdFullViewCursor};
    Cursor = crDrawCross;
    WaitingForPoint = true;
    Caption = Prompt();

    OnMouseDown = [this](void *, Qt::MouseButton button, Qt::KeyboardModifiers, int, int, double,
                         double) {
        // Other buttons are ignored, and so is any click after circle_ has been handed over.
        if (button != Qt::LeftButton || !circle_) return;
        TVyPoint p;
        CmdLine->GetSnappedPoint(p);
        Place(p);
        // AccuDraw follows the segment from the previous point to this one; on the first click
        // that segment is the point p itself.
        CmdLine->AccuDraw().RotateToSegment(count_ == 0 ? p : points_[count_ - 1], p, false);
        // Until the last point is in, a click only advances count_; the next move then writes the
        // new pending point.
        if (count_ < LastIndex()) {
            ++count_;
            SetCaption(Prompt());
            return;
        }
        SetRubberShown(false);
        // Coinciding or collinear points make no circle: nothing is stored
        // (a circle of radius 0 would be a valid ellipse at the origin).
        if (Build() && radius_ > 0) {
            std::unique_ptr<TVyEntity> entity = std::move(circle_);
            AddEntityToCurrentLayer(*CmdLine, entity);
        }
        Finished = true;
    };
    OnMouseMove = [this](void *, Qt::KeyboardModifiers, int, int, double, double) {
        if (!circle_) return;
        TVyPoint p;
        CmdLine->GetSnappedPoint(p);
        Place(p);
        // Only when the last point is pending does the circle follow the pointer; earlier moves
        // just update the stored point and the status.
        if (count_ == LastIndex()) {
            Build();
            SetRubberShown(true);
        }
        ShowStatus();
    };
    OnKeyPress = [this](void *, QChar &key) {
        if (key == QChar(0x1B)) {
            SetRubberShown(false);
            Finished = true;
            key = QChar();
        }
    };
    OnPaint = [this](void *sender, QPainter &canvas) {
        if (rubberShown_ && circle_)
            DrawRubberEntityOn(*static_cast<TVyBaseDrawBox *>(sender), canvas, *circle_);
    };
    OnSuspendOperation = [this](void *) {
        if (CmdLine) CmdLine->RefreshDrawBoxes();
    };
    OnContinueOperation = [this](void *) {
        if (CmdLine) CmdLine->RefreshDrawBoxes();
    };
}

TDrawCircleAction::~TDrawCircleAction() = default;

QString TDrawCircleAction::Prompt() const
{
    switch (count_) {
    case 0: return QStringLiteral("First point : ");
    case 1: return QStringLiteral("Second point : ");
    default: return QStringLiteral("Third point : ");
    }
}

void TDrawCircleAction::Place(const TVyPoint &p)
{
    points_[count_] = p;
    if (count_ == 0) WaitingForPoint = false;
}

bool TDrawCircleAction::Build()
{
    // Before the last point is pending, circle_ and radius_ are left as they are.
    if (count_ < LastIndex()) return false;
    const TVyPoint a = points_[0], b = points_[1];
    TVyPoint c{0, 0};
    double r = 0;
    switch (kind_) {
    case ckTwoPoints:
        // Example: a = (0, 0) and b = (6, 8) give the centre (3, 4) and r = 5.
        c = {(a.X + b.X) / 2, (a.Y + b.Y) / 2};
        r = std::hypot(b.X - a.X, b.Y - a.Y) / 2;
        break;
    case ckCentreRadius:
        c = a;
        r = std::hypot(b.X - a.X, b.Y - a.Y);
        break;
    default: {
        const TVyPoint d = points_[2];
        auto same = [](const TVyPoint &p, const TVyPoint &q) { return p.X == q.X && p.Y == q.Y; };
        // Exact coordinate equality is required, so points apart by any small amount pass this
        // test.
        if (same(a, b) || same(b, d) || same(a, d)) {
            radius_ = 0;
            return false;
        }
        const TVyPoint foot = PerpendPoint(d, a, b);
        // The test is whether PerpendPoint(d, a, b) returns d itself; this case returns true with
        // r = 0, which the click handler does not store.
        if (foot.X == d.X && foot.Y == d.Y) {
            // Collinear: the box (0, 0)-(0, 0).
            c = {0, 0};
            r = 0;
            break;
        }
        // The perpendicular bisectors of a-b and b-d meet at the centre.
        const double ux = b.X - a.X, uy = b.Y - a.Y, vx = d.X - b.X, vy = d.Y - b.Y;
        const double det = ux * vy - uy * vx;
        if (det == 0) {
            c = {0, 0};
            r = 0;
            break;
        }
        // Each bisector is a dot-product line, u.x = u.(a+b)/2 and v.x = v.(b+d)/2, and Cramer's
        // rule solves the pair. Example: a = (0, 0), b = (2, 0), d = (2, 2) give u = (2, 0), v =
        // (0, 2), det = 4 and e = f = 2, so c = (1, 1) and r = sqrt 2.
        const double e = (ux * (a.X + b.X) + uy * (a.Y + b.Y)) / 2;
        const double f = (vx * (b.X + d.X) + vy * (b.Y + d.Y)) / 2;
        c = {(e * vy - uy * f) / det, (ux * f - e * vx) / det};
        r = std::hypot(a.X - c.X, a.Y - c.Y);
        break;
    }
    }
    // radius_ keeps the value that decides whether the final click stores the circle.
    radius_ = r;
    TVyVector &v = circle_->Points();
    // The circle is its bounding square, so r = 5 about (3, 4) gives the box (-2, -1)-(8, 9).
    v.PutPoint(0, {c.X - r, c.Y - r});
    v.PutPoint(1, {c.X + r, c.Y + r});
    circle_->UpdateExtension();
    return true;
}

void TDrawCircleAction::ShowStatus()
{
    if (!CmdLine || !circle_) return;
    const TVyVector &v = circle_->Points();
    // The radius is read back as half the box width, so the status matches what is drawn even
    // before the last point.
    const double r = std::abs(v[1].X - v[0].X) / 2;
    TVyBaseDrawBox *view = CmdLine->ActiveDrawBox();
    CmdLine->StatusMessage(
        RadiusStatusText(r, M_PI * r * r, 2 * M_PI * r, view ? view->NumDecimals : 3));
}

void TDrawCircleAction::SetRubberShown(bool shown)
{
    // Hiding an already hidden rubber band skips the redraw; showing it always redraws.
    if (!shown && !rubberShown_) return;
    rubberShown_ = shown;
    if (CmdLine) CmdLine->RefreshDrawBoxes();
}
