// The default action: what the map view does while no command runs. A
// click selects the entity under the cursor (repeated clicks step through
// stacked entities, SHIFT toggles), a drag on empty ground draws a
// selection frame (to the right: entities inside it; to the left: entities
// crossing it), and a drag on a selected entity moves the selection. Grips
// around the selection move, scale (corner and side grips) and rotate it;
// SHIFT or CTRL at the release adds transformed copies instead. Arrow keys
// nudge the selection by one pixel (ten with CTRL), Esc clears it.
//
// Rubber shapes (the frame, the grips, the dragged preview) are items of
// the view's overlay list, so every paint shows them as they stand.
#pragma once

#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

#include "framework/model/core/VyTypes.h"
#include "framework/view/actions/VyViewAction.h"
#include "framework/view/tracking/VyPickHits.h"

class TVyRectangle;

class TTheDefaultAction : public TVyViewAction {
public:
    TTheDefaultAction();
    ~TTheDefaultAction() override;

    void MouseDown(TVyBaseDrawBox &view, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                   int y, double wx, double wy) override;
    void MouseMove(TVyBaseDrawBox &view, Qt::KeyboardModifiers shift, int x, int y, double wx,
                   double wy) override;
    void MouseUp(TVyBaseDrawBox &view, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                 int y, double wx, double wy) override;
    void KeyDown(TVyBaseDrawBox &view, int &key, Qt::KeyboardModifiers shift) override;
    void KeyPress(TVyBaseDrawBox &view, int &key) override;
    void Paint(TVyBaseDrawBox &view, QPainter &painter) override;
    void DblClick(TVyBaseDrawBox &view) override;
    // Another action takes over for a while, and gives the view back.
    void SuspendOperation(TVyBaseDrawBox &view);
    void ContinueOperation(TVyBaseDrawBox &view);

    // The grip under the world point p (0..7 corners and sides from the
    // lower left, 8 move, 9 rotate), -1 for none.
    int GripAt(TVyBaseDrawBox &view, const TVyPoint &p) const;
    bool HasGrips() const { return Grips != nullptr; }
    bool GripsAreShown() const { return GripsShown; }

    // Grips and dragging exist only while this is set.
    bool DefaultCanTransform = true;
    int PickAperture = 4;
    // The last status line text ("Selected on Layer ...").
    QString StatusMessage;
    // Given by the command line that runs the action: the snapped point for
    // a cursor point, whether input snaps, and the status line. Without
    // them the raw point is taken and nothing snaps.
    std::function<TVyPoint(const TVyPoint &cursor)> SnappedPoint;
    std::function<bool()> IsSnapping;
    std::function<void(const QString &text)> OnStatusMessage;

    // Overlay item ids of the rubber shapes.
    static constexpr int FrameOverlay = 0x5E1F;
    static constexpr int GripsOverlay = 0x5E16;
    static constexpr int PreviewOverlay = 0x5E1D;

private:
    void ShowGrips(TVyBaseDrawBox &view, bool onActiveView);
    void HideGrips();
    void ShowSelectionGrips(TVyBaseDrawBox &view);
    void StartGripDrag(TVyBaseDrawBox &view, bool showGripsToo);
    void EndGripDrag(TVyBaseDrawBox &view, bool apply);
    TVyMatrix DragMatrix(TVyBaseDrawBox &view) const;
    void ShowPreview(TVyBaseDrawBox &view);
    void ApplyDrag(TVyBaseDrawBox &view, bool useKeys);
    void UpdateFrame(TVyBaseDrawBox &view, const TVyPoint &p);
    void DrawFrame(TVyBaseDrawBox &view);
    TVyPoint SnapDragAngle(const TVyPoint &p) const;
    void Nudge(TVyBaseDrawBox &view, int key, bool ctrl);
    void ClearSelection(TVyBaseDrawBox &view);
    TVyPoint Snapped(const TVyPoint &cursor) const;
    bool Snapping() const;
    void SetStatus(const QString &text);

    int DragState = 0;  // 0 idle, 1 frame, 2 drag
    int GripMode = 0;   // 1 move, 2 rotate, 3 scale
    int ScaleAxes = 0;  // 0 both, 1 X only, 2 Y only
    bool ButtonDown = false;
    QPoint PressPixel;
    TVyPoint PressPoint{0, 0};
    bool JustSelected = false;
    TVyPoint FrameStart{0, 0}, FrameEnd{0, 0};
    TVyPoint Anchor{0, 0}, MovingPoint{0, 0}, RefCorner{0, 0};
    double OrigWidth = 0, OrigHeight = 0;
    TVyRect DragExtent = EmptyRect;
    std::unique_ptr<TVyRectangle> Grips;
    TVyBaseDrawBox *GripsView = nullptr;
    bool GripsShown = false;
    bool PreviewShown = false;
    std::unique_ptr<TVyHitList> Candidates;
    Qt::KeyboardModifiers shift_;
};
