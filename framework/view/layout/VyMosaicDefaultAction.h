// TMosaicDefaultAction: the default action of the mosaic window's hidden
// command line. It outlines the current tile (outer colour one pixel
// outside, inner colour on its edge) and every printed tile; a press inside
// the tile drags it (the frame's map window moves on release); two clicks
// elsewhere draw a new tile, whose width sets the frame's scale and whose
// height follows from the frame's shape. The right button is ignored, and
// nothing happens without a parent page view with a map frame.
#pragma once

#include <QRect>

#include "framework/model/core/VyTypes.h"
#include "framework/view/cmdline/VyAction.h"

class QPainter;
class TVyMosaicView;

class TMosaicDefaultAction : public TVyAction {
public:
    TMosaicDefaultAction(TVyCmdLine *cmdLine, TVyMosaicView *view);
    ~TMosaicDefaultAction() override;

    TVyMosaicView *MosaicView = nullptr;
    // The rubber rectangle's corners while a new tile is drawn (the second
    // follows the pointer).
    TVyPoint Corner[2]{{0, 0}, {0, 0}};
    int Corners = 0;
    bool Dragging = false;
    TVyPoint DragStart{0, 0};
    TVyRect DragTile{};
    bool Initialised = false;

    // The tile the outline shows now (moved while dragging); NullRect
    // without a frame.
    TVyRect CurrentTile();

private:
    void MouseDown(Qt::MouseButton button, double wx, double wy);
    void MouseMove(double wx, double wy);
    void MouseUp(Qt::MouseButton button, double wx, double wy);
    void Paint(QPainter &canvas);
    QRect PixelBox(const TVyRect &box) const;

    TVyPoint pointer_{0, 0};
};
