#include "framework/view/editing/VyEditingRubber.h"

#include <QPainter>

#include "framework/model/entities/VyEntity.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/tracking/VyRubberPen.h"

// Draws one entity in rubber style. XOR composition lets a second identical draw erase it, no
// brush keeps closed shapes unfilled, and save/restore leaves the painter as it was.
void DrawRubberShape(TVyBaseDrawBox &view, QPainter &canvas, TVyEntity &entity, bool solid)
{
    canvas.save();
    canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    canvas.setPen(RubberPen(view, solid));
    canvas.setBrush(Qt::NoBrush);
    entity.Draw(view.Grapher(), canvas, view.VisibleWindow(), dmRubberPen, nullptr);
    canvas.restore();
}
