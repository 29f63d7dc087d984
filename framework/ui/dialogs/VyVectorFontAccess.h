// How the font style dialog reaches the framework's vector fonts: their
// names in order and the drawing of a sample line. Both read the process's
// vector font registry (GlobalVectorFonts); with no registry or no fonts
// the dialog lists no vector font and draws no preview. Tests may replace
// them and put them back with ResetVectorFontAccess.
#pragma once

#include <QRect>
#include <QStringList>

#include <functional>

#include "framework/model/core/VyTypes.h"

class QPainter;
class TVyGrapher;

struct TVyVectorFontAccess {
    std::function<QStringList()> FontNames;
    // Draws Text as a fitted vector text in the named font, Height in
    // points, fitted into Rect and clipped to it.
    std::function<void(QPainter &canvas, const QRect &rect, const QString &fontName,
                       const QString &text, double heightPoints, TColor color)>
        DrawSample;
};

TVyVectorFontAccess &VectorFontAccess();
void ResetVectorFontAccess();
