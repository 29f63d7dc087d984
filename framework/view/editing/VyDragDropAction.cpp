/*
 * Edits one stored entity by dragging its move handle. A left click picks an entity, cycling
 * through stacked hits, and a later click on its first move handle starts a drag. The next click
 * writes the moved entity back to its layer after adding an undo record. The entity is never held
 * between events: PickedEntity reloads it by layer and record each time and applies the dragged
 * point while Dragging is set. That way Draw, GripAt and StorePicked all work on the same preview.
 * Esc cancels a drag first and ends the action on the next press.
 */
#include "framework/view/editing/VyDragDropAction.h"

#include <QPainter>

#include <cmath>

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/edit/VyUndoPool.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/system/VyCursors.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/commandtable/VyAddEntityAction.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/tracking/VyRubberPen.h"

TDragDropAction::TDragDropAction(TVyCmdLine *cmdLine, int aperture)
    : TVyAction(cmdLine), Aperture(aperture)
{
    MouseDrawElements = {mdCursorFrame, mdFullViewCursor};
    Cursor = crDrawCross;
    Caption = QStringLiteral("Select an entity to drag & drop");
    // Any existing selection is cleared, so only the picked entity is shown highlighted.
    if (TVyBaseDrawBox *view = cmdLine ? cmdLine->ActiveDrawBox() : nullptr)
        if (view->Selection().NumSelected() > 0) {
            view->Selection().Clear();
            view->Repaint();
        }

    OnMouseDown = [this](void *, Qt::MouseButton button, Qt::KeyboardModifiers, int, int, double wx,
                         double wy) {
        if (button != Qt::LeftButton) return;
        if (TVyBaseDrawBox *view = CmdLine->ActiveDrawBox()) LeftDown(*view, {wx, wy});
    };
    OnMouseMove = [this](void *, Qt::KeyboardModifiers, int, int, double wx, double wy) {
        if (!Dragging) return;
        TVyPoint p;
        CmdLine->GetSnappedPoint(p);
        // The snapped point drives the entity preview, while the drag line's end follows the raw
        // pointer.
        CurrentPoint = p;
        DragLine[1] = {wx, wy};
        Refresh();
    };
    OnKeyPress = [this](void *, QChar &key) {
        if (key != QChar(0x1B)) return;
        key = QChar();
        // The first Esc cancels the drag but keeps the pick; the next Esc ends the action.
        if (Dragging) {
            Dragging = false;
            GrabbedIndex = -1;
            // Osnap is enabled only while dragging.
            CanDoOsnap = false;
            CmdLine->PaintDrawBoxes();
            return;
        }
        Picked = false;
        Refresh();
        Finished = true;
    };
    OnPaint = [this](void *sender, QPainter &canvas) {
        Draw(*static_cast<TVyBaseDrawBox *>(sender), canvas);
    };
}

TDragDropAction::~TDragDropAction()
{
    Dragging = false;
    if (CmdLine)
        if (TVyBaseDrawBox *view = CmdLine->ActiveDrawBox()) view->update();
}

void TDragDropAction::LeftDown(TVyBaseDrawBox &view, const TVyPoint &raw)
{
    if (Dragging) {
        TVyPoint p;
        CmdLine->GetSnappedPoint(p);
        CurrentPoint = p;
        // StorePicked runs before Dragging is cleared, because PickedEntity applies the grabbed
        // point only while Dragging is true.
        StorePicked(view);
        view.Repaint();
        Dragging = false;
        GrabbedIndex = -1;
        CanDoOsnap = false;
        SetCaption(QStringLiteral("Drag from control point"));
        Refresh();
        return;
    }
    CurrentPoint = raw;
    TVyPoint handle;
    // Handles are tested only after an entity is picked; otherwise the click picks.
    const int grip = Picked ? GripAt(view, raw, handle) : -1;
    if (grip >= 0) {
        GrabbedIndex = grip;
        Dragging = true;
        CanDoOsnap = true;
        DragLine[0] = DragLine[1] = handle;
        SetCaption(QStringLiteral("Move to point (Hold down ALT key to change rotate origin):"));
        Refresh();
        return;
    }
    Pick(view, raw);
}

void TDragDropAction::Pick(TVyBaseDrawBox &view, const TVyPoint &p)
{
    // Stacked select collects every hit, so repeated clicks can cycle through overlapping
    // entities.
    if (view.StackedSelect) {
        if (!hits_) hits_ = std::make_unique<TVyHitList>();
        hits_->clear();
    } else {
        hits_.reset();
    }
    TVyBaseLayer *layer = nullptr;
    int32_t recno = -1;
    int code = 0;
    const bool found =
        view.PickEntity(Aperture, QString(), p.X, p.Y, layer, recno, code, hits_.get());
    if (found && hits_ && hits_->size() > 1 && Picked && PickedLayer) {
        int next = NextHitAfter(*hits_, PickedLayer->Name(), PickedRecno);
        // If the current pick is not found among the hits, the first hit is used.
        if (next < 0) next = 0;
        layer = (*hits_)[size_t(next)].Layer;
        recno = (*hits_)[size_t(next)].Recno;
    }
    if (found && layer) {
        PickedLayer = layer;
        PickedRecno = recno;
        Picked = true;
        Dragging = false;
        GrabbedIndex = -1;
        SetCaption(QStringLiteral("Drag from control point"));
    } else {
        Picked = false;
        Dragging = false;
        PickedLayer = nullptr;
        PickedRecno = -1;
    }
    Refresh();
}

std::unique_ptr<TVyEntity> TDragDropAction::PickedEntity(TVyBaseDrawBox &view)
{
    if (!Picked || !PickedLayer) return nullptr;
    std::unique_ptr<TVyEntity> e = PickedLayer->LoadEntityWithRecno(PickedRecno);
    if (!e) return nullptr;
    e->UpdateExtension();
    if (Dragging && GrabbedIndex >= 0) {
        e->UpdateControlPoint(GrabbedIndex, CurrentPoint, &view.Grapher());
        grabbed_.Clear();
        grabbed_.Add(GrabbedIndex);
        // Only the grabbed handle's type is shown, so the preview shows just that kind of handle.
        e->SetShownHandleTypes(TVyControlPointTypes{e->GetControlPointType(GrabbedIndex)});
    }
    e->UpdateLayout(&view.Grapher());
    return e;
}

int TDragDropAction::GripAt(TVyBaseDrawBox &view, const TVyPoint &p, TVyPoint &handle)
{
    std::unique_ptr<TVyEntity> e = PickedEntity(view);
    if (!e) return -1;
    const std::unique_ptr<TVyVector> handles = e->GetControlPoints(&view.Grapher());
    const int h = Aperture / 2;
    const TVyGrapher &g = view.Grapher();
    // Example: Aperture 10 gives h=5. If 5 pixels is 0.5 world units on both axes, a is about
    // 0.707, the diagonal of that half-aperture square.
    const double a =
        std::max(std::abs(g.ScreenDistToWorldX(h)), std::abs(g.ScreenDistToWorldY(h))) *
        std::sqrt(2.0);
    for (int i = 0; i < handles->Count(); ++i) {
        if (e->GetControlPointType(i) != cptMove) continue;
        // Only the first move handle counts.
        const TVyPoint at = TransformPoint2D(handles->GetPoint(i), e->GetTransformMatrix());
        double d = 0;
        // Handles are in entity space, hence the transform before comparing with the world click.
        // A first move handle that is not close enough ends the search with no grab.
        if (!IsPointNear2D(at, p, d, a) || d > a) return -1;
        handle = at;
        return i;
    }
    return -1;
}

void TDragDropAction::StorePicked(TVyBaseDrawBox &view)
{
    std::unique_ptr<TVyEntity> e = PickedEntity(view);
    if (!e) return;
    TVyBaseLayer *layer = PickedLayer;
    // On a locked layer nothing is stored, but LeftDown still ends the drag.
    if (layer->LayerInfo() && layer->LayerInfo()->GetLocked()) return;
    TVyBaseGIS *gis = view.GIS();
    // The before-hook runs only for a move handle and can veto the store by clearing accept.
    if (gis && gis->OnBeforeDragDrop && e->GetControlPointType(GrabbedIndex) == cptMove) {
        bool accept = true;
        gis->OnBeforeDragDrop(gis, layer, PickedRecno, accept);
        if (!accept) return;
    }
    // Clears the vertex and handle display state set by PickedEntity, before the entity is
    // written.
    e->SetSelectedVertices(nullptr);
    e->SetShownHandleTypes({});
    // The undo record is taken before UpdateEntity, so it can restore the entity as it was before
    // the drag.
    view.UndoPool().AddRestoreEntity(*layer, PickedRecno);
    layer->UpdateEntity(PickedRecno, e.get(), &view.Grapher());
    if (gis && gis->OnAfterDragDrop) gis->OnAfterDragDrop(gis, layer, PickedRecno);
}

void TDragDropAction::Draw(TVyBaseDrawBox &view, QPainter &canvas)
{
    std::unique_ptr<TVyEntity> e = PickedEntity(view);
    if (!e) return;
    // grabbed_ highlights the dragged handle only for this draw and is detached right after.
    if (Dragging) e->SetSelectedVertices(&grabbed_);
    DrawRubberEntityOn(view, canvas, *e);
    e->DrawControlPoints(view.Grapher(), canvas, true, true, true, view.VisibleWindow());
    e->SetSelectedVertices(nullptr);
    if (!Dragging) return;
    const TPoint a = view.Grapher().WorldToScreen(DragLine[0]);
    const TPoint b = view.Grapher().WorldToScreen(DragLine[1]);
    canvas.save();
    // XOR drawing lets the drag line appear over any background colour.
    canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    canvas.setPen(RubberPen(view, false));
    canvas.drawLine(a.X, a.Y, b.X, b.Y);
    canvas.restore();
}

void TDragDropAction::Refresh()
{
    if (CmdLine) CmdLine->RefreshDrawBoxes();
}
