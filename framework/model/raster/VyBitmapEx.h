// TVyBitmapEx: Windows BMP files drawn band by band (uncompressed 1, 4, 8,
// 16, 24 and 32 bits; RLE files are refused and draw nothing).
#pragma once

#include "framework/model/raster/VyBandedReader.h"

#include <QByteArray>
#include <QVector>
#include <QRgb>

#include <memory>

class TVyStream;

class TVyBitmapEx : public TVyBandedReader {
public:
    // Draws SrcLeft..SrcLeft + SrcWidth, SrcTop..SrcTop + SrcHeight of the
    // image into the device rectangle. The file is read from Stream when
    // given (not owned, rewound first), else opened by name. A file that is
    // not a BMP, or is RLE-compressed, draws nothing; pixel rows that the
    // file does not hold, or an image too large, raise EVyError.
    void DrawFileInBands(const QString &fileName, TVyStream *stream, QPainter &dc, int dstLeft,
                         int dstTop, int dstWidth, int dstHeight, int fullHeight, int srcLeft,
                         int srcTop, int srcWidth, int srcHeight, int64_t bufferSize);

    // Opens the file for reading rows (ReadRows) without drawing; false
    // when it is not an uncompressed BMP.
    bool Open(const QString &fileName, TVyStream *stream);
    QImage ReadRows(int64_t start, int64_t count) override;
    int64_t Width() const { return width_; }
    int64_t Height() const { return height_; }

private:
    std::unique_ptr<TVyStream> ownStream_;
    TVyStream *stream_ = nullptr;
    QString fileName_;
    int64_t dataOffset_ = 0;
    int64_t rowSize_ = 0;
    bool topDown_ = false;
    int bitCount_ = 0;
    uint32_t masks_[3] = {0, 0, 0};
    QVector<QRgb> palette_;
};

// Width and |height| of a BMP file; IsRLE for RLE4/RLE8 compression. False
// for a file that is not a BMP or holds fewer than 32 bytes of pixels.
bool GetBMPImageSize(const QString &fileName, TVyStream *stream, int &width, int &height,
                     bool &isRLE);
