// The page scale bar: its labels for metres, kilometres, trailing zeros and
// maps in degrees; printed to PDF beside its map frame at 1 inch = 500 m,
// the bar of two 1-inch segments and a 1 km line of the map both measure
// 1 km / scale on the paper (pixel probes with poppler); a sheet without a
// map frame leaves the picture alone; the "Configure Scalebar" dialog is
// driven by clicks and keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>

#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/map/VyBaseMapInfo.h"
#include "framework/model/pictures/VyCustomPicture.h"
#include "framework/ui/controls/VyFlatComboBox.h"
#include "framework/ui/controls/VyNumEd.h"
#include "framework/ui/layout/VyConfigScalebarForm.h"
#include "framework/ui/tests/support/VyLayoutTestScene.h"
#include "framework/ui/tests/support/VyPdfProbe.h"
#include "framework/ui/tests/support/VyWidgetTestApp.h"
#include "framework/view/layout/VyPreviewBox.h"
#include "framework/view/layout/VyPreviewScalebar.h"

namespace {

// A sheet on A4 paper with a 4 x 4 inch frame at (1, -1) showing a map at
// 1 inch = 500 m (so 1 km is 2 inches on the paper), a black 1 km line of
// the map 10 m thick, and a scale bar frame at (1, -6)-(5, -6.8).
struct BarScene {
    TVyLayoutTestMap map;
    TVyPreviewBox box;
    TVyPreviewScalebar bar;
    QTemporaryDir dir;
    BarScene(bool withFrame = true)
    {
        map.Add({0, 1000, 1000, 1010}, 0x000000);
        map.Add({0, 0, 2000, 10}, 0x808080);
        map.UpdateExtension();
        VySetUpSheet(box, map.Map(), dir.path());
        if (withFrame) box.AddMapPreview(0, false, 1, -1, 4, 4, 1, 500, 0, 2000);
        TVyCustomPicture picture({1, -6}, {5, -6.8});
        Page().AddEntity(&picture);
        box.PageMap().OnBeforePaintEntity =
            [this](void *, TVyBaseLayer *, int32_t, TVyEntity *entity, TVyGrapher &grapher,
                   QPainter &, const TVyRect &, TVyDrawMode, bool &, TVyEntityList *&,
                   bool &) { VyPaintScalebarPicture(box, bar, entity, grapher); };
    }
    TVyBaseLayer &Page() { return *box.PageMap().Layers()->Items(0); }
    // A screen grapher of exactly 100 pixels per inch over the sheet.
    std::unique_ptr<TVyGrapher> Grapher()
    {
        auto g = std::make_unique<TVyGrapher>();
        g->SetViewport(0, 0, 827, 1169);
        g->SetWindow(0, 8.27, -11.69, 0);
        return g;
    }
    TVyScalebarLayout Measure()
    {
        TVyCustomPicture picture({1, -6}, {5, -6.8});
        std::unique_ptr<TVyGrapher> g = Grapher();
        return VyMeasureScalebar(box, bar, &picture, *g);
    }
};

QStringList Labels(const TVyPreviewScalebar &bar, const TVyScalebarLayout &m)
{
    QStringList out;
    for (int k = 0; k <= bar.IntervalNumber; ++k)
        out << bar.LabelText(m.Factor * k * m.SegmentLength);
    out.last() += " " + m.UnitsText;
    return out;
}

// The first and last column of the longest dark run along row y.
std::pair<int, int> DarkRun(const QImage &page, int y)
{
    std::pair<int, int> best{-1, -2}, run{-1, -2};
    for (int x = 0; x < page.width(); ++x) {
        if (qGray(page.pixel(x, y)) < 80) {
            if (run.first < 0) run.first = x;
            run.second = x;
            if (run.second - run.first > best.second - best.first) best = run;
        } else {
            run = {-1, -2};
        }
    }
    return best;
}

}  // namespace

TEST(PageScalebar, LabelsFollowTheUnitsDecimalsAndTrailingZeros)
{
    BarScene s;
    struct Case {
        const char *what;
        uint8_t units;
        int decimals;
        bool trailing;
        TVyCoordsUnits mapUnits;
        QStringList labels;
    };
    const Case cases[] = {
        {"metres", cum, 0, false, cum, {"0", "500", "1000 m"}},
        {"kilometres", cukm, 1, false, cum, {"0", "0.5", "1 km"}},
        {"trailing zeros", cukm, 2, true, cum, {"0.00", "0.50", "1.00 km"}},
        {"degrees", cukm, 0, false, cudeg, {"0", "500", "1000 deg"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        s.bar.Units = c.units;
        s.bar.NumDecimals = c.decimals;
        s.bar.ShowTrailingZeros = c.trailing;
        s.map.Map().MapInfo()->SetCoordsUnits(c.mapUnits);
        const TVyScalebarLayout m = s.Measure();
        ASSERT_TRUE(m.Valid);
        EXPECT_EQ(m.Segment, 100);
        EXPECT_EQ(m.BarHeight, 13);  // 0.125 in
        EXPECT_EQ(Labels(s.bar, m), c.labels);
    }
}

TEST(PageScalebar, WithoutAMapFrameThePictureIsLeftAlone)
{
    BarScene s(false);
    TVyCustomPicture picture({1, -6}, {5, -6.8});
    std::unique_ptr<TVyGrapher> g = s.Grapher();
    VyPaintScalebarPicture(s.box, s.bar, &picture, *g);
    EXPECT_EQ(picture.Picture(), nullptr);
    EXPECT_FALSE(s.Measure().Valid);
}

// A picture frame far larger than any sheet (a damaged record) gets no
// bar of gigabytes: it is left alone.
TEST(PageScalebar, HugePictureFrameIsLeftAlone)
{
    BarScene s;
    TVyCustomPicture huge({0, 0}, {1000, -1000});
    std::unique_ptr<TVyGrapher> g = s.Grapher();
    VyPaintScalebarPicture(s.box, s.bar, &huge, *g);
    EXPECT_EQ(huge.Picture(), nullptr);
    EXPECT_TRUE(s.bar.Picture.isNull());
}

TEST(PageScalebar, PrintedBarAndTheMapsKilometreMeasureOneKilometreOverTheScale)
{
    BarScene s;
    s.bar.Appearance = 1;
    s.bar.MajorBrush = QBrush(Qt::black);
    s.bar.MinorBrush = QBrush(Qt::black);
    s.bar.LinesPen = QPen(Qt::black, 1);
    const QString pdf = s.dir.filePath("bar.pdf");
    std::unique_ptr<QPrinter> p = VyPdfPrinter(pdf, 8.27, 11.69);
    s.box.Print(*p);
    constexpr int dpi = 254;  // 0.1 mm per pixel
    const QImage page = PdfPageImage(pdf, 0, dpi);
    ASSERT_FALSE(page.isNull());
    VySaveLayoutShot(page.copy(0, 0, page.width(), 7 * dpi).scaled(page.width() / 3, 7 * dpi / 3),
                     "page_scalebar_print.png");
    const double kmOnPaperMm = 1000.0 / 500.0 * 25.4;  // 1 km at 1 inch = 500 m
    // The map's line: y = 1005 m lies 1 + (2000 - 1005) / 500 inches down.
    const auto line = DarkRun(page, int(std::lround((1 + 995.0 / 500) * dpi)));
    EXPECT_NEAR((line.second - line.first + 1) * 0.1, kmOnPaperMm, 0.5);
    EXPECT_NEAR(line.first * 0.1, 25.4, 0.5);  // starts at the frame's left edge
    // The bar: two segments of one inch make 1000 m, below its labels.
    s.bar.Units = cum;
    std::unique_ptr<TVyGrapher> g = s.Grapher();
    TVyCustomPicture probe({1, -6}, {5, -6.8});
    EXPECT_EQ(Labels(s.bar, VyMeasureScalebar(s.box, s.bar, &probe, *g)).last(), "1000 m");
    const double labelInches = 0.125 + 2.0 / 1200;
    const auto bar = DarkRun(page, int(std::lround((6 + labelInches + 0.06) * dpi)));
    ASSERT_GT(bar.second, bar.first);
    EXPECT_NEAR((bar.second - bar.first + 1) * 0.1, kmOnPaperMm, 0.5);
}

TEST(PageScalebar, ConfigureDialogWritesTheFieldsOnOkAndNothingOnCancel)
{
    TVyPreviewScalebar bar;
    TfrmConfigSB dialog;
    dialog.ChooseFont = [](QFont &font) {
        font.setFamily("NanumMyeongjo");
        return true;
    };
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        EXPECT_EQ(dialog.windowTitle(), "Configure Scalebar");
        EXPECT_EQ(dialog.cboApp->currentIndex(), 1);
        EXPECT_EQ(dialog.cboUnits->count(), 22);
        // Appearance "Ruler" by keys.
        dialog.cboApp->setFocus();
        QTest::keyClick(dialog.cboApp, Qt::Key_Down);
        // Interval number 3 and bar height typed.
        dialog.VyNumEd1->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(dialog.VyNumEd1, "3");
        dialog.VyNumEd4->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(dialog.VyNumEd4, "2");
        // Units: kilometres, the second row.
        dialog.cboUnits->setFocus();
        QTest::keyClick(dialog.cboUnits, Qt::Key_Down);
        QTest::mouseClick(dialog.CheckBox1, Qt::LeftButton);
        QTest::mouseClick(dialog.btnFont, Qt::LeftButton);
        EXPECT_EQ(dialog.Label16->text(), "NanumMyeongjo");
        VySaveLayoutShot(dialog.grab().toImage(), "config_scalebar.png");
        QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.Enter(bar), QDialog::Accepted);
    EXPECT_EQ(bar.Appearance, 2);
    EXPECT_EQ(bar.IntervalNumber, 3);
    EXPECT_EQ(bar.NumDecimals, 2);
    EXPECT_EQ(bar.Units, cukm);
    EXPECT_TRUE(bar.ShowTrailingZeros);
    EXPECT_EQ(bar.Font.family(), "NanumMyeongjo");
    EXPECT_DOUBLE_EQ(bar.IntervalLength, 1.0);
    EXPECT_DOUBLE_EQ(bar.BarHeight, 0.125);

    // Cancel leaves every field as it was.
    TfrmConfigSB again;
    QTimer::singleShot(0, &again, [&] {
        again.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&again));
        again.VyNumEd1->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(again.VyNumEd1, "7");
        QTest::mouseClick(again.CheckBox1, Qt::LeftButton);
        QTest::mouseClick(again.CancelBtn, Qt::LeftButton);
    });
    EXPECT_EQ(again.Enter(bar), QDialog::Rejected);
    EXPECT_EQ(bar.IntervalNumber, 3);
    EXPECT_TRUE(bar.ShowTrailingZeros);
}
