// Picture entities: their records (fixed layouts, byte-identical round
// trips), file kinds and script text; drawing from files inside the common
// folder, whole and in part, blended, turned; names that leave the folder
// and formats without a reader draw the frame instead. The scene is checked
// against framework/model/tests/golden/pictures.png (regenerate with
// USTRAVI_UPDATE_GOLDEN=1 and look at it before committing).
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyGraphicLink.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyEntityRegistry.h"
#include "framework/model/pictures/VyBandsBitmap.h"
#include "framework/model/pictures/VyCustomPicture.h"
#include "framework/model/pictures/VyPersistBitmap.h"
#include "framework/model/pictures/VyPictureRef.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/tests/support/VyGoldenImage.h"
#include "framework/model/tests/support/VyGuiTestApp.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tiffio.h>

#include <memory>

namespace {

// Opaque ARGB words. QImage::pixel on an RGB32 image reports alpha 0xFF, so expected pixels must
// carry the full 0xFF alpha byte to compare equal.
constexpr QRgb Red = 0xFFFF0000, Blue = 0xFF0000FF, White = 0xFFFFFFFF;

// Serializes one entity into a fresh memory stream. The bytes give both the record length that the
// size checks use and the reference that the round trips compare against.
QByteArray Save(TVyEntity &e)
{
    TVyMemoryStream s;
    e.SaveToStream(s);
    return s.ToByteArray();
}

// Rebuilds an entity through the registry from its kind byte. Any bytes left unread fail the test,
// so a reader that stops early is caught even when the values it did read are right.
std::unique_ptr<TVyEntity> Read(TVyEntityID kind, const QByteArray &bytes)
{
    TVyMemoryStream s(bytes);
    auto e = ReadEntityRecord(uint8_t(kind), s);
    EXPECT_EQ(s.Position(), bytes.size()) << "the whole record is read";
    return e;
}

// A 20 x 10 picture: left half red, right half blue.
QImage TwoHalves()
{
    // Fill with blue first, then paint columns 0 to 9 red. Any x below 10 is red and any x from 10
    // to 19 is blue.
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Blue);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) image.setPixel(x, y, Red);
    return image;
}

// An uncompressed RGB TIFF, 4 rows per strip.
void WriteTiff(const QImage &image, const QString &path)
{
    // Writes 10 rows at 4 rows per strip, giving strips of 4, 4 and 2 rows, so a reader must also
    // handle a short last strip. ASSERT_NE here returns only from this helper, not from the
    // calling test.
    TIFF *t = TIFFOpen(QFile::encodeName(path).constData(), "w");
    ASSERT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(image.width()));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(image.height()));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 4);
    // RGB888 gives 3 bytes per pixel with no padding per pixel, which matches 3 samples of 8 bits
    // in contiguous planar order.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < rgb.height(); ++y)
        TIFFWriteScanline(t, const_cast<uchar *>(rgb.constScanLine(y)), uint32_t(y), 0);
    TIFFClose(t);
}

// Counts the pixels that differ between two images over the size of a. It assumes b is at least as
// large as a.
int Differing(const QImage &a, const QImage &b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// The common folder (a temporary folder) for one test.
struct TCommonFolder {
    QTemporaryDir outer;
    QString folder;
    QString saved;
    TCommonFolder()
    {
        EnsureGuiTestApp();
        // The folder is outer/common, so outer itself is the parent that "../" and "..\" names
        // would climb to.
        QDir(outer.path()).mkdir("common");
        folder = outer.path() + "/common";
        // Keep the previous preference so the destructor can put it back for later tests.
        saved = GlobalPreferences().CommonFolder;
        GlobalPreferences().CommonFolder = folder;
        // The files are stored as halves.bmp and Halves.tif, but the tests open HALVES.BMP and
        // halves.tif, so the drawing must find pictures whatever the case of the name.
        TwoHalves().save(folder + "/halves.bmp", "BMP");
        WriteTiff(TwoHalves(), folder + "/Halves.tif");
        // A picture beside the common folder, which stored names must not reach.
        TwoHalves().save(outer.path() + "/outside.bmp", "BMP");
    }
    // Restores the preference even when the test failed, because gtest failures still unwind
    // through the destructor.
    ~TCommonFolder() { GlobalPreferences().CommonFolder = saved; }
};

// Draws entity into a 200 x 100 canvas showing world Window; the entity's
// box (0,0)-(20,10) fills the canvas when Window is that box.
QImage DrawOne(TVyEntity &e, const TVyRect &window = {0, 0, 20, 10}, TVyDrawMode mode = dmNormal)
{
    QImage canvas(200, 100, QImage::Format_RGB32);
    canvas.fill(White);
    QPainter p(&canvas);
    TVyGrapher g(false);
    g.SetResolutionsFromDevice(canvas);
    g.SetViewport(0, 0, 200, 100);
    // The argument order is X1, X2, Y1, Y2, which differs from the X1, Y1, X2, Y2 order of
    // TVyRect.
    g.SetWindow(window.X1, window.X2, window.Y1, window.Y2);
    // Hands the canvas to the entity as its view buffer, which transparent drawing blends into.
    // The pointer is cleared after Draw so the entity keeps no pointer to this local image.
    e.SetBitmap(0, &canvas);
    e.Draw(g, p, g.Window(), mode, nullptr);
    e.SetBitmap(0, nullptr);
    return canvas;
}

// Solid pen of width 0 in the given colour, so the frame and its cross are drawn for entities that
// show no picture.
void Pen(TVyEntity &e, TColor colour)
{
    e.PenTool()->Style = 1;
    e.PenTool()->Color = colour;
    e.PenTool()->Width = 0;
}

// ---------------------------------------------------------------- records

TEST(PictureRecords, FixedLayoutsAndByteIdenticalRoundTrips)
{
    EnsureGuiTestApp();
    TVyPictureRef ref({0, 0}, {20, 10}, QStringLiteral("사진\\a.bmp"));
    ref.Initialize();
    ref.SetID(77);
    ref.SetTransparency(9);
    ref.SetRotangle(0.5);
    TVyPersistBitmap persist({0, 0}, {20, 10}, QString());
    persist.Initialize();
    persist.SetPicture(TwoHalves());
    persist.SetTransparent(true);
    persist.SetRotangle(-0.25);
    TVyCustomPicture custom({0, 0}, {20, 10});
    custom.Initialize();
    custom.SetTransparent(true);
    TVyBandsBitmap bands({0, 0}, {20, 10}, QStringLiteral("rasters\\big.tif"));
    bands.Initialize();
    bands.SetTransparency(200);

    // Length of the prefix that all four kinds share. Each kind's own fields begin at byte offset
    // head.
    const int64_t head = 4 + ref.Points().StreamSize() + 14;
    const QByteArray name = ref.FileNameBytes();
    struct Case {
        TVyEntity *Entity;
        int64_t Size;
    };
    // The fields after head: ref has transparency (1), name length (4), name and Rotangle (8).
    // Persist has Rotangle (8), 14 reserved bytes, the transparent flag (1), bitmap length (4) and
    // the bitmap. Custom has one byte. Bands has name length (4), name and transparency (1).
    const Case cases[] = {
        {&ref, head + 1 + 4 + name.size() + 8},
        {&persist, head + 8 + 14 + 1 + 4 + persist.BitmapBytes().size()},
        {&custom, head + 1},
        {&bands, head + 4 + bands.FileNameBytes().size() + 1},
    };
    for (const Case &c : cases) {
        // Save, read and save again. The second save must match the first byte for byte, which
        // proves that the reader keeps every field the writer emits.
        const QByteArray first = Save(*c.Entity);
        EXPECT_EQ(first.size(), c.Size) << int(c.Entity->EntityID());
        const auto again = Read(c.Entity->EntityID(), first);
        EXPECT_EQ(again->EntityID(), c.Entity->EntityID());
        EXPECT_EQ(Save(*again), first) << int(c.Entity->EntityID());
        EXPECT_EQ(again->Extent().X2, c.Entity->Extent().X2) << int(c.Entity->EntityID());
        EXPECT_EQ(again->Extent().Y1, c.Entity->Extent().Y1) << int(c.Entity->EntityID());
    }
    // Field by field where the layouts differ.
    const QByteArray r = Save(ref);
    // Transparency sits at offset head. The name's 4-byte length follows it, so the name bytes
    // start at head + 5.
    EXPECT_EQ(uint8_t(r[int(head)]), 9);  // Transparency before the name
    EXPECT_EQ(r.mid(int(head) + 5, name.size()), name);
    const QByteArray b = Save(bands);
    EXPECT_EQ(b.mid(int(head) + 4, bands.FileNameBytes().size()), bands.FileNameBytes());
    EXPECT_EQ(uint8_t(b.back()), 200);  // Transparency after the name
    const QByteArray p = Save(persist);
    EXPECT_EQ(p.mid(int(head) + 8, 14), QByteArray(14, '\0')) << "reserved bytes after Rotangle";
    // head + 22 is just past 8 bytes of Rotangle and 14 reserved bytes. SetTransparent(true)
    // stores 1 there.
    EXPECT_EQ(uint8_t(p[int(head) + 22]), 1);
    EXPECT_EQ(p.right(persist.BitmapBytes().size()), persist.BitmapBytes());
    // The stored bytes are a BMP file. Pixel (15, 5) lies in the right half, so it must be blue.
    EXPECT_EQ(QImage::fromData(persist.BitmapBytes(), "BMP").pixel(15, 5), Blue);
    auto readBack = Read(idPersistBitmap, p);
    EXPECT_EQ(static_cast<TVyPersistBitmap &>(*readBack).Picture().pixel(2, 2), Red);
    EXPECT_DOUBLE_EQ(static_cast<TVyPersistBitmap &>(*readBack).Rotangle(), -0.25);
}

TEST(PictureRecords, EveryTruncationRaisesTheReadError)
{
    EnsureGuiTestApp();
    TVyPersistBitmap persist({0, 0}, {20, 10}, QString());
    persist.Initialize();
    persist.SetPicture(TwoHalves());
    TVyBandsBitmap bands({0, 0}, {20, 10}, QStringLiteral("a.bil"));
    bands.Initialize();
    TVyPictureRef ref({0, 0}, {20, 10}, QStringLiteral("a.bmp"));
    ref.Initialize();
    for (TVyEntity *e : {static_cast<TVyEntity *>(&persist), static_cast<TVyEntity *>(&bands),
                         static_cast<TVyEntity *>(&ref)}) {
        const QByteArray all = Save(*e);
        // The cut points cover an empty stream, a cut inside the first fields, the middle, and one
        // byte short. Each one must throw instead of producing a partial entity.
        for (int n : {0, 3, 10, int(all.size()) / 2, int(all.size()) - 1}) {
            TVyMemoryStream s(all.left(n));
            EXPECT_THROW(ReadEntityRecord(uint8_t(e->EntityID()), s), EVyStreamError)
                << int(e->EntityID()) << " cut at " << n;
        }
    }
    // A bitmap size larger than the record.
    QByteArray p = Save(persist);
    // Offset of the 4-byte bitmap length, which sits just before the bitmap bytes.
    const int at = int(p.size() - persist.BitmapBytes().size() - 4);
    // The stream is little-endian, so byte 3 is the length's highest byte. The length becomes at
    // least 0x7F000000 (2130706432), far past the end of the record.
    p[at + 3] = 0x7F;
    TVyMemoryStream s(p);
    EXPECT_THROW(ReadEntityRecord(idPersistBitmap, s), EVyStreamError);
}

TEST(PictureKinds, FileKindsAndScriptText)
{
    struct Case {
        const char *Name;
        int Kind;
    };
    // Only .tif and .bil count, in any case. A .tif name gives 1 and a .bil name gives 2. Here
    // .tiff, .bmp and .jpg all give 0.
    for (const Case &c : {Case{"a.TIF", 1}, Case{"b.tif", 1}, Case{"c.Bil", 2}, Case{"d.bmp", 0},
                          Case{"e.jpg", 0}, Case{"f.tiff", 0}}) {
        TVyBandsBitmap b({0, 0}, {1, 1}, QString::fromLatin1(c.Name));
        EXPECT_EQ(b.FileKind(), c.Kind) << c.Name;
    }
    TVyBandsBitmap bands({0, 0}, {20, 10}, QStringLiteral("x.bil"));
    bands.SetTransparency(5);
    EXPECT_EQ(bands.AsString(), "BandsBitmap " + bands.Points().AsString() + ",\"x.bil\",5");
    TVyPictureRef ref({0, 0}, {20, 10}, QStringLiteral("p.jpg"));
    ref.SetTransparency(3);
    ref.SetRotangle(1.5);
    // Rotangle is printed with two decimals, so 1.5 becomes 1.50. The transparency is printed
    // before the angle.
    EXPECT_EQ(ref.AsString(), "PictureRef " + ref.Points().AsString() + ",\"p.jpg\",3,1.50");
    TVyCustomPicture custom({0, 0}, {20, 10});
    EXPECT_EQ(custom.AsString(), "CustPict " + custom.Points().AsString());
    // Of the three kinds, only the referenced picture can be turned.
    EXPECT_FALSE(custom.CanRotate());
    EXPECT_FALSE(bands.CanRotate());
    EXPECT_TRUE(ref.CanRotate());
    // The frame runs P0, (P0.X, P1.Y), P1, (P1.X, P0.Y), P0.
    const TVyVector &frame = bands.DrawPoints();
    // Five points, because the last one repeats P0 to close the ring.
    ASSERT_EQ(frame.Count(), 5);
    EXPECT_EQ(frame.GetPoint(1).X, 0);
    EXPECT_EQ(frame.GetPoint(1).Y, 10);
    EXPECT_EQ(frame.GetPoint(3).X, 20);
    EXPECT_EQ(frame.GetPoint(3).Y, 0);
}

// ---------------------------------------------------------------- drawing

TEST(PictureDrawing, BandsAndReferencedPicturesDrawWholeAndInPart)
{
    TCommonFolder common;
    TVyBandsBitmap bmp({0, 0}, {20, 10}, QStringLiteral("HALVES.BMP"));
    TVyBandsBitmap tif({0, 0}, {20, 10}, QStringLiteral("halves.tif"));
    TVyPictureRef ref({0, 0}, {20, 10}, QStringLiteral("halves.bmp"));
    for (TVyEntity *e : {static_cast<TVyEntity *>(&bmp), static_cast<TVyEntity *>(&tif),
                         static_cast<TVyEntity *>(&ref)}) {
        e->Initialize();
        const QImage whole = DrawOne(*e);
        // Only the bands kind reports a DrawError text. The referenced picture is checked by its
        // pixels alone.
        if (auto *b = dynamic_cast<TVyBandsBitmap *>(e)) {
            EXPECT_TRUE(b->DrawError().isEmpty()) << b->DrawError().toStdString();
        }
        EXPECT_EQ(whole.pixel(20, 50), Red) << int(e->EntityID());
        EXPECT_EQ(whole.pixel(180, 50), Blue) << int(e->EntityID());
        // The box half outside the view: its right half fills the left of
        // the canvas, taken from the right half of the picture.
        const QImage part = DrawOne(*e, {10, 0, 30, 10});
        EXPECT_EQ(part.pixel(20, 50), Blue) << int(e->EntityID());
        EXPECT_EQ(part.pixel(90, 50), Blue) << int(e->EntityID());
        EXPECT_EQ(part.pixel(150, 50), White) << int(e->EntityID());
    }
    EXPECT_TRUE(bmp.DrawError().isEmpty()) << bmp.DrawError().toStdString();
}

TEST(PictureDrawing, NamesLeavingTheCommonFolderDrawTheFrameWithACross)
{
    TCommonFolder common;
    // The backslash form and the slash form of the same outside name must both be refused.
    TVyBandsBitmap bands({0, 0}, {20, 10}, QStringLiteral("..\\outside.bmp"));
    TVyPictureRef ref({0, 0}, {20, 10}, QStringLiteral("../outside.bmp"));
    for (TVyEntity *e : {static_cast<TVyEntity *>(&bands), static_cast<TVyEntity *>(&ref)}) {
        e->Initialize();
        Pen(*e, 0x00008000);  // green
        // A 24 x 12 world window gives 200/24 pixels per unit in x and 100/12 in y. Canvas y grows
        // as world Y falls, so world (10, 5) lands on canvas (100, 50).
        const QImage drawn = DrawOne(*e, {-2, -1, 22, 11});
        // No pixel of the picture; the diagonals cross at the centre.
        int red = 0;
        // The outside picture has a red half, so any red pixel would mean it was loaded despite
        // the refusal.
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) red += drawn.pixel(x, y) == Red;
        EXPECT_EQ(red, 0) << int(e->EntityID());
        EXPECT_EQ(qGreen(drawn.pixel(100, 50)), 0x80) << int(e->EntityID());
        // A point of the other diagonal, (7, 6.5) in the world.
        bool onDiagonal = false;
        // The other diagonal runs from (0, 10) to (20, 0), so it holds y = 10 - x/2, and at x = 7
        // that is y = 6.5. That maps to canvas x (7 + 2) * 200/24 = 75 and y (11 - 6.5) * 100/12 =
        // 37.5. The 5 x 5 search covers the rounding.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                onDiagonal = onDiagonal || qGreen(drawn.pixel(75 + dx, 37 + dy)) == 0x80;
        EXPECT_TRUE(onDiagonal) << int(e->EntityID());
    }
    EXPECT_FALSE(ref.LoadPicture());
    EXPECT_TRUE(ref.PathRefused());
    EXPECT_FALSE(bands.DrawError().isEmpty());
}

TEST(PictureDrawing, TransparencyBlendsIntoTheViewBuffer)
{
    TCommonFolder common;
    // The 4 x 4 black picture is stretched over the whole box, so the centre pixel is black before
    // blending. The white behind it comes only from the view buffer that DrawOne hands over.
    QImage black(4, 4, QImage::Format_RGB32);
    black.fill(Qt::black);
    black.save(common.folder + "/black.bmp", "BMP");
    TVyPictureRef ref({0, 0}, {20, 10}, QStringLiteral("black.bmp"));
    ref.Initialize();
    ref.SetTransparency(128);
    // 0 + floor((255 - 0) x 128 / 256) = 127.
    EXPECT_EQ(DrawOne(ref).pixel(100, 50), qRgb(127, 127, 127));
    TVyBandsBitmap bands({0, 0}, {20, 10}, QStringLiteral("black.bmp"));
    bands.Initialize();
    bands.SetTransparency(128);
    EXPECT_EQ(DrawOne(bands).pixel(100, 50), qRgb(127, 127, 127))
        << bands.DrawError().toStdString();
}

TEST(PictureDrawing, SelectionShowsTheHollowOutlineAndTinyTurnsAreIgnored)
{
    TCommonFolder common;
    TVyPictureRef ref({0, 0}, {20, 10}, QStringLiteral("halves.bmp"));
    ref.Initialize();
    // A brush pattern is set beforehand, so the check after drawing shows that selection drawing
    // itself leaves the brush hollow (pattern 0).
    ref.BrushTool()->Pattern = 1;
    const QImage selected = DrawOne(ref, {-2, -1, 22, 11}, dmSelection);
    EXPECT_EQ(ref.BrushTool()->Pattern, 0);
    int blue = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) blue += selected.pixel(x, y) == Blue;
    // The picture's right half is blue. No blue pixel anywhere means selection mode drew only the
    // outline.
    EXPECT_EQ(blue, 0) << "the outline, not the picture";
    const QImage plain = DrawOne(ref);
    // Each check compares 20000 pixels. A turn of 0.00005 rad must change fewer than 400, so it is
    // drawn as unturned. A turn of 0.3 rad must change more than 2000, so the picture is really
    // turned.
    ref.SetRotangle(0.00005);
    // The extent of the turned outline may move the edge by a pixel.
    EXPECT_LT(Differing(DrawOne(ref), plain), 400);
    ref.SetRotangle(0.3);
    EXPECT_GT(Differing(DrawOne(ref), plain), 2000);
}

// Stands in for the metafile reader. It returns an 8 x 8 red image whatever path it gets, so red
// at the canvas centre shows that drawing went through the registered reader.
QImage MetafileStandIn(const QString &)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Red);
    return image;
}

TEST(PictureDrawing, MetafilesDrawThroughTheRegisteredReaderOrShowTheMessage)
{
    TCommonFolder common;
    QFile wmf(common.folder + "/plan.wmf");
    ASSERT_TRUE(wmf.open(QIODevice::WriteOnly));
    // The contents are filler. No reader that this test registers looks at them.
    wmf.write(QByteArray(64, '\1'));
    wmf.close();
    TVyPictureRef ref({0, 0}, {20, 10}, QStringLiteral("plan.wmf"));
    ref.Initialize();
    // The current reader is kept and put back at the end, so other tests see the reader they
    // started with.
    const TVyMetafileReader old = MetafileReader();
    SetMetafileReader(nullptr);
    const QImage frame = DrawOne(ref, {-2, -1, 22, 11});
    // With no reader registered, loading reports SFormatNotSupported and draws the frame, not a
    // picture.
    EXPECT_EQ(ref.LoadError(), QString::fromLatin1(SFormatNotSupported));
    EXPECT_NE(frame.pixel(100, 50), Red);
    SetMetafileReader(&MetafileStandIn);
    EXPECT_EQ(DrawOne(ref).pixel(100, 50), Red);
    SetMetafileReader(old);
}

TEST(PictureDrawing, SceneMatchesTheGoldenImage)
{
    TCommonFolder common;
    // 240 x 160 pixels over world 0 to 120 by 0 to 80 is 2 pixels per unit, with world Y rising up
    // the canvas. Probe (30, 40) is world (15, 60) in the left half of the bands box, and (70, 40)
    // is world (35, 60) in its right half. Probe (150, 120) is world (75, 20) inside the custom
    // box.
    QImage canvas(240, 160, QImage::Format_RGB32);
    canvas.fill(White);
    QPainter p(&canvas);
    TVyGrapher g(false);
    g.SetResolutionsFromDevice(canvas);
    g.SetViewport(0, 0, 240, 160);
    g.SetWindow(0, 120, 0, 80);
    TVyBandsBitmap bands({5, 45}, {45, 75}, QStringLiteral("halves.tif"));
    TVyPictureRef ref({55, 45}, {95, 75}, QStringLiteral("halves.bmp"));
    ref.SetRotangle(0.4);
    TVyPersistBitmap persist({5, 5}, {45, 35}, QStringLiteral("halves.bmp"));
    QImage appPicture(3, 3, QImage::Format_RGB32);
    appPicture.fill(qRgb(0, 160, 0));
    TVyCustomPicture custom({55, 5}, {95, 35});
    // The custom picture keeps a pointer to the application's image, so appPicture must outlive
    // the drawing below.
    custom.SetPicture(&appPicture);
    // An outside name, so this box is drawn as a frame with a cross in the golden scene.
    TVyBandsBitmap refused({100, 5}, {118, 75}, QStringLiteral("../outside.bmp"));
    for (TVyEntity *e :
         std::initializer_list<TVyEntity *>{&bands, &ref, &persist, &custom, &refused}) {
        e->Initialize();
        Pen(*e, 0);
        e->SetBitmap(0, &canvas);
        e->Draw(g, p, g.Window(), dmNormal, nullptr);
    }
    // Ends the painter so that all drawing has reached the canvas before it is compared.
    p.end();
    TGoldenCheck check;
    check.Probes = {{"bands, red half", QPoint(30, 40), Red, 2},
                    {"bands, blue half", QPoint(70, 40), Blue, 2},
                    {"persisted, red half", QPoint(30, 120), Red, 2},
                    {"persisted, blue half", QPoint(70, 120), Blue, 2},
                    {"application picture", QPoint(150, 120), qRgb(0, 160, 0), 2}};
    ExpectMatchesGolden(canvas, "pictures.png", check);
}

}  // namespace
