/*
 * Lets the user pick an entity in the active view and reshape it: drag vertices or handles, drag a
 * whole segment, frame-select vertices, nudge a vertex with the arrow keys, and change curves or
 * vertices from a pop-up menu. The handlers bound in the constructor pass mouse and key events to
 * MouseDown, MouseMove, KeyPress and KeyDown. Each paint reloads the picked record (layer_,
 * recno_) through Load and applies the pending drag in Reshaped, so the layer keeps its record
 * until StoreDrag or Store writes the edited copy back. The drag state lives in selectedPoints_,
 * currentIndex_, clickPoint_ and the moving_, movingSegment_, frameSelecting_ and
 * movingRotationCentre_ flags. The rotation centre is the reference point held in the global
 * preferences.
 */
#include "framework/view/reshape/VyReshapeEntityAction.h"

#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/edit/VyUndoPool.h"
#include "framework/model/entities/VyBezierPointList.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/system/VyCursors.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/view/accudraw/VyAccuDraw.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/commandtable/VyAddEntityAction.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/editing/VyEditingRubber.h"
#include "framework/view/snapping/VyAccuSnap.h"

namespace {

// Captions for the three stages: picking an entity, choosing a vertex and dragging. Only the
// constructor shows the pick prompt.
const char *const kPickPrompt =
    "Select entity to reshape. Hold down SHIFT to accumulate, CTRL to select in frame";
const char *const kVertexPrompt = "Select vertex to modify";
const char *const kMovePrompt = "Move to point (Hold down ALT key to change rotate origin):";

// InvalidPoint marks "no rotation centre set". The constructor, the destructor and Pick store it.
bool IsValidPoint(const TVyPoint &p)
{
    return !(p.X == InvalidPoint.X && p.Y == InvalidPoint.Y);
}

// Returns a reference into the global preferences, so every assignment here changes the reference
// point that other code reads as well.
TVyPoint &RotationCentre()
{
    return GlobalPreferences().ReferencePoint;
}

// SetTangentType uses this to limit tangent edits to the two kinds that carry curve records.
bool IsPolyKind(const TVyEntity &e)
{
    return e.EntityID() == idPolyline || e.EntityID() == idPolygon;
}

// The curve records of a polyline or polygon, null for other kinds.
TVyBezierPointList *BezierRecords(TVyEntity &e)
{
    // Null both when the entity has no curve records and when it is not a polyline or polygon, so
    // callers handle the two cases the same way.
    if (auto *p = dynamic_cast<TVyPolyLine *>(&e))
        return p->HasBezierPoints() ? &p->BezierPoints() : nullptr;
    if (auto *p = dynamic_cast<TVyPolygon *>(&e))
        return p->HasBezierPoints() ? &p->BezierPoints() : nullptr;
    return nullptr;
}
// The start indices of the arc segments of a polyline or polygon, or null when it has none or is
// another kind.
TVyIntegerList *ArcRecords(TVyEntity &e)
{
    if (auto *p = dynamic_cast<TVyPolyLine *>(&e))
        return p->HasArcSegments() ? &p->ArcSegments() : nullptr;
    if (auto *p = dynamic_cast<TVyPolygon *>(&e))
        return p->HasArcSegments() ? &p->ArcSegments() : nullptr;
    return nullptr;
}

// Keeps the curve records on their vertices after a vertex is inserted
// before index at (inserted) or the vertex at is removed (!inserted): a
// curve whose segment is split or joined becomes straight.
void RenumberCurves(TVyEntity &e, int at, bool inserted)
{
    // Example of inserting before vertex 3: the curve on segment 2 (vertices 2 to 3) is split, so
    // it is deleted, and a curve on segment 5 moves to 6. Removing vertex 3 deletes the curves on
    // segments 2 and 3, which both touch it, and moves segment 4 to 3.
    if (TVyBezierPointList *b = BezierRecords(e)) {
        // Walks backwards, so Delete(i) shifts only the records that were already visited.
        for (int i = b->Count() - 1; i >= 0; --i) {
            TVyBezierPoint rec;
            b->Get(i, rec);
            const int s = rec.Segment;
            if (inserted ? s == at - 1 : (s == at || s == at - 1)) {
                b->Delete(i);
                continue;
            }
            if (s >= at) {
                rec.Segment = s + (inserted ? 1 : -1);
                b->Put(i, rec);
            }
        }
    }
    if (TVyIntegerList *a = ArcRecords(e)) {
        // Arc example: inserting at 3 deletes an arc starting at 1 (points 1 to 3) but only shifts
        // an arc starting at 3 to 4, because the new point lands before the whole arc. Removing a
        // point deletes every arc whose three points include it.
        for (int i = a->Count() - 1; i >= 0; --i) {
            const int s = a->Items(i);
            // An arc takes the points s, s + 1 and s + 2.
            if (inserted ? (at > s && at <= s + 2) : (at >= s && at <= s + 2)) {
                a->Delete(i);
                continue;
            }
            if (s >= at) a->Put(i, s + (inserted ? 1 : -1));
        }
    }
}

// The fewest stored points DeleteVertex leaves: 2 for a polyline, 3 for a polygon and 1 for any
// other kind.
int MinimumPoints(const TVyEntity &e)
{
    switch (e.EntityID()) {
    case idPolyline: return 2;
    case idPolygon: return 3;
    default: return 1;
    }
}

}  // namespace

TReshapeEntityAction::TReshapeEntityAction(TVyCmdLine *cmdLine, int aperture)
    : TVyAction(cmdLine), rubberLine_(std::make_unique<TVyPolyLine>(2, false)),
      frameRect_(std::make_unique<TVyRectangle>(2, false))
{
    // Pick and the destructor put this flag back, after the action turns AccuSnap entity
    // highlighting off while an entity is picked or dragged.
    if (cmdLine && cmdLine->AccuSnap()) savedHiliteEntity_ = cmdLine->AccuSnap()->HiliteEntity;
    RotationCentre() = InvalidPoint;
    // HitControlPoint, MouseDown and MouseMove later overwrite points 0 and 1 of the rubber line.
    // Point 0 is the drag origin and point 1 follows the cursor.
    rubberLine_->Points().PutPoint(0, {0, 0});
    rubberLine_->Points().PutPoint(1, {0, 0});
    if (TVyBaseDrawBox *view = cmdLine ? cmdLine->ActiveDrawBox() : nullptr) {
        if (view->Selection().NumSelected() > 0) {
            view->Selection().Clear();
            view->Repaint();
        }
    }
    CanDoOsnap = true;
    CanDoAccuDraw = true;
    MouseDrawElements = TVyMouseDrawElements{mdCursorFrame, mdFullViewCursor};
    aperture_ = aperture;

    // The handlers ignore the sender and the coordinates. MouseDown and MouseMove read their
    // points from CmdLine, snapped or current.
    OnMouseDown = [this](void *, Qt::MouseButton button, Qt::KeyboardModifiers shift, int, int,
                         double, double) { MouseDown(button, shift); };
    OnMouseMove = [this](void *, Qt::KeyboardModifiers shift, int, int, double, double) {
        MouseMove(shift);
    };
    // Releasing the button only refreshes. A drag is click, move, click: the next MouseDown ends
    // it.
    OnMouseUp = [this](void *, Qt::MouseButton, Qt::KeyboardModifiers, int, int, double, double) {
        Refresh();
    };
    // Paint order: the selection frame, then the entity with the current drag applied and its
    // control points, then the rubber line while a drag runs. Nothing is drawn for the entity
    // until one is picked.
    OnPaint = [this](void *sender, QPainter &canvas) {
        auto &view = *static_cast<TVyBaseDrawBox *>(sender);
        if (frameSelecting_) DrawRubberShape(view, canvas, *frameRect_, true);
        if (!entitySelected_) return;
        DrawReshaped(view, canvas);
        if (moving_) DrawRubberShape(view, canvas, *rubberLine_, false);
    };
    OnKeyPress = [this](void *, QChar &key) { KeyPress(key); };
    OnKeyDown = [this](void *, int &key, Qt::KeyboardModifiers shift) { KeyDown(key, shift); };
    OnSuspendOperation = [this](void *) { Refresh(); };
    OnContinueOperation = [this](void *) { Refresh(); };

    BuildPopupMenu();
    // Switches the active view to this action's context menu. FollowActiveView repeats this on
    // each mouse move when the active view changes.
    FollowActiveView();
    Cursor = crDrawCross;
    Caption = QString::fromLatin1(kPickPrompt);
}

TReshapeEntityAction::~TReshapeEntityAction()
{
    // Undoes the context-menu change made by FollowActiveView, so the view gets back its earlier
    // policy and its own pop-up.
    if (popupView_) {
        QObject::disconnect(popupConnection_);
        popupView_->setContextMenuPolicy(savedPolicy_);
    }
    popupMenu_.reset();
    moving_ = false;
    if (TVyBaseDrawBox *view = CmdLine ? CmdLine->ActiveDrawBox() : nullptr) view->update();
    if (CmdLine && CmdLine->AccuSnap()) CmdLine->AccuSnap()->HiliteEntity = savedHiliteEntity_;
    RotationCentre() = InvalidPoint;
}

// ---------------------------------------------------------------- helpers

double TReshapeEntityAction::Tolerance(int aperture) const
{
    // Half the aperture in pixels, converted to world units on each axis, taking the larger, then
    // times the square root of 2. This is the corner distance of the square aperture. Example: an
    // 8-pixel aperture at 0.5 units per pixel gives 4 pixels, 2 units and about 2.83. Without a
    // view the tolerance is 0.
    TVyBaseDrawBox *view = CmdLine ? CmdLine->ActiveDrawBox() : nullptr;
    if (!view) return 0;
    const int h = aperture / 2;
    return std::max(std::abs(view->Grapher().ScreenDistToWorldX(h)),
                    std::abs(view->Grapher().ScreenDistToWorldY(h))) *
           std::sqrt(2.0);
}

std::unique_ptr<TVyEntity> TReshapeEntityAction::Load() const
{
    // Each call loads a fresh copy from the layer. Null means nothing is picked or the layer
    // threw, and every caller here stops on null.
    if (!layer_ || recno_ < 0) return nullptr;
    try {
        return layer_->LoadEntityWithRecno(recno_);
    } catch (const std::exception &) {
        return nullptr;
    }
}

void TReshapeEntityAction::Refresh()
{
    if (CmdLine) CmdLine->RefreshDrawBoxes();
}

void TReshapeEntityAction::Store(TVyEntity &e, bool undo)
{
    TVyBaseDrawBox *view = CmdLine ? CmdLine->ActiveDrawBox() : nullptr;
    if (!view || !layer_) return;
    // The undo entry is taken before UpdateEntity, while the layer still holds the old record.
    // InsertVertex, DeleteVertex and EditVertex pass false and add their own entry before they
    // change the copy.
    if (undo) view->UndoPool().AddRestoreEntity(*layer_, recno_);
    e.UpdateExtension();
    layer_->UpdateEntity(recno_, &e, &view->Grapher());
}

bool TReshapeEntityAction::IsControlPointSelectable(TVyEntity &entity, int index,
                                                    TVyControlPointType type)
{
    // Accepts by default. Only an OnIsControlPointSelectable handler on the view's GIS can refuse
    // a point.
    TVyBaseDrawBox *view = CmdLine ? CmdLine->ActiveDrawBox() : nullptr;
    TVyBaseGIS *gis = view ? view->GIS() : nullptr;
    bool accept = true;
    if (gis && gis->OnIsControlPointSelectable)
        gis->OnIsControlPointSelectable(gis, &entity, layer_, recno_, index, type, accept);
    return accept;
}

void TReshapeEntityAction::ControlPointChanged(TVyEntity &entity, int index,
                                               TVyControlPointType type, const TVyPoint &position)
{
    // Only Reshaped calls this, and only when its apply flag is set, so the hook hears about
    // stored moves and not about preview paints.
    TVyBaseDrawBox *view = CmdLine ? CmdLine->ActiveDrawBox() : nullptr;
    TVyBaseGIS *gis = view ? view->GIS() : nullptr;
    if (gis && gis->OnControlPointChanged)
        gis->OnControlPointChanged(gis, &entity, layer_, recno_, index, type, position);
}

int TReshapeEntityAction::HitControlPoint(TVyEntity &entity, const TVyPoint &p, double tolerance,
                                          double &dist)
{
    // Returns the nearest control point within tolerance, or -3 when none is in range, and returns
    // that distance in dist. With no hit, dist is tolerance + 1, so MouseDown's check of d <= rp
    // fails as well.
    TVyBaseDrawBox *view = CmdLine ? CmdLine->ActiveDrawBox() : nullptr;
    std::unique_ptr<TVyVector> c = entity.GetControlPoints(view ? &view->Grapher() : nullptr);
    const bool matrix = entity.HasTransform();
    const TVyMatrix m = matrix ? entity.GetTransformMatrix() : TVyMatrix{};
    double best = tolerance + 1;
    int result = -3;
    for (int i = 0; i < c->Count(); ++i) {
        // The hit test uses the point moved by the entity's transform, but the rubber origin below
        // is the untransformed point.
        const TVyPoint q = matrix ? TransformPoint2D((*c)[i], m) : (*c)[i];
        double d = 0;
        // The strict < keeps the earlier index when two points are equally near.
        if (!IsPointNear2D(q, p, d, tolerance) || !(d < best)) continue;
        result = i;
        best = d;
        TVyPoint origin = (*c)[i];
        // For a rotate handle the rubber line starts at the last move handle, the pivot, so it
        // shows the rotation arm. SnapRotation later measures its angle from there.
        if (entity.GetControlPointType(i) == cptRotate)
            for (int k = c->Count() - 1; k >= 0; --k)
                if (entity.GetControlPointType(k) == cptMove) {
                    origin = (*c)[k];
                    break;
                }
        // Each closer hit rewrites the origin, so the nearest hit's origin is the one kept.
        rubberLine_->Points().PutPoint(0, origin);
        rubberLine_->Points().PutPoint(1, origin);
    }
    dist = best;
    return result;
}

// ---------------------------------------------------------------- drawing

std::unique_ptr<TVyEntity> TReshapeEntityAction::Reshaped(bool apply)
{
    // Builds the picked entity as it would look with the current drag applied. The copy comes
    // fresh from Load, so the layer is untouched here. With apply, each moved point also goes to
    // ControlPointChanged and the rotation centre may follow the move handle.
    std::unique_ptr<TVyEntity> e = Load();
    if (!e) return nullptr;
    TVyBaseDrawBox *view = CmdLine ? CmdLine->ActiveDrawBox() : nullptr;
    TVyGrapher *grapher = view ? &view->Grapher() : nullptr;
    e->SetSelectedVertices(&selectedPoints_);
    e->UpdateExtension();
    if (moving_) {
        // Segment drag: both end vertices shift by the offset from the perpendicular foot to the
        // cursor. Example: foot (10,0) and cursor (10,5) raise both ends by 5. Indices that are
        // out of range leave the entity unmoved.
        if (movingSegment_) {
            const TVyVector &pts = e->Points();
            if (segmentStart_ < pts.Count() && segmentEnd_ < pts.Count()) {
                const double dx = clickPoint_.X - segmentFoot_.X;
                const double dy = clickPoint_.Y - segmentFoot_.Y;
                const TVyPoint a = pts[segmentStart_], b = pts[segmentEnd_];
                e->UpdateControlPoint(segmentStart_, {a.X + dx, a.Y + dy}, grapher);
                e->UpdateControlPoint(segmentEnd_, {b.X + dx, b.Y + dy}, grapher);
                if (apply) ControlPointChanged(*e, segmentStart_, cptSegment, {a.X + dx, a.Y + dy});
            }
        } else {
            std::unique_ptr<TVyVector> c = e->GetControlPoints(grapher);
            // Node drag: the grabbed node's offset is applied to every selected node, so the
            // vertices of a multi-selection move together. Selected entries that are not nodes are
            // skipped.
            if (currentIndex_ >= 0 && currentIndex_ < c->Count() &&
                e->GetControlPointType(currentIndex_) == cptNode) {
                const TVyPoint from = (*c)[currentIndex_];
                const double dx = clickPoint_.X - from.X, dy = clickPoint_.Y - from.Y;
                for (int k = 0; k < selectedPoints_.Count(); ++k) {
                    const int i = selectedPoints_[k];
                    if (i < 0 || i >= c->Count() || e->GetControlPointType(i) != cptNode) continue;
                    const TVyPoint moved{(*c)[i].X + dx, (*c)[i].Y + dy};
                    e->UpdateControlPoint(i, moved, grapher);
                    if (apply) ControlPointChanged(*e, i, cptNode, moved);
                }
            } else if (currentIndex_ >= 0 && currentIndex_ < c->Count()) {
                const TVyControlPointType type = e->GetControlPointType(currentIndex_);
                e->UpdateControlPoint(currentIndex_, clickPoint_, grapher);
                if (apply) ControlPointChanged(*e, currentIndex_, type, clickPoint_);
            }
            // When the move handle is dragged and a rotation centre is set, the centre goes to the
            // drop point. This happens only on the stored move.
            if (apply && IsValidPoint(RotationCentre()) && selectedPoints_.Count() > 0 &&
                e->GetControlPointType(selectedPoints_[0]) == cptMove)
                RotationCentre() = clickPoint_;
            e->SetSelectedVertices(&selectedPoints_);
        }
    }
    // The layout is rebuilt after the point updates, before the copy is drawn or stored.
    e->UpdateLayout(grapher);
    return e;
}

void TReshapeEntityAction::DrawReshaped(TVyBaseDrawBox &view, QPainter &canvas)
{
    // Preview only: with apply false no GIS hook fires and the rotation centre stays put.
    std::unique_ptr<TVyEntity> e = Reshaped(false);
    if (!e) return;
    DrawRubberShape(view, canvas, *e, true);
    // The painter state is saved and restored around the control-point drawing, so its pen and
    // brush do not carry over to the rubber line drawn after it.
    canvas.save();
    // The view may hide the vertex numbers; a drag always hides them.
    e->DrawControlPoints(view.Grapher(), canvas,
                         view.HideVertexNumber || moving_ || movingRotationCentre_, true, true,
                         view.VisibleWindow());
    canvas.restore();
    e->SetSelectedVertices(nullptr);
}

void TReshapeEntityAction::StoreDrag()
{
    // Reshaped(true) fires the ControlPointChanged hooks before the lock and OnBeforeTransform
    // checks below.
    std::unique_ptr<TVyEntity> e = Reshaped(true);
    if (!e) return;
    e->SetSelectedVertices(nullptr);
    TVyBaseDrawBox *view = CmdLine ? CmdLine->ActiveDrawBox() : nullptr;
    if (!view || !layer_) return;
    // On a locked layer nothing is stored. Each paint reloads the record, so the preview falls
    // back to the old shape.
    if (layer_->LayerInfo() && layer_->LayerInfo()->GetLocked()) {
        // The vertex goes back where it was; the status line says why.
        if (CmdLine)
            CmdLine->StatusMessage(QString::fromLatin1(SLayerLockedForEdit).arg(layer_->Name()));
        return;
    }
    TVyBaseGIS *gis = view->GIS();
    // Only a drag whose first selected point is a move or rotate handle asks OnBeforeTransform.
    // Node drags and segment drags, which leave no selection, are never asked.
    if (gis && gis->OnBeforeTransform && selectedPoints_.Count() > 0) {
        const TVyControlPointType t = e->GetControlPointType(selectedPoints_[0]);
        if (t == cptMove || t == cptRotate) {
            bool accept = true;
            gis->OnBeforeTransform(gis, layer_, recno_, e.get(),
                                   t == cptMove ? ttTranslate : ttRotate, accept);
            if (!accept) return;
        }
    }
    Store(*e, true);
    if (gis && gis->OnAfterTransform) gis->OnAfterTransform(gis, layer_, recno_);
}

void TReshapeEntityAction::ShowMeasures(TVyEntity &e)
{
    // Shows measures only while dragging exactly one selected point. The angle is that of the
    // segment from the previous control point, in degrees. The listed shapes also report area and
    // perimeter when the segment is not zero-length, and places and block inserts report only the
    // angle. Three decimals are used when there is no view.
    if (!moving_ || selectedPoints_.Count() != 1 || !CmdLine) return;
    const int k = selectedPoints_[0];
    TVyBaseDrawBox *view = CmdLine->ActiveDrawBox();
    std::unique_ptr<TVyVector> c = e.GetControlPoints(view ? &view->Grapher() : nullptr);
    // The first control point has none before it: nothing to measure.
    if (k < 1 || k >= c->Count()) return;
    const TVyPoint p1 = (*c)[k - 1], p2 = (*c)[k];
    const double dx = std::abs(p2.X - p1.X), dy = std::abs(p2.Y - p1.Y);
    double angle = 0, area = 0, dist = 0;
    const TVyEntityID kind = e.EntityID();
    static const TVyEntityIDs opened{idPolyline, idPolygon, idRectangle,
                                     idArc,      idEllipse, idSpline};
    if (kind == idPlace || kind == idBlockInsert) {
        angle = Angle2D(p1, p2) * 180 / M_PI;
    } else if (opened.Contains(kind) && (dx != 0 || dy != 0)) {
        angle = Angle2D(p1, p2) * 180 / M_PI;
        area = e.Area();
        dist = e.Perimeter();
    }
    CmdLine->StatusMessage(MeasuresText(angle, dx, dy, area, dist, view ? view->NumDecimals : 3));
}

// ---------------------------------------------------------------- mouse

void TReshapeEntityAction::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift)
{
    // Cases in order: placing the rotation centre, frame selection, ending a drag, starting a drag
    // on a handle, starting a segment drag, and otherwise picking. Ctrl without Shift starts a
    // frame only when no drag is running and an entity is picked.
    if (button != Qt::LeftButton || !CmdLine) return;
    const bool shiftHeld = shift.testFlag(Qt::ShiftModifier);
    const bool ctrlHeld = shift.testFlag(Qt::ControlModifier);
    TVyBaseDrawBox *view = CmdLine->ActiveDrawBox();
    if (!view) return;

    // This click places the rotation centre started from the pop-up menu. No other action follows
    // on the same click.
    if (movingRotationCentre_) {
        movingRotationCentre_ = false;
        TVyPoint p;
        CmdLine->GetSnappedPoint(p);
        RotationCentre() = p;
        Refresh();
        return;
    }
    if (frameSelecting_ || (!moving_ && ctrlHeld && !shiftHeld && entitySelected_)) {
        // The first frame click writes both corners, because frameCorners_ is 0, and then sets it
        // to 1. MouseMove and the second click then move only corner 1, and the second click, no
        // longer below 1, runs FrameSelect.
        if (!frameSelecting_) frameCorners_ = 0;
        SetFrameCorner(CmdLine->CurrentPoint);
        if (frameCorners_ < 1) {
            frameCorners_ = 1;
            SetCaption(QStringLiteral("other corner"));
            frameSelecting_ = true;
            Refresh();
            return;
        }
        FrameSelect();
        return;
    }
    TVyPoint p;
    CmdLine->GetSnappedPoint(p);
    clickPoint_ = p;
    // The second click of a drag: Ctrl angle-snaps a rotation, the result is stored and the drag
    // ends. After a segment drag, AccuDraw's origin moves to the drop point.
    if (moving_) {
        SnapRotation(shift);
        StoreDrag();
        view->Repaint();
        moving_ = false;
        SetCaption(QString::fromLatin1(kVertexPrompt));
        if (movingSegment_) {
            movingSegment_ = false;
            if (CmdLine->AccuDraw().Enabled) CmdLine->AccuDraw().SetOrigin(p, 0);
        }
        Refresh();
        return;
    }
    if (entitySelected_) {
        if (std::unique_ptr<TVyEntity> e = Load()) {
            // Handles use the global aperture here, while Pick and InsertVertex use the aperture
            // given to the constructor.
            const double rp = Tolerance(GlobalPreferences().Aperture);
            double d = 0;
            const int i = HitControlPoint(*e, p, rp, d);
            const bool handleHit = i >= 0 && d <= rp;
            // A handle that is hit but refused by the GIS hook does not start a segment drag
            // either. The click falls through to Pick.
            if (handleHit && IsControlPointSelectable(*e, i, e->GetControlPointType(i))) {
                movingSegment_ = false;
                // With Shift, StartDrag only adds the handle to the selection and starts no drag.
                StartDrag(i, shiftHeld, p, 0);
                Refresh();
                return;
            }
            const TVyVector &pts = e->Points();
            if (!handleHit && pts.Count() > 1) {
                int picked = pcNothing;
                double dd = 0;
                const int k = e->PointCode(p, dd, false, false, rp, picked);
                if (k == pcOnSegment && picked >= 0 && picked < pts.Count() &&
                    IsControlPointSelectable(*e, picked, cptSegment)) {
                    segmentStart_ = picked;
                    // The segment after the last point wraps to vertex 0. Example: with 5 points,
                    // picking segment 4 joins points 4 and 0.
                    segmentEnd_ = picked == pts.Count() - 1 ? 0 : picked + 1;
                    const TVyPoint a = pts[segmentStart_], b = pts[segmentEnd_];
                    const double alpha = Angle2D(a, b);
                    // The perpendicular foot on the segment is the drag's reference: Reshaped
                    // moves both ends by the cursor's offset from it, and AccuDraw is set to the
                    // segment's angle.
                    segmentFoot_ = PerpendPoint(p, a, b);
                    rubberLine_->Points().PutPoint(0, segmentFoot_);
                    rubberLine_->Points().PutPoint(1, segmentFoot_);
                    movingSegment_ = true;
                    StartDrag(-1, shiftHeld, p, alpha);
                    Refresh();
                    return;
                }
            }
        }
    }
    Pick(p);
}

void TReshapeEntityAction::Pick(const TVyPoint &p)
{
    TVyBaseDrawBox *view = CmdLine->ActiveDrawBox();
    // With stacked select, an existing hit list is kept and cleared so the next pick can step
    // through overlapping entities. Without it the list is dropped. The list is only touched when
    // an entity was already picked.
    if (entitySelected_) {
        if (view->StackedSelect) {
            if (hitList_)
                hitList_->clear();
            else
                hitList_ = std::make_unique<TVyHitList>();
        } else {
            hitList_.reset();
        }
    }
    RotationCentre() = InvalidPoint;
    selectedPoints_.Clear();
    TVyBaseLayer *l = nullptr;
    int32_t r = -1;
    int code = 0;
    const bool found =
        view->PickEntity(aperture_, QString(), p.X, p.Y, l, r, code, hitList_.get(), true);
    // When several entities lie under the click, NextHitAfter chooses the one after the current
    // entity. Repeated clicks cycle through them, and a negative answer keeps the first hit.
    if (found && hitList_ && hitList_->size() > 1 && layer_) {
        const int next = NextHitAfter(*hitList_, layer_->Name(), recno_);
        if (next >= 0) {
            l = (*hitList_)[size_t(next)].Layer;
            r = (*hitList_)[size_t(next)].Recno;
        }
    }
    // A failed pick clears layer_ and recno_, so Load answers null until the next successful pick.
    // It also restores the AccuSnap highlight flag.
    entitySelected_ = false;
    TVyAccuSnap *snap = CmdLine->AccuSnap();
    if (found && l) {
        layer_ = l;
        recno_ = r;
        entitySelected_ = true;
        if (snap) snap->HiliteEntity = false;
        selectedPoints_.Clear();
        moving_ = false;
        SetCaption(QString::fromLatin1(kVertexPrompt));
    } else {
        if (snap) snap->HiliteEntity = savedHiliteEntity_;
        moving_ = false;
        layer_ = nullptr;
        recno_ = -1;
    }
    CmdLine->AccuDraw().ResetRotation();
    Refresh();
}

void TReshapeEntityAction::StartDrag(int index, bool shift, const TVyPoint &p, double segmentAngle)
{
    TVyAccuSnap *snap = CmdLine->AccuSnap();
    TVyAccuDraw &accuDraw = CmdLine->AccuDraw();
    // An index below 0 is a segment drag. With no selection and currentIndex_ at -1, Reshaped
    // takes its segment branch, and MouseDown sets movingSegment_ before calling this.
    if (index < 0) {
        selectedPoints_.Clear();
        currentIndex_ = -1;
        moving_ = true;
        SetCaption(QString::fromLatin1(kMovePrompt));
        if (snap) snap->HiliteEntity = false;
        if (accuDraw.Enabled) accuDraw.SetOrigin(p, segmentAngle);
        return;
    }
    currentIndex_ = index;
    // Shift adds the handle once and starts no drag. currentIndex_ still becomes this handle.
    if (shift) {
        if (selectedPoints_.IndexOf(index) < 0) selectedPoints_.Add(index);
        return;
    }
    // Grabbing a vertex that is already selected keeps the whole selection, so all selected
    // vertices move together. Any other vertex replaces the selection.
    if (selectedPoints_.IndexOf(index) < 0) {
        selectedPoints_.Clear();
        selectedPoints_.Add(index);
    }
    moving_ = true;
    if (snap) snap->HiliteEntity = false;
    SetCaption(QString::fromLatin1(kMovePrompt));
    if (!accuDraw.Enabled) return;
    std::unique_ptr<TVyEntity> e = Load();
    if (!e) return;
    TVyBaseDrawBox *view = CmdLine->ActiveDrawBox();
    std::unique_ptr<TVyVector> c = e->GetControlPoints(view ? &view->Grapher() : nullptr);
    if (c->Count() < 2 || index >= c->Count()) return;
    const TVyControlPointType t = e->GetControlPointType(index);
    if (t == cptNode) {
        static const TVyEntityIDs chains{idPolyline, idPolygon, idSpline, idSplineText};
        TVyPoint a = (*c)[index], b = (*c)[index];
        int ia = index, ib = index;
        // Chains align AccuDraw with a neighbouring segment. The last vertex uses the segment back
        // to the previous one. With ReshapeAdvance and two more points ahead, the segment runs
        // from index+2 towards index+1 (example: index 1 uses points 3 and 2). Otherwise it runs
        // from the vertex to the next one. Other kinds pass one point twice.
        if (chains.Contains(e->EntityID())) {
            if (index == c->Count() - 1) {
                ia = index;
                ib = index - 1;
            } else if (accuDraw.ReshapeAdvance && index + 2 < c->Count()) {
                ia = index + 2;
                ib = index + 1;
            } else {
                ia = index;
                ib = index + 1;
            }
            a = (*c)[ia];
            b = (*c)[ib];
        }
        if (e->GetControlPointType(ia) == cptNode && e->GetControlPointType(ib) == cptNode)
            accuDraw.RotateToSegment(a, b, false);
    } else if (t == cptMove) {
        accuDraw.RotateToSegment((*c)[index], (*c)[index], false);
    } else if (t == cptRotate) {
        // A rotate handle aligns AccuDraw with the arm from the handle to the last move handle.
        for (int k = c->Count() - 1; k >= 0; --k)
            if (e->GetControlPointType(k) == cptMove) {
                accuDraw.RotateToSegment((*c)[index], (*c)[k], false);
                break;
            }
    }
}

void TReshapeEntityAction::SnapRotation(Qt::KeyboardModifiers shift)
{
    // With Ctrl on a rotate handle, the cursor is turned about the pivot at rubber point 0 to the
    // nearest multiple of 22.5 degrees, keeping its distance. Example: 30 degrees gives
    // round(1.33) = 1, so 22.5 degrees.
    if (!shift.testFlag(Qt::ControlModifier) || currentIndex_ < 0) return;
    std::unique_ptr<TVyEntity> e = Load();
    if (!e || e->GetControlPointType(currentIndex_) != cptRotate) return;
    const double s = 22.5 * M_PI / 180;
    const TVyPoint o = rubberLine_->Points()[0];
    const double n = std::nearbyint(Angle2D(o, clickPoint_) / s);
    const double r = Dist2D(o, clickPoint_);
    clickPoint_ = {o.X + r * std::cos(n * s), o.Y + r * std::sin(n * s)};
}

void TReshapeEntityAction::SetFrameCorner(const TVyPoint &p)
{
    // Writes every corner from frameCorners_ up to 1: both corners when it is 0, and only the
    // moving corner when it is 1.
    TVyVector &v = frameRect_->Points();
    for (int i = frameCorners_; i < 2; ++i) v.PutPoint(i, p);
    frameRect_->UpdateExtension();
}

void TReshapeEntityAction::FrameSelect()
{
    // The corners are reordered, so a frame dragged in any direction gives a proper rectangle.
    const TVyVector &v = frameRect_->Points();
    const TVyRect f = ReorderRect2D({v[0].X, v[0].Y, v[1].X, v[1].Y});
    if (std::unique_ptr<TVyEntity> e = Load()) {
        TVyBaseDrawBox *view = CmdLine->ActiveDrawBox();
        std::unique_ptr<TVyVector> c = e->GetControlPoints(view ? &view->Grapher() : nullptr);
        // The repeated closing point of a ring is vertex 0 again.
        const TVyVector &pts = e->Points();
        const int last = pts.Count() - 1;
        const bool ring = e->IsClosed() && last > 1 && EqualPoint2D(pts[0], pts[last]);
        // Each node inside the frame toggles: it is added if the GIS hook allows and it is absent,
        // and removed if it is already selected. Control points are tested as returned, without
        // the transform that HitControlPoint applies.
        for (int i = 0; i < c->Count(); ++i) {
            if (ring && i == last) continue;
            if (e->GetControlPointType(i) != cptNode || !PointInRect2D((*c)[i], f)) continue;
            const int at = selectedPoints_.IndexOf(i);
            if (at < 0) {
                if (IsControlPointSelectable(*e, i, cptNode)) selectedPoints_.Add(i);
            } else
                selectedPoints_.Delete(at);
        }
    }
    // The frame ends even when the entity cannot be loaded.
    frameSelecting_ = false;
    SetCaption(QString::fromLatin1(kVertexPrompt));
    Refresh();
}

void TReshapeEntityAction::MouseMove(Qt::KeyboardModifiers shift)
{
    FollowActiveView();
    if (movingRotationCentre_ && !moving_ && !frameSelecting_) {
        TVyPoint p;
        CmdLine->GetSnappedPoint(p);
        RotationCentre() = p;
        Refresh();
    } else if (moving_) {
        TVyPoint p;
        CmdLine->GetSnappedPoint(p);
        clickPoint_ = p;
        SnapRotation(shift);
        // The rubber line ends at the snapped cursor point p, not at the angle-snapped
        // clickPoint_.
        rubberLine_->Points().PutPoint(1, p);
        if (std::unique_ptr<TVyEntity> e = Reshaped(false)) ShowMeasures(*e);
        Refresh();
    } else if (frameSelecting_) {
        SetFrameCorner(CmdLine->CurrentPoint);
        Refresh();
    }
}

// ---------------------------------------------------------------- keys

void TReshapeEntityAction::KeyPress(QChar &key)
{
    // Only Escape (0x1B) is handled, and it is consumed. It cancels in order: rotation-centre
    // placement (the saved centre comes back), the frame, the drag (nothing was stored, since
    // Reshaped only previewed). Otherwise the first Escape clears a vertex selection and the next
    // ends the action through Finished.
    if (key != QChar(0x1B)) return;
    key = QChar();
    if (movingRotationCentre_) {
        movingRotationCentre_ = false;
        RotationCentre() = savedRotationCentre_;
    } else if (frameSelecting_) {
        frameSelecting_ = false;
        SetCaption(QString::fromLatin1(kVertexPrompt));
    } else if (moving_) {
        moving_ = false;
        movingSegment_ = false;
        SetCaption(QString::fromLatin1(kVertexPrompt));
    } else {
        if (entitySelected_ && selectedPoints_.Count() > 0) {
            selectedPoints_.Clear();
            Refresh();
            return;
        }
        Finished = true;
    }
    selectedPoints_.Clear();
    Refresh();
}

void TReshapeEntityAction::KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    // Only Shift, Ctrl and Alt count. Other modifier bits are masked off before the checks below.
    const Qt::KeyboardModifiers mods =
        shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    TVyBaseDrawBox *view = CmdLine ? CmdLine->ActiveDrawBox() : nullptr;
    if (!view || !entitySelected_) return;
    if (mods == Qt::ControlModifier && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        if (selectedPoints_.Count() > 1) return;
        std::unique_ptr<TVyEntity> e = Load();
        if (!e) return;
        // Ctrl+Left or Ctrl+Right moves a single selection one point along the stored points,
        // clamped to 0 through the last point. With nothing selected it selects point 0, so the
        // handles past the points are never reached.
        int k = selectedPoints_.Count() == 1 ? selectedPoints_[0] : -1;
        const int last = e->Points().Count() - 1;
        if (key == Qt::Key_Right)
            k = k < 0 ? 0 : (k < last ? k + 1 : k);
        else
            k = k < 0 ? 0 : (k > 0 ? k - 1 : k);
        selectedPoints_.Clear();
        selectedPoints_.Add(k);
        Refresh();
        key = 0;
        return;
    }
    if (mods != Qt::KeyboardModifiers() || selectedPoints_.Count() != 1) return;
    if (key != Qt::Key_Left && key != Qt::Key_Up && key != Qt::Key_Right && key != Qt::Key_Down)
        return;
    std::unique_ptr<TVyEntity> e = Load();
    if (!e) return;
    const int k = selectedPoints_[0];
    // The move and rotate handles lie beyond the points: only a vertex is
    // nudged.
    if (k < 0 || k >= e->Points().Count()) return;
    // One screen pixel in world units, taken from the X scale for both axes. Up adds to Y.
    const double s = std::abs(view->Grapher().ScreenDistToWorldX(1));
    TVyPoint p = e->Points()[k];
    switch (key) {
    case Qt::Key_Left: p.X -= s; break;
    case Qt::Key_Up: p.Y += s; break;
    case Qt::Key_Right: p.X += s; break;
    default: p.Y -= s; break;
    }
    // As a vertex update, so that a ring's repeated first point follows.
    e->UpdateControlPoint(k, p, &view->Grapher());
    // A nudge is stored without an undo entry.
    Store(*e, false);
    view->Repaint();
    Refresh();
    key = 0;
}

// ---------------------------------------------------------------- popup menu

void TReshapeEntityAction::BuildPopupMenu()
{
    popupMenu_ = std::make_unique<QMenu>();
    QMenu *m = popupMenu_.get();
    m->addAction(QStringLiteral("All to curve"), [this] { AllToCurve(); });
    m->addAction(QStringLiteral("All to linear"), [this] { AllToLinear(); });
    QMenu *tangent = m->addMenu(QStringLiteral("Type of tangent"));
    tangent->addAction(QStringLiteral("Tangent"), [this] { SetTangentType(false); });
    tangent->addAction(QStringLiteral("Broken"), [this] { SetTangentType(true); });
    m->addAction(QStringLiteral("Insert vertex"), [this] { InsertVertex(); });
    m->addAction(QStringLiteral("Delete vertex"), [this] { DeleteVertex(); });
    m->addAction(QStringLiteral("Edit vertex..."), [this] { EditVertex(); });
    m->addSeparator();
    m->addAction(QStringLiteral("Move Center of Rotation"), [this] { MoveCenterOfRotation(); });
    // The items are enabled only while an entity is picked, checked each time the menu opens.
    QObject::connect(m, &QMenu::aboutToShow, m, [this] {
        for (QAction *a : popupMenu_->actions()) a->setEnabled(entitySelected_);
    });
}

void TReshapeEntityAction::FollowActiveView()
{
    TVyBaseDrawBox *view = CmdLine ? CmdLine->ActiveDrawBox() : nullptr;
    // Nothing changes while the active view stays the same. On a change, the old view gets back
    // its policy and loses the connection before the new view is hooked.
    if (view == popupView_.data()) return;
    if (popupView_) {
        QObject::disconnect(popupConnection_);
        popupView_->setContextMenuPolicy(savedPolicy_);
    }
    popupView_ = view;
    if (!view) return;
    // The policy is saved before it is overridden, so it can be restored later here or in the
    // destructor.
    savedPolicy_ = view->contextMenuPolicy();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    popupConnection_ = QObject::connect(view, &QWidget::customContextMenuRequested, view,
                                        [this, view](const QPoint &pos) {
                                            // Without a picked entity every item is disabled: the view's
                                            // own pop-up (if any) is left to show instead.
                                            if (entitySelected_)
                                                popupMenu_->popup(view->mapToGlobal(pos));
                                        });
}

void TReshapeEntityAction::AllToCurve()
{
    std::unique_ptr<TVyEntity> e = Load();
    if (!e) return;
    // Only polylines and polygons are changed. Any other kind returns before Store, so no undo
    // entry is made.
    if (auto *p = dynamic_cast<TVyPolyLine *>(e.get()))
        p->AllSegmentsToBezier(true);
    else if (auto *g = dynamic_cast<TVyPolygon *>(e.get()))
        g->AllSegmentsToBezier(true);
    else
        return;
    Store(*e, true);
    Refresh();
}

void TReshapeEntityAction::AllToLinear()
{
    std::unique_ptr<TVyEntity> e = Load();
    if (!e) return;
    // Same rule as AllToCurve: other kinds are left alone and add no undo entry.
    if (auto *p = dynamic_cast<TVyPolyLine *>(e.get()))
        p->ClearCurves(true);
    else if (auto *g = dynamic_cast<TVyPolygon *>(e.get()))
        g->ClearCurves(true);
    else
        return;
    Store(*e, true);
    Refresh();
}

void TReshapeEntityAction::SetTangentType(bool broken)
{
    std::unique_ptr<TVyEntity> e = Load();
    // Works at CmdLine's current point. k is negative when nothing lies within tolerance, and
    // otherwise it is looked up as a segment among the curve records.
    if (!e || !IsPolyKind(*e) || !CmdLine) return;
    const double rp = Tolerance(GlobalPreferences().Aperture);
    double d = 0;
    int picked = pcNothing;
    const int k = e->PointCode(CmdLine->CurrentPoint, d, false, false, rp, picked);
    if (k < 0 || d > rp) return;
    TVyBezierPointList *b = BezierRecords(*e);
    if (!b) return;
    // A segment with no curve record is left unchanged, and no undo entry is made.
    const int i = b->IndexOfSegment(k);
    if (i < 0) return;
    TVyBezierPoint rec;
    b->Get(i, rec);
    rec.Corner = broken ? 1 : 0;
    b->Put(i, rec);
    Store(*e, true);
    Refresh();
}

void TReshapeEntityAction::InsertVertex()
{
    std::unique_ptr<TVyEntity> e = Load();
    if (!e || !CmdLine) return;
    TVyPoint q;
    CmdLine->GetSnappedPoint(q);
    // Uses the constructor's aperture. Each pair of neighbouring stored points is tested as a
    // two-point segment, and the loop does not wrap from the last point to the first.
    const double ra = Tolerance(aperture_);
    TVyVector &v = e->Points();
    const TVyMatrix identity = IdentityMatrix;
    for (int i = 0; i + 1 < v.Count(); ++i) {
        TVyVector segment(2);
        segment.AddPoint(v[i]);
        segment.AddPoint(v[i + 1]);
        double d = 0;
        int picked = 0;
        if (segment.PickSegment(0, q, false, identity, ra, d, picked) != pcOnSegment) continue;
        TVyBaseDrawBox *view = CmdLine->ActiveDrawBox();
        // The undo entry is added only once a segment is hit, just before the copy is changed, so
        // a miss leaves the history alone.
        if (view && layer_) view->UndoPool().AddRestoreEntity(*layer_, recno_);
        v.Insert(i + 1, q);
        // Example: a hit on segment 2 inserts at 3, drops a curve on segment 2 and shifts later
        // curves up by one.
        RenumberCurves(*e, i + 1, true);
        Store(*e, false);
        break;
    }
    Refresh();
}

void TReshapeEntityAction::DeleteVertex()
{
    std::unique_ptr<TVyEntity> e = Load();
    if (!e || !CmdLine) return;
    const double rp = Tolerance(GlobalPreferences().Aperture);
    double d = 0;
    int picked = pcNothing;
    // The stored points: the index found is a vertex index for every kind.
    const int k = e->PointCode(CmdLine->CurrentPoint, d, false, false, rp, picked);
    if (k < 0 || d > rp) return;
    TVyVector &v = e->Points();
    // A polygon whose ring repeats its first point loses both copies of
    // vertex 0 together.
    const int last = v.Count() - 1;
    const bool ring = e->EntityID() == idPolygon && last > 1 && EqualPoint2D(v[0], v[last]);
    // No vertex goes that the entity needs to stay valid.
    const int verticesAfter = ring ? v.Count() - 2 : v.Count() - 1;
    if (verticesAfter < MinimumPoints(*e)) return;
    TVyBaseDrawBox *view = CmdLine->ActiveDrawBox();
    if (view && layer_) view->UndoPool().AddRestoreEntity(*layer_, recno_);
    // Example: deleting vertex 0 of A,B,C,D,A removes the last point (A,B,C,D), then the first
    // (B,C,D), then appends B again to close the ring: B,C,D,B.
    if (ring && (k == 0 || k == last)) {
        v.Delete(last);
        v.Delete(0);
        v.AddPoint(v[0]);
        RenumberCurves(*e, 0, false);
    } else {
        v.Delete(k);
        RenumberCurves(*e, k, false);
    }
    Store(*e, false);
    Refresh();
}

namespace {

TVyEditVertexDialog &InstalledEditVertexDialog()
{
    // A fallback shared by every action. SetEditVertexDialog replaces it, and an action's own
    // OnEditVertex takes precedence.
    static TVyEditVertexDialog dialog;
    return dialog;
}

}  // namespace

void SetEditVertexDialog(TVyEditVertexDialog dialog)
{
    InstalledEditVertexDialog() = std::move(dialog);
}

void TReshapeEntityAction::EditVertex()
{
    std::unique_ptr<TVyEntity> e = Load();
    // The dialog edits the loaded copy in place and answers false to cancel. The layer is not
    // written before Store, so the undo entry taken after the dialog still holds the old record.
    const TVyEditVertexDialog &edit = OnEditVertex ? OnEditVertex : InstalledEditVertexDialog();
    if (!e || !CmdLine || !edit) return;
    const double rp = Tolerance(GlobalPreferences().Aperture);
    double d = 0;
    int picked = pcNothing;
    const int k = e->PointCode(CmdLine->CurrentPoint, d, false, false, rp, picked);
    if (k < 0 || d > rp) return;
    TVyBaseDrawBox *view = CmdLine->ActiveDrawBox();
    if (view && layer_) {
        if (!edit(*e, k)) return;
        view->UndoPool().AddRestoreEntity(*layer_, recno_);
        Store(*e, false);
    }
    Refresh();
}

void TReshapeEntityAction::MoveCenterOfRotation()
{
    // Ignored during a drag or a frame. The centre is saved so Escape can restore it. Mouse moves
    // then carry the centre and the next click places it.
    if (moving_ || frameSelecting_) return;
    savedRotationCentre_ = RotationCentre();
    movingRotationCentre_ = true;
}
