// Device-independent bitmaps inside metafile records: a BITMAPINFO (core or
// info header and colour table) and the pixel bits, decoded into a QImage.
#pragma once

#include <QImage>

#include <cstdint>

// Decodes the bitmap whose header and colour table are Info (InfoSize
// bytes) and whose pixels are Bits (BitsSize bytes; may follow Info
// directly). Answers a null image when the header is not one of a
// readable bitmap, its pixels need more bytes than given, or it is larger
// than a picture may be.
QImage VyDecodeDib(const uint8_t *info, int64_t infoSize, const uint8_t *bits, int64_t bitsSize);

// The same for a packed DIB (header, colours and bits in one block).
QImage VyDecodePackedDib(const uint8_t *dib, int64_t size);
