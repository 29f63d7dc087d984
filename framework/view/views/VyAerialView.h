// TVyAerialView: the overview. It shows the whole map of its parent view
// small (only the map's overview layer when it names one; no pictures,
// tables, dimensions or vector texts), frames the parent's visible window
// and moves the parent when the user clicks or drags on it.
#pragma once

#include <QColor>
#include <QPointer>

#include "framework/view/control/VyBaseDrawBox.h"

class TVyAerialView : public TVyBaseDrawBox {
public:
    explicit TVyAerialView(QWidget *parent = nullptr);
    ~TVyAerialView() override;

    TVyBaseDrawBox *ParentView() const { return parentView_; }
    // Takes the parent's map and colour and follows its zoom.
    void SetParentView(TVyBaseDrawBox *view);
    void RegenRect(const TVyRect &rect) override;
    // The parent's visible window in this view's pixels.
    QRect ParentFrame();

    QColor InnerColor = QColor(255, 255, 255);
    QColor OuterColor = QColor(255, 0, 0);

protected:
    bool IsAerial() const override { return true; }
    // Its drawings use the overview's minimum visible size.
    void EnterDrawing() override;
    void LeaveDrawing() override;
    void PaintOver(QPainter &painter) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Centres the parent's window on the world point under (x, y).
    void MoveParentTo(int x, int y);

    QPointer<TVyBaseDrawBox> parentView_;
    int savedMinVisible_ = 5;
    bool dragging_ = false;
};
