/*
 * Builds DGN v7 design-file bytes in memory for tests. The constructor writes a 1536-byte control
 * block, then each shape method encodes its fields with Int32, VaxBytes, Point and Rotation and
 * passes the body to Element. Element adds a 36-byte header from the current symbology fields and
 * appends any pending Linkage, which it then clears. Bytes and Save add a two-byte 0xFF end marker
 * to the buffer.
 */
#include "framework/storage/tests/support/DgnTestWriter.h"

#include <QFile>

#include <cmath>
#include <cstring>
#include <stdexcept>

QByteArray TDgnTestWriter::Int32(int32_t value)
{
    const uint32_t v = uint32_t(value);
    // The high 16-bit word comes first, and each word is little-endian, so 0x12345678 becomes 34
    // 12 78 56.
    const char b[4] = {char(v >> 16), char(v >> 24), char(v), char(v >> 8)};
    return QByteArray(b, 4);
}

QByteArray TDgnTestWriter::VaxBytes(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    const uint32_t hi = uint32_t(bits >> 32), lo = uint32_t(bits);
    uint32_t vaxHi = 0, vaxLo = 0;
    if (value != 0) {
        // IEEE bias 1023 with 1.f against the D-float bias 128 with 0.1f gives e - 894; 1.0 has e
        // = 1023, which becomes 129, and only 1..255 fits the 8-bit field.
        const int exponent = int((hi >> 20) & 0x7FF) - 894;
        if (exponent <= 0 || exponent > 255) throw std::range_error("value out of VAX range");
        // Sign, exponent in bits 30-23, then the 52-bit IEEE fraction shifted up 3 into the 55-bit
        // D-float fraction, with the top 3 bits of lo crossing over.
        vaxHi = (hi & 0x80000000u) | uint32_t(exponent) << 23 | (hi & 0xFFFFF) << 3 | lo >> 29;
        vaxLo = lo << 3;
    }
    // The words are emitted high to low, each byte-swapped like Int32.
    const uint16_t w[4] = {uint16_t(vaxHi >> 16), uint16_t(vaxHi), uint16_t(vaxLo >> 16),
                           uint16_t(vaxLo)};
    QByteArray out;
    for (uint16_t x : w) {
        out += char(x & 0xFF);
        out += char(x >> 8);
    }
    return out;
}

TDgnTestWriter::TDgnTestWriter(int dimension, const char *masterUnit, int32_t subPerMaster,
                               int32_t uorPerSub)
    : dimension_(dimension)
{
    QByteArray tcb(1536, '\0');
    tcb[0] = char(dimension == 3 ? 0xC8 : 0x08);
    tcb[1] = 9;
    tcb[2] = char(0xFE);
    tcb[3] = 2;
    tcb.replace(1112, 4, Int32(subPerMaster));
    tcb.replace(1116, 4, Int32(uorPerSub));
    // Copies at most two characters of the master name and stops at a NUL; the sub-unit name is
    // always "mm".
    for (int i = 0; i < 2 && masterUnit[i]; ++i) tcb[1120 + i] = masterUnit[i];
    tcb[1122] = 'm';
    tcb[1123] = 'm';
    if (dimension == 3) tcb[1214] = 0x40;
    bytes_ = tcb;
}

void TDgnTestWriter::Element(int type, const QByteArray &body)
{
    QByteArray e(36, '\0');
    const int size = 36 + int(body.size()) + int(Linkage.size());
    // The header counts length in 16-bit words, so an odd total cannot be represented.
    if (size % 2) throw std::logic_error("odd element size");
    e[0] = char(Level & 0x3F);
    e[1] = char(type | (Deleted ? 0x80 : 0));
    // The word count excludes the first 4 bytes; a 2D Line (16-byte body) gives 52 bytes, so 24
    // words.
    const int words = (size - 4) / 2;
    e[2] = char(words & 0xFF);
    e[3] = char(words >> 8);
    // Words from offset 32 up to where the linkage starts; for that Line this is (52 - 32) / 2 =
    // 10.
    const int attindx = (36 + int(body.size()) - 32) / 2;
    e[30] = char(attindx & 0xFF);
    e[31] = char(attindx >> 8);
    const int props = Linkage.isEmpty() ? 0 : 0x0800;
    e[32] = char(props & 0xFF);
    e[33] = char(props >> 8);
    e[34] = char((Style & 7) | Weight << 3);
    e[35] = char(Color);
    bytes_ += e + body + Linkage;
    // A linkage applies to one element only.
    Linkage.clear();
}

QByteArray TDgnTestWriter::Point(TPt p) const
{
    QByteArray b = Int32(p.X) + Int32(p.Y);
    if (dimension_ == 3) b += Int32(p.Z);
    return b;
}

QByteArray TDgnTestWriter::Rotation(double deg) const
{
    // 2D angles are stored in 1/360000 degree units, so 90 degrees becomes 32400000.
    if (dimension_ == 2) return Int32(int32_t(std::lround(deg * 360000)));
    // A turn about Z as the quaternion of its inverse, scaled by 2^31 (as
    // GDAL's writer stores it).
    const double half = deg * M_PI / 360;
    const double q[4] = {std::cos(half), 0, 0, -std::sin(half)};
    QByteArray b;
    // cos(0) * 2^31 overflows int32, hence the clamp to 2147483647.
    for (double v : q) b += Int32(int32_t(std::lround(std::min(v * 2147483648.0, 2147483647.0))));
    return b;
}

void TDgnTestWriter::Line(TPt a, TPt b)
{
    Element(3, Point(a) + Point(b));
}

void TDgnTestWriter::Vertices(int type, const std::vector<TPt> &points)
{
    const int16_t n = int16_t(points.size());
    QByteArray body(2, '\0');
    body[0] = char(n & 0xFF);
    body[1] = char(n >> 8);
    for (const TPt &p : points) body += Point(p);
    Element(type, body);
}

void TDgnTestWriter::Ellipse(double primary, double secondary, double rotationDeg, double cx,
                             double cy)
{
    QByteArray body = VaxBytes(primary) + VaxBytes(secondary) + Rotation(rotationDeg) +
                      VaxBytes(cx) + VaxBytes(cy);
    if (dimension_ == 3) body += VaxBytes(0);
    Element(15, body);
}

void TDgnTestWriter::Arc(double startDeg, double sweepDeg, double primary, double secondary,
                         double rotationDeg, double cx, double cy)
{
    QByteArray sweep = Int32(int32_t(std::lround(std::fabs(sweepDeg) * 360000)));
    // The magnitude is stored unsigned, and byte 1 holds the top byte of the middle-endian value,
    // so 0x80 there marks a negative sweep.
    if (sweepDeg < 0) sweep[1] = char(uint8_t(sweep[1]) | 0x80);
    QByteArray body = Int32(int32_t(std::lround(startDeg * 360000))) + sweep + VaxBytes(primary) +
                      VaxBytes(secondary) + Rotation(rotationDeg) + VaxBytes(cx) + VaxBytes(cy);
    if (dimension_ == 3) body += VaxBytes(0);
    Element(16, body);
}

void TDgnTestWriter::Text(const QByteArray &text, double heightMult, double rotationDeg, TPt origin)
{
    QByteArray body(2, '\0');  // font, justification
    // The same integer-truncated value is written into both fields.
    body += Int32(int32_t(heightMult)) + Int32(int32_t(heightMult));
    body += Rotation(rotationDeg) + Point(origin);
    body += char(text.size());
    body += '\0';
    body += text;
    // Pads to an even size, which Element requires.
    if (body.size() % 2) body += '\0';
    Element(17, body);
}

void TDgnTestWriter::ColorTable(const std::vector<uint8_t> &rgb768)
{
    // The colour table is always written on level 1, and Level is restored for the next elements.
    const uint8_t keep = Level;
    Level = 1;
    QByteArray body(2, '\0');
    body += QByteArray(reinterpret_cast<const char *>(rgb768.data()), int(rgb768.size()));
    Element(5, body);
    Level = keep;
}

QByteArray TDgnTestWriter::FillLinkage(uint8_t color)
{
    QByteArray l(16, '\0');
    l[0] = 7;  // (7 * 2 + 2) = 16 bytes
    l[1] = 0x10;
    l[2] = 0x41;
    // The fill colour sits at byte 8 of the 16-byte linkage.
    l[8] = char(color);
    return l;
}

void TDgnTestWriter::Save(const QString &path) const
{
    QFile f(path);
    // Failure to open throws, and the written data includes the end marker from Bytes.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("save");
    f.write(Bytes());
}
