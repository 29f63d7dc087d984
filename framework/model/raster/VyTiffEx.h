// TVyTiffEx: TIFF files drawn band by band through libtiff (striped or
// tiled; grey, palette, RGB; 1 to 16 bits per sample). A band is a whole
// number of strips (rows of tiles for a tiled file), lowered so that a
// decoded band stays bounded.
#pragma once

#include "framework/model/raster/VyBandedReader.h"

#include <memory>

class TVyStream;
struct tiff;

class TVyTiffEx : public TVyBandedReader {
public:
    TVyTiffEx();
    ~TVyTiffEx() override;

    // Draws as TVyBitmapEx does. The file comes from Stream when given
    // (not owned; read from its current position, set back to 0 after
    // opening), else from FileName. A file libtiff cannot read raises
    // EVyError "This file format is not supported".
    void DrawFileInBands(const QString &fileName, TVyStream *stream, QPainter &dc, int dstLeft,
                         int dstTop, int dstWidth, int dstHeight, int fullHeight, int srcLeft,
                         int srcTop, int srcWidth, int srcHeight);

    // Opens the decoder without drawing (ReadRows); raises as above.
    void Open(const QString &fileName, TVyStream *stream);
    void Close();
    QImage ReadRows(int64_t start, int64_t count) override;
    int64_t Width() const { return width_; }
    int64_t Height() const { return height_; }
    int64_t RowsPerStrip() const { return rowsPerStrip_; }
    int64_t StripCount() const { return stripCount_; }

private:
    std::unique_ptr<TVyStream> ownStream_;
    TVyStream *stream_ = nullptr;
    int64_t base_ = 0;  // stream position of the TIFF header
    tiff *tif_ = nullptr;
    int64_t rowsPerStrip_ = 0;
    int64_t stripCount_ = 0;
    bool alignRows_ = false;  // decode from the start of a strip
};

// Width and height of a TIFF file (IsRLE always false); raises as the
// draw does for a file libtiff cannot read.
bool GetTIFFImageSize(const QString &fileName, TVyStream *stream, int &width, int &height,
                      bool &isRLE);
