// Banded raster readers: files written by GDAL and ImageMagick read band by
// band equal to GDAL's pixels; the band layout, blending and stopping; BIL
// headers and the sizes that are refused.
#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/raster/VyBILReader.h"
#include "framework/model/raster/VyBitmapEx.h"
#include "framework/model/raster/VyTiffEx.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// True only if the program finishes within 60 seconds, exits normally and returns 0. A program
// that cannot start gives false.
bool Runs(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool PeerInstalled()
{
    // Checked once per process: python3 must import numpy and GDAL's osgeo module, and
    // ImageMagick's convert must run.
    static const bool installed =
        Runs("/usr/bin/python3", {"-c", "import numpy; from osgeo import gdal"}) &&
        Runs("convert", {"-version"});
    return installed;
}

// The rasters and GDAL's pixels of them, made once for the program.
const QString &PeerFolder()
{
    // The folder and the script's output live for the whole test program. The script runs only
    // once.
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        // made is set before the script runs, so a failed run is reported once and not retried.
        // Later tests then find the expected files missing.
        made = true;
        QProcess p;
        p.start("/usr/bin/python3", {QStringLiteral(USTRAVI_SOURCE_DIR) +
                                         "/framework/model/tests/support/raster_peer.py",
                                     dir.path()});
        if (!p.waitForFinished(120000) || p.exitCode() != 0)
            ADD_FAILURE() << p.readAllStandardError().toStdString();
    }
    static const QString path = dir.path();
    return path;
}

// Holds GDAL's view of a raster: its size, its sample depth, and three samples per pixel, row by
// row.
struct TExpected {
    int Width = 0, Height = 0, Bits = 8;
    std::vector<uint16_t> Rgb;
    // GDAL's sample shown in 8 bits.
    int At(int x, int y, int c) const
    {
        // The sample of (x, y, c) sits at (y × Width + x) × 3 + c. A 16-bit sample is divided by
        // 257 and rounded, so 65535 maps to 255.
        const int v = Rgb[(size_t(y) * Width + x) * 3 + c];
        return Bits == 16 ? int(std::lround(v / 257.0)) : v;
    }
};

TExpected ReadExpected(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray b = f.readAll();
    TExpected e;
    // The file holds three int32 values (width, height and bits) followed by width × height × 3
    // uint16 samples.
    std::memcpy(&e.Width, b.constData(), 4);
    std::memcpy(&e.Height, b.constData() + 4, 4);
    std::memcpy(&e.Bits, b.constData() + 8, 4);
    e.Rgb.resize(size_t(e.Width) * e.Height * 3);
    std::memcpy(e.Rgb.data(), b.constData() + 12, e.Rgb.size() * 2);
    return e;
}

std::unique_ptr<TVyBandedReader> DrawWhole(const QString &path, QImage &canvas, int64_t buffer)
{
    QPainter dc(&canvas);
    const int w = canvas.width(), h = canvas.height();
    // The whole image (sizes beyond it are clipped to it).
    const int iw = 1 << 20, ih = 1 << 20;
    // The reader is chosen by file extension. TIFF takes no buffer size, and the BIL reader takes
    // its path at construction.
    if (path.endsWith(".tif")) {
        auto r = std::make_unique<TVyTiffEx>();
        r->DrawFileInBands(path, nullptr, dc, 0, 0, w, h, h, 0, 0, iw, ih);
        return r;
    }
    if (path.endsWith(".bil")) {
        auto r = std::make_unique<TVyBILReader>(path);
        r->DrawFileInBands(nullptr, dc, 0, 0, w, h, h, 0, 0, iw, ih, buffer);
        return r;
    }
    auto r = std::make_unique<TVyBitmapEx>();
    r->DrawFileInBands(path, nullptr, dc, 0, 0, w, h, h, 0, 0, iw, ih, buffer);
    return r;
}

// Compares Image (columns from Left) with GDAL's rows from FirstRow.
// 16-bit samples and TIFF colour maps (16-bit entries) shown in 8 bits
// may round one level apart from GDAL.
void ExpectPixels(const QImage &image, const TExpected &e, int left, int64_t firstRow,
                  const std::string &what)
{
    const bool tiffMap = what.find("palette.tif") != std::string::npos;
    // A tolerance of one level applies to 16-bit samples and to palette.tif only. Every other
    // comparison must be exact.
    const int tolerance = e.Bits == 16 || tiffMap ? 1 : 0;
    int bad = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int ours[3] = {qRed(p), qGreen(p), qBlue(p)};
            for (int c = 0; c < 3; ++c)
                if (std::abs(ours[c] - e.At(left + x, int(firstRow) + y, c)) > tolerance &&
                    bad++ < 3)
                    ADD_FAILURE() << what << ": pixel (" << left + x << ", " << firstRow + y
                                  << ") channel " << c << " is " << ours[c] << ", GDAL reads "
                                  << e.At(left + x, int(firstRow) + y, c);
        }
    EXPECT_EQ(bad, 0) << what;
}

class PeerRaster : public ::testing::TestWithParam<const char *> {};

TEST_P(PeerRaster, ReadsEveryBandAsGdalDoes)
{
    if (!PeerInstalled()) GTEST_SKIP() << "python3-gdal, numpy or ImageMagick is not installed";
    const QString path = PeerFolder() + "/" + GetParam();
    const TExpected e = ReadExpected(path + ".expected");
    ASSERT_GT(e.Width, 0);
    QImage canvas(e.Width, e.Height, QImage::Format_RGB32);
    // Magenta marks any pixel the draw leaves untouched, so a missed pixel fails the comparison.
    canvas.fill(Qt::magenta);
    // A small buffer: several bands of a few rows each.
    const std::unique_ptr<TVyBandedReader> reader = DrawWhole(path, canvas, 200);
    const auto &bands = reader->BandsRead();
    // Several bands, except for a TIFF of one strip.
    const auto *tiff = dynamic_cast<const TVyTiffEx *>(reader.get());
    const int64_t rowsPerStrip = tiff ? tiff->RowsPerStrip() : 0;
    // At least two bands are required, except for a TIFF whose single strip covers every row,
    // which needs only one.
    ASSERT_GT(bands.size(), tiff && rowsPerStrip >= e.Height ? 0u : 1u) << GetParam();
    // Opened again (a draw closes its file), each band as the reader hands
    // it over.
    if (auto *t = dynamic_cast<TVyTiffEx *>(reader.get())) t->Open(path, nullptr);
    if (auto *b = dynamic_cast<TVyBitmapEx *>(reader.get())) {
        ASSERT_TRUE(b->Open(path, nullptr));
    }
    if (auto *b = dynamic_cast<TVyBILReader *>(reader.get())) {
        ASSERT_TRUE(b->Open(nullptr));
    }
    int64_t next = 0;
    for (const auto &[start, count] : bands) {
        // Bands must be contiguous from row 0. Each one must start where the previous one ended.
        EXPECT_EQ(start, next) << GetParam();
        next = start + count;
        const QImage band = reader->ReadRows(start, count);
        ASSERT_EQ(band.height(), count) << GetParam();
        ASSERT_EQ(band.width(), e.Width) << GetParam();
        ExpectPixels(band, e, 0, start,
                     std::string(GetParam()) + " band at row " + std::to_string(start));
    }
    EXPECT_EQ(next, e.Height) << "the last band reaches the last row";
    // Drawn at one device pixel per image pixel, the canvas is the image.
    ExpectPixels(canvas, e, 0, 0, std::string(GetParam()) + " drawn");
}

INSTANTIATE_TEST_SUITE_P(GdalAndImageMagickFiles, PeerRaster,
                         ::testing::Values("rgb_striped.tif", "rgb_tiled.tif", "grey8_lzw.tif",
                                           "grey16.tif", "im_palette.tif", "im_striped.tif",
                                           "im_tiled.tif", "grey8.bmp", "rgb.bmp", "im_rgb.bmp",
                                           "im_pal.bmp", "rgb.bil", "grey8.bil", "grey16.bil",
                                           "grey16m.bil"),
                         [](const auto &testParam) {
                             // Characters other than letters and digits become '_', so
                             // "rgb_striped.tif" names the test rgb_striped_tif.
                             std::string n = testParam.param;
                             for (char &c : n)
                                 if (!isalnum(uchar(c))) c = '_';
                             return n;
                         });

TEST(PeerRaster, SourceRectangleReadsOnlyItsColumnsAndRows)
{
    if (!PeerInstalled()) GTEST_SKIP() << "python3-gdal, numpy or ImageMagick is not installed";
    for (const char *name : {"rgb_tiled.tif", "rgb.bmp", "rgb.bil"}) {
        const QString path = PeerFolder() + "/" + name;
        const TExpected e = ReadExpected(path + ".expected");
        // Columns 5..24 and rows 7..26 stretched to twice their size.
        QImage canvas(40, 40, QImage::Format_RGB32);
        canvas.fill(Qt::magenta);
        QPainter dc(&canvas);
        std::unique_ptr<TVyBandedReader> r;
        if (QString(name).endsWith(".tif")) {
            auto t = std::make_unique<TVyTiffEx>();
            // Source columns 5 to 24 and rows 7 to 26 (20 by 20) go onto the 40 by 40 canvas.
            t->DrawFileInBands(path, nullptr, dc, 0, 0, 40, 40, 2 * e.Height, 5, 7, 20, 20);
            r = std::move(t);
        } else if (QString(name).endsWith(".bil")) {
            auto b = std::make_unique<TVyBILReader>(path);
            b->DrawFileInBands(nullptr, dc, 0, 0, 40, 40, 2 * e.Height, 5, 7, 20, 20, 300);
            r = std::move(b);
        } else {
            auto b = std::make_unique<TVyBitmapEx>();
            b->DrawFileInBands(path, nullptr, dc, 0, 0, 40, 40, 2 * e.Height, 5, 7, 20, 20, 300);
            r = std::move(b);
        }
        dc.end();
        ASSERT_FALSE(r->BandsRead().empty()) << name;
        // Only the source rows are read: the first band starts at 7 and the last one ends at 27.
        EXPECT_EQ(r->BandsRead().front().first, 7) << name;
        const auto &last = r->BandsRead().back();
        EXPECT_EQ(last.first + last.second, 27) << name;
        // Pixel (2x + 1, 2y + 1) of the canvas shows image pixel (5 + x, 7 + y);
        // band heights are rounded to device rows, so a row may come from
        // its neighbour.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                const QRgb p = canvas.pixel(2 * x + 1, 2 * y + 1);
                bool found = false;
                // The row above and the row below are accepted as well, because rounding band
                // heights to device rows can shift a shown row by one.
                for (int row : {7 + y, 6 + y, 8 + y})
                    found = found ||
                            (qRed(p) == e.At(5 + x, row, 0) && qGreen(p) == e.At(5 + x, row, 1) &&
                             qBlue(p) == e.At(5 + x, row, 2));
                EXPECT_TRUE(found) << name << " " << x << "," << y;
            }
    }
}

TEST(PeerRaster, ShrunkRastersShowTheirNearestRows)
{
    if (!PeerInstalled()) GTEST_SKIP() << "python3-gdal, numpy or ImageMagick is not installed";
    for (const char *name : {"rgb_striped.tif", "grey8.bil", "rgb.bmp"}) {
        const QString path = PeerFolder() + "/" + name;
        const TExpected e = ReadExpected(path + ".expected");
        // 29 rows onto 11 device rows, 37 columns kept.
        QImage canvas(e.Width, 11, QImage::Format_RGB32);
        canvas.fill(Qt::magenta);
        const std::unique_ptr<TVyBandedReader> r = DrawWhole(path, canvas, 120);
        for (int y = 0; y < 11; ++y) {
            // The row shown lies within the rows this device row covers.
            bool found = false;
            // Device row y covers source rows y × 29 / 11 to (y + 1) × 29 / 11, capped at 28. For
            // example, y = 3 covers rows 7 to 10.
            for (int row = y * 29 / 11; row <= std::min(28, (y + 1) * 29 / 11) && !found; ++row) {
                bool same = true;
                for (int x = 0; x < e.Width && same; ++x)
                    same = qRed(canvas.pixel(x, y)) == e.At(x, row, 0) &&
                           qBlue(canvas.pixel(x, y)) == e.At(x, row, 2);
                found = same;
            }
            EXPECT_TRUE(found) << name << " device row " << y;
        }
    }
}

TEST(PeerRaster, EnviHeaderWithoutNcolsAndNrowsIsRefusedClearly)
{
    if (!PeerInstalled()) GTEST_SKIP() << "python3-gdal, numpy or ImageMagick is not installed";
    TVyBILReader reader(PeerFolder() + "/envi.bil");
    try {
        reader.ReadHeader();
        FAIL() << "a header without sizes was read";
    } catch (const EVyError &e) {
        // The error must name the missing keys, not just fail.
        EXPECT_NE(std::string(e.what()).find("NCOLS and NROWS"), std::string::npos) << e.what();
    }
    int w = -1, h = -1;
    // The size query must refuse the same header.
    EXPECT_THROW(GetBILImageSize(PeerFolder() + "/envi.bil", w, h), EVyError);
}

// ---------------------------------------------------------------- BIL headers

struct TBilFiles {
    QTemporaryDir dir;
    QString Raster(const QByteArray &header, qint64 rasterBytes = 0)
    {
        // Each call overwrites r.hdr and r.bil in the same folder. The raster part is filled with
        // the byte 0x40 and returns the .bil path.
        QFile h(dir.filePath("r.hdr"));
        EXPECT_TRUE(h.open(QIODevice::WriteOnly | QIODevice::Truncate));
        h.write(header);
        h.close();
        QFile r(dir.filePath("r.bil"));
        EXPECT_TRUE(r.open(QIODevice::WriteOnly | QIODevice::Truncate));
        r.write(QByteArray(rasterBytes, '\x40'));
        return r.fileName();
    }
};

TEST(BilHeader, KeysAnyCaseValuesExactCommentsAndDefaults)
{
    TBilFiles files;
    struct Case {
        const char *Header;
        bool Valid;
        int64_t Rows, BandRowBytes, TotalRowBytes;
    };
    // Key names match in any case, but the LAYOUT value must be upper case: "bil" makes the header
    // invalid without throwing. Text after '#', tabs and CRLF line ends are accepted. NBITS 16
    // gives 2 columns × 2 bytes = 4 bytes per band row, and NBANDS 3 gives 3 × 100 = 300 bytes per
    // row. Explicit row byte counts override the derived ones.
    const Case cases[] = {
        {"layout BIL\nNROWS 10\nNCOLS 100\nNBANDS 3\n", true, 10, 100, 300},
        {"LAYOUT bil\nNROWS 10\nNCOLS 100\n", false, 0, 0, 0},
        {"nrows 100 # the rows\nncols 4\n", true, 100, 4, 4},
        {"NROWS\t7\r\nNCOLS\t2\r\nNBITS 16\r\nBYTEORDER M\r\n", true, 7, 4, 4},
        {"NCOLS 8\nNROWS 2\nTOTALROWBYTES 20\nBANDROWBYTES 9\nSKIPBYTES 3\n", true, 2, 9, 20},
    };
    for (const Case &c : cases) {
        TVyBILReader r(files.Raster(c.Header));
        EXPECT_EQ(r.ReadHeader(), c.Valid) << c.Header;
        if (!c.Valid) continue;
        EXPECT_EQ(r.NRows, c.Rows) << c.Header;
        EXPECT_EQ(r.BandRowBytes, c.BandRowBytes) << c.Header;
        EXPECT_EQ(r.TotalRowBytes, c.TotalRowBytes) << c.Header;
    }
    // A missing header file is no BIL raster.
    TVyBILReader none(files.dir.filePath("missing.bil"));
    // A missing header gives false rather than an error.
    EXPECT_FALSE(none.ReadHeader());
}

TEST(BilHeader, MissingSizesBadNumbersAndHugeSizesAreRefusedBeforeReading)
{
    TBilFiles files;
    // Each header must throw EVyError from ReadHeader itself, before any pixel is read. A depth of
    // 12 bits is among the refused values.
    const char *refused[] = {
        "LAYOUT BIL\nNCOLS 100\n",                           // no NROWS
        "  NROWS 100\nNCOLS 100\n",                          // a line that begins with blanks
        "NROWS 0\nNCOLS 100\n",                              // no rows
        "NROWS ten\nNCOLS 100\n",                            // not a number
        "NROWS 200000\nNCOLS 200000\n",                      // too large to draw
        "NROWS 2\nNCOLS 100\nNBANDS 3\nTOTALROWBYTES 50\n",  // rows shorter than their bands
        "NROWS 2\nNCOLS 10\nNBITS 12\n",
    };
    for (const char *h : refused) {
        TVyBILReader r(files.Raster(h, 16));
        EXPECT_THROW(r.ReadHeader(), EVyError) << h;
    }
    // A header whose rows the file does not hold is refused before drawing.
    QImage canvas(10, 10, QImage::Format_RGB32);
    QPainter dc(&canvas);
    // 100 rows of 100 bytes need 10000 bytes, but the file holds only 500.
    TVyBILReader shortFile(files.Raster("NROWS 100\nNCOLS 100\n", 500));
    EXPECT_THROW(shortFile.DrawFileInBands(nullptr, dc, 0, 0, 10, 10, 10, 0, 0, 100, 100, 65535),
                 EVyError);
}

TEST(BilHeader, ByteOrderIsApplied)
{
    TBilFiles files;
    for (const char *order : {"M", "I"}) {
        // One row of two 16-bit samples, bytes 12 34 AB 00.
        const QString path =
            files.Raster(QByteArray("NROWS 1\nNCOLS 2\nNBITS 16\nBYTEORDER ") + order + "\n");
        QFile r(path);
        ASSERT_TRUE(r.open(QIODevice::WriteOnly | QIODevice::Truncate));
        r.write(QByteArray("\x12\x34\xAB\x00", 4));
        r.close();
        QImage canvas(2, 1, QImage::Format_RGB32);
        QPainter dc(&canvas);
        TVyBILReader reader(path);
        reader.DrawFileInBands(nullptr, dc, 0, 0, 2, 1, 1, 0, 0, 2, 1, 65535);
        dc.end();
        // The high byte of each sample shows.
        const bool m = order[0] == 'M';
        EXPECT_EQ(qRed(canvas.pixel(0, 0)), m ? 0x12 : 0x34) << order;
        EXPECT_EQ(qRed(canvas.pixel(1, 0)), m ? 0xAB : 0x00) << order;
    }
}

// ---------------------------------------------------------------- BMP

QByteArray BmpHeader(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                     int64_t pixelBytes)
{
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    // Depths up to 8 bits get a zeroed palette of 4 bytes per entry: 1024 bytes for 8 bits. The 54
    // header bytes and the palette come before the pixels.
    const int palette = bits <= 8 ? (1 << bits) * 4 : 0;
    // 0x4D42 written little-endian is the BMP signature "BM".
    s << quint16(0x4D42) << quint32(54 + palette + pixelBytes) << quint32(0)
      << quint32(54 + palette);
    s << quint32(40) << width << height << quint16(1) << bits << compression << quint32(0)
      << qint32(2835) << qint32(2835) << quint32(0) << quint32(0);
    b.append(QByteArray(palette, '\0'));
    b.append(QByteArray(pixelBytes, '\0'));
    return b;
}

TEST(BmpReader, SizesRleAndTinyImages)
{
    struct Case {
        QByteArray File;
        bool Answer;
        int Width, Height;
        bool Rle;
    };
    // A 2 by 2 image is answered false with both sizes set to 0. A negative height means top-down
    // and reports 4. Compression 1 sets rle, and a changed signature is refused.
    const Case cases[] = {
        {BmpHeader(2, 2, 8, 0, 8), false, 0, 0, false},     // 8 bytes of pixels
        {BmpHeader(16, -4, 8, 0, 64), true, 16, 4, false},  // top-down
        {BmpHeader(16, 4, 8, 1, 40), true, 16, 4, true},    // RLE8
        {QByteArray("BA") + BmpHeader(16, 4, 8, 0, 64).mid(2), false, 0, 0, false},
    };
    for (const Case &c : cases) {
        TVyMemoryStream s(c.File);
        int w = -1, h = -1;
        bool rle = false;
        EXPECT_EQ(GetBMPImageSize(QString(), &s, w, h, rle), c.Answer);
        EXPECT_EQ(w, c.Width);
        EXPECT_EQ(h, c.Height);
        EXPECT_EQ(rle, c.Rle);
    }
}

TEST(BmpReader, RleDrawsNothingAndHugeOrCutFilesAreRefused)
{
    QImage canvas(16, 4, QImage::Format_RGB32);
    canvas.fill(Qt::magenta);
    QPainter dc(&canvas);
    {
        // An RLE file reads no band and leaves the canvas magenta.
        TVyMemoryStream rle(BmpHeader(16, 4, 8, 1, 40));
        TVyBitmapEx r;
        r.DrawFileInBands(QString(), &rle, dc, 0, 0, 16, 4, 4, 0, 0, 16, 4, 65535);
        EXPECT_TRUE(r.BandsRead().empty());
        EXPECT_EQ(canvas.pixel(3, 3), QColor(Qt::magenta).rgb());
    }
    TVyMemoryStream huge(BmpHeader(200000, 200000, 24, 0, 64));
    TVyBitmapEx r1;
    EXPECT_THROW(r1.DrawFileInBands(QString(), &huge, dc, 0, 0, 16, 4, 4, 0, 0, 16, 4, 65535),
                 EVyError);
    // 16 by 4 pixels at 24 bits need 4 rows of 48 bytes (192 bytes), but only 100 are present.
    TVyMemoryStream cut(BmpHeader(16, 4, 24, 0, 100));
    TVyBitmapEx r2;
    EXPECT_THROW(r2.DrawFileInBands(QString(), &cut, dc, 0, 0, 16, 4, 4, 0, 0, 16, 4, 65535),
                 EVyError);
    // Shorter than the 14-byte header: the read error.
    TVyMemoryStream tiny(QByteArray("BM\0\0", 4));
    TVyBitmapEx r3;
    EXPECT_THROW(r3.DrawFileInBands(QString(), &tiny, dc, 0, 0, 16, 4, 4, 0, 0, 16, 4, 65535),
                 EVyStreamError);
}

// A 24-bit BMP of 1000 x 1000 pixels (rows of 3000 bytes) of one colour.
QByteArray FlatBmp(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

TEST(BandLayout, RowsPerBufferBandHeightAndTheLastRow)
{
    TVyMemoryStream s(FlatBmp(1000, 1000, qRgb(1, 2, 3)));
    QImage canvas(1000, 500, QImage::Format_RGB32);
    QPainter dc(&canvas);
    TVyBitmapEx r;
    r.DrawFileInBands(QString(), &s, dc, 0, 0, 1000, 500, 500, 0, 0, 1000, 1000, 65535);
    // EXPECT_NEAR with a tolerance of 0 is an exact test of 22 rows.
    EXPECT_EQ(r.BandHeight(), 11);
    // 500 = 45 x 11 + 5: bands of (1 - 5 / 500) x 1000 / 45 = 22 rows.
    EXPECT_NEAR(r.BandsRead().front().second, 22, 0);
    EXPECT_EQ(r.BandsRead().back().first + r.BandsRead().back().second, 1000);
    int64_t largest = 0;
    for (const auto &b : r.BandsRead()) largest = std::max(largest, b.second);
    // No band may grow much beyond the layout's 22 rows, whatever the image height.
    EXPECT_LE(largest, 23) << "memory stays bounded by the band";
}

TEST(BandLayout, AnEnlargedRasterFillsItsWholeRectangle)
{
    TVyMemoryStream s(FlatBmp(4, 4, qRgb(10, 20, 30)));
    QImage canvas(100, 100, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter dc(&canvas);
    TVyBitmapEx r;
    r.DrawFileInBands(QString(), &s, dc, 0, 0, 100, 100, 100, 0, 0, 4, 4, 65535);
    dc.end();
    int white = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) white += canvas.pixel(x, y) == qRgb(255, 255, 255);
    // Stretching 4 by 4 pixels onto 100 by 100 must cover every pixel, including the last row and
    // column.
    EXPECT_EQ(white, 0);
}

TEST(BandLayout, BlendingUsesTheTableAndStopEndsAfterTheBand)
{
    TVyMemoryStream s(FlatBmp(8, 64, qRgb(200, 200, 200)));
    QImage target(8, 64, QImage::Format_RGB32);
    target.fill(qRgb(100, 100, 100));
    {
        TVyBitmapEx r;
        r.SetAlpha(128);
        // The table is indexed by difference + 255. For alpha 128, floor(128 × 255 / 256) = 127
        // and floor(128 × −255 / 256) = −128.
        EXPECT_EQ(r.BlendTable[255 + 255], 127);
        EXPECT_EQ(r.BlendTable[0], -128);
        // With alpha set, the blend is written into TargetBitmap, and the painter's image is not
        // the result.
        r.TargetBitmap = &target;
        QImage other(8, 64, QImage::Format_RGB32);
        QPainter dc(&other);
        r.DrawFileInBands(QString(), &s, dc, 0, 0, 8, 64, 64, 0, 0, 8, 64, 65535);
    }
    // 200 + floor(128 x (100 - 200) / 256) = 150.
    EXPECT_EQ(target.pixel(3, 40), qRgb(150, 150, 150));

    // Alpha 0 draws onto the canvas even with a target.
    {
        QImage canvas(8, 64, QImage::Format_RGB32);
        canvas.fill(Qt::black);
        // The alpha stays 0 here, so the canvas gets the raster's own colour. The target keeps the
        // 150 from the blend above.
        TVyBitmapEx r;
        r.TargetBitmap = &target;
        QPainter dc(&canvas);
        r.DrawFileInBands(QString(), &s, dc, 0, 0, 8, 64, 64, 0, 0, 8, 64, 65535);
        dc.end();
        EXPECT_EQ(canvas.pixel(1, 1), qRgb(200, 200, 200));
        EXPECT_EQ(target.pixel(1, 1), qRgb(150, 150, 150));
    }

    // The painter asks to stop after the first band.
    static int asked = 0;
    asked = 0;
    const TVyBandStopCheck old = BandStopCheck();
    // This check answers stop on its first call. Drawing must end after one band, with Stopped set
    // and the check asked exactly once.
    SetBandStopCheck([](void *) { return ++asked >= 1; });
    QImage canvas(8, 64, QImage::Format_RGB32);
    QPainter dc(&canvas);
    TVyBitmapEx r;
    int painter = 0;
    r.Painter = &painter;
    // A 32-byte buffer holds only one 24-byte row, so without the stop the draw would take many
    // bands.
    r.DrawFileInBands(QString(), &s, dc, 0, 0, 8, 64, 64, 0, 0, 8, 64, 32);
    // The previous stop check is restored so later tests are not stopped.
    SetBandStopCheck(old);
    EXPECT_TRUE(r.Stopped);
    EXPECT_EQ(r.BandsRead().size(), 1u);
    EXPECT_EQ(asked, 1);
}

TEST(TiffReader, UnreadableFileRaisesTheFormatError)
{
    TVyMemoryStream s(QByteArray("II*\0garbage-garbage", 19));
    int w = 0, h = 0;
    bool rle = true;
    EXPECT_THROW(GetTIFFImageSize(QString(), &s, w, h, rle), EVyError);
    // The failed read must still reset rle to false.
    EXPECT_FALSE(rle);
}

}  // namespace
