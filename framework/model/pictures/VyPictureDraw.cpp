/*
 * Shared drawing helpers for the picture kinds. PictureFilePath turns a stored name into a path
 * inside the common folder. DrawPictureFrame draws the outline, an optional cross and a message
 * when no picture can be shown. DrawPictureBitmap draws a bitmap: it optionally keys out the
 * corner colour, turns and clips it to the outline, then maps either the whole bitmap or only the
 * part under the visible box onto the device. It blends through BlendPictureInto when Transparency
 * is set.
 */
#include "framework/model/pictures/VyPictureDraw.h"

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyBitmapTools.h"
#include "framework/model/drawing/VyEntityCanvas.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/system/VyPathResolver.h"
#include "framework/model/system/VyPreferences.h"

#include <QDir>
#include <QPainter>
#include <QPolygon>
#include <QRegion>

#include <cmath>

std::optional<QString> PictureFilePath(const QString &storedName)
{
    // An empty CommonFolder falls back to the process's current folder.
    const QString folder = GlobalPreferences().CommonFolder;
    const QString root = folder.isEmpty() ? QDir::currentPath() : folder;
    if (storedName.isEmpty()) return std::nullopt;
    try {
        return ResolveConfinedPath(storedName, root);
    } catch (const EVyError &) {
        return std::nullopt;
    }
}

void DrawPictureFrame(const TVyVector &frame, TVyEntity &entity, const TVyPenTool &pen,
                      TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
                      const QRegion *clipRegion, bool cross, const QString &message)
{
    const TVyMatrix m = entity.GetTransformMatrix();
    canvas.save();
    // save/restore keeps the dotted pen from leaking into later drawing.
    if (mode == dmRubberPen) {
        QPen p = canvas.pen();
        p.setStyle(Qt::DotLine);
        canvas.setPen(p);
    }
    EntityDrawOpened(frame, canvas, clip, entity.Extent(), grapher, pen, m, mode, clipRegion);
    // The diagonals join points 0 to 2 and 1 to 3. On the five-point frame from UpdatePictureFrame
    // these are P0 to P1 and (P0.X,P1.Y) to (P1.X,P0.Y).
    if (cross && frame.Count() >= 5) {
        for (int k : {0, 1}) {
            TVyVector diagonal(2);
            diagonal.AddPoint(frame.GetPoint(k));
            diagonal.AddPoint(frame.GetPoint(k + 2));
            EntityDrawOpened(diagonal, canvas, clip, entity.Extent(), grapher, pen, m, mode,
                             clipRegion);
        }
    }
    // The message goes only into normal drawing, centred and wrapped in the screen box of the
    // transformed frame.
    if (!message.isEmpty() && mode == dmNormal) {
        const TRect r = grapher.WorldRectToScreen(TransformBoundingBox(frame.Extension(), m));
        const QRect box = QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)).normalized();
        // The pen colour is unpacked with red in the low byte, then green, then blue.
        canvas.setPen(QColor(pen.Color & 0xFF, (pen.Color >> 8) & 0xFF, (pen.Color >> 16) & 0xFF));
        canvas.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, message);
    }
    canvas.restore();
}

void BlendPictureInto(QImage &target, const QImage &picture, int left, int top, int transparency)
{
    int bpp = 0;
    const QImage::Format f = target.format();
    if (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
        f == QImage::Format_ARGB32_Premultiplied)
        bpp = 4;
    else if (f == QImage::Format_RGB888)
        bpp = 3;
    else
        return;
    // A lookup table holds floor(d*transparency/256) for every difference d from -255 to 255. For
    // example, with transparency 128, target 200 and picture 100, the result is 100 + 50 = 150.
    int16_t table[511];
    for (int d = -255; d <= 255; ++d)
        table[d + 255] = int16_t(std::floor(double(d) * transparency / 256.0));
    const QImage p = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < p.height(); ++y) {
        const int ty = top + y;
        if (ty < 0 || ty >= target.height()) continue;
        const auto *s = reinterpret_cast<const QRgb *>(p.constScanLine(y));
        uchar *row = target.scanLine(ty);
        for (int x = 0; x < p.width(); ++x) {
            const int tx = left + x;
            if (tx < 0 || tx >= target.width()) continue;
            uchar *w = row + qsizetype(tx) * bpp;
            // The picture's channels are put in target byte order: blue, green, red for 32-bit
            // formats and red, green, blue for RGB888.
            const int c[3] = {bpp == 4 ? qBlue(s[x]) : qRed(s[x]), qGreen(s[x]),
                              bpp == 4 ? qRed(s[x]) : qBlue(s[x])};
            for (int k = 0; k < 3; ++k) w[k] = uchar(c[k] + table[w[k] - c[k] + 255]);
        }
    }
}

namespace {

QRect DeviceRect(TVyGrapher &grapher, const TVyRect &r)
{
    // Corners are ordered and one is taken off the far edges, so Left 10 and Right 30 give x from
    // 10 to 29, a width of 20.
    const TRect t = grapher.WorldRectToScreen(r);
    return QRect(QPoint(std::min(t.Left, t.Right), std::min(t.Top, t.Bottom)),
                 QPoint(std::max(t.Left, t.Right) - 1, std::max(t.Top, t.Bottom) - 1));
}

QImage WithTransparentCorner(const QImage &b)
{
    QImage a = b.convertToFormat(QImage::Format_ARGB32);
    if (a.isNull()) return a;
    // The bottom-left pixel gives the key colour. Every pixel matching it in RGB, ignoring alpha,
    // becomes fully transparent.
    const QRgb corner = a.pixel(0, a.height() - 1);
    for (int y = 0; y < a.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(a.scanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if ((row[x] | 0xFF000000u) == (corner | 0xFF000000u)) row[x] = 0;
    }
    return a;
}

}  // namespace

void DrawPictureBitmap(const QImage &bitmap, TVyEntity &entity, const TVyPictureDrawStyle &style,
                       TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip,
                       const QRegion *clipRegion)
{
    const TVyRect extent = entity.Extent();
    if (!RectsOverlap2D(extent, clip) || bitmap.isNull()) return;
    canvas.save();
    QImage b = style.TransparentCorner ? WithTransparentCorner(bitmap) : bitmap;
    // A turned picture is rotated about its centre and drawn into the extent's device box. The
    // outline, mapped to the screen and intersected with any clip region, hides what falls outside
    // the turned frame.
    if (std::abs(style.Rotangle) > 1e-4 && style.Outline) {
        QImage turned;
        TPoint moved{};
        QImage source = b;
        RotateBitmap(source, turned, TPoint{source.width() / 2, source.height() / 2},
                     style.Rotangle, moved);
        if (!turned.isNull()) b = turned;
        QPolygon poly;
        const TVyMatrix m = entity.GetTransformMatrix();
        for (int i = 0; i < style.Outline->Count(); ++i) {
            const TPoint q = grapher.WorldToScreen(TransformPoint2D(style.Outline->GetPoint(i), m));
            poly << QPoint(q.X, q.Y);
        }
        QRegion region(poly, Qt::WindingFill);
        if (clipRegion) region &= *clipRegion;
        canvas.setClipRegion(region);
    }
    // Smooth scaling is turned off for the stretch and restored afterwards.
    const bool smooth = canvas.testRenderHint(QPainter::SmoothPixmapTransform);
    canvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
    QRect r;
    QRect s(0, 0, b.width(), b.height());
    bool draw = true;
    if (RectInRect2D(extent, clip)) {
        r = DeviceRect(grapher, extent);
    } else {
        const TVyRect v = IntersectRect2D(extent, clip);
        if (IsNullBox(v)) {
            draw = false;
        } else {
            // The visible device box is mapped back onto bitmap pixels. For example, with a
            // 400-pixel-wide bitmap in a 200-pixel box, a visible part starting 50 pixels in and
            // 100 wide takes source x 100 with width 200.
            r = DeviceRect(grapher, v);
            const QRect f = DeviceRect(grapher, extent);
            const QRect rr = r.translated(-f.topLeft());
            const double fx = double(b.width()) / std::max(1, f.width());
            const double fy = double(b.height()) / std::max(1, f.height());
            s = QRect(int(std::nearbyint(rr.left() * fx)), int(std::nearbyint(rr.top() * fy)),
                      int(std::nearbyint(fx * rr.width())), int(std::nearbyint(fy * rr.height())));
            // A source part that rounds to zero width or height draws nothing.
            if (s.width() == 0 || s.height() == 0) draw = false;
        }
    }
    if (draw) {
        QImage *target = entity.Bitmap(0);
        // Blending needs the entity's first bitmap and a screen target. Printers get
        // StretchDrawDIB, and everything else uses a plain drawImage.
        if (style.Transparency > 0 && !grapher.ForPrinter && target) {
            const QImage part =
                b.copy(s).scaled(r.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
            BlendPictureInto(*target, part, r.left(), r.top(), style.Transparency);
        } else if (grapher.ForPrinter) {
            StretchDrawDIB(canvas, r, b, s);
        } else {
            canvas.drawImage(r, b, s);
        }
    }
    canvas.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    canvas.restore();
}
