/*
 * Runs the measure action. count_ counts the points fixed by clicks, and the rubber polyline holds
 * one more, at index count_, that follows the pointer. MeasureReport copies only the fixed points
 * into a scratch polyline and reports its area, perimeter and last angle to the balloon and to
 * OnMeasureInfo. ShowSegmentMeasures puts the live segment's measures on the status line.
 */
#include "framework/view/measuring/VyMeasuresAction.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/map/VyBaseMapInfo.h"
#include "framework/model/system/VyCursors.h"
#include "framework/view/accudraw/VyAccuDraw.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/commandtable/VyAddEntityAction.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/measuring/VyMeasureBalloon.h"
#include "framework/view/rubber/VyRubberShape.h"

namespace {

const char *const kFromPoint = "From point : ";
const char *const kToPoint = "To point : ";

int Decimals(TVyCmdLine *cmdLine)
{
    TVyBaseDrawBox *view = cmdLine ? cmdLine->ActiveDrawBox() : nullptr;
    // Falls back to 3 decimals when there is no command line or no active view.
    return view ? view->NumDecimals : 3;
}

}  // namespace

QString MeasureBalloonText(double area, double perimeter, int decimals, const QString &units)
{
    const QLocale user;
    // Keeps the precision within 0..17; for example, -2 becomes 0 and 20 becomes 17.
    const int n = std::clamp(decimals, 0, 17);
    return QStringLiteral("면적 = %1 %2\r\n거리 = %3 %4")
        .arg(user.toString(area, 'f', n), QStringLiteral("㎡"), user.toString(perimeter, 'f', n),
             units);
}

TMeasuresAction::TMeasuresAction(TVyCmdLine *cmdLine)
    : TVyAction(cmdLine),
      rubber_(std::make_unique<TVyRubberShape>(cmdLine, std::make_unique<TVyPolyLine>(1, true))),
      balloon_(MakeMeasureBalloon())
{
    Cursor = crDrawCross;
    CanDoOsnap = true;
    CanDoAccuDraw = true;
    MouseDrawElements = TVyMouseDrawElements{mdCursorFrame, mdFullViewCursor};
    Caption = QString::fromLatin1(kFromPoint);
    SetEntityUnderConstruction(&rubber_->Entity());

    OnMouseDown = [this](void *, Qt::MouseButton button, Qt::KeyboardModifiers, int, int, double,
                         double) {
        // Any button other than the left one ends the action.
        if (button != Qt::LeftButton) {
            End();
            return;
        }
        TVyPoint p;
        CmdLine->GetSnappedPoint(p);
        rubber_->SetPointFrom(count_, p);
        // On the first click from is p itself; later it is the previous fixed point.
        const TVyPoint from = count_ > 0 ? rubber_->Points()[count_ - 1] : p;
        CmdLine->AccuDraw().RotateToSegment(from, p, false);
        ++count_;
        SetCaption(QString::fromLatin1(kToPoint));
        // Reports after count_ has grown, so the new point is included.
        MeasureReport();
    };
    OnMouseMove = [this](void *, Qt::KeyboardModifiers, int, int, double, double) {
        TVyPoint p;
        CmdLine->GetSnappedPoint(p);
        rubber_->Erase();
        rubber_->SetPointFrom(count_, p);
        rubber_->Draw();
        // Needs a fixed point, since the segment starts at index count_ - 1.
        if (count_ > 0) ShowSegmentMeasures();
    };
    OnKeyPress = [this](void *, QChar &key) {
        // Only Enter and Esc are handled; the key is cleared so it goes no further.
        if (key != QChar(u'\r') && key != QChar(0x1B)) return;
        key = QChar();
        End();
    };
    OnUndo = [this](void *) {
        rubber_->Erase();
        // Never drops below zero, so undo before any click only refreshes the caption.
        if (count_ > 0) --count_;
        MeasureReport();
        TVyPoint p;
        CmdLine->GetSnappedPoint(p);
        rubber_->SetPointFrom(count_, p);
        rubber_->Draw();
        SetCaption(QString::fromLatin1(count_ == 0 ? kFromPoint : kToPoint));
    };
    OnSuspendOperation = [this](void *) { rubber_->Erase(); };
    OnContinueOperation = [this](void *) { rubber_->Draw(); };
    OnPaint = [this](void *sender, QPainter &canvas) { rubber_->Paint(sender, canvas); };
}

TMeasuresAction::~TMeasuresAction()
{
    // Unregisters the rubber entity only if it is still the one under construction.
    if (EntityUnderConstruction() == &rubber_->Entity()) SetEntityUnderConstruction(nullptr);
}

void TMeasuresAction::End()
{
    rubber_->Erase();
    Finished = true;
}

void TMeasuresAction::ShowSegmentMeasures()
{
    const TVyVector &v = rubber_->Points();
    // Returns while the rubber holds no moving point past the fixed ones.
    if (count_ >= v.Count()) return;
    const TVyPoint a = v[count_ - 1], b = v[count_];
    const double dx = std::fabs(b.X - a.X), dy = std::fabs(b.Y - a.Y);
    double angle = 0, area = 0, dist = 0;
    // A zero-length segment reports angle, area and length as 0.
    if (dx != 0 || dy != 0) {
        angle = Angle2D(a, b) * 180.0 / M_PI;
        // Area and length here cover the whole rubber line, moving point included.
        area = rubber_->Entity().Area();
        dist = rubber_->Entity().Perimeter();
    }
    CmdLine->StatusMessage(MeasuresText(angle, dx, dy, area, dist, Decimals(CmdLine)));
}

void TMeasuresAction::MeasureReport()
{
    TVyPolyLine line(1, true);
    TVyVector &lv = line.Points();
    lv.Clear();
    const TVyVector &v = rubber_->Points();
    // Copies only the fixed points, bounded also by what the rubber holds.
    for (int i = 0; i < count_ && i < v.Count(); ++i) lv.AddPoint(v[i]);
    const int n = lv.Count();
    // Converts radians to degrees: pi/2 gives 90. With fewer than two points the angle is 0.
    const double angle = n >= 2 ? Angle2D(lv[n - 2], lv[n - 1]) * 180.0 / M_PI : 0;
    const double area = line.Area();
    const double perimeter = line.Perimeter();
    TVyBaseDrawBox *view = CmdLine->ActiveDrawBox();
    if (CmdLine->ShowMeasureInfoWindow) {
        QString units;
        if (view && view->GIS() && view->GIS()->MapInfo())
            units = view->GIS()->MapInfo()->CoordsUnitsShortName();
        // Stored even when there is no balloon or view, so BalloonText still returns it.
        balloonText_ = MeasureBalloonText(area, perimeter, Decimals(CmdLine), units);
        if (balloon_ && view) balloon_->RefreshAtControl(view, balloonText_);
    }
    if (CmdLine->OnMeasureInfo) {
        // The length in points comes through the view's grapher; it is 0 without a view.
        const double points = view ? view->Grapher().WorldToPoints(perimeter) : 0;
        CmdLine->OnMeasureInfo(CmdLine, area, perimeter, angle, points);
    }
}
