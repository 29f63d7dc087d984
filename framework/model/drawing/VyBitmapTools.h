#pragma once
// Bitmap drawing helpers of the picture entities: turning a bitmap about
// its centre, stretching a bitmap onto any canvas (printers included) and
// a masked transparent stretch.

#include "framework/model/core/VyTypes.h"

class QImage;
class QPainter;
class QRect;

// Turns Bitmap by Angle (radians, counter-clockwise on screen) about its
// centre into Dest, sized to hold the turned bitmap; uncovered pixels take
// the first pixel of Bitmap's bottom row. A turn that moves no corner by
// more than a pixel (max(W, H) * |Angle| <= 1) leaves Dest an unturned
// copy. A one-bit bitmap is first converted to 8 bits per pixel in place.
// Formats without whole bytes per pixel leave Dest as it was. NewPoint is
// Point (a device position in Bitmap) as it lands in Dest.
void RotateBitmap(QImage &bitmap, QImage &dest, const TPoint &point, double angle,
                  TPoint &newPoint);

// Stretches SrcRect of Bitmap onto DestRect of the canvas, pixel by pixel
// without smoothing (works on printers and PDF as on the screen).
void StretchDrawDIB(QPainter &canvas, const QRect &destRect, const QImage &bitmap,
                    const QRect &srcRect);

// Stretches SrcRect of Bitmap onto DestRect of the canvas where Mask (read
// at the same offset) is black; where it is white the canvas shows through.
void TransparentStretchDraw(QPainter &canvas, const QRect &destRect, const QImage &bitmap,
                            const QImage &mask, const QRect &srcRect);
