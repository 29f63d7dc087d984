// Drawing shared by the picture kinds: the path of a picture file inside
// the common folder, the frame with a cross of a picture that cannot be
// shown, and a bitmap stretched (or blended) into the device box of the
// entity's extent, whole or the visible part only.
#pragma once

#include "framework/model/core/VyTypes.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

class QPainter;
class QRegion;
class TVyEntity;
class TVyGrapher;
class TVyPenTool;
class TVyVector;

// The local path of a stored picture name inside the preferences'
// CommonFolder (the current folder when it is empty); none when the name
// leaves that folder.
std::optional<QString> PictureFilePath(const QString &storedName);

// The frame (an open line with the pen, dotted in dmRubberPen) and, with
// Cross, its two diagonals; Message, when given, is written inside.
void DrawPictureFrame(const TVyVector &frame, TVyEntity &entity, const TVyPenTool &pen,
                      TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
                      const QRegion *clipRegion, bool cross, const QString &message = QString());

// True for the empty answer of IntersectRect2D (all four coordinates 0).
inline bool IsNullBox(const TVyRect &r)
{
    return r.X1 == 0 && r.Y1 == 0 && r.X2 == 0 && r.Y2 == 0;
}

// How a bitmap reaches the canvas.
struct TVyPictureDrawStyle {
    double Rotangle = 0;                 // radians; |value| <= 1e-4 draws unturned
    const TVyVector *Outline = nullptr;  // clip of a turned picture
    int Transparency = 0;                // > 0: blended into the entity's first bitmap
    bool TransparentCorner = false;      // the corner colour shows what lies beneath
};

// Steps of every bitmap picture: nothing when the extent misses Clip;
// whole box visible: the whole bitmap into the device box; else the part
// of the bitmap under the visible part of the box.
void DrawPictureBitmap(const QImage &bitmap, TVyEntity &entity, const TVyPictureDrawStyle &style,
                       TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip,
                       const QRegion *clipRegion);

// Blends Picture into Target at (Left, Top): each colour byte becomes
// p + floor((t - p) * Transparency / 256). Targets other than 24- or
// 32-bit stay unchanged.
void BlendPictureInto(QImage &target, const QImage &picture, int left, int top, int transparency);
