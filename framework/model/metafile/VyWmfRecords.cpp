/*
 * Builds a Windows metafile in memory. Each create, state or drawing call appends one record to a
 * buffer: the size in words, the function, then little-endian parameters padded to whole words.
 * Object-creating calls also claim the lowest free index in a slot table, the same lowest-free
 * rule TWmfPlayer::Create follows; DeleteObject frees the index again. Finish wraps the buffer
 * with a placeable header, the standard header using the tracked largest record and slot count,
 * and an end record. Images become 24-bit bottom-up DIBs for stretch and pattern records.
 */
#include "framework/model/metafile/VyWmfRecords.h"

#include <QPainter>

#include <algorithm>

#include "framework/model/core/VyErrors.h"

namespace {

enum : uint16_t {
    META_SAVEDC = 0x001E,
    META_SETBKMODE = 0x0102,
    META_SETPOLYFILLMODE = 0x0106,
    META_SETSTRETCHBLTMODE = 0x0107,
    META_RESTOREDC = 0x0127,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DIBCREATEPATTERNBRUSH = 0x0142,
    META_DELETEOBJECT = 0x01F0,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_INTERSECTCLIPRECT = 0x0416,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_POLYPOLYGON = 0x0538,
    META_EXTTEXTOUT = 0x0A32,
    META_ESCAPE = 0x0626,
    META_STRETCHDIB = 0x0F43,
};

// Little-endian, low byte first. For example, 0x1234 appends 0x34 and then 0x12.
void U16(QByteArray &b, uint16_t v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

void I16(QByteArray &b, int16_t v)
{
    U16(b, uint16_t(v));
}

void U32(QByteArray &b, uint32_t v)
{
    U16(b, uint16_t(v & 0xFFFF));
    U16(b, uint16_t(v >> 16));
}

// Writes x before y, unlike single points written by the setters; values are truncated to 16 bits
// by the cast.
void Points(QByteArray &b, const std::vector<QPoint> &points)
{
    for (const QPoint &p : points) {
        I16(b, int16_t(p.x()));
        I16(b, int16_t(p.y()));
    }
}

// Right and bottom are x + width and y + height, not QRect::right(). For example, QRect(10, 20,
// 30, 40) is written as 60, 40, 20, 10.
void RectBRTL(QByteArray &b, const QRect &r)
{
    I16(b, int16_t(r.y() + r.height()));
    I16(b, int16_t(r.x() + r.width()));
    I16(b, int16_t(r.y()));
    I16(b, int16_t(r.x()));
}

// Largest record: the size field counts words in 32 bits, but the readers
// keep records below this.
constexpr qsizetype kMaxRecordBytes = qsizetype(1) << 30;

}  // namespace

// Draws the image over white, so any transparency is flattened, then writes a 40-byte header
// followed by rows from bottom to top.
QByteArray VyImageToDib24(const QImage &image)
{
    QImage flat(image.size(), QImage::Format_RGB888);
    flat.fill(Qt::white);
    {
        QPainter p(&flat);
        p.drawImage(0, 0, image);
    }
    const int w = flat.width(), h = flat.height();
    // Rows are padded to a multiple of 4 bytes. For example, width 5 needs 15 bytes, padded to 16.
    const int stride = ((w * 24 + 31) / 32) * 4;
    QByteArray dib;
    dib.reserve(40 + qsizetype(stride) * h);
    U32(dib, 40);
    U32(dib, uint32_t(w));
    // A positive height declares bottom-up rows, which the loop below writes.
    U32(dib, uint32_t(h));
    U16(dib, 1);
    U16(dib, 24);
    U32(dib, 0);  // BI_RGB
    U32(dib, uint32_t(stride * h));
    U32(dib, 3780);  // 96 dpi in pixels per metre
    U32(dib, 3780);
    U32(dib, 0);
    U32(dib, 0);
    // One row buffer is reused for every row; its padding stays zero because only the first 3*w
    // bytes are overwritten.
    QByteArray row(stride, '\0');
    for (int y = h - 1; y >= 0; --y) {
        const uchar *src = flat.constScanLine(y);
        for (int x = 0; x < w; ++x) {  // RGB in the image, BGR in the DIB
            row[3 * x] = char(src[3 * x + 2]);
            row[3 * x + 1] = char(src[3 * x + 1]);
            row[3 * x + 2] = char(src[3 * x]);
        }
        dib.append(row);
    }
    return dib;
}

TVyWmfRecords::TVyWmfRecords(const QRect &bounds, uint16_t inch) : bounds_(bounds), inch_(inch) {}

// Pads the parameters to an even length and prefixes the size in words, counting the 3-word record
// header. For example, 5 bytes become 6, giving 3 + 3 = 6 words. maxRecordWords_ goes into
// Finish's header.
void TVyWmfRecords::Record(uint16_t function, const QByteArray &params)
{
    QByteArray p = params;
    if (p.size() % 2) p.append('\0');
    if (p.size() + 6 > kMaxRecordBytes) throw EVyError("The metafile record is too large");
    const uint32_t words = uint32_t(3 + p.size() / 2);
    U32(records_, words);
    U16(records_, function);
    records_.append(p);
    maxRecordWords_ = std::max(maxRecordWords_, words);
}

// Reuses the lowest freed slot, or else appends one. Callers write the create record first, so the
// returned index is the slot the object takes in a reader's table.
int TVyWmfRecords::NewObject()
{
    auto free = std::find(objects_.begin(), objects_.end(), false);
    if (free != objects_.end()) {
        *free = true;
        return int(free - objects_.begin());
    }
    if (objects_.size() >= 0xFFFF) throw EVyError("Too many metafile objects");
    objects_.push_back(true);
    return int(objects_.size() - 1);
}

int TVyWmfRecords::CreatePen(uint16_t style, int16_t width, uint32_t colorRef)
{
    QByteArray b;
    U16(b, style);
    I16(b, width);
    // A zero word sits between width and colour, matching the word the player skips.
    I16(b, 0);
    U32(b, colorRef);
    Record(META_CREATEPENINDIRECT, b);
    return NewObject();
}

int TVyWmfRecords::CreateBrush(uint16_t style, uint32_t colorRef, uint16_t hatch)
{
    QByteArray b;
    U16(b, style);
    U32(b, colorRef);
    U16(b, hatch);
    Record(META_CREATEBRUSHINDIRECT, b);
    return NewObject();
}

int TVyWmfRecords::CreateDibPatternBrush(const QImage &tile)
{
    QByteArray b;
    U16(b, 5);  // BS_DIBPATTERNPT
    U16(b, 0);  // DIB_RGB_COLORS
    b.append(VyImageToDib24(tile));
    Record(META_DIBCREATEPATTERNBRUSH, b);
    return NewObject();
}

int TVyWmfRecords::CreateFont(int16_t height, int16_t escapement, int16_t weight, bool italic,
                              bool underline, bool strikeOut, uint8_t charSet,
                              const QByteArray &faceName)
{
    QByteArray b;
    I16(b, height);
    I16(b, 0);  // width: from the face
    I16(b, escapement);
    I16(b, escapement);  // orientation
    I16(b, weight);
    b.append(char(italic ? 1 : 0));
    b.append(char(underline ? 1 : 0));
    b.append(char(strikeOut ? 1 : 0));
    b.append(char(charSet));
    b.append(char(0));  // OUT_DEFAULT_PRECIS
    b.append(char(0));  // CLIP_DEFAULT_PRECIS
    b.append(char(4));  // ANTIALIASED_QUALITY
    b.append(char(0));  // DEFAULT_PITCH | FF_DONTCARE
    // Cuts the face to 31 bytes and NUL-pads it to 32, so at least one NUL always ends it.
    QByteArray face = faceName.left(31);
    face.append(QByteArray(32 - face.size(), '\0'));
    b.append(face);
    Record(META_CREATEFONTINDIRECT, b);
    return NewObject();
}

void TVyWmfRecords::Comment(const QByteArray &data)
{
    // The limit keeps the byte count within the 16-bit length field written below.
    if (data.size() > 0x7FF0) throw EVyError("The metafile comment is too long");
    QByteArray b;
    U16(b, 15);  // MFCOMMENT
    U16(b, uint16_t(data.size()));
    b.append(data);
    Record(META_ESCAPE, b);
}

void TVyWmfRecords::SelectObject(int index)
{
    QByteArray b;
    U16(b, uint16_t(index));
    Record(META_SELECTOBJECT, b);
}

void TVyWmfRecords::DeleteObject(int index)
{
    QByteArray b;
    U16(b, uint16_t(index));
    Record(META_DELETEOBJECT, b);
    // The slot becomes free for NewObject only after the delete record is written.
    if (index >= 0 && size_t(index) < objects_.size()) objects_[size_t(index)] = false;
}

void TVyWmfRecords::SetWindowOrg(int16_t x, int16_t y)
{
    QByteArray b;
    I16(b, y);
    I16(b, x);
    Record(META_SETWINDOWORG, b);
}

void TVyWmfRecords::SetWindowExt(int16_t x, int16_t y)
{
    QByteArray b;
    I16(b, y);
    I16(b, x);
    Record(META_SETWINDOWEXT, b);
}

void TVyWmfRecords::SetBkMode(uint16_t mode)
{
    QByteArray b;
    U16(b, mode);
    Record(META_SETBKMODE, b);
}

void TVyWmfRecords::SetPolyFillMode(uint16_t mode)
{
    QByteArray b;
    U16(b, mode);
    Record(META_SETPOLYFILLMODE, b);
}

void TVyWmfRecords::SetTextAlign(uint16_t align)
{
    QByteArray b;
    U16(b, align);
    Record(META_SETTEXTALIGN, b);
}

void TVyWmfRecords::SetTextColor(uint32_t colorRef)
{
    QByteArray b;
    U32(b, colorRef);
    Record(META_SETTEXTCOLOR, b);
}

void TVyWmfRecords::SetStretchBltMode(uint16_t mode)
{
    QByteArray b;
    U16(b, mode);
    Record(META_SETSTRETCHBLTMODE, b);
}

void TVyWmfRecords::SaveDC()
{
    Record(META_SAVEDC, {});
}

void TVyWmfRecords::RestoreDC()
{
    QByteArray b;
    // -1 restores the state saved by the most recent SaveDC.
    I16(b, -1);
    Record(META_RESTOREDC, b);
}

void TVyWmfRecords::IntersectClipRect(const QRect &r)
{
    QByteArray b;
    RectBRTL(b, r);
    Record(META_INTERSECTCLIPRECT, b);
}

void TVyWmfRecords::Polyline(const std::vector<QPoint> &points)
{
    // Fewer than 2 or more than MaxPoints points throw; the count is written as a signed word.
    if (points.size() < 2 || points.size() > size_t(MaxPoints))
        throw EVyError("Wrong point count for a metafile record");
    QByteArray b;
    I16(b, int16_t(points.size()));
    Points(b, points);
    Record(META_POLYLINE, b);
}

void TVyWmfRecords::Polygon(const std::vector<QPoint> &points)
{
    if (points.size() < 2 || points.size() > size_t(MaxPoints))
        throw EVyError("Wrong point count for a metafile record");
    QByteArray b;
    I16(b, int16_t(points.size()));
    Points(b, points);
    Record(META_POLYGON, b);
}

void TVyWmfRecords::PolyPolygon(const std::vector<std::vector<QPoint>> &polygons)
{
    // All point counts are written before any points, the layout the player reads back.
    if (polygons.empty() || polygons.size() > 0xFFFF)
        throw EVyError("Wrong polygon count for a metafile record");
    QByteArray b;
    U16(b, uint16_t(polygons.size()));
    for (const auto &poly : polygons) {
        if (poly.size() > 0xFFFF) throw EVyError("Wrong point count for a metafile record");
        U16(b, uint16_t(poly.size()));
    }
    for (const auto &poly : polygons) Points(b, poly);
    Record(META_POLYPOLYGON, b);
}

void TVyWmfRecords::Rectangle(const QRect &r)
{
    QByteArray b;
    RectBRTL(b, r);
    Record(META_RECTANGLE, b);
}

void TVyWmfRecords::Ellipse(const QRect &r)
{
    QByteArray b;
    RectBRTL(b, r);
    Record(META_ELLIPSE, b);
}

void TVyWmfRecords::ExtTextOut(int16_t x, int16_t y, const QByteArray &text)
{
    // Empty text writes nothing. The bytes go out as given, with no dx array.
    if (text.isEmpty()) return;
    if (text.size() > 0x7FFF) throw EVyError("The metafile text is too long");
    QByteArray b;
    I16(b, y);
    I16(b, x);
    I16(b, int16_t(text.size()));
    U16(b, 0);  // no options, no rectangle
    b.append(text);
    if (b.size() % 2) b.append('\0');
    Record(META_EXTTEXTOUT, b);
}

void TVyWmfRecords::StretchDib(const QRect &dest, const QImage &image, uint32_t rop)
{
    if (image.isNull()) return;
    QByteArray b;
    U32(b, rop);
    U16(b, 0);  // DIB_RGB_COLORS
    // The source is the whole image from 0,0; the source and destination fields are stored last
    // first.
    I16(b, int16_t(image.height()));
    I16(b, int16_t(image.width()));
    I16(b, 0);
    I16(b, 0);
    I16(b, int16_t(dest.height()));
    I16(b, int16_t(dest.width()));
    I16(b, int16_t(dest.y()));
    I16(b, int16_t(dest.x()));
    b.append(VyImageToDib24(image));
    Record(META_STRETCHDIB, b);
}

QByteArray TVyWmfRecords::Finish() const
{
    QByteArray out;
    // Placeable header: key, handle, bounds, inch, reserved, checksum (the
    // exclusive-or of its first ten words).
    QByteArray ph;
    U32(ph, 0x9AC6CDD7);
    U16(ph, 0);
    I16(ph, int16_t(bounds_.x()));
    I16(ph, int16_t(bounds_.y()));
    I16(ph, int16_t(bounds_.x() + bounds_.width()));
    I16(ph, int16_t(bounds_.y() + bounds_.height()));
    U16(ph, inch_);
    U32(ph, 0);
    uint16_t sum = 0;
    // XOR of the ten words before the checksum field.
    for (int i = 0; i < 20; i += 2) sum ^= uint16_t(uint8_t(ph[i]) | (uint8_t(ph[i + 1]) << 8));
    U16(ph, sum);
    out.append(ph);
    // The total size in words: 9 header words, the records and the 3-word end record; the
    // placeable header is not counted.
    const qsizetype totalWords = 9 + records_.size() / 2 + 3;
    U16(out, 1);  // memory metafile
    U16(out, 9);  // header words
    U16(out, 0x0300);
    U32(out, uint32_t(totalWords));
    // Counts every slot, freed ones included, so it covers the highest index ever used.
    U16(out, uint16_t(objects_.size()));
    U32(out, maxRecordWords_);
    U16(out, 0);
    out.append(records_);
    U32(out, 3);
    U16(out, 0);  // META_EOF
    return out;
}
