// The AutoCAD colour index (1..255) as RGB.
#pragma once

#include <QColor>

// Index 7 (and anything outside 1..255) gives defaultColor.
QColor CadIndexColor(int index, const QColor &defaultColor);
