// TVyDrawBox: the map view placed on forms. It paints its bitmap through
// the painter within the map's clip area, reports the map scale and keeps
// an optional scale bar (a child control, not owned) in step.
#pragma once

#include <QPointer>

#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/views/VyScaleBar.h"
#include "framework/view/views/VyScaleUnits.h"

class TVyDrawBox : public TVyBaseDrawBox {
public:
    explicit TVyDrawBox(QWidget *parent = nullptr);
    ~TVyDrawBox() override;

    // World length of one screen unit (the scale bar's interval unit, or
    // DefaultScaleUnits without a bar).
    double CurrentScale() const;
    TVyScaleBar *ScaleBar() const { return scaleBar_; }
    // The bar becomes a child of the view and takes the map's units.
    void SetScaleBar(TVyScaleBar *bar);
    void RegenRect(const TVyRect &rect) override;

    TVyScaleUnits DefaultScaleUnits = suInches;

protected:
    void DoZoomChange() override;

private:
    QPointer<TVyScaleBar> scaleBar_;
};
