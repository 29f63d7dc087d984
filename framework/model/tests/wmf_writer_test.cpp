// The metafile writer: a scene drawn with QPainter into a bitmap and into a
// placeable WMF, the file played back by our own player and by libwmf
// (wmf2gd, wmf2svg) and compared with the bitmap region by region; the
// file's structure (placeable header and checksum, header sizes, every
// record's size, object table) read back word by word.

#include "framework/model/core/VyCodec.h"
#include "framework/model/metafile/VyMetafile.h"
#include "framework/model/metafile/VyWmfCanvas.h"
#include "framework/model/tests/support/VyGoldenImage.h"
#include "framework/model/tests/support/VyGuiTestApp.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <map>

namespace {

constexpr int W = 320, H = 240;
const QRgb kRed = qRgb(220, 0, 0), kBlue = qRgb(0, 0, 230), kGreen = qRgb(0, 150, 0),
           kYellow = qRgb(250, 220, 0), kWhite = qRgb(255, 255, 255), kBlack = qRgb(0, 0, 0),
           kPurple = qRgb(128, 0, 160);

QImage Tile()
{
    QImage t(8, 8, QImage::Format_RGB32);
    t.fill(kWhite);
    for (int i = 0; i < 8; ++i) t.setPixel(i, i, kPurple);
    return t;
}

QImage Sprite()
{
    QImage s(24, 24, QImage::Format_ARGB32);
    s.fill(Qt::transparent);
    QPainter p(&s);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kBlue));
    p.drawRect(6, 6, 12, 12);
    return s;
}

// Each part of the scene in its own corner, so that a missing one fails
// its region.
void DrawScene(QPainter &p)
{
    // A frame round the picture (libwmf sizes its picture to what is drawn).
    p.setPen(QPen(QColor(kBlack), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, W - 1, H - 1);
    p.setPen(QPen(QColor(kBlack), 1));
    p.setBrush(QColor(kRed));
    p.drawPolygon(QPolygon({QPoint(10, 10), QPoint(90, 10), QPoint(90, 60), QPoint(10, 60)}));
    p.setPen(QPen(QColor(kBlue), 3));
    p.drawPolyline(QPolygon({QPoint(110, 20), QPoint(150, 60), QPoint(190, 20)}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kYellow));
    p.drawEllipse(QRect(210, 10, 90, 50));
    // A ring: two rings filled odd-even.
    QPainterPath ring;
    ring.addRect(10, 80, 80, 70);
    ring.addRect(30, 100, 40, 30);
    p.setBrush(QColor(kGreen));
    p.setPen(QPen(QColor(kBlack), 1));
    p.drawPath(ring);
    p.setBrush(QBrush(Tile()));
    p.setPen(Qt::NoPen);
    p.drawRect(110, 80, 80, 70);
    p.setBrush(QBrush(QColor(kGreen), Qt::CrossPattern));
    p.drawRect(210, 80, 90, 70);
    // Clipped: the fill stops at the clip.
    p.save();
    p.setClipRect(QRect(10, 170, 40, 50));
    p.setBrush(QColor(kBlue));
    p.drawRect(10, 170, 80, 50);
    p.restore();
    p.drawImage(QRect(110, 170, 48, 48), Sprite());
    QFont font(QStringLiteral("NanumGothic"));
    font.setPixelSize(20);
    p.setFont(font);
    p.setPen(QColor(kBlack));
    p.drawText(QPoint(180, 200), QStringLiteral("Map 지도"));
}

QImage Reference()
{
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(kWhite);
    QPainter p(&image);
    DrawScene(p);
    return image;
}

QByteArray Written(const QString &creator = {}, const QString &description = {})
{
    TVyWmfCanvas canvas(W, H, creator, description);
    QPainter p(&canvas);
    DrawScene(p);
    p.end();
    return canvas.Bytes();
}

uint16_t Word(const QByteArray &b, qsizetype at)
{
    return uint16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8));
}

uint32_t DWord(const QByteArray &b, qsizetype at)
{
    return Word(b, at) | (uint32_t(Word(b, at + 2)) << 16);
}

struct TRecord {
    uint16_t Function;
    qsizetype At;  // the record's first byte
    uint32_t Words;
};

// Walks the records after the headers; fails the test on a size that does
// not fit.
std::vector<TRecord> Records(const QByteArray &b)
{
    std::vector<TRecord> out;
    qsizetype at = 22 + 18;
    while (at + 6 <= b.size()) {
        const uint32_t words = DWord(b, at);
        EXPECT_GE(words, 3u);
        EXPECT_LE(at + qsizetype(words) * 2, b.size());
        if (words < 3 || at + qsizetype(words) * 2 > b.size()) break;
        out.push_back({Word(b, at + 4), at, words});
        at += qsizetype(words) * 2;
        if (out.back().Function == 0) break;
    }
    EXPECT_EQ(at, b.size()) << "bytes after the end record";
    return out;
}

class WmfWriter : public ::testing::Test {
protected:
    void SetUp() override { EnsureGuiTestApp(); }
};

std::vector<TGoldenProbe> SceneProbes()
{
    return {{"filled polygon", {50, 35}, kRed, 0, 40},
            {"polyline", {150, 58}, kBlue, 2, 60},
            {"ellipse", {255, 35}, kYellow, 0, 40},
            {"ring", {20, 90}, kGreen, 0, 40},
            {"ring's hole", {50, 115}, kWhite, 0, 10},
            {"pattern tile", {114, 84}, kPurple, 1, 60},
            {"hatch", {250, 115}, kGreen, 3, 60},
            {"clip inside", {30, 200}, kBlue, 0, 40},
            {"clip outside", {70, 200}, kWhite, 0, 10},
            {"sprite", {134, 194}, kBlue, 0, 40},
            {"sprite's clear edge", {114, 174}, kWhite, 0, 10},
            {"text", {200, 193}, kBlack, 6, 90}};
}

}  // namespace

TEST_F(WmfWriter, OurPlayerDrawsTheFileLikeTheBitmap)
{
    const QImage reference = Reference();
    const QImage played = VyDrawMetafileIntoImage(Written()).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(played.size(), reference.size());
    TGoldenCheck check;
    check.TileSize = 16;
    check.AllowedPerTile = 40;  // text edges, ellipse rims
    check.Tolerance = 64;
    check.Probes = SceneProbes();
    const TGoldenResult r = CompareWithGolden(played, reference, check);
    const QString dir = QStringLiteral(USTRAVI_BINARY_DIR "/golden-diff");
    QDir().mkpath(dir);
    played.save(dir + "/wmf_writer_played.png");
    reference.save(dir + "/wmf_writer_reference.png");
    r.Diff.save(dir + "/wmf_writer_diff.png");
    for (const std::string &f : r.Failures) ADD_FAILURE() << f;
}

TEST_F(WmfWriter, HeadersAndRecordSizesAreExact)
{
    const QByteArray b = Written(QStringLiteral("VyGIS Components"), QStringLiteral("VyGIS"));
    ASSERT_GT(b.size(), 22 + 18 + 6);
    EXPECT_EQ(DWord(b, 0), 0x9AC6CDD7u);
    uint16_t sum = 0;
    for (int i = 0; i < 20; i += 2) sum ^= Word(b, i);
    EXPECT_EQ(Word(b, 20), sum) << "placeable header checksum";
    const int scale = int(Word(b, 14)) / 96;
    EXPECT_EQ(Word(b, 14) % 96, 0);
    EXPECT_EQ(int16_t(Word(b, 6)), 0);
    EXPECT_EQ(int16_t(Word(b, 10)), W * scale);
    EXPECT_EQ(int16_t(Word(b, 12)), H * scale);
    // The metafile header: type, header words, version, size, objects,
    // largest record, no parameters.
    EXPECT_EQ(Word(b, 22), 1);
    EXPECT_EQ(Word(b, 24), 9);
    EXPECT_EQ(Word(b, 26), 0x0300);
    EXPECT_EQ(qsizetype(DWord(b, 28)) * 2, b.size() - 22) << "file size in words";
    const std::vector<TRecord> records = Records(b);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().Function, 0) << "ends with the end record";
    EXPECT_EQ(records.back().Words, 3u);
    uint32_t largest = 0;
    int maxIndex = -1;
    std::map<int, bool> live;
    for (const TRecord &r : records) {
        largest = std::max(largest, r.Words);
        const bool creates = r.Function == 0x02FA || r.Function == 0x02FB || r.Function == 0x02FC ||
                             r.Function == 0x0142;
        if (creates) {  // takes the lowest free index
            int i = 0;
            while (live[i]) ++i;
            live[i] = true;
            maxIndex = std::max(maxIndex, i);
        }
        if (r.Function == 0x01F0) {
            const int i = Word(b, r.At + 6);
            EXPECT_TRUE(live[i]) << "deletes a free object " << i;
            live[i] = false;
        }
        if (r.Function == 0x012D) {
            EXPECT_TRUE(live[Word(b, r.At + 6)]) << "selects a free object";
        }
    }
    EXPECT_EQ(DWord(b, 34), largest) << "largest record";
    EXPECT_EQ(Word(b, 32), maxIndex + 1) << "object table size";
    // Each kind of record the scene needs is there.
    auto has = [&](uint16_t f) {
        return std::any_of(records.begin(), records.end(),
                           [&](const TRecord &r) { return r.Function == f; });
    };
    for (uint16_t f : {0x0324, 0x0325, 0x0538, 0x041B, 0x0418, 0x0A32, 0x0F43, 0x0142, 0x001E,
                       0x0127, 0x0416, 0x0626})
        EXPECT_TRUE(has(f)) << std::hex << f;
    // The comment carries the creator and the description.
    EXPECT_EQ(records.front().Function, 0x0626);
    EXPECT_TRUE(b.contains(QByteArray("VyGIS Components\0VyGIS\0", 23)));
    // The text is CP949.
    EXPECT_TRUE(b.contains(StringToCp949(QStringLiteral("지도"))));
}

// A long line is split into records of at most 32767 points that join;
// coordinates far outside stay within 16 bits.
TEST_F(WmfWriter, LongLinesAndFarPointsStayWithinRecordLimits)
{
    TVyWmfCanvas canvas(100, 100);
    QPainter p(&canvas);
    QPolygonF line;
    for (int i = 0; i < 70000; ++i) line << QPointF(i % 100, (i / 100) % 100);
    p.drawPolyline(line);
    p.drawLine(QPointF(-1e9, 50), QPointF(1e9, 50));
    p.end();
    const QByteArray b = canvas.Bytes();
    int polylines = 0;
    for (const TRecord &r : Records(b)) {
        if (r.Function != 0x0325) continue;
        ++polylines;
        EXPECT_LE(Word(b, r.At + 6), 32767);
        EXPECT_EQ(r.Words, 4u + 2u * Word(b, r.At + 6));
    }
    EXPECT_EQ(polylines, 4);
    EXPECT_NO_THROW(VyDrawMetafileIntoImage(b));
}

// libwmf reads the file and draws what the bitmap shows.
TEST_F(WmfWriter, LibwmfRendersTheFile)
{
    const QString wmf2gd = QStandardPaths::findExecutable(QStringLiteral("wmf2gd"));
    const QString wmf2svg = QStandardPaths::findExecutable(QStringLiteral("wmf2svg"));
    if (wmf2gd.isEmpty() || wmf2svg.isEmpty()) GTEST_SKIP() << "libwmf-bin is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("scene.wmf"));
    {
        TVyWmfCanvas canvas(W, H, QStringLiteral("VyGIS Components"), QStringLiteral("VyGIS"));
        QPainter p(&canvas);
        DrawScene(p);
        p.end();
        canvas.SaveToFile(file);
        canvas.SaveToFile(QStringLiteral(USTRAVI_BINARY_DIR "/golden-diff/wmf_writer_scene.wmf"));
    }
    QProcess gd;
    const QString png = dir.filePath(QStringLiteral("scene.png"));
    gd.start(wmf2gd,
             {QStringLiteral("-t"), QStringLiteral("png"), QStringLiteral("-o"), png, file});
    ASSERT_TRUE(gd.waitForFinished(60000));
    ASSERT_EQ(gd.exitCode(), 0) << gd.readAllStandardError().toStdString();
    QImage rendered(png);
    ASSERT_FALSE(rendered.isNull()) << "wmf2gd wrote no picture";
    rendered = rendered.convertToFormat(QImage::Format_RGB32);
    rendered.save(QStringLiteral(USTRAVI_BINARY_DIR "/golden-diff/wmf_writer_libwmf.png"));
    const QImage scaled = rendered.scaled(W, H, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    std::vector<TGoldenProbe> probes = SceneProbes();
    // libwmf's bitmap device draws text in its own fonts (no Hangul),
    // stretched bitmaps without their raster operation (a sprite's mask
    // shows black) and ellipses without their fill (its SVG has them).
    std::erase_if(probes, [](const TGoldenProbe &p) {
        return p.What == "text" || p.What == "sprite's clear edge" || p.What == "ellipse";
    });
    for (TGoldenProbe &p : probes)
        if (p.What == "pattern tile") p.Radius = 3;  // libwmf turns the tile upside down
    TGoldenCheck check;
    check.TileSize = W;  // the probes decide; libwmf draws its own text and edges
    check.AllowedPerTile = W * H;
    check.Probes = probes;
    for (const std::string &f : CompareWithGolden(scaled, Reference(), check).Failures)
        ADD_FAILURE() << "wmf2gd: " << f;

    QProcess svg;
    const QString svgFile = dir.filePath(QStringLiteral("scene.svg"));
    svg.start(wmf2svg, {QStringLiteral("-o"), svgFile, file});
    ASSERT_TRUE(svg.waitForFinished(60000));
    ASSERT_EQ(svg.exitCode(), 0) << svg.readAllStandardError().toStdString();
    QFile f(svgFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("<svg")) << "wmf2svg wrote no picture";
    EXPECT_TRUE(text.contains("fill:red")) << "the filled polygon";
    EXPECT_TRUE(text.contains("<ellipse")) << "the ellipse";
    EXPECT_TRUE(text.contains("fill:gold")) << "the ellipse's fill";
    EXPECT_TRUE(text.contains("fill:green")) << "the ring";
    EXPECT_TRUE(text.contains("stroke:blue")) << "the polyline";
    EXPECT_TRUE(text.contains("<image") || text.contains("data:image")) << "the sprite";
    EXPECT_TRUE(text.contains("Map")) << "the text";
}
