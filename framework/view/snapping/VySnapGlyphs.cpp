// The snap glyph pictures. Each is painted once, in a few solid colours on
// a key colour; the colour of its bottom-left pixel is the transparent
// colour, and the pictures handed out carry that as an alpha of zero.
#include <QPainter>
#include <QPainterPath>

#include <array>

#include "framework/view/snapping/VyAccuSnap.h"

namespace {

// Background colour of every blank picture. Keyed reads the key from the bottom-left pixel, so no
// drawing may touch that pixel; none of the pictures below reach it.
const QColor KeyColour(255, 0, 255);
const QColor Ink(0, 0, 128);
const QColor Fill(255, 255, 0);

// Pixels are compared in the source, not in the converted copy. Any pixel equal to the key, drawn
// ones included, becomes fully transparent.
QImage Keyed(const QImage &source)
{
    QImage out = source.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = source.pixel(0, source.height() - 1);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            if (source.pixel(x, y) == key) out.setPixel(x, y, qRgba(0, 0, 0, 0));
    return out;
}

QImage Blank(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(KeyColour);
    return img;
}

// A filled square over a crosshair whose arms span the whole 19 pixels through the centre (9,9).
QImage MakeFocused()
{
    QImage img = Blank(19, 19);
    QPainter p(&img);
    p.setPen(QPen(Ink, 1));
    p.setBrush(Fill);
    p.drawRect(3, 3, 12, 12);
    p.drawLine(9, 0, 9, 18);
    p.drawLine(0, 9, 18, 9);
    p.end();
    return Keyed(img);
}

// A smaller hollow square with no crosshair, so it reads as lighter than the focused glyph.
QImage MakeUnfocused()
{
    QImage img = Blank(19, 19);
    QPainter p(&img);
    p.setPen(QPen(Ink, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(4, 4, 10, 10);
    p.end();
    return Keyed(img);
}

// A small picture of the kind on a white tag.
QImage MakeKind(TVyOSNAPSetting kind)
{
    // A white tag with a 1-pixel margin. A kind not listed in the switch shows only the tag.
    QImage img = Blank(19, 17);
    QPainter p(&img);
    p.setPen(QPen(Ink, 1));
    p.setBrush(Qt::white);
    p.drawRect(1, 1, 16, 14);
    p.setBrush(Qt::NoBrush);
    switch (kind) {
    case osEndPoint:
        p.drawLine(3, 12, 12, 5);
        p.fillRect(11, 3, 4, 4, Ink);
        break;
    case osMidPoint:
        p.drawLine(3, 12, 15, 4);
        p.fillRect(7, 6, 4, 4, Ink);
        break;
    case osCenter:
        p.drawEllipse(4, 3, 10, 10);
        p.fillRect(8, 7, 2, 2, Ink);
        break;
    case osIntersect:
        p.drawLine(4, 3, 14, 13);
        p.drawLine(14, 3, 4, 13);
        break;
    case osPerpend:
        p.drawLine(4, 13, 14, 13);
        p.drawLine(9, 3, 9, 13);
        break;
    case osTangent:
        p.drawEllipse(5, 5, 8, 8);
        p.drawLine(3, 4, 15, 4);
        break;
    case osNearest:
        p.drawLine(4, 4, 14, 12);
        p.drawLine(4, 12, 14, 4);
        p.drawLine(4, 4, 14, 4);
        p.drawLine(4, 12, 14, 12);
        break;
    case osOrigin:
        p.drawRect(4, 4, 9, 8);
        p.fillRect(3, 11, 3, 3, Ink);
        break;
    case osParallel:
        p.drawLine(3, 12, 10, 3);
        p.drawLine(8, 13, 15, 4);
        break;
    case osKeyPoint: {
        QPainterPath path;
        path.moveTo(9, 3);
        path.lineTo(14, 8);
        path.lineTo(9, 13);
        path.lineTo(4, 8);
        path.closeSubpath();
        p.fillPath(path, Ink);
        break;
    }
    case osBisector:
        p.drawLine(3, 13, 15, 13);
        p.drawLine(3, 13, 15, 3);
        p.drawLine(3, 13, 15, 8);
        break;
    }
    p.end();
    return Keyed(img);
}

}  // namespace

// Each picture is built once, on first use. Any value other than Focused, None included, gets the
// unfocused picture.
const QImage &SnapGlyphImage(TVySnapGlyph glyph)
{
    static const QImage focused = MakeFocused();
    static const QImage unfocused = MakeUnfocused();
    return glyph == TVySnapGlyph::Focused ? focused : unfocused;
}

const QImage &SnapKindImage(TVyOSNAPSetting kind)
{
    // Kinds 0..10 are built by casting the index, so the picture order follows the enum order.
    static const std::array<QImage, OsnapSettingCount> kinds = [] {
        std::array<QImage, OsnapSettingCount> a;
        for (int i = 0; i < OsnapSettingCount; ++i) a[i] = MakeKind(TVyOSNAPSetting(i));
        return a;
    }();
    // A kind past the last is clamped to the last picture.
    return kinds[std::min<int>(kind, OsnapSettingCount - 1)];
}
