/*
 * Rebuilds a device-independent bitmap from metafile records into an in-memory BMP file and
 * decodes it with Qt's BMP reader. Layout checks the header and works out how many bytes the
 * header, bit masks and colour table take, and how many bytes the pixels need. VyDecodeDib checks
 * the given byte counts against that layout, puts a 14-byte file header in front and hands the
 * result to Decode. VyDecodePackedDib splits one block at the computed header size and passes both
 * halves to VyDecodeDib.
 */
#include "framework/model/metafile/VyMetafileDib.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include "framework/model/metafile/VyMetafileBytes.h"

namespace {

// Bitmaps in pictures stay below this many pixels.
constexpr int64_t kMaxDibPixels = int64_t(1) << 26;

struct TDibLayout {
    int64_t HeaderSize = 0;  // header + masks + colour table
    int64_t BitsSize = 0;    // bytes the pixels need (0: compressed, unknown)
};

// Answers false for any header it cannot size, including one whose reads run past InfoSize (the
// reader's error is caught). A 12-byte core header has 16-bit sizes and 3-byte colour entries;
// headers of 40 to 124 bytes have signed 32-bit sizes and 4-byte entries.
bool Layout(const uint8_t *info, int64_t infoSize, TDibLayout &out)
{
    try {
        TVyMetafileBytes r(info, infoSize);
        const uint32_t size = r.U32();
        int64_t width, height;
        uint32_t bitCount, compression = 0, clrUsed = 0;
        int64_t colourBytes = 4;
        if (size == 12) {
            width = r.U16();
            height = r.U16();
            r.U16();
            bitCount = r.U16();
            colourBytes = 3;
        } else if (size >= 40 && size <= 124) {
            width = r.I32();
            height = r.I32();
            r.U16();
            bitCount = r.U16();
            compression = r.U32();
            r.Skip(12);
            clrUsed = r.U32();
        } else {
            return false;
        }
        // A negative height only marks a top-down bitmap, so its magnitude is what counts.
        if (height < 0) height = -height;
        if (width <= 0 || height <= 0 || width * height > kMaxDibPixels) return false;
        if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
            bitCount != 32)
            return false;
        int64_t colours = 0;
        // Bitmaps of 8 bits or fewer have a colour table: ClrUsed entries, or 2^bitCount when it
        // is zero, e.g. 256 for 8 bits.
        if (bitCount <= 8) colours = clrUsed ? clrUsed : int64_t(1) << bitCount;
        if (colours > 256) return false;
        int64_t masks = 0;
        // Only a 40-byte header is followed by separate masks: three 32-bit masks for compression
        // 3 and four for 6.
        if (size == 40 && (compression == 3 || compression == 6))
            masks = compression == 3 ? 12 : 16;
        out.HeaderSize = size + masks + colours * colourBytes;
        // Rows are padded to 32 bits: a 10-pixel, 24-bit row takes (240 + 31) / 32 = 8 words, or
        // 32 bytes, so 5 rows need 160 bytes.
        if (compression == 0 || compression == 3 || compression == 6)
            out.BitsSize = ((width * bitCount + 31) / 32) * 4 * height;
        else if (compression == 1 || compression == 2)
            out.BitsSize = 0;
        else
            return false;
        return true;
    } catch (const EVyError &) {
        return false;
    }
}

QImage Decode(const QByteArray &file)
{
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull()) return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void PutU32(QByteArray &b, int at, uint32_t v)
{
    // Writes V little-endian into the four bytes starting at At.
    for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
}

}  // namespace

QImage VyDecodeDib(const uint8_t *info, int64_t infoSize, const uint8_t *bits, int64_t bitsSize)
{
    TDibLayout l;
    if (!info || !bits || !Layout(info, infoSize, l) || l.HeaderSize > infoSize) return {};
    if (l.BitsSize > bitsSize || bitsSize > (int64_t(1) << 30)) return {};
    // For compressed pixels the size is unknown, so all BitsSize bytes are copied.
    const int64_t pixelBytes = l.BitsSize ? l.BitsSize : bitsSize;
    const int64_t total = 14 + l.HeaderSize + pixelBytes;
    QByteArray file(qsizetype(total), '\0');
    // File header: the "BM" signature, the total size at offset 2 and the offset of the pixels at
    // offset 10; bytes 6 to 9 stay zero.
    file[0] = 'B';
    file[1] = 'M';
    PutU32(file, 2, uint32_t(total));
    PutU32(file, 10, uint32_t(14 + l.HeaderSize));
    std::memcpy(file.data() + 14, info, size_t(l.HeaderSize));
    std::memcpy(file.data() + 14 + l.HeaderSize, bits, size_t(pixelBytes));
    return Decode(file);
}

QImage VyDecodePackedDib(const uint8_t *dib, int64_t size)
{
    TDibLayout l;
    if (!dib || !Layout(dib, size, l) || l.HeaderSize > size) return {};
    return VyDecodeDib(dib, l.HeaderSize, dib + l.HeaderSize, size - l.HeaderSize);
}
