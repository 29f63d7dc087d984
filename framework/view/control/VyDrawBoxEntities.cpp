// TVyBaseDrawBox: entities added through the view, single entities drawn
// on the view, the layer by name or the current one, clearing the
// selection.
#include "framework/view/control/VyBaseDrawBox.h"

#include <QPainter>

#include "framework/model/core/VyErrors.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/map/VyBaseGIS.h"

// Tries the named layer first and falls back to the map's current layer, so an unknown name still
// gives a layer while one is current. It throws EVyError(SLayerNameNotFound) only when neither
// exists, which includes a view with no map.
TVyBaseLayer *TVyBaseDrawBox::LayerByNameOrCurrent(const QString &layerName)
{
    TVyBaseLayer *layer = nullptr;
    if (gis_) {
        if (gis_->Layers()) layer = gis_->Layers()->LayerByName(layerName);
        if (!layer) layer = gis_->CurrentLayer();
    }
    if (!layer) throw EVyError(SLayerNameNotFound);
    return layer;
}

int32_t TVyBaseDrawBox::AddEntity(const QString &layerName, TVyEntity *entity)
{
    if (!gis_ || !entity) return -1;
    // An empty name goes straight to the current layer and returns -1 when there is none. A
    // non-empty name that matches nothing also ends at the current layer, but throws instead of
    // returning -1 when there is none.
    TVyBaseLayer *layer =
        layerName.isEmpty() ? gis_->CurrentLayer() : LayerByNameOrCurrent(layerName);
    if (!layer) return -1;
    // The extent is refreshed before the layer stores the entity; the result is whatever the
    // layer's AddEntity returns.
    entity->UpdateExtension();
    return layer->AddEntity(entity);
}

void TVyBaseDrawBox::ClearSelection()
{
    if (selection_.NumSelected() > 0) selection_.ClearAndRepaint();
}

void TVyBaseDrawBox::DrawEntity(TVyEntity *entity, TVyDrawMode mode)
{
    // The window is read once and used both for the visibility test and for drawing.
    const TVyRect w = grapher_.Window();
    if (!entity || !entity->IsVisible(w)) return;
    auto draw = [&](QPainter &canvas) {
        entity->Draw(grapher_, canvas, w, mode, nullptr);
        if (showHandles_) {
            canvas.save();
            entity->DrawControlPoints(grapher_, canvas, HideVertexNumber, true, false, w);
            canvas.restore();
        }
    };
    // A screen painter, when set, takes precedence. The entity goes straight onto it and no update
    // is requested.
    if (screenCanvas_) {
        draw(*screenCanvas_);
        return;
    }
    if (bitmap_.isNull()) return;
    if (bitmapCanvas_ && bitmapCanvas_->isActive()) {
        // A drawing under way holds the bitmap's painter.
        bitmapCanvas_->save();
        // Clipping is turned off so the clip region set by the drawing under way cannot cut the
        // entity; save and restore put it back.
        bitmapCanvas_->setClipping(false);
        draw(*bitmapCanvas_);
        bitmapCanvas_->restore();
    } else {
        QPainter canvas(&bitmap_);
        draw(canvas);
    }
    update();
}

void TVyBaseDrawBox::DrawEntityWithHandles(TVyEntity *entity, bool showHandles, TVyDrawMode mode)
{
    const bool saved = showHandles_;
    // The flags are OR'ed: a view that already shows handles keeps them. The saved value is put
    // back on both the normal and the exception path.
    showHandles_ = saved || showHandles;
    try {
        DrawEntity(entity, mode);
    } catch (...) {
        showHandles_ = saved;
        throw;
    }
    showHandles_ = saved;
}
