// The common part of the banded raster readers (BMP, BIL, TIFF): a raster
// far larger than memory is drawn one horizontal band of rows at a time,
// straight from the file into a device rectangle. A band is stretched onto
// the canvas or, with a transparency level, blended into the view's
// off-screen bitmap. Between bands the painter may stop the drawing.
#pragma once

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class QPainter;

// Largest raster the readers accept: more pixels, or a wider row, is
// refused before anything is allocated.
inline constexpr int64_t MaxBandedImagePixels = int64_t(1) << 32;
inline constexpr int64_t MaxBandedImageWidth = int64_t(1) << 20;
// Largest band held in memory (decoded 32-bit pixels); rows per band are
// lowered to stay below it.
inline constexpr int64_t MaxBandBytes = int64_t(64) << 20;

// Raises EVyError when Width x Height is no drawable raster size.
void CheckBandedImageSize(int64_t width, int64_t height, const QString &fileName);

// The painter's stop question, asked after every band with the reader's
// Painter (the entity's owner). The view installs it; without it a draw
// runs to its end. Answers true to stop.
using TVyBandStopCheck = bool (*)(void *painter);
void SetBandStopCheck(TVyBandStopCheck check);
TVyBandStopCheck BandStopCheck();

// Zero-filled memory, nullptr on failure (no exception); FreeDIBMemory of
// nullptr does nothing.
void *AllocDIBMemory(int64_t size);
void FreeDIBMemory(void *p);

class TVyBandedReader {
public:
    TVyBandedReader();
    virtual ~TVyBandedReader() = default;
    TVyBandedReader(const TVyBandedReader &) = delete;
    TVyBandedReader &operator=(const TVyBandedReader &) = delete;

    // BlendTable[i + 255] = floor(Alpha * i / 256), i = -255..255.
    std::array<int16_t, 511> BlendTable{};
    // Weight (out of 256) of the background when blending; 0 draws opaque.
    uint8_t Alpha = 0;
    // Blended into when Alpha > 0 (not owned; 24- or 32-bit, else the band
    // is not drawn).
    QImage *TargetBitmap = nullptr;
    // The painter that is drawing (not owned), handed to the stop check.
    void *Painter = nullptr;
    // Set when the painter asked the draw to stop.
    bool Stopped = false;

    void SetAlpha(uint8_t level);

    // The layout of the last draw (image rows), for inspection.
    double RowsPerBand() const { return rowsPerBand_; }
    double FirstBandRows() const { return firstBandRows_; }
    int BandHeight() const { return bandHeight_; }
    // Rows read by the last draw, band by band (first row, row count).
    const std::vector<std::pair<int64_t, int64_t>> &BandsRead() const { return bandsRead_; }

    // Source columns [left, left + width) of image rows [start, start +
    // count) as a 32-bit image (Format_RGB32), top row first.
    virtual QImage ReadRows(int64_t start, int64_t count) = 0;

protected:
    // The source rectangle in image pixels and the image size.
    int64_t srcLeft_ = 0, srcTop_ = 0, srcRight_ = 0, srcBottom_ = 0;
    int64_t width_ = 0, height_ = 0;

    // Clips the source rectangle to the image; false when nothing is left.
    bool SetSource(int64_t left, int64_t top, int64_t width, int64_t height);
    // The band loop: rowsPerBuffer image rows fill one buffer.
    void DrawBands(QPainter &dc, int dstLeft, int dstTop, int dstWidth, int dstHeight,
                   int fullHeight, double rowsPerBuffer);
    // Rows that fit BufferSize bytes of rows of rowBytes (at least 1),
    // lowered so that a decoded band stays under MaxBandBytes.
    double RowsPerBuffer(int64_t bufferSize, int64_t rowBytes) const;

private:
    void DrawBand(QPainter &dc, const QRect &band, double rows, bool last);
    void BlendBand(const QImage &band, const QRect &rect);

    double currentRow_ = 0, rowsPerBand_ = 0, firstBandRows_ = 0;
    int bandHeight_ = 0;
    std::vector<std::pair<int64_t, int64_t>> bandsRead_;
};
