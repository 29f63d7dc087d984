// Enhanced metafiles: 32-bit records of Type, Size (bytes, a multiple of
// four) and parameters, starting with the header record.

#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/model/core/VyCodec.h"
#include "framework/model/metafile/VyMetafileBytes.h"
#include "framework/model/metafile/VyMetafileCanvas.h"
#include "framework/model/metafile/VyMetafileDib.h"
#include "framework/model/metafile/VyMetafilePlayers.h"

namespace {

// Checked right after the two header rectangles in ReadEmfFrame; any other value rejects the file.
constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"

// The 16-bit polyline kinds sit at a fixed offset from EMR_POLYBEZIER16, which Polys uses to map
// each back to its 32-bit type.
enum : uint32_t {
    EMR_HEADER = 1,
    EMR_POLYBEZIER = 2,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_POLYBEZIERTO = 5,
    EMR_POLYLINETO = 6,
    EMR_POLYPOLYLINE = 7,
    EMR_POLYPOLYGON = 8,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_SETVIEWPORTORGEX = 12,
    EMR_EOF = 14,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_MOVETOEX = 27,
    EMR_EXCLUDECLIPRECT = 29,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SETWORLDTRANSFORM = 35,
    EMR_MODIFYWORLDTRANSFORM = 36,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ROUNDRECT = 44,
    EMR_ARC = 45,
    EMR_CHORD = 46,
    EMR_PIE = 47,
    EMR_CREATEPALETTE = 49,
    EMR_LINETO = 54,
    EMR_ARCTO = 55,
    EMR_BEGINPATH = 59,
    EMR_ENDPATH = 60,
    EMR_CLOSEFIGURE = 61,
    EMR_FILLPATH = 62,
    EMR_STROKEANDFILLPATH = 63,
    EMR_STROKEPATH = 64,
    EMR_SELECTCLIPPATH = 67,
    EMR_ABORTPATH = 68,
    EMR_EXTSELECTCLIPRGN = 75,
    EMR_BITBLT = 76,
    EMR_STRETCHBLT = 77,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTA = 83,
    EMR_EXTTEXTOUTW = 84,
    EMR_POLYBEZIER16 = 85,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
    EMR_POLYBEZIERTO16 = 88,
    EMR_POLYLINETO16 = 89,
    EMR_POLYPOLYLINE16 = 90,
    EMR_POLYPOLYGON16 = 91,
    EMR_CREATEDIBPATTERNBRUSHPT = 94,
    EMR_EXTCREATEPEN = 95,
};

// Object indices with this top bit set name built-in objects, handled in Select rather than as
// table slots.
constexpr uint32_t kStockObject = 0x80000000;

// Low byte red, next green, third blue, top byte ignored: 0x00FF8000 gives red 0, green 0x80, blue
// 0xFF.
QColor ColorRef(uint32_t c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QPointF PointL(TVyMetafileBytes &r)
{
    const int32_t x = r.I32();
    const int32_t y = r.I32();
    return QPointF(x, y);
}

// Built corner to corner as stored, so not normalized; a right edge left of the left edge gives a
// negative width.
QRectF RectL(TVyMetafileBytes &r)
{
    const int32_t left = r.I32(), top = r.I32(), right = r.I32(), bottom = r.I32();
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// The bytes for all n points are checked before reserving, so a negative or oversized count from
// the file is rejected instead of allocated; a point takes 4 bytes in the 16-bit form, 8
// otherwise.
QPolygonF PointsOf(TVyMetafileBytes &r, int64_t n, bool small)
{
    if (n < 0 || !r.Has(n * (small ? 4 : 8))) ThrowMetafileCorrupted();
    QPolygonF poly;
    poly.reserve(qsizetype(n));
    for (int64_t i = 0; i < n; ++i) {
        if (small) {
            const int16_t x = r.I16();
            const int16_t y = r.I16();
            poly << QPointF(x, y);
        } else {
            poly << PointL(r);
        }
    }
    return poly;
}

// The world-transform records use this to keep the current matrix when any entry read is infinite
// or NaN.
bool FiniteTransform(const QTransform &t)
{
    return std::isfinite(t.m11()) && std::isfinite(t.m12()) && std::isfinite(t.m21()) &&
           std::isfinite(t.m22()) && std::isfinite(t.dx()) && std::isfinite(t.dy());
}

// The sub-block at Offset (from the record's start) of Count bytes, or
// null when it does not lie within the record.
const uint8_t *Block(const TVyMetafileBytes &r, uint32_t offset, uint32_t count)
{
    // Record offsets count from the type field, while r starts after the 8-byte type and size;
    // offset 76 with count 40 in a 200-byte r gives Data()+68, since 68+40 fits.
    if (offset < 8 || int64_t(offset) - 8 + int64_t(count) > r.Size()) return nullptr;
    return r.Data() + (offset - 8);
}

// Replays records one at a time onto the canvas, keeping the table of pens, brushes, fonts and
// palettes that the file creates, selects and deletes by index.
class TEmfPlayer {
public:
    // The header's handle count sizes the table, clamped to 1..65535 so a zero or oversized count
    // still gives a bounded table.
    TEmfPlayer(TVyMetafileCanvas &canvas, int handles)
        : canvas_(canvas), objects_(size_t(std::clamp(handles, 1, 65535)))
    {}
    bool Record(uint32_t type, TVyMetafileBytes &r);

private:
    void Put(uint32_t index, const TVyMfObject &o)
    {
        // Slot 0 and indices past the table are never written, so creation records naming them are
        // dropped.
        if (index > 0 && index < objects_.size()) objects_[index] = o;
    }
    void Select(uint32_t index);
    void Polys(uint32_t type, TVyMetafileBytes &r);
    void Text(uint32_t type, TVyMetafileBytes &r);
    void Blit(uint32_t type, TVyMetafileBytes &r);

    TVyMetafileCanvas &canvas_;
    std::vector<TVyMfObject> objects_;
};

void TEmfPlayer::Select(uint32_t index)
{
    TVyMfState &s = canvas_.State();
    // Stock numbers 0-5 set brushes (white through greys to black, then a style-1 one), 6-8 set
    // pens, and 10-14, 16 and 17 reset the font; 9, 15 and anything else change nothing.
    if (index & kStockObject) {
        switch (index & 0x7FFFFFFF) {
        case 0: s.Brush = {0, Qt::white, 0, {}}; break;
        case 1: s.Brush = {0, QColor(0xC0, 0xC0, 0xC0), 0, {}}; break;
        case 2: s.Brush = {0, QColor(0x80, 0x80, 0x80), 0, {}}; break;
        case 3: s.Brush = {0, QColor(0x40, 0x40, 0x40), 0, {}}; break;
        case 4: s.Brush = {0, Qt::black, 0, {}}; break;
        case 5: s.Brush = {1, Qt::white, 0, {}}; break;
        case 6: s.Pen = {0, 0, Qt::white}; break;
        case 7: s.Pen = {0, 0, Qt::black}; break;
        case 8: s.Pen = {5, 0, Qt::black}; break;
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        case 16:
        case 17: s.Font = TVyMfFont(); break;
        default: break;
        }
        return;
    }
    // An index past the table, or a slot holding a palette or an empty object, changes nothing.
    if (index >= objects_.size()) return;
    const TVyMfObject &o = objects_[index];
    switch (o.Kind) {
    case TVyMfObject::okPen: s.Pen = o.Pen; break;
    case TVyMfObject::okBrush: s.Brush = o.Brush; break;
    case TVyMfObject::okFont: s.Font = o.Font; break;
    default: break;
    }
}

void TEmfPlayer::Polys(uint32_t type, TVyMetafileBytes &r)
{
    // EMR_POLYGON16 (86) becomes 86-85+2 = 3, EMR_POLYGON; small marks the 4-byte points.
    const bool small = type >= EMR_POLYBEZIER16;
    const uint32_t base = small ? type - EMR_POLYBEZIER16 + EMR_POLYBEZIER : type;
    RectL(r);  // bounds
    if (base == EMR_POLYPOLYLINE || base == EMR_POLYPOLYGON) {
        const uint32_t parts = r.U32();
        const uint32_t total = r.U32();
        // Counts are checked against the bytes left before a vector of that size is made, so a bad
        // count cannot force a huge allocation.
        if (!r.Has(int64_t(parts) * 4)) ThrowMetafileCorrupted();
        std::vector<uint32_t> counts(parts);
        int64_t sum = 0;
        for (uint32_t &c : counts) sum += (c = r.U32());
        // Parts must add up to the stated total with all points present: counts 3 and 4 with total
        // 7 need 28 bytes in the 16-bit form, 56 otherwise.
        if (sum != total || !r.Has(sum * (small ? 4 : 8))) ThrowMetafileCorrupted();
        std::vector<QPolygonF> polys;
        polys.reserve(parts);
        for (uint32_t c : counts) polys.push_back(PointsOf(r, c, small));
        if (base == EMR_POLYPOLYGON)
            canvas_.PolyPolygon(polys);
        else
            canvas_.PolyPolyline(polys);
        return;
    }
    // Other kinds hold one count and one run of points; a polygon goes through PolyPolygon as a
    // one-part list.
    const QPolygonF pts = PointsOf(r, r.U32(), small);
    switch (base) {
    case EMR_POLYBEZIER: canvas_.PolyBezier(pts, false); break;
    case EMR_POLYBEZIERTO: canvas_.PolyBezier(pts, true); break;
    case EMR_POLYGON: canvas_.PolyPolygon({pts}); break;
    case EMR_POLYLINE: canvas_.Polyline(pts, false); break;
    case EMR_POLYLINETO: canvas_.Polyline(pts, true); break;
    default: break;
    }
}

void TEmfPlayer::Text(uint32_t type, TVyMetafileBytes &r)
{
    // Bounds, graphics mode and the two scale values are read only to reach the reference point
    // and text fields behind them.
    RectL(r);  // bounds
    r.U32();   // graphics mode
    r.F32();   // scales
    r.F32();
    const QPointF ref = PointL(r);
    const uint32_t chars = r.U32();
    const uint32_t offString = r.U32();
    const uint32_t options = r.U32();
    const QRectF rect = RectL(r);
    const uint32_t offDx = r.U32();
    const bool wide = type == EMR_EXTTEXTOUTW;
    // The cap of 2^20 characters keeps chars*2 and chars*4 inside 32 bits, so the sizes given to
    // Block cannot wrap.
    if (chars > (1u << 20)) ThrowMetafileCorrupted();
    const uint8_t *str = Block(r, offString, chars * (wide ? 2 : 1));
    if (!str) ThrowMetafileCorrupted();
    std::vector<int32_t> dxUnits;
    // A missing or out-of-record advance array is no error: dxUnits stays empty and no advances
    // reach the canvas.
    if (offDx != 0)
        if (const uint8_t *d = Block(r, offDx, chars * 4)) {
            TVyMetafileBytes dr(d, int64_t(chars) * 4);
            for (uint32_t i = 0; i < chars; ++i) dxUnits.push_back(dr.I32());
        }
    QString text;
    std::vector<double> dx;
    // Wide text is read as little-endian 16-bit units, one QChar each, with unit i's advance
    // beside it.
    if (wide) {
        for (uint32_t i = 0; i < chars; ++i) {
            text += QChar(char16_t(str[2 * i] | str[2 * i + 1] << 8));
            if (!dxUnits.empty()) dx.push_back(dxUnits[i]);
        }
    } else {
        const QByteArray bytes(reinterpret_cast<const char *>(str), qsizetype(chars));
        uint32_t i = 0;
        // A byte in 0x81..0xFE that is not the last starts a two-byte character; the pair's
        // advances are summed onto its first decoded character, zero on any further ones. Bytes
        // 0x41,0xB0,0xA1 with advances 10,12,12 give 10, then 24 for the pair.
        while (i < chars) {
            const uint8_t b = str[i];
            const uint32_t len = (b >= 0x81 && b <= 0xFE && i + 1 < chars) ? 2 : 1;
            const QString one = Cp949ToString(bytes.mid(i, len));
            double a = 0;
            if (!dxUnits.empty())
                for (uint32_t k = i; k < i + len; ++k) a += dxUnits[k];
            for (qsizetype k = 0; k < one.size(); ++k) {
                text += one[k];
                if (!dxUnits.empty()) dx.push_back(k == 0 ? a : 0);
            }
            i += len;
        }
    }
    // The record's rectangle is passed only when options has a bit of mask 6 set; otherwise the
    // canvas gets null.
    canvas_.Text(ref, text, dx, options, (options & 6) ? &rect : nullptr);
}

void TEmfPlayer::Blit(uint32_t type, TVyMetafileBytes &r)
{
    RectL(r);  // bounds
    QRectF dest, source;
    uint32_t rop, offBmi, cbBmi, offBits, cbBits;
    bool bottomUpCheck = true;
    // StretchDIBits stores source rectangle and bitmap fields before the raster operation and
    // destination size; BitBlt and StretchBlt give destination size and operation first, and only
    // StretchBlt a source size.
    if (type == EMR_STRETCHDIBITS) {
        const QPointF d = PointL(r);
        const int32_t xSrc = r.I32(), ySrc = r.I32(), cxSrc = r.I32(), cySrc = r.I32();
        offBmi = r.U32();
        cbBmi = r.U32();
        offBits = r.U32();
        cbBits = r.U32();
        r.U32();  // usage
        rop = r.U32();
        const int32_t cxDest = r.I32(), cyDest = r.I32();
        dest = QRectF(d.x(), d.y(), cxDest, cyDest);
        source = QRectF(xSrc, ySrc, cxSrc, cySrc);
    } else {
        const QPointF d = PointL(r);
        const int32_t cxDest = r.I32(), cyDest = r.I32();
        rop = r.U32();
        const QPointF s = PointL(r);
        r.Skip(24);  // source transform
        r.U32();     // background colour
        r.U32();     // usage
        offBmi = r.U32();
        cbBmi = r.U32();
        offBits = r.U32();
        cbBits = r.U32();
        // BitBlt does not scale, so its source size defaults to the destination size.
        int32_t cxSrc = cxDest, cySrc = cyDest;
        if (type == EMR_STRETCHBLT) {
            cxSrc = r.I32();
            cySrc = r.I32();
        }
        dest = QRectF(d.x(), d.y(), cxDest, cyDest);
        source = QRectF(s.x(), s.y(), cxSrc, cySrc);
        bottomUpCheck = false;  // the source rectangle is in the bitmap's own rows
        // Without bitmap info the record paints with the raster operation alone.
        if (cbBmi == 0) {
            canvas_.PatBlt(dest, rop);
            return;
        }
    }
    const uint8_t *bmi = Block(r, offBmi, cbBmi);
    const uint8_t *bits = Block(r, offBits, cbBits);
    // Header and pixels must both lie inside the record; a DIB that fails to decode only skips the
    // drawing.
    if (!bmi || !bits) ThrowMetafileCorrupted();
    const QImage image = VyDecodeDib(bmi, cbBmi, bits, cbBits);
    if (image.isNull()) return;
    // For StretchDIBits a bottom-up DIB has its source rectangle mirrored vertically: image height
    // 100, top 10, height 20 moves top to 70. A header of 40 bytes or more decides by the sign of
    // its height; a shorter one counts as bottom-up.
    if (bottomUpCheck && cbBmi >= 12) {
        TVyMetafileBytes h(bmi, cbBmi);
        bool bottomUp = true;
        if (h.U32() >= 40) {
            h.U32();
            bottomUp = h.I32() > 0;
        }
        if (bottomUp) source.moveTop(image.height() - source.top() - source.height());
    }
    canvas_.Bitmap(dest, image, source, rop);
}

// Answers false only for the end-of-file record, which stops playback; every other type, known or
// not, answers true.
bool TEmfPlayer::Record(uint32_t type, TVyMetafileBytes &r)
{
    TVyMfState &s = canvas_.State();
    switch (type) {
    case EMR_EOF: return false;
    case EMR_HEADER: break;
    case EMR_POLYBEZIER:
    case EMR_POLYGON:
    case EMR_POLYLINE:
    case EMR_POLYBEZIERTO:
    case EMR_POLYLINETO:
    case EMR_POLYPOLYLINE:
    case EMR_POLYPOLYGON:
    case EMR_POLYBEZIER16:
    case EMR_POLYGON16:
    case EMR_POLYLINE16:
    case EMR_POLYBEZIERTO16:
    case EMR_POLYLINETO16:
    case EMR_POLYPOLYLINE16:
    case EMR_POLYPOLYGON16: Polys(type, r); break;
    case EMR_SETWINDOWEXTEX: s.WindowExt = PointL(r); break;
    case EMR_SETWINDOWORGEX: s.WindowOrg = PointL(r); break;
    case EMR_SETVIEWPORTEXTEX: s.ViewportExt = PointL(r); break;
    case EMR_SETVIEWPORTORGEX: s.ViewportOrg = PointL(r); break;
    case EMR_SETMAPMODE: s.MapMode = int(r.U32()); break;
    case EMR_SETBKMODE: s.BkMode = int(r.U32()); break;
    case EMR_SETPOLYFILLMODE: s.PolyFillMode = int(r.U32()); break;
    case EMR_SETTEXTALIGN: s.TextAlign = r.U32(); break;
    case EMR_SETTEXTCOLOR: s.TextColor = ColorRef(r.U32()); break;
    case EMR_SETBKCOLOR: s.BkColor = ColorRef(r.U32()); break;
    case EMR_MOVETOEX: canvas_.MoveTo(PointL(r)); break;
    case EMR_LINETO: canvas_.LineTo(PointL(r)); break;
    case EMR_EXCLUDECLIPRECT: canvas_.ExcludeClipRect(RectL(r)); break;
    case EMR_INTERSECTCLIPRECT: canvas_.IntersectClipRect(RectL(r)); break;
    case EMR_SAVEDC: canvas_.SaveDC(); break;
    case EMR_RESTOREDC: canvas_.RestoreDC(r.I32()); break;
    // SetWorldTransform always replaces the matrix (mode 4); ModifyWorldTransform reads a mode: 1
    // resets to identity, 2 applies the new matrix before the current one, 3 after it, others do
    // nothing.
    case EMR_SETWORLDTRANSFORM:
    case EMR_MODIFYWORLDTRANSFORM: {
        const float m11 = r.F32(), m12 = r.F32(), m21 = r.F32(), m22 = r.F32(), dx = r.F32(),
                    dy = r.F32();
        const QTransform x(m11, m12, m21, m22, dx, dy);
        const uint32_t mode = type == EMR_SETWORLDTRANSFORM ? 4 : r.U32();
        if (!FiniteTransform(x)) break;
        switch (mode) {
        case 1: s.World = QTransform(); break;
        case 2: s.World = x * s.World; break;
        case 3: s.World = s.World * x; break;
        case 4: s.World = x; break;
        default: break;
        }
        break;
    }
    case EMR_SELECTOBJECT: Select(r.U32()); break;
    case EMR_DELETEOBJECT: {
        const uint32_t i = r.U32();
        // A deleted slot makes later selects of that index change nothing; stock indices lie past
        // the table and are ignored.
        if (i < objects_.size()) objects_[i] = TVyMfObject();
        break;
    }
    case EMR_CREATEPEN: {
        const uint32_t i = r.U32();
        TVyMfObject o;
        o.Kind = TVyMfObject::okPen;
        o.Pen.Style = r.U32();
        // The width is the x of a stored point; the y after it is skipped.
        o.Pen.Width = r.I32();
        r.I32();
        o.Pen.Color = ColorRef(r.U32());
        Put(i, o);
        break;
    }
    case EMR_EXTCREATEPEN: {
        const uint32_t i = r.U32();
        r.Skip(16);  // the brush bitmap's offsets and sizes
        TVyMfObject o;
        o.Kind = TVyMfObject::okPen;
        o.Pen.Style = r.U32();
        o.Pen.Width = r.U32();
        const uint32_t brushStyle = r.U32();
        o.Pen.Color = ColorRef(r.U32());
        if (brushStyle == 1) o.Pen.Style = (o.Pen.Style & ~0x0Fu) | 5;
        // Cosmetic pens are one pixel wide whatever their width says.
        if (!(o.Pen.Style & 0x00010000)) o.Pen.Width = 0;
        Put(i, o);
        break;
    }
    case EMR_CREATEBRUSHINDIRECT: {
        const uint32_t i = r.U32();
        TVyMfObject o;
        o.Kind = TVyMfObject::okBrush;
        o.Brush.Style = r.U32();
        o.Brush.Color = ColorRef(r.U32());
        o.Brush.Hatch = r.U32();
        // Styles other than 0 and 2 collapse to 1, so brushes reach the canvas only as 0, 1, 2 or
        // the pattern style 6.
        if (o.Brush.Style != 0 && o.Brush.Style != 2) o.Brush.Style = 1;
        Put(i, o);
        break;
    }
    case EMR_CREATEDIBPATTERNBRUSHPT: {
        const uint32_t i = r.U32();
        r.U32();  // usage
        const uint32_t offBmi = r.U32(), cbBmi = r.U32(), offBits = r.U32(), cbBits = r.U32();
        TVyMfObject o;
        o.Kind = TVyMfObject::okBrush;
        o.Brush.Style = 6;
        const uint8_t *bmi = Block(r, offBmi, cbBmi);
        const uint8_t *bits = Block(r, offBits, cbBits);
        // With either block outside the record the brush is still stored, style 6 but no pattern
        // image.
        if (bmi && bits) o.Brush.Pattern = VyDecodeDib(bmi, cbBmi, bits, cbBits);
        Put(i, o);
        break;
    }
    // Select ignores palette slots; this only replaces whatever the index held.
    case EMR_CREATEPALETTE: {
        TVyMfObject o;
        o.Kind = TVyMfObject::okPalette;
        Put(r.U32(), o);
        break;
    }
    case EMR_EXTCREATEFONTINDIRECTW: {
        const uint32_t i = r.U32();
        TVyMfObject o;
        o.Kind = TVyMfObject::okFont;
        o.Font.Height = r.I32();
        r.I32();  // width
        o.Font.Escapement = r.I32();
        r.I32();  // orientation
        o.Font.Weight = r.I32();
        o.Font.Italic = r.U8() != 0;
        o.Font.Underline = r.U8() != 0;
        o.Font.StrikeOut = r.U8() != 0;
        r.Skip(5);
        // At most 32 UTF-16 units, stopping at a zero unit or the record's end.
        for (int k = 0; k < 32 && r.Has(2); ++k) {
            const char16_t c = r.U16();
            if (c == 0) break;
            o.Font.Face += QChar(c);
        }
        Put(i, o);
        break;
    }
    case EMR_ELLIPSE: canvas_.Ellipse(RectL(r)); break;
    case EMR_RECTANGLE: canvas_.Rectangle(RectL(r)); break;
    case EMR_ROUNDRECT: {
        const QRectF box = RectL(r);
        const QPointF corner = PointL(r);
        canvas_.RoundRect(box, QSizeF(corner.x(), corner.y()));
        break;
    }
    case EMR_ARC:
    case EMR_CHORD:
    case EMR_PIE: {
        const QRectF box = RectL(r);
        const QPointF start = PointL(r), end = PointL(r);
        canvas_.Arc(box, start, end,
                    type == EMR_ARC   ? TVyMetafileCanvas::akArc
                    : type == EMR_PIE ? TVyMetafileCanvas::akPie
                                      : TVyMetafileCanvas::akChord);
        break;
    }
    case EMR_BEGINPATH: canvas_.BeginPath(); break;
    case EMR_ENDPATH: canvas_.EndPath(); break;
    case EMR_CLOSEFIGURE: canvas_.CloseFigure(); break;
    case EMR_ABORTPATH: canvas_.AbortPath(); break;
    case EMR_FILLPATH: canvas_.FillPath(); break;
    case EMR_STROKEPATH: canvas_.StrokePath(); break;
    case EMR_STROKEANDFILLPATH: canvas_.StrokeAndFillPath(); break;
    case EMR_SELECTCLIPPATH: canvas_.SelectClipPath(int(r.U32())); break;
    case EMR_EXTSELECTCLIPRGN: {
        const uint32_t cb = r.U32();
        const int mode = int(r.U32());
        // Without region data only mode 5 matters, resetting the clip; other modes are ignored.
        if (cb == 0) {
            if (mode == 5) canvas_.ResetClip();
            break;
        }
        // The region block needs its 32-byte header: header size, type, rectangle count, then 20
        // bytes of data size and bounds.
        if (!r.Has(cb) || cb < 32) ThrowMetafileCorrupted();
        TVyMetafileBytes rgn(r.Take(cb), cb);
        rgn.U32();  // header size
        rgn.U32();  // type
        const uint32_t count = rgn.U32();
        rgn.Skip(20);  // data size, bounds
        // Each rectangle takes 16 bytes; all are normalized, united in one path and simplified
        // before combining with the clip.
        if (!rgn.Has(int64_t(count) * 16)) ThrowMetafileCorrupted();
        QPainterPath region;
        for (uint32_t k = 0; k < count; ++k) region.addRect(RectL(rgn).normalized());
        region = region.simplified();
        canvas_.CombineClip(region, mode);
        break;
    }
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW: Text(type, r); break;
    case EMR_BITBLT:
    case EMR_STRETCHBLT:
    case EMR_STRETCHDIBITS: Blit(type, r); break;
    default: break;  // records a map picture does not need are skipped
    }
    return true;
}

}  // namespace

// Checks the header record and fills the frame: handle count, pixels per millimetre of the
// reference device and the picture's device rectangle.
bool ReadEmfFrame(const uint8_t *data, int64_t size, TVyMetafileFrame &f)
{
    try {
        TVyMetafileBytes r(data, size);
        if (r.U32() != EMR_HEADER) return false;
        const uint32_t headerSize = r.U32();
        const QRectF bounds = RectL(r);
        const QRectF frame = RectL(r);  // 0.01 mm
        if (r.U32() != kEmfSignature) return false;
        r.U32();  // version
        r.U32();  // bytes
        r.U32();  // records
        f.ObjectCount = r.U16();
        r.U16();
        r.Skip(12);  // description, palette entries
        const int32_t devX = r.I32(), devY = r.I32(), mmX = r.I32(), mmY = r.I32();
        if (headerSize < 88 || headerSize % 4 || headerSize > size) return false;
        // When any device or millimetre size is not positive, the frame's existing
        // pixels-per-millimetre values stay.
        if (devX > 0 && devY > 0 && mmX > 0 && mmY > 0) {
            f.PxPerMmX = double(devX) / mmX;
            f.PxPerMmY = double(devY) / mmY;
        }
        f.RecordsStart = 0;  // the header is a record too
        // The frame (inclusive, 0.01 mm) on the reference device.
        QRectF device(QPointF(frame.left() * f.PxPerMmX / 100, frame.top() * f.PxPerMmY / 100),
                      QPointF((frame.right() + 1) * f.PxPerMmX / 100,
                              (frame.bottom() + 1) * f.PxPerMmY / 100));
        // A frame smaller than a thousandth of a pixel (or none) gives way to
        // the bounds.
        if (!(device.width() >= 1e-3 && device.height() >= 1e-3))
            device = QRectF(bounds.topLeft(), bounds.bottomRight() + QPointF(1, 1));
        // Degenerate bounds reject the file. A frame 0..9999 at 4 px/mm spans 0 to (9999+1)*4/100
        // = 400 pixels.
        if (!(device.width() >= 1e-3 && device.height() >= 1e-3)) return false;
        f.DeviceBounds = device;
        return true;
    } catch (const EVyError &) {
        return false;
    }
}

// Walks records from RecordsStart, giving each one's parameters to the player as a bounded reader,
// until the end-of-file record or fewer than 8 bytes remain; errors are not caught here.
void PlayEmfRecords(const uint8_t *data, int64_t size, const TVyMetafileFrame &f,
                    TVyMetafileCanvas &canvas)
{
    TEmfPlayer player(canvas, f.ObjectCount);
    TVyMetafileBytes file(data, size);
    file.Seek(f.RecordsStart);
    while (file.Remaining() >= 8) {
        const int64_t start = file.Position();
        const uint32_t type = file.U32();
        const uint32_t bytes = file.U32();
        // A size below 8 would let the sub-reader get a negative length or leave the walk seeking
        // back to start forever; size 8 is a record with no parameters.
        if (bytes < 8 || bytes % 4 || int64_t(bytes) > size - start) ThrowMetafileCorrupted();
        TVyMetafileBytes r(data + start + 8, int64_t(bytes) - 8);
        if (!player.Record(type, r)) return;
        // Seeking by the stored size skips whatever a handler left unread and every ignored
        // record.
        file.Seek(start + bytes);
    }
}
