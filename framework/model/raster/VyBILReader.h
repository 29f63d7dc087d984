// TVyBILReader: ESRI band-interleaved-by-line rasters described by a
// ".hdr" text file beside them, drawn band by band. Samples of 1, 4 and 8
// bits show grey; 16-bit samples (in the header's byte order) show their
// high byte as grey; three or more bands of 8 or 16 bits show bands 0, 1
// and 2 as red, green and blue.
#pragma once

#include "framework/model/raster/VyBandedReader.h"

#include <memory>

class TVyStream;

class TVyBILReader : public TVyBandedReader {
public:
    explicit TVyBILReader(const QString &fileName);
    ~TVyBILReader() override;

    QString FileName;
    QString ByteOrder;  // "M": most significant byte first
    QString Layout;
    int64_t SkipBytes = 0;
    int64_t NRows = 0;
    int64_t NCols = 0;
    int64_t NBands = 1;
    int64_t NBits = 8;
    int64_t BandRowBytes = 0;
    int64_t TotalRowBytes = 0;
    int64_t BandGapBytes = 0;
    int64_t NoData = 0;
    double ULXMap = 0, ULYMap = 0, XDim = 0, YDim = 0;

    // Reads FileName with the extension ".hdr". False when there is no
    // header file or LAYOUT is not "BIL". A value that is not a number, a
    // header without NCOLS or NROWS, or sizes no raster can have raise
    // EVyError naming the header.
    bool ReadHeader();

    // Draws as TVyBitmapEx does. Nothing when ReadHeader answers false; the
    // raster file (Stream when given, read at absolute offsets, else
    // FileName) must hold every row the header gives, else EVyError.
    void DrawFileInBands(TVyStream *stream, QPainter &dc, int dstLeft, int dstTop, int dstWidth,
                         int dstHeight, int fullHeight, int srcLeft, int srcTop, int srcWidth,
                         int srcHeight, int64_t bufferSize);

    // Reads the header and opens the raster for ReadRows; false as ReadHeader.
    bool Open(TVyStream *stream);
    QImage ReadRows(int64_t start, int64_t count) override;

private:
    int Sample(const uchar *raw, int64_t band, int64_t col) const;

    std::unique_ptr<TVyStream> ownStream_;
    TVyStream *stream_ = nullptr;
};

// NCOLS and NROWS of the raster's header; false when the file or its
// header is missing or invalid.
bool GetBILImageSize(const QString &fileName, int &width, int &height);
