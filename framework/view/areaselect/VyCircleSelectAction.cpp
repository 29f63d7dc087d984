/*
 * Runs circle selection on the command line, with each event handler a lambda set in the
 * constructor. A 36-point rubber polygon is rebuilt by Build from centre_ and the command line's
 * current point. The second click selects inside the polygon and returns to waiting for a centre.
 */
#include "framework/view/areaselect/VyCircleSelectAction.h"

#include <cmath>

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/system/VyCursors.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/rubber/VyRubberShape.h"
#include "framework/view/tracking/VyAreaSelection.h"

namespace {

const char *const kCentrePrompt = "Click the center of the circle selection";
const char *const kRadiusPrompt = "Move mouse to define the circle selection";

}  // namespace

TCircleSelectAction::TCircleSelectAction(TVyCmdLine *cmdLine)
    : TVyAction(cmdLine),
      rubber_(std::make_unique<TVyRubberShape>(cmdLine, std::make_unique<TVyPolygon>(1, true)))
{
    Cursor = crHandPoint;
    CanBeSuspended = false;
    Caption = QString::fromLatin1(kCentrePrompt);

    OnMouseDown = [this](void *, Qt::MouseButton button, Qt::KeyboardModifiers, int, int, double,
                         double) {
        if (button != Qt::LeftButton) return;
        if (!centreSet_) {
            // Uses the command line's current point, not the event's world coordinates.
            centre_ = CmdLine->CurrentPoint;
            centreSet_ = true;
            Build(centre_);
            rubber_->Draw();
            SetCaption(QString::fromLatin1(kRadiusPrompt));
            return;
        }
        // The old circle is erased before the rebuild, so the screen does not keep it.
        rubber_->Erase();
        Build(CmdLine->CurrentPoint);
        if (TVyBaseDrawBox *view = CmdLine->ActiveDrawBox())
            SelectInClosedEntity(*view, rubber_->Entity());
        SetCaption(QString::fromLatin1(kCentrePrompt));
        centreSet_ = false;
        CmdLine->update();
    };
    OnMouseMove = [this](void *, Qt::KeyboardModifiers, int, int, double, double) {
        if (!centreSet_) return;
        rubber_->Erase();
        Build(CmdLine->CurrentPoint);
        rubber_->Draw();
    };
    OnKeyPress = [this](void *, QChar &key) {
        // Only Esc ends the action, and it is consumed.
        if (key != QChar(0x1B)) return;
        key = QChar();
        rubber_->Erase();
        Finished = true;
    };
    OnPaint = [this](void *sender, QPainter &canvas) {
        if (centreSet_) rubber_->Paint(sender, canvas);
    };
}

TCircleSelectAction::~TCircleSelectAction() = default;

void TCircleSelectAction::Build(const TVyPoint &p)
{
    TVyVector &v = rubber_->Points();
    v.Clear();
    // A centre of (0,0) and a pointer at (3,4) give r = 5, with points every 10 degrees: (5,0) at
    // 0 degrees, (0,5) at 90.
    const double r = std::hypot(p.X - centre_.X, p.Y - centre_.Y);
    for (int a = 0; a < 360; a += 10) {
        const double t = a * M_PI / 180.0;
        v.AddPoint({centre_.X + r * std::cos(t), centre_.Y + r * std::sin(t)});
    }
}
