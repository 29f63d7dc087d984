// Spline texts and framed TrueType texts: records (field order, the 16
// reserved zero bytes, byte-identical round trips through the class
// registry), drawing that leaves every stored byte as it was, character
// placement along the path, picking beside the control polygon, extents and
// handles, and the drawn frames (golden image).
//
// Regenerate the golden image after an intended change of the drawing with
//   USTRAVI_UPDATE_GOLDEN=1 ./model_text_effects_test
// and look at framework/model/tests/golden/text_effects.png before
// committing.

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyNotifySuspension.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyEntityRegistry.h"
#include "framework/model/entities/VySplineText.h"
#include "framework/model/entities/VyTrueTypeTextFX.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/tests/support/VyGoldenImage.h"
#include "framework/model/tests/support/VyGuiTestApp.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>

namespace {

// SetView maps the world window onto exactly this many pixels, so a world point (x, y) falls near
// image column x and row kH - y, which is how the probes below are placed.
constexpr int kW = 240, kH = 160;
const QString kKorean = QString::fromUtf8("한강");

// Serialises the entity through its own SaveToStream into memory; the tests compare these bytes
// before and after drawing, editing and reading back.
QByteArray Record(TVyEntity &e)
{
    TVyMemoryStream s;
    e.SaveToStream(s);
    return s.ToByteArray();
}

// The kind is passed beside the bytes, not read from them, so the bytes from Record can be read
// back through the registry unchanged.
std::unique_ptr<TVyEntity> ReadBack(uint8_t kind, const QByteArray &bytes)
{
    TVyMemoryStream s(reinterpret_cast<const uint8_t *>(bytes.constData()), bytes.size());
    return ReadEntityRecord(kind, s);
}

void SetView(TVyGrapher &g, const QImage &image)
{
    g.SetResolutionsFromDevice(image);
    g.SetViewport(0, 0, kW, kH);
    g.SetWindow(0, kW, 0, kH);  // one world unit per pixel, Y up
}

// Every image starts filled white, so any drawing at all makes this count positive.
int CountInk(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) ++n;
    return n;
}

// The points are added while the guard holds back change notifications, so the extent is brought
// up to date explicitly once the guard's scope has ended.
std::unique_ptr<TVySplineText> MakeSplineText(bool trueType, std::initializer_list<TVyPoint> pts,
                                              const QString &text)
{
    auto t = std::make_unique<TVySplineText>(trueType, text);
    {
        const TVyNotifySuspension quiet(t->Points());
        for (const TVyPoint &p : pts) t->Points().AddPoint(p);
    }
    t->UpdateExtension();
    return t;
}

class TextEffects : public ::testing::Test {
protected:
    // Preferences are global, so each test sets the ones drawing depends on: texts shown, TrueType
    // antialiasing off so that strokes keep the exact colours the probes and ink counts look for,
    // and a fixed default font.
    void SetUp() override
    {
        EnsureGuiTestApp();
        GlobalPreferences().ShowTexts = true;
        GlobalPreferences().AntialiasTrueType = false;
        GlobalPreferences().DefaultTTFont.Name = QString::fromUtf8("굴림");
    }
};

}  // namespace

// ---------------------------------------------------------------- records

TEST_F(TextEffects, SplineTextRecordIsTheSplinesThenItsOwnFields)
{
    auto t = MakeSplineText(true, {{0, 0}, {50, 20}, {100, 0}}, kKorean);
    t->FontTool()->Height = 12.5;
    t->SetInterCharSpacing(0.25);
    t->SetFittedToLen(false);
    t->SetAlongPoints(true);
    t->SetShowSpline(false);
    // This record is checked field by field below.
    const QByteArray bytes = Record(*t);

    TVySpline plain(3, true);
    {
        const TVyNotifySuspension quiet(plain.Points());
        for (int i = 0; i < 3; ++i) plain.Points().AddPoint(t->Points().GetPoint(i));
    }
    plain.PenTool()->Style = t->PenTool()->Style;
    // Only the length of the plain spline's record matters here; it is the offset at which the
    // spline text's own fields begin.
    const QByteArray splinePart = Record(*t).left(Record(plain).size());
    ASSERT_EQ(bytes.left(splinePart.size()), splinePart);
    // text: i32 length + CP949 bytes
    const QByteArray cp949("\xC7\xD1\xB0\xAD");
    // The text is written as a 32-bit length followed by that many CP949 bytes, so the length must
    // read 4 and the next four bytes must be the expected ones.
    int32_t len;
    std::memcpy(&len, bytes.constData() + splinePart.size(), 4);
    EXPECT_EQ(len, 4);
    EXPECT_EQ(bytes.mid(splinePart.size() + 4, 4), cp949);
    // ... the font, then InterCharSpacing and the four flag bytes last
    double spacing;
    // Counting from the end, the last 4 bytes are the flag bytes and the 8 before them the spacing
    // double, hence size - 12.
    std::memcpy(&spacing, bytes.constData() + bytes.size() - 12, 8);
    EXPECT_EQ(spacing, 0.25);
    // The four flag bytes are single 0 or 1 bytes, matching the two flags turned on and the two
    // turned off above.
    EXPECT_EQ(bytes.right(4), QByteArray("\x01\x00\x01\x00", 4));

    const std::unique_ptr<TVyEntity> back = ReadBack(idSplineText, bytes);
    ASSERT_EQ(back->EntityID(), idSplineText);
    auto &b = static_cast<TVySplineText &>(*back);
    EXPECT_EQ(b.Text(), kKorean);
    EXPECT_EQ(b.FontTool()->Height, 12.5);
    // Writing the read-back entity again must give byte-identical output.
    EXPECT_EQ(Record(b), bytes);
}

TEST_F(TextEffects, FramedTextRecordEndsWithSixteenZeroBytes)
{
    TVyTrueTypeTextFX t({10, 20}, kKorean, 14, 0, tbsCallout);
    t.SetPivot({80, -5});
    t.SetShadowColor(0x123456);
    t.SetHideShadow(true);
    t.SetInflateFactor(0.5);
    t.SetShadowDisplaceFactor(0.25);
    t.SetRounded(false);
    const QByteArray bytes = Record(t);
    TVyTrueTypeText plain({10, 20}, kKorean, 14, 0);
    const int base = int(Record(plain).size());
    // After the plain TrueType text's record come the border style byte, the pivot as two doubles,
    // the shadow colour as an i32, the hide-shadow byte, the displacement and inflate doubles, the
    // rounded byte and 16 reserved bytes. The offsets checked below follow: style 0, pivot 1,
    // colour 17, hide 21, displacement 22, inflate 30, rounded 38.
    ASSERT_EQ(bytes.size(), base + 1 + 16 + 4 + 1 + 8 + 8 + 1 + 16);
    EXPECT_EQ(bytes.right(16), QByteArray(16, '\0'));
    const char *p = bytes.constData() + base;
    EXPECT_EQ(p[0], char(tbsCallout));
    double v[2];
    std::memcpy(v, p + 1, 16);
    EXPECT_EQ(v[0], 80);
    EXPECT_EQ(v[1], -5);
    int32_t colour;
    std::memcpy(&colour, p + 17, 4);
    EXPECT_EQ(colour, 0x123456);
    EXPECT_EQ(p[21], 1);
    double displace, inflate;  // the displacement comes first
    std::memcpy(&displace, p + 22, 8);
    std::memcpy(&inflate, p + 30, 8);
    EXPECT_EQ(displace, 0.25);
    EXPECT_EQ(inflate, 0.5);
    EXPECT_EQ(p[38], 0);

    // Reserved bytes that are not zero are skipped on reading and written
    // as zeros.
    QByteArray dirty = bytes;
    // Writes a nonzero byte inside the 16 reserved bytes.
    dirty[dirty.size() - 3] = 'x';
    const std::unique_ptr<TVyEntity> back = ReadBack(idTrueTypeTextFX, dirty);
    ASSERT_EQ(back->EntityID(), idTrueTypeTextFX);
    EXPECT_EQ(Record(*back), bytes);
    // A record cut inside the reserved bytes is refused.
    EXPECT_THROW(ReadBack(idTrueTypeTextFX, bytes.left(bytes.size() - 5)), EVyStreamError);
}

TEST_F(TextEffects, DefaultsAndScriptTexts)
{
    TVyTrueTypeTextFX fx(5, true);
    EXPECT_EQ(fx.TextBorderStyle(), tbsNone);
    EXPECT_FALSE(fx.HasPivot());
    EXPECT_EQ(fx.ShadowColor(), TColor(0xC0C0C0));
    // This is the factor by which the frame grows around the text; the extent test below
    // multiplies the shorter side by 0.125.
    EXPECT_EQ(fx.InflateFactor(), 0.125);
    EXPECT_EQ(fx.ShadowDisplaceFactor(), 0.125);
    EXPECT_TRUE(fx.Rounded());
    TVySplineText st(5, true);
    EXPECT_EQ(st.InterCharSpacing(), 0.1);
    EXPECT_TRUE(st.FittedToLen());
    EXPECT_FALSE(st.AlongPoints());
    EXPECT_TRUE(st.ShowSpline());

    TVyTrueTypeTextFX t({1.5, 2}, QStringLiteral("A\"B"), 10, std::numbers::pi / 2, tbsBanner);
    t.SetPivot({3, 4});
    t.SetInflateFactor(0.5);
    // In the script form a double quote inside the text is doubled, the angle is printed in
    // degrees (pi/2 as 90.00), the border style as its number (1 for a banner) and numbers with
    // two decimals, so the 0.125 displacement shows as 0.13. Unlike the record, the inflate factor
    // comes before the displacement.
    EXPECT_EQ(t.AsString().toStdString(), "TrueTypeTextFX (1.50,2.00),\"A\"\"B\",10.00,90.00,1,"
                                          "(3.00,4.00),$00C0C0C0,False,0.50,0.13,True");
    auto s = MakeSplineText(false, {{0, 0}, {1, 1}}, QStringLiteral("T"));
    // The spline text's script form ends with its point list's own script form.
    EXPECT_EQ(s->AsString().toStdString(),
              "SplineText False,\"T\"," + s->Points().AsString().toStdString());
}

// ---------------------------------------------------------------- drawing keeps records

TEST_F(TextEffects, DrawingNeverChangesAStoredRecord)
{
    struct TCase {
        const char *What;
        std::function<std::unique_ptr<TVyEntity>()> Make;
        TVyDrawMode Mode;
    };
    auto splineText = [](bool trueType, double height) {
        auto t = MakeSplineText(trueType, {{20, 20}, {80, 120}, {160, 40}, {220, 100}}, kKorean);
        t->FontTool()->Height = height;
        t->PenTool()->Style = 0;
        return t;
    };
    auto framed = [](uint8_t style, TVyPoint pivot) {
        auto t = std::make_unique<TVyTrueTypeTextFX>(TVyPoint{60, 100}, kKorean, 20, 0.3, style);
        t->SetPivot(pivot);
        t->PenTool()->Style = 0;
        t->PenTool()->Width = 2;
        t->BrushTool()->Pattern = 0;
        return t;
    };
    const TCase cases[] = {
        {"TrueType spline text with a height in points", [&] { return splineText(true, -10); },
         dmNormal},
        {"selected TrueType spline text", [&] { return splineText(true, 12); }, dmSelection},
        {"selected vector-font spline text", [&] { return splineText(false, 12); }, dmSelection},
        {"banner", [&] { return framed(tbsBanner, InvalidPoint); }, dmNormal},
        {"callout",
         [&] {
             // A pivot at (200, 10) lies outside the text's frame, so the callout reaches out to
             // it.
             return framed(tbsCallout, {200, 10});
         },
         dmNormal},
        {"leader",
         [&] {
             // The same far pivot, so the leader line has somewhere to go.
             return framed(tbsBulletLeader, {200, 10});
         },
         dmNormal},
        {"selected callout",
         [&] {
             return framed(tbsCallout, {200, 10});
         },
         dmSelection},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.What);
        std::unique_ptr<TVyEntity> e = c.Make();
        // Record and extent are taken before drawing and compared after it, so any state that Draw
        // changes and that would be saved, or that would move the extent, makes the case fail.
        const QByteArray before = Record(*e);
        const TVyRect extent = e->Extent();
        QImage image(kW, kH, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter canvas(&image);
        TVyGrapher g;
        SetView(g, image);
        e->Draw(g, canvas, {0, 0, double(kW), double(kH)}, c.Mode, nullptr);
        canvas.end();
        // Ink is required as well, so a case that drew nothing could not pass the record check
        // without having drawn.
        EXPECT_GT(CountInk(image), 0);
        EXPECT_EQ(Record(*e), before);
        EXPECT_TRUE(e->Extent() == extent);
    }
}

// ---------------------------------------------------------------- placement

TEST_F(TextEffects, CharactersSpreadOverThePathOrAdvanceByTheirWidths)
{
    // The path runs 100 units right and then 60 up, so its length L is 160.
    auto t = MakeSplineText(true, {{0, 0}, {100, 0}, {100, 60}}, QStringLiteral("ABCD"));
    TVyVector path(3);
    path.Assign(t->Points());
    // Fitted: distances 0, L/4, 2L/4, 3L/4 of L = 160.
    const auto fitted = t->PlaceCharacters(path, nullptr);
    ASSERT_EQ(fitted.size(), 4u);
    // At 3L/4 = 120 the path is 20 units into the vertical segment, hence (100, 20) with the angle
    // pi/2 checked below.
    const TVyPoint wantFitted[] = {{0, 0}, {40, 0}, {80, 0}, {100, 20}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(fitted[k].At.X, wantFitted[k].X, 1e-9) << k;
        EXPECT_NEAR(fitted[k].At.Y, wantFitted[k].Y, 1e-9) << k;
    }
    EXPECT_NEAR(fitted[3].Angle, std::numbers::pi / 2, 1e-9);

    // By widths, longer than the path: the surplus stands at the
    // next-to-last point, turned to the last segment.
    const TDoubleArray widths = {70, 70, 70, 70};
    // The second character starts at 70, after the first width; the fourth would need 210 units of
    // a 160-unit path, so it stands where the third does, turned to the last segment's direction,
    // pi/2.
    const auto placed = t->PlaceCharacters(path, &widths);
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_NEAR(placed[0].At.X, 0, 1e-9);
    EXPECT_NEAR(placed[1].At.X, 70, 1e-9);
    EXPECT_NEAR(placed[1].Angle, 0, 1e-9);
    EXPECT_NEAR(placed[3].At.X, placed[2].At.X, 1e-9);
    EXPECT_NEAR(placed[3].At.Y, placed[2].At.Y, 1e-9);
    EXPECT_NEAR(placed[3].Angle, std::numbers::pi / 2, 1e-9);
}

TEST_F(TextEffects, TinyTrueTypeSplineTextDrawsNothingNotEvenItsCurve)
{
    // A font 2 units high is the tiny case: the spline text then draws neither its characters nor
    // its spline.
    auto t = MakeSplineText(true, {{20, 20}, {120, 120}, {220, 20}}, kKorean);
    t->FontTool()->Height = 2;
    QImage image(kW, kH, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter canvas(&image);
    TVyGrapher g;
    SetView(g, image);
    t->Draw(g, canvas, {0, 0, double(kW), double(kH)}, dmNormal, nullptr);
    canvas.end();
    EXPECT_EQ(CountInk(image), 0);
}

TEST_F(TextEffects, SplineTextPicksBesideItsControlPolygon)
{
    // The curve of three points bends far inside the control polygon's
    // corner; points just beside the polygon's segments are picked.
    auto t = MakeSplineText(true, {{0, 0}, {100, 100}, {200, 0}}, kKorean);
    t->FontTool()->Height = 10;
    double d = 0;
    int picked = pcNothing;
    // (50, 42) lies about 5.7 units from the segment y = x and (154, 56) about 7.1 units from the
    // segment on x + y = 200; (100, 140) lies 40 units above the polygon's corner.
    EXPECT_GE(t->PointCode({50, 42}, d, true, true, 1.0, picked), pcInside);
    EXPECT_GE(t->PointCode({154, 56}, d, true, true, 1.0, picked), pcInside);
    EXPECT_EQ(t->PointCode({100, 140}, d, true, true, 1.0, picked), pcNothing);
}

// ---------------------------------------------------------------- extent and handles

TEST_F(TextEffects, FramedTextExtentGrowsByTheFrameAndThePivot)
{
    TVyTrueTypeText plain({10, 50}, QStringLiteral("AB"), 10, 0);
    TVyTrueTypeTextFX t({10, 50}, QStringLiteral("AB"), 10, 0, tbsBanner);
    const TVyRect e = plain.Extent();
    // The frame grows on each side by the inflate factor times the shorter side of the plain
    // text's extent; a 20 by 10 extent would grow by 0.125 * 10 = 1.25.
    const double k = std::min(e.X2 - e.X1, e.Y2 - e.Y1) * 0.125;
    EXPECT_NEAR(t.Extent().X1, e.X1 - k, 1e-9);
    EXPECT_NEAR(t.Extent().Y2, e.Y2 + k, 1e-9);
    // A pivot outside the frame pulls the extent out to include it once the extent is updated.
    t.SetPivot({500, -300});
    t.UpdateExtension();
    EXPECT_EQ(t.Extent().X2, 500);
    EXPECT_EQ(t.Extent().Y1, -300);
    t.SetTextBorderStyle(tbsNone);
    t.UpdateExtension();
    // Without a border the extent is the plain text's again, even though the pivot is still set.
    EXPECT_TRUE(t.Extent() == e);
}

TEST_F(TextEffects, CalloutAndLeaderHaveAPivotHandle)
{
    TVyTrueTypeTextFX t({10, 50}, QStringLiteral("AB"), 10, 0, tbsBanner);
    // A banner has ten handles; a callout adds the pivot handle as the eleventh, at index 10.
    EXPECT_EQ(t.GetControlPoints(nullptr)->Count(), 10);
    t.SetTextBorderStyle(tbsCallout);
    t.UpdateExtension();
    auto handles = t.GetControlPoints(nullptr);
    ASSERT_EQ(handles->Count(), 11);
    const TVyRect e = t.Extent();
    // With no pivot set, the handle sits at the frame's centre x and a quarter of the frame's
    // height below its centre.
    EXPECT_NEAR(handles->GetPoint(10).X, (e.X1 + e.X2) / 2, 1e-9);
    EXPECT_NEAR(handles->GetPoint(10).Y, (e.Y1 + e.Y2) / 2 - (e.Y2 - e.Y1) / 4, 1e-9);
    const QByteArray before = Record(t);
    // Dragging handle 10 sets the pivot, and the change reaches the record.
    t.UpdateControlPoint(10, {70, 5}, nullptr);
    EXPECT_TRUE(t.Pivot() == (TVyPoint{70, 5}));
    EXPECT_TRUE(t.GetControlPoints(nullptr)->GetPoint(10) == (TVyPoint{70, 5}));
    EXPECT_NE(Record(t), before);
}

// ---------------------------------------------------------------- frames drawn

TEST_F(TextEffects, FramesDrawLikeTheGoldenImage)
{
    QImage image(kW, kH, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter canvas(&image);
    TVyGrapher g;
    SetView(g, image);
    const TVyRect all{0, 0, double(kW), double(kH)};
    // These colours keep red in the low byte, so the pen colour 0x800000 appears in the image as
    // qRgb(0, 0, 0x80), the frame colour the probes below look for.
    auto style = [](TVyTrueTypeTextFX &t) {
        t.FontTool()->Color = 0x000000;
        t.PenTool()->Color = 0x800000;        // dark blue frame
        t.BrushTool()->ForeColor = 0x80FFFF;  // light yellow
    };
    TVyTrueTypeTextFX banner({10, 150}, QStringLiteral("Banner"), 16, 0, tbsBanner);
    style(banner);
    banner.Draw(g, canvas, all, dmNormal, nullptr);
    // A callout whose pivot is far: the balloon's tip is the pivot.
    TVyTrueTypeTextFX callout({120, 150}, kKorean, 16, 0, tbsCallout);
    style(callout);
    callout.SetPivot({220, 80});
    callout.Draw(g, canvas, all, dmNormal, nullptr);
    // A callout whose pivot lies inside its frame draws a plain box.
    TVyTrueTypeTextFX inside({10, 90}, QStringLiteral("Box"), 16, 0, tbsCallout);
    style(inside);
    inside.SetPivot({20, 80});
    inside.Draw(g, canvas, all, dmNormal, nullptr);
    // A leader to a far pivot; one whose pivot lies in the box draws none.
    TVyTrueTypeTextFX leader({90, 60}, QStringLiteral("Lead"), 16, 0, tbsBulletLeader);
    style(leader);
    leader.SetPivot({200, 10});
    leader.Draw(g, canvas, all, dmNormal, nullptr);
    TVyTrueTypeTextFX noLeader({10, 40}, QStringLiteral("No"), 16, 0, tbsBulletLeader);
    style(noLeader);
    noLeader.SetPivot({15, 35});
    noLeader.Draw(g, canvas, all, dmNormal, nullptr);
    // A TrueType text along a spline.
    auto along = MakeSplineText(true, {{10, 10}, {60, 50}, {110, 10}}, QStringLiteral("RIVER"));
    along->FontTool()->Height = 12;
    along->FontTool()->Color = 0x0000C0;
    along->Draw(g, canvas, all, dmNormal, nullptr);
    canvas.end();

    // The shadow probe colour is the default shadow colour 0xC0C0C0 checked in the defaults test.
    const QRgb frame = qRgb(0, 0, 0x80), shadow = qRgb(0xC0, 0xC0, 0xC0);
    TGoldenCheck check;
    // The callout and leader probes sit one pixel beside their pivots (220, 80) and (200, 10) in
    // image rows counted from the top; the last probe, near the pivot (15, 35), must stay white
    // because no leader is drawn.
    check.Probes = {
        {"callout tip on the pivot", {219, kH - 81}, frame, 2, 60},
        {"banner shadow below right", {0, 0}, shadow, 0, 8},
        {"leader reaches the pivot", {199, kH - 11}, frame, 2, 60},
        {"no leader from a pivot inside the box", {14, kH - 34}, qRgb(255, 255, 255), 0, 8},
    };
    // The banner's shadow: below and right of its frame's lower right corner.
    const TVyRect e = banner.Extent();
    // Moves probe 1 to the screen point of the banner extent's lower-right corner, below and right
    // of which the shadow lies; if the point just inside that corner maps left of the image, the
    // probe goes to (0, 0).
    check.Probes[1].At =
        g.WorldToScreen({e.X2 - 1, e.Y1 - 1}).X >= 0
            ? QPoint(g.WorldToScreen({e.X2, e.Y1}).X, g.WorldToScreen({e.X2, e.Y1}).Y)
            : QPoint();
    // The probe then looks within 3 pixels of that corner.
    check.Probes[1].Radius = 3;
    ExpectMatchesGolden(image, QStringLiteral("text_effects.png"), check);
}
