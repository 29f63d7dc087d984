/*
 * The default pointer action of a draw box. A click picks an entity and selects it: Shift toggles
 * it, and stacked picking cycles through the entities under the cursor. A drag on empty space
 * draws a selection frame. A drag on a selected entity, or on a grip of the selection's bounding
 * rectangle, moves, scales or rotates the selection. DragState holds the gesture (0 idle, 1 frame,
 * 2 transform drag) and GripMode the transform (1 move, 2 rotate, 3 scale); the mouse and key
 * handlers share these with Anchor, MovingPoint and the modifiers kept in shift_. Grips, drag
 * preview and frame are painter callbacks on the view's overlay list, each removed before it is
 * toggled on again.
 */
#include "framework/view/actions/VyDefaultAction.h"

#include <QPainter>

#include <cmath>
#include <memory>
#include <vector>

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyScopeExit.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/edit/VyUndoPool.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/tracking/VyAreaSelection.h"
#include "framework/view/tracking/VyRubberPen.h"
#include "framework/view/tracking/VyWorldRects.h"
#include "framework/view/editing/VySelectionTransform.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Used only to choose repaint areas, passing 4 and false to GetExtension; the grips and the
// reference corner use ExactSelectionExtent instead.
TVyRect GrownSelectionExtent(TVyBaseDrawBox &view)
{
    TVyRect r;
    view.Selection().GetExtension(4, false, r);
    return r;
}

TVyRect ExactSelectionExtent(TVyBaseDrawBox &view)
{
    TVyRect r;
    view.Selection().GetExtension(0, true, r);
    return r;
}

// Skips the repaint when the rectangle stands for no area.
void RepaintIfAny(TVyBaseDrawBox &view, const TVyRect &r)
{
    if (!IsNoRect(r)) view.RepaintRect(r);
}

}  // namespace

TTheDefaultAction::TTheDefaultAction() = default;
TTheDefaultAction::~TTheDefaultAction() = default;

// Without a SnappedPoint hook the cursor point passes through unchanged.
TVyPoint TTheDefaultAction::Snapped(const TVyPoint &cursor) const
{
    return SnappedPoint ? SnappedPoint(cursor) : cursor;
}

// False when no IsSnapping hook is set.
bool TTheDefaultAction::Snapping() const
{
    return IsSnapping && IsSnapping();
}

void TTheDefaultAction::SetStatus(const QString &text)
{
    StatusMessage = text;
    if (OnStatusMessage) OnStatusMessage(text);
}

// ---------------------------------------------------------------------------
// Grips

void TTheDefaultAction::ShowGrips(TVyBaseDrawBox &view, bool onActiveView)
{
    // Returns at once when transforms are off, there are no grips, or they are already shown, so
    // repeated calls do not toggle the overlay twice.
    if (!DefaultCanTransform || !Grips || GripsShown) return;
    // With onActiveView false the grips go back to the view they were last shown on; if there is
    // none yet, nothing is shown.
    if (onActiveView) GripsView = &view;
    if (!GripsView) return;
    // The overlay draws a copy, so later changes of the grips do not move
    // what is shown until it is shown again.
    std::shared_ptr<TVyEntity> shown = Grips->Clone();
    // Applies the grips' pending drag matrix to the copy, so the overlay shows the grips where the
    // preview has moved them.
    shown->SetTransformMatrix(Grips->GetTransformMatrix());
    shown->ApplyTransform();
    TVyBaseDrawBox *target = GripsView;
    // Removing first means the Toggle adds the overlay afresh rather than acting on one already
    // there.
    GripsView->Overlays().Remove(GripsOverlay);
    GripsView->Overlays().Toggle(GripsOverlay, [target, shown](QPainter &p) {
        p.setPen(RubberPen(*target, true));
        p.setBrush(Qt::NoBrush);
        TVyGrapher &g = target->Grapher();
        shown->Draw(g, p, g.Window(), dmRubberPen, nullptr);
        shown->DrawControlPoints(g, p, true, true, true, g.Window());
    });
    GripsView->update();
    GripsShown = true;
}

void TTheDefaultAction::HideGrips()
{
    // The view is only touched when grips were actually shown there.
    if (GripsShown && GripsView) {
        GripsView->Overlays().Remove(GripsOverlay);
        GripsView->update();
    }
    GripsShown = false;
}

void TTheDefaultAction::ShowSelectionGrips(TVyBaseDrawBox &view)
{
    // Rebuilds the grips from scratch for the present selection.
    HideGrips();
    if (DefaultCanTransform && view.Selection().NumSelected() > 0) {
        const TVyRect e = ExactSelectionExtent(view);
        // An empty exact extent leaves no rectangle to grip.
        if (!(e == EmptyRect)) {
            if (!Grips) Grips = std::make_unique<TVyRectangle>();
            // Resets the transform so the matrix of an earlier drag does not carry over to the new
            // rectangle.
            Grips->ResetTransform();
            Grips->Points().Clear();
            Grips->Points().AddPoints({{e.X1, e.Y1}, {e.X2, e.Y2}});
            ShowGrips(view, true);
            return;
        }
    }
    // Grips are dropped only when nothing is selected; with transforms off and a selection present
    // they stay built but hidden.
    if (view.Selection().NumSelected() == 0) Grips.reset();
}

int TTheDefaultAction::GripAt(TVyBaseDrawBox &view, const TVyPoint &p) const
{
    // Returns -1 when there are no grips or they belong to another view.
    if (!Grips || &view != GripsView) return -1;
    TVyGrapher &g = view.Grapher();
    // Half the aperture in pixels becomes a world distance, widened by sqrt 2. Example: aperture
    // 10 gives 5 px; at 0.5 world units a pixel that is 2.5, so d is about 3.54.
    const int half = GlobalPreferences().Aperture / 2;
    const double d =
        std::max(std::abs(g.ScreenDistToWorldX(half)), std::abs(g.ScreenDistToWorldY(half))) *
        std::sqrt(2.0);
    const std::unique_ptr<TVyVector> handles = Grips->GetControlPoints(&g);
    const TVyMatrix m = Grips->GetTransformMatrix();
    int best = -1;
    double bestDistance = d;
    // A handle must fall inside the square of half side d and then lie nearest within d; with <=,
    // a later handle wins a tie.
    for (int i = 0; i < handles->Count(); ++i) {
        const TVyPoint h = TransformPoint2D(handles->GetPoint(i), m);
        if (std::abs(h.X - p.X) > d || std::abs(h.Y - p.Y) > d) continue;
        const double dist = std::hypot(h.X - p.X, h.Y - p.Y);
        if (dist <= bestDistance) {
            bestDistance = dist;
            best = i;
        }
    }
    return best;
}

// ---------------------------------------------------------------------------
// Dragging the selection

TVyMatrix TTheDefaultAction::DragMatrix(TVyBaseDrawBox &) const
{
    // The matrix depends on GripMode: 1 translates by the drag, 2 rotates about Anchor, 3 scales
    // about Anchor; any other mode leaves shapes unchanged.
    switch (GripMode) {
    case 1: return TranslateMatrix2D(MovingPoint.X - Anchor.X, MovingPoint.Y - Anchor.Y);
    case 2:
        // The rotation angle is the absolute direction from Anchor to MovingPoint, not a change
        // from where the drag began.
        return RotateMatrix2D(std::atan2(MovingPoint.Y - Anchor.Y, MovingPoint.X - Anchor.X),
                              Anchor);
    case 3: {
        // Each factor is the present distance from the anchor over the original one. Example:
        // OrigWidth 10 with the cursor now 15 from the anchor in X gives sx 1.5.
        double sx = OrigWidth == 0 ? 0 : std::abs(MovingPoint.X - Anchor.X) / OrigWidth;
        double sy = OrigHeight == 0 ? 0 : std::abs(MovingPoint.Y - Anchor.Y) / OrigHeight;
        // Edge handles scale one axis: ScaleAxes 1 keeps Y and 2 keeps X. Corner handles take the
        // larger factor for both axes unless snapping is on.
        if (ScaleAxes == 1)
            sy = 1;
        else if (ScaleAxes == 2)
            sx = 1;
        else if (!Snapping())
            sx = sy = std::max(sx, sy);  // no snapping: one factor for both axes
        return ScaleMatrix2D(sx, sy, Anchor);
    }
    default: return IdentityMatrix;
    }
}

void TTheDefaultAction::ShowPreview(TVyBaseDrawBox &view)
{
    const TVyMatrix m = DragMatrix(view);
    // The grips follow the preview so they show the transformed rectangle.
    if (Grips) Grips->SetTransformMatrix(m);
    // A shared_ptr keeps the transformed shapes alive for as long as the overlay callback holds
    // its copy.
    auto shapes =
        std::make_shared<std::vector<std::unique_ptr<TVyEntity>>>(TransformedSelection(view, m));
    TVyBaseDrawBox *target = &view;
    view.Overlays().Remove(PreviewOverlay);
    view.Overlays().Toggle(PreviewOverlay, [target, shapes](QPainter &p) {
        p.setPen(RubberPen(*target, true));
        p.setBrush(Qt::NoBrush);
        TVyGrapher &g = target->Grapher();
        for (const auto &e : *shapes) e->Draw(g, p, g.Window(), dmRubberPen, nullptr);
    });
    view.update();
}

void TTheDefaultAction::StartGripDrag(TVyBaseDrawBox &view, bool showGripsToo)
{
    // The preview is added only during a transform drag and only once; PreviewShown guards against
    // toggling it twice.
    if (DefaultCanTransform && !PreviewShown && DragState == 2) {
        PreviewShown = true;
        ShowPreview(view);
    }
    if (showGripsToo) ShowGrips(view, true);
}

void TTheDefaultAction::EndGripDrag(TVyBaseDrawBox &view, bool apply)
{
    // Applies the drag only when a preview was shown and the drag state is still 2, and then
    // resets the grips' matrix, which the transform has now used.
    if (DefaultCanTransform && PreviewShown) {
        PreviewShown = false;
        view.Overlays().Remove(PreviewOverlay);
        view.update();
        if (apply && DragState == 2) {
            ApplyDrag(view, true);
            if (Grips) Grips->ResetTransform();
        }
    }
    HideGrips();
}

void TTheDefaultAction::ApplyDrag(TVyBaseDrawBox &view, bool useKeys)
{
    // Copies are made instead of moving when Shift or Ctrl was held at the last mouse event;
    // nudging passes useKeys false.
    const bool copies = useKeys && (shift_ & (Qt::ShiftModifier | Qt::ControlModifier));
    const TVyTransformType kind = GripMode == 2 ? ttRotate : GripMode == 3 ? ttScale : ttTranslate;
    const TVyRect added = ApplySelectionTransform(view, DragMatrix(view), kind, copies);
    // The copies are drawn into the map picture, not only over it, so the
    // next paint keeps them.
    if (!IsNoRect(added)) {
        // A 4-pixel margin is turned into world units so the repaint covers the outline of the new
        // shapes.
        const double dx = std::abs(view.Grapher().ScreenDistToWorldX(4));
        const double dy = std::abs(view.Grapher().ScreenDistToWorldY(4));
        view.RepaintRect({added.X1 - dx, added.Y1 - dy, added.X2 + dx, added.Y2 + dy});
    }
}

// ---------------------------------------------------------------------------
// The selection frame

void TTheDefaultAction::DrawFrame(TVyBaseDrawBox &view)
{
    const TVyPoint a = FrameStart, b = FrameEnd;
    // Dragging left to right gives a solid frame; right to left gives the other pen, matching
    // MouseUp's choice of selecting by crossing.
    const bool solid = b.X > a.X;
    TVyBaseDrawBox *target = &view;
    view.Overlays().Remove(FrameOverlay);
    view.Overlays().Toggle(FrameOverlay, [target, a, b, solid](QPainter &p) {
        p.setPen(RubberPen(*target, solid));
        p.setBrush(Qt::NoBrush);
        TVyGrapher &g = target->Grapher();
        const TPoint corners[5] = {g.WorldToScreen(a), g.WorldToScreen({b.X, a.Y}),
                                   g.WorldToScreen(b), g.WorldToScreen({a.X, b.Y}),
                                   g.WorldToScreen(a)};
        QPoint q[5];
        for (int i = 0; i < 5; ++i) q[i] = QPoint(corners[i].X, corners[i].Y);
        p.drawPolyline(q, 5);
    });
    view.update();
}

void TTheDefaultAction::UpdateFrame(TVyBaseDrawBox &view, const TVyPoint &p)
{
    // In a frame drag the frame is redrawn; in a transform drag only the point is stored, since
    // MouseMove redraws the preview.
    if (DragState == 1) {
        FrameEnd = p;
        DrawFrame(view);
    } else if (DragState == 2) {
        MovingPoint = p;
    }
}

TVyPoint TTheDefaultAction::SnapDragAngle(const TVyPoint &p) const
{
    // Angle snapping applies only to rotation with Ctrl held.
    if (!(shift_ & Qt::ControlModifier) || GripMode != 2) return p;
    const double dx = p.X - Anchor.X, dy = p.Y - Anchor.Y;
    const double r = std::hypot(dx, dy);
    const double step = kPi / 8;  // 22.5 degrees
    // The angle rounds to the nearest 22.5-degree step while the radius is kept. Example: 30
    // degrees gives 30/22.5 = 1.33, which rounds to 1, so 22.5 degrees.
    const double a = std::nearbyint(std::atan2(dy, dx) / step) * step;
    return {Anchor.X + r * std::cos(a), Anchor.Y + r * std::sin(a)};
}

// ---------------------------------------------------------------------------
// Mouse

void TTheDefaultAction::MouseDown(TVyBaseDrawBox &view, Qt::MouseButton button,
                                  Qt::KeyboardModifiers shift, int x, int y, double wx, double wy)
{
    // Kept for ApplyDrag and SnapDragAngle, which read the modifiers later.
    shift_ = shift;
    if (button != Qt::LeftButton) return;
    // Read before HideGrips clears the flag; grips are hit-tested only when they were visible at
    // the press.
    const bool gripsWereShown = GripsShown;
    HideGrips();
    ButtonDown = true;
    PressPixel = {x, y};
    // A frame still shown from an earlier press is taken off.
    if (DragState == 1) view.Overlays().Remove(FrameOverlay);
    PressPoint = {wx, wy};
    // A press during an unfinished drag does nothing more.
    if (DragState != 0) return;

    if (DefaultCanTransform && gripsWereShown) {
        const int grip = GripAt(view, PressPoint);
        if (grip >= 0) {
            const TVyRect e = OrderedRect(Grips->Extent());
            const double mx = (e.X1 + e.X2) / 2, my = (e.Y1 + e.Y2) / 2;
            // Handles 0 to 7 scale. kMoving gives the grabbed handle's X and Y as 0 low, 1 high, 2
            // middle; the opposite handle swaps low and high and keeps middle. Example: grip 0
            // moves (X1,Y1) about anchor (X2,Y2).
            if (grip <= 7) {
                static const int kMoving[8][2] = {{0, 0}, {2, 0}, {1, 0}, {1, 2},
                                                  {1, 1}, {2, 1}, {0, 1}, {0, 2}};
                static const int kAxes[8] = {0, 2, 0, 1, 0, 2, 0, 1};
                auto coord = [&](int which, double lo, double mid, double hi) {
                    return which == 0 ? lo : which == 1 ? hi : mid;
                };
                const int *mv = kMoving[grip];
                MovingPoint = {coord(mv[0], e.X1, mx, e.X2), coord(mv[1], e.Y1, my, e.Y2)};
                // The anchor is the handle opposite the grabbed one.
                auto opposite = [](int which) { return which == 2 ? 2 : 1 - which; };
                Anchor = {coord(opposite(mv[0]), e.X1, mx, e.X2),
                          coord(opposite(mv[1]), e.Y1, my, e.Y2)};
                ScaleAxes = kAxes[grip];
                // On the middle axis of an edge handle this width or height is 0, which is why
                // ScaleAxes fixes that axis's factor at 1.
                OrigWidth = std::abs(Anchor.X - MovingPoint.X);
                OrigHeight = std::abs(Anchor.Y - MovingPoint.Y);
                GripMode = 3;
            } else if (grip == 8) {
                Anchor = Grips->Centroid();
                MovingPoint = Anchor;
                RefCorner = {e.X1, e.Y2};
                GripMode = 1;
            } else {
                Anchor = Grips->Centroid();
                MovingPoint = Anchor;
                GripMode = 2;
            }
            // The extent before the drag is kept so MouseUp can repaint the old place.
            DragExtent = GrownSelectionExtent(view);
            DragState = 2;
            StartGripDrag(view, true);
            return;
        }
    }

    TVySelection &sel = view.Selection();
    QString rememberedLayer;
    int32_t rememberedRecno = 0;
    // For stacked picking, the single selected entity is remembered so the next click at the same
    // spot can cycle to the following candidate.
    if (view.StackedSelect) {
        if (!Candidates) Candidates = std::make_unique<TVyHitList>();
        Candidates->clear();
        if (sel.NumSelected() == 1)
            for (int i = 0; i < sel.Count(); ++i)
                if (sel.Items(i)->Recnos.Count() == 1) {
                    rememberedLayer = sel.Items(i)->Layer->Name();
                    rememberedRecno = sel.Items(i)->Recnos[0];
                }
    } else {
        Candidates.reset();
    }
    TVyBaseLayer *layer = nullptr;
    int32_t recno = 0;
    int code = 0;
    const bool found = view.PickEntity(PickAperture, QString(), PressPoint.X, PressPoint.Y, layer,
                                       recno, code, Candidates.get(), false);
    const bool shiftHeld = shift & Qt::ShiftModifier;
    // The old extent is needed only when the click will replace the selection; Shift clicks get
    // NullRect.
    const TVyRect before =
        !shiftHeld && sel.NumSelected() > 0 ? GrownSelectionExtent(view) : NullRect;
    // A miss starts a selection frame at the press point.
    if (!found) {
        DragState = 1;
        FrameStart = FrameEnd = PressPoint;
        UpdateFrame(view, PressPoint);
        return;
    }
    JustSelected = false;
    bool cycled = false;
    // With several candidates under the cursor, the pick moves past the remembered entity.
    if (Candidates && Candidates->size() > 1 && rememberedRecno > 0) {
        const int next = NextHitAfter(*Candidates, rememberedLayer, rememberedRecno);
        if (next >= 0) {
            layer = (*Candidates)[size_t(next)].Layer;
            recno = (*Candidates)[size_t(next)].Recno;
            cycled = true;
        }
    }
    // Shift toggles the picked entity in the selection.
    if (shiftHeld) {
        if (sel.IsSelected(layer, recno))
            sel.Unselect(layer, recno);
        else
            sel.Add(layer, recno);
    } else if (DefaultCanTransform && !cycled && sel.IsSelected(layer, recno)) {
        DragExtent = GrownSelectionExtent(view);
        DragState = 2;
        GripMode = 1;
        Anchor = MovingPoint = PressPoint;
        // The corner a snapping move aligns (else the one of an earlier
        // move would be taken).
        const TVyRect e = ExactSelectionExtent(view);
        RefCorner = {e.X1, e.Y2};
        StartGripDrag(view, true);
    } else {
        sel.Clear();
        sel.Add(layer, recno);
        if (view.OnSelectionChanged) view.OnSelectionChanged(&view);
        JustSelected = true;
        Anchor = PressPoint;
    }
    // Status and repaint happen only when no drag was started.
    if (DragState == 0) {
        if (sel.Count() == 1 && sel.NumSelected() == 1)
            SetStatus(QStringLiteral("Selected on Layer %1, Recno %2")
                          .arg(sel.Items(0)->Layer->Name())
                          .arg(sel.Items(0)->Recnos[0]));
        else
            SetStatus(QStringLiteral("%1 selected entities").arg(sel.NumSelected()));
        const TVyRect after = GrownSelectionExtent(view);
        // With no old extent only the new one is repainted; disjoint extents are repainted apart;
        // overlapping ones are repainted as their union.
        if (IsNoRect(before) || before == NullRect) {
            RepaintIfAny(view, after);
        } else if (IsNoRect(after) || !RectsMeet(before, after)) {
            RepaintIfAny(view, before);
            RepaintIfAny(view, after);
        } else {
            view.RepaintRect(RectUnion(before, after));
        }
    }
}

void TTheDefaultAction::MouseMove(TVyBaseDrawBox &view, Qt::KeyboardModifiers shift, int x, int y,
                                  double wx, double wy)
{
    shift_ = shift;
    const TVyPoint current{wx, wy};
    // A drag more than 2 pixels from the press, right after a fresh selection, becomes a move.
    // Grips are reset so snapping rebuilds them from the selection.
    if (DefaultCanTransform && ButtonDown && DragState == 0 && JustSelected &&
        (std::abs(x - PressPixel.x()) > 2 || std::abs(y - PressPixel.y()) > 2)) {
        EndGripDrag(view, false);
        Grips.reset();
        DragExtent = GrownSelectionExtent(view);
        DragState = 2;
        GripMode = 1;
        Anchor = PressPoint;
        const TVyRect e = ExactSelectionExtent(view);
        RefCorner = {e.X1, e.Y2};
        MovingPoint = current;
        StartGripDrag(view, false);
        JustSelected = false;
        return;
    }
    if (ButtonDown && DragState == 1) {
        UpdateFrame(view, current);
        return;
    }
    if (ButtonDown && DragState == 2) {
        // The preview and grips are taken off and shown again at the new point; with apply false
        // nothing is changed yet.
        EndGripDrag(view, false);
        TVyPoint p = Snapped(current);
        if (Snapping()) {
            // Rebuilds grips that were reset when the drag began, so RefCorner holds the
            // selection's corner.
            if (!Grips && view.Selection().NumSelected() > 0) {
                const TVyRect e = ExactSelectionExtent(view);
                Grips = std::make_unique<TVyRectangle>();
                Grips->Points().AddPoints({{e.X1, e.Y1}, {e.X2, e.Y2}});
                RefCorner = {e.X1, e.Y2};
            }
            if (GripMode == 1 && Grips) {
                // A move snaps the selection's upper-left corner, not the
                // cursor.
                const TVyPoint q = Snapped(
                    {RefCorner.X + current.X - Anchor.X, RefCorner.Y + current.Y - Anchor.Y});
                p = {Anchor.X + q.X - RefCorner.X, Anchor.Y + q.Y - RefCorner.Y};
            }
        }
        // Angle snapping is applied after the position snap.
        MovingPoint = SnapDragAngle(p);
        StartGripDrag(view, true);
        return;
    }
    // When hovering, the cursor shape follows the grip index: 0 to 7 resize, 8 move, 9 rotate.
    if (!ButtonDown && DefaultCanTransform && Grips && GripsShown) {
        static const Qt::CursorShape kShapes[10] = {
            Qt::SizeBDiagCursor, Qt::SizeVerCursor, Qt::SizeFDiagCursor, Qt::SizeHorCursor,
            Qt::SizeBDiagCursor, Qt::SizeVerCursor, Qt::SizeFDiagCursor, Qt::SizeHorCursor,
            Qt::SizeAllCursor,   Qt::CrossCursor};
        const int grip = GripAt(view, current);
        view.setCursor(grip >= 0 ? kShapes[grip] : Qt::ArrowCursor);
    }
}

void TTheDefaultAction::MouseUp(TVyBaseDrawBox &view, Qt::MouseButton, Qt::KeyboardModifiers shift,
                                int, int, double wx, double wy)
{
    shift_ = shift;
    const TVyPoint current{wx, wy};
    if (DragState == 1) {
        view.Overlays().Remove(FrameOverlay);
        FrameEnd = current;
        // Orders the frame corners so the rectangle is valid whichever way it was dragged.
        const TVyRect rect = OrderedRect({FrameStart.X, FrameStart.Y, FrameEnd.X, FrameEnd.Y});
        TVySelection &sel = view.Selection();
        const TVyRect old = sel.NumSelected() > 0 ? GrownSelectionExtent(view) : EmptyRect;
        sel.Clear();
        TVyRect hits;
        // A frame dragged right to left selects by crossing.
        const bool byCrossing = !(FrameEnd.X > FrameStart.X);
        SelectInFrame(view, rect, byCrossing, hits);
        RepaintIfAny(view, old);
        if (sel.NumSelected() > 0) RepaintIfAny(view, GrownSelectionExtent(view));
        view.update();
    } else if (DefaultCanTransform && DragState == 2) {
        // Applies the drag, then repaints both the old and the new place of the selection.
        EndGripDrag(view, true);
        RepaintIfAny(view, DragExtent);
        RepaintIfAny(view, GrownSelectionExtent(view));
    }
    ButtonDown = false;
    JustSelected = false;
    // Every release ends the gesture and shows grips for whatever is now selected.
    DragState = 0;
    ShowSelectionGrips(view);
    view.setCursor(Qt::ArrowCursor);
}

// ---------------------------------------------------------------------------
// Keys

void TTheDefaultAction::Nudge(TVyBaseDrawBox &view, int key, bool ctrl)
{
    TVyGrapher &g = view.Grapher();
    // One or ten pixels in world units; any key other than left, up or right moves down, and
    // KeyDown sends only arrow keys here.
    const int pixels = ctrl ? 10 : 1;
    const double sx = std::abs(g.ScreenDistToWorldX(pixels));
    const double sy = std::abs(g.ScreenDistToWorldY(pixels));
    TVyPoint step{0, 0};
    switch (key) {
    case Qt::Key_Left: step = {-sx, 0}; break;
    case Qt::Key_Up: step = {0, sy}; break;
    case Qt::Key_Right: step = {sx, 0}; break;
    default: step = {0, -sy}; break;
    }
    const TVyRect before = GrownSelectionExtent(view);
    // The drag fields are saved and restored around a temporary move, so the nudge leaves the
    // present gesture's state as it was.
    const int oldState = DragState, oldMode = GripMode;
    const TVyPoint oldAnchor = Anchor, oldMoving = MovingPoint;
    DragState = 2;
    GripMode = 1;
    // With Anchor at the origin the translation equals the step.
    Anchor = {0, 0};
    MovingPoint = step;
    ApplyDrag(view, false);
    DragState = oldState;
    GripMode = oldMode;
    Anchor = oldAnchor;
    MovingPoint = oldMoving;
    HideGrips();
    Grips.reset();
    ShowSelectionGrips(view);
    RepaintIfAny(view, RectUnion(before, GrownSelectionExtent(view)));
}

void TTheDefaultAction::KeyDown(TVyBaseDrawBox &view, int &key, Qt::KeyboardModifiers shift)
{
    shift_ = shift;
    const bool arrow =
        key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
    if (!arrow) {
        KeyPress(view, key);
        return;
    }
    if (view.Selection().NumSelected() == 0) return;
    // Arrow keys arrive with the keypad flag on some platforms.
    const Qt::KeyboardModifiers others = shift & ~(Qt::ControlModifier | Qt::KeypadModifier);
    if (others != Qt::NoModifier) return;
    Nudge(view, key, shift & Qt::ControlModifier);
    // Setting key to 0 marks the arrow as handled.
    key = 0;
}

void TTheDefaultAction::ClearSelection(TVyBaseDrawBox &view)
{
    TVySelection &sel = view.Selection();
    if (sel.NumSelected() == 0) return;
    const TVyRect old = GrownSelectionExtent(view);
    sel.Clear();
    RepaintIfAny(view, old);
}

void TTheDefaultAction::KeyPress(TVyBaseDrawBox &view, int &key)
{
    // Escape cancels any drag or frame, drops the grips and clears the selection.
    if (key != Qt::Key_Escape) return;
    if (DragState == 2) EndGripDrag(view, false);
    if (DragState == 1) view.Overlays().Remove(FrameOverlay);
    HideGrips();
    Grips.reset();
    DragState = 0;
    ButtonDown = false;
    ClearSelection(view);
    view.setCursor(Qt::ArrowCursor);
    SetStatus(QString());
    view.update();
    key = 0;
}

void TTheDefaultAction::DblClick(TVyBaseDrawBox &view)
{
    TVySelection &sel = view.Selection();
    if (!view.OnEntityDblClick || sel.NumSelected() != 1) return;
    for (int i = 0; i < sel.Count(); ++i)
        if (sel.Items(i)->Recnos.Count() == 1) {
            // The handler's processed result is not read.
            bool processed = true;
            view.OnEntityDblClick(&view, sel.Items(i)->Layer, sel.Items(i)->Recnos[0], processed);
            return;
        }
}

// ---------------------------------------------------------------------------
// Paint, suspend and continue

void TTheDefaultAction::Paint(TVyBaseDrawBox &view, QPainter &)
{
    // The overlay list redraws what is shown; grips of a selection that
    // has gone are dropped.
    if (GripsView == &view && Grips && view.Selection().NumSelected() == 0 && DragState == 0) {
        view.Overlays().Remove(GripsOverlay);
        GripsShown = false;
        Grips.reset();
    }
}

void TTheDefaultAction::SuspendOperation(TVyBaseDrawBox &view)
{
    // Takes the preview and grips off without applying the drag.
    EndGripDrag(view, false);
}

void TTheDefaultAction::ContinueOperation(TVyBaseDrawBox &view)
{
    // Shows the preview again only while a transform drag is in progress, and shows the grips.
    StartGripDrag(view, true);
}
