// TReshapeEntityAction ("RESHAPE"): edits the geometry of one stored
// entity through its handles. A click picks an entity (repeated clicks
// step through entities lying on top of each other) and shows its
// handles; a click on a vertex, the move or rotate handle, a bezier
// control point or a segment starts a drag that the next click stores
// (with an undo step). SHIFT+click adds a vertex to the selection, which
// then moves as a whole; CTRL+click starts a frame that toggles the
// vertices inside it. The popup menu converts segments to curves or
// lines, sets the tangent type of a curve, inserts and deletes vertices
// and moves the centre of rotation. Esc drops a drag, a frame or the
// selected vertices, and at last ends the action.
//
// The entity is shown as it would look after the drag: every paint loads
// it from its layer and applies the pending drag to that copy.
#pragma once

#include <QMetaObject>
#include <QPointer>

#include <functional>
#include <memory>

#include "framework/model/core/VyIntegerList.h"
#include "framework/model/core/VyTypes.h"
#include "framework/view/cmdline/VyAction.h"
#include "framework/view/tracking/VyPickHits.h"

class QMenu;
class QPainter;
class TVyBaseDrawBox;
class TVyBaseLayer;
class TVyEntity;
class TVyPolyLine;
class TVyRectangle;

// The vertex editor the reshape actions use when their own OnEditVertex is
// not set (installed by the user interface; answers whether OK was pressed,
// the entity then holding the edited vertex).
// The status message of a drag on a locked layer (%1: the layer's name).
// The program locks the layers of a river map when it opens the map, and
// the main window has no setting that unlocks them.
inline constexpr const char *SLayerLockedForEdit =
    "Layer \"%1\" is locked: the layers of a river map are locked when it opens, and this "
    "window offers no way to unlock them";

using TVyEditVertexDialog = std::function<bool(TVyEntity &entity, int index)>;
void SetEditVertexDialog(TVyEditVertexDialog dialog);

class TReshapeEntityAction : public TVyAction {
public:
    TReshapeEntityAction(TVyCmdLine *cmdLine, int aperture);
    ~TReshapeEntityAction() override;

    TVyBaseLayer *Layer() const { return layer_; }
    int32_t Recno() const { return recno_; }
    bool EntitySelected() const { return entitySelected_; }
    bool Moving() const { return moving_; }
    bool MovingSegment() const { return movingSegment_; }
    bool FrameSelecting() const { return frameSelecting_; }
    bool MovingRotationCentre() const { return movingRotationCentre_; }
    int CurrentIndex() const { return currentIndex_; }
    const TVyIntegerList &SelectedPoints() const { return selectedPoints_; }
    TVyPoint ClickPoint() const { return clickPoint_; }
    QMenu *PopupMenu() const { return popupMenu_.get(); }

    // The handle of entity nearest to p within tolerance (lower index on a
    // tie), -3 for none; dist receives its distance.
    int HitControlPoint(TVyEntity &entity, const TVyPoint &p, double tolerance, double &dist);
    // The map component's OnIsControlPointSelectable (true when unanswered).
    bool IsControlPointSelectable(TVyEntity &entity, int index, TVyControlPointType type);
    // The map component's OnControlPointChanged, raised by a finished drag.
    void ControlPointChanged(TVyEntity &entity, int index, TVyControlPointType type,
                             const TVyPoint &position);

    // The popup menu's commands (the menu's items call them).
    void AllToCurve();
    void AllToLinear();
    void SetTangentType(bool broken);
    void InsertVertex();
    void DeleteVertex();
    void EditVertex();
    void MoveCenterOfRotation();

    // Runs the vertex dialog on the entity's vertex index; true when the
    // user accepted a change. Without it "Edit vertex..." does nothing.
    std::function<bool(TVyEntity &entity, int index)> OnEditVertex;

private:
    // The picked entity with the pending drag applied (apply: raising the
    // point events and moving the rotation centre), null when it is gone.
    std::unique_ptr<TVyEntity> Reshaped(bool apply);
    void DrawReshaped(TVyBaseDrawBox &view, QPainter &canvas);
    void StoreDrag();
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift);
    void MouseMove(Qt::KeyboardModifiers shift);
    void KeyPress(QChar &key);
    void KeyDown(int &key, Qt::KeyboardModifiers shift);
    void Pick(const TVyPoint &p);
    void StartDrag(int index, bool shift, const TVyPoint &p, double segmentAngle);
    void SnapRotation(Qt::KeyboardModifiers shift);
    void SetFrameCorner(const TVyPoint &p);
    void FrameSelect();
    void FollowActiveView();
    void ShowMeasures(TVyEntity &e);
    void BuildPopupMenu();
    // Stores a changed copy of the entity (with an undo step when undo).
    void Store(TVyEntity &e, bool undo);
    std::unique_ptr<TVyEntity> Load() const;
    // Tolerance of an aperture in pixels on the active view.
    double Tolerance(int aperture) const;
    void Refresh();

    TVyBaseLayer *layer_ = nullptr;
    int32_t recno_ = -1;
    bool entitySelected_ = false;
    bool moving_ = false;
    int currentIndex_ = -1;
    TVyIntegerList selectedPoints_;
    TVyPoint clickPoint_{0, 0};
    int aperture_ = 0;
    std::unique_ptr<TVyHitList> hitList_;
    std::unique_ptr<TVyPolyLine> rubberLine_;
    bool movingSegment_ = false;
    int segmentStart_ = 0;
    int segmentEnd_ = 0;
    TVyPoint segmentFoot_{0, 0};
    bool savedHiliteEntity_ = true;
    bool frameSelecting_ = false;
    std::unique_ptr<TVyRectangle> frameRect_;
    int frameCorners_ = 0;
    std::unique_ptr<QMenu> popupMenu_;
    QPointer<TVyBaseDrawBox> popupView_;
    Qt::ContextMenuPolicy savedPolicy_ = Qt::DefaultContextMenu;
    QMetaObject::Connection popupConnection_;
    bool movingRotationCentre_ = false;
    TVyPoint savedRotationCentre_ = InvalidPoint;
};
