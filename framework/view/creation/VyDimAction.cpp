/*
 * Creates a horizontal, vertical or parallel dimension from three clicks: two extension-line
 * origins, then the text location. In phase 0, PlaceOrigin writes the origins into the measured_
 * polyline. In phase 1, UpdateDimension lays the dimension out from those origins and current_ on
 * every move. The final click adds the dimension to the current layer and ends the action. Mouse
 * moves are ignored while current_ is InvalidPoint.
 */
#include "framework/view/creation/VyDimAction.h"

#include <QPainter>

#include <cmath>

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyNotifySuspension.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyDims.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/system/VyCursors.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/view/accudraw/VyAccuDraw.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/commandtable/VyAddEntityAction.h"
#include "framework/view/control/VyBaseDrawBox.h"

namespace {

bool IsValidPoint(const TVyPoint &p)
{
    return !(p.X == InvalidPoint.X && p.Y == InvalidPoint.Y);
}

}  // namespace

TDimAction::TDimAction(TVyCmdLine *cmdLine, std::unique_ptr<TVyDimension> dimension)
    : TVyAction(cmdLine), dimension_(std::move(dimension)),
      measured_(std::make_unique<TVyPolyLine>(2, false))
{
    CanDoOsnap = true;
    CanDoAccuDraw = true;
    MouseDrawElements = {mdCursorFrame, mdFullViewCursor};
    Cursor = crDrawCross;
    Caption = QStringLiteral("First extension line origin");

    OnMouseDown = [this](void *, Qt::MouseButton button, Qt::KeyboardModifiers, int, int, double,
                         double) {
        if (button != Qt::LeftButton || !dimension_) return;
        CmdLine->GetSnappedPoint(current_);
        CmdLine->AccuDraw().RotateToSegment(current_, current_, false);
        // Phase 0 counts origins; the second one switches to the text location step.
        if (phase_ == 0) {
            PlaceOrigin(current_);
            ++count_;
            if (count_ >= 2) {
                phase_ = 1;
                SetCaption(QStringLiteral("Text Location"));
            } else {
                SetCaption(QStringLiteral("Second extension line origin"));
            }
            Refresh();
            return;
        }
        UpdateDimension();
        // Stored as it stands (no validity check, no undo step); the
        // action keeps its own object.
        TVyBaseDrawBox *view = CmdLine->ActiveDrawBox();
        TVyBaseGIS *map = view ? view->GIS() : nullptr;
        // With no view, map or layer nothing is stored, yet the action still finishes.
        if (TVyBaseLayer *layer = map ? map->CurrentLayer() : nullptr) {
            dimension_->UpdateExtension();
            layer->AddEntity(dimension_.get());
        }
        Finished = true;
        CmdLine->RepaintDrawBoxes();
    };
    OnMouseMove = [this](void *, Qt::KeyboardModifiers, int, int, double, double) {
        if (!dimension_ || !IsValidPoint(current_)) return;
        CmdLine->GetSnappedPoint(current_);
        if (phase_ == 0)
            PlaceOrigin(current_);
        else
            UpdateDimension();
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
        if (Finished || !dimension_ || !IsValidPoint(current_)) return;
        auto &view = *static_cast<TVyBaseDrawBox *>(sender);
        DrawRubberEntityOn(view, canvas, *measured_);
        // The dimension itself is previewed only once both origins are fixed.
        if (phase_ == 1) DrawRubberEntityOn(view, canvas, *dimension_);
    };
    OnSuspendOperation = [this](void *) { Refresh(); };
    OnContinueOperation = [this](void *) { Refresh(); };
}

TDimAction::~TDimAction() = default;

// The first origin is written to both points, so the rubber line starts with zero length; later
// calls move point 1 only.
void TDimAction::PlaceOrigin(const TVyPoint &p)
{
    TVyVector &v = measured_->Points();
    v.PutPoint(count_ < 2 ? count_ : 1, p);
    if (count_ == 0) v.PutPoint(1, p);
}

void TDimAction::UpdateDimension()
{
    TVyVector &v = measured_->Points();
    // Orders the points so that v[0].X >= v[1].X, with both writes under one notification
    // suspension: (2, 0) and (8, 0) become (8, 0) and (2, 0).
    if (v[0].X < v[1].X) {
        const TVyNotifySuspension quiet(v);
        const TVyPoint a = v[0];
        v.PutPoint(0, v[1]);
        v.PutPoint(1, a);
    }
    const TVyPoint first = v[0], second = v[1];
    const TVyPoint c = current_;
    // The settings are bracketed by BeginUpdate and EndUpdate and applied together.
    dimension_->BeginUpdate();
    dimension_->SetFirstPoint(first);
    dimension_->SetSecondPoint(second);
    // A horizontal dimension line passes through the cursor's Y and gets the preferences font
    // height as its text height; a vertical one passes through the cursor's X.
    if (auto *h = dynamic_cast<TVyDimHorizontal *>(dimension_.get())) {
        TVyBaseDrawBox *view = CmdLine ? CmdLine->ActiveDrawBox() : nullptr;
        const double height = GlobalPreferences().DefaultFont.Height;
        h->SetTextHeight(view ? view->Grapher().SizeToWorld(height) : height);
        h->SetLinePosition(c.Y);
    } else if (auto *vd = dynamic_cast<TVyDimVertical *>(dimension_.get())) {
        vd->SetLinePosition(c.X);
    } else if (auto *p = dynamic_cast<TVyDimParallel *>(dimension_.get())) {
        // The signed distance of C from the measured line, taken the way
        // the dimension lays itself out (from its leftmost point), so that
        // the dimension line passes through C also when the measured line
        // is vertical.
        const bool turned = second.X < first.X;
        // Example: first (10, 0), second (0, 0) and C (5, 3) give a (0, 0), b (10, 0) and an angle
        // of 0, so the offset is 3.
        const TVyPoint a = turned ? second : first, b = turned ? first : second;
        const double angle = -std::atan2(b.Y - a.Y, b.X - a.X);
        const double dx = c.X - a.X, dy = c.Y - a.Y;
        const double rotatedY = a.Y + dx * std::sin(angle) + dy * std::cos(angle);
        p->SetOffset(rotatedY - a.Y);
    }
    // The label point is left to the dimension to place.
    dimension_->SetLabelPoint(TVyDimension::AutoLabelPoint);
    dimension_->EndUpdate();
    dimension_->UpdateExtension();
}

void TDimAction::Refresh()
{
    if (CmdLine) CmdLine->RefreshDrawBoxes();
}
