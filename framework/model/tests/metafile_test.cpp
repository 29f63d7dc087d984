// Windows metafile pictures: files the office suite wrote (from the SVG
// beside them) and files written record by record by
// tools/metafile/make_samples.py, drawn into images and compared with golden
// images and pixel probes; damaged files raise clear errors.
//
// Regenerate the golden images after an intended change of the drawing with
//   USTRAVI_UPDATE_GOLDEN=1 ./model_metafile_test
// and look at framework/model/tests/golden/metafile_*.png before committing.

#include "framework/model/core/VyErrors.h"
#include "framework/model/drawing/VyGraphicLink.h"
#include "framework/model/metafile/VyMetafile.h"
#include "framework/model/tests/support/VyGoldenImage.h"
#include "framework/model/tests/support/VyGuiTestApp.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>

#include <cstring>
#include <functional>
#include <string>

namespace {

// Exercises the metafile player on sample WMF and EMF files read from the source tree through
// SamplePath and Sample. Besides the golden comparison, it checks that playing into a smaller
// rectangle scales the picture and draws nothing outside it. It checks that a missing path throws
// EVyFileError and that TVyGraphicLink gives pixel for pixel the same image as the player. For the
// damaged cases, Changed copies a sample and edits one field, PutU32 writes a little-endian word,
// and FindWmfRecord and FindEmfRecord walk the record chains to locate the record to corrupt.
QString SamplePath(const char *name)
{
    return QStringLiteral(USTRAVI_SOURCE_DIR "/framework/model/tests/data/metafiles/") +
           QLatin1String(name);
}

// Returns an empty array when the file cannot be opened; the case loop then fails on its isEmpty
// assertion.
QByteArray Sample(const char *name)
{
    QFile f(SamplePath(name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Every test in this fixture runs after EnsureGuiTestApp.
class Metafile : public ::testing::Test {
protected:
    void SetUp() override { EnsureGuiTestApp(); }
};

// One sample: its file name, the image size the player must produce, its golden image name and the
// named pixel probes to check.
struct TPictureCase {
    const char *File;
    QSize Size;
    const char *Golden;
    std::vector<TGoldenProbe> Probes;
};

}  // namespace

TEST_F(Metafile, PicturesDrawLikeTheirGoldenImages)
{
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), yellow = qRgb(255, 255, 0),
               black = qRgb(0, 0, 0), green = qRgb(0, 128, 0), white = qRgb(255, 255, 255),
               orange = qRgb(255, 128, 0), lime = qRgb(0, 160, 0), magenta = qRgb(255, 0, 255);
    const TPictureCase cases[] = {
        {"shapes.wmf",
         {192, 96},
         "metafile_shapes_wmf.png",
         {{"rectangle fill", {30, 24}, yellow, 1, 16},
          {"rectangle's wide red border", {10, 24}, red, 1, 16},
          {"cross-hatched ellipse", {154, 24}, blue, 3, 16},
          {"pie's upper right quarter", {36, 56}, yellow, 1, 16},
          {"pie's green edge after SaveDC", {29, 55}, green, 1, 48},
          {"chord's upper half", {77, 58}, yellow, 1, 16},
          {"arc in the pen RestoreDC gave back", {125, 48}, red, 1, 16},
          {"line across", {96, 91}, red, 1, 16},
          {"CP949 text", {112, 82}, black, 6, 60},
          {"bitmap's upper left pixel", {168, 84}, blue, 1, 16},
          {"bitmap's lower right pixel", {180, 89}, qRgb(0, 255, 0), 1, 16},
          {"between the shapes", {96, 45}, white, 0, 8}}},
        {"plain.wmf",
         {200, 100},
         "metafile_plain_wmf.png",
         {{"triangle", {100, 60}, blue, 0, 8}, {"corner", {5, 5}, white, 0, 8}}},
        {"shapes.emf",
         {250, 125},
         "metafile_shapes_emf.png",
         {{"rectangle fill", {50, 35}, orange, 1, 16},
          {"rectangle outline", {10, 35}, black, 1, 16},
          {"rounded rectangle", {145, 35}, orange, 1, 16},
          {"rounded corner left out", {101, 11}, white, 0, 8},
          {"16-bit triangle", {50, 110}, black, 1, 16},
          {"ellipse moved by the world transform", {150, 78}, blue, 1, 16},
          {"path filled", {220, 30}, lime, 1, 16},
          {"bitmap's lower left pixel", {205, 105}, red, 1, 16},
          {"bitmap's upper right pixel", {235, 75}, white, 1, 16},
          {"UTF-16 text", {125, 100}, red, 8, 80}}},
        // Written by the office suite from scene.svg beside them.
        {"scene.wmf",
         {188, 108},
         "metafile_scene_wmf.png",
         {{"rectangle", {40, 25}, red, 1, 16},
          {"rectangle's border", {4, 25}, black, 1, 16},
          {"ellipse", {143, 33}, blue, 1, 16},
          {"triangle", {53, 90}, lime, 1, 16},
          {"wide polyline", {133, 103}, magenta, 3, 16},
          {"Korean text", {120, 58}, black, 8, 80},
          {"background", {100, 90}, white, 0, 8}}},
        {"scene.emf",
         {188, 108},
         "metafile_scene_emf.png",
         {{"rectangle", {40, 25}, red, 1, 16},
          {"rectangle's border", {4, 25}, black, 1, 16},
          {"ellipse", {143, 33}, blue, 1, 16},
          {"triangle", {53, 90}, lime, 1, 16},
          {"wide polyline", {133, 103}, magenta, 3, 16},
          {"Korean text", {120, 58}, black, 8, 80},
          {"background", {100, 90}, white, 0, 8}}},
    };
    for (const TPictureCase &c : cases) {
        SCOPED_TRACE(c.File);
        const QByteArray bytes = Sample(c.File);
        ASSERT_FALSE(bytes.isEmpty());
        const QImage image = VyDrawMetafileIntoImage(bytes);
        // The size is checked on its own so that a wrong size is reported plainly, apart from the
        // golden comparison.
        EXPECT_EQ(image.size(), c.Size);
        TGoldenCheck check;
        check.Probes = c.Probes;
        ExpectMatchesGolden(image, QLatin1String(c.Golden), check);
    }
}

TEST_F(Metafile, PlaysScaledIntoAnyTargetRectangle)
{
    // The picture fills the target; nothing lands outside it.
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        // plain.wmf draws at 200x100 on its own, so this 100x50 target is half scale. The triangle
        // probe at (100, 60) maps to (200 + 50, 100 + 30) = (250, 130).
        TVyMetafile(Sample("plain.wmf")).Play(p, QRectF(200, 100, 100, 50));
    }
    EXPECT_EQ(image.pixel(250, 130), qRgb(0, 0, 255));  // the triangle, halved
    // These points lie left of and above the target, right of and below it, and directly above it.
    for (const QPoint at : {QPoint(100, 50), QPoint(350, 180), QPoint(250, 90)})
        EXPECT_EQ(image.pixel(at), qRgb(255, 255, 255)) << at.x() << "," << at.y();
}

namespace {
// A copy of a sample changed by Edit.
QByteArray Changed(const char *name, const std::function<void(QByteArray &)> &edit)
{
    QByteArray b = Sample(name);
    edit(b);
    return b;
}

void PutU32(QByteArray &b, qsizetype at, uint32_t v)
{
    // Writes the low byte first; for example, 0x7FFFFFFF becomes FF FF FF 7F.
    for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// Offset of the first record of the type (WMF function or EMF type).
qsizetype FindWmfRecord(const QByteArray &b, qsizetype p, uint16_t fn)
{
    // Each WMF record starts with its size as a 32-bit count of 16-bit words, then its 16-bit
    // function, so the next record lies words * 2 bytes on. A size below 3 cannot even cover that
    // 6-byte start, so the walk stops there instead of looping in place; the function returns -1
    // when no record matches.
    while (p + 6 <= b.size()) {
        uint32_t words;
        uint16_t f;
        std::memcpy(&words, b.constData() + p, 4);
        std::memcpy(&f, b.constData() + p + 4, 2);
        if (f == fn) return p;
        if (words < 3) break;
        p += qsizetype(words) * 2;
    }
    return -1;
}

qsizetype FindEmfRecord(const QByteArray &b, uint32_t type)
{
    // Each EMF record starts with a 32-bit type and then its 32-bit size in bytes, and the walk
    // starts at offset 0. A size below 8 stops the walk so that it cannot stall.
    qsizetype p = 0;
    while (p + 8 <= b.size()) {
        uint32_t t, n;
        std::memcpy(&t, b.constData() + p, 4);
        std::memcpy(&n, b.constData() + p + 4, 4);
        if (t == type) return p;
        if (n < 8) break;
        p += n;
    }
    return -1;
}
}  // namespace

TEST_F(Metafile, DamagedFilesRaiseClearErrors)
{
    struct TCase {
        const char *What;
        QByteArray Bytes;
        const char *Message;
    };
    const TCase cases[] = {
        {"no metafile at all", QByteArray("GIF89a........................"), SFormatNotSupported},
        {"empty", QByteArray(), SFormatNotSupported},
        {"placeable header without a picture area",
         Changed("shapes.wmf", [](QByteArray &b) { PutU32(b, 10, 0); }), SFormatNotSupported},
        {"WMF record longer than the file",
         Changed("shapes.wmf", [](QByteArray &b) { PutU32(b, 40, 0x7FFFFFFF); }),
         "The metafile is corrupted"},
        {"WMF polygon count beyond its record",
         Changed("plain.wmf",
                 [](QByteArray &b) { b[FindWmfRecord(b, 18, 0x0324) + 7] = char(0x7F); }),
         "The metafile is corrupted"},
        {"WMF cut inside a record",
         Changed("shapes.wmf", [](QByteArray &b) { b.truncate(b.size() - 30); }),
         "The metafile is corrupted"},
        {"EMF record size not a multiple of four",
         Changed("shapes.emf", [](QByteArray &b) { PutU32(b, 108 + 4, 13); }),
         "The metafile is corrupted"},
        {"EMF polygon count beyond its record",
         Changed("shapes.emf",
                 [](QByteArray &b) { PutU32(b, FindEmfRecord(b, 86) + 24, 0x10000000); }),
         "The metafile is corrupted"},
        {"EMF text outside its record",
         Changed("shapes.emf",
                 [](QByteArray &b) { PutU32(b, FindEmfRecord(b, 84) + 48, 0x7FFFFFF0); }),
         "The metafile is corrupted"},
        {"EMF bitmap outside its record",
         Changed("shapes.emf",
                 [](QByteArray &b) { PutU32(b, FindEmfRecord(b, 81) + 56, 0x7FFFFFF0); }),
         "The metafile is corrupted"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.What);
        try {
            // A call that returns normally is reported as a failure. An exception not derived from
            // EVyError is not caught here and fails the test.
            VyDrawMetafileIntoImage(c.Bytes);
            ADD_FAILURE() << "no error";
        } catch (const EVyError &e) {
            // The message must match exactly: the first three cases expect SFormatNotSupported and
            // the rest expect the corruption text.
            EXPECT_STREQ(e.what(), c.Message);
        }
    }
}

TEST_F(Metafile, MissingFileIsAFileError)
{
    // This is the overload that takes a path rather than bytes.
    EXPECT_THROW(VyDrawMetafileIntoImage(SamplePath("nothing-here.wmf")), EVyFileError);
}

TEST_F(Metafile, ImageFileLinkLoadsMetafilesThroughThePlayer)
{
    for (const char *name : {"scene.wmf", "scene.emf", "shapes.wmf", "shapes.emf"}) {
        SCOPED_TRACE(name);
        TVyGraphicLink link;
        link.LoadFromFile(SamplePath(name));
        const QImage played = VyDrawMetafileIntoImage(Sample(name));
        ASSERT_FALSE(link.Bitmap().isNull());
        EXPECT_EQ(link.Bitmap().size(), played.size());
        // Both images are converted to RGB32 so that only the pixel values must match, not the
        // storage formats.
        EXPECT_EQ(link.Bitmap().convertToFormat(QImage::Format_RGB32),
                  played.convertToFormat(QImage::Format_RGB32));
    }
}
