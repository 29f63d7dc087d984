/*
 * Runs the FIGURE command as a state machine in step_. Step 0 takes the number of sides, step 1
 * the inscribed or circumscribed option, and step 2 the centre and then the radius point. After
 * the centre, mouse moves rebuild polygon_ and the radius line through Build and show them as
 * rubber lines. A second click, Enter or any other button completes and stores polygon_ in the
 * current layer, and Esc drops it; RubberChanged sets whether OnPaint draws and refreshes the
 * views.
 */
#include "framework/view/commandtable/VyDrawPolygonAction.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/system/VyCursors.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/view/accudraw/VyAccuDraw.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/commandtable/VyAddEntityAction.h"
#include "framework/view/commandtable/VyCommandTable.h"
#include "framework/view/control/VyBaseDrawBox.h"

namespace {

const char *const kSidesPrompt = "Enter number of sides :";
const char *const kOptionPrompt =
    "Enter an option (I)nscribed in circle/(C)ircumscribed about circle :";

}  // namespace

TDrawPolygonAction::TDrawPolygonAction(TVyCmdLine *cmdLine)
    : TVyAction(cmdLine), polygon_(std::make_unique<TVyPolygon>(8, true)),
      radius_(std::make_unique<TVyPolyLine>(2, false))
{
    CanDoOsnap = true;
    CanDoAccuDraw = true;
    MouseDrawElements = cmdLine && cmdLine->UseFullViewCursor
                            ? TVyMouseDrawElements{mdCursorFrame, mdFullViewCursor}
                            : TVyMouseDrawElements{mdCursor};
    Cursor = crDrawCross;
    WaitingForPoint = true;
    Caption = QString::fromLatin1(kSidesPrompt);
    // Four is offered as the default number of sides.
    InputText = QStringLiteral("4");

    OnActionDoCommand = [this](void *) {
        if (step_ == 0 && InputKind == ikNumber) {
            // Fewer than three sides make no polygon: three is the least;
            // more than ten thousand are taken as ten thousand.
            const double n = std::isfinite(InputNumber) ? InputNumber : 3.0;
            // Examples: 2.7 truncates to 2 and is raised to 3, 7.9 gives 7, and a non-finite or
            // negative entry gives 3.
            sides_ = std::max(3, int(std::trunc(std::clamp(n, 0.0, 10000.0))));
            step_ = 1;
            SetCaption(QString::fromLatin1(kOptionPrompt));
            SetInputText(QStringLiteral("I"));
        } else if (step_ == 1 && InputKind == ikText) {
            const QString word = InputString.trimmed().toUpper();
            if (word == QLatin1String("I")) inscribed_ = true;
            if (word == QLatin1String("C")) inscribed_ = false;
            step_ = 2;
            SetCaption(QStringLiteral("Specify center of polygon :"));
        }
    };
    OnMouseDown = [this](void *, Qt::MouseButton button, Qt::KeyboardModifiers, int, int, double,
                         double) {
        if (step_ != 2) return;
        // Any button but the left completes with the polygon built at the last mouse move, or asks
        // for more points when no centre is set yet.
        if (button != Qt::LeftButton) {
            if (count_ == 0)
                ShowErrorBox(QString::fromLatin1(SNeedMorePoints));
            else
                Complete();
            return;
        }
        TVyPoint p;
        CmdLine->GetSnappedPoint(p);
        if (count_ == 0) {
            CmdLine->AccuDraw().RotateToSegment(p, p, false);
            // Both ends of the radius line start at the centre; Build moves the second end.
            radius_->Points().PutPoint(0, p);
            radius_->Points().PutPoint(1, p);
            count_ = 1;
            SetCaption(QStringLiteral("Define radius of circle :"));
            return;
        }
        Build(p);
        Complete();
    };
    OnMouseMove = [this](void *, Qt::KeyboardModifiers, int, int, double, double) {
        if (step_ != 2) return;
        TVyPoint p;
        CmdLine->GetSnappedPoint(p);
        if (count_ == 0) {
            // Before the centre is given, a move only clears WaitingForPoint and builds nothing.
            WaitingForPoint = false;
            return;
        }
        Build(p);
        RubberChanged(true);
    };
    OnKeyPress = [this](void *, QChar &key) {
        if (key == QChar(0x1B)) {
            RubberChanged(false);
            // Dropping the polygon leaves OnPaint nothing to draw and nothing to store.
            polygon_.reset();
            Finished = true;
            key = QChar();
        } else if (key == QChar(u'\r') && step_ == 2) {
            key = QChar();
            if (count_ == 0)
                ShowErrorBox(QString::fromLatin1(SNeedMorePoints));
            else
                Complete();
        }
    };
    OnPaint = [this](void *sender, QPainter &canvas) {
        if (!rubberShown_ || !polygon_) return;
        auto *view = static_cast<TVyBaseDrawBox *>(sender);
        DrawRubberEntityOn(*view, canvas, *radius_);
        DrawRubberEntityOn(*view, canvas, *polygon_);
    };
    OnSuspendOperation = [this](void *) {
        if (CmdLine) CmdLine->RefreshDrawBoxes();
    };
    OnContinueOperation = [this](void *) {
        if (CmdLine) CmdLine->RefreshDrawBoxes();
    };
}

TDrawPolygonAction::~TDrawPolygonAction() = default;

void TDrawPolygonAction::Build(const TVyPoint &r)
{
    const TVyPoint c = radius_->Points()[0];
    radius_->Points().PutPoint(1, r);
    // The first vertex lies at the radius point's angle. Circumscribed, the vertices turn half a
    // step and lie at radius / cos(half step), so the circle touches each edge's middle. Example
    // with 4 sides, centre (0,0) and point (10,0): inscribed gives (10,0), (0,10), (-10,0),
    // (0,-10); circumscribed gives (10,10), (-10,10), (-10,-10), (10,-10).
    const double radius = std::hypot(r.X - c.X, r.Y - c.Y);
    const double d = 2 * M_PI / sides_;
    double angle = std::atan2(r.Y - c.Y, r.X - c.X);
    double dist = radius;
    if (!inscribed_) {
        angle += d / 2;
        dist = radius / std::cos(d / 2);
    }
    TVyVector &v = polygon_->Points();
    v.Clear();
    // The loop adds sides_ + 1 points, one per vertex and one more that closes the ring.
    for (int i = 0; i <= sides_; ++i) {
        const double a = angle + i * d;
        v.AddPoint({c.X + dist * std::cos(a), c.Y + dist * std::sin(a)});
    }
    // The ring closes exactly on its first vertex.
    v.PutPoint(sides_, v[0]);
}

void TDrawPolygonAction::Complete()
{
    RubberChanged(false);
    // Once polygon_ is moved out, OnPaint and later keys see no polygon; an entity the add does
    // not store is freed when this method ends.
    std::unique_ptr<TVyEntity> entity = std::move(polygon_);
    if (CmdLine) AddEntityToCurrentLayer(*CmdLine, entity);
    Finished = true;
}

void TDrawPolygonAction::RubberChanged(bool shown)
{
    rubberShown_ = shown;
    if (CmdLine) CmdLine->RefreshDrawBoxes();
}
