/*
 * Cuts an open, single-part entity at its crossings with the selected cutting edge and replaces it
 * with the parts on either side of the clicked piece. TrimPieces splits the drawn points into
 * pieces at each crossing. Trim picks the entity, finds the piece nearest the click, and stores
 * what remains as at most two new polylines. The constructor checks the selection first, so an
 * action without exactly one edge is finished before the first click.
 */
#include "framework/view/modify/VyTrimAction.h"

#include <algorithm>
#include <memory>

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/core/VyVectorGeometry.h"
#include "framework/model/edit/VyUndoPool.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VySelection.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/commandtable/VyCommandTable.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/modify/VyModifyPick.h"

namespace {

// Exact coordinate equality with no tolerance. It only drops a crossing that repeats the point a
// piece already starts on.
bool Same(const TVyPoint &a, const TVyPoint &b)
{
    return a.X == b.X && a.Y == b.Y;
}

std::unique_ptr<TVyPolyLine> LineOf(const std::vector<TVyPoint> &points)
{
    // The point count is reset to zero so the line holds only the given points. Duplicates are
    // then removed, which merges the shared crossing point when two pieces are joined. The
    // extension is recomputed so the line can be picked.
    auto line = std::make_unique<TVyPolyLine>(2, true);
    line->Points().SetCount(0);
    for (const TVyPoint &p : points) line->Points().AddPoint(p);
    line->Points().RemoveDuplicates();
    line->UpdateExtension();
    return line;
}

}  // namespace

std::vector<std::vector<TVyPoint>> TrimPieces(const TVyVector &points, const TVyVector &edge)
{
    std::vector<std::vector<TVyPoint>> pieces;
    const int n = points.Count();
    // An empty list gives no pieces. A single point gives none either, because it has no segment
    // and the final piece needs two points.
    if (n == 0) return pieces;
    std::vector<TVyPoint> current{points[0]};
    for (int i = 0; i + 1 < n; ++i) {
        const TVyPoint start = points[i];
        TVyVector segment;
        segment.AddPoint(start);
        segment.AddPoint(points[i + 1]);
        TVyVector found;
        // Each segment is intersected with the edge on its own, so every crossing found belongs to
        // that segment.
        VectIntersect(segment, edge, found, true, true);
        std::vector<TVyPoint> cuts;
        for (int k = 0; k < found.Count(); ++k) cuts.push_back(found[k]);
        // Sorting by distance from the segment's start keeps the crossings in line order. The
        // stable sort keeps equally distant crossings in the order they were found.
        std::stable_sort(cuts.begin(), cuts.end(), [&](const TVyPoint &a, const TVyPoint &b) {
            return Dist2D(start, a) < Dist2D(start, b);
        });
        for (const TVyPoint &c : cuts) {
            // A crossing at a vertex is found on both of its segments.
            if (current.size() == 1 && Same(current.back(), c)) continue;
            current.push_back(c);
            pieces.push_back(std::move(current));
            current = {c};
        }
        // Worked example: points (0,0) (10,0) (20,0), with the edge crossing at (5,0) and (15,0).
        // The first segment closes piece [(0,0),(5,0)] and leaves [(5,0),(10,0)]. The second
        // closes [(5,0),(10,0),(15,0)] and leaves [(15,0),(20,0)], which the final push adds,
        // giving three pieces. A crossing that lands exactly on points[i+1] already starts the new
        // piece, so the vertex is not added twice.
        if (!(current.size() == 1 && Same(current.back(), points[i + 1])))
            current.push_back(points[i + 1]);
    }
    // A crossing on the last vertex leaves a one-point remainder, which is dropped.
    if (current.size() >= 2) pieces.push_back(std::move(current));
    return pieces;
}

TTrimAction::TTrimAction(TVyCmdLine *cmdLine, int aperture) : TVyModifyBoxAction(cmdLine, aperture)
{
    FollowWhileShown();
    OnMouseDown = [this](void *, Qt::MouseButton button, Qt::KeyboardModifiers, int, int, double,
                         double) {
        // Only the left button trims. Hiding the square lets FollowWhileShown stop moving it until
        // the release turns it on again.
        if (button != Qt::LeftButton) return;
        ShowBox = false;
        Trim();
    };
    // The prompt appears only when the edge check passes. Otherwise the action is already
    // finished.
    if (CheckSingleEdge(*this, QStringLiteral("No cutting edge selected yet"),
                        QStringLiteral("Supported only one cutting edge")))
        SetCaption(QStringLiteral("Select entity to trim"));
}

void TTrimAction::Trim()
{
    TVyBaseDrawBox *view = CmdLine ? CmdLine->ActiveDrawBox() : nullptr;
    if (!view) return;
    const TVyPoint click = CmdLine->CurrentPoint;
    TVyModifyPick pick;
    // A click on nothing, or on a record that cannot be loaded, is ignored without a message.
    if (!PickForModify(*view, Aperture, click, pick) || !pick.Entity) return;
    // Closed entities, entities with two or more parts, and entities on locked layers are refused
    // with a status message before any edge is read.
    if (pick.Entity->IsClosed() || pick.Entity->Points().PartCount() >= 2 ||
        IsLayerLocked(pick.Layer)) {
        CmdLine->StatusMessage(QStringLiteral("Cannot trim this entity"));
        return;
    }
    TVySelection &selection = view->Selection();
    for (int i = 0; i < selection.Count(); ++i) {
        TVySelectionLayer *item = selection.Items(i);
        for (int k = 0; k < item->Recnos.Count(); ++k) {
            const int32_t edgeRecno = item->Recnos[k];
            // The layer names are compared without regard to case. Picking the cutting edge itself
            // gives a message, but the loop goes on to the remaining selected records.
            if (item->Layer->Name().compare(pick.Layer->Name(), Qt::CaseInsensitive) == 0 &&
                edgeRecno == pick.Recno) {
                CmdLine->StatusMessage(QStringLiteral("Cannot trim the cutting edge"));
                continue;
            }
            std::unique_ptr<TVyEntity> edge = item->Layer->LoadEntityWithRecno(edgeRecno);
            if (!edge) continue;
            TVyVector crossings;
            // This cheap test skips edges that do not cross the entity before the pieces are
            // built.
            if (!VectIntersect(pick.Entity->DrawPoints(), edge->DrawPoints(), crossings, true,
                               true))
                continue;
            const auto pieces = TrimPieces(pick.Entity->DrawPoints(), edge->DrawPoints());
            int clicked = -1;
            // The first piece in line order that lies within the aperture of the click wins.
            for (size_t p = 0; p < pieces.size() && clicked < 0; ++p)
                if (IsPointNearEntity(*CmdLine, Aperture, click, *LineOf(pieces[p])))
                    clicked = int(p);
            // Fewer than two pieces means the edge cut nothing, so no piece can be removed.
            if (clicked < 0 || pieces.size() < 2) continue;
            std::vector<TVyPoint> before, after;
            for (int p = 0; p < int(pieces.size()); ++p) {
                // Pieces before the clicked one are joined into before, and later ones into after.
                // With three pieces, clicking piece 1 keeps piece 0 and piece 2. Clicking piece 0
                // leaves before empty and joins pieces 1 and 2, whose shared crossing point LineOf
                // merges.
                std::vector<TVyPoint> &to = p < clicked ? before : after;
                if (p != clicked) to.insert(to.end(), pieces[p].begin(), pieces[p].end());
            }
            // Only a change opens an undo step: a refused click leaves the
            // journal (and the redo journal) as it was.
            TVyUndoPool &undo = view->UndoPool();
            undo.BeginUndo(uaRestore);
            for (const std::vector<TVyPoint> *part : {&before, &after}) {
                std::unique_ptr<TVyPolyLine> line = LineOf(*part);
                // An empty part, or one with a single point after duplicates are removed, is not
                // stored.
                if (line->Points().Count() < 2) continue;
                const int32_t recno = pick.Layer->AddEntity(line.get());
                // A record number of zero or below means the add did not succeed, so this part is
                // not written and is not logged for undo.
                if (recno <= 0) continue;
                // The attributes are copied from the original record and the identifier is set
                // before UpdateEntity writes the line again. The stored record therefore ends up
                // with both.
                pick.Layer->CopyRecordAttributes(pick.Recno, recno);
                line->SetID(pick.Entity->ID());
                pick.Layer->UpdateEntity(recno, line.get(), &view->Grapher());
                // Each new record is logged for deletion, so undo removes it.
                undo.AddToUndo(*pick.Layer, recno, uaDelete);
            }
            // The original is logged for undelete before it is deleted, so undo restores it.
            undo.AddToUndo(*pick.Layer, pick.Recno, uaUndelete);
            pick.Layer->DeleteEntity(pick.Recno);
            undo.EndUndo();
            // Only the first edge that cuts the entity is applied for each click.
            RepaintUnderBox();
            return;
        }
    }
}
