// TIndexAerialView: the overview of the overview panel. Its mouse input
// goes only to the panel's command line (TAerialDefaultAction moves the
// main view) and that action draws the frame, so the overview's own
// click-to-centre and frame are left out.
#pragma once

#include "framework/view/views/VyAerialView.h"

class TIndexAerialView : public TVyAerialView {
public:
    explicit TIndexAerialView(QWidget *parent = nullptr) : TVyAerialView(parent) {}

protected:
    void PaintOver(QPainter &) override {}
    void mousePressEvent(QMouseEvent *event) override { TVyBaseDrawBox::mousePressEvent(event); }
    void mouseMoveEvent(QMouseEvent *event) override { TVyBaseDrawBox::mouseMoveEvent(event); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        TVyBaseDrawBox::mouseReleaseEvent(event);
    }
};
