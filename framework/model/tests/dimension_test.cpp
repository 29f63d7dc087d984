// Dimension entities: layout of the generated entities for the three kinds,
// label text, records read and written byte for byte, handles and script
// text, and a drawn scene checked against a golden image and by probes.
//
// Regenerate the golden image after an intended change with
//   USTRAVI_UPDATE_GOLDEN=1 ./model_dimension_test
// and look at framework/model/tests/golden/dimensions.png before committing.

#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyDims.h"
#include "framework/model/entities/VyEntityRegistry.h"
#include "framework/model/entities/VyFittedVectorText.h"
#include "framework/model/system/VyStartup.h"
#include "framework/model/tests/support/VyGoldenImage.h"
#include "framework/model/tests/support/VyGuiTestApp.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <functional>

namespace {
struct TGuiApp {
    TGuiApp() { EnsureGuiTestApp(); }
};

class Dimension : public ::testing::Test {
protected:
    TGuiApp app;
    TVyFrameworkScope framework;
};

// As the interactive command makes them: both points at the origin (no
// layout yet), the style, then the points.
template <class T>
std::unique_ptr<T> Dim(TVyPoint a, TVyPoint b, double d, double t = 1, int decimals = 0)
{
    auto e = std::make_unique<T>(TVyPoint{0, 0}, TVyPoint{0, 0}, d);
    e->SetFontName(QStringLiteral("SIMPLEX"));
    e->SetTextHeight(t);
    e->SetDecimals(decimals);
    e->BeginUpdate();
    e->Points().PutPoint(0, a);
    e->Points().PutPoint(1, b);
    e->EndUpdate();
    return e;
}

TVyPoint Pt(const TVyDimension &d, int entity, int index)
{
    return d.Entities().Items(entity)->Points().GetPoint(index);
}

std::vector<TVyPoint> Pts(const TVyDimension &d, int entity)
{
    const TVyVector &v = d.Entities().Items(entity)->Points();
    std::vector<TVyPoint> out;
    for (int i = 0; i < v.Count(); ++i) out.push_back(v.GetPoint(i));
    return out;
}

const TVyFittedVectorText &LabelOf(const TVyDimension &d)
{
    return static_cast<const TVyFittedVectorText &>(*d.Entities().Items(TVyDimension::geLabel));
}

#define EXPECT_PT(p, x, y)                                                                         \
    do {                                                                                           \
        EXPECT_NEAR((p).X, (x), 1e-9);                                                             \
        EXPECT_NEAR((p).Y, (y), 1e-9);                                                             \
    } while (0)
}  // namespace

TEST_F(Dimension, HorizontalLayout)
{
    auto d = Dim<TVyDimHorizontal>({0, 0}, {10, 5}, 8);
    ASSERT_EQ(d->Entities().Count(), TVyDimension::geCount);
    const TVyFittedVectorText &label = LabelOf(*d);
    EXPECT_EQ(label.Text(), QStringLiteral("10"));
    EXPECT_GT(label.Width(), 0);
    const auto line = Pts(*d, TVyDimension::geLine);
    ASSERT_EQ(line.size(), 2u);
    EXPECT_PT(line[0], 0, 8);
    EXPECT_PT(line[1], 10, 8);
    EXPECT_PT(Pt(*d, TVyDimension::geExtensionA, 0), 0, 0);
    EXPECT_PT(Pt(*d, TVyDimension::geExtensionA, 1), 0, 8.5);
    EXPECT_PT(Pt(*d, TVyDimension::geExtensionB, 0), 10, 5);
    EXPECT_PT(Pt(*d, TVyDimension::geExtensionB, 1), 10, 8.5);
    // Label centred over X = 5 with its top at 9.25; the automatic marker
    // became that base point.
    const TVyPoint base = label.GetBasePoint();
    EXPECT_NEAR(base.X + label.Width() / 2, 5, 1e-9);
    EXPECT_NEAR(base.Y, 9.25, 1e-9);
    EXPECT_PT(d->GetLabelPoint(), base.X, base.Y);
    // Arrows point outwards from inside: tip at the end, base t further in.
    EXPECT_PT(Pt(*d, TVyDimension::geArrowA, 0), 0, 8);
    EXPECT_PT(Pt(*d, TVyDimension::geArrowA, 1), 1, 8.25);
    EXPECT_PT(Pt(*d, TVyDimension::geArrowB, 2), 9, 7.75);
    // The extent holds everything generated.
    EXPECT_LE(d->Extent().X1, 0);
    EXPECT_GE(d->Extent().X2, 10);
    EXPECT_NEAR(d->Extent().Y1, 0, 1e-9);
    EXPECT_NEAR(d->Extent().Y2, 9.25, 1e-9);
}

TEST_F(Dimension, NarrowMeasureMovesArrowsOutside)
{
    auto d = Dim<TVyDimHorizontal>({0, 0}, {2, 0}, 5);
    const auto line = Pts(*d, TVyDimension::geLine);
    EXPECT_PT(line[0], -2, 5);
    EXPECT_PT(line[1], 4, 5);
    // Arrow heads lie outside the measured ends and point inwards.
    EXPECT_PT(Pt(*d, TVyDimension::geArrowA, 0), 0, 5);
    EXPECT_PT(Pt(*d, TVyDimension::geArrowA, 1), -1, 5.25);
    EXPECT_PT(Pt(*d, TVyDimension::geArrowB, 1), 3, 5.25);
}

TEST_F(Dimension, PointNearTheLineGetsATick)
{
    auto d = Dim<TVyDimHorizontal>({0, 0}, {10, 7.5}, 8);
    EXPECT_PT(Pt(*d, TVyDimension::geExtensionB, 0), 10, 8.5);
    EXPECT_PT(Pt(*d, TVyDimension::geExtensionB, 1), 10, 7.5);
    // The other end is far from the line: a full extension line.
    EXPECT_PT(Pt(*d, TVyDimension::geExtensionA, 0), 0, 0);
}

TEST_F(Dimension, VerticalLayout)
{
    auto d = Dim<TVyDimVertical>({3, 10}, {0, 0}, 8);
    EXPECT_EQ(LabelOf(*d).Text(), QStringLiteral("10"));
    const auto line = Pts(*d, TVyDimension::geLine);
    // The label sits on the line, centred, and the line is cut around it.
    ASSERT_EQ(line.size(), 4u);
    EXPECT_PT(line[0], 8, 0);
    EXPECT_PT(line[3], 8, 10);
    const TVyFittedVectorText &label = LabelOf(*d);
    const double w = label.Width();
    EXPECT_NEAR(label.GetBasePoint().X, 8 - w / 2, 1e-9);
    EXPECT_NEAR(label.GetBasePoint().Y, 5.5, 1e-9);
    EXPECT_NEAR(line[1].Y, 4.5 - 0.2, 1e-9);
    EXPECT_NEAR(line[2].Y, 5.5 + 0.2, 1e-9);
    EXPECT_EQ(d->Entities().Items(TVyDimension::geLine)->Points().PartCount(), 2);
    // Extension lines run horizontally to half a text height past X = 8.
    EXPECT_PT(Pt(*d, TVyDimension::geExtensionA, 0), 0, 0);
    EXPECT_PT(Pt(*d, TVyDimension::geExtensionA, 1), 8.5, 0);
    EXPECT_PT(Pt(*d, TVyDimension::geExtensionB, 1), 8.5, 10);
    // Arrow at the lower end: tip (8, 0), base one text height up.
    EXPECT_PT(Pt(*d, TVyDimension::geArrowA, 1), 8.25, 1);
    EXPECT_NEAR(d->GetLinePosition(), 8, 0);
}

TEST_F(Dimension, ParallelLayout)
{
    // The first point lies right of the second: they are swapped.
    auto d = Dim<TVyDimParallel>({10, 0}, {0, 0}, 2);
    EXPECT_PT(d->GetFirstPoint(), 0, 0);
    EXPECT_PT(d->GetSecondPoint(), 10, 0);
    EXPECT_EQ(d->TextLineDistanceApart(), 2);
    const auto line = Pts(*d, TVyDimension::geLine);
    EXPECT_PT(line.front(), 0, 2);
    EXPECT_PT(line.back(), 10, 2);

    // A turned one: (0,0) to (6,8) is 10 long; the line lies 2 to the left.
    auto t = Dim<TVyDimParallel>({0, 0}, {6, 8}, 2, 1, 1);
    EXPECT_EQ(LabelOf(*t).Text(), QStringLiteral("10.0"));
    const auto tl = Pts(*t, TVyDimension::geLine);
    EXPECT_PT(tl.front(), -1.6, 1.2);
    EXPECT_PT(tl.back(), 6 - 1.6, 8 + 1.2);
    // Extension line from the first point past the line by half a height.
    EXPECT_PT(Pt(*t, TVyDimension::geExtensionA, 1), -0.8 * 2.5, 0.6 * 2.5);
}

TEST_F(Dimension, LabelTextHeightAndDecimals)
{
    struct TCase {
        double x2;
        int decimals;
        double height;
        const char *text;
    } cases[] = {
        {10, 0, 1, "10"},       {1234.5, 2, 1, "1,234.50"},
        {2.125, 1, 0.5, "2.1"}, {1e6, 0, 3, "1,000,000"},
        {7, -3, 1, "7"},
    };
    for (const TCase &c : cases) {
        auto d = Dim<TVyDimHorizontal>({0, 0}, {c.x2, 0}, 10, c.height, c.decimals);
        const TVyFittedVectorText &label = LabelOf(*d);
        EXPECT_EQ(label.Text(), QString::fromLatin1(c.text)) << c.x2;
        EXPECT_EQ(label.Height(), c.height);
        // Every size is a multiple of the text height: the label rests
        // 1.25 heights above the line.
        EXPECT_NEAR(label.GetBasePoint().Y, 10 + 1.25 * c.height, 1e-9);
    }
}

TEST_F(Dimension, EqualPointsKeepTheOrigin)
{
    auto d = Dim<TVyDimHorizontal>({3, 3}, {3, 3}, 8);
    EXPECT_EQ(LabelOf(*d).Text(), QStringLiteral("W"));
    for (int i = 0; i < TVyDimension::geLabel; ++i)
        for (const TVyPoint &p : Pts(*d, i)) EXPECT_PT(p, 0, 0);
}

TEST_F(Dimension, LabelStaysWhereTheFirstLayoutPutIt)
{
    auto d = Dim<TVyDimHorizontal>({0, 0}, {10, 0}, 4);
    const TVyPoint placed = d->GetLabelPoint();
    d->SetSecondPoint({30, 0});
    EXPECT_PT(d->GetLabelPoint(), placed.X, placed.Y);
    EXPECT_EQ(LabelOf(*d).Text(), QStringLiteral("30"));
}

TEST_F(Dimension, LeaderTowardsALabelOffTheLine)
{
    auto d = Dim<TVyDimHorizontal>({0, 0}, {10, 0}, 4);
    d->SetLabelPoint({20, 12});
    const TVyPoint a = Pt(*d, TVyDimension::geLeader, 0), b = Pt(*d, TVyDimension::geLeader, 1);
    EXPECT_PT(a, 5, 4);
    // It ends on the grown frame: 0.2 below the label's bottom edge or
    // 0.2 left of its left edge.
    EXPECT_TRUE(std::fabs(b.Y - (12 - 1 - 0.2)) < 1e-9 || std::fabs(b.X - (20 - 0.2)) < 1e-9)
        << b.X << "," << b.Y;
    // A label moved over the middle of the line leaves no stale leader.
    d->SetLabelPoint({4.5, 4.3});
    const TVyPoint c = Pt(*d, TVyDimension::geLeader, 0), e = Pt(*d, TVyDimension::geLeader, 1);
    EXPECT_PT(c, 5, 4);
    EXPECT_PT(e, 5, 4);
}

TEST_F(Dimension, RecordsRoundTripByteForByte)
{
    std::vector<std::function<std::unique_ptr<TVyDimension>()>> makers = {
        [] {
            return Dim<TVyDimHorizontal>({1.5, 2}, {11, 7}, 9, 1.5, 2);
        },
        [] {
            return Dim<TVyDimVertical>({0, 0}, {3, 10}, -4, 0.75, 1);
        },
        [] {
            return Dim<TVyDimParallel>({0, 0}, {6, 8}, -3, 2, 3);
        },
    };
    for (auto &make : makers) {
        std::unique_ptr<TVyDimension> d = make();
        d->SetID(77);
        d->SetRecordText(QString::fromUtf8("제방 치수"));
        d->PenTool()->Color = 0x00123456;
        d->PenTool()->Width = 0.5;
        TVyMemoryStream first;
        d->SaveToStream(first);
        // Common record + [offset] + font name + pen (14) + height + decimals.
        const int kindBytes = d->EntityID() == idDimParallel ? 8 : 0;
        TVyMemoryStream common;
        d->TVyEntity::SaveToStream(common);
        EXPECT_EQ(first.Size(), common.Size() + kindBytes + 4 + 7 + 14 + 8 + 4);
        EXPECT_EQ(d->StorageSize(), 7);
        first.SetPosition(0);
        std::unique_ptr<TVyEntity> again = ReadEntityRecord(d->EntityID(), first);
        EXPECT_EQ(first.Position(), first.Size());
        TVyMemoryStream second;
        again->SaveToStream(second);
        EXPECT_EQ(first.ToByteArray(), second.ToByteArray()) << int(d->EntityID());
        auto *read = dynamic_cast<TVyDimension *>(again.get());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->Entities().Count(), TVyDimension::geCount);
        EXPECT_EQ(read->FontName(), QStringLiteral("SIMPLEX"));
        EXPECT_EQ(read->NumDecimals(), d->NumDecimals());
        EXPECT_EQ(read->Extent().X1, d->Extent().X1);
        EXPECT_EQ(read->Extent().Y2, d->Extent().Y2);
        EXPECT_EQ(read->Points().Count(), 4);
        EXPECT_FALSE(read->Points().CanGrow);
    }
}

TEST_F(Dimension, EveryTruncatedRecordIsRefused)
{
    for (TVyEntityID kind : {idDimHorizontal, idDimVertical, idDimParallel}) {
        std::unique_ptr<TVyEntity> d = CreateEntityOfKind(kind);
        d->Points().CanGrow = true;
        d->BeginUpdate();
        for (const TVyPoint &p :
             {TVyPoint{0, 0}, TVyPoint{6, 8}, TVyPoint{1e100, 1e100}, TVyPoint{2, 2}})
            d->Points().AddPoint(p);
        d->EndUpdate();
        TVyMemoryStream s;
        d->SaveToStream(s);
        const QByteArray full = s.ToByteArray();
        for (int n = 0; n < full.size(); ++n) {
            TVyMemoryStream cut(full.constData(), n);
            EXPECT_ANY_THROW(ReadEntityRecord(kind, cut)) << int(kind) << " cut at " << n;
        }
    }
}

TEST_F(Dimension, HandlesMoveTheirPoints)
{
    auto h = Dim<TVyDimHorizontal>({0, 0}, {10, 5}, 8);
    auto v = h->GetControlPoints(nullptr);
    ASSERT_EQ(v->Count(), 5);
    EXPECT_PT(v->GetPoint(0), 0, 8);
    EXPECT_PT(v->GetPoint(2), 10, 8);
    h->UpdateControlPoint(0, {3, 12}, nullptr);
    EXPECT_EQ(h->GetLinePosition(), 12);
    EXPECT_PT(Pt(*h, TVyDimension::geLine, 0), 0, 12);
    h->UpdateControlPoint(3, {20, 5}, nullptr);
    EXPECT_EQ(LabelOf(*h).Text(), QStringLiteral("20"));

    auto p = Dim<TVyDimParallel>({0, 0}, {0, 10}, 2);
    // Pointing up: left of the direction is -X.
    auto pv = p->GetControlPoints(nullptr);
    EXPECT_PT(pv->GetPoint(1), -2, 0);
    EXPECT_PT(pv->GetPoint(3), -2, 10);
    p->UpdateControlPoint(1, {-5, 3}, nullptr);
    EXPECT_NEAR(p->TextLineDistanceApart(), 5, 1e-9);
    EXPECT_NEAR(Pt(*p, TVyDimension::geLine, 0).X, -5, 1e-9);
}

TEST_F(Dimension, ScriptTexts)
{
    auto h = Dim<TVyDimHorizontal>({0, 0}, {10, 5}, 8);
    EXPECT_EQ(h->AsString(), QStringLiteral("DimHorizontal (0.00,0.00),(10.00,5.00),8.00"));
    auto v = Dim<TVyDimVertical>({1, 2}, {3, 4}, -1.5);
    EXPECT_EQ(v->AsString(), QStringLiteral("DimVertical (1.00,2.00),(3.00,4.00),-1.50"));
    auto p = Dim<TVyDimParallel>({0, 0}, {6, 8}, 2);
    EXPECT_EQ(p->AsString(), QStringLiteral("DimParallel (0.00,0.00),(6.00,8.00),2.00"));
    TVyDimHorizontal fresh({0, 0}, {0, 0}, 0);
    const QStringList lines = fresh.AttribsAsString().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Pen 1,$"))) << lines[0].toStdString();
    EXPECT_EQ(lines[0].split(QLatin1Char(',')).size(), 4);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("False")) ||
                lines[0].endsWith(QStringLiteral("True")));
    EXPECT_EQ(lines[1], QStringLiteral("VectorFont \"%1\"").arg(fresh.FontName()));
}

TEST_F(Dimension, PendingMoveDrawsAndShowsInTheExtent)
{
    auto d = Dim<TVyDimHorizontal>({0, 0}, {10, 5}, 8);
    const TVyRect before = d->Extent();
    d->Translate(100, 0);
    EXPECT_NEAR(d->Extent().X1, before.X1 + 100, 1e-9);
    // The stored points stay; the generated entities keep no matrix.
    EXPECT_PT(d->GetFirstPoint(), 0, 0);
    QImage image(50, 50, QImage::Format_RGB32);
    QPainter canvas(&image);
    TVyGrapher g(false);
    g.SetViewport(0, 0, 50, 50);
    g.SetWindow(0, 200, 0, 200);
    d->Draw(g, canvas, g.Window(), dmNormal, nullptr);
    canvas.end();
    for (int i = 0; i < d->Entities().Count(); ++i)
        EXPECT_FALSE(d->Entities().Items(i)->HasTransform());
}

// ---------------------------------------------------------------- drawing

namespace {
constexpr int kW = 400, kH = 300;
// World 0..80 x 0..60.
QPoint At(double x, double y)
{
    return {int(std::lround(x / 80 * kW)), int(std::lround((60 - y) / 60 * kH))};
}

QImage RenderScene()
{
    QImage image(kW, kH, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    QPainter canvas(&image);
    TVyGrapher g(false);
    g.SetViewport(0, 0, kW, kH);
    g.SetWindow(0, 80, 0, 60);
    const TVyRect clip = g.Window();
    auto h = Dim<TVyDimHorizontal>({5, 35}, {35, 45}, 52, 3, 0);
    h->PenTool()->Color = 0x00C00000;  // blue
    auto v = Dim<TVyDimVertical>({45, 5}, {55, 45}, 70, 2.5, 1);
    v->PenTool()->Color = 0x000000C0;  // red
    auto p = Dim<TVyDimParallel>({5, 5}, {35, 25}, 6, 2, 2);
    p->PenTool()->Color = 0x00008000;  // green
    // Changing the pen reaches the generated entities when they are rebuilt
    // from a record.
    for (TVyDimension *d :
         {static_cast<TVyDimension *>(h.get()), static_cast<TVyDimension *>(v.get()),
          static_cast<TVyDimension *>(p.get())}) {
        TVyMemoryStream s;
        d->SaveToStream(s);
        s.SetPosition(0);
        d->LoadFromStream(s);
        d->Draw(g, canvas, clip, dmNormal, nullptr);
    }
    canvas.end();
    return image;
}

int Ink(const QImage &image, const QRect &r, QRgb colour)
{
    int n = 0;
    for (int y = std::max(0, r.top()); y <= std::min(image.height() - 1, r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(image.width() - 1, r.right()); ++x)
            n += NearRgb(image.pixel(x, y), colour, 60);
    return n;
}
}  // namespace

TEST_F(Dimension, SceneMatchesGolden)
{
    const QRgb blue = qRgb(0, 0, 0xC0), red = qRgb(0xC0, 0, 0), green = qRgb(0, 0x80, 0);
    TGoldenCheck check;
    check.Probes = {
        {"horizontal line", At(20, 52), blue, 1, 60},
        {"horizontal extension at the first point", At(5, 45), blue, 1, 60},
        {"vertical line below the label", At(70, 15), red, 1, 60},
        {"vertical extension at the upper point", At(62, 45), red, 1, 60},
        {"parallel line", At(12.5 - 6 * 0.5547, 10 + 6 * 0.8321), green, 1, 60},
    };
    ExpectMatchesGolden(RenderScene(), QStringLiteral("dimensions.png"), check);
}

TEST_F(Dimension, SceneProbes)
{
    const QImage image = RenderScene();
    const QRgb blue = qRgb(0, 0, 0xC0), red = qRgb(0xC0, 0, 0);
    // The horizontal label "30" sits centred over X = 20 above the line.
    EXPECT_GT(Ink(image, QRect(At(17, 56), At(23, 53)), blue), 0);
    EXPECT_EQ(Ink(image, QRect(At(8, 58), At(14, 54)), blue), 0);
    // Arrow heads are filled.
    EXPECT_GT(Ink(image, QRect(At(5.5, 52.5), At(7, 51.5)), blue), 4);
    // The vertical line is cut around its label "40.0": no line under it.
    EXPECT_GT(Ink(image, QRect(At(66, 26.5), At(74, 23.5)), red), 0);
    EXPECT_GT(Ink(image, QRect(At(69.9, 10.5), At(70.1, 10)), red), 0);
}
