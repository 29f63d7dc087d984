/*
 * Reads uncompressed BMP files row by row for the banded drawing of TVyBandedReader. Open checks
 * the file and information headers, derives the padded row size, the colour masks and a palette,
 * and keeps the stream. ReadRows seeks to the wanted rows, flips them out of bottom-up order where
 * needed and decodes the clipped columns to 32-bit pixels. DrawFileInBands runs Open, SetSource
 * and DrawBands in that order and then drops the stream, while GetBMPImageSize reads only the
 * headers.
 */
#include "framework/model/raster/VyBitmapEx.h"

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyStream.h"

#include <bit>
#include <cstring>

namespace {

// Largest information block (header, masks and colour table) accepted.
constexpr int64_t MaxInfoBlock = 1 << 20;

// Type and Offset come from the 14-byte file header; Info holds every byte between that header and
// the pixel data.
struct TBmpHeaders {
    uint16_t Type = 0;
    int64_t Offset = 0;
    QByteArray Info;
};

uint32_t U32(const QByteArray &b, int at)
{
    // Reading past the block gives 0, so fields that a short header lacks read as zero.
    if (at + 4 > b.size()) return 0;
    uint32_t v;
    std::memcpy(&v, b.constData() + at, 4);
    return v;  // little-endian host
}

uint16_t U16(const QByteArray &b, int at)
{
    if (at + 2 > b.size()) return 0;
    uint16_t v;
    std::memcpy(&v, b.constData() + at, 2);
    return v;
}

// Reads the 14-byte file header and the information block. False for a
// file that is not a BMP. The short-header read error goes to the caller.
bool ReadHeaders(TVyStream &s, TBmpHeaders &h)
{
    s.SetPosition(0);
    const int64_t size = s.Size();
    h.Type = s.ReadUInt16();
    s.ReadInt32();  // file size
    s.ReadInt32();  // reserved
    h.Offset = s.ReadUInt32();
    // Requires the BMP file type, an offset past zero and a non-empty stream.
    if (h.Type != 0x4D42 || h.Offset < 1 || size <= 0) return false;
    // Example: pixel data at offset 54 leaves a 40-byte information block. At least one byte of
    // pixels must follow the offset.
    const int64_t infoSize = h.Offset - 14;
    if (infoSize < 1 || size - h.Offset < 1 || infoSize > MaxInfoBlock) return false;
    h.Info = QByteArray(int(infoSize), '\0');
    // A short read of the block counts as not a BMP.
    if (s.Read(h.Info.data(), infoSize) != infoSize) return false;
    return true;
}

int MaskShift(uint32_t m)
{
    return m ? std::countr_zero(m) : 0;
}

int Expand(uint32_t pixel, uint32_t mask)
{
    if (!mask) return 0;
    // Scales the masked field to 0..255 with rounding. A 5-bit field (mask 0x7C00, max 31) gives
    // 255 for 31 and (16*255+15)/31 = 132 for 16.
    const uint32_t v = (pixel & mask) >> MaskShift(mask);
    const uint32_t max = mask >> MaskShift(mask);
    return int((v * 255 + max / 2) / max);
}

}  // namespace

bool TVyBitmapEx::Open(const QString &fileName, TVyStream *stream)
{
    fileName_ = fileName;
    if (stream) {
        stream_ = stream;
    } else {
        ownStream_ = std::make_unique<TVyFileStream>(fileName, fmOpenRead);
        stream_ = ownStream_.get();
    }
    TVyStream &s = *stream_;
    TBmpHeaders h;
    if (!ReadHeaders(s, h)) return false;
    const QByteArray &info = h.Info;
    const uint32_t biSize = U32(info, 0);
    // A block shorter than the 40 bytes of the basic information header is refused.
    if (biSize < 40 || info.size() < 40) return false;
    const int32_t w = int32_t(U32(info, 4));
    const int32_t hh = int32_t(U32(info, 8));
    bitCount_ = U16(info, 14);
    const uint32_t compression = U32(info, 16);
    if (compression == 1 || compression == 2) return false;  // RLE
    if (compression != 0 && compression != 3) return false;
    if (bitCount_ != 1 && bitCount_ != 4 && bitCount_ != 8 && bitCount_ != 16 && bitCount_ != 24 &&
        bitCount_ != 32)
        return false;
    if (hh == INT32_MIN) return false;
    width_ = w;
    // A negative height marks rows stored top row first.
    height_ = hh < 0 ? -int64_t(hh) : hh;
    topDown_ = hh < 0;
    CheckBandedImageSize(width_, height_, fileName);
    // Rows are padded to whole 4-byte words: 10 pixels of 24 bits take (240+31)/32 = 8 words,
    // which is 32 bytes.
    rowSize_ = ((width_ * bitCount_ + 31) / 32) * 4;
    dataOffset_ = h.Offset;
    // Every row must lie in the stream after the pixel offset before any row is read.
    if (s.Size() - dataOffset_ < rowSize_ * height_)
        throw EVyError(
            QStringLiteral("The bitmap file \"%1\" is corrupted: its pixel rows are cut short")
                .arg(fileName)
                .toStdString());
    // Colour masks: after a 40-byte header with BI_BITFIELDS, or inside a
    // larger header.
    if (compression == 3) {
        masks_[0] = U32(info, 40);
        masks_[1] = U32(info, 44);
        masks_[2] = U32(info, 48);
    } else if (bitCount_ == 16) {
        // Defaults when no masks are given: 5 bits per channel for 16-bit pixels, one byte per
        // channel otherwise.
        masks_[0] = 0x7C00, masks_[1] = 0x03E0, masks_[2] = 0x001F;
    } else {
        masks_[0] = 0xFF0000, masks_[1] = 0xFF00, masks_[2] = 0xFF;
    }
    palette_.clear();
    if (bitCount_ <= 8) {
        // The colour table follows the header, or follows the three masks when a 40-byte header
        // uses BI_BITFIELDS.
        int64_t at = int64_t(biSize) + (compression == 3 && biSize == 40 ? 12 : 0);
        int64_t n = U32(info, 32);
        // A colour count of zero or above 2^bits means a full table; the count is then cut to the
        // entries the block holds.
        if (n == 0 || n > (1 << bitCount_)) n = 1 << bitCount_;
        n = std::min<int64_t>(n, std::max<int64_t>(0, (info.size() - at) / 4));
        for (int64_t i = 0; i < n; ++i, at += 4)
            palette_.append(
                qRgb(uchar(info[int(at + 2)]), uchar(info[int(at + 1)]), uchar(info[int(at)])));
        while (palette_.size() < (1 << bitCount_)) palette_.append(qRgb(0, 0, 0));
    }
    return true;
}

QImage TVyBitmapEx::ReadRows(int64_t start, int64_t count)
{
    // Rows outside the image give a null image, which ends the band in DrawBand.
    if (!stream_ || start < 0 || count < 1 || start + count > height_) return {};
    // Without a source rectangle set, as when Open is used alone, whole rows are decoded.
    const int64_t cols = srcRight_ > srcLeft_ ? srcRight_ - srcLeft_ : width_;
    const int64_t c0 = srcRight_ > srcLeft_ ? srcLeft_ : 0;
    // Bottom-up files store the last image row first: rows 10..14 of a 100-row image are file rows
    // 85..89, read with one seek to 85.
    const int64_t firstFileRow = topDown_ ? start : height_ - (start + count);
    QByteArray raw(qsizetype(rowSize_ * count), Qt::Uninitialized);
    stream_->SetPosition(dataOffset_ + firstFileRow * rowSize_);
    stream_->ReadBuffer(raw.data(), raw.size());
    QImage out(int(cols), int(count), QImage::Format_RGB32);
    if (out.isNull()) throw EVyError("Not enough memory for a band of the image");
    for (int64_t y = 0; y < count; ++y) {
        // In a bottom-up read the first output row is the last row read.
        const int64_t fileRow = topDown_ ? y : count - 1 - y;
        const auto *row = reinterpret_cast<const uchar *>(raw.constData()) + fileRow * rowSize_;
        auto *d = reinterpret_cast<QRgb *>(out.scanLine(int(y)));
        for (int64_t x = 0; x < cols; ++x) {
            const int64_t c = c0 + x;
            switch (bitCount_) {
            // One-bit pixels are packed high bit first, and four-bit pixels high nibble first.
            case 1: d[x] = palette_[(row[c >> 3] >> (7 - (c & 7))) & 1]; break;
            case 4: d[x] = palette_[(row[c >> 1] >> ((c & 1) ? 0 : 4)) & 15]; break;
            case 8: d[x] = palette_[row[c]]; break;
            case 16: {
                // Sixteen-bit pixels are little-endian.
                const uint32_t p = uint32_t(row[2 * c]) | uint32_t(row[2 * c + 1]) << 8;
                d[x] = qRgb(Expand(p, masks_[0]), Expand(p, masks_[1]), Expand(p, masks_[2]));
                break;
            }
            case 24: d[x] = qRgb(row[3 * c + 2], row[3 * c + 1], row[3 * c]); break;
            default: {
                uint32_t p;
                std::memcpy(&p, row + 4 * c, 4);
                d[x] = qRgb(Expand(p, masks_[0]), Expand(p, masks_[1]), Expand(p, masks_[2]));
            }
            }
        }
    }
    return out;
}

void TVyBitmapEx::DrawFileInBands(const QString &fileName, TVyStream *stream, QPainter &dc,
                                  int dstLeft, int dstTop, int dstWidth, int dstHeight,
                                  int fullHeight, int srcLeft, int srcTop, int srcWidth,
                                  int srcHeight, int64_t bufferSize)
{
    Stopped = false;
    const bool ok = Open(fileName, stream);
    if (ok && SetSource(srcLeft, srcTop, srcWidth, srcHeight))
        DrawBands(dc, dstLeft, dstTop, dstWidth, dstHeight, fullHeight,
                  RowsPerBuffer(bufferSize, rowSize_));
    // The stream is released after every drawn file, so ReadRows needs another Open.
    ownStream_.reset();
    stream_ = nullptr;
}

bool GetBMPImageSize(const QString &fileName, TVyStream *stream, int &width, int &height,
                     bool &isRLE)
{
    width = height = 0;
    isRLE = false;
    std::unique_ptr<TVyStream> own;
    if (!stream) {
        own = std::make_unique<TVyFileStream>(fileName, fmOpenRead);
        stream = own.get();
    }
    try {
        TBmpHeaders h;
        if (!ReadHeaders(*stream, h)) return false;
        const QByteArray &info = h.Info;
        if (info.size() < 16) return false;
        const int32_t w = int32_t(U32(info, 4));
        const int32_t hh = int32_t(U32(info, 8));
        const int bits = U16(info, 14);
        const uint32_t compression = U32(info, 16);
        const int64_t absH = hh < 0 ? -int64_t(hh) : hh;
        int64_t imageSize = U32(info, 20);
        // A zero image size in the header is derived from the padded rows.
        if (imageSize == 0) imageSize = absH * ((int64_t(w) * bits + 31) / 32) * 4;
        isRLE = compression == 1 || compression == 2;
        // A size with fewer than 32 bytes of pixels, or one that cannot be used, is refused.
        if (w < 1 || absH < 1 || absH > INT32_MAX || imageSize < 32) return false;
        width = w;
        height = int(absH);
        return true;
    } catch (const EVyStreamError &) {
        width = height = 0;
        return false;
    }
}
