// Thematic styling: the first true range styles an entity, ranges in the
// map's query language over fields and entity measurements, ranges and
// unique-value themes drawn over the Korean municipalities to golden
// images, the hook's life with its builder and its layer.
#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include "framework/languages/expr/ExprParser.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyColor.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/entities/VyTrueTypeText.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/model/tables/VyTableClass.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/tests/support/VyGoldenImage.h"
#include "framework/model/tests/support/VyGuiTestApp.h"
#include "framework/storage/VyDbfLibrary.h"
#include "framework/storage/shapefile/VySHPLayer.h"
#include "framework/storage/tables/VyNATIVEDbfTable.h"
#include "framework/storage/tests/support/TableTestUtil.h"
#include "framework/storage/thematic/VyThematicBuilder.h"

namespace {

// Copies the municipality fixture's .shp and .shx into a fresh temporary folder for each test, so
// tests never share files; no attribute table is copied here.
class Thematic : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TVyRecordingDialogs dialogs;
    // Installs the recording dialogs for the fixture's lifetime; declared after dialogs, so it is
    // destroyed before them.
    TVyDialogsScope scope{dialogs};
    QString base;

    void SetUp() override
    {
        EnsureGuiTestApp();
        // base carries no extension: each layer is opened from it, and the copies add theirs.
        base = dir.filePath(QStringLiteral("municipalities-5186"));
        for (const char *ext : {".shp", ".shx"})
            ASSERT_TRUE(
                QFile::copy(QStringLiteral(USTRAVI_FIXTURES_DIR "/korea/municipalities-5186") +
                                QLatin1String(ext),
                            base + QLatin1String(ext)));
    }

    // Every range gets the same brush pattern, pen style and grey outline, and its expression
    // doubles as its legend; only the fill colour varies between ranges.
    static void AddRange(TVyThematicBuilder &b, const char *expr, TColor color)
    {
        TVyThematicItem &r = *b.ThematicRanges().Add();
        r.Expression = QString::fromLatin1(expr);
        r.BrushStyle.Pattern = 1;
        r.BrushStyle.ForeColor = color;
        r.PenStyle.Style = 1;
        r.PenStyle.Color = 0x404040;
        r.Legend = QString::fromLatin1(expr);
    }

    // The layer drawn as the painter would: every record, the hook first.
    QImage Draw(TSHPLayer &layer)
    {
        QImage image(320, 360, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter canvas(&image);
        TVyGrapher g(false);
        g.SetResolutionsFromDevice(image);
        g.SetViewport(0, 0, image.width(), image.height());
        const TVyRect e = layer.Header().Extension();
        // The window is the layer's header extent, so the whole layer fills the image, and clip is
        // the window as the grapher set it.
        g.SetWindow(e.X1, e.X2, e.Y1, e.Y2);
        const TVyRect clip = g.Window();
        for (layer.First(); !layer.Eof(); layer.Next()) {
            const int32_t recno = layer.GetRecno();
            std::unique_ptr<TVyEntity> entity = layer.RecLoadEntity();
            if (!entity) continue;
            bool canShow = true, autoFree = true;
            TVyEntityList *extra = nullptr;
            // The hook sees each record before it is drawn and can hide it through canShow or
            // restyle it.
            if (layer.BeforePaintEntityHook)
                layer.BeforePaintEntityHook(nullptr, &layer, recno, entity.get(), g, canvas, clip,
                                            dmNormal, canShow, extra, autoFree);
            // The hook may move the layer's cursor, so the record is set back before Next
            // continues the loop.
            layer.SetRecno(recno);
            if (canShow) entity->Draw(g, canvas, clip, dmNormal, nullptr);
        }
        return image;
    }
};

TEST_F(Thematic, FirstTrueRangeStylesAndOthersKeepTheirOwn)
{
    TSHPLayer layer(nullptr, base);
    layer.Open();
    TVyThematicBuilder b;
    b.LayerName = QStringLiteral("MUNICIPALITIES-5186");
    b.ApplyBrush = true;
    // The ranges nest: records 1 to 10 satisfy both, and 11 to 20 satisfy only the second.
    AddRange(b, "RECNO <= 10", 0x0000FF);
    AddRange(b, "RECNO <= 20", 0x00FF00);
    b.ApplyToLayer(&layer);
    ASSERT_TRUE(b.Prepared());
    ASSERT_TRUE(layer.BeforePaintEntityHook);
    TVyPolygon poly(4, true);
    for (TVyPoint p : {TVyPoint{0, 0}, {1, 0}, {1, 1}, {0, 0}}) poly.Points().AddPoint(p);
    TVyPolyLine line(2, true);
    line.Points().AddPoint({0, 0});
    line.Points().AddPoint({1, 1});
    TVyTrueTypeText text(TVyPoint{0, 0}, QStringLiteral("x"), 1, 0);
    poly.BrushTool()->ForeColor = 0x123456;
    // Kept so the check below can show that a pen colour stays untouched when only ApplyBrush is
    // set.
    const TColor lineColor = line.PenTool()->Color = 0x654321;
    // Both ranges hold for record 5: the first wins.
    EXPECT_TRUE(b.StyleEntity(layer, 5, poly));
    EXPECT_EQ(poly.BrushTool()->ForeColor, 0x0000FF);
    EXPECT_TRUE(b.StyleEntity(layer, 15, poly));
    EXPECT_EQ(poly.BrushTool()->ForeColor, 0x00FF00);
    // No range for record 30: unchanged.
    poly.BrushTool()->ForeColor = 0x123456;
    EXPECT_FALSE(b.StyleEntity(layer, 30, poly));
    EXPECT_EQ(poly.BrushTool()->ForeColor, 0x123456);
    // Only the brush: a line keeps its pen; a text keeps its styles.
    EXPECT_TRUE(b.StyleEntity(layer, 5, line));
    EXPECT_EQ(line.PenTool()->Color, lineColor);
    const TColor textColor = text.FontTool()->Color;
    EXPECT_FALSE(b.StyleEntity(layer, 5, text));
    EXPECT_EQ(text.FontTool()->Color, textColor);
    // Clearing the ranges turns the styling off, without an error.
    b.ThematicRanges().Clear();
    EXPECT_NO_THROW(b.ApplyToLayer(&layer));
    EXPECT_FALSE(b.Prepared());
    EXPECT_FALSE(b.StyleEntity(layer, 5, poly));
}

TEST_F(Thematic, BadRangesRaiseAndSwitchTheThemeOff)
{
    TSHPLayer layer(nullptr, base);
    layer.Open();
    // Each bad expression follows a valid one, so the error comes while the second range is
    // prepared: empty, not a condition, and a cut-off comparison.
    for (const char *bad : {"", "RECNO + 1", "RECNO <="}) {
        TVyThematicBuilder b;
        b.LayerName = layer.Name();
        AddRange(b, "RECNO < 5", 0xFF);
        AddRange(b, bad, 0xFF);
        EXPECT_THROW(b.ApplyToLayer(&layer), EExpression) << bad;
        EXPECT_FALSE(b.ShowThematic);
        EXPECT_FALSE(b.Prepared());
        b.ApplyToLayer(&layer);  // does nothing until ShowThematic is set again
        EXPECT_FALSE(b.Prepared());
    }
    // Another layer's name, or a closed layer: not hooked.
    TVyThematicBuilder other;
    other.LayerName = QStringLiteral("roads");
    AddRange(other, "RECNO < 5", 0xFF);
    other.ApplyToLayer(&layer);
    EXPECT_FALSE(other.Prepared());
    layer.DoClose();
    other.LayerName = layer.Name();
    other.ApplyToLayer(&layer);
    EXPECT_FALSE(other.Prepared());
    // After DoClose the layer carries no hook.
    EXPECT_FALSE(layer.BeforePaintEntityHook);
}

TEST_F(Thematic, HookNeitherOutlivesItsBuilderNorItsLayersOpenState)
{
    TSHPLayer layer(nullptr, base);
    layer.Open();
    TVyPolygon poly(4, true);
    for (TVyPoint p : {TVyPoint{0, 0}, {1, 0}, {1, 1}, {0, 0}}) poly.Points().AddPoint(p);
    QImage scratch(4, 4, QImage::Format_RGB32);
    QPainter canvas(&scratch);
    TVyGrapher g(false);
    // Calls the layer's hook directly for record 1, drawing to a 4-by-4 scratch image.
    auto callHook = [&] {
        bool canShow = true, autoFree = true;
        TVyEntityList *extra = nullptr;
        layer.BeforePaintEntityHook(nullptr, &layer, 1, &poly, g, canvas, {0, 0, 1, 1}, dmNormal,
                                    canShow, extra, autoFree);
    };
    {
        // The builder lives only in this block; after it is destroyed the hook stays on the layer
        // but no longer styles anything.
        TVyThematicBuilder b;
        b.LayerName = layer.Name();
        b.ApplyBrush = true;
        AddRange(b, "RECNO = 1", 0x00FF00);
        b.ApplyToLayer(&layer);
        callHook();
        EXPECT_EQ(poly.BrushTool()->ForeColor, 0x00FF00);
    }
    poly.BrushTool()->ForeColor = 0x111111;
    ASSERT_TRUE(layer.BeforePaintEntityHook);
    callHook();  // the builder is gone: nothing happens
    EXPECT_EQ(poly.BrushTool()->ForeColor, 0x111111);
    // A second builder hooks the layer again, and closing the layer then removes that hook.
    TVyThematicBuilder again;
    again.LayerName = layer.Name();
    AddRange(again, "RECNO = 1", 0x00FF00);
    again.ApplyToLayer(&layer);
    layer.DoClose();
    EXPECT_FALSE(layer.BeforePaintEntityHook);
}

// The municipalities with their attribute table.
class ThematicAttributes : public Thematic {
protected:
    void SetUp() override
    {
        Thematic::SetUp();
        // The layer needs the table engine library before it can open the .dbf that is copied
        // next.
        ASSERT_TRUE(tabletest::LoadTableLibrary()) << VyDbfLibrary::Instance().LoadError();
        for (const char *ext : {".dbf", ".cpg"})
            ASSERT_TRUE(
                QFile::copy(QStringLiteral(USTRAVI_FIXTURES_DIR "/korea/municipalities-5186") +
                                QLatin1String(ext),
                            base + QLatin1String(ext)));
        // The native DBF class becomes the default table class here, and TearDown resets it to
        // null so later tests start without it.
        SetDefaultTableClass(&TVyNATIVEDbfTable::Class());
    }
    void TearDown() override { SetDefaultTableClass(nullptr); }
};

// Ranges over a field of the record and the entity's area, in the map's
// query language: every record takes the colour that the field and the
// area read directly say it should.
TEST_F(ThematicAttributes, RangesOverFieldsAndEntityMeasurements)
{
    TSHPLayer layer(nullptr, base);
    layer.Open();
    TVyBaseTable *table = layer.GetDBTable();
    ASSERT_TRUE(table);
    TVyThematicBuilder b;
    b.LayerName = layer.Name();
    b.ApplyBrush = true;
    AddRange(b, "code LIKE '11%' AND AREA(ENT) > 30000000", 0x0000FF);
    AddRange(b, "code LIKE '11%'", 0x00FF00);
    AddRange(b, "AREA(ENT) > 1000000000 AND NOT (name_eng LIKE '%-gun')", 0xFF0000);
    b.ApplyToLayer(&layer);
    ASSERT_TRUE(b.Prepared());
    int counts[4] = {0, 0, 0, 0};
    // The expected range for each record is worked out from the field values and Area read
    // directly, checking the three ranges in their order, with 3 meaning none matched.
    for (int32_t r = 1; r <= layer.GetRecordCount(); ++r) {
        layer.SetRecno(r);
        std::unique_ptr<TVyEntity> entity = layer.RecLoadEntity();
        ASSERT_TRUE(entity) << r;
        layer.Synchronize();
        const QString code = table->StringGet(QStringLiteral("code")).trimmed();
        const QString eng = table->StringGet(QStringLiteral("name_eng")).trimmed();
        const double area = entity->Area();
        int expected = 3;
        TColor color = 0x123456;
        // 30e6 and 1e9 are the thresholds written as 30000000 and 1000000000 in the expressions.
        if (code.startsWith(QLatin1String("11")) && area > 30e6) {
            expected = 0;
            color = 0x0000FF;
        } else if (code.startsWith(QLatin1String("11"))) {
            expected = 1;
            color = 0x00FF00;
        } else if (area > 1e9 && !eng.endsWith(QLatin1String("-gun"))) {
            expected = 2;
            color = 0xFF0000;
        }
        ++counts[expected];
        entity->BrushTool()->ForeColor = 0x123456;
        // The hook may find the layer elsewhere: it moves it to the record.
        layer.SetRecno(r == 1 ? 2 : 1);
        EXPECT_EQ(b.StyleEntity(layer, r, *entity), expected < 3) << r;
        EXPECT_EQ(entity->BrushTool()->ForeColor, color) << r << ' ' << code.toStdString();
    }
    // Each range styled something, and something was left alone.
    for (int k = 0; k < 4; ++k) EXPECT_GT(counts[k], 0) << k;
    // The first two ranges both require code to start with 11, so together they count every such
    // record.
    EXPECT_EQ(counts[0] + counts[1], 25);  // Seoul's 25 districts
    // An unknown field is the language's error, and the theme goes off.
    TVyThematicBuilder bad;
    bad.LayerName = layer.Name();
    AddRange(bad, "no_such_field = 1", 0xFF);
    // An unknown field fails when the theme is applied, not when it draws.
    EXPECT_THROW(bad.ApplyToLayer(&layer), EExpression);
    EXPECT_FALSE(bad.ShowThematic);
}

TGoldenCheck ThemeCheck()
{
    // Both golden tests and the comparison of the plain drawing use this one tolerance.
    TGoldenCheck check;
    check.AllowedPerTile = 6;
    return check;
}

TEST_F(Thematic, RangesDrawnToGolden)
{
    TSHPLayer layer(nullptr, base);
    layer.Open();
    TVyThematicBuilder b;
    b.LayerName = layer.Name();
    b.ApplyBrush = true;
    b.ApplyPen = true;
    // Records fall into bands of 60 by number, relying on the first true range winning; e.g.
    // record 100 fails the first range and takes the second.
    AddRange(b, "RECNO <= 60", 0x3030E0);   // red
    AddRange(b, "RECNO <= 120", 0x30C0E0);  // amber
    AddRange(b, "RECNO <= 180", 0x40B040);  // green
    AddRange(b, "RECNO > 180", 0xE07030);   // blue
    b.ApplyToLayer(&layer);
    ASSERT_TRUE(b.Prepared());
    const QImage image = Draw(layer);
    ExpectMatchesGolden(image, QStringLiteral("thematic_ranges.png"), ThemeCheck());
    // Without the theme the picture differs.
    b.ThematicRanges().Clear();
    b.ApplyToLayer(&layer);
    const QImage plain = Draw(layer);
    EXPECT_FALSE(CompareWithGolden(plain, image, ThemeCheck()).Matches());
}

TEST_F(Thematic, UniqueValuesDrawnToGolden)
{
    TSHPLayer layer(nullptr, base);
    layer.Open();
    TVyThematicBuilder b;
    b.LayerName = layer.Name();
    b.ApplyBrush = true;
    const TColor colors[5] = {0x4040E0, 0x40E0E0, 0x40E040, 0xE0E040, 0xE04040};
    for (int k = 0; k < 5; ++k) {
        // The five ranges split records by RECNO MOD 5, so each record matches exactly one; e.g.
        // record 12 takes the range for 2.
        const QByteArray expr = "RECNO MOD 5 = " + QByteArray::number(k);
        AddRange(b, expr.constData(), colors[k]);
    }
    b.ApplyToLayer(&layer);
    ASSERT_TRUE(b.Prepared());
    ExpectMatchesGolden(Draw(layer), QStringLiteral("thematic_unique.png"), ThemeCheck());
}

}  // namespace
