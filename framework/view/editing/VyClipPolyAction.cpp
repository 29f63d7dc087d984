/*
 * Clips the selection against a polygon the user draws. PolygonClipClosed checks that every input
 * entity is closed, runs PolygonClip, then folds each hole contour into an outer contour that
 * contains it as an extra part. TClipPolyAction collects the clip polygon with a rubber last point
 * and needs at least three fixed points at Enter. Clip then loads each selected record, unselects
 * those it cannot clip, and runs the map's clip operation. It adds the results to the current
 * layer, copying attributes when every subject shares that layer. Exceptions from clipping are
 * shown in an error box, and the action finishes either way.
 */
#include "framework/view/editing/VyClipPolyAction.h"

#include <QPainter>

#include <exception>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyGridTools.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/spatial/VyPolygonClip.h"
#include "framework/model/system/VyCursors.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/commandtable/VyAddEntityAction.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/editing/VyEditingRubber.h"

namespace {

bool IsValidPoint(const TVyPoint &p)
{
    return !(p.X == InvalidPoint.X && p.Y == InvalidPoint.Y);
}

// Kinds that answer closed but are not areas to clip.
bool IsClippable(TVyEntity &e)
{
    // The set is built once, on first use.
    static const TVyEntityIDs never{idPlace, idPictureRef, idTable, idJustifVectText,
                                    idFittedVectText};
    return e.IsClosed() && !never.Contains(e.EntityID());
}

// Ray casting over one ring.
bool InRing(const TVyVector &ring, const TVyPoint &p)
{
    bool inside = false;
    const int n = ring.Count();
    // j trails i, so each pass tests the edge from ring[j] to ring[i], starting with the closing
    // edge. The division runs only when the two Y tests differ, so b.Y - a.Y is never zero there.
    // Example: square (0,0),(2,0),(2,2),(0,2) with p=(1,1) crosses only the edge at x=2, giving
    // one toggle, so p is inside.
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const TVyPoint &a = ring[i], &b = ring[j];
        if ((a.Y > p.Y) != (b.Y > p.Y) && p.X < (b.X - a.X) * (p.Y - a.Y) / (b.Y - a.Y) + a.X)
            inside = !inside;
    }
    return inside;
}

}  // namespace

void PolygonClipClosed(int op, const std::vector<TVyEntity *> &subject,
                       const std::vector<TVyEntity *> &clip,
                       std::vector<std::unique_ptr<TVyEntity>> &result)
{
    // A null or open entity in either list throws before PolygonClip runs.
    for (const auto *list : {&subject, &clip})
        for (TVyEntity *e : *list)
            if (!e || !e->IsClosed()) throw EVyError(SEntityNotClosed);
    std::vector<std::unique_ptr<TVyEntity>> contours;
    std::vector<bool> holes;
    PolygonClip(op, subject, clip, contours, &holes);
    // A hole becomes a further part of the outer contour that holds it, so
    // that it stays a hole instead of turning into a filled polygon.
    std::vector<TVyEntity *> outers;
    // A contour with no entry in holes is treated as an outer contour.
    for (size_t i = 0; i < contours.size(); ++i)
        if (i >= holes.size() || !holes[i]) outers.push_back(contours[i].get());
    for (size_t i = 0; i < contours.size(); ++i) {
        if (i >= holes.size() || !holes[i]) continue;
        const TVyVector &hole = contours[i]->Points();
        if (hole.Count() == 0) continue;
        TVyEntity *owner = nullptr;
        // The first outer contour holding the hole's first vertex takes it.
        for (TVyEntity *outer : outers)
            if (InRing(outer->Points(), hole[0])) {
                owner = outer;
                break;
            }
        if (!owner) {
            // A hole with no owner is kept as its own contour and joins the outer list, so later
            // holes can be folded into it.
            outers.push_back(contours[i].get());
            continue;
        }
        TVyVector &v = owner->Points();
        v.StartNewPart();
        for (int k = 0; k < hole.Count(); ++k) v.AddPoint(hole[k]);
        // Resetting the merged hole makes the final loop skip it; the hole's points now live in
        // its owner.
        contours[i].reset();
    }
    // Results keep the contour order, minus merged holes, and are appended after anything already
    // in result.
    for (auto &c : contours)
        if (c) {
            c->UpdateExtension();
            result.push_back(std::move(c));
        }
}

TClipPolyAction::TClipPolyAction(TVyCmdLine *cmdLine)
    : TVyAction(cmdLine), polygon_(std::make_unique<TVyPolygon>(2, true))
{
    polygon_->Points().SetCount(0);
    CanDoOsnap = true;
    CanDoAccuDraw = true;
    MouseDrawElements = TVyMouseDrawElements{mdCursorFrame, mdFullViewCursor};
    Cursor = crDrawCross;
    Prompt();
    TVyBaseDrawBox *view = cmdLine ? cmdLine->ActiveDrawBox() : nullptr;
    // This is only a warning; the action still runs, and Clip later returns without changes if
    // nothing is selected.
    if (view && view->Selection().NumSelected() == 0)
        ShowErrorBox(QStringLiteral("No entities selected !"));

    OnMouseDown = [this](void *, Qt::MouseButton button, Qt::KeyboardModifiers, int, int, double,
                         double) {
        if (button != Qt::LeftButton) {
            Enter();
            return;
        }
        TVyPoint p;
        CmdLine->GetSnappedPoint(p);
        Place(p);
        // The click fixes the rubber point; the next Place starts a new rubber point at index
        // count_.
        ++count_;
        Prompt();
        Refresh();
    };
    OnMouseMove = [this](void *, Qt::KeyboardModifiers, int, int, double, double) {
        TVyPoint p;
        CmdLine->GetSnappedPoint(p);
        Place(p);
        Refresh();
    };
    OnKeyPress = [this](void *, QChar &key) {
        if (key == QChar(0x1B)) {
            Finished = true;
            Refresh();
            key = QChar();
        } else if (key == QChar(u'\r')) {
            Enter();
            key = QChar();
        }
    };
    OnPaint = [this](void *sender, QPainter &canvas) {
        // Nothing is drawn before the first click.
        if (Finished || count_ == 0) return;
        DrawRubberShape(*static_cast<TVyBaseDrawBox *>(sender), canvas, *polygon_, true);
    };
    OnSuspendOperation = [this](void *) { Refresh(); };
    OnContinueOperation = [this](void *) { Refresh(); };
}

TClipPolyAction::~TClipPolyAction() = default;

void TClipPolyAction::Prompt()
{
    SetCaption(QStringLiteral("Clipping entity, ") +
               (count_ == 0 ? QStringLiteral("First point : ") : QStringLiteral("Next point : ")));
}

void TClipPolyAction::Refresh()
{
    if (CmdLine) CmdLine->RefreshDrawBoxes();
}

void TClipPolyAction::Place(const TVyPoint &p)
{
    TVyVector &v = polygon_->Points();
    // Grows the vector to hold the rubber point and writes p into it and every later point.
    if (v.Count() < count_ + 1) v.SetCount(count_ + 1);
    for (int i = count_; i < v.Count(); ++i) v.PutPoint(i, p);
    polygon_->UpdateExtension();
}

void TClipPolyAction::UndoOperation()
{
    // Undo at zero leaves count_ at 0 and empties the polygon.
    if (count_ > 0) --count_;
    polygon_->Points().SetCount(count_);
    if (CmdLine && IsValidPoint(CmdLine->CurrentPoint)) Place(CmdLine->CurrentPoint);
    Prompt();
    Refresh();
}

void TClipPolyAction::Enter()
{
    // A clip polygon needs at least three fixed points.
    if (count_ <= 2) {
        ShowErrorBox(QString::fromLatin1(SNeedMorePoints));
        return;
    }
    // Drops the rubber point before clipping.
    polygon_->Points().SetCount(count_);
    polygon_->UpdateExtension();
    Refresh();
    try {
        Clip();
    } catch (const std::exception &e) {
        ShowErrorBox(e);
    }
    // The action finishes even when Clip threw or returned early.
    Finished = true;
}

void TClipPolyAction::Clip()
{
    TVyBaseDrawBox *view = CmdLine ? CmdLine->ActiveDrawBox() : nullptr;
    TVyBaseGIS *gis = view ? view->GIS() : nullptr;
    // With no GIS or no selection there is nothing to clip, and Enter still finishes the action.
    if (!gis) return;
    TVySelection &selection = view->Selection();
    if (selection.NumSelected() == 0) return;

    struct Subject {
        TVyBaseLayer *Layer;
        int32_t Recno;
        std::unique_ptr<TVyEntity> Entity;
    };
    std::vector<Subject> subjects;
    std::vector<std::pair<TVyBaseLayer *, int32_t>> others;
    for (int i = 0; i < selection.Count(); ++i) {
        TVySelectionLayer *item = selection.Items(i);
        for (int k = 0; k < item->Recnos.Count(); ++k) {
            const int32_t recno = item->Recnos[k];
            // Records that fail to load, or are not clippable, are collected for unselecting.
            std::unique_ptr<TVyEntity> e = item->Layer->LoadEntityWithRecno(recno);
            if (e && IsClippable(*e))
                subjects.push_back({item->Layer, recno, std::move(e)});
            else
                others.emplace_back(item->Layer, recno);
        }
    }
    // Unselecting waits until after the scan, so the Items and Recnos being walked are not changed
    // mid-loop.
    for (auto &[layer, recno] : others) selection.Unselect(layer, recno);

    bool oneLayer = true;
    std::vector<TVyEntity *> subjectList;
    for (Subject &s : subjects) {
        // oneLayer stays true only while every subject shares the first subject's layer.
        oneLayer = oneLayer && s.Layer == subjects.front().Layer;
        subjectList.push_back(s.Entity.get());
    }
    const TVyPolyClipTool &tool = gis->PolygonClipOperation;
    const std::vector<TVyEntity *> clipList{polygon_.get()};
    TVyBaseLayer *target = gis->CurrentLayer();

    auto append = [&](std::vector<std::unique_ptr<TVyEntity>> &results) {
        for (auto &result : results) {
            // Without a current layer, the results are dropped.
            if (!target) break;
            result->UpdateExtension();
            // Only a positive record number from AddEntity leads to copying attributes.
            const int32_t recno = target->AddEntity(result.get());
            // The first subject's attributes go with the new record when
            // both live in the same layer (record numbers of another layer
            // name other rows).
            if (recno > 0 && oneLayer && !subjects.empty() && subjects.front().Layer == target)
                target->CopyRecordAttributes(subjects.front().Recno, recno);
        }
    };
    std::vector<std::unique_ptr<TVyEntity>> results;
    // Split runs as a difference here and then adds the intersection below, so both the outside
    // and inside parts are stored.
    PolygonClipClosed(tool.Operation == pcSplit ? int(pcDiff) : int(tool.Operation), subjectList,
                      clipList, results);
    append(results);
    if (tool.Operation == pcSplit) {
        std::vector<std::unique_ptr<TVyEntity>> inner;
        // The lists are swapped, so the drawn polygon is the subject intersected with the selected
        // entities.
        PolygonClipClosed(pcInt, clipList, subjectList, inner);
        append(inner);
    }
    // By now the selection holds only the clipped subjects, because the others were unselected
    // above.
    if (!tool.PreserveOriginals) view->DeleteSelection();
    view->Repaint();
}
