// The script text that the entity kinds write (AsScript with their pen and
// brush lines) reads back into an entity with the same record.
#include "framework/languages/script/ScrRun.h"
#include "framework/languages/tests/support/ScriptRecorder.h"
#include "framework/model/entities/VyArc.h"
#include "framework/model/entities/VyBlockInsert.h"
#include "framework/model/entities/VyDims.h"
#include "framework/model/entities/VySplineText.h"
#include "framework/model/entities/VyTrueTypeTextFX.h"
#include "framework/model/pictures/VyBandsBitmap.h"
#include "framework/model/pictures/VyCustomPicture.h"
#include "framework/model/pictures/VyPersistBitmap.h"
#include "framework/model/pictures/VyPictureRef.h"
#include "framework/model/entities/VyEntityRegistry.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/entities/VyBezierPointList.h"
#include "framework/model/entities/VyEllipse.h"
#include "framework/model/entities/VyFittedVectorText.h"
#include "framework/model/entities/VyGroupEntity.h"
#include "framework/model/entities/VyJustifVectorText.h"
#include "framework/model/entities/VyMTrueTypeText.h"
#include "framework/model/entities/VyPlace.h"
#include "framework/model/entities/VyPointEntities.h"
#include "framework/model/entities/VySpline.h"
#include "framework/model/entities/VyTableEntity.h"
#include "framework/model/entities/VyTrueTypeText.h"
#include "framework/model/core/VyIntegerList.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/system/VyStartup.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLocale>
#include <QTemporaryDir>

#include <clocale>
#include <cmath>
#include <functional>

namespace {

// Angles below are written in degrees times kDeg.
constexpr double kDeg = M_PI / 180.0;

// Sets every pen field, and every brush field where there is a brush, to fixed non-zero values. A
// script that loses one of them then changes the saved record and fails the byte comparison.
void Style(TVyEntity &e)
{
    TVyPenTool *pen = e.PenTool();
    // Entities without a pen get no styling at all, not even a brush.
    if (!pen) return;
    pen->Style = 2;
    pen->Color = 0x00123456;
    pen->Width = 0.75;
    pen->Flow = 1;
    if (TVyBrushTool *brush = e.BrushTool()) {
        brush->Pattern = 4;
        brush->ForeColor = 0x00FF8000;
        brush->BackColor = 0x000000FF;
        brush->GradientFill = 1;
        brush->GradientDirection = 3;
        brush->FillFactor = 0.25f;
        brush->FillDirection = 2;
    }
}

// The entity's saved record as bytes; a round trip passes only when both entities save the same
// bytes.
QByteArray Record(TVyEntity &e)
{
    TVyMemoryStream s;
    e.SaveToStream(s);
    return s.ToByteArray();
}

struct KindCase {
    const char *name;
    // Builds a fresh entity for each run.
    std::function<std::unique_ptr<TVyEntity>()> make;
    // The text kinds write their font, not their pen and brush.
    bool styled = true;
};

// Two parts, starting at points 0 and 2. A tiny negative and a large fractional coordinate would
// change the record if written with too few digits.
std::unique_ptr<TVyEntity> MultiPartLine()
{
    auto e = std::make_unique<TVyPolyLine>(4, true);
    e->Points().AddPoints(TVyPointArray{{0, 0}, {10.5, -3.25}, {20, 5}, {-1e-7, 123456789.125}});
    e->Points().Parts().Add(0);
    e->Points().Parts().Add(2);
    e->UpdateExtension();
    return e;
}

std::unique_ptr<TVyEntity> ArcSegmentLine()
{
    auto e = std::make_unique<TVyPolyLine>(4, true);
    e->Points().AddPoints(TVyPointArray{{0, 0}, {5, 5}, {10, 0}, {20, 0}});
    // The first segment is listed as an arc segment, so the script must carry arc segments as well
    // as points.
    e->ArcSegments().Add(0);
    e->UpdateExtension();
    return e;
}

std::unique_ptr<TVyEntity> BezierPolygon()
{
    auto e = std::make_unique<TVyPolygon>(3, true);
    e->Points().AddPoints(TVyPointArray{{0, 0}, {10, 0}, {10, 10}});
    // One Bézier segment with both control points and the corner flag set.
    TVyBezierPoint b;
    b.Segment = 1;
    b.Control1 = {12.5, 2.25};
    b.Control2 = {11, 8.75};
    b.Corner = 1;
    e->BezierPoints().Add(b);
    e->UpdateExtension();
    return e;
}

std::unique_ptr<TVyEntity> PlainPolygon()
{
    auto e = std::make_unique<TVyPolygon>(4, true);
    // The closing point is given explicitly.
    e->Points().AddPoints(TVyPointArray{{0, 0}, {4, 0}, {4, 3}, {0, 0}});
    return e;
}

std::unique_ptr<TVyEntity> Rectangle()
{
    auto e = std::make_unique<TVyRectangle>(TVyPoint{1, 2}, TVyPoint{30, 40.5});
    // A rotation and a corner radius, so both must reach the script.
    e->SetRotangle(30 * kDeg);
    e->SetCornerRadius(2.5);
    return e;
}

std::unique_ptr<TVyEntity> Arc()
{
    auto e = std::make_unique<TVyArc>(TVyPoint{0, 0}, TVyPoint{5, 5}, TVyPoint{10, 0});
    e->SetKind(1);
    return e;
}

std::unique_ptr<TVyEntity> Ellipse()
{
    auto e = std::make_unique<TVyEllipse>(TVyPoint{-5, -2}, TVyPoint{5, 2});
    e->SetRotangle(-45 * kDeg);
    return e;
}

std::unique_ptr<TVyEntity> NoneKind()
{
    // An entity with no geometry still has to write a statement and read back.
    return std::make_unique<TVyNone>();
}

std::unique_ptr<TVyEntity> PointKind()
{
    return std::make_unique<TVyPointEntity>(TVyPoint{12.5, -3.25}, 0x004080FF);
}

std::unique_ptr<TVyEntity> PlaceKind()
{
    auto e = std::make_unique<TVyPlace>(TVyPoint{100, 200.5});
    e->SymbolTool()->Index = 4;
    e->SymbolTool()->Rotangle = float(30 * kDeg);
    e->SymbolTool()->Height = 12.5;
    // Text with double quotes and Korean, which the script must quote and escape.
    e->SetText(QString::fromUtf8("배수 \"갑\" 문"));
    e->UpdateExtension();
    return e;
}

std::unique_ptr<TVyEntity> SplineKind()
{
    auto e = std::make_unique<TVySpline>(4, true);
    e->Points().AddPoints(TVyPointArray{{0, 0}, {10, 10}, {20, 0}, {30, 10.5}});
    return e;
}

std::unique_ptr<TVyEntity> GroupKind()
{
    // A group holding a line, a point and another group, so nesting must survive the round trip.
    auto e = std::make_unique<TVyGroupEntity>();
    e->Add(MultiPartLine());
    e->Add(PointKind());
    auto inner = std::make_unique<TVyGroupEntity>();
    inner->Add(Ellipse());
    inner->Add(PlaceKind());
    e->Add(std::move(inner));
    return e;
}

std::unique_ptr<TVyEntity> TrueTypeKind()
{
    auto e = std::make_unique<TVyTrueTypeText>(TVyPoint{5, 6}, QStringLiteral("Weir \"7\""), 2.5,
                                               45 * kDeg);
    e->FontTool()->Name = QStringLiteral("Arial");
    e->FontTool()->Style = 5;
    e->FontTool()->Color = 0x000000FF;
    e->FontTool()->CharSet = 0;
    e->UpdateExtension();
    return e;
}

std::unique_ptr<TVyEntity> BoxTextKind()
{
    auto e = std::make_unique<TVyMTrueTypeText>(TVyPoint{-5, 6}, QString::fromUtf8("제방 높이"), 40,
                                                15, 3.5, -30 * kDeg);
    e->SetHorzAlignment(2);
    e->SetVertAlignment(1);
    e->FontTool()->CharSet = 0;
    e->UpdateExtension();
    return e;
}

// Vector texts in a font of the registry other than the default one.
std::unique_ptr<TVyEntity> FittedKind()
{
    auto e = std::make_unique<TVyFittedVectorText>(
        TVyPoint{5.5, -6}, QString::fromUtf8("Weir \"\xEA\xB0\x91\""), 2.25, 20.5, 30 * kDeg);
    // A registry font other than the default, so the font name must be written.
    e->SetFontName(QStringLiteral("roman"));
    e->SetColor(0x000000FF);
    return e;
}

std::unique_ptr<TVyEntity> JustifKind()
{
    // A carriage return splits the text into two lines.
    auto e = std::make_unique<TVyJustifVectorText>(TVyRect{-10, 0, 60, 25},
                                                   QStringLiteral("Han\rRiver"), 2.5);
    e->SetFontName(QStringLiteral("Duplex"));
    e->SetColor(0x00008000);
    e->SetAngle(-45 * kDeg);
    e->SetHorzJustif(1);
    e->SetVertJustif(2);
    return e;
}

// A table with a column of every type, quotes and Korean in its texts.
std::unique_ptr<TVyEntity> TableKind()
{
    auto e = std::make_unique<TVyTableEntity>(TVyPoint{0, 0}, TVyPoint{60, 25.5});
    e->SetLineOptions(2);
    e->SetGridVisible(false);
    e->SetGridByte(3);
    e->SetGridColor(0x00102030);
    e->SetGridWidth(0.25);
    e->SetBorderWidth(0.5);
    e->SetLoweredColor(0x00C0C0C0);
    // Six columns, one of each ColumnType 0 to 5, with width, alignment, colour and transparency
    // differing per column.
    for (int k = 0; k < 6; ++k) {
        TVyColumnItem *c = e->Columns().Add();
        c->ColumnType = uint8_t(k);
        c->Width = 7.5 + k;
        c->Alignment = uint8_t(k % 3);
        c->Color = 0x00F0E0D0 + k;
        c->Transparent = k % 2;
        // The first column's font name is Korean; the rest use Arial.
        c->Font.Name = k ? QStringLiteral("Arial") : QString::fromUtf8("굴림");
        c->Font.Style = uint8_t(k);
        c->Font.Color = 0x000080;
        c->Font.Height = 2.5;
        c->Title().Caption = QString::fromUtf8("열 \"%1\"").arg(k);
        c->Title().Alignment = uint8_t((k + 1) % 3);
        c->Title().Color = 0x0000FF00;
        c->Title().Transparent = !(k % 2);
        c->Title().Font.Name = QStringLiteral("Arial");
        c->Title().Font.Style = 9;
        c->Title().Font.Height = 3.25;
    }
    e->SetRowCount(3);
    // Row 1 of each column holds a quoted Korean text, the other rows numbers: column 2 gives
    // "20", then the quoted text, then "22".
    for (int k = 0; k < 6; ++k)
        for (int r = 0; r < 3; ++r)
            e->Columns().Items(k)->SetRow(r, r == 1 ? QString::fromUtf8("제방 \"%1\"").arg(k)
                                                    : QString::number(k * 10 + r));
    return e;
}

std::unique_ptr<TVyEntity> InsertKind()
{
    // Block name with quotes and Korean, with fractional point, angle and the numbers 1.5 and
    // 0.75.
    auto e = std::make_unique<TVyBlockInsert>(QString::fromUtf8("수문 \"A\""),
                                              TVyPoint{12.5, -7.25}, 30 * kDeg, 1.5, 0.75);
    e->SetText(QStringLiteral("gate 3"));
    return e;
}

std::unique_ptr<TVyEntity> TrueTypeFXKind()
{
    auto e = std::make_unique<TVyTrueTypeTextFX>(TVyPoint{5, 6}, QStringLiteral("Callout"), 2.5,
                                                 15 * kDeg, 2);
    e->SetPivot({-4.5, 20.25});
    e->SetShadowColor(0x00804020);
    e->SetHideShadow(true);
    e->SetInflateFactor(0.25);
    e->SetShadowDisplaceFactor(0.5);
    e->SetRounded(true);
    e->FontTool()->CharSet = 0;
    e->UpdateExtension();
    return e;
}

std::unique_ptr<TVyEntity> SplineTextKind()
{
    auto e = std::make_unique<TVySplineText>(true, QString::fromUtf8("금강 본류"));
    // The points are replaced between BeginUpdate and EndUpdate.
    e->BeginUpdate();
    e->Points().Clear();
    e->Points().AddPoints(TVyPointArray{{0, 0}, {10, 5.5}, {20, -2.25}, {35, 0}});
    e->EndUpdate();
    return e;
}

std::unique_ptr<TVyEntity> DimHorizontalKind()
{
    return std::make_unique<TVyDimHorizontal>(TVyPoint{0, 0}, TVyPoint{40.5, 10}, 25.25);
}

std::unique_ptr<TVyEntity> DimVerticalKind()
{
    return std::make_unique<TVyDimVertical>(TVyPoint{-3, 2}, TVyPoint{7, 32.75}, -12.5);
}

std::unique_ptr<TVyEntity> DimParallelKind()
{
    return std::make_unique<TVyDimParallel>(TVyPoint{1, 1}, TVyPoint{31, 41}, 6.5);
}

std::unique_ptr<TVyEntity> PictureRefKind()
{
    auto e = std::make_unique<TVyPictureRef>(TVyPoint{0, 0}, TVyPoint{64, 48.5},
                                             QStringLiteral("photo 1.jpg"));
    e->SetTransparency(1);
    e->SetRotangle(0.25);
    return e;
}

std::unique_ptr<TVyEntity> BandsBitmapKind()
{
    auto e = std::make_unique<TVyBandsBitmap>(TVyPoint{-10, -20}, TVyPoint{90, 55.5},
                                              QStringLiteral("ortho.tif"));
    e->SetTransparency(1);
    return e;
}

std::unique_ptr<TVyEntity> CustPictKind()
{
    return std::make_unique<TVyCustomPicture>(TVyPoint{2, 3}, TVyPoint{12.5, 8});
}

void ExpectRoundTrip(const KindCase &kind)
{
    std::unique_ptr<TVyEntity> original = kind.make();
    if (kind.styled) Style(*original);
    // The written text runs against a recorder rather than a map; the recorder keeps the kind and
    // record of each added entity.
    const QString text = original->AsScript(true, false, nullptr);
    TScriptRecorder rec;
    const TVyScrRunResult r = RunScript(text, &rec);
    // On failure the message points into the script, which is printed after it.
    ASSERT_EQ(r.code, 0) << r.PositionedMessage().toStdString() << "\n" << text.toStdString();
    // Exactly one entity must come out; a group counts as one.
    ASSERT_EQ(rec.added.size(), 1u) << text.toStdString();
    EXPECT_EQ(rec.added[0].kind, original->EntityID());
    // Records are compared as hex text so a failure shows the differing bytes.
    EXPECT_EQ(rec.added[0].record.toHex().toStdString(), Record(*original).toHex().toStdString())
        << text.toStdString();
}

class ScriptRoundTrip : public ::testing::TestWithParam<KindCase> {};

TEST_P(ScriptRoundTrip, WrittenTextReadsBackIntoAnEqualEntity)
{
    ExpectRoundTrip(GetParam());
}

// The vector texts need the shipped fonts of the start-up.
class ScriptRoundTripVectorText : public ::testing::TestWithParam<KindCase> {
protected:
    // The framework is started for each test and stopped after it.
    void SetUp() override { StartFramework(); }
    void TearDown() override { StopFramework(); }
};

TEST_P(ScriptRoundTripVectorText, WrittenTextReadsBackIntoAnEqualEntity)
{
    ExpectRoundTrip(GetParam());
}

// Test names come from KindCase::name.
INSTANTIATE_TEST_SUITE_P(Kinds, ScriptRoundTripVectorText,
                         ::testing::Values(KindCase{"FittedText", &FittedKind, false},
                                           KindCase{"JustifText", &JustifKind, false},
                                           KindCase{"DimHorizontal", &DimHorizontalKind, false},
                                           KindCase{"DimVertical", &DimVerticalKind, false},
                                           KindCase{"DimParallel", &DimParallelKind, false}),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

// The table, the pictures and the shapes run styled. Every text kind, the insert and the spline
// text pass false.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ScriptRoundTrip,
    ::testing::Values(
        KindCase{"MultiPartLine", &MultiPartLine}, KindCase{"ArcSegmentLine", &ArcSegmentLine},
        KindCase{"BezierPolygon", &BezierPolygon}, KindCase{"PlainPolygon", &PlainPolygon},
        KindCase{"Rectangle", &Rectangle}, KindCase{"Arc", &Arc}, KindCase{"Ellipse", &Ellipse},
        KindCase{"None", &NoneKind}, KindCase{"Point", &PointKind}, KindCase{"Place", &PlaceKind},
        KindCase{"Spline", &SplineKind}, KindCase{"GroupOfGroups", &GroupKind},
        KindCase{"TrueTypeText", &TrueTypeKind, false},
        KindCase{"MTrueTypeText", &BoxTextKind, false}, KindCase{"Table", &TableKind},
        KindCase{"Insert", &InsertKind, false}, KindCase{"TrueTypeTextFX", &TrueTypeFXKind, false},
        KindCase{"SplineText", &SplineTextKind, false}, KindCase{"PictureRef", &PictureRefKind},
        KindCase{"BandsBitmap", &BandsBitmapKind}, KindCase{"CustPict", &CustPictKind}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST(ScriptRoundTripData, AttributeValuesAreWrittenIntoTheNewRow)
{
    // The fields passed to AsScript come back as attr lines after the add line.
    auto e = Rectangle();
    const std::vector<TVyScriptField> plain = {
        {QStringLiteral("NAME"), 'C', QStringLiteral("Han river")},
        {QStringLiteral("CODE"), 'N', QStringLiteral("12.5")},
        {QStringLiteral("NOTE"), 'M', QStringLiteral("not written")},
        {QStringLiteral("OK"), 'L', QStringLiteral("True")}};
    TScriptRecorder rec2;
    ASSERT_EQ(RunScript(e->AsScript(false, true, &plain), &rec2).code, 0);
    // The memo field NOTE is expected to be left out; the logical keeps its written True.
    EXPECT_EQ(rec2.log.join(QStringLiteral("; ")),
              QStringLiteral("add 5; attr NAME=Han river; attr CODE=12.5; attr OK=True"));
}

TEST(ScriptRoundTripData, QuotesInTextAndStoredLogicalLettersReadBack)
{
    auto e = Rectangle();
    const std::vector<TVyScriptField> fields = {
        {QStringLiteral("NAME"), 'C', QStringLiteral("say \"hi\"")},
        {QStringLiteral("OK"), 'L', QStringLiteral("T")},
        {QStringLiteral("NO"), 'L', QStringLiteral("F")},
        {QStringLiteral("UNSET"), 'L', QStringLiteral(" ")}};
    TScriptRecorder rec;
    ASSERT_EQ(RunScript(e->AsScript(false, true, &fields), &rec).code, 0);
    // Stored letters T and F read as True and False, and a blank letter as False.
    EXPECT_EQ(rec.log.join(QStringLiteral("; ")),
              QStringLiteral(
                  "add 5; attr NAME=say \"hi\"; attr OK=True; attr NO=False; attr UNSET=False"));
}

TEST(ScriptRoundTripLocale, NumbersReadTheSameUnderADecimalCommaLocale)
{
    // The text setlocale returns may be overwritten by the next call, so it is copied first.
    const char *saved = std::setlocale(LC_ALL, nullptr);
    const std::string restore = saved ? saved : "C";
    // Only the numeric category switches to a decimal comma; Qt's default locale is switched too.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    QLocale::setDefault(QLocale(QLocale::German));
    TScriptRecorder rec;
    rec.commandLine = true;
    const TVyScrRunResult r = RunScript(QStringLiteral("1.5,2.25 @0.5<90"), &rec);
    // Both locales are restored before any ASSERT can leave the test early.
    std::setlocale(LC_ALL, restore.c_str());
    QLocale::setDefault(QLocale::c());
    ASSERT_EQ(r.code, 0);
    // Dots in the script still read as decimal points under the comma locale.
    EXPECT_EQ(rec.log.join(QStringLiteral("; ")), QStringLiteral("point 1.5 2.25; polar 0.5 90"));
}

}  // namespace

// A stored bitmap writes the rectangle's script line, so its own statement
// is read from a hand-written text: the bitmap file comes from the common
// folder into the record.
TEST(ScriptPersistBitmap, StatementStoresTheCommonFoldersBitmap)
{
    // The bitmap file lives in a temporary folder made the common folder for this one run.
    QTemporaryDir common;
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(common.filePath("mark.bmp")));
    const QString saved = GlobalPreferences().CommonFolder;
    GlobalPreferences().CommonFolder = common.path();
    TScriptRecorder rec;
    const TVyScrRunResult r =
        RunScript(QStringLiteral("PersistBitmap (1,2),(13,10),\"mark.bmp\""), &rec);
    // Restored before the asserts, so a failure cannot leave the preference pointing at the
    // temporary folder.
    GlobalPreferences().CommonFolder = saved;
    ASSERT_EQ(r.code, 0) << r.PositionedMessage().toStdString();
    ASSERT_EQ(rec.added.size(), 1u);
    EXPECT_EQ(rec.added[0].kind, idPersistBitmap);
    TVyMemoryStream in(rec.added[0].record);
    // The stored record is read back into an entity to check its picture and extent.
    auto e = ReadEntityRecord(idPersistBitmap, in);
    auto &bitmap = static_cast<TVyPersistBitmap &>(*e);
    // The picture taken from the common folder keeps the saved 6 by 4 size.
    EXPECT_EQ(bitmap.Picture().size(), QSize(6, 4));
    // The extent is spanned by the statement's two corners.
    EXPECT_EQ(bitmap.Extent(), (TVyRect{1, 2, 13, 10}));
}
