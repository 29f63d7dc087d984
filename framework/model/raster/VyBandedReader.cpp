/*
 * Lays a source rectangle of a raster out as horizontal bands of device rows and draws each band
 * from rows that a subclass decodes through ReadRows. SetSource clips the rectangle first,
 * RowsPerBuffer sizes a band in image rows, and DrawBands then computes the band grid and walks
 * it, calling DrawBand for each band. DrawBand either draws the rows on the painter or, with a
 * non-zero Alpha and a TargetBitmap, blends them into that bitmap through BlendTable. Between
 * bands the one process-wide stop check installed by SetBandStopCheck may end the loop and set
 * Stopped.
 */
#include "framework/model/raster/VyBandedReader.h"

#include "framework/model/core/VyErrors.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// One check shared by every reader; null means draws are never stopped.
TVyBandStopCheck gStopCheck = nullptr;

// std::nearbyint in the default rounding mode rounds halves to even: 2.5 gives 2, 3.5 gives 4.
int64_t RoundEven(double v)
{
    return int64_t(std::nearbyint(v));
}
}  // namespace

void CheckBandedImageSize(int64_t width, int64_t height, const QString &fileName)
{
    if (width < 1 || height < 1)
        throw EVyError(
            QStringLiteral("The image \"%1\" has no pixels").arg(fileName).toStdString());
    // Dividing instead of multiplying keeps the test free of overflow: a width of 1000 allows at
    // most 4294967 rows.
    if (width > MaxBandedImageWidth || height > MaxBandedImagePixels / width)
        throw EVyError(QStringLiteral("The image \"%1\" is too large to draw (%2 x %3 pixels)")
                           .arg(fileName)
                           .arg(width)
                           .arg(height)
                           .toStdString());
}

void SetBandStopCheck(TVyBandStopCheck check)
{
    gStopCheck = check;
}

TVyBandStopCheck BandStopCheck()
{
    return gStopCheck;
}

void *AllocDIBMemory(int64_t size)
{
    if (size <= 0) return nullptr;
    // calloc with a count of bytes gives zero-filled memory and nullptr when it fails.
    return std::calloc(size_t(size), 1);
}

void FreeDIBMemory(void *p)
{
    std::free(p);
}

TVyBandedReader::TVyBandedReader()
{
    // With level 0 every table entry is 0, so drawing starts opaque.
    SetAlpha(0);
}

void TVyBandedReader::SetAlpha(uint8_t level)
{
    Alpha = level;
    // The entries cover background-minus-source differences from -255 to 255. Blending adds the
    // entry to the source, so the result is the source plus level/256 of the difference. Example:
    // level 128, source 100, background 200 gives 100 + floor(128*100/256) = 150.
    for (int i = -255; i <= 255; ++i)
        BlendTable[size_t(i + 255)] = int16_t(std::floor(double(level) * i / 256.0));
}

bool TVyBandedReader::SetSource(int64_t left, int64_t top, int64_t width, int64_t height)
{
    srcLeft_ = std::clamp<int64_t>(left, 0, width_);
    srcTop_ = std::clamp<int64_t>(top, 0, height_);
    // Clamping right and bottom to at least the clipped left and top keeps the rectangle from
    // turning negative: left -10 and width 50 on a 100-wide image give columns 0 to 40.
    srcRight_ = std::clamp<int64_t>(left + width, srcLeft_, width_);
    srcBottom_ = std::clamp<int64_t>(top + height, srcTop_, height_);
    return srcRight_ > srcLeft_ && srcBottom_ > srcTop_;
}

double TVyBandedReader::RowsPerBuffer(int64_t bufferSize, int64_t rowBytes) const
{
    // The absolute value and the floor of 1 keep a zero or negative row size from dividing by
    // zero.
    const int64_t r = std::max<int64_t>(1, std::abs(rowBytes));
    // Example: a 1000000-byte buffer of 4000-byte rows holds 250 rows; a buffer smaller than one
    // row still gives 1.
    double rows = double(RoundEven(double(std::max(bufferSize, r)) / double(r)));
    const int64_t decodedRow = std::max<int64_t>(1, srcRight_ - srcLeft_) * 4;
    // Capped so that one buffer's decoded 32-bit rows of the clipped width stay within
    // MaxBandBytes.
    rows = std::min(rows, double(std::max<int64_t>(1, MaxBandBytes / decodedRow)));
    return std::max(rows, 1.0);
}

void TVyBandedReader::DrawBands(QPainter &dc, int dstLeft, int dstTop, int dstWidth, int dstHeight,
                                int fullHeight, double rowsPerBuffer)
{
    // Cleared first so BandsRead reports only this draw, even when it returns at once.
    bandsRead_.clear();
    const double h = double(height_);
    if (fullHeight < 1 || dstWidth < 1 || dstHeight < 1 || height_ < 1) return;
    // The device rows of one buffer of image rows: a 5000-row image drawn 1000 device rows high
    // with 250 rows per buffer gives bands 50 rows high.
    int64_t bandHeight = RoundEven(double(fullHeight) / h * rowsPerBuffer);
    // At least 2 device rows and at most the whole image's device height.
    // (Bounding it by the image's rows instead would leave most bands of
    // an enlarged raster without a row to draw.)
    bandHeight = std::min<int64_t>(std::max<int64_t>(bandHeight, 2), fullHeight);
    bandHeight_ = int(bandHeight);
    // n whole bands fit the full height; the leftover device rows are taken out of the image rows
    // each band covers.
    const int64_t n = fullHeight / bandHeight;
    if (n == 0) {
        rowsPerBand_ = 0;
        firstBandRows_ = h;
    } else {
        // Example: full height 1010 and bands of 50 give n = 20 with 10 rows left over, so each
        // band covers (1 - 10/1010) * 5000 / 20, about 247.5 image rows.
        rowsPerBand_ = (1.0 - double(fullHeight % bandHeight) / double(fullHeight)) * h / double(n);
        if (srcTop_ <= 0) {
            firstBandRows_ = 0;
        } else {
            // Bands keep to the grid of the whole image.
            double j = 0;
            // j becomes the first grid line at or below srcTop_, and the bounded step count ends
            // the loop even when rowsPerBand_ is tiny. With srcTop_ 300 and 250 rows per band, j
            // is 500 and the first band covers the 200 rows up to it.
            for (int64_t k = 0; j < double(srcTop_) && k <= n + 1; ++k) j += rowsPerBand_;
            if (j < double(srcTop_)) j = double(srcTop_);
            firstBandRows_ = j - double(srcTop_);
        }
    }
    currentRow_ = double(srcTop_);
    Stopped = false;

    int64_t bandTop = dstTop;
    int64_t first = bandHeight;
    if (firstBandRows_ != 0) {
        // The shortened first band gets a proportional device height; when that rounds to zero it
        // is dropped and a full band is drawn instead.
        first = RoundEven(firstBandRows_ * double(fullHeight) / h);
        if (first == 0) {
            firstBandRows_ = 0;
            first = bandHeight;
        }
    }
    int64_t bottom = bandTop + first;
    const int64_t limit = int64_t(dstTop) + dstHeight;
    // A first band that would run past the destination is cut at its bottom, and its image rows
    // are cut by the same fraction.
    if (bottom > limit) {
        const double f = double(limit - bandTop) / double(first);
        bottom = limit;
        if (firstBandRows_ != 0)
            firstBandRows_ *= f;
        else
            rowsPerBand_ *= f;
    }
    while (bandTop < limit) {
        double rows = rowsPerBand_;
        if (firstBandRows_ != 0) {
            rows = firstBandRows_;
            firstBandRows_ = 0;
        }
        // A band that rounded to no device rows draws nothing but still advances the grid.
        if (bottom > bandTop)
            DrawBand(dc, QRect(dstLeft, int(bandTop), dstWidth, int(bottom - bandTop)), rows,
                     bottom >= limit);
        bandTop = bottom;
        bottom = bandTop + bandHeight;
        if (bottom > limit) {
            // The last band is shortened to the destination's bottom and its image rows are scaled
            // down with it, so it keeps its ratio of image rows to device rows.
            rowsPerBand_ *= double(limit - bandTop) / double(bandHeight);
            bottom = limit;
        }
        // Asked only when another band follows and a Painter is set.
        if (bandTop < limit && Painter && gStopCheck && gStopCheck(Painter)) {
            Stopped = true;
            break;
        }
    }
}

void TVyBandedReader::DrawBand(QPainter &dc, const QRect &band, double rows, bool last)
{
    // A band's image rows run from the rounded current row to the rounded row after adding rows.
    // Rounding each end keeps consecutive bands touching, without gaps or overlap.
    const int64_t start = RoundEven(currentRow_);
    currentRow_ += rows;
    int64_t end = std::min<int64_t>(RoundEven(currentRow_), height_);
    // The last band reaches the bottom of the source rectangle whatever
    // the rounding of the band heights left over.
    if (last) end = std::max(end, srcBottom_);
    end = std::min(end, srcBottom_);
    const int64_t count = end - start;
    // An empty band is not recorded in bandsRead_.
    if (count < 1) return;
    bandsRead_.emplace_back(start, count);
    // With blending, the band goes into TargetBitmap and nothing is drawn on dc.
    const bool blend = Alpha != 0 && TargetBitmap;
    const bool smooth = dc.testRenderHint(QPainter::SmoothPixmapTransform);
    // Smoothing is turned off so stretched rows copy the nearest pixels; the caller's setting is
    // put back on both ways out.
    dc.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (count > band.height()) {
        // Shrinking: each device row shows one image row (the nearest), so
        // only those rows are read.
        for (int y = 0; y < band.height(); ++y) {
            // Each device row takes the image row at its centre: 100 image rows on 10 device rows
            // read rows start+5, start+15, up to start+95.
            const int64_t row = start + (2 * int64_t(y) + 1) * count / (2 * band.height());
            const QImage rowImage = ReadRows(row, 1);
            // A null image ends the band; the hint is still restored below.
            if (rowImage.isNull()) break;
            const QRect target(band.left(), band.top() + y, band.width(), 1);
            if (blend)
                BlendBand(
                    rowImage.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation),
                    target);
            else
                dc.drawImage(target, rowImage);
        }
        dc.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        return;
    }
    // Otherwise the band is read in parts of at most MaxBandBytes decoded,
    // each stretched onto its share of the band's device rows.
    const int64_t rowBytes = std::max<int64_t>(1, srcRight_ - srcLeft_) * 4;
    const int64_t part = std::max<int64_t>(1, MaxBandBytes / rowBytes);
    for (int64_t s = start; s < end; s += part) {
        const int64_t n = std::min(part, end - s);
        // Device rows are shared in proportion to image rows: with parts of 10 rows, a 30-row band
        // on 60 device rows fills device rows 0-20, 20-40 and 40-60.
        const int y0 = band.top() + int((s - start) * band.height() / count);
        const int y1 = band.top() + int((s + n - start) * band.height() / count);
        // A part that would get no device row is not read at all.
        if (y1 <= y0) continue;
        const QImage rowsImage = ReadRows(s, n);
        if (rowsImage.isNull()) break;
        const QRect target(band.left(), y0, band.width(), y1 - y0);
        if (blend)
            BlendBand(
                rowsImage.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation),
                target);
        else
            dc.drawImage(target, rowsImage);  // nearest rows and columns
    }
    dc.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

void TVyBandedReader::BlendBand(const QImage &band, const QRect &rect)
{
    // rect is taken in pixels of TargetBitmap; pixels that fall outside it are skipped one by one.
    QImage &t = *TargetBitmap;
    int bpp = 0;
    switch (t.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied: bpp = 4; break;
    case QImage::Format_RGB888:
    case QImage::Format_BGR888: bpp = 3; break;
    // Other formats leave the bitmap unchanged.
    default: return;
    }
    const QImage src =
        band.format() == QImage::Format_RGB32 ? band : band.convertToFormat(QImage::Format_RGB32);
    // Offset by 255 so the table can be indexed by a signed difference.
    const int16_t *table = BlendTable.data() + 255;
    for (int y = 0; y < src.height(); ++y) {
        const int ty = rect.top() + y;
        if (ty < 0 || ty >= t.height()) continue;
        const auto *s = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        uchar *d = t.scanLine(ty);
        for (int x = 0; x < src.width(); ++x) {
            const int tx = rect.left() + x;
            if (tx < 0 || tx >= t.width()) continue;
            uchar *p = d + qsizetype(tx) * bpp;
            int sr = qRed(s[x]), sg = qGreen(s[x]), sb = qBlue(s[x]);
            // A 32-bit pixel is stored blue, green, red in memory on a little-endian host, as is
            // BGR888, while RGB888 stores red first. The fourth byte of a 32-bit pixel is left as
            // it was.
            int c0 = bpp == 4 || t.format() == QImage::Format_BGR888 ? sb : sr;
            int c2 = bpp == 4 || t.format() == QImage::Format_BGR888 ? sr : sb;
            p[0] = uchar(c0 + table[p[0] - c0]);
            p[1] = uchar(sg + table[p[1] - sg]);
            p[2] = uchar(c2 + table[p[2] - c2]);
        }
    }
}
