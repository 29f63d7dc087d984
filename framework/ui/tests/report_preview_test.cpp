// The report preview window driven with real keys and mouse clicks
// (offscreen, and under Xvfb as ui_report_preview_xvfb); pictures go to
// <build>/ui-screenshots/. Also the golden pictures of each band kind,
// painted by the one page painter that the preview, printer and PDF share.
#include "framework/model/system/VyDialogs.h"
#include "framework/ui/reports/VyReportDocument.h"
#include "framework/ui/reports/VyReportPreview.h"
#include "support/VyPdfProbe.h"
#include "support/VyWidgetTestApp.h"
#include "framework/model/tests/support/VyGoldenImage.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A fixed print time, so the documents built here stamp the same value on every run and pictures
// and text stay comparable.
const QDateTime kPrintedAt(QDate(2026, 3, 5), QTime(14, 7, 9));

// The 75 detail rows of 8 mm, under a 20 mm page header and over an 8 mm footer, make the three
// pages that the paging checks expect ("1 / 3").
std::shared_ptr<const TVyReportDocument> ThreePages()
{
    TVyReportForm f;
    f.Caption = QStringLiteral("하천현황대장 미리보기");
    auto &head = f.AddBand(TVyBandKind::PageHeader, 20);
    head.Text(0, 0, 190, 12, QStringLiteral("하 천 현 황 대 장 조 서")).Size(18).Bold().Centred();
    head.Line(0, 18, 190, 18).Pen(0.5);
    auto &row = f.AddBand(TVyBandKind::Detail, 8);
    row.Grid(0, 0, 190, 8, {60, 120}, {});
    row.Field(2, 0, 56, 8, QStringLiteral("NAME"));
    row.Field(62, 0, 56, 8, QStringLiteral("DIST"), QStringLiteral("#,##0.00")).RightAligned();
    f.AddBand(TVyBandKind::PageFooter, 8)
        .Text(0, 0, 190, 8, QStringLiteral("[PAGE] / [PAGES]"))
        .Centred();
    auto rows = std::make_shared<TVyReportTable>(
        QStringList{QStringLiteral("NAME"), QStringLiteral("DIST")});
    // DIST is i * 123.4, written through the #,##0.00 mask, so row 75 prints 9,255.00.
    for (int i = 1; i <= 75; ++i) rows->AddRow({QStringLiteral("제방 %1").arg(i), i * 123.4});
    return std::make_shared<TVyReportDocument>(
        TVyReportDocument::Build(f, rows.get(), nullptr, kPrintedAt));
}

// Saves the widget's picture under the build directory. The Qt platform name goes into the file
// name so that offscreen and Xvfb runs keep separate pictures, and the name reads "default" when
// QT_QPA_PLATFORM is unset.
void Screenshot(QWidget &w, const char *name)
{
    const QString dir = QStringLiteral(USTRAVI_BINARY_DIR "/ui-screenshots");
    QDir().mkpath(dir);
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM", "default");
    GrabWidget(w).save(dir + "/" + name + "_" + platform + ".png");
}

// Finds a tool button by its object name. If none is found, it records a failure naming the button
// and returns null.
QToolButton *Button(QWidget &w, const char *name)
{
    auto *b = w.findChild<QToolButton *>(QString::fromLatin1(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
}

// Counts pixels whose grey level is below 100 on the 0 to 255 scale, so black text and lines count
// and white or light paper does not.
int DarkPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) < 100;
    return n;
}

TEST(ReportPreview, KeysAndButtonsTurnPagesAndZoom)
{
    TVyReportPreview preview(ThreePages());
    preview.resize(800, 900);
    preview.show();
    // Key and mouse events are sent only after the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    auto *label = preview.findChild<QLabel *>(QStringLiteral("lblPage"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("1 / 3"));
    EXPECT_FALSE(Button(preview, "btnPrior")->isEnabled());
    Screenshot(preview, "report_preview_page1");

    // Page() counts from zero while the label counts from one: after one PageDown, Page() is 1 and
    // the label would read "2 / 3".
    QTest::keyClick(&preview, Qt::Key_PageDown);
    EXPECT_EQ(preview.Page(), 1);
    QTest::mouseClick(Button(preview, "btnNext"), Qt::LeftButton);
    EXPECT_EQ(preview.Page(), 2);
    EXPECT_EQ(label->text(), QStringLiteral("3 / 3"));
    EXPECT_FALSE(Button(preview, "btnNext")->isEnabled());
    QTest::keyClick(&preview, Qt::Key_PageDown);  // stays on the last page
    EXPECT_EQ(preview.Page(), 2);
    QTest::keyClick(&preview, Qt::Key_Home);
    EXPECT_EQ(preview.Page(), 0);
    QTest::keyClick(&preview, Qt::Key_End);
    EXPECT_EQ(preview.Page(), 2);
    QTest::mouseClick(Button(preview, "btnPrior"), Qt::LeftButton);
    EXPECT_EQ(preview.Page(), 1);

    // Fit width: the paper fills the viewport's width; fit page: the whole
    // paper shows; zoom steps by a quarter.
    auto *area = preview.findChild<QScrollArea *>(QStringLiteral("PageArea"));
    ASSERT_NE(area, nullptr);
    // The preview opens fitted to the width.
    EXPECT_EQ(preview.Fit(), TVyReportPreview::TFit::Width);
    EXPECT_LE(area->widget()->width(), area->viewport()->width());
    EXPECT_GT(area->widget()->width(), area->viewport()->width() - 40);
    QTest::mouseClick(Button(preview, "btnFitPage"), Qt::LeftButton);
    EXPECT_EQ(preview.Fit(), TVyReportPreview::TFit::Page);
    EXPECT_LE(area->widget()->height(), area->viewport()->height());
    EXPECT_LE(area->widget()->width(), area->viewport()->width());
    Screenshot(preview, "report_preview_fitpage");
    // Zoom in multiplies by 1.25 and the minus key divides by it, so one step each way returns to
    // the fitted zoom; for example 0.8 goes to 1.0 and back to 0.8, within 1e-9.
    const double fitted = preview.Zoom();
    QTest::mouseClick(Button(preview, "btnZoomIn"), Qt::LeftButton);
    EXPECT_NEAR(preview.Zoom(), fitted * 1.25, 1e-9);
    QTest::keyClick(&preview, Qt::Key_Minus);
    EXPECT_NEAR(preview.Zoom(), fitted, 1e-9);
    // At 100 % and 96 logical dpi, A4's 210 mm is 210 * 96 / 25.4, about 793.7 pixels. The page
    // widget is 24 pixels wider than the paper, and the check below allows 2 pixels of rounding.
    QTest::mouseClick(Button(preview, "btnZoom100"), Qt::LeftButton);
    EXPECT_EQ(preview.Zoom(), 1.0);
    // At 100 % A4 is 210 mm wide at the screen's resolution.
    EXPECT_NEAR(area->widget()->width() - 24, 210 * area->widget()->logicalDpiX() / 25.4, 2);

    // The page shows its text: the page view is not blank.
    EXPECT_GT(DarkPixels(area->widget()->grab().toImage()), 500);
    // The preview is an object on the stack, so the close button only hides it here; it is
    // destroyed when the test returns.
    QTest::mouseClick(Button(preview, "btnClose"), Qt::LeftButton);
    EXPECT_FALSE(preview.isVisible());
}

// Runs only where no printer is listed. Pressing Print then asks whether to write a PDF; the
// recording dialogs answer Yes with a file name the first time and No the second time.
TEST(ReportPreview, PrintWithoutPrinterOffersPdf)
{
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("대장.pdf"));
    TVyRecordingDialogs dialogs;
    dialogs.Answers.push_back(IDYES);
    dialogs.FileNames.push_back(file);
    // For the rest of the test the scope sends the preview's message and file dialogs to the
    // recording object, which answers from its queues.
    TVyDialogsScope scope(dialogs);
    TVyReportPreview preview(ThreePages());
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    QTest::mouseClick(Button(preview, "btnPrint"), Qt::LeftButton);
    // Exactly one question is shown. The three pages read back from the file show that the whole
    // document was written.
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_TRUE(dialogs.Shown[0].Text.contains(QStringLiteral("PDF")));
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(PdfPagesText(file).size(), 3);

    // Declining writes nothing.
    const QString other = dir.filePath(QStringLiteral("no.pdf"));
    // A file name is queued even with No, so that if a file dialog were reached despite the
    // answer, the file would appear and the check below would catch it.
    dialogs.Answers.push_back(IDNO);
    dialogs.FileNames.push_back(other);
    QTest::mouseClick(Button(preview, "btnPrint"), Qt::LeftButton);
    EXPECT_FALSE(QFileInfo::exists(other));
}

// Save as PDF asks only for a file name, so no answer is queued.
TEST(ReportPreview, SaveAsPdfWritesEveryPage)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.pdf"));
    TVyRecordingDialogs dialogs;
    dialogs.FileNames.push_back(file);
    TVyDialogsScope scope(dialogs);
    TVyReportPreview preview(ThreePages());
    preview.show();
    QTest::mouseClick(Button(preview, "btnSavePdf"), Qt::LeftButton);
    // The file dialog offers PDF files under the form's caption.
    ASSERT_EQ(dialogs.Filters.size(), 1u);
    EXPECT_EQ(dialogs.Filters[0], QStringLiteral("PDF (*.pdf)|*.pdf"));
    // The first entry in Folders holds the name proposed in the dialog: the form's caption plus
    // ".pdf".
    EXPECT_EQ(QFileInfo(dialogs.Folders[0]).fileName(),
              QStringLiteral("하천현황대장 미리보기.pdf"));
    const QStringList pages = PdfPagesText(file);
    ASSERT_EQ(pages.size(), 3);
    // The last of the 75 rows lands on the third page.
    EXPECT_TRUE(pages[2].contains(QStringLiteral("제방 75")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("3/3")));  // evenly spaced: read without blanks
}

// One small page per band kind: the band holds a frame, a thin diagonal,
// a filled box and a label; probes check the thin features.
struct TBandCase {
    TVyBandKind Kind;
    // Names the golden file report_band_<Name>.png and gives each instance's test name suffix, so
    // it may hold only letters, digits and underscores.
    const char *Name;
};

// Each instance paints one band kind from the list at the end of the file.
class BandGolden : public ::testing::TestWithParam<TBandCase> {};

TEST_P(BandGolden, PaintsLikeItsGolden)
{
    const TBandCase c = GetParam();
    TVyReportForm f;
    // A6 is 105 x 148 mm, so with 10 mm margins the printable width is 85 mm, the same width as
    // the band's frame.
    f.Page.Size = QPageSize::A6;
    f.Page.MarginsMm = {10, 10, 10, 10};
    // Overlay items are placed from the paper's corner, while other bands' items are placed from
    // the margin (see the renderer tests). The overlay's items are therefore shifted by the 10 mm
    // margins to land where a band at the top would.
    TVyReportBand &band = c.Kind == TVyBandKind::Overlay ? f.Overlay : f.AddBand(c.Kind, 30);
    const double top = c.Kind == TVyBandKind::Overlay ? 10 : 0;
    const double left = c.Kind == TVyBandKind::Overlay ? 10 : 0;
    band.Frame(left, top, 85, 30).Pen(0.3);
    band.Line(left + 2, top + 2, left + 40, top + 28).Pen(0.2);
    band.Box(left + 60, top + 5, 20, 10, QColor(200, 40, 40));
    band.Text(left + 45, top + 18, 38, 8, QString::fromLatin1(c.Name)).Size(8);
    // Group bands need a group column, and K is the only column in both tables.
    if (c.Kind == TVyBandKind::GroupHeader || c.Kind == TVyBandKind::GroupFooter)
        band.GroupColumn = QStringLiteral("K");
    // One master row and one linked detail row give every band kind, sub-detail and group bands
    // included, a row to print for.
    TVyReportTable master({QStringLiteral("K")});
    master.AddRow({QStringLiteral("1")});
    TVyReportTable detail({QStringLiteral("K")});
    detail.AddRow({QStringLiteral("1")});
    const TVyReportDocument doc = TVyReportDocument::Build(f, &master, &detail, kPrintedAt);
    // Each case must fit on one page, so it compares against a single golden picture.
    ASSERT_EQ(doc.PageCount(), 1);
    const double dpi = 100;
    const QImage image = doc.PageImage(0, dpi);
    const double ppm = dpi / 25.4;
    // Footers sit at the bottom of the printable area: 148 mm paper minus 10 mm bottom margin
    // minus the 30 mm band gives 108 mm. Every other kind, and the shifted overlay, starts at the
    // 10 mm top margin.
    const double bandTop =
        (c.Kind == TVyBandKind::PageFooter || c.Kind == TVyBandKind::LastPageFooter) ? 148 - 10 - 30
                                                                                     : 10;
    // Turns band millimetres into pixels at 100 dpi, about 3.94 pixels per mm. For a top band, the
    // frame's left edge at (0, 15) becomes (39, 98).
    auto at = [&](double x, double y) {
        return QPoint(int(std::lround((10 + x) * ppm)), int(std::lround((bandTop + y) * ppm)));
    };
    TGoldenCheck check;
    check.AllowedPerTile = 6;
    // The probes sample thin features at known points: the frame's left edge at half its height,
    // its bottom edge, the middle (21, 15) of the diagonal from (2, 2) to (40, 28), and the inside
    // of the red box.
    check.Probes = {
        {"frame left edge", at(0, 15), qRgb(0, 0, 0), 1, 130},
        {"frame bottom edge", at(40, 30), qRgb(0, 0, 0), 1, 130},
        {"diagonal middle", at(21, 15), qRgb(0, 0, 0), 1, 150},
        {"box", at(70, 10), qRgb(200, 40, 40), 0, 24},
    };
    const QString name = QStringLiteral("report_band_%1.png").arg(QString::fromLatin1(c.Name));
    const QImage golden =
        QImage(QStringLiteral(USTRAVI_SOURCE_DIR "/framework/ui/tests/golden/") + name)
            .convertToFormat(QImage::Format_RGB32);
    if (qEnvironmentVariableIsSet("USTRAVI_UPDATE_GOLDEN") || golden.isNull()) {
        ExpectMatchesUiGolden(image, name);  // writes it, or fails on the missing file
        return;
    }
    const TGoldenResult result = CompareWithGolden(image, golden, check);
    // Failure lines are joined first so that they print with the check.
    std::string failures;
    for (const auto &line : result.Failures) failures += line + "\n";
    // On a mismatch, the painted picture and the difference picture are written under golden-diff
    // in the build tree and named after the case, so they can be inspected or adopted.
    if (!result.Matches()) {
        const QString dir = QStringLiteral(USTRAVI_BINARY_DIR "/golden-diff/");
        QDir().mkpath(dir);
        image.save(dir +
                   QStringLiteral("report_band_%1_actual.png").arg(QString::fromLatin1(c.Name)));
        result.Diff.save(
            dir + QStringLiteral("report_band_%1_diff.png").arg(QString::fromLatin1(c.Name)));
    }
    EXPECT_TRUE(result.Matches()) << failures;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BandGolden,
    ::testing::Values(TBandCase{TVyBandKind::Title, "title"},
                      TBandCase{TVyBandKind::PageHeader, "page_header"},
                      TBandCase{TVyBandKind::FirstPageHeader, "first_page_header"},
                      TBandCase{TVyBandKind::ColumnHeader, "column_header"},
                      TBandCase{TVyBandKind::GroupHeader, "group_header"},
                      TBandCase{TVyBandKind::Detail, "detail"},
                      TBandCase{TVyBandKind::SubDetail, "sub_detail"},
                      TBandCase{TVyBandKind::GroupFooter, "group_footer"},
                      TBandCase{TVyBandKind::Summary, "summary"},
                      TBandCase{TVyBandKind::PageFooter, "page_footer"},
                      TBandCase{TVyBandKind::LastPageFooter, "last_page_footer"},
                      TBandCase{TVyBandKind::Overlay, "overlay"}),
    [](const auto &param) { return std::string(param.param.Name); });

}  // namespace
