/*
 * Places one horizontal or vertical guideline on the map from a snapped click or a typed
 * coordinate. While the pointer moves, a two-point polyline rubber spans the visible window at the
 * pointer. Adding the guideline stores its coordinate in the map's guideline lists, marks the map
 * modified and finishes the action.
 */
#include "framework/view/guides/VyGuideLineAction.h"

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/system/VyCursors.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/rubber/VyRubberShape.h"

// Kind 0 gives a horizontal line at p.Y from the window's left edge to its right edge; any other
// kind gives a vertical line at p.X.
void GuideLineAcross(const TVyBaseDrawBox &view, int kind, const TVyPoint &p, TVyPoint &from,
                     TVyPoint &to)
{
    const TVyRect w = view.VisibleWindow();
    if (kind == 0) {
        from = {w.X1, p.Y};
        to = {w.X2, p.Y};
    } else {
        from = {p.X, w.Y1};
        to = {p.X, w.Y2};
    }
}

// Any nonzero kind is normalised to 1, which means vertical.
TGuideLineAction::TGuideLineAction(TVyCmdLine *cmdLine, int kind)
    : TVyAction(cmdLine),
      rubber_(std::make_unique<TVyRubberShape>(cmdLine, std::make_unique<TVyPolyLine>(2, false))),
      kind_(kind == 0 ? 0 : 1)
{
    Cursor = crHandPoint;
    CanDoOsnap = true;
    CanDoAccuDraw = true;
    Caption = kind_ == 0 ? QStringLiteral("Y Coord for guideline :")
                         : QStringLiteral("X Coord for guideline :");

    OnMouseMove = [this](void *, Qt::KeyboardModifiers, int, int, double, double) {
        TVyPoint p;
        CmdLine->GetSnappedPoint(p);
        // The old rubber is erased before its points change, so it is not left on screen.
        rubber_->Erase();
        Place(p);
        rubber_->Draw();
    };
    OnMouseDown = [this](void *, Qt::MouseButton button, Qt::KeyboardModifiers, int, int, double,
                         double) {
        if (button == Qt::LeftButton) Add();
    };
    OnActionDoCommand = [this](void *) {
        if (InputKind != ikNumber) return;
        // A typed number fixes only the guideline's coordinate and the other coordinate is 0; for
        // example, 120 for a vertical guideline gives the point (120,0).
        CmdLine->CurrentPoint = kind_ == 0 ? TVyPoint{0, InputNumber} : TVyPoint{InputNumber, 0};
        Add();
    };
    OnKeyPress = [this](void *, QChar &key) {
        if (key != QChar(0x1B)) return;
        key = QChar();
        rubber_->Erase();
        Finished = true;
    };
    OnSuspendOperation = [this](void *) { rubber_->Erase(); };
    OnContinueOperation = [this](void *) { rubber_->Draw(); };
    OnPaint = [this](void *sender, QPainter &canvas) { rubber_->Paint(sender, canvas); };
}

TGuideLineAction::~TGuideLineAction() = default;

void TGuideLineAction::Place(const TVyPoint &p)
{
    TVyBaseDrawBox *view = CmdLine->ActiveDrawBox();
    // Without an active view the rubber keeps its previous points.
    if (!view) return;
    TVyPoint a, b;
    GuideLineAcross(*view, kind_, p, a, b);
    rubber_->Points().PutPoint(0, a);
    rubber_->Points().PutPoint(1, b);
}

void TGuideLineAction::Add()
{
    TVyPoint p;
    CmdLine->GetSnappedPoint(p);
    rubber_->Erase();
    TVyBaseDrawBox *view = CmdLine->ActiveDrawBox();
    TVyBaseGIS *gis = view ? view->GIS() : nullptr;
    // Without a map nothing is stored, but the action still ends.
    if (gis) {
        if (kind_ == 0)
            gis->HGuidelines.Add(p.Y);
        else
            gis->VGuidelines.Add(p.X);
        gis->SetModified(true);
    }
    CmdLine->RefreshDrawBoxes();
    Finished = true;
}
