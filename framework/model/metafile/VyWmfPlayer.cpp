// Windows metafiles (with or without the placeable header): 16-bit records
// of RecordSize (words), RecordFunction and parameters, the parameters of
// a call stored last first.

#include <QPolygonF>

#include <algorithm>
#include <vector>

#include "framework/model/core/VyCodec.h"
#include "framework/model/metafile/VyMetafileBytes.h"
#include "framework/model/metafile/VyMetafileCanvas.h"
#include "framework/model/metafile/VyMetafileDib.h"
#include "framework/model/metafile/VyMetafilePlayers.h"

namespace {

// The first 32-bit value of a file that has the placeable header; ReadWmfFrame compares against it
// and otherwise rewinds to offset 0.
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;

// Record function numbers. Blit relies on the high byte giving the parameter word count of the
// form without a bitmap, e.g. DIBBITBLT 0x0940 has 9 parameter words.
enum : uint16_t {
    META_EOF = 0x0000,
    META_REALIZEPALETTE = 0x0035,
    META_SETPALENTRIES = 0x0037,
    META_CREATEPALETTE = 0x00F7,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SETROP2 = 0x0104,
    META_SETRELABS = 0x0105,
    META_SETPOLYFILLMODE = 0x0106,
    META_SETSTRETCHBLTMODE = 0x0107,
    META_SETTEXTCHAREXTRA = 0x0108,
    META_RESTOREDC = 0x0127,
    META_SELECTCLIPREGION = 0x012C,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DIBCREATEPATTERNBRUSH = 0x0142,
    META_DELETEOBJECT = 0x01F0,
    META_CREATEPATTERNBRUSH = 0x01F9,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_SETVIEWPORTORG = 0x020D,
    META_SETVIEWPORTEXT = 0x020E,
    META_OFFSETWINDOWORG = 0x020F,
    META_OFFSETVIEWPORTORG = 0x0211,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_SELECTPALETTE = 0x0234,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_SCALEWINDOWEXT = 0x0410,
    META_SCALEVIEWPORTEXT = 0x0412,
    META_EXCLUDECLIPRECT = 0x0415,
    META_INTERSECTCLIPRECT = 0x0416,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_SAVEDC = 0x001E,
    META_TEXTOUT = 0x0521,
    META_POLYPOLYGON = 0x0538,
    META_ROUNDRECT = 0x061C,
    META_PATBLT = 0x061D,
    META_CREATEREGION = 0x06FF,
    META_ARC = 0x0817,
    META_PIE = 0x081A,
    META_CHORD = 0x0830,
    META_DIBBITBLT = 0x0940,
    META_EXTTEXTOUT = 0x0A32,
    META_DIBSTRETCHBLT = 0x0B41,
    META_STRETCHDIB = 0x0F43,
};

// The low byte is red, the next green and the next blue; the top byte is dropped. For example,
// 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
QColor ColorRef(uint32_t c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Reads y before x because a call's parameters are stored last first.
QPointF PointYX(TVyMetafileBytes &r)
{
    const int16_t y = r.I16();
    const int16_t x = r.I16();
    return QPointF(x, y);
}

// Bottom, Right, Top, Left.
QRectF RectBRTL(TVyMetafileBytes &r)
{
    // The corners are kept as stored, so a right less than left gives a negative width rather than
    // a swapped rectangle.
    const int16_t bottom = r.I16(), right = r.I16(), top = r.I16(), left = r.I16();
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// Reads n pairs with x first, unlike PointYX. A negative n, or fewer than 4n bytes left, throws
// before any point is read.
QPolygonF Points(TVyMetafileBytes &r, int64_t n)
{
    if (n < 0 || !r.Has(n * 4)) ThrowMetafileCorrupted();
    QPolygonF poly;
    poly.reserve(qsizetype(n));
    for (int64_t i = 0; i < n; ++i) {
        const int16_t x = r.I16();
        const int16_t y = r.I16();
        poly << QPointF(x, y);
    }
    return poly;
}

// CP949 bytes split into characters, with one advance per character (the
// sum of its bytes' advances).
void DecodeText(const QByteArray &bytes, const std::vector<int16_t> &dxBytes, QString &text,
                std::vector<double> &dx)
{
    text.clear();
    dx.clear();
    const bool haveDx = !dxBytes.empty();
    qsizetype i = 0;
    while (i < bytes.size()) {
        const uint8_t b = uint8_t(bytes[i]);
        // A lead byte in 0x81..0xFE with a byte after it makes a two-byte character; a lead byte
        // that is the last byte is taken alone.
        const qsizetype len = (b >= 0x81 && b <= 0xFE && i + 1 < bytes.size()) ? 2 : 1;
        const QString one = Cp949ToString(bytes.mid(i, len));
        double a = 0;
        // The advance is the sum of the dx entries at the character's byte positions, and entries
        // past the end of dxBytes add nothing. For example, a two-byte character followed by one
        // single byte, with dx [10, 0, 6], gets advances 10 and 6.
        if (haveDx)
            for (qsizetype k = i; k < i + len && size_t(k) < dxBytes.size(); ++k)
                a += dxBytes[size_t(k)];
        // When the bytes decode to more than one QChar, the advance goes on the first and zero on
        // the rest, so dx keeps one entry per QChar of text.
        for (qsizetype k = 0; k < one.size(); ++k) {
            text += one[k];
            if (haveDx) dx.push_back(k == 0 ? a : 0);
        }
        i += len;
    }
}

// Keeps the object table that records create, select and delete by index. Drawing records go to
// the canvas, whose State() holds the current pen, brush, font and mapping.
class TWmfPlayer {
public:
    // The table starts with as many empty slots as the header's object count, clamped to 0..65535.
    TWmfPlayer(TVyMetafileCanvas &canvas, int objectCount)
        : canvas_(canvas), objects_(size_t(std::clamp(objectCount, 0, 65535)))
    {}

    // False at the end-of-file record.
    bool Record(uint16_t fn, TVyMetafileBytes &r, uint32_t recordWords);

private:
    // Fills the lowest empty slot, so later SELECTOBJECT and DELETEOBJECT indexes refer to the
    // lowest free slot at creation time. With no free slot the table grows up to 65535 entries;
    // past that the object is dropped.
    void Create(const TVyMfObject &object)
    {
        for (TVyMfObject &slot : objects_)
            if (slot.Kind == TVyMfObject::okNone) {
                slot = object;
                return;
            }
        if (objects_.size() < 65535) objects_.push_back(object);
    }
    // Out-of-range indexes are ignored, and selecting a palette, empty or other slot changes
    // nothing. The object is assigned into the state, so deleting its slot later leaves the
    // selection in place.
    void Select(uint16_t index)
    {
        if (index >= objects_.size()) return;
        const TVyMfObject &o = objects_[index];
        TVyMfState &s = canvas_.State();
        switch (o.Kind) {
        case TVyMfObject::okPen: s.Pen = o.Pen; break;
        case TVyMfObject::okBrush: s.Brush = o.Brush; break;
        case TVyMfObject::okFont: s.Font = o.Font; break;
        default: break;
        }
    }
    void Text(TVyMetafileBytes &r, bool extended);
    void Blit(uint16_t fn, TVyMetafileBytes &r, uint32_t recordWords);

    TVyMetafileCanvas &canvas_;
    std::vector<TVyMfObject> objects_;
};

// EXTTEXTOUT stores point, length, options, an optional rectangle, then the string and per-byte
// dx. TEXTOUT stores length, string, then the point.
void TWmfPlayer::Text(TVyMetafileBytes &r, bool extended)
{
    QPointF at;
    int16_t len;
    uint16_t options = 0;
    QRectF rect;
    if (extended) {
        at = PointYX(r);
        len = r.I16();
        options = r.U16();
        // If either bit of 6 is set, a rectangle follows as left, top, right, bottom, which is the
        // reverse of RectBRTL's order.
        if (options & 6) {
            const int16_t left = r.I16(), top = r.I16(), right = r.I16(), bottom = r.I16();
            rect = QRectF(QPointF(left, top), QPointF(right, bottom));
        }
    } else {
        len = r.I16();
    }
    if (len < 0) ThrowMetafileCorrupted();
    const QByteArray bytes(reinterpret_cast<const char *>(r.Take(len)), len);
    // Strings are padded to a whole word, so an odd length skips one pad byte before the fields
    // that follow.
    if (len % 2 && r.Has(1)) r.Skip(1);
    std::vector<int16_t> dxBytes;
    if (extended) {
        // dx is read only when a full set of len values remains; otherwise the text goes out
        // without per-character advances.
        if (r.Has(int64_t(len) * 2))
            for (int i = 0; i < len; ++i) dxBytes.push_back(r.I16());
    } else {
        at = PointYX(r);
    }
    QString text;
    std::vector<double> dx;
    DecodeText(bytes, dxBytes, text, dx);
    // The rectangle is passed only when those same option bits asked for it.
    canvas_.Text(at, text, dx, options, (options & 6) ? &rect : nullptr);
}

void TWmfPlayer::Blit(uint16_t fn, TVyMetafileBytes &r, uint32_t recordWords)
{
    const uint32_t rop = r.U32();
    // A record whose word count equals the fixed size (high byte of fn plus the 3 header words)
    // carries no bitmap. For example, DIBBITBLT without a bitmap is 9 + 3 = 12 words.
    const bool withBitmap = recordWords != uint32_t(fn >> 8) + 3;
    if (fn == META_STRETCHDIB) r.U16();  // colour usage
    int16_t srcH = 0, srcW = 0, ySrc, xSrc, destH, destW, yDst, xDst;
    // DIBBITBLT has no source size, so the source takes the destination size. Its bitmap-less form
    // has a reserved word before that size.
    if (fn == META_DIBBITBLT) {
        ySrc = r.I16();
        xSrc = r.I16();
        if (!withBitmap) r.I16();  // reserved
        destH = r.I16();
        destW = r.I16();
        srcH = destH;
        srcW = destW;
    } else {
        srcH = r.I16();
        srcW = r.I16();
        ySrc = r.I16();
        xSrc = r.I16();
        if (!withBitmap && fn == META_DIBSTRETCHBLT) r.I16();  // reserved
        destH = r.I16();
        destW = r.I16();
    }
    yDst = r.I16();
    xDst = r.I16();
    const QRectF dest(xDst, yDst, destW, destH);
    // Without a bitmap the record only fills dest with the raster operation. STRETCHDIB always
    // continues, since its bitmap is the rest of the record.
    if (!withBitmap && fn != META_STRETCHDIB) {
        canvas_.PatBlt(dest, rop);
        return;
    }
    // Everything after the fixed fields is the packed DIB. An image that fails to decode draws
    // nothing.
    const int64_t n = r.Remaining();
    const uint8_t *dib = r.Take(n);
    const QImage image = VyDecodePackedDib(dib, n);
    if (image.isNull()) return;
    // The source rectangle counts rows from the bottom of a bottom-up bitmap.
    bool bottomUp = true;
    // For a header of 40 bytes or more, reads the signed height, where positive means bottom-up.
    // Shorter headers keep the bottom-up default.
    if (n >= 12) {
        TVyMetafileBytes h(dib, n);
        if (h.U32() >= 40) {
            h.U32();
            bottomUp = h.I32() > 0;
        }
    }
    // Converts a source y counted from the DIB's bottom row into QImage's top-down rows. For
    // example, height 100, ySrc 10 and srcH 20 give sy 70.
    double sy = ySrc;
    if (bottomUp) sy = image.height() - ySrc - srcH;
    canvas_.Bitmap(dest, image, QRectF(xSrc, sy, srcW, srcH), rop);
}

// r covers only this record's parameters, because PlayWmfRecords builds a reader per record.
// Returns false only for the end-of-file record.
bool TWmfPlayer::Record(uint16_t fn, TVyMetafileBytes &r, uint32_t recordWords)
{
    TVyMfState &s = canvas_.State();
    switch (fn) {
    case META_EOF: return false;
    case META_SAVEDC: canvas_.SaveDC(); break;
    case META_RESTOREDC: canvas_.RestoreDC(r.I16()); break;
    case META_SETMAPMODE: s.MapMode = r.U16(); break;
    case META_SETWINDOWORG: s.WindowOrg = PointYX(r); break;
    case META_SETWINDOWEXT: s.WindowExt = PointYX(r); break;
    case META_SETVIEWPORTORG: s.ViewportOrg = PointYX(r); break;
    case META_SETVIEWPORTEXT: s.ViewportExt = PointYX(r); break;
    case META_OFFSETWINDOWORG: s.WindowOrg += PointYX(r); break;
    case META_OFFSETVIEWPORTORG: s.ViewportOrg += PointYX(r); break;
    // Parameters come last first: y denominator, y numerator, x denominator, x numerator. A zero
    // denominator leaves the extent unchanged. For example, an x extent of 1000 with numerator 1
    // and denominator 2 becomes 500.
    case META_SCALEWINDOWEXT:
    case META_SCALEVIEWPORTEXT: {
        const int16_t yDen = r.I16(), yNum = r.I16(), xDen = r.I16(), xNum = r.I16();
        if (yDen == 0 || xDen == 0) break;
        QPointF &ext = fn == META_SCALEWINDOWEXT ? s.WindowExt : s.ViewportExt;
        ext = QPointF(ext.x() * xNum / xDen, ext.y() * yNum / yDen);
        break;
    }
    case META_SETBKCOLOR: s.BkColor = ColorRef(r.U32()); break;
    case META_SETTEXTCOLOR: s.TextColor = ColorRef(r.U32()); break;
    case META_SETBKMODE: s.BkMode = r.U16(); break;
    case META_SETTEXTALIGN: s.TextAlign = r.U16(); break;
    case META_SETPOLYFILLMODE: s.PolyFillMode = r.U16(); break;
    case META_MOVETO: canvas_.MoveTo(PointYX(r)); break;
    case META_LINETO: canvas_.LineTo(PointYX(r)); break;
    case META_POLYLINE:
    case META_POLYGON: {
        const QPolygonF pts = Points(r, r.I16());
        if (fn == META_POLYLINE)
            canvas_.Polyline(pts, false);
        else
            canvas_.PolyPolygon({pts});
        break;
    }
    // A polygon count, then every point count, then all points. The count list is bounds-checked
    // before the sizes vector is made.
    case META_POLYPOLYGON: {
        const uint16_t count = r.U16();
        if (!r.Has(int64_t(count) * 2)) ThrowMetafileCorrupted();
        std::vector<uint16_t> sizes(count);
        for (uint16_t &n : sizes) n = r.U16();
        std::vector<QPolygonF> polys;
        for (uint16_t n : sizes) polys.push_back(Points(r, n));
        canvas_.PolyPolygon(polys);
        break;
    }
    case META_RECTANGLE: canvas_.Rectangle(RectBRTL(r)); break;
    case META_ELLIPSE: canvas_.Ellipse(RectBRTL(r)); break;
    // Corner height and width come before the rectangle, because parameters run last first.
    case META_ROUNDRECT: {
        const int16_t h = r.I16(), w = r.I16();
        canvas_.RoundRect(RectBRTL(r), QSizeF(w, h));
        break;
    }
    case META_ARC:
    case META_PIE:
    case META_CHORD: {
        // End point, then start point, then the box; all three kinds share one canvas call, with
        // the kind chosen by fn.
        const QPointF end = PointYX(r), start = PointYX(r);
        const QRectF box = RectBRTL(r);
        canvas_.Arc(box, start, end,
                    fn == META_ARC   ? TVyMetafileCanvas::akArc
                    : fn == META_PIE ? TVyMetafileCanvas::akPie
                                     : TVyMetafileCanvas::akChord);
        break;
    }
    case META_TEXTOUT: Text(r, false); break;
    case META_EXTTEXTOUT: Text(r, true); break;
    case META_INTERSECTCLIPRECT: canvas_.IntersectClipRect(RectBRTL(r)); break;
    case META_EXCLUDECLIPRECT: canvas_.ExcludeClipRect(RectBRTL(r)); break;
    case META_CREATEPENINDIRECT: {
        TVyMfObject o;
        o.Kind = TVyMfObject::okPen;
        o.Pen.Style = r.U16();
        o.Pen.Width = r.I16();
        // The second width word is read and discarded; only the first becomes the pen width.
        r.I16();
        o.Pen.Color = ColorRef(r.U32());
        Create(o);
        break;
    }
    case META_CREATEBRUSHINDIRECT: {
        TVyMfObject o;
        o.Kind = TVyMfObject::okBrush;
        o.Brush.Style = r.U16();
        o.Brush.Color = ColorRef(r.U32());
        o.Brush.Hatch = r.U16();
        // Any style other than 0 and 2 is stored as 1, so from this record the canvas sees only
        // those three values.
        if (o.Brush.Style != 0 && o.Brush.Style != 2) o.Brush.Style = 1;
        Create(o);
        break;
    }
    case META_DIBCREATEPATTERNBRUSH: {
        TVyMfObject o;
        o.Kind = TVyMfObject::okBrush;
        // Style 5 marks a DIB pattern brush. The stored style and colour-usage words are skipped,
        // and the DIB is whatever remains of the record.
        o.Brush.Style = 5;
        r.U16();  // style
        r.U16();  // colour usage
        const int64_t n = r.Remaining();
        o.Brush.Pattern = VyDecodePackedDib(r.Take(n), n);
        Create(o);
        break;
    }
    case META_CREATEFONTINDIRECT: {
        TVyMfObject o;
        o.Kind = TVyMfObject::okFont;
        o.Font.Height = r.I16();
        r.I16();  // width
        o.Font.Escapement = r.I16();
        r.I16();  // orientation
        o.Font.Weight = r.I16();
        o.Font.Italic = r.U8() != 0;
        o.Font.Underline = r.U8() != 0;
        o.Font.StrikeOut = r.U8() != 0;
        r.Skip(5);  // character set, precisions, quality, pitch
        // The face name takes at most 32 bytes and ends at the first NUL; a name with no NUL keeps
        // every byte read.
        const int64_t n = std::min<int64_t>(r.Remaining(), 32);
        QByteArray face(reinterpret_cast<const char *>(r.Take(n)), qsizetype(n));
        const qsizetype nul = face.indexOf('\0');
        if (nul >= 0) face.truncate(nul);
        o.Font.Face = Cp949ToString(face);
        Create(o);
        break;
    }
    // Objects the player cannot use still take a slot, so the indexes of later objects line up
    // with the file's.
    case META_CREATEPALETTE:
    case META_CREATEPATTERNBRUSH:
    case META_CREATEREGION: {
        TVyMfObject o;
        o.Kind = fn == META_CREATEPALETTE ? TVyMfObject::okPalette : TVyMfObject::okOther;
        Create(o);
        break;
    }
    case META_SELECTOBJECT: Select(r.U16()); break;
    case META_DELETEOBJECT: {
        const uint16_t i = r.U16();
        // Resetting the slot to empty lets Create reuse it; out-of-range indexes are ignored.
        if (i < objects_.size()) objects_[i] = TVyMfObject();
        break;
    }
    // rop, height, width, then the point as y and x.
    case META_PATBLT: {
        const uint32_t rop = r.U32();
        const int16_t h = r.I16(), w = r.I16();
        const QPointF at = PointYX(r);
        canvas_.PatBlt(QRectF(at.x(), at.y(), w, h), rop);
        break;
    }
    case META_DIBBITBLT:
    case META_DIBSTRETCHBLT:
    case META_STRETCHDIB: Blit(fn, r, recordWords); break;
    default: break;  // records a map picture does not need are skipped
    }
    return true;
}

}  // namespace

// Reads the header and fills in the frame: the logical window, device bounds, object count and
// where records start. Returns false for an unrecognised header or any EVyError raised while
// reading.
bool ReadWmfFrame(const uint8_t *data, int64_t size, TVyMetafileFrame &f)
{
    try {
        TVyMetafileBytes r(data, size);
        QRectF bounds;
        double inch = 0;
        // Without the key the file starts directly with the standard header, so the reader goes
        // back to 0.
        if (r.U32() == kPlaceableKey) {
            r.U16();  // handle
            const int16_t left = r.I16(), top = r.I16(), right = r.I16(), bottom = r.I16();
            // Logical units per inch, used below to size the device bounds.
            inch = r.U16();
            r.Skip(6);  // reserved, checksum
            bounds = QRectF(QPointF(left, top), QPointF(right, bottom));
            f.Placeable = true;
        } else {
            r.Seek(0);
        }
        const int64_t header = r.Position();
        const uint16_t type = r.U16(), headerWords = r.U16(), version = r.U16();
        if ((type != 1 && type != 2) || headerWords != 9 ||
            (version != 0x0100 && version != 0x0300))
            return false;
        r.Skip(4);  // size
        f.ObjectCount = r.U16();
        r.Skip(6);
        // The standard header is 9 words, i.e. 18 bytes, so records start 18 bytes after it.
        f.RecordsStart = header + 18;
        if (f.Placeable) {
            // A zero-width or zero-height box is rejected, and an inch of 0 becomes 1440.
            if (bounds.width() == 0 || bounds.height() == 0) return false;
            if (inch <= 0) inch = 1440;
            f.Window = bounds;
            // The size in 96-dpi pixels, rounded up. For example, a box 2880 units wide at 1440
            // per inch gives 192 pixels. fabs keeps a flipped box positive.
            f.DeviceBounds = QRectF(0, 0, std::ceil(std::fabs(bounds.width()) * 96 / inch),
                                    std::ceil(std::fabs(bounds.height()) * 96 / inch));
            return true;
        }
        // Without the placeable header the picture's area is the window the
        // records set (the first origin and extent), in logical units.
        QPointF org, ext;
        bool haveExt = false;
        r.Seek(f.RecordsStart);
        // Scans until the first SETWINDOWEXT, keeping the last SETWINDOWORG seen before it; it
        // stops quietly at EOF or at a size below 3 words or beyond the data.
        while (r.Remaining() >= 6 && !haveExt) {
            const int64_t start = r.Position();
            const uint32_t words = r.U32();
            const uint16_t fn = r.U16();
            if (words < 3 || !r.Has(int64_t(words) * 2 - 6) || fn == META_EOF) break;
            if (fn == META_SETWINDOWORG || fn == META_SETWINDOWEXT) {
                const int16_t y = r.I16(), x = r.I16();
                if (fn == META_SETWINDOWORG)
                    org = QPointF(x, y);
                else
                    ext = QPointF(x, y), haveExt = true;
            }
            // Moves on by the declared size, whatever was read.
            r.Seek(start + int64_t(words) * 2);
        }
        if (!haveExt || ext.x() == 0 || ext.y() == 0) return false;
        f.Window = QRectF(org, QSizeF(ext.x(), ext.y()));
        // One device pixel per logical unit, taken from the extent's magnitude.
        f.DeviceBounds = QRectF(0, 0, std::fabs(ext.x()), std::fabs(ext.y()));
        return true;
    } catch (const EVyError &) {
        return false;
    }
}

// Seeds the canvas state so the frame's window maps onto its device bounds, then plays records in
// order until EOF or fewer than 6 bytes remain.
void PlayWmfRecords(const uint8_t *data, int64_t size, const TVyMetafileFrame &f,
                    TVyMetafileCanvas &canvas)
{
    TVyMfState &s = canvas.State();
    s.MapMode = 8;
    // The window and viewport start from the frame, so a placeable file maps its bounds onto
    // 96-dpi pixels even when its records never set a window.
    s.WindowOrg = f.Window.topLeft();
    s.WindowExt = QPointF(f.Window.width(), f.Window.height());
    s.ViewportOrg = QPointF(0, 0);
    s.ViewportExt = QPointF(f.DeviceBounds.width(), f.DeviceBounds.height());
    s.BkMode = 2;
    // The object table lives only for this one playback.
    TWmfPlayer player(canvas, f.ObjectCount);
    TVyMetafileBytes file(data, size);
    file.Seek(f.RecordsStart);
    while (file.Remaining() >= 6) {
        const int64_t start = file.Position();
        const uint32_t words = file.U32();
        const uint16_t fn = file.U16();
        // Unlike ReadWmfFrame's scan, a size below 3 words or past the end throws here instead of
        // ending quietly.
        if (words < 3 || int64_t(words) * 2 > size - start) ThrowMetafileCorrupted();
        // Each record gets its own reader, and the next record starts at the declared size, so a
        // handler that reads less than the record does not shift the records after it.
        TVyMetafileBytes r(data + start + 6, int64_t(words) * 2 - 6);
        if (!player.Record(fn, r, words)) return;
        file.Seek(start + int64_t(words) * 2);
    }
}
