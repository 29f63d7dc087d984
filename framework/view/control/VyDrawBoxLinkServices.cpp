// The view services that windows linking database rows to map objects
// call: zoom to the selection, blink a record, paint at once, rubber-band
// entities.
#include <QPainter>

#include <algorithm>

#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/view/commandtable/VyAddEntityAction.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/control/VyViewServices.h"

void TVyBaseDrawBox::ZoomToSelection()
{
    TVyRect r;
    selection_.GetExtension(0, true, r);
    if (r == EmptyRect) return;
    // The margin is four pixels at the zoom that shows the selection, so
    // the view is fitted once to find that zoom and once with the margin.
    const TVyTransformParams previous = grapher_.CurrentParams;
    grapher_.RestoringView = true;
    grapher_.SetViewTo(r);
    const double dx = grapher_.ScreenDistToWorldX(4), dy = grapher_.ScreenDistToWorldY(4);
    grapher_.CurrentParams = previous;
    grapher_.RestoringView = false;
    SetViewTo({r.X1 - dx, r.Y1 - dy, r.X2 + dx, r.Y2 + dy});
}

void TVyBaseDrawBox::BlinkLayerRecord(const QString &layerName, int32_t recno)
{
    if (!gis_ || !gis_->Layers()) return;
    TVyBaseLayer *layer = gis_->Layers()->LayerByName(layerName);
    if (!layer || !layer->GetActive() || recno < 1 || recno > layer->GetRecordCount()) return;
    BlinkEntityOfRecord(*this, *layer, recno);
}

void TVyBaseDrawBox::PaintNow()
{
    if (updateLock_) return;
    // Called from inside a slice of the drawing (the map's timer event of
    // a long paint): show what is painted so far; the drawing goes on.
    if (sliceDepth_ == 0) WaitForPaint();
    repaint();
}

void TVyBaseDrawBox::DrawEntityRubber(TVyEntity *entity)
{
    if (!entity) return;
    auto it = std::find_if(rubberEntities_.begin(), rubberEntities_.end(),
                           [entity](const auto &item) { return item.first == entity; });
    if (it != rubberEntities_.end()) {
        rubberEntities_.erase(it);
    } else {
        std::shared_ptr<TVyEntity> copy = entity->Clone();
        if (!copy) return;
        copy->UpdateExtension();
        rubberEntities_.emplace_back(entity, std::move(copy));
    }
    overlays_.Remove(RubberEntityOverlay);
    if (!rubberEntities_.empty()) {
        // The overlay list draws by inversion already.
        std::vector<std::shared_ptr<TVyEntity>> shown;
        for (const auto &item : rubberEntities_) shown.push_back(item.second);
        overlays_.Toggle(RubberEntityOverlay, [this, shown](QPainter &p) {
            for (const auto &e : shown) DrawRubberEntityOn(*this, p, *e);
        });
    }
    update();
}

void TVyBaseDrawBox::ClearRubberEntities()
{
    if (rubberEntities_.empty()) return;
    rubberEntities_.clear();
    overlays_.Remove(RubberEntityOverlay);
    update();
}
