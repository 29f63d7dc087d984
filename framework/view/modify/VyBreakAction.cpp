/*
 * Breaks an open, single-part entity between two picked points. Pick stores the first point's foot
 * on its segment and selects the entity. A second pick on the same entity calls Break. BreakPieces
 * walks the vertices, inserts each break point on its segment and cuts there, dropping the piece
 * that runs from one break point to the other. Break adds each remaining piece as a new polyline
 * with the old record's attributes and deletes the original, all in one undo group.
 */
#include "framework/view/modify/VyBreakAction.h"

#include <algorithm>

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/edit/VyUndoPool.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/system/VyCursors.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/modify/VyModifyPick.h"

std::vector<std::vector<TVyPoint>> BreakPieces(const TVyVector &points, const TVyPoint &b1, int s1,
                                               const TVyPoint &b2, int s2)
{
    std::vector<std::vector<TVyPoint>> pieces;
    const int n = points.Count();
    if (n == 0) return pieces;
    // Exact coordinate equality, with no tolerance.
    auto same = [](const TVyPoint &a, const TVyPoint &b) { return a.X == b.X && a.Y == b.Y; };
    // A piece is the removed one when its two ends are the break points, in either order.
    auto isRemoved = [&](const std::vector<TVyPoint> &piece) {
        const TVyPoint &f = piece.front(), &l = piece.back();
        return (same(f, b1) && same(l, b2)) || (same(f, b2) && same(l, b1));
    };
    auto keep = [&](std::vector<TVyPoint> &piece) {
        // A piece of one point (a break at an end vertex) is no line.
        std::vector<TVyPoint> clean;
        // Consecutive equal points collapse, so a break lying exactly on a vertex adds no
        // zero-length segment.
        for (const TVyPoint &p : piece)
            if (clean.empty() || !same(clean.back(), p)) clean.push_back(p);
        if (clean.size() >= 2) pieces.push_back(std::move(clean));
    };
    // Example with vertices A,B,C,D, b1 on segment 0 and b2 on segment 2: [A,b1] is kept,
    // [b1,B,C,b2] is removed, and [b2,D] is kept at the end.
    std::vector<TVyPoint> current{points[0]};
    for (int i = 0; i + 1 < n; ++i) {
        std::vector<TVyPoint> at;
        if (s1 == i) at.push_back(b1);
        if (s2 == i) at.push_back(b2);
        const TVyPoint start = points[i];
        // Both breaks may fall on one segment; they are ordered by distance from its start so the
        // cuts follow the line.
        std::stable_sort(at.begin(), at.end(), [&](const TVyPoint &a, const TVyPoint &b) {
            return Dist2D(start, a) < Dist2D(start, b);
        });
        for (const TVyPoint &b : at) {
            current.push_back(b);
            if (!isRemoved(current)) keep(current);
            current = {b};
        }
        current.push_back(points[i + 1]);
    }
    // The tail after the last cut, or the whole line when no segment index matched.
    if (!current.empty() && !isRemoved(current)) keep(current);
    return pieces;
}

TBreakAction::TBreakAction(TVyCmdLine *cmdLine, int aperture)
    : TVyAction(cmdLine), Aperture(aperture)
{
    CanBeSuspended = false;
    CanDoOsnap = true;
    CanDoAccuDraw = true;
    Cursor = crDrawCross;
    MouseDrawElements = TVyMouseDrawElements{mdCursorFrame, mdFullViewCursor};
    SetCaption(QStringLiteral("Select first point of entity"));
    OnMouseDown = [this](void *, Qt::MouseButton button, Qt::KeyboardModifiers, int, int, double,
                         double) {
        if (button == Qt::LeftButton) Pick();
    };
    OnKeyPress = [this](void *, QChar &key) {
        if (key == QChar(0x1B) || key == QChar(u'\r')) {
            Finished = true;
            key = QChar();
        }
    };
}

void TBreakAction::Pick()
{
    TVyBaseDrawBox *view = CmdLine ? CmdLine->ActiveDrawBox() : nullptr;
    if (!view) return;
    const TVyPoint click = CmdLine->CurrentPoint;
    TVyModifyPick pick;
    if (!PickForModify(*view, Aperture, click, pick)) return;
    // A second pick on a different entity ends the action with an error.
    if (PickCount == 1 && (pick.Layer != PickedLayer || pick.Recno != PickedRecno)) {
        ShowErrorBox(QStringLiteral("You must pick on same entity"));
        Finished = true;
        view->update();
        return;
    }
    if (!pick.Entity) return;
    // Closed, multi-part or locked-layer entities are refused, but only on the first pick.
    if (PickCount == 0 && (pick.Entity->IsClosed() || pick.Entity->Points().PartCount() >= 2 ||
                           IsLayerLocked(pick.Layer))) {
        CmdLine->StatusMessage(QStringLiteral("Cannot break this entity"));
        view->update();
        return;
    }
    const TVyVector &pts = pick.Entity->DrawPoints();
    if (pick.Index < 0 || pts.Count() < 2) {
        CmdLine->StatusMessage(QStringLiteral("No entities found"));
        return;
    }
    const int a = pick.Index;
    // When a is the last vertex, the segment wraps back to vertex 0.
    const int b = a + 1 < pts.Count() ? a + 1 : 0;
    // The break point is the perpendicular foot of the click on the picked segment.
    const TVyPoint foot = PerpendPoint(click, pts[a], pts[b]);
    if (PickCount == 0) {
        BreakPoint1 = foot;
        SegmentIndex1 = a;
        PickedLayer = pick.Layer;
        PickedRecno = pick.Recno;
        view->Selection().Clear();
        view->Selection().Add(PickedLayer, PickedRecno);
        view->Selection().RepaintExtension();
        PickCount = 1;
        SetCaption(QStringLiteral("Select second point"));
        return;
    }
    BreakPoint2 = foot;
    SegmentIndex2 = a;
    Break();
    Finished = true;
}

void TBreakAction::Break()
{
    TVyBaseDrawBox *view = CmdLine->ActiveDrawBox();
    // Reloads the entity from the layer by record number rather than using the pick's copy.
    std::unique_ptr<TVyEntity> entity = PickedLayer->LoadEntityWithRecno(PickedRecno);
    if (!entity) return;
    // Uses DrawPoints, the same points the segment indices were taken from in Pick.
    const std::vector<std::vector<TVyPoint>> pieces =
        BreakPieces(entity->DrawPoints(), BreakPoint1, SegmentIndex1, BreakPoint2, SegmentIndex2);
    TVyUndoPool &undo = view->UndoPool();
    undo.BeginUndo(uaRestore);
    for (const std::vector<TVyPoint> &piece : pieces) {
        TVyPolyLine line(2, true);
        // Emptied so the new line holds only the piece's points.
        line.Points().SetCount(0);
        for (const TVyPoint &p : piece) line.Points().AddPoint(p);
        line.UpdateExtension();
        const int32_t recno = PickedLayer->AddEntity(&line);
        // A failed add gets neither attributes nor an undo entry.
        if (recno <= 0) continue;
        PickedLayer->CopyRecordAttributes(PickedRecno, recno);
        undo.AddToUndo(*PickedLayer, recno, uaDelete);
    }
    // The undelete entry is recorded before the delete, so undo brings the original back and
    // deletes the pieces.
    undo.AddToUndo(*PickedLayer, PickedRecno, uaUndelete);
    PickedLayer->DeleteEntity(PickedRecno);
    undo.EndUndo();
    view->Selection().Clear();
    view->Repaint();
}
