/*
 * Extends one end of a picked open polyline onto an edge taken from the view's selection. Extend
 * decides which end vertex the click means. It then tries each selected entity other than the
 * picked one as an edge through ExtendTarget. The first edge that yields a target moves the vertex
 * in place, records a restore undo, writes the entity back and stops.
 */
#include "framework/view/modify/VyExtendAction.h"

#include <memory>

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/edit/VyUndoPool.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VySelection.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/modify/VyModifyPick.h"

bool ExtendTarget(const TVyVector &points, bool atStart, const TVyVector &edge, TVyPoint &target)
{
    const int n = points.Count();
    if (n < 2) return false;
    // The end segment is the first two points at the start and the last two at the end; end is the
    // vertex that moves.
    const TVyPoint p1 = atStart ? points[0] : points[n - 2];
    const TVyPoint p2 = atStart ? points[1] : points[n - 1];
    const TVyPoint end = atStart ? p1 : p2;
    // The crossing must lie before P1 at the start or past P2 at the end, so a crossing within the
    // end segment does not count.
    const uint16_t beyond = atStart ? siBeforeP1 : siBeyondP2;
    double best = 1e100;
    bool found = false;
    for (int j = 0; j + 1 < edge.Count(); ++j) {
        TVyPoint at{};
        const uint16_t code = SegmentIntersection2D(p1, p2, edge[j], edge[j + 1], at);
        // Parallel edge segments are skipped, and so are crossings that fall outside the edge
        // segment.
        if ((code & siParallel) || !(code & siInsideQ) || !(code & beyond)) continue;
        const double d = Dist2D(end, at);
        // The nearest crossing wins; if edge segments are crossed 2 and 5 units past the end, the
        // one at 2 is taken.
        if (d < best) {
            best = d;
            target = at;
            found = true;
        }
    }
    return found;
}

TExtendAction::TExtendAction(TVyCmdLine *cmdLine, int aperture)
    : TVyModifyBoxAction(cmdLine, aperture)
{
    FollowWhileShown();
    OnMouseDown = [this](void *, Qt::MouseButton button, Qt::KeyboardModifiers, int, int, double,
                         double) {
        if (button != Qt::LeftButton) return;
        ShowBox = false;
        Extend();
    };
    if (CheckSingleEdge(*this, QStringLiteral("No extend edge selected yet"),
                        QStringLiteral("Supported only one extending edge")))
        SetCaption(QStringLiteral("Select entity to extend"));
}

void TExtendAction::Extend()
{
    TVyBaseDrawBox *view = CmdLine ? CmdLine->ActiveDrawBox() : nullptr;
    if (!view) return;
    const TVyPoint click = CmdLine->CurrentPoint;
    TVyModifyPick pick;
    if (!PickForModify(*view, Aperture, click, pick) || !pick.Entity) return;
    TVyVector &points = pick.Entity->Points();
    if (pick.Entity->IsClosed() || points.PartCount() >= 2 || IsLayerLocked(pick.Layer)) {
        CmdLine->StatusMessage(QStringLiteral("Cannot extend this entity"));
        return;
    }
    const int n = points.Count();
    if (n < 2 || pick.Index < 0) return;
    int vertex = pick.Index;
    // A Code of -1 makes Index a segment, mapped to the end it touches. Example with n = 5:
    // segment 3 (n - 2) gives vertex 4, while segment 1 keeps 1 and is refused below. With n = 2
    // the nearer end is used.
    if (pick.Code == -1) {
        const int s = pick.Index;
        if (n == 2)
            vertex = Dist2D(click, points[0]) < Dist2D(click, points[1]) ? 0 : 1;
        else if (s == 0)
            vertex = 0;
        else if (s == n - 2)
            vertex = n - 1;
    }
    if (vertex != 0 && vertex != n - 1) {
        CmdLine->StatusMessage(QStringLiteral("Cannot extend this segment"));
        return;
    }
    TVySelection &selection = view->Selection();
    for (int i = 0; i < selection.Count(); ++i) {
        TVySelectionLayer *item = selection.Items(i);
        for (int k = 0; k < item->Recnos.Count(); ++k) {
            const int32_t edgeRecno = item->Recnos[k];
            // The picked entity never serves as its own edge.
            if (item->Layer == pick.Layer && edgeRecno == pick.Recno) continue;
            std::unique_ptr<TVyEntity> edge = item->Layer->LoadEntityWithRecno(edgeRecno);
            TVyPoint target{};
            if (!edge || !ExtendTarget(points, vertex == 0, edge->DrawPoints(), target)) continue;
            TVyUndoPool &undo = view->UndoPool();
            // The restore undo is recorded before the points change.
            undo.AddRestoreEntity(*pick.Layer, pick.Recno);
            points.PutPoint(vertex, target);
            pick.Entity->UpdateExtension();
            pick.Layer->UpdateEntity(pick.Recno, pick.Entity.get(), &view->Grapher());
            RepaintUnderBox();
            // Only the first edge that yields a target is used.
            return;
        }
    }
}
