// TDragDropAction (command "DRAG&DROP"): a click picks a stored entity and
// shows its handles (repeated clicks on stacked entities step through
// them); a click on its move handle starts a drag, and the next click drops
// the entity there: the layer's record is rewritten with one undo step,
// around the map's OnBeforeDragDrop and OnAfterDragDrop. The entity stays
// picked for another drag. Esc ends a drag, or else the action.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>

#include "framework/model/core/VyIntegerList.h"
#include "framework/model/core/VyTypes.h"
#include "framework/view/cmdline/VyAction.h"
#include "framework/view/tracking/VyPickHits.h"

class QPainter;
class TVyBaseDrawBox;
class TVyBaseLayer;
class TVyEntity;

class TDragDropAction : public TVyAction {
public:
    // aperture: pixels around the pointer that picking and the handle take.
    TDragDropAction(TVyCmdLine *cmdLine, int aperture);
    ~TDragDropAction() override;

    int Aperture;
    TVyBaseLayer *PickedLayer = nullptr;
    int32_t PickedRecno = -1;
    bool Picked = false;
    bool Dragging = false;
    int GrabbedIndex = -1;
    // The drop position while dragging.
    TVyPoint CurrentPoint{0, 0};
    // From the grabbed handle to the pointer.
    TVyPoint DragLine[2] = {InvalidPoint, InvalidPoint};

private:
    void LeftDown(TVyBaseDrawBox &view, const TVyPoint &raw);
    // The picked record's entity as shown: while dragging, with the
    // grabbed handle at CurrentPoint and only that handle marked.
    std::unique_ptr<TVyEntity> PickedEntity(TVyBaseDrawBox &view);
    // Writes the dragged entity back to its layer (see above).
    void StorePicked(TVyBaseDrawBox &view);
    // The index of the picked entity's move handle when it is within the
    // aperture of p, else -1.
    int GripAt(TVyBaseDrawBox &view, const TVyPoint &p, TVyPoint &handle);
    void Pick(TVyBaseDrawBox &view, const TVyPoint &p);
    void Draw(TVyBaseDrawBox &view, QPainter &canvas);
    void Refresh();

    std::unique_ptr<TVyHitList> hits_;
    TVyIntegerList grabbed_;
};
