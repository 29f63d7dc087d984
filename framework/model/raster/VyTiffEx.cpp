/*
 * Draws TIFF files band by band by handing libtiff a set of callbacks over a TVyStream. The
 * offsets libtiff sees are relative to the stream's position when Open is called, so a TIFF can
 * start inside a larger stream. Open reads the size, the strip height and whether rows need
 * aligning; ReadRows decodes whole rows through libtiff's RGBA interface and keeps the clipped
 * columns. DrawFileInBands opens, clips the source, draws bands of at most one strip's rows and
 * closes on every way out, including exceptions.
 */
#include "framework/model/raster/VyTiffEx.h"

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/drawing/VyGraphicLink.h"

#include <tiffio.h>

#include <algorithm>

#include <sys/mman.h>

namespace {

// Handed to libtiff as its client data. Open creates it and Close deletes it after TIFFClose.
struct TClient {
    TVyStream *Stream;
    // The stream position where the TIFF starts; every offset is shifted by it.
    int64_t Base;
    void *Mapped = nullptr;  // an mmap of the file, when one was made
    size_t MappedSize = 0;
};

tmsize_t ReadProc(thandle_t h, void *buf, tmsize_t size)
{
    auto *c = static_cast<TClient *>(h);
    try {
        return tmsize_t(c->Stream->Read(buf, size));
    } catch (const std::exception &) {
        // A failed read becomes libtiff's -1 error instead of an exception passing through its C
        // code.
        return -1;
    }
}

tmsize_t WriteProc(thandle_t, void *, tmsize_t)
{
    // Files are only read, so writing always fails.
    return -1;
}

toff_t SeekProc(thandle_t h, toff_t off, int whence)
{
    auto *c = static_cast<TClient *>(h);
    try {
        int64_t pos = int64_t(off);
        if (whence == SEEK_SET)
            pos += c->Base;
        else if (whence == SEEK_CUR)
            pos += c->Stream->Position();
        else
            pos += c->Stream->Size();
        if (pos < c->Base) return toff_t(-1);
        return toff_t(c->Stream->Seek(pos, soFromBeginning) - c->Base);
    } catch (const std::exception &) {
        return toff_t(-1);
    }
}

int CloseProc(thandle_t)
{
    // The stream belongs to the reader, so libtiff closing the file leaves the stream open.
    return 0;
}

toff_t SizeProc(thandle_t h)
{
    auto *c = static_cast<TClient *>(h);
    try {
        return toff_t(std::max<int64_t>(0, c->Stream->Size() - c->Base));
    } catch (const std::exception &) {
        return 0;
    }
}

// Tiled files are read through a map of the file: libtiff's unmapped tile
// reading refuses uncompressed tiles stored with a larger byte count than
// the tile needs (as GDAL writes them), its mapped reading does not.
int MapProc(thandle_t h, void **base, toff_t *size)
{
    auto *c = static_cast<TClient *>(h);
    try {
        const int64_t total = c->Stream->Size();
        // Returning 0 makes libtiff read through ReadProc instead of a map.
        if (total <= c->Base) return 0;
        if (auto *m = dynamic_cast<TVyMemoryStream *>(c->Stream)) {
            *base = const_cast<uint8_t *>(m->Memory()) + c->Base;
            *size = toff_t(total - c->Base);
            return 1;
        }
        if (auto *f = dynamic_cast<TVyFileStream *>(c->Stream)) {
            // The whole file is mapped from offset 0 and Base is added to the pointer, since mmap
            // offsets must be page-aligned.
            void *p = mmap(nullptr, size_t(total), PROT_READ, MAP_PRIVATE, f->Handle(), 0);
            if (p == MAP_FAILED) return 0;
            c->Mapped = p;
            c->MappedSize = size_t(total);
            *base = static_cast<uint8_t *>(p) + c->Base;
            *size = toff_t(total - c->Base);
            return 1;
        }
    } catch (const std::exception &) {}
    return 0;
}

void UnmapProc(thandle_t h, void *, toff_t)
{
    auto *c = static_cast<TClient *>(h);
    // Only a map made by mmap is released. Mapped is cleared so a second call does nothing.
    if (c->Mapped) munmap(c->Mapped, c->MappedSize);
    c->Mapped = nullptr;
}

// libtiff reports through handlers; a bad file becomes our error instead.
struct TQuietTiff {
    // Construction sets the members in order, silencing both handlers and keeping the previous
    // ones; the destructor restores those when the scope ends.
    TIFFErrorHandler e = TIFFSetErrorHandler(nullptr);
    TIFFErrorHandler w = TIFFSetWarningHandler(nullptr);
    ~TQuietTiff()
    {
        TIFFSetErrorHandler(e);
        TIFFSetWarningHandler(w);
    }
};

}  // namespace

TVyTiffEx::TVyTiffEx() = default;

TVyTiffEx::~TVyTiffEx()
{
    Close();
}

void TVyTiffEx::Close()
{
    if (tif_) {
        // The client data is fetched before TIFFClose, which frees the handle that holds it.
        auto *client = static_cast<TClient *>(TIFFClientdata(tif_));
        TIFFClose(tif_);
        delete client;
        tif_ = nullptr;
    }
    ownStream_.reset();
    stream_ = nullptr;
}

void TVyTiffEx::Open(const QString &fileName, TVyStream *stream)
{
    // Any file still open is closed first.
    Close();
    if (stream) {
        stream_ = stream;
    } else {
        ownStream_ = std::make_unique<TVyFileStream>(fileName, fmOpenRead);
        stream_ = ownStream_.get();
    }
    // The caller's stream position is taken as the start of the TIFF.
    base_ = stream_->Position();
    const TQuietTiff quiet;
    // Striped files are read through the stream ("m": no map), so memory
    // stays bounded by the band; tiled files through a map (MapProc).
    for (const char *mode : {"rm", "r"}) {
        stream_->SetPosition(base_);
        // The unique_ptr owns the client until libtiff accepts it, so a failed open frees it.
        auto client = std::make_unique<TClient>(TClient{stream_, base_});
        tif_ = TIFFClientOpen("band", mode, client.get(), ReadProc, WriteProc, SeekProc, CloseProc,
                              SizeProc, MapProc, UnmapProc);
        if (!tif_) {
            Close();
            throw EVyError(SFormatNotSupported);
        }
        client.release();
        // Striped files stay open with "rm". A tiled file is closed and opened again with "r",
        // where mapping is allowed.
        if (!TIFFIsTiled(tif_) || mode[1] == 0) break;
        auto *old = static_cast<TClient *>(TIFFClientdata(tif_));
        TIFFClose(tif_);
        delete old;
        tif_ = nullptr;
    }
    // The caller's stream is left rewound; libtiff seeks for itself on every read.
    if (stream) stream->SetPosition(0);
    uint32_t w = 0, h = 0;
    char message[1024] = {};
    // TIFFRGBAImageOK refuses files that the RGBA interface cannot decode, which ReadRows relies
    // on.
    if (!TIFFGetField(tif_, TIFFTAG_IMAGEWIDTH, &w) ||
        !TIFFGetField(tif_, TIFFTAG_IMAGELENGTH, &h) || !TIFFRGBAImageOK(tif_, message)) {
        Close();
        throw EVyError(SFormatNotSupported);
    }
    width_ = w;
    height_ = h;
    CheckBandedImageSize(width_, height_, fileName);
    uint16_t bits = 8, photometric = 0;
    TIFFGetFieldDefaulted(tif_, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetField(tif_, TIFFTAG_PHOTOMETRIC, &photometric);
    // Rows of palette images, and of samples under 8 bits, must be read from a strip's start.
    alignRows_ = bits < 8 || photometric == PHOTOMETRIC_PALETTE;
    if (TIFFIsTiled(tif_)) {
        uint32_t tileLength = 0;
        TIFFGetField(tif_, TIFFTAG_TILELENGTH, &tileLength);
        // For a tiled file, the tile height takes the strip's place in the band layout.
        rowsPerStrip_ = std::max<int64_t>(1, tileLength);
    } else {
        uint32_t rps = 0;
        TIFFGetFieldDefaulted(tif_, TIFFTAG_ROWSPERSTRIP, &rps);
        rowsPerStrip_ = std::clamp<int64_t>(rps, 1, height_);
    }
    // Rounded up: 1000 rows in 64-row strips give 16 strips.
    stripCount_ = (height_ + rowsPerStrip_ - 1) / rowsPerStrip_;
}

QImage TVyTiffEx::ReadRows(int64_t start, int64_t count)
{
    if (!tif_ || start < 0 || count < 1 || start + count > height_) return {};
    const int64_t cols = srcRight_ > srcLeft_ ? srcRight_ - srcLeft_ : width_;
    const int64_t c0 = srcRight_ > srcLeft_ ? srcLeft_ : 0;
    // Whole rows; for palette and sub-byte samples from the start of the
    // strip holding the first row (libtiff misplaces such rows read from
    // inside a strip). The band's rows and columns are then taken.
    const int64_t skip = alignRows_ ? start % rowsPerStrip_ : 0;
    start -= skip;
    // The full-width rows are decoded at once, so they are limited to four times MaxBandBytes.
    if ((count + skip) * width_ * 4 > 4 * MaxBandBytes)
        throw EVyError("The strips of the image are too large to draw");
    QImage rows(int(width_), int(count + skip), QImage::Format_RGB32);
    if (rows.isNull()) throw EVyError("Not enough memory for a band of the image");
    const TQuietTiff quiet;
    TIFFRGBAImage img;
    char message[1024] = {};
    if (!TIFFRGBAImageBegin(&img, tif_, 0, message)) throw EVyError(SFormatNotSupported);
    // Asks for the top row first, which is the order ReadRows returns.
    img.req_orientation = ORIENTATION_TOPLEFT;
    img.row_offset = int(start);
    img.col_offset = 0;
    auto *raster = reinterpret_cast<uint32_t *>(rows.bits());
    const bool ok = TIFFRGBAImageGet(&img, raster, uint32_t(width_), uint32_t(count + skip)) != 0;
    TIFFRGBAImageEnd(&img);
    if (!ok) throw EVyError(SFormatNotSupported);
    QImage out(int(cols), int(count), QImage::Format_RGB32);
    if (out.isNull()) throw EVyError("Not enough memory for a band of the image");
    for (int64_t y = 0; y < count; ++y) {
        const auto *src =
            reinterpret_cast<const uint32_t *>(rows.constScanLine(int(y + skip))) + c0;
        auto *dst = reinterpret_cast<QRgb *>(out.scanLine(int(y)));
        for (int64_t x = 0; x < cols; ++x) {
            const uint32_t p = src[x];
            // libtiff's packed RGBA pixel is split into its channels and its alpha is dropped.
            dst[x] = qRgb(int(TIFFGetR(p)), int(TIFFGetG(p)), int(TIFFGetB(p)));
        }
    }
    return out;
}

void TVyTiffEx::DrawFileInBands(const QString &fileName, TVyStream *stream, QPainter &dc,
                                int dstLeft, int dstTop, int dstWidth, int dstHeight,
                                int fullHeight, int srcLeft, int srcTop, int srcWidth,
                                int srcHeight)
{
    Stopped = false;
    struct Closer {
        TVyTiffEx *r;
        // Closes the file on every return, including an exception from Open or DrawBands.
        ~Closer() { r->Close(); }
    } closer{this};
    Open(fileName, stream);
    if (!SetSource(srcLeft, srcTop, srcWidth, srcHeight)) return;
    // Whole strips per band, fewer when a band of them would not stay small.
    const int64_t decodedRow = width_ * 4;
    // Example: a 10000-pixel-wide image allows 1677 rows, so 64-row strips give 64 rows per band.
    const double rows = double(std::clamp<int64_t>(
        rowsPerStrip_, 1, std::max<int64_t>(1, MaxBandBytes / std::max<int64_t>(1, decodedRow))));
    DrawBands(dc, dstLeft, dstTop, dstWidth, dstHeight, fullHeight, rows);
}

bool GetTIFFImageSize(const QString &fileName, TVyStream *stream, int &width, int &height,
                      bool &isRLE)
{
    isRLE = false;
    TVyTiffEx reader;
    // Open raises EVyError for a file libtiff cannot read, so reaching the next line means the
    // size is known; isRLE stays false.
    reader.Open(fileName, stream);
    width = int(reader.Width());
    height = int(reader.Height());
    reader.Close();
    return true;
}
