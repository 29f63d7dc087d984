/*
 * Bitmap helpers over QImage. RotateBitmap builds the turned image by mapping each destination
 * pixel back to a source pixel and copying its raw bytes, which is why a format needs whole bytes
 * per pixel. It also maps a reference point into the turned image. The two stretch functions draw
 * through QPainter with smoothing off; the transparent one first clears every pixel that the mask
 * does not mark dark. No state is shared between calls.
 */
#include "framework/model/drawing/VyBitmapTools.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <cmath>
#include <cstring>

namespace {
// Bytes per pixel of a format, 0 for one that is not whole bytes.
int BytesPerPixel(const QImage &image)
{
    switch (image.format()) {
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_Alpha8: return 1;
    case QImage::Format_RGB16:
    case QImage::Format_RGB555:
    case QImage::Format_RGB444:
    case QImage::Format_ARGB4444_Premultiplied:
    case QImage::Format_Grayscale16: return 2;
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
    case QImage::Format_RGB666:
    case QImage::Format_ARGB6666_Premultiplied:
    case QImage::Format_ARGB8555_Premultiplied:
    case QImage::Format_ARGB8565_Premultiplied: return 3;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
    case QImage::Format_BGR30:
    case QImage::Format_A2BGR30_Premultiplied:
    case QImage::Format_RGB30:
    case QImage::Format_A2RGB30_Premultiplied: return 4;
    // Other formats are sized from their depth: 64 bits gives 8 bytes, and a depth that is not a
    // whole number of bytes gives 0.
    default: return image.depth() % 8 == 0 && image.depth() <= 64 ? image.depth() / 8 : 0;
    }
}

int Round(double v)
{
    return int(std::nearbyint(v));
}
}  // namespace

void RotateBitmap(QImage &bitmap, QImage &dest, const TPoint &point, double angle, TPoint &newPoint)
{
    if (bitmap.isNull()) return;
    // Depths below 8 are converted in place to one byte per pixel, so the byte copy below can
    // work.
    if (bitmap.depth() < 8) bitmap = bitmap.convertToFormat(QImage::Format_Indexed8);
    const int b = BytesPerPixel(bitmap);
    if (b == 0) return;
    // Dest starts as a plain copy, so a tiny angle or a zero-sized result keeps the unturned
    // image.
    dest = bitmap.copy();

    const float s = float(std::sin(angle)), c = float(std::cos(angle));
    const int w = bitmap.width(), h = bitmap.height();
    // This is the turned bounding box. Example: w=100, h=50 turned by 90 degrees (s=1, c≈0) gives
    // w2=50, h2=100.
    const int w2 = std::abs(Round(h * s)) + std::abs(Round(w * c));
    const int h2 = std::abs(Round(w * s)) + std::abs(Round(h * c));

    if (double(std::max(w, h)) * std::fabs(angle) > 1 && w2 > 0 && h2 > 0) {
        QImage out(w2, h2, bitmap.format());
        out.setColorTable(bitmap.colorTable());
        out.setDotsPerMeterX(bitmap.dotsPerMeterX());
        out.setDotsPerMeterY(bitmap.dotsPerMeterY());
        // Uncovered pixels copy the first pixel of the source's bottom row.
        const uchar *background = bitmap.constScanLine(h - 1);
        for (int y = h2 - 1; y >= 0; --y) {
            uchar *row = out.scanLine(y);
            // u and v are doubled offsets from the destination centre, which keeps half-pixel
            // centres integral. Halving after the inverse turn returns source indexes: at angle 0
            // with w2=w, sx = (2x - w + 1 + w - 1) / 2 = x.
            const int v = 2 * y - h2 + 1;
            for (int x = w2 - 1; x >= 0; --x) {
                const int u = 2 * x - w2 + 1;
                const int sx = (Round(u * c - v * s) + w - 1) / 2;
                const int sy = (Round(u * s + v * c) + h - 1) / 2;
                const uchar *from = (sx >= 0 && sx < w && sy >= 0 && sy < h)
                                        ? bitmap.constScanLine(sy) + sx * b
                                        : background;
                std::memcpy(row + x * b, from, size_t(b));
            }
        }
        dest = out;
    }

    // The point is offset from the source centre, with w / 2 and h / 2 computed in integer
    // division.
    const double dx = point.X - w / 2, dy = point.Y - h / 2;
    const double d = std::hypot(dx, dy);
    if (d >= 1) {
        // The offset is turned and placed about the new centre; Y is subtracted because image rows
        // grow downward.
        newPoint.X = Round(c * dx - s * dy) + w2 / 2;
        newPoint.Y = h2 / 2 - Round(s * dx + c * dy);
    } else {
        newPoint.X = Round(c * d) + w2 / 2;
        newPoint.Y = h2 / 2 - Round(s * d);
    }
}

void StretchDrawDIB(QPainter &canvas, const QRect &destRect, const QImage &bitmap,
                    const QRect &srcRect)
{
    if (bitmap.isNull()) return;
    canvas.save();
    // With smoothing off, each destination pixel takes the nearest source pixel. save and restore
    // return the painter's hints afterwards.
    canvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
    canvas.drawImage(destRect, bitmap, srcRect.normalized());
    canvas.restore();
}

void TransparentStretchDraw(QPainter &canvas, const QRect &destRect, const QImage &bitmap,
                            const QImage &mask, const QRect &srcRect)
{
    // Only the part of SrcRect inside the bitmap is drawn; nothing is drawn when it misses the
    // bitmap.
    const QRect src = srcRect.normalized().intersected(bitmap.rect());
    if (src.isEmpty()) return;
    // ARGB32 gives each pixel an alpha, so writing 0 makes that pixel fully transparent.
    QImage part = bitmap.copy(src).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < part.height(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(part.scanLine(y));
        for (int x = 0; x < part.width(); ++x) {
            // The mask is read at the source coordinates, not at the cut-out's coordinates.
            const QPoint m(src.left() + x, src.top() + y);
            // White in the mask (or outside it) is transparent.
            const bool opaque = mask.valid(m) && qGray(mask.pixel(m)) < 128;
            if (!opaque) row[x] = 0;
        }
    }
    canvas.save();
    canvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
    canvas.drawImage(destRect, part);
    canvas.restore();
}
