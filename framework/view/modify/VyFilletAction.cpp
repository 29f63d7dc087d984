/*
 * Replaces the corner between two adjacent segments of a single-part polyline or polygon with an
 * arc. The first pick stores a point and its segment. The second pick, on the same entity, orders
 * the two picks along the line and, if the segments are adjacent, shows a rubber arc from the
 * first point through the pointer to the second. The next left click commits: the arc is computed
 * with kArcPoints points, FilletPoints splices them in, and the entity is updated in place.
 */
#include "framework/view/modify/VyFilletAction.h"

#include <cstdlib>
#include <utility>

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/edit/VyUndoPool.h"
#include "framework/model/entities/VyArc.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/modify/VyModifyPick.h"
#include "framework/view/rubber/VyRubberShape.h"

namespace {

// The number of points the committed arc is computed with.
constexpr int kArcPoints = 15;

std::unique_ptr<TVyArc> NewRubberArc()
{
    auto arc = std::make_unique<TVyArc>(3, true);
    arc->SetKind(0);
    return arc;
}

}  // namespace

// Keeps vertices 0..s1, then the arc's points, then the vertices after s2, or after code2 when the
// second pick hit a vertex. Example with P0..P4, s1 = 1, s2 = 2 and code2 = -1: P0, P1, arc, P3,
// P4.
std::vector<TVyPoint> FilletPoints(const TVyVector &points, int s1, int s2, int code2,
                                   const TVyVector &arc)
{
    std::vector<TVyPoint> out;
    for (int i = 0; i <= s1 && i < points.Count(); ++i) out.push_back(points[i]);
    for (int i = 0; i < arc.Count(); ++i) out.push_back(arc[i]);
    for (int i = (code2 >= 0 ? code2 : s2) + 1; i < points.Count(); ++i) out.push_back(points[i]);
    return out;
}

TFilletAction::TFilletAction(TVyCmdLine *cmdLine, int aperture)
    : TVyModifyBoxAction(cmdLine, aperture),
      arc_(std::make_unique<TVyRubberShape>(cmdLine, NewRubberArc()))
{
    SetCaption(QStringLiteral("Select first point of entity"));
    OnMouseDown = [this](void *, Qt::MouseButton button, Qt::KeyboardModifiers, int, int, double,
                         double) {
        if (button != Qt::LeftButton) return;
        // While an arc is pending, a click commits it; otherwise it is a pick.
        if (ArcPending)
            Commit();
        else
            Pick();
    };
    OnMouseMove = [this](void *, Qt::KeyboardModifiers, int, int, double, double) {
        MoveBox();
        if (!ArcPending) return;
        arc_->Erase();
        // Point 1, the arc's middle point, follows the pointer while the two ends stay fixed.
        arc_->Points().PutPoint(1, CmdLine->CurrentPoint);
        arc_->Draw();
    };
    OnPaint = [this](void *sender, QPainter &canvas) {
        arc_->Paint(sender, canvas);
        CursorBox().Paint(sender, canvas);
    };
}

TFilletAction::~TFilletAction() = default;

void TFilletAction::Pick()
{
    TVyBaseDrawBox *view = CmdLine ? CmdLine->ActiveDrawBox() : nullptr;
    if (!view) return;
    const TVyPoint click = CmdLine->CurrentPoint;
    TVyModifyPick pick;
    if (!PickForModify(*view, Aperture, click, pick)) return;
    if (PickCount == 1 && (pick.Layer != PickedLayer || pick.Recno != PickedRecno)) {
        ShowMessageBox(QStringLiteral("You must pick on same entity"), QStringLiteral("Error"),
                       MB_OK | MB_ICONERROR);
        Finished = true;
        view->update();
        return;
    }
    if (!pick.Entity) return;
    const TVyEntityID kind = pick.Entity->EntityID();
    // Only polylines and polygons can be filleted, and only on the first pick are the kind, part
    // count and layer lock checked.
    if (PickCount == 0 && ((kind != idPolyline && kind != idPolygon) ||
                           pick.Entity->Points().PartCount() >= 2 || IsLayerLocked(pick.Layer))) {
        CmdLine->StatusMessage(QStringLiteral("Cannot fillet this entity"));
        view->update();
        return;
    }
    const TVyVector &pts = pick.Entity->DrawPoints();
    if (pick.Index < 0 || pts.Count() < 2) {
        CmdLine->StatusMessage(QStringLiteral("No entities found"));
        return;
    }
    const int a = pick.Index;
    const int b = a + 1 < pts.Count() ? a + 1 : 0;
    // A vertex hit (Code 0 or more) uses the vertex itself; otherwise the perpendicular foot of
    // the click on the segment is used.
    const TVyPoint at = pick.Code >= 0 ? pts[a] : PerpendPoint(click, pts[a], pts[b]);
    if (PickCount == 0) {
        FilletPoint1 = at;
        SegmentIndex1 = a;
        PointCode1 = pick.Code;
        PickedLayer = pick.Layer;
        PickedRecno = pick.Recno;
        view->Selection().Clear();
        view->Selection().Add(PickedLayer, PickedRecno);
        view->Selection().RepaintExtension();
        PickCount = 1;
        SetCaption(QStringLiteral("Select second point"));
        return;
    }
    // Taken in order along the line; a refused second pick leaves the
    // first one as it was.
    TVyPoint p1 = FilletPoint1, p2 = at;
    int s1 = SegmentIndex1, s2 = a, c1 = PointCode1, c2 = pick.Code;
    // The pick with the lower segment index becomes the first, with its point and code.
    if (s2 < s1) {
        std::swap(p1, p2);
        std::swap(s1, s2);
        std::swap(c1, c2);
    }
    // A vertex hit on the second pick counts as the segment ending at that vertex: Code 3 gives s2
    // = 2.
    if (c2 >= 0) s2 = c2 - 1;
    // The same or neighbouring segments pass; s1 = 1 with s2 = 3 is refused.
    if (std::abs(s2 - s1) >= 2) {
        CmdLine->StatusMessage(QStringLiteral("No contiguous segments picked"));
        view->update();
        return;
    }
    FilletPoint1 = p1;
    FilletPoint2 = p2;
    SegmentIndex1 = s1;
    SegmentIndex2 = s2;
    PointCode1 = c1;
    PointCode2 = c2;
    ArcPending = true;
    TVyVector &arc = arc_->Points();
    // The rubber arc starts with its middle point on the first point until the pointer moves.
    arc.PutPoint(0, FilletPoint1);
    arc.PutPoint(1, FilletPoint1);
    arc.PutPoint(2, FilletPoint2);
    arc_->Draw();
}

void TFilletAction::Commit()
{
    TVyBaseDrawBox *view = CmdLine->ActiveDrawBox();
    if (!view) return;
    std::unique_ptr<TVyEntity> entity = PickedLayer->LoadEntityWithRecno(PickedRecno);
    if (!entity) return;
    view->UndoPool().AddRestoreSelection();
    TVyRect area;
    // The selection's extent is taken before the entity changes, and the repaint below uses it.
    view->Selection().GetExtension(4, false, area);
    arc_->Erase();
    auto &arc = static_cast<TVyArc &>(arc_->Entity());
    // The committed arc passes through the click position.
    arc.Points().PutPoint(1, CmdLine->CurrentPoint);
    arc.SetPointCount(kArcPoints);
    arc.CalcDrawPoints();
    const std::vector<TVyPoint> points =
        FilletPoints(entity->Points(), SegmentIndex1, SegmentIndex2, PointCode2, arc.DrawPoints());
    TVyVector replaced;
    for (const TVyPoint &p : points) replaced.AddPoint(p);
    // The entity's points are replaced in place, and then its extension is refreshed before the
    // layer update.
    entity->Points().Assign(replaced);
    entity->UpdateExtension();
    PickedLayer->UpdateEntity(PickedRecno, entity.get(), &view->Grapher());
    view->RepaintRect(area);
    Finished = true;
}
