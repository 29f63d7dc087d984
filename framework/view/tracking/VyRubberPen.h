// The pen of rubber shapes drawn by inversion over a view: red inverted
// over the view's colour, so it shows red on the view's background; solid
// or dotted.
#pragma once

#include <QPen>

#include "framework/view/control/VyBaseDrawBox.h"

inline QPen RubberPen(const TVyBaseDrawBox &view, bool solid)
{
    const uint32_t c = 0x0000FF ^ (view.Color() & 0xFFFFFF);
    QPen pen(QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)), 0);
    if (!solid) pen.setStyle(Qt::DotLine);
    return pen;
}
