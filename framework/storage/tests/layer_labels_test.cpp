// Labels from the layer options: texts per record from an expression,
// placed on the entity's centre or box or along its segments, shadows on
// layers that ask for them, labels outside the painted window dropped, and
// the Korean municipalities labelled with their names to a golden image.
#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include "framework/languages/expr/ExprParser.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/entities/VyEntityList.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/entities/VyTrueTypeText.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/entities/VySplineText.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/tables/VyTableClass.h"
#include "framework/model/tests/support/VyGoldenImage.h"
#include "framework/model/tests/support/VyGuiTestApp.h"
#include "framework/storage/VyDbfLibrary.h"
#include "framework/storage/options/VyLayersOptions.h"
#include "framework/storage/shapefile/VySHPLayer.h"
#include "framework/storage/tables/VyNATIVEDbfTable.h"
#include "framework/storage/tests/support/TableTestUtil.h"

namespace {

// Each test opens a shapefile layer copied into a temporary directory and asks DrawLayerLabels for
// the label entities of one record, through an options store and a grapher whose window maps 1000
// world units onto 400 pixels.
class LayerLabels : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // dialogs is declared before scope, so scope is built after and destroyed before the recording
    // dialogs it refers to.
    TVyRecordingDialogs dialogs;
    TVyDialogsScope scope{dialogs};
    QString base;
    TVyLayersOptions store;
    TVyGrapher grapher{false};
    // Only a device to read resolutions from; nothing is painted on it.
    QImage image{400, 400, QImage::Format_RGB32};

    void SetUp() override
    {
        EnsureGuiTestApp();
        // Copying only .shp and .shx gives a layer with no attribute table;
        // KoreanNamesDrawnToGolden copies the .dbf and .cpg itself.
        base = dir.filePath(QStringLiteral("municipalities-5186"));
        for (const char *ext : {".shp", ".shx"})
            ASSERT_TRUE(
                QFile::copy(QStringLiteral(USTRAVI_FIXTURES_DIR "/korea/municipalities-5186") +
                                QLatin1String(ext),
                            base + QLatin1String(ext)));
        grapher.SetResolutionsFromDevice(image);
        grapher.SetViewport(0, 0, 400, 400);
        // Window 0 to 1000 on both axes over a 400-pixel viewport: 2.5 world units a pixel, which
        // sets the shadow offsets checked below.
        grapher.SetWindow(0, 1000, 0, 1000);
        // These preferences are global and outlive each test; ShowTexts must be true for any label
        // to be active, and the offset is set back to 1 here because one test raises it to 2.
        GlobalPreferences().ShowTexts = true;
        GlobalPreferences().ShadowDirection = 0;
        GlobalPreferences().ShadowOffset = 1;
    }

    // Adds one options entry tied to the layer by name, with font height 20 and colour 0x0000FF,
    // and compiles the expression against the layer. PrepareLabels must still be called before
    // labels are drawn.
    TVyLayerOptions &Entry(TSHPLayer &layer, const char *expr)
    {
        TVyLayerOptions &o = *store.Add();
        o.LayerName = layer.Name();
        o.ShowLabels = 1;
        o.LabelExpr = QString::fromUtf8(expr);
        o.LabelFont.Name = QStringLiteral("Arial");
        o.LabelFont.Height = 20;
        o.LabelFont.Color = 0x0000FF;
        o.CompileLabelExpr(&layer);
        return o;
    }

    // UpdateExtension makes the entity's extent match the points just added.
    static std::unique_ptr<TVyPolyLine> Polyline(std::initializer_list<TVyPoint> points)
    {
        auto line = std::make_unique<TVyPolyLine>(int(points.size()), true);
        for (const TVyPoint &p : points) line->Points().AddPoint(p);
        line->UpdateExtension();
        return line;
    }

    // Any other entity type gives a marker text, so a wrong type fails the comparison with a
    // readable message instead of a null dereference.
    static QString TextOf(TVyEntity *e)
    {
        auto *t = dynamic_cast<TVyTrueTypeText *>(e);
        return t ? t->Text() : QStringLiteral("<not a TrueType text>");
    }
};

TEST_F(LayerLabels, EachSegmentTakesItsLineAndOtherwiseTheFirstTakesAll)
{
    TSHPLayer layer(nullptr, base);
    layer.Open();
    // CRLF splits the label into three lines.
    TVyLayerOptions &o = Entry(layer, "'one' + CRLF + 'two' + CRLF + 'three'");
    o.LabelAlongLine = 1;
    // With each segment labelled, lines go to segments in order: of the four segments the first
    // three take the three lines.
    o.LabelEachSegment = 1;
    o.PrepareLabels(&layer, grapher);
    auto line = Polyline({{100, 100}, {300, 100}, {300, 300}, {500, 300}, {500, 600}});
    const TVyRect clip = grapher.Window();
    std::unique_ptr<TVyEntityList> labels =
        DrawLayerLabels(o, &layer, 3, clip, grapher, line.get());
    ASSERT_TRUE(labels);
    ASSERT_EQ(labels->Count(), 3);
    EXPECT_EQ(TextOf(labels->Items(0)), QStringLiteral("one"));
    EXPECT_EQ(TextOf(labels->Items(1)), QStringLiteral("two"));
    EXPECT_EQ(TextOf(labels->Items(2)), QStringLiteral("three"));
    // Each label lies along its own segment: the second is upright.
    auto *second = static_cast<TVyTrueTypeText *>(labels->Items(1));
    // The second segment runs from (300,100) up to (300,300), so its label is turned a quarter
    // turn and lies within 50 units of x = 300.
    EXPECT_NEAR(std::abs(second->FontTool()->Angle), M_PI / 2, 1e-6);
    EXPECT_GT(second->Extent().X1, 250);
    EXPECT_LT(second->Extent().X2, 350);
    // Drawing the labels leaves the layer on the record it was asked for.
    EXPECT_EQ(layer.GetRecno(), 3);

    o.LabelEachSegment = 0;
    // Without each segment, the lines join with no separator into one label on the first segment,
    // which lies at y = 100.
    labels = DrawLayerLabels(o, &layer, 3, clip, grapher, line.get());
    ASSERT_TRUE(labels);
    ASSERT_EQ(labels->Count(), 1);
    EXPECT_EQ(TextOf(labels->Items(0)), QStringLiteral("onetwothree"));
    EXPECT_LT(labels->Items(0)->Extent().Y2, 200);  // on the first, level segment

    // A polyline of one point gets no label; a polygon off the line
    // option is labelled on its centre.
    auto dot = Polyline({{100, 100}});
    // A one-point line gets an empty list, not null; null is what an inactive entry or an empty
    // text returns.
    labels = DrawLayerLabels(o, &layer, 3, clip, grapher, dot.get());
    ASSERT_TRUE(labels);
    EXPECT_EQ(labels->Count(), 0);
    o.LabelAlongLine = 0;
    TVyPolygon square(5, true);
    for (TVyPoint p : {TVyPoint{400, 400}, {400, 600}, {600, 600}, {600, 400}, {400, 400}})
        square.Points().AddPoint(p);
    square.UpdateExtension();
    // Off the line option, the square from 400 to 600 is labelled on its centre, (500,500).
    labels = DrawLayerLabels(o, &layer, 3, clip, grapher, &square);
    ASSERT_TRUE(labels);
    ASSERT_EQ(labels->Count(), 1);
    const TVyRect box = labels->Items(0)->Extent();
    EXPECT_NEAR((box.X1 + box.X2) / 2, 500, 1);
    EXPECT_NEAR((box.Y1 + box.Y2) / 2, 500, 1);
    // Releases what PrepareLabels set up for this entry.
    o.FreeLabelResources();
}

TEST_F(LayerLabels, CurvedLabelsFollowTheDrawnLineInsideTheWindow)
{
    TSHPLayer layer(nullptr, base);
    layer.Open();
    TVyLayerOptions &o = Entry(layer, "'along'");
    o.LabelAlongLine = 1;
    // A curved label comes back as one spline text whose points are copies of the line's points;
    // the line itself keeps its four.
    o.LabelCurved = 1;
    o.PrepareLabels(&layer, grapher);
    auto line = Polyline({{100, 100}, {300, 100}, {300, 300}, {500, 300}});
    const TVyRect clip = grapher.Window();
    auto labels = DrawLayerLabels(o, &layer, 1, clip, grapher, line.get());
    ASSERT_TRUE(labels);
    ASSERT_EQ(labels->Count(), 1);
    auto *label = dynamic_cast<TVySplineText *>(labels->Items(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Text(), QStringLiteral("along"));
    EXPECT_TRUE(label->AlongPoints());
    ASSERT_EQ(label->Points().Count(), 4);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(label->Points().GetPoint(i), line->Points().GetPoint(i));
    EXPECT_EQ(label->FontTool()->Color, 0x0000FFu);
    // The labelled line is left as it was.
    EXPECT_EQ(line->Points().Count(), 4);

    // Reaching outside the window: the path is the line clipped to it, one
    // polyline without repeated joints.
    const TVyRect half{0, 0, 400, 1000};
    labels = DrawLayerLabels(o, &layer, 1, half, grapher, line.get());
    ASSERT_TRUE(labels);
    ASSERT_EQ(labels->Count(), 1);
    label = dynamic_cast<TVySplineText *>(labels->Items(0));
    ASSERT_NE(label, nullptr);
    const std::vector<TVyPoint> want{{100, 100}, {300, 100}, {300, 300}, {400, 300}};
    ASSERT_EQ(label->Points().Count(), int32_t(want.size()));
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(label->Points().GetPoint(int32_t(i)).X, want[i].X, 1e-9) << i;
        EXPECT_NEAR(label->Points().GetPoint(int32_t(i)).Y, want[i].Y, 1e-9) << i;
    }
    EXPECT_EQ(label->Points().PartCount(), 1);

    // Nothing of the line in the window: no label. A shadowed layer puts
    // the moved shadow first.
    labels = DrawLayerLabels(o, &layer, 1, TVyRect{600, 600, 900, 900}, grapher, line.get());
    ASSERT_TRUE(labels);
    EXPECT_EQ(labels->Count(), 0);
    // With shadows on, the shadow comes first, so drawing the list in order paints the label over
    // it; its first point is (100,100) moved by ShadowDX and ShadowDY.
    layer.LayerInfo()->SetTextShadow(true);
    labels = DrawLayerLabels(o, &layer, 1, clip, grapher, line.get());
    ASSERT_TRUE(labels);
    ASSERT_EQ(labels->Count(), 2);
    auto *shadow = dynamic_cast<TVySplineText *>(labels->Items(0));
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->FontTool()->Color, GlobalPreferences().ShadowColor);
    EXPECT_NEAR(shadow->Points().GetPoint(0).X - 100, o.ShadowDX(), 1e-9);
    EXPECT_NEAR(shadow->Points().GetPoint(0).Y - 100, o.ShadowDY(), 1e-9);
    layer.LayerInfo()->SetTextShadow(false);
    o.FreeLabelResources();
}

TEST_F(LayerLabels, PositionsAgainstTheEntitysBox)
{
    TSHPLayer layer(nullptr, base);
    layer.Open();
    TVyLayerOptions &o = Entry(layer, "'X'");
    o.PrepareLabels(&layer, grapher);
    TVyPolygon square(5, true);
    for (TVyPoint p : {TVyPoint{400, 400}, {400, 600}, {600, 600}, {600, 400}, {400, 400}})
        square.Points().AddPoint(p);
    square.UpdateExtension();
    struct Case {
        uint8_t position;
        bool left, right, above, below;
    } cases[] = {
        {2, true, false, true, false},  // above at the left end
        {3, false, true, true, false},  // above at the right end
        {6, true, false, false, true},  // below at the left end
        {8, false, true, false, true},  // below at the right end
    };
    // Each position is judged by which side of the square's centre (500,500) the label's box
    // centre falls on, in x and in y.
    for (const Case &c : cases) {
        o.LabelPosition = c.position;
        auto labels = DrawLayerLabels(o, &layer, 1, grapher.Window(), grapher, &square);
        ASSERT_TRUE(labels && labels->Count() == 1) << int(c.position);
        const TVyRect b = labels->Items(0)->Extent();
        const double cx = (b.X1 + b.X2) / 2, cy = (b.Y1 + b.Y2) / 2;
        EXPECT_EQ(cx < 500, c.left) << int(c.position);
        EXPECT_EQ(cx > 500, c.right) << int(c.position);
        EXPECT_EQ(cy > 500, c.above) << int(c.position);
        EXPECT_EQ(cy < 500, c.below) << int(c.position);
    }
}

TEST_F(LayerLabels, ShadowsOnlyOnShadowedLayersAndOnlyForTrueType)
{
    TSHPLayer layer(nullptr, base);
    layer.Open();
    TVyLayerOptions &o = Entry(layer, "'shade'");
    o.LabelPosition = 0;
    GlobalPreferences().ShadowOffset = 2;
    o.PrepareLabels(&layer, grapher);
    // Direction 0: right and down, two pixels (2.5 world units a pixel).
    EXPECT_NEAR(o.ShadowDX(), 5, 1e-9);
    EXPECT_NEAR(o.ShadowDY(), -5, 1e-9);
    // The line runs from 200 to 800 at y = 200, inside the window.
    auto line = Polyline({{200, 200}, {800, 200}});
    auto labels = DrawLayerLabels(o, &layer, 1, grapher.Window(), grapher, line.get());
    ASSERT_TRUE(labels);
    EXPECT_EQ(labels->Count(), 1);  // the layer asks for no shadow

    layer.LayerInfo()->SetTextShadow(true);
    labels = DrawLayerLabels(o, &layer, 1, grapher.Window(), grapher, line.get());
    ASSERT_TRUE(labels);
    ASSERT_EQ(labels->Count(), 2);
    TVyEntity *shadow = labels->Items(0);
    TVyEntity *label = labels->Items(1);
    EXPECT_EQ(shadow->FontTool()->Color, GlobalPreferences().ShadowColor);
    EXPECT_EQ(label->FontTool()->Color, 0x0000FFu);
    // The shadow's box is the label's box moved by the same 5 and -5.
    EXPECT_NEAR(shadow->Extent().X1 - label->Extent().X1, 5, 1e-6);
    EXPECT_NEAR(shadow->Extent().Y1 - label->Extent().Y1, -5, 1e-6);

    o.LabelTrueType = 0;  // fitted vector texts have no shadow
    labels = DrawLayerLabels(o, &layer, 1, grapher.Window(), grapher, line.get());
    ASSERT_TRUE(labels);
    ASSERT_EQ(labels->Count(), 1);
    EXPECT_EQ(labels->Items(0)->EntityID(), idFittedVectText);
    layer.LayerInfo()->SetTextShadow(false);
}

TEST_F(LayerLabels, NoLabelsWhenInactiveEmptyOrOutsideTheWindow)
{
    TSHPLayer layer(nullptr, base);
    layer.Open();
    auto line = Polyline({{200, 200}, {800, 200}});
    // An empty text compiles and the entry counts as active, yet no list comes back at all.
    TVyLayerOptions &empty = Entry(layer, "''");
    EXPECT_TRUE(empty.LabelsActive());
    EXPECT_FALSE(DrawLayerLabels(empty, &layer, 1, grapher.Window(), grapher, line.get()));

    TVyLayerOptions &o = Entry(layer, "'far'");
    // A window far from the line yields an empty list rather than null.
    auto labels =
        DrawLayerLabels(o, &layer, 1, TVyRect{5000, 5000, 6000, 6000}, grapher, line.get());
    ASSERT_TRUE(labels);
    EXPECT_EQ(labels->Count(), 0);

    // ShowTexts off or ShowLabels off each makes the entry inactive, and an inactive entry returns
    // null.
    GlobalPreferences().ShowTexts = false;
    EXPECT_FALSE(o.LabelsActive());
    EXPECT_FALSE(DrawLayerLabels(o, &layer, 1, grapher.Window(), grapher, line.get()));
    GlobalPreferences().ShowTexts = true;
    o.ShowLabels = 0;
    EXPECT_FALSE(o.LabelsActive());
    o.ShowLabels = 1;
    // Reading an entry frees its compiled expressions.
    TVyMemoryStream s;
    o.SaveToStream(s);
    s.SetPosition(0);
    // After the round trip the expression must be compiled again before the entry is active.
    o.LoadFromStream(s);
    EXPECT_FALSE(o.LabelCompiled);
    EXPECT_FALSE(o.LabelsActive());
    // A label text that does not compile is the language's error.
    o.LabelExpr = QStringLiteral("'a' +");
    // A bad expression throws EExpression from the expression language and leaves the entry
    // uncompiled.
    EXPECT_THROW(o.CompileLabelExpr(&layer), EExpression);
    EXPECT_FALSE(o.LabelCompiled);
}

// The municipalities drawn with their Korean names (the attribute table's
// CP949 text) as shadowed TrueType labels on their centres, the way the
// paint handlers draw them: the labels of an entity after the entity.
TEST_F(LayerLabels, KoreanNamesDrawnToGolden)
{
    ASSERT_TRUE(tabletest::LoadTableLibrary()) << VyDbfLibrary::Instance().LoadError();
    // The table and its code-page file are copied next to the shapes, and the default table class
    // is set, before the layer opens, so Open finds and reads the table.
    for (const char *ext : {".dbf", ".cpg"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(USTRAVI_FIXTURES_DIR "/korea/municipalities-5186") +
                                    QLatin1String(ext),
                                base + QLatin1String(ext)));
    SetDefaultTableClass(&TVyNATIVEDbfTable::Class());
    {
        TSHPLayer layer(nullptr, base);
        layer.Open();
        ASSERT_TRUE(layer.GetDBTable());
        layer.LayerInfo()->SetTextShadow(true);
        // "name" is a field of the copied table, whose CP949 text becomes each label.
        TVyLayerOptions &o = Entry(layer, "name");
        o.LabelFont.Name = QStringLiteral("Gulim");
        o.LabelFont.Color = 0x202020;
        o.LabelHeightInPoints = 1;
        o.LabelFont.Height = 9;
        GlobalPreferences().ShadowColor = 0x00E0FF;
        // Seoul and its surroundings.
        QImage picture(360, 300, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter canvas(&picture);
        TVyGrapher g(false);
        g.SetResolutionsFromDevice(picture);
        g.SetViewport(0, 0, picture.width(), picture.height());
        // The window spans 36000 by 30000 units over 360 by 300 pixels: 100 units a pixel on both
        // axes.
        g.SetWindow(180000, 216000, 535000, 565000);
        const TVyRect clip = g.Window();
        o.PrepareLabels(&layer, g);
        int drawn = 0;
        for (layer.First(); !layer.Eof(); layer.Next()) {
            const int32_t recno = layer.GetRecno();
            std::unique_ptr<TVyEntity> entity = layer.RecLoadEntity();
            // Entities outside the window are neither drawn nor labelled.
            if (!entity || !entity->IsVisible(clip)) continue;
            entity->BrushTool()->Pattern = 1;
            entity->BrushTool()->ForeColor = 0xE8F0E0;
            entity->Draw(g, canvas, clip, dmNormal, nullptr);
            std::unique_ptr<TVyEntityList> labels =
                DrawLayerLabels(o, &layer, recno, clip, g, entity.get());
            if (!labels) continue;
            for (int i = 0; i < labels->Count(); ++i)
                labels->Items(i)->Draw(g, canvas, clip, dmNormal, nullptr);
            drawn += labels->Count();
            // Puts the layer back on the record just labelled, so Next moves on from it.
            layer.SetRecno(recno);
        }
        o.FreeLabelResources();
        canvas.end();
        // More than 40 labels must reach the picture; the golden compare allows a tolerance of 12
        // per tile.
        EXPECT_GT(drawn, 40);
        TGoldenCheck check;
        check.AllowedPerTile = 12;
        ExpectMatchesGolden(picture, QStringLiteral("layer_labels_korean.png"), check);
    }
    // The shadow colour and the table class are globals; they are set to fixed values here so
    // later tests do not inherit this test's settings.
    GlobalPreferences().ShadowColor = 0xC0C0C0;
    SetDefaultTableClass(nullptr);
}

}  // namespace
