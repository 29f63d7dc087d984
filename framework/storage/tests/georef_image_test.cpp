/*
 * Tests the reader of georeference files. TGeorefBytes builds a file's bytes in little-endian
 * order: an id, a version, a length-prefixed name, four doubles for the world box, a point count,
 * and pixel/world pairs. Write stores those bytes in a temporary directory, and
 * TVyGeorefImage::LoadFromFile reads them back into ImageName, WorldBox and GeorefPoints. Loading
 * a second file replaces the earlier points, and a missing file changes nothing. Malformed files
 * raise EVyError and leave no points. The last test feeds the same files to
 * TVyGIS::AddGeorefImage, which adds one bands bitmap spanning the world box to a named layer.
 */
#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyErrors.h"
#include "framework/storage/georef/VyGeorefImage.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/pictures/VyBandsBitmap.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/storage/map/VyLayers.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>

namespace {

class TGeorefBytes {
public:
    // Appends the four bytes of v in little-endian order, whatever the host order, and returns
    // itself so calls chain.
    TGeorefBytes &Int(int32_t v)
    {
        uchar b[4];
        qToLittleEndian(v, b);
        bytes_.append(reinterpret_cast<char *>(b), 4);
        return *this;
    }
    // Copies the double's bit pattern into an integer with memcpy, then stores those 8 bytes
    // little-endian.
    TGeorefBytes &Double(double v)
    {
        quint64 bits = 0;
        std::memcpy(&bits, &v, 8);
        uchar b[8];
        qToLittleEndian(bits, b);
        bytes_.append(reinterpret_cast<char *>(b), 8);
        return *this;
    }
    // Writes a 4-byte length, then the raw bytes with no terminator. The bytes are not re-encoded,
    // so callers pass text already in the file's encoding.
    TGeorefBytes &Text(const QByteArray &t)
    {
        Int(int32_t(t.size()));
        bytes_.append(t);
        return *this;
    }
    // One control point takes 24 bytes: pixel x and y as 32-bit ints, then world x and y as
    // doubles.
    TGeorefBytes &Point(int32_t xp, int32_t yp, double xw, double yw)
    {
        return Int(xp).Int(yp).Double(xw).Double(yw);
    }
    const QByteArray &Bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// Every call writes the same path, image.geo, truncating what was there, so one directory serves
// many cases in turn.
QString Write(QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath("image.geo");
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
}

// The bad-file cases show the reader accepts only id 8888 and version 100. The four doubles are
// read as the world box, checked below as X1 100 and Y2 400.
TGeorefBytes Header(const QByteArray &name)
{
    TGeorefBytes b;
    b.Int(8888).Int(100).Text(name).Double(100).Double(200).Double(300).Double(400);
    return b;
}

TEST(GeorefImage, LoadsNameBoxAndPointsInOrder)
{
    QTemporaryDir dir;
    TGeorefBytes b = Header("river.bmp");
    b.Int(2).Point(10, 20, 1234.5, 99).Point(-3, 7, -0.25, 1e6);
    // 105 = 8 for id and version + 4 + 9 for the name + 32 for the box + 4 for the count + 2 * 24
    // for the points.
    ASSERT_EQ(b.Bytes().size(), 105);
    TVyGeorefImage image;
    image.FileName = Write(dir, b.Bytes());
    image.LoadFromFile();
    EXPECT_EQ(image.ImageName, "river.bmp");
    EXPECT_EQ(image.WorldBox.X1, 100);
    EXPECT_EQ(image.WorldBox.Y2, 400);
    ASSERT_EQ(image.GeorefPoints().Count(), 2);
    // DisplayName groups thousands and prints six decimals, so 1234.5 shows as 1,234.500000.
    EXPECT_EQ(image.GeorefPoints().Items(0).DisplayName(), "(10, 20) -> (1,234.500000, 99.000000)");
    EXPECT_EQ(image.GeorefPoints().Items(1).XPixel, -3);
    EXPECT_EQ(image.GeorefPoints().Items(1).DisplayName(),
              "(-3, 7) -> (-0.250000, 1,000,000.000000)");

    // A second file replaces every control point; the Korean name is CP949.
    TGeorefBytes second = Header(StringToCp949(QStringLiteral("하천도.tif")));
    // Loading this file must leave a count of 1, not 3: the earlier points are replaced, not
    // appended to.
    second.Int(1).Point(1, 2, 3, 4);
    image.FileName = Write(dir, second.Bytes());
    image.LoadFromFile();
    // The CP949 bytes decode back to the same text.
    EXPECT_EQ(image.ImageName, QStringLiteral("하천도.tif"));
    ASSERT_EQ(image.GeorefPoints().Count(), 1);
    EXPECT_EQ(image.GeorefPoints().Items(0).YWorld, 4);
}

TEST(GeorefImage, MissingFileDoesNothing)
{
    TVyGeorefImage image;
    // With no file name set, LoadFromFile returns without error; the missing path below does the
    // same.
    image.LoadFromFile();
    image.FileName = "/nonexistent/none.geo";
    image.LoadFromFile();
    EXPECT_TRUE(image.ImageName.isEmpty());
    EXPECT_EQ(image.GeorefPoints().Count(), 0);
}

// What labels a failure. Message is compared with what() only when it is non-empty.
struct TBadCase {
    const char *What;
    QByteArray Bytes;
    const char *Message;  // empty: any stream error
};

TEST(GeorefImage, BadFilesRaise)
{
    // A complete one-point file of 77 bytes (8 + 4 + 5 + 32 + 4 + 24), which the truncation cases
    // cut short.
    const QByteArray good = [] {
        TGeorefBytes b = Header("a.bmp");
        b.Int(1).Point(1, 1, 1, 1);
        return b.Bytes();
    }();
    TGeorefBytes wrongId;
    wrongId.Int(8887).Int(100);
    TGeorefBytes wrongVersion;
    wrongVersion.Int(8888).Int(101);
    TGeorefBytes longName;
    // The declared name length of 1 << 30 is far more than the file holds, so reading it must end
    // in a stream error.
    longName.Int(8888).Int(100).Int(1 << 30);
    TGeorefBytes negativeName;
    negativeName.Int(8888).Int(100).Int(-1);
    TGeorefBytes manyPoints = Header("a.bmp");
    // One hundred million points are declared, but only one is present.
    manyPoints.Int(100000000).Point(1, 1, 1, 1);
    TGeorefBytes negativePoints = Header("a.bmp");
    negativePoints.Int(-2);
    // Cutting at 30 stops inside the box, which spans bytes 17 to 48 of the good file. Cutting 5
    // bytes off the end stops inside the last double of the point.
    const TBadCase cases[] = {
        {"wrong file id", wrongId.Bytes(), "Wrong file header"},
        {"version 101", wrongVersion.Bytes(), "Wrong version number"},
        {"name longer than the file", longName.Bytes(), ""},
        {"negative name length", negativeName.Bytes(), ""},
        {"more points than the file holds", manyPoints.Bytes(), ""},
        {"negative point count", negativePoints.Bytes(), ""},
        {"cut inside the box", good.left(30), ""},
        {"cut inside a point", good.left(good.size() - 5), ""},
        {"empty", QByteArray(), ""},
    };
    QTemporaryDir dir;
    for (const TBadCase &c : cases) {
        // A fresh image for each case, so the point check below sees only what this load left.
        TVyGeorefImage image;
        image.FileName = Write(dir, c.Bytes);
        try {
            image.LoadFromFile();
            ADD_FAILURE() << c.What << ": no error";
        } catch (const EVyError &e) {
            // Header and version faults carry fixed messages; the other cases need only be stream
            // errors.
            if (*c.Message)
                EXPECT_STREQ(e.what(), c.Message) << c.What;
            else
                EXPECT_NE(dynamic_cast<const EVyStreamError *>(&e), nullptr) << c.What;
        }
        // Even after an exception, the image holds no points.
        EXPECT_EQ(image.GeorefPoints().Count(), 0) << c.What;
    }
}

TEST(GeorefImage, AddGeorefImagePlacesABandsBitmapOverTheWorldBox)
{
    QTemporaryDir dir;
    TVyGIS gis;
    // AddGeorefImage needs a map with a layer named Images to place the image into.
    gis.CreateNew(dir.filePath("m.VM2"));
    TVyBaseLayer *layer = gis.MapLayers()->CreateLayer("Images");
    ASSERT_NE(layer, nullptr);
    // The backslash in the name is kept, and the bitmap must report the name unchanged.
    TGeorefBytes good = Header(QByteArray("photo\\a.tif"));
    good.Int(1).Point(1, 2, 3, 4);
    const QString geo = Write(dir, good.Bytes());

    // A missing file or layer adds nothing.
    gis.AddGeorefImage("Images", dir.filePath("missing.geo"));
    gis.AddGeorefImage("Nowhere", geo);
    EXPECT_EQ(layer->GetRecordCount(), 0);

    gis.AddGeorefImage("Images", geo);
    ASSERT_EQ(layer->GetRecordCount(), 1);
    // Record 1 is the new bitmap. Its two points are the box corners (100,200) and (300,400), so
    // its extent reaches x 300.
    std::unique_ptr<TVyEntity> e = layer->LoadEntityWithRecno(1);
    ASSERT_EQ(e->EntityID(), idBandsBitmap);
    const auto &bands = static_cast<const TVyBandsBitmap &>(*e);
    EXPECT_EQ(bands.FileName(), QStringLiteral("photo\\a.tif"));
    EXPECT_EQ(bands.FileKind(), 1);
    EXPECT_EQ(e->Points().GetPoint(0).X, 100);
    EXPECT_EQ(e->Points().GetPoint(0).Y, 200);
    EXPECT_EQ(e->Points().GetPoint(1).X, 300);
    EXPECT_EQ(e->Points().GetPoint(1).Y, 400);
    EXPECT_EQ(e->Extent().X2, 300);

    // A bad file raises and adds nothing.
    TGeorefBytes wrong;
    // Version 101 is refused, so the call throws and the record count stays at 1.
    wrong.Int(8888).Int(101);
    EXPECT_THROW(gis.AddGeorefImage("Images", Write(dir, wrong.Bytes())), EVyError);
    EXPECT_EQ(layer->GetRecordCount(), 1);
}

}  // namespace
