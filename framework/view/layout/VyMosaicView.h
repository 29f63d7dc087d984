// TVyMosaicView: the view of mosaic printing. It shows the whole map of
// its parent page view's first map frame; the frame's current map window
// is the tile that prints next. MoveTile moves the tile one tile width or
// height, MarkPrinted records the current tile as printed and the view
// outlines the printed tiles (TMosaicDefaultAction draws the outlines and
// takes the mouse).
#pragma once

#include <QColor>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/layout/VyPreviewBox.h"

class TVyPreviewEntity;

// Directions of ShiftedMapWindow and MoveTile.
enum TVyTileShift { tsNone = 0, tsLeft = 1, tsRight = 2, tsUp = 3, tsDown = 4 };

class TVyMosaicView : public TVyBaseDrawBox {
public:
    explicit TVyMosaicView(QWidget *parent = nullptr);
    ~TVyMosaicView() override;

    // The page view whose first map frame is tiled (not owned; forgotten
    // when it goes away). Setting it shows that frame's map whole.
    TVyPreviewBox *ParentView() const { return parent_.data(); }
    void SetParentView(TVyPreviewBox *view);

    // A copy of the parent's first map frame and its record number; none
    // without a parent or a frame.
    std::unique_ptr<TVyPreviewEntity> FindPreviewEntity(int32_t &recno);
    // The map of that frame when its map index is listed; else none.
    TVyBaseGIS *PreviewGIS();
    // The frame's map window re-derived from the frame's size and scale
    // (left and top edges kept; the frame takes it), moved one tile in
    // direction.
    TVyRect ShiftedMapWindow(TVyPreviewEntity &frame, int direction);
    // Moves the frame's map window one tile, stores the frame and repaints
    // the parent.
    void MoveTile(int direction);
    // Records the frame's current tile as printed.
    void MarkPrinted();
    void ResetPrinted();
    const std::vector<TVyRect> &PrintedTiles() const { return printed_; }
    // Stores a frame back in its record and repaints the parent.
    void StoreFrame(int32_t recno, TVyPreviewEntity &frame);

    QColor InnerColor = QColor(0, 128, 0);
    QColor OuterColor = QColor(0, 0, 0);
    QColor PrintedInnerColor = QColor(255, 0, 0);
    QColor PrintedOuterColor = QColor(0, 0, 0);
    bool ShowInverted = false;
    QString About() const { return QStringLiteral("VyGIS Preview 2.0"); }

    void RegenRect(const TVyRect &rect) override;

protected:
    // Its drawings use the overview's minimum visible size.
    void EnterDrawing() override;
    void LeaveDrawing() override;

private:
    void BindMap();

    QPointer<TVyPreviewBox> parent_;
    std::vector<TVyRect> printed_;
    int savedMinVisible_ = 5;
};
