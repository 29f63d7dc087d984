#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>

#include <tiffio.h>

#include "framework/model/drawing/VyColor.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/drawing/VyGraphicLink.h"

namespace {

QImage Sample(int w = 16, int h = 10)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 15, y * 25, 128));
    return img;
}

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

std::string LoadError(const QString &path)
{
    TVyGraphicLink link;
    try {
        link.LoadFromFile(path);
    } catch (const EVyError &e) {
        EXPECT_TRUE(link.Bitmap().isNull());
        return e.what();
    }
    return "no error";
}

// An 8-bit RGB TIFF written by libtiff itself (LZW compressed unless told).
void WriteTiff(const QString &path, const QImage &img, uint16_t compression = COMPRESSION_LZW,
               uint32_t rowsPerStrip = 4)
{
    TIFF *tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    ASSERT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(img.width()));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(img.height()));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    std::vector<uint8_t> row(size_t(img.width()) * 3);
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            row[x * 3] = qRed(p), row[x * 3 + 1] = qGreen(p), row[x * 3 + 2] = qBlue(p);
        }
        ASSERT_EQ(TIFFWriteScanline(tif, row.data(), uint32_t(y), 0), 1);
    }
    TIFFClose(tif);
}

// A little-endian TIFF of one 8-bit grey directory: the size it declares,
// its compression and rows per strip, and the data of its first strip (the
// only one stored, right after the header; the directory follows).
QByteArray TiffBytes(uint32_t width, uint32_t height, uint16_t compression, uint32_t rowsPerStrip,
                     const QByteArray &strip, uint32_t stripBytes)
{
    QByteArray b("II*\0", 4);
    auto u16 = [&](uint16_t v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
    };
    u32(uint32_t(8 + strip.size()));
    b.append(strip);
    const uint16_t tags[][2] = {{256, 4}, {257, 4}, {258, 3}, {259, 3},
                                {262, 3}, {273, 4}, {278, 4}, {279, 4}};
    const uint32_t values[] = {width, height, 8, compression, 1, 8, rowsPerStrip, stripBytes};
    u16(8);
    for (int i = 0; i < 8; ++i) {
        u16(tags[i][0]);
        u16(tags[i][1]);
        u32(1);
        u32(values[i]);
    }
    u32(0);
    return b;
}

// A directory that claims a huge image.
QByteArray HugeTiffHeader()
{
    return TiffBytes(200000, 200000, COMPRESSION_NONE, 200000, {}, 40000);
}

// The chunk of a PNG file: length, type, data and the CRC-32 of type and
// data.
QByteArray PngChunk(const char *type, const QByteArray &data)
{
    QByteArray body = QByteArray(type, 4) + data;
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : body) {
        crc ^= uint8_t(c);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    auto be32 = [](quint32 v) {
        const char b[] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(b, 4);
    };
    return be32(quint32(data.size())) + body + be32(crc);
}

// A PNG of 8-bit grey pixels declaring width x height whose image data is
// the zlib stream given.
QByteArray GreyPng(quint32 width, quint32 height, const QByteArray &zlib)
{
    QByteArray header;
    for (const quint32 v : {width, height}) {
        const char b[] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        header.append(b, 4);
    }
    header.append(QByteArray("\x08\x00\x00\x00\x00", 5));  // grey, 8 bits
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + PngChunk("IHDR", header) + PngChunk("IDAT", zlib) +
           PngChunk("IEND", {});
}

// A GIF of one black-and-white frame declaring width x height, whose
// compressed data is a single black pixel.
QByteArray Gif(quint16 width, quint16 height)
{
    auto le16 = [](quint16 v) {
        const char b[] = {char(v & 0xFF), char(v >> 8)};
        return QByteArray(b, 2);
    };
    return QByteArray("GIF89a") + le16(width) + le16(height) +
           QByteArray("\x80\x00\x00\xFF\xFF\xFF\x00\x00\x00\x2C\x00\x00\x00\x00", 14) +
           le16(width) + le16(height) + QByteArray("\x00\x02\x02\x44\x01\x00\x3B", 7);
}

class GraphicLinkTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const char *name) { return dir.filePath(QString::fromLatin1(name)); }
};

}  // namespace

TEST_F(GraphicLinkTest, ExtensionChoosesReaderWhateverItsCase)
{
    const QImage img = Sample();
    for (const char *name : {"a.JPG", "b.jpg", "c.jpeg", "d.Jpe"}) {
        ASSERT_TRUE(img.save(Path(name), "JPEG", 95));
        TVyGraphicLink link;
        link.LoadFromFile(Path(name));
        EXPECT_EQ(link.Bitmap().size(), img.size()) << name;
        EXPECT_EQ(link.Bitmap().format(), QImage::Format_RGB32) << name;
        EXPECT_NEAR(qRed(link.Bitmap().pixel(10, 5)), 150, 12) << name;
    }
}

TEST_F(GraphicLinkTest, LoadedJpegCanBeOverwritten)
{
    ASSERT_TRUE(Sample().save(Path("p.jpg"), "JPEG"));
    TVyGraphicLink link;
    link.LoadFromFile(Path("p.jpg"));
    TVyGraphicLink::SaveBitmapAsJPEG(Sample(20, 20), Path("p.jpg"));
    link.LoadFromFile(Path("p.jpg"));
    EXPECT_EQ(link.Bitmap().size(), QSize(20, 20));
}

TEST_F(GraphicLinkTest, BmpRoundTripsExactly)
{
    const QImage img = Sample();
    TVyGraphicLink::SaveBitmapAsBMP(img, Path("x.bmp"));
    TVyGraphicLink link;
    link.LoadFromFile(Path("x.bmp"));
    EXPECT_EQ(link.Bitmap().convertToFormat(QImage::Format_RGB32), img);
}

TEST_F(GraphicLinkTest, JpegIsSavedAtQualityFifty)
{
    const QImage img = Sample(64, 48);
    TVyGraphicLink::SaveBitmapAsJPEG(img, Path("q.jpg"));
    QByteArray expected;
    QBuffer buffer(&expected);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(50);
    ASSERT_TRUE(writer.write(img.convertToFormat(QImage::Format_RGB888)));
    QFile f(Path("q.jpg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), expected);
}

TEST_F(GraphicLinkTest, TiffIsReadThroughLibtiff)
{
    const QImage img = Sample(7, 9);
    WriteTiff(Path("t.TIF"), img);
    TVyGraphicLink link;
    link.LoadFromFile(Path("t.TIF"));
    EXPECT_EQ(link.Bitmap().convertToFormat(QImage::Format_RGB32), img);
}

TEST_F(GraphicLinkTest, IconIsDrawnOverOlive)
{
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    icon.setPixel(3, 4, qRgba(255, 0, 0, 255));
    ASSERT_TRUE(icon.save(Path("i.ico"), "ICO"));
    TVyGraphicLink link;
    link.LoadFromFile(Path("i.ico"));
    ASSERT_EQ(link.Bitmap().size(), QSize(16, 16));
    EXPECT_EQ(VyFromQColor(link.Bitmap().pixelColor(0, 0)), clOlive);
    EXPECT_EQ(link.Bitmap().pixel(3, 4), qRgb(255, 0, 0));
}

TEST_F(GraphicLinkTest, UnsupportedAndBrokenFilesRaiseClearErrors)
{
    const std::string notSupported = SFormatNotSupported;
    WriteBytes(Path("a.xyz"), "whatever");
    WriteBytes(Path("a.wmf"), QByteArray("\xD7\xCD\xC6\x9A\0\0", 6));
    WriteBytes(Path("a.emf"), QByteArray(64, '\1'));
    WriteBytes(Path("bad.jpg"), "not a jpeg at all");
    WriteBytes(Path("bad.bmp"), "BM garbage");
    WriteBytes(Path("bad.tif"), "II*\0garbage");
    WriteBytes(Path("cut.tif"), HugeTiffHeader().left(20));
    for (const char *name : {"a.xyz", "a.wmf", "a.emf", "bad.jpg", "bad.bmp", "bad.tif", "cut.tif"})
        EXPECT_EQ(LoadError(Path(name)), notSupported) << name;
}

TEST_F(GraphicLinkTest, HugeImagesAreRefusedBeforeAllocating)
{
    WriteBytes(Path("huge.tif"), HugeTiffHeader());
    EXPECT_EQ(LoadError(Path("huge.tif")), "The image is too large to load");
}

// A small file that declares a large picture is refused before any pixel is
// decoded (libtiff would fill the rows it cannot read with blank pixels).
TEST_F(GraphicLinkTest, TiffsWhoseDataCannotHoldTheirPixelsAreRefused)
{
    const QByteArray zeros(4000, '\0');
    const QByteArray deflated = qCompress(zeros).mid(4);  // the zlib stream alone
    const QByteArray packed = QByteArray("\x81\0", 2).repeated(40);
    struct Case {
        const char *What;
        QByteArray Bytes;
    } cases[] = {
        {"deflate, one strip", TiffBytes(1537, 55319, COMPRESSION_ADOBE_DEFLATE, 55319, deflated,
                                         uint32_t(deflated.size()))},
        {"LZW, one strip", TiffBytes(1537, 55319, COMPRESSION_LZW, 55319, packed, 80)},
        {"packed bits, one strip", TiffBytes(1537, 55319, COMPRESSION_PACKBITS, 55319, packed, 80)},
        {"strips not stored",
         TiffBytes(1537, 55319, COMPRESSION_ADOBE_DEFLATE, 1, deflated, uint32_t(deflated.size()))},
        {"strip past the end",
         TiffBytes(1537, 55319, COMPRESSION_NONE, 55319, zeros, 1537u * 55319u)},
        {"strip shorter than its rows",
         TiffBytes(100, 40, COMPRESSION_NONE, 40, zeros.left(3000), 3000)},
    };
    for (const Case &c : cases) {
        WriteBytes(Path("small.tif"), c.Bytes);
        const std::string error = LoadError(Path("small.tif"));
        EXPECT_NE(error.find("is damaged: its data cannot hold"), std::string::npos)
            << c.What << ": " << error;
    }
    // The fault as found: a file of a few hundred bytes that declares
    // 1537 x 55319 pixels.
    ASSERT_LT(cases[0].Bytes.size(), 300);
}

// Pictures whose strips compress as well as their codec can still load.
TEST_F(GraphicLinkTest, TiffsOfOneColourLoadWhateverTheCodec)
{
    QImage flat(1200, 900, QImage::Format_RGB32);
    flat.fill(qRgb(255, 255, 255));
    for (uint16_t compression :
         {COMPRESSION_NONE, COMPRESSION_PACKBITS, COMPRESSION_LZW, COMPRESSION_ADOBE_DEFLATE}) {
        for (uint32_t rows : {1u, 900u}) {
            WriteTiff(Path("flat.tif"), flat, compression, rows);
            TVyGraphicLink link;
            ASSERT_NO_THROW(link.LoadFromFile(Path("flat.tif"))) << compression << " " << rows;
            EXPECT_EQ(link.Bitmap().convertToFormat(QImage::Format_RGB32), flat)
                << compression << " " << rows;
        }
    }
}

TEST_F(GraphicLinkTest, MissingFileRaisesFileError)
{
    TVyGraphicLink link;
    EXPECT_THROW(link.LoadFromFile(Path("none.jpg")), EVyFileError);
    EXPECT_THROW(TVyGraphicLink::SaveBitmapAsBMP(Sample(), Path("no/such/dir/x.bmp")),
                 EVyFileError);
}

// Every format the link reads is checked before it is decoded: a small
// file declaring a huge picture is refused as damaged at once, and a
// picture above the pixel cap as too large, instead of taking seconds and
// hundreds of megabytes.
TEST_F(GraphicLinkTest, PicturesThatDeclareMoreThanTheirBytesHoldAreRefused)
{
    QImage small(40, 30, QImage::Format_RGB32);
    small.fill(qRgb(10, 200, 30));
    QByteArray jpeg;
    {
        QBuffer b(&jpeg);
        b.open(QIODevice::WriteOnly);
        ASSERT_TRUE(small.save(&b, "JPEG"));
    }
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    QByteArray hugeJpeg = jpeg;
    hugeJpeg[sof + 5] = char(0x2E), hugeJpeg[sof + 6] = char(0xDF);  // 11999 high
    hugeJpeg[sof + 7] = char(0x2E), hugeJpeg[sof + 8] = char(0xDF);  // 11999 wide
    jpeg[sof + 5] = char(0x13), jpeg[sof + 6] = char(0x88);          // 5000 high
    jpeg[sof + 7] = char(0x13), jpeg[sof + 8] = char(0x88);          // 5000 wide
    QByteArray bmp;
    {
        QBuffer b(&bmp);
        b.open(QIODevice::WriteOnly);
        ASSERT_TRUE(small.save(&b, "BMP"));
    }
    for (const int at : {18, 22}) bmp[at] = char(0x88), bmp[at + 1] = char(0x13);  // 5000
    const QByteArray tinyStream = qCompress(QByteArray(64, '\0')).mid(4);
    struct Case {
        const char *Name;
        QByteArray Bytes;
    } cases[] = {
        {"huge.gif", Gif(5000, 5000)},
        {"huge.png", GreyPng(5000, 5000, tinyStream)},
        {"huge.jpg", jpeg},
        {"huge.jpeg", jpeg},
        {"huge.bmp", bmp},
    };
    for (const Case &c : cases) {
        WriteBytes(Path(c.Name), c.Bytes);
        const std::string error = LoadError(Path(c.Name));
        EXPECT_NE(error.find("is damaged: its data cannot hold"), std::string::npos)
            << c.Name << ": " << error;
    }
    // The faults as found: a GIF of a few dozen bytes, and a JPEG, declaring
    // 11999 x 11999 (above the pixel cap as well).
    EXPECT_LT(cases[0].Bytes.size(), 40);
    WriteBytes(Path("huger.gif"), Gif(11999, 11999));
    EXPECT_EQ(LoadError(Path("huger.gif")), "The image is too large to load");
    WriteBytes(Path("huger.jpg"), hugeJpeg);
    EXPECT_EQ(LoadError(Path("huger.jpg")), "The image is too large to load");
    // The same files at their true size load.
    WriteBytes(Path("one.gif"), Gif(1, 1));
    TVyGraphicLink link;
    link.LoadFromFile(Path("one.gif"));
    EXPECT_EQ(link.Bitmap().size(), QSize(1, 1));
    EXPECT_EQ(link.Bitmap().pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);  // colour 0: white
    WriteBytes(Path("grey.png"), GreyPng(8, 8, qCompress(QByteArray(8 * 9, '\0')).mid(4)));
    link.LoadFromFile(Path("grey.png"));
    EXPECT_EQ(link.Bitmap().size(), QSize(8, 8));
}

TEST_F(GraphicLinkTest, PicturesAboveThePixelCapAreRefused)
{
    // 7999 x 7999 black pixels: as small as deflate packs them, and
    // readable, but more pixels than a linked picture may have.
    const QByteArray rows(qsizetype(7999) * 8000, '\0');
    WriteBytes(Path("big.png"), GreyPng(7999, 7999, qCompress(rows, 9).mid(4)));
    EXPECT_EQ(LoadError(Path("big.png")), "The image is too large to load");
    // A picture within the cap loads.
    const QImage wide = Sample(4000, 20);
    ASSERT_TRUE(wide.save(Path("wide.png"), "PNG"));
    TVyGraphicLink link;
    link.LoadFromFile(Path("wide.png"));
    EXPECT_EQ(link.Bitmap().size(), QSize(4000, 20));
}
