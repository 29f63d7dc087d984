// Draws a CAD drawing's model space scaled into a device rectangle: the
// drawing's extents fill the rectangle (its top edge is the drawing's
// top). Entities of hidden layers are left out; colour 7 and the drawing's
// default entities take defaultColor.
#pragma once

#include "framework/storage/cad/VyCadModel.h"

#include <QColor>
#include <QRect>

class QPainter;

void DrawCadDrawing(QPainter &painter, const TVyCadDrawing &drawing, const QRect &rect,
                    const QColor &defaultColor);
