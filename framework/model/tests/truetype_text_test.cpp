// TrueType text entities: layout from measured text, records (own layout,
// Korean CP949 text byte for byte, short records), script texts, editing,
// transforms and drawing (golden image of turned single-line and box texts).
//
// Regenerate the golden image after an intended change of the drawing with
//   USTRAVI_UPDATE_GOLDEN=1 ./model_truetype_text_test
// and look at framework/model/tests/golden/truetype_texts.png before
// committing.

#include "framework/model/tests/support/VyGoldenImage.h"
#include "framework/model/core/VyCodec.h"
#include "framework/model/drawing/VyColor.h"
#include "framework/model/entities/VyEntityRegistry.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/entities/VyMTrueTypeText.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/core/VyRecordList.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyTrueTypeText.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/tests/support/VyGuiTestApp.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace {
const QString kKorean = QString::fromUtf8("한강 제방");

QByteArray Record(TVyEntity &e)
{
    TVyMemoryStream s;
    e.SaveToStream(s);
    return s.ToByteArray();
}

class TrueTypeText : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureGuiTestApp();
        GlobalPreferences().ShowTexts = true;
        GlobalPreferences().AntialiasTrueType = false;
        GlobalPreferences().DefaultTTFont.Name = QString::fromUtf8("굴림");
    }
    // Restores the default text measure so that a measure pinned by one test does not reach the
    // next.
    void TearDown() override { TVyTrueTypeText::SetTextMeasure({}); }
    // Every text measures w x h pixels.
    static void PinMeasure(int w, int h)
    {
        // Layout then depends only on w and h, not on the fonts installed, so the laid-out
        // coordinates are exact.
        TVyTrueTypeText::SetTextMeasure(
            [w, h](const QFont &, const QString &) { return QSize(w, h); });
    }
};

// The count is asserted first so the loop never reads past the entity's points.
void ExpectPoints(TVyEntity &e, std::initializer_list<TVyPoint> want, const char *what)
// (turned points are off by the 32-bit float of the font angle)
{
    ASSERT_EQ(e.Points().Count(), int(want.size())) << what;
    int i = 0;
    for (const TVyPoint &p : want) {
        EXPECT_NEAR(e.Points().GetPoint(i).X, p.X, 1e-5) << what << " point " << i;
        EXPECT_NEAR(e.Points().GetPoint(i).Y, p.Y, 1e-5) << what << " point " << i;
        ++i;
    }
}
}  // namespace

// ---------------------------------------------------------------- layout

TEST_F(TrueTypeText, LayoutFromTheProbeMeasure)
{
    PinMeasure(200, 32);  // the 24-point probe at 96 dpi is 32 pixels high
    struct Case {
        const char *what;
        TVyPoint at;
        QString text;
        double angleDeg;
        std::initializer_list<TVyPoint> points;
    } cases[] = {
        {"plain",
         {0, 0},
         QStringLiteral("abc"),
         0,
         {{0, 0}, {0, -10}, {62.5, -10}, {62.5, 0}, {0, 0}}},
        {"empty text", {3, 4}, QString(), 0, {{3, 4}, {3, 4}, {3, 4}, {3, 4}, {3, 4}}},
        {"turned 90 degrees",
         {1, 1},
         QStringLiteral("abc"),
         90,
         {{1, 1}, {11, 1}, {11, 63.5}, {1, 63.5}, {1, 1}}},
    };
    // With the pinned 200 by 32 measure a 10-high font gives a text 200 * 10 / 32 = 62.5 wide and
    // 10 high. The five points run down and along from the base point and close on it, turned
    // about the base point, so at 90 degrees from (1, 1) x reaches 1 + 10 and y 1 + 62.5.
    for (const Case &c : cases) {
        TVyTrueTypeText t(c.at, c.text, 10, c.angleDeg * std::numbers::pi / 180);
        ExpectPoints(t, c.points, c.what);
    }
    TVyTrueTypeText empty({3, 4}, QString(), 10, 0);
    // Empty text collapses every point, and with them the extent, onto the base point.
    EXPECT_EQ(empty.Extent().X2 - empty.Extent().X1, 0);
    EXPECT_EQ(empty.Extent().Y2 - empty.Extent().Y1, 0);
}

TEST_F(TrueTypeText, CentredLayoutAndBoxPoints)
{
    PinMeasure(200, 32);
    TVyTrueTypeText t({0, 0}, QStringLiteral("abc"), 10, 0);
    // Centred on (100, 100), the 62.5-wide text spans 100 - 31.25 to 100 + 31.25 across;
    // vertically it spans 95 down to 85.
    t.LayoutBox({100, 100}, true, nullptr);
    ExpectPoints(t, {{68.75, 95}, {68.75, 85}, {131.25, 85}, {131.25, 95}, {68.75, 95}}, "centred");

    // After the text come box width 40, box height 15, font height 5 and the angle, the order the
    // script form below also prints. Turned 90 degrees, the width of 40 runs up from y 20 to 60
    // and the height of 15 runs right from x 10 to 25.
    TVyMTrueTypeText box({10, 20}, kKorean, 40, 15, 5, std::numbers::pi / 2);
    ExpectPoints(box, {{10, 20}, {25, 20}, {25, 60}, {10, 60}, {10, 20}}, "box turned 90");
    box.SetBoxWidth(30);
    EXPECT_NEAR(box.Points().GetPoint(2).Y, 50, 1e-5);  // the angle is a 32-bit float
}

// ---------------------------------------------------------------- records

TEST_F(TrueTypeText, RecordLayoutAndKoreanRoundTrip)
{
    // A two-line box with an ID, a record tag, both alignments, a shadow, font and brush fields
    // and one node association, so the optional node part of the record is present.
    TVyMTrueTypeText box({12.5, -3}, kKorean + QStringLiteral("\r\n2행"), 40, 15, -12, 0.25);
    box.SetID(-77);
    box.SetRecordTag(0xA1B2C3D4u);
    box.SetHorzAlignment(2);
    box.SetVertAlignment(1);
    box.SetShadow(true);
    box.FontTool()->Style = 5;
    box.FontTool()->Color = 0x123456;
    box.BrushTool()->Pattern = 7;
    auto nodes = std::make_unique<TVyNodeAssocList>();
    TVyNodeAssoc a;
    // Distinct values in all 14 bytes of the association make a byte written at the wrong place
    // show in the round trip.
    for (int i = 0; i < 14; ++i) a.Bytes[i] = uint8_t(i * 17);
    nodes->Add(a);
    box.SetNodeAssocs(std::move(nodes));

    TVyTrueTypeText line({1, 2}, kKorean, 7.5, -0.5);
    line.SetID(9);

    for (TVyTrueTypeText *e : {static_cast<TVyTrueTypeText *>(&box), &line}) {
        const QByteArray r = Record(*e);
        const QByteArray name = StringToCp949(e->FontTool()->Name);
        // Between the two entities only the node part, the font name and the text vary in length,
        // and the box kind adds 18 bytes after the text; the node part is one byte, an i32 and the
        // 14 bytes of the single association.
        const int nodeBytes = e->NodeAssocs() ? 1 + 4 + 14 : 0;
        const int fontBytes = 4 + int(name.size()) + 1 + 1 + 4 + 4 + 8;
        const int textBytes = 4 + int(e->TextBytes().size());
        const int extra = e->EntityID() == idMTrueTypeText ? 18 : 0;
        EXPECT_EQ(r.size(),
                  4 + 1 + 4 + 16 + 1 + nodeBytes + 14 + 16 + 1 + fontBytes + textBytes + extra)
            << int(e->EntityID());
        EXPECT_EQ(uint8_t(r[4]), 20);
        // The text is the last string, as CP949 bytes.
        EXPECT_TRUE(r.left(r.size() - extra).endsWith(StringToCp949(e->Text())));

        TVyMemoryStream in(r);
        // Reading through the registry must consume exactly the record and write the same bytes
        // back.
        std::unique_ptr<TVyEntity> back = ReadEntityRecord(e->EntityID(), in);
        EXPECT_EQ(in.Position(), in.Size());
        EXPECT_EQ(Record(*back), r) << "byte-exact round trip of kind " << int(e->EntityID());
        auto &t = static_cast<TVyTrueTypeText &>(*back);
        EXPECT_EQ(t.Text(), e->Text());
        // The read-back text has the five layout points of a freshly laid-out one.
        EXPECT_EQ(t.Points().Count(), 5);
        EXPECT_EQ(t.StorageSize(), e->StorageSize());
    }
    // Read the box again to check its box-only fields, and that the negative font height -12 comes
    // back unchanged.
    TVyMemoryStream in(Record(box));
    auto back = ReadEntityRecord(idMTrueTypeText, in);
    auto &b = static_cast<TVyMTrueTypeText &>(*back);
    EXPECT_EQ(b.HorzAlignment(), 2);
    EXPECT_EQ(b.VertAlignment(), 1);
    EXPECT_EQ(b.BoxWidth(), 40);
    EXPECT_EQ(b.BoxHeight(), 15);
    EXPECT_EQ(b.FontTool()->Height, -12);
    EXPECT_TRUE(b.Shadow());
    ASSERT_NE(b.NodeAssocs(), nullptr);
    EXPECT_EQ(b.NodeAssocs()->Count(), 1);
}

TEST_F(TrueTypeText, BoxTextWithoutPointsWritesTheOrigin)
{
    TVyMTrueTypeText box(5, true);
    box.Points().Clear();
    const QByteArray r = Record(box);
    TVyMemoryStream in(r);
    // By the size sum above, the two position doubles follow the first 4 + 1 + 4 = 9 bytes; with
    // the points cleared, both must be written as 0.
    in.SetPosition(9);
    EXPECT_EQ(in.ReadDouble(), 0.0);
    EXPECT_EQ(in.ReadDouble(), 0.0);
}

TEST_F(TrueTypeText, ShortOrOverlongRecordsKeepWhatTheyDidNotReach)
{
    TVyTrueTypeText source({5, 6}, kKorean, 3, 0);
    source.SetID(42);
    const QByteArray full = Record(source);
    // textAt is the offset of the text's 32-bit length, which precedes the text bytes at the very
    // end of the record.
    const int textAt = full.size() - 4 - int(source.TextBytes().size());
    struct Case {
        const char *what;
        QByteArray bytes;
        int32_t id;
        bool textRead;
    } cases[] = {
        {"cut inside the text", full.left(full.size() - 1), 42, false},
        {"cut after the id", full.left(6), 42, false},
        {"empty", QByteArray(), 0, false},
        {"text length beyond the record",
         full.left(textAt) + QByteArray("\xff\xff\xff\x7f", 4) + full.mid(textAt + 4), 42, false},
        {"whole", full, 42, true},
    };
    // Each case starts from a text holding "old", so what the reader did not reach stays visible.
    // No case throws, the ID is whatever was read before the cut (0 when nothing was), only the
    // whole record replaces the text, and the points are left either empty or as a full five.
    for (const Case &c : cases) {
        TVyTrueTypeText t(5, true);
        t.SetText(QStringLiteral("old"));
        TVyMemoryStream in(c.bytes);
        ASSERT_NO_THROW(t.LoadFromStream(in)) << c.what;
        EXPECT_EQ(t.ID(), c.id) << c.what;
        EXPECT_EQ(t.Text(), c.textRead ? kKorean : QStringLiteral("old")) << c.what;
        EXPECT_TRUE(t.Points().Count() == 0 || t.Points().Count() == 5) << c.what;
    }
}

// ---------------------------------------------------------------- scripts

TEST_F(TrueTypeText, ScriptTexts)
{
    PinMeasure(200, 32);
    TVyTrueTypeText t({1.5, -2}, QStringLiteral("Gate"), 10, std::numbers::pi / 2);
    t.FontTool()->Name = QStringLiteral("Arial");
    t.FontTool()->Style = 1;
    t.FontTool()->Color = 0x0000FF;
    // Font style 1 shows as the first of the four flags, and colour 0x0000FF is printed as
    // $000000FF.
    EXPECT_EQ(t.AttribsAsString(),
              QStringLiteral("Font \"Arial\",True,False,False,False,$000000FF,0"));
    EXPECT_EQ(t.AsString(), QStringLiteral("TrueTypeText (1.50,-2.00),\"Gate\",10.00,90.00"));
    TVyMTrueTypeText b({0, 1}, QStringLiteral("B"), 40, 15, 5, 0);
    b.SetHorzAlignment(1);
    b.SetVertAlignment(2);
    // Box, then the font height and angle, so that the script reads it back.
    EXPECT_EQ(b.AsString(),
              QStringLiteral("MTrueTypeText (0.00,1.00),\"B\",1,2,40.00,15.00,5.00,0.00"));
}

// ---------------------------------------------------------------- editing

TEST_F(TrueTypeText, HandlesAndTheirDrags)
{
    PinMeasure(200, 32);
    TVyTrueTypeText t({0, 0}, QStringLiteral("abc"), 10, 0);
    // With the 62.5 by 10 layout from (0, 0), the move handle sits at the centre (31.25, -5).
    auto h = t.GetControlPoints(nullptr);
    ASSERT_EQ(h->Count(), 10);
    EXPECT_EQ(t.GetControlPointType(8), cptMove);
    EXPECT_EQ(t.GetControlPointType(9), cptRotate);
    EXPECT_EQ(t.GetControlPointType(3), cptNode);
    EXPECT_NEAR(h->GetPoint(8).X, 31.25, 1e-9);
    EXPECT_NEAR(h->GetPoint(8).Y, -5, 1e-9);

    // Dragging the top edge down to -20 makes the font 20 high.
    t.UpdateControlPoint(3, {31.25, -20}, nullptr);
    EXPECT_NEAR(t.FontTool()->Height, 20, 1e-9);
    // Turning the rotate handle a quarter turn about the centre.
    TVyTrueTypeText r({0, 0}, QStringLiteral("abc"), 10, 0);
    auto rh = r.GetControlPoints(nullptr);
    const TVyPoint c = rh->GetPoint(8), rot = rh->GetPoint(9);
    // The rotate handle is moved to its old place turned a quarter turn counter-clockwise about
    // the centre: the offset (dx, dy) becomes (-dy, dx), which must give an angle of pi/2.
    r.UpdateControlPoint(9, {c.X - (rot.Y - c.Y), c.Y + (rot.X - c.X)}, nullptr);
    EXPECT_NEAR(r.FontTool()->Angle, std::numbers::pi / 2, 1e-6);

    TVyMTrueTypeText b({0, 0}, QStringLiteral("b"), 40, 15, 5, 0);
    // Dragging corner handle 4 of the box at the origin to (50, -20) and laying it out gives a 50
    // by 20 box with the angle unchanged.
    b.UpdateControlPoint(4, {50, -20}, nullptr);
    b.UpdateLayout(nullptr);
    EXPECT_NEAR(b.BoxWidth(), 50, 1e-9);
    EXPECT_NEAR(b.BoxHeight(), 20, 1e-9);
    EXPECT_NEAR(b.FontTool()->Angle, 0, 1e-9);
}

TEST_F(TrueTypeText, TransformScalesOnlyWorldHeights)
{
    PinMeasure(200, 32);
    struct Case {
        double height, want;
    } cases[] = {{10, 20}, {-12, -12}};
    for (const Case &c : cases) {
        TVyTrueTypeText t({1, 1}, QStringLiteral("x"), c.height, 0);
        t.Scale({0, 0}, 2, 2);
        t.Rotate({0, 0}, std::numbers::pi / 2);
        t.ApplyTransform();
        EXPECT_NEAR(t.FontTool()->Height, c.want, 1e-9) << c.height;
        EXPECT_NEAR(t.FontTool()->Angle, std::numbers::pi / 2, 1e-6) << c.height;
        // Scaling (1, 1) by 2 about the origin gives (2, 2), and a quarter turn about the origin
        // then gives (-2, 2).
        EXPECT_NEAR(t.Points().GetPoint(0).X, -2, 1e-9);
        EXPECT_NEAR(t.Points().GetPoint(0).Y, 2, 1e-9);
        // Applying the transform bakes it into the points, height and angle and leaves none
        // pending.
        EXPECT_FALSE(t.HasTransform());
    }
    TVyMTrueTypeText b({0, 0}, QStringLiteral("b"), 40, 15, 5, 0);
    b.Scale({0, 0}, 2, 3);
    b.ApplyTransform();
    EXPECT_NEAR(b.BoxWidth(), 80, 1e-9);
    EXPECT_NEAR(b.BoxHeight(), 45, 1e-9);
    // For the box only the box size scales, 40 by 2 and 15 by 3; its font height of 5 stays.
    EXPECT_EQ(b.FontTool()->Height, 5);
}

// ---------------------------------------------------------------- drawing

namespace {
// A taller canvas than the spline text tests use; SetView again maps world (x, y) to pixel (x, kH
// - y), as the tiny text test shows for (50, 50).
constexpr int kW = 260, kH = 170;

QImage Canvas()
{
    QImage image(kW, kH, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

void SetView(TVyGrapher &g, const QImage &image)
{
    g.SetResolutionsFromDevice(image);
    g.SetViewport(0, 0, kW, kH);
    g.SetWindow(0, kW, 0, kH);  // one world unit per pixel, Y up
}

int CountInk(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) ++n;
    return n;
}

// Draws a flat line, a line turned 30 degrees, an outlined and filled text, a centred box in
// selection and then normal mode, and a right-aligned box turned 45 degrees, all on one image for
// the golden comparison.
QImage RenderTexts()
{
    QImage image = Canvas();
    QPainter canvas(&image);
    TVyGrapher g;
    SetView(g, image);
    const TVyRect all{0, 0, double(kW), double(kH)};

    TVyTrueTypeText flat({6, 164}, kKorean + QStringLiteral(" 12"), 18, 0);
    // Colours keep red in the low byte, so 0x0000C0 appears as qRgb(0xC0, 0, 0), the colour the
    // flat text's probes expect.
    flat.FontTool()->Color = 0x0000C0;
    flat.Draw(g, canvas, all, dmNormal, nullptr);

    TVyTrueTypeText turned({20, 20}, kKorean, 16, std::numbers::pi / 6);
    turned.FontTool()->Color = 0xA00000;
    turned.Draw(g, canvas, all, dmNormal, nullptr);

    TVyTrueTypeText outlined({130, 164}, QStringLiteral("수문"), 26, 0);
    outlined.PenTool()->Style = 1;
    outlined.PenTool()->Color = 0x000000;
    outlined.BrushTool()->Pattern = 1;
    outlined.BrushTool()->ForeColor = 0x00C0FF;
    outlined.Draw(g, canvas, all, dmNormal, nullptr);

    TVyMTrueTypeText box({95, 125}, QString::fromUtf8("가운데\r\n정렬 상자"), 90, 40, 14, 0);
    box.SetHorzAlignment(1);
    box.FontTool()->Color = 0x008000;
    box.PenTool()->Style = 1;
    // The selection drawing gives the red frame that the "selected box: frame" probe expects; the
    // normal drawing then adds the green text.
    box.Draw(g, canvas, all, dmSelection, nullptr);
    box.Draw(g, canvas, all, dmNormal, nullptr);

    TVyMTrueTypeText turnedBox({190, 45}, QString::fromUtf8("오른쪽\r\n둘째 줄"), 60, 36, 12,
                               std::numbers::pi / 4);
    turnedBox.SetHorzAlignment(2);
    turnedBox.FontTool()->Color = 0x800080;
    turnedBox.Draw(g, canvas, all, dmNormal, nullptr);
    return image;
}

}  // namespace

TEST_F(TrueTypeText, DrawingMatchesGolden)
{
    // Probes on strokes of each text: first and last glyphs of the flat and
    // turned lines, outline and fill of the outlined text, the box's frame
    // and both of its lines, both lines of the turned box.
    const QRgb flat = qRgb(0xC0, 0, 0), turned = qRgb(0, 0, 0xA0), green = qRgb(0, 0x80, 0),
               purple = qRgb(0x80, 0, 0x80);
    TGoldenCheck check;
    check.Probes = {
        {"flat text, first glyph", {14, 15}, flat},
        {"flat text, last glyph", {98, 19}, flat},
        {"turned text, first glyph", {31, 155}, turned},
        {"turned text, last glyph", {75, 124}, turned},
        {"outlined text: outline", {140, 23}, qRgb(0, 0, 0)},
        {"outlined text: fill", {164, 22}, qRgb(0xFF, 0xC0, 0)},
        {"box text, first line", {121, 48}, green},
        {"box text, second line", {160, 71}, green},
        {"selected box: frame", {93, 65}, qRgb(0xFF, 0, 0)},
        {"turned box, first line", {221, 96}, purple},
        {"turned box, second line", {237, 113}, purple},
    };
    ExpectMatchesGolden(RenderTexts(), QStringLiteral("truetype_texts.png"), check);
}

TEST_F(TrueTypeText, TinyTextIsOnePixelInTheFontColour)
{
    QImage image = Canvas();
    {
        QPainter canvas(&image);
        TVyGrapher g;
        SetView(g, image);
        // A 2-high font is the tiny case, drawn as a single pixel at the base point.
        TVyTrueTypeText t({50, 50}, kKorean, 2, 0);
        t.FontTool()->Color = 0x0000FF;
        t.Draw(g, canvas, {0, 0, double(kW), double(kH)}, dmNormal, nullptr);
    }
    EXPECT_EQ(CountInk(image), 1);
    // World (50, 50) lands at image row kH - 50, and the font colour 0x0000FF appears as qRgb(255,
    // 0, 0).
    EXPECT_EQ(image.pixel(50, kH - 50), qRgb(255, 0, 0));
}

TEST_F(TrueTypeText, HiddenTextsAndVerticalAlignment)
{
    // Each render sets ShowTexts and sets it back to true before returning, so the renders after
    // it and later tests start with texts shown.
    auto render = [](uint8_t vert, bool show) {
        GlobalPreferences().ShowTexts = show;
        QImage image = Canvas();
        QPainter canvas(&image);
        TVyGrapher g;
        SetView(g, image);
        TVyMTrueTypeText b({10, 120}, kKorean, 120, 100, 14, 0);
        b.SetVertAlignment(vert);
        b.Draw(g, canvas, {0, 0, double(kW), double(kH)}, dmNormal, nullptr);
        canvas.end();
        GlobalPreferences().ShowTexts = true;
        return image;
    };
    const QImage top = render(0, true);
    EXPECT_GT(CountInk(top), 20);
    // Bottom alignment is stored only: the text still starts at the top.
    EXPECT_EQ(render(2, true), top);
    // With texts hidden nothing is drawn at all.
    EXPECT_EQ(CountInk(render(0, false)), 0);
}

TEST_F(TrueTypeText, RubberPenDrawsTheGlyphOutlines)
{
    QImage image = Canvas();
    {
        QPainter canvas(&image);
        TVyGrapher g;
        SetView(g, image);
        TVyTrueTypeText t({10, 100}, QStringLiteral("O"), 40, 0);
        // In rubber-pen mode the glyph outlines still leave ink.
        t.Draw(g, canvas, {0, 0, double(kW), double(kH)}, dmRubberPen, nullptr);
    }
    EXPECT_GT(CountInk(image), 20);
}

TEST_F(TrueTypeText, RecordsWrittenFieldByFieldElsewhereReadAndWriteBack)
{
    // Seeds of the entity fuzz target, written by a script from the record
    // layout: kind byte, then the record.
    struct Case {
        const char *file;
        TVyEntityID kind;
    } cases[] = {{"truetypetext.bin", idTrueTypeText}, {"mtruetypetext.bin", idMTrueTypeText}};
    for (const Case &c : cases) {
        // Each seed holds a kind byte followed by the record; the kind is checked and stripped
        // before reading.
        QFile f(QStringLiteral(USTRAVI_SOURCE_DIR "/fuzz/seeds/model_entity_fuzz/") +
                QLatin1String(c.file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.file;
        const QByteArray bytes = f.readAll();
        ASSERT_EQ(uint8_t(bytes[0]), c.kind);
        TVyMemoryStream in(bytes.mid(1));
        auto e = ReadEntityRecord(c.kind, in);
        // The record must be consumed exactly, and writing it again must reproduce the seed byte
        // for byte.
        EXPECT_EQ(in.Position(), in.Size()) << c.file;
        auto &t = static_cast<TVyTrueTypeText &>(*e);
        EXPECT_EQ(t.Text(), QString::fromUtf8("한강 제방\r\n2")) << c.file;
        EXPECT_EQ(t.FontTool()->Name, QString::fromUtf8("굴림")) << c.file;
        EXPECT_EQ(t.FontTool()->Height, 12) << c.file;
        EXPECT_EQ(t.GetBasePoint().X, 10.5) << c.file;
        EXPECT_EQ(Record(t), bytes.mid(1)) << c.file;
    }
}

TEST_F(TrueTypeText, ShadowIsDrawnFirstInTheShadowColour)
{
    TVyPreferences &prefs = GlobalPreferences();
    // Shadow settings live in the global preferences. The colour 0x00FF00 appears as qRgb(0, 255,
    // 0) in either byte order, and the text colour 0x0000FF as qRgb(255, 0, 0), so each colour is
    // counted separately below.
    prefs.ShadowOffset = 3;
    prefs.ShadowDirection = 0;
    prefs.ShadowColor = 0x00FF00;
    QImage image = Canvas();
    {
        QPainter canvas(&image);
        TVyGrapher g;
        SetView(g, image);
        TVyTrueTypeText t({20, 100}, QStringLiteral("HH"), 30, 0);
        t.FontTool()->Color = 0x0000FF;
        t.SetShadow(true);
        t.Draw(g, canvas, {0, 0, double(kW), double(kH)}, dmNormal, nullptr);
    }
    int green = 0, red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == qRgb(0, 255, 0)) ++green;
            if (image.pixel(x, y) == qRgb(255, 0, 0)) ++red;
        }
    EXPECT_GT(green, 10);
    EXPECT_GT(red, 10);
}

TEST_F(TrueTypeText, OutlinedTextFills)
{
    // A 2 by 2 yellow tile, used as the working bitmap in one case.
    QImage tile(2, 2, QImage::Format_RGB32);
    tile.fill(qRgb(255, 255, 0));
    struct Case {
        const char *what;
        int8_t pattern;
        bool gradient;
        bool workingBitmap;
        QRgb wanted;  // a colour that only the fill paints
    } cases[] = {
        {"solid", 1, false, false, qRgb(0, 255, 0)},
        {"hatch", 2, false, false, qRgb(0, 255, 0)},
        {"working bitmap", 0, false, true, qRgb(255, 255, 0)},
        {"gradient start", 0, true, false, qRgb(0, 255, 0)},
    };
    for (const Case &c : cases) {
        QImage image = Canvas();
        {
            QPainter canvas(&image);
            TVyGrapher g;
            SetView(g, image);
            TVyTrueTypeText t({10, 150}, QString::fromUtf8("■■"), 80, 0);
            t.BrushTool()->Pattern = c.pattern;
            t.BrushTool()->ForeColor = 0x00FF00;
            t.BrushTool()->BackColor = clNone;
            t.BrushTool()->GradientFill = c.gradient ? 1 : 0;
            t.BrushTool()->GradientDirection = fdLeftRight;
            // The gradient's back colour 0xFF0000 appears as blue, so the left-to-right gradient
            // starts at the fore colour's green; hits then also count near-green pixels with no
            // red.
            if (c.gradient) t.BrushTool()->BackColor = 0xFF0000;
            // In the working bitmap case the pattern is 0 and the tile is set through SetBitmap,
            // so yellow can come only from the tile.
            if (c.workingBitmap) t.SetBitmap(1, &tile);
            t.Draw(g, canvas, {0, 0, double(kW), double(kH)}, dmNormal, nullptr);
        }
        int hits = 0, outside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (p == c.wanted || (c.gradient && qGreen(p) > 200 && qRed(p) == 0)) ++hits;
                // The 80-high text placed at world y 150 spans image rows 20 to 100, so a
                // non-white pixel below row 110 would be fill outside the glyphs.
                if (p != qRgb(255, 255, 255) && y > 110) ++outside;
            }
        EXPECT_GT(hits, 50) << c.what;
        EXPECT_EQ(outside, 0) << c.what << ": the fill stays inside the glyphs";
    }
}
