// The vector-text entities: their records, layout, handles and editing,
// with the registry empty (every text without a font) and with the
// shipped fonts; the label maker's vector branch; the place label swap.
#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyEntityRegistry.h"
#include "framework/model/entities/VyFittedVectorText.h"
#include "framework/model/entities/VyJustifVectorText.h"
#include "framework/model/entities/VyLabelText.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/system/VyStartup.h"
#include "framework/model/vectorfonts/VyVectorFonts.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <functional>

namespace {

QByteArray Record(TVyEntity &e)
{
    // Writes the entity into a fresh memory stream and returns the bytes, so that two records can
    // be compared byte for byte.
    TVyMemoryStream s;
    e.SaveToStream(s);
    return s.ToByteArray();
}

std::unique_ptr<TVyEntity> ReadBack(uint8_t kind, const QByteArray &bytes)
{
    // The kind byte is passed through unchanged, which lets the record tests read the same bytes
    // with the 0x80 bit both clear and set.
    TVyMemoryStream s(bytes);
    return ReadEntityRecord(kind, s);
}

void ExpectRect(const TVyRect &r, const TVyRect &want)
{
    // Each corner is compared separately, so a rectangle with the same area but swapped corners
    // fails.
    EXPECT_NEAR(r.X1, want.X1, 1e-9);
    EXPECT_NEAR(r.Y1, want.Y1, 1e-9);
    EXPECT_NEAR(r.X2, want.X2, 1e-9);
    EXPECT_NEAR(r.Y2, want.Y2, 1e-9);
}

bool Blank(const QImage &image)
{
    // Any pixel that is not pure white counts as ink, including antialiased edges.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
    return true;
}

QImage Draw(TVyEntity &e, const TVyRect &window)
{
    // The 200 by 100 image maps the given window onto the whole viewport; for the window
    // (0,0)-(100,50) that is 2 pixels per world unit on both axes, with y turned so that world y
    // 50 is row 0.
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter canvas(&image);
    TVyGrapher g(false);
    g.SetViewport(0, 0, 200, 100);
    // SetWindow takes both x bounds first and then both y bounds, not the rectangle's corner
    // order.
    g.SetWindow(window.X1, window.X2, window.Y1, window.Y2);
    e.Draw(g, canvas, g.Window(), dmNormal, nullptr);
    return image;
}

// ---------------------------------------------------------------- no fonts

TEST(VectorTextWithoutFonts, JustifiedTextKeepsItsFrameAndDrawsNothing)
{
    // The tests in this suite never start the framework, so no font registry may exist; stopping
    // here keeps them from checking font-free behaviour against loaded fonts.
    ASSERT_EQ(GlobalVectorFonts(), nullptr);
    TVyJustifVectorText t({0, 0, 10, 5}, QStringLiteral("Gauge"), 2);
    EXPECT_EQ(t.Font(), nullptr);
    EXPECT_EQ(t.GetFontName(), QString());
    ExpectRect(t.Extent(), {0, 0, 10, 5});
    EXPECT_TRUE(Blank(Draw(t, {-5, -5, 15, 10})));
    const QByteArray r = Record(t);
    // The record is read by hand: a 32-bit ID, the frame's four doubles, and then the font index.
    TVyMemoryStream in(r);
    in.ReadInt32();
    for (int i = 0; i < 4; ++i) in.ReadDouble();
    EXPECT_EQ(in.ReadInt32(), -1);  // font index
    // Reading back gives a text that still has no font, and saving it again reproduces the same
    // bytes, so the -1 index survives the round trip.
    auto back = ReadBack(idJustifVectText, r);
    EXPECT_EQ(static_cast<TVyJustifVectorText &>(*back).Font(), nullptr);
    EXPECT_EQ(Record(*back).toHex(), r.toHex());
}

TEST(VectorTextWithoutFonts, CreationRules)
{
    // An empty text is replaced by "W" in both kinds of text.
    EXPECT_EQ(TVyJustifVectorText({0, 0, 1, 1}, QString(), 1).Text(), QStringLiteral("W"));
    EXPECT_EQ(TVyFittedVectorText({0, 0}, QString(), 1, 1, 0).Text(), QStringLiteral("W"));
    // The constructor puts reversed corners in order as (0,0)-(10,5), while SetFrame stores them
    // as given, so X1 stays 10 afterwards.
    TVyJustifVectorText t({10, 5, 0, 0}, QStringLiteral("x"), 1);
    ExpectRect(t.Frame(), {0, 0, 10, 5});
    t.SetFrame({10, 5, 0, 0});  // as given
    EXPECT_DOUBLE_EQ(t.Frame().X1, 10);
}

TEST(VectorTextWithoutFonts, FittedTextPointsAndAnchorExtent)
{
    TVyFittedVectorText t({0, 10}, QStringLiteral("Weir"), 2, 8, 0);
    // The base point (0,10) is the top-left corner; height 2 and width 8 give four corners, and
    // the fifth point closes the ring back at the start.
    const TVyPoint want[5] = {{0, 10}, {0, 8}, {8, 8}, {8, 10}, {0, 10}};
    ASSERT_EQ(t.Points().Count(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(t.Points().GetPoint(i), want[i]) << i;
    ExpectRect(t.Extent(), {0, 8, 8, 10});
    // Once the frame style is 2, the extent grows from the box to take in the anchor (20,20).
    t.SetAnchor({20, 20});
    t.SetFrameStyle(2);
    ExpectRect(t.Extent(), {0, 8, 20, 20});
}

TEST(VectorTextWithoutFonts, RotateHandleAndLayoutKeepTheFrameSize)
{
    TVyJustifVectorText t({0, 0, 10, 4}, QStringLiteral("x"), 1);
    std::unique_ptr<TVyVector> h = t.GetControlPoints(nullptr);
    // There are ten handles: index 8 is the move handle at the frame's centre (5,2), index 9
    // rotates, and index 3 is one of the frame's nodes.
    ASSERT_EQ(h->Count(), 10);
    EXPECT_EQ(t.GetControlPointType(8), cptMove);
    EXPECT_EQ(t.GetControlPointType(9), cptRotate);
    EXPECT_EQ(t.GetControlPointType(3), cptNode);
    const TVyPoint move = h->GetPoint(8), rot = h->GetPoint(9);
    EXPECT_EQ(move, (TVyPoint{5, 2}));
    // Turn the rotate handle a quarter turn about the move handle.
    const TVyPoint to = TransformPoint2D(rot, RotateMatrix2D(M_PI / 2, move));
    // Turning the rotate handle only records the angle; the frame keeps its 10 by 4 size through
    // UpdateLayout.
    t.UpdateControlPoint(9, to, nullptr);
    t.UpdateLayout(nullptr);
    EXPECT_NEAR(t.Angle(), M_PI / 2, 1e-9);
    EXPECT_NEAR(t.Frame().X2 - t.Frame().X1, 10, 1e-9);
    EXPECT_NEAR(t.Frame().Y2 - t.Frame().Y1, 4, 1e-9);
}

TEST(VectorTextWithoutFonts, ApplyTransformCutsTheHeightToTheFrame)
{
    TVyJustifVectorText t({0, 0, 10, 5}, QStringLiteral("x"), 3);
    // Scaling y by 0.2 makes the frame 1 high; the text height becomes that 1, not 3 times 0.2,
    // which would be 0.6.
    t.SetTransformMatrix(ScaleMatrix2D(1, 0.2, {0, 0}));
    t.ApplyTransform();
    EXPECT_FALSE(t.HasTransform());
    EXPECT_NEAR(t.Height(), 1, 1e-9);
    ExpectRect(t.Frame(), {0, 0, 10, 1});

    TVyFittedVectorText f({0, 10}, QStringLiteral("x"), 2, 8, 0);
    // A quarter turn about the base point becomes the text's angle, while its height and width
    // stay 2 and 8.
    f.SetTransformMatrix(RotateMatrix2D(M_PI / 2, {0, 10}));
    f.ApplyTransform();
    EXPECT_NEAR(f.Angle(), M_PI / 2, 1e-9);
    EXPECT_NEAR(f.Height(), 2, 1e-9);
    EXPECT_NEAR(f.Width(), 8, 1e-9);
}

TEST(VectorTextWithoutFonts, FittedHandlesMoveTheAnchorOnlyForBalloonsAndLeaders)
{
    TVyFittedVectorText t({0, 10}, QStringLiteral("x"), 2, 8, 0);
    // A fitted text has eleven handles: node 8 stands for the anchor, 9 moves and 10 rotates.
    ASSERT_EQ(t.GetControlPoints(nullptr)->Count(), 11);
    EXPECT_EQ(t.GetControlPointType(8), cptNode);
    EXPECT_EQ(t.GetControlPointType(9), cptMove);
    EXPECT_EQ(t.GetControlPointType(10), cptRotate);
    // With the default frame style the anchor handle is ignored and the anchor stays at (0,0);
    // with style 3 the same drag moves it.
    t.UpdateControlPoint(8, {5, 5}, nullptr);
    EXPECT_EQ(t.Anchor(), (TVyPoint{0, 0}));
    t.SetFrameStyle(3);
    t.UpdateControlPoint(8, {5, 5}, nullptr);
    EXPECT_EQ(t.Anchor(), (TVyPoint{5, 5}));
    // Dragging the move handle by (3, -1), then the layout follows.
    const TVyPoint move = t.GetControlPoints(nullptr)->GetPoint(9);
    // Dragging the move handle by (3,-1) shifts the base point from (0,10) to (3,9) and leaves the
    // width at 8.
    t.UpdateControlPoint(9, {move.X + 3, move.Y - 1}, nullptr);
    t.UpdateLayout(nullptr);
    EXPECT_NEAR(t.GetBasePoint().X, 3, 1e-9);
    EXPECT_NEAR(t.GetBasePoint().Y, 9, 1e-9);
    EXPECT_NEAR(t.Width(), 8, 1e-9);
}

// ---------------------------------------------------------------- records

struct RecordCase {
    const char *name;
    std::function<std::unique_ptr<TVyEntity>()> make;
    // The expected record size is this count plus the length of the text's encoded bytes.
    int fixedSize;  // bytes besides the text
};

std::unique_ptr<TVyEntity> Justified()
{
    // Every field is set away from its default so that each one has to survive the round trip; the
    // text holds a Hangul character and a \r line break, so its byte count differs from its
    // character count.
    auto t = std::make_unique<TVyJustifVectorText>(
        TVyRect{1, 2, 30, 12}, QString::fromUtf8("Han \xEA\xB0\x95\rLevee"), 2.5);
    t->SetID(77);
    t->SetAngle(0.3);
    t->SetColor(0x00123456);
    t->SetHorzJustif(1);
    t->SetVertJustif(2);
    t->SetCharSpacing(0.2);
    t->PenTool()->Style = 1;
    t->BrushTool()->Pattern = 3;
    return t;
}

std::unique_ptr<TVyEntity> Fitted()
{
    // A negative ID and a negative angle check that signed values are written back unchanged.
    auto t = std::make_unique<TVyFittedVectorText>(TVyPoint{-3, 4}, QStringLiteral("Sluice 3"), 1.5,
                                                   12, -0.5);
    t->SetID(-5);
    t->SetColor(0x000000FF);
    t->SetFrameStyle(2);
    t->SetAnchor({20, 30});
    t->SetNoShadow(true);
    t->SetLineSpacing(0.25);
    return t;
}

class VectorTextRecords : public ::testing::TestWithParam<RecordCase> {
protected:
    // Each test loads the framework and its shipped fonts and stops it again, so no registry state
    // carries over between tests.
    void SetUp() override { StartFramework(); }
    void TearDown() override { StopFramework(); }
};

TEST_P(VectorTextRecords, RoundTripByteIdenticalWithFixedSizes)
{
    std::unique_ptr<TVyEntity> e = GetParam().make();
    const QByteArray r = Record(*e);
    // The text's share of the record depends on its encoding, so its size is taken from TextBytes
    // rather than from the character count.
    const int text = e->EntityID() == idJustifVectText
                         ? static_cast<TVyJustifVectorText &>(*e).TextBytes().size()
                         : static_cast<TVyFittedVectorText &>(*e).TextBytes().size();
    EXPECT_EQ(r.size(), GetParam().fixedSize + text);
    // The same bytes are read once with the plain kind and once with the 0x80 bit set; both must
    // give the same entity, the same bytes, the same extent, and a stored size equal to the
    // computed one.
    for (uint8_t kind : {uint8_t(e->EntityID()), uint8_t(e->EntityID() | 0x80)}) {
        std::unique_ptr<TVyEntity> back = ReadBack(kind, r);
        ASSERT_EQ(back->EntityID(), e->EntityID());
        EXPECT_EQ(Record(*back).toHex(), r.toHex());
        ExpectRect(back->Extent(), e->Extent());
        EXPECT_EQ(back->StoredSize(), back->StorageSize());
    }
}

TEST_P(VectorTextRecords, EveryShortenedRecordRaises)
{
    std::unique_ptr<TVyEntity> e = GetParam().make();
    const QByteArray r = Record(*e);
    // Every strict prefix, including the empty one, must raise EVyStreamError instead of returning
    // a partial entity.
    for (int cut = 0; cut < r.size(); ++cut) {
        TVyMemoryStream in(r.left(cut));
        EXPECT_THROW(ReadEntityRecord(e->EntityID(), in), EVyStreamError) << "cut " << cut;
    }
    // A text length beyond what remains is refused before anything is taken.
    QByteArray huge = r;
    // The text length follows the ID, the frame or base point, and the font index: byte 40 for a
    // justified text and byte 24 for a fitted one. It is overwritten with 0x7fffffff,
    // little-endian.
    const int textAt = e->EntityID() == idJustifVectText ? 4 + 32 + 4 : 4 + 16 + 4;
    huge.replace(textAt, 4, QByteArray::fromHex("ffffff7f"));
    TVyMemoryStream in(huge);
    EXPECT_THROW(ReadEntityRecord(e->EntityID(), in), EVyStreamError);
}

TEST_P(VectorTextRecords, FontIndexSelectsTheRegistrysFont)
{
    std::unique_ptr<TVyEntity> e = GetParam().make();
    if (auto *j = dynamic_cast<TVyJustifVectorText *>(e.get()))
        j->SetFontName(QStringLiteral("script"));
    if (auto *f = dynamic_cast<TVyFittedVectorText *>(e.get()))
        f->SetFontName(QStringLiteral("script"));
    QByteArray r = Record(*e);
    // The font index sits straight after the ID and the geometry, 32 bytes of frame or 16 bytes of
    // base point.
    const int fontAt = e->EntityID() == idJustifVectText ? 4 + 32 : 4 + 16;
    TVyMemoryStream probe(r.mid(fontAt, 4));
    EXPECT_EQ(probe.ReadInt32(), 3);
    auto fontOf = [](TVyEntity &x) {
        if (auto *j = dynamic_cast<TVyJustifVectorText *>(&x)) return j->GetFontName();
        return static_cast<TVyFittedVectorText &>(x).GetFontName();
    };
    // The name given in lower case reads back as the registry's upper-case name, and an index past
    // the registry falls back to SIMPLEX.
    EXPECT_EQ(fontOf(*ReadBack(e->EntityID(), r)), QStringLiteral("SCRIPT"));
    r.replace(fontAt, 4, QByteArray::fromHex("09000000"));  // beyond the registry
    EXPECT_EQ(fontOf(*ReadBack(e->EntityID(), r)), QStringLiteral("SIMPLEX"));
}

// Justified: ID, frame, font, text length, height, angle, colour, two
// justifications, two spacings, pen, brush. Fitted: ID, base point, font,
// text length, height, width, angle, colour, two spacings, frame style,
// anchor, no-shadow byte, pen, brush.
INSTANTIATE_TEST_SUITE_P(
    Kinds, VectorTextRecords,
    ::testing::Values(
        RecordCase{"Justified", &Justified, 4 + 32 + 4 + 4 + 8 + 8 + 4 + 2 + 16 + 14 + 16},
        RecordCase{"Fitted", &Fitted, 4 + 16 + 4 + 4 + 24 + 4 + 16 + 1 + 16 + 1 + 14 + 16}),
    [](const auto &p) { return std::string(p.param.name); });

// ---------------------------------------------------------------- with fonts

class VectorTextWithFonts : public ::testing::Test {
protected:
    void SetUp() override { StartFramework(); }
    void TearDown() override { StopFramework(); }
};

TEST_F(VectorTextWithFonts, JustifiedFrameGrowsToHoldTheText)
{
    // A 1 by 1 frame is far too small for "WWW" at height 2, so the frame's right edge moves out
    // to the laid-out box, while its top stays where the first line begins.
    TVyJustifVectorText t({0, 0, 1, 1}, QStringLiteral("WWW"), 2);
    EXPECT_EQ(t.GetFontName(), QStringLiteral("SIMPLEX"));
    const TVyRect box = t.TextBox();
    // Top-left justified: the block starts at the frame's left edge and
    // the first line's top is at the frame's top.
    EXPECT_DOUBLE_EQ(box.X1, 0);
    EXPECT_GT(box.X2, 6);
    EXPECT_DOUBLE_EQ(t.Frame().X2, box.X2);
    EXPECT_DOUBLE_EQ(t.Frame().X1, 0);
    EXPECT_DOUBLE_EQ(box.Y2, t.Frame().Y2);
    EXPECT_LE(t.Frame().Y1, box.Y1);
    // Right justified in a wide frame: the block ends at the right edge.
    TVyJustifVectorText r({0, 0, 100, 10}, QStringLiteral("WWW"), 2);
    r.SetHorzJustif(2);
    EXPECT_DOUBLE_EQ(r.TextBox().X2, 100);
    ExpectRect(r.Frame(), {0, 0, 100, 10});
}

// A centred (or middle) text wider or taller than its frame: the frame grows
// until it holds the text, so reading and writing the record again changes
// nothing (found by fuzzing: each read used to widen the frame once more).
TEST_F(VectorTextWithFonts, GrownFrameIsStableThroughReadAndWrite)
{
    // The pairs are (centred, top), (centred, middle) and (left, middle); the text breaks with
    // \r\n, so there are two lines.
    for (const auto &[horz, vert] : {std::pair{1, 0}, std::pair{1, 1}, std::pair{0, 1}}) {
        TVyJustifVectorText t({0, 0, 1, 1}, QStringLiteral("WWW\r\nW"), 2);
        t.SetHorzJustif(uint8_t(horz));
        t.SetVertJustif(uint8_t(vert));
        t.UpdateExtension();
        const TVyRect box = t.TextBox();
        EXPECT_LE(t.Frame().X1, box.X1 + 1e-9);
        EXPECT_GE(t.Frame().X2, box.X2 - 1e-9);
        TVyMemoryStream first;
        t.SaveToStream(first);
        // The stream is rewound so that the read starts at the record's first byte.
        first.SetPosition(0);
        std::unique_ptr<TVyEntity> again = ReadEntityRecord(uint8_t(t.EntityID()), first);
        TVyMemoryStream second;
        again->SaveToStream(second);
        EXPECT_EQ(second.ToByteArray(), first.ToByteArray()) << horz << "," << vert;
    }
}

TEST_F(VectorTextWithFonts, FittedWidthFromTheWidestLine)
{
    TVyFittedVectorText one({0, 0}, QStringLiteral("AB"), 2, -1, 0);
    // With width 0 the width comes from the widest line; the lines here are split at both \r\n and
    // \r. The widest, "ABAB", is measured in the default font at spacing 0.1 and multiplied by the
    // height 2; a width of -1 also makes the width come from the text, and a positive width is
    // kept.
    TVyFittedVectorText two({0, 0}, QStringLiteral("A\r\nABAB\rB"), 2, 0, 0);
    const TVyVectorFont &f = *GlobalVectorFonts()->DefaultFont();
    const TVyRect e = f.GetLineExtent(QStringLiteral("ABAB"), 0.1);
    EXPECT_DOUBLE_EQ(two.Width(), (e.X2 - e.X1) * 2);
    EXPECT_GT(two.Width(), 1.9 * one.Width());
    TVyFittedVectorText given({0, 0}, QStringLiteral("AB"), 2, 7, 0);
    EXPECT_DOUBLE_EQ(given.Width(), 7);
}

TEST_F(VectorTextWithFonts, FittedTextDrawsInsideItsBoxAndNotWhenTextsAreHidden)
{
    // The box is (10,20)-(70,40), which at 2 pixels per unit is columns 20 to 140 and rows 20 to
    // 60; the one-pixel margin allows for antialiasing. The colour 0x000000FF is drawn as pure
    // red.
    TVyFittedVectorText t({10, 40}, QStringLiteral("HHHH"), 20, 60, 0);
    t.SetColor(0x000000FF);
    const QImage image = Draw(t, {0, 0, 100, 50});
    int red = 0, outside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            if (image.pixel(x, y) == qRgb(255, 255, 255)) continue;
            red += image.pixel(x, y) == qRgb(255, 0, 0);
            // the box (10, 20)-(70, 40) is x 20..140, y 20..60
            outside += x < 19 || x > 141 || y < 19 || y > 61;
        }
    EXPECT_GT(red, 100);
    EXPECT_EQ(outside, 0);
    // With ShowTexts off nothing is drawn; it is set back afterwards because the preference is
    // global.
    GlobalPreferences().ShowTexts = false;
    EXPECT_TRUE(Blank(Draw(t, {0, 0, 100, 50})));
    GlobalPreferences().ShowTexts = true;
}

TEST_F(VectorTextWithFonts, KoreanTextDrawsTheDefaultGlyphPerCharacter)
{
    // No Korean glyphs: each character is the default stroke along the
    // baseline, advancing only the spacing.
    TVyJustifVectorText t({0, 0, 100, 50}, QString::fromUtf8("\xED\x95\x9C\xEA\xB0\x95"), 20);
    t.SetCharSpacing(1);
    t.SetColor(0);
    // With height 20 in a frame whose top is at 50, the baseline is at world y 30, which is row
    // 40. The two strokes cover columns 0 to 32 and 40 to 72, so column 36 falls in the gap, and
    // row 30 lies above the baseline.
    const QImage image = Draw(t, {0, 0, 100, 50});
    // Baseline at y = 50 - 20 = 30 world (row 40); strokes 16 long at x 0 and 20.
    auto ink = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    EXPECT_TRUE(ink(10, 40));
    EXPECT_TRUE(ink(50, 40));
    EXPECT_FALSE(ink(36, 40));
    EXPECT_FALSE(ink(10, 30));
}

TEST_F(VectorTextWithFonts, LabelMakerMakesAFittedTextAnchoredAboveTheStart)
{
    TVyFontTool font;
    font.Height = 2;
    font.Color = 0x0000FF00;
    // The result must be a fitted vector text carrying the font tool's colour and height; its base
    // point lies 1.15 times the height above (0,0), here 2.3.
    auto e = CreateTextEntity(QStringLiteral("Dam"), 2, {10, 0}, 0, {0, 0}, font, false);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->EntityID(), idFittedVectText);
    auto &t = static_cast<TVyFittedVectorText &>(*e);
    EXPECT_EQ(t.Color(), TColor(0x0000FF00));
    EXPECT_DOUBLE_EQ(t.Height(), 2);
    EXPECT_GT(t.Width(), 0);
    EXPECT_EQ(t.GetBasePoint(), (TVyPoint{0, 1.15 * 2}));
    // Turned labels keep their base point on the turned anchor.
    auto turned = CreateTextEntity(QStringLiteral("Dam"), 4, {0, 0}, 1, {10, 10}, font, false);
    auto &u = static_cast<TVyFittedVectorText &>(*turned);
    EXPECT_NEAR(u.Angle(), M_PI / 4, 1e-12);
    const TVyPoint want = TransformPoint2D({0, 1}, RotateMatrix2D(M_PI / 4, {0, 0}));
    EXPECT_NEAR(u.GetBasePoint().X, want.X, 1e-12);
    EXPECT_NEAR(u.GetBasePoint().Y, want.Y, 1e-12);
}

TEST_F(VectorTextWithFonts, FramedFittedTextIsDrawnLevel)
{
    // Drawing a framed text resets the angle from 0.5 to 0; base (10,40), width 30 and height 10
    // then put corner 2 at (40,30).
    TVyFittedVectorText t({10, 40}, QStringLiteral("HI"), 10, 30, 0.5);
    t.SetFrameStyle(1);
    Draw(t, {0, 0, 100, 50});
    EXPECT_EQ(t.Angle(), 0);
    EXPECT_EQ(t.Points().GetPoint(2), (TVyPoint{40, 30}));
}

}  // namespace
