// The page preview: an A3 sheet on A4 printer paper is four printer pages;
// the preview window moves between them with real clicks, prints all pages
// or the current one to PDF (read back with poppler: page order, the map at
// its nominal scale), keeps the sheet's orientation whatever the printer was
// left in, cuts off what lies in the printer's unprintable border instead
// of shrinking the sheet, does nothing while a print job runs, and without
// a printer takes an A4 paper and offers a PDF file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>

#include "framework/model/system/VyDialogs.h"
#include "framework/ui/layout/VyLayoutPrinter.h"
#include "framework/ui/printing/VyPrintToPdf.h"
#include "framework/ui/layout/VyPrintPreviewForm.h"
#include "framework/ui/tests/support/VyLayoutTestScene.h"
#include "framework/ui/tests/support/VyPdfProbe.h"
#include "framework/ui/tests/support/VyWidgetTestApp.h"
#include "framework/view/layout/VyActualPreviewBox.h"
#include "framework/view/layout/VyPreviewBox.h"
#include "framework/view/layout/VySheetPrinting.h"

namespace {

constexpr uint32_t Red = 0x0000FF, Blue = 0xFF0000, Green = 0x00FF00, Yellow = 0x00FFFF,
                   Black = 0x000000;
const QRgb White = qRgb(255, 255, 255);

// An A3 sheet (11.69 x 16.54 in) on A4 printer paper: 2 x 2 pages. One
// map frame fills the sheet at 100 m per inch, its top-left corner at map
// point (0, 1654); the map's colours change exactly where the pages meet
// (x = 827 m, y = 485 m), and a black strip 10 m wide stands at x = 500 m
// (5 inches from the paper's left edge).
struct SheetScene {
    TVyLayoutTestMap map;
    TVyPreviewBox box;
    QTemporaryDir dir;
    explicit SheetScene(const QString &paper = QStringLiteral("A3"))
    {
        map.Add({0, 485, 827, 1654}, Red);
        map.Add({827, 485, 1169, 1654}, Blue);
        map.Add({0, 0, 827, 485}, Green);
        map.Add({827, 0, 1169, 485}, Yellow);
        map.Add({495, 0, 505, 1654}, Black);
        map.UpdateExtension();
        VySetUpSheet(box, map.Map(), dir.path(), paper);
        const double w = box.GetPaperWidth(), h = box.GetPaperHeight();
        box.AddMapPreview(0, false, 0, 0, w, h, 1, 100, 0, 1654);
    }
    QString Pdf(const QString &name) { return dir.filePath(name); }
};

QRgb At(const QImage &page, double x, double y)
{
    return VyPagePixel(page, x, y, 50);
}

}  // namespace

TEST(PagePreview, PagesNavigationAndButtonsFollowTheCurrentPage)
{
    SheetScene s;
    ASSERT_EQ(s.box.PageCount(), 4);
    TfrmPrintPreview form;
    TVyActualPreviewBox &view = *form.DrawBox1;
    bool checked = false;
    QTimer::singleShot(0, &form, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        view.WaitForPaint();
        EXPECT_EQ(view.CurrentPage(), 0);
        EXPECT_FALSE(form.btnFirst->isEnabled());
        EXPECT_FALSE(form.BtnPrior->isEnabled());
        EXPECT_TRUE(form.BtnNext->isEnabled());
        EXPECT_TRUE(form.btnLast->isEnabled());
        // The whole current sheet is in view, with a margin.
        const TVyRect sheet = view.CurrentSheet();
        const TVyRect v = view.VisibleWindow();
        EXPECT_LT(v.X1, sheet.X1);
        EXPECT_GT(v.X2, sheet.X2);
        EXPECT_LT(v.Y1, sheet.Y1);
        EXPECT_GT(v.Y2, sheet.Y2);
        struct Step {
            QToolButton *button;
            int page;
            bool first, prior, next, last;
        };
        const Step steps[] = {
            {form.BtnNext, 1, true, true, true, true},
            {form.btnLast, 3, true, true, false, false},
            {form.BtnNext, 3, true, true, false, false},
            {form.BtnPrior, 2, true, true, true, true},
            {form.btnFirst, 0, false, false, true, true},
            {form.BtnPrior, 0, false, false, true, true},
        };
        for (const Step &step : steps) {
            if (step.button->isEnabled()) QTest::mouseClick(step.button, Qt::LeftButton);
            EXPECT_EQ(view.CurrentPage(), step.page);
            EXPECT_EQ(form.btnFirst->isEnabled(), step.first);
            EXPECT_EQ(form.BtnPrior->isEnabled(), step.prior);
            EXPECT_EQ(form.BtnNext->isEnabled(), step.next);
            EXPECT_EQ(form.btnLast->isEnabled(), step.last);
        }
        // Page 1 (top right) shows the blue part of the map.
        QTest::mouseClick(form.BtnNext, Qt::LeftButton);
        view.WaitForPaint();
        QApplication::processEvents();
        const QImage shown = view.grab().toImage();
        VySaveLayoutShot(form.grab().toImage(), "page_preview.png");
        const TPoint blue = view.Grapher().WorldToScreen({9.5, -5});
        const QPoint client = view.ClientRect().topLeft();
        EXPECT_TRUE(VyNearColour(shown.pixel(blue.X + client.x(), blue.Y + client.y()),
                                 VyWindowsRgb(Blue)));
        // Beyond the sheet's right edge (11.69) the page is paper.
        const TPoint paper = view.Grapher().WorldToScreen({12.5, -5});
        EXPECT_TRUE(VyNearColour(shown.pixel(paper.X + client.x(), paper.Y + client.y()), White));
        // An index equal to the page count changes nothing.
        view.GotoPage(4);
        EXPECT_EQ(view.CurrentPage(), 1);
        // Zoom in and out about the window's centre.
        const TVyRect before = view.VisibleWindow();
        QTest::mouseClick(form.SpeedButton4, Qt::LeftButton);
        EXPECT_NEAR(view.VisibleWindow().X2 - view.VisibleWindow().X1,
                    (before.X2 - before.X1) * 0.85, 1e-6);
        QTest::mouseClick(form.SpeedButton5, Qt::LeftButton);
        EXPECT_NEAR(view.VisibleWindow().X2 - view.VisibleWindow().X1, before.X2 - before.X1, 1e-6);
        checked = true;
        QTest::mouseClick(form.btnClose, Qt::LeftButton);
    });
    form.Enter(&s.box);
    EXPECT_TRUE(checked);
}

TEST(PagePreview, PrintAllPagesGivesFourPdfPagesInRowOrderAtTheNominalScale)
{
    SheetScene s;
    TfrmPrintPreview form;
    const QString pdf = s.Pdf("all.pdf");
    form.PreparePrinter = [&](QPrinter &p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        p.setPageSize(QPageSize(QSizeF(8.27, 11.69), QPageSize::Inch));
        p.setPageMargins(QMarginsF(0, 0, 0, 0));
        return true;
    };
    QTimer::singleShot(0, &form, [&] {
        QTest::mouseClick(form.BtnPrintAll, Qt::LeftButton);
        QTest::mouseClick(form.btnClose, Qt::LeftButton);
    });
    form.Enter(&s.box);
    ASSERT_TRUE(QFile::exists(pdf));
    ASSERT_EQ(VyPdfPageCount(pdf), 4);
    const uint32_t expected[4] = {Red, Blue, Green, Yellow};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QImage page = PdfPageImage(pdf, i, 50);
        ASSERT_FALSE(page.isNull());
        EXPECT_EQ(page.size(), QSize(414, 585));  // A4 portrait at 50 dpi
        if (i == 0) VySaveLayoutShot(page, "page_preview_print_0.png");
        EXPECT_TRUE(VyNearColour(At(page, 1.5, 2), VyWindowsRgb(expected[i])));
    }
    // Page 0: the black strip 5 inches from the paper's edge (one inch is
    // 100 m), not shrunk.
    const QImage first = PdfPageImage(pdf, 0, 50);
    EXPECT_TRUE(VyNearColour(At(first, 5.0, 3), VyWindowsRgb(Black)));
    EXPECT_TRUE(VyNearColour(At(first, 4.85, 3), VyWindowsRgb(Red)));
    EXPECT_TRUE(VyNearColour(At(first, 5.15, 3), VyWindowsRgb(Red)));
    // Page 1 holds the sheet's last 3.42 inches; the rest is paper.
    const QImage second = PdfPageImage(pdf, 1, 50);
    EXPECT_TRUE(VyNearColour(At(second, 3.3, 3), VyWindowsRgb(Blue)));
    EXPECT_TRUE(VyNearColour(At(second, 3.6, 3), White));
}

TEST(PagePreview, PrintCurrentPagePrintsOnlyThatPage)
{
    SheetScene s;
    TVyActualPreviewBox view;
    view.SetDrawBox(&s.box);
    view.GotoPage(2);
    std::unique_ptr<QPrinter> p = VyPdfPrinter(s.Pdf("current.pdf"), 8.27, 11.69);
    view.PrintCurrentPage(*p);
    ASSERT_EQ(VyPdfPageCount(s.Pdf("current.pdf")), 1);
    const QImage page = PdfPageImage(s.Pdf("current.pdf"), 0, 50);
    EXPECT_TRUE(VyNearColour(At(page, 1.5, 2), VyWindowsRgb(Green)));
    // The green part ends where the sheet does (16.54 - 11.69 = 4.85 in).
    EXPECT_TRUE(VyNearColour(At(page, 1.5, 5.2), White));
}

TEST(PagePreview, OnePageSheetDisablesThePageButtonsAndPrintsOnePage)
{
    SheetScene s(QStringLiteral("Printer"));
    ASSERT_EQ(s.box.PageCount(), 1);
    TVyActualPreviewBox view;
    view.SetDrawBox(&s.box);
    std::unique_ptr<QPrinter> p = VyPdfPrinter(s.Pdf("one.pdf"), 8.27, 11.69);
    view.PrintAll(*p);
    EXPECT_EQ(VyPdfPageCount(s.Pdf("one.pdf")), 1);
    TfrmPrintPreview form;
    QTimer::singleShot(0, &form, [&] {
        EXPECT_FALSE(form.btnFirst->isEnabled());
        EXPECT_FALSE(form.BtnPrior->isEnabled());
        EXPECT_FALSE(form.BtnNext->isEnabled());
        EXPECT_FALSE(form.btnLast->isEnabled());
        form.reject();
    });
    form.Enter(&s.box);
}

TEST(PagePreview, PrintAllDoesNothingWhileAPrintJobRunsTheCurrentPageStillPrints)
{
    SheetScene s;
    TVyActualPreviewBox view;
    view.SetDrawBox(&s.box);
    std::unique_ptr<QPrinter> other = VyPdfPrinter(s.Pdf("other.pdf"), 8.27, 11.69);
    std::unique_ptr<QPrinter> p = VyPdfPrinter(s.Pdf("busy.pdf"), 8.27, 11.69);
    std::unique_ptr<QPrinter> q = VyPdfPrinter(s.Pdf("regardless.pdf"), 8.27, 11.69);
    {
        TVyPrintJob running(*other, 8.27, 11.69);
        EXPECT_TRUE(TVyPrintJob::Busy());
        view.PrintAll(*p);
        view.PrintCurrentPage(*q);
        try {
            s.box.Print(*p);
            ADD_FAILURE() << "no error";
        } catch (const std::exception &e) {
            EXPECT_STREQ(e.what(), "Printer is busy");
        }
    }
    EXPECT_FALSE(TVyPrintJob::Busy());
    EXPECT_FALSE(QFile::exists(s.Pdf("busy.pdf")));
    EXPECT_EQ(VyPdfPageCount(s.Pdf("regardless.pdf")), 1);
}

// A printer with an unprintable border of half an inch: the sheet keeps
// its scale (the strip stays 5 inches from the paper's edge) and what lies
// in the border is cut off, where the whole sheet used to be shrunk into
// the printable area (the strip then lay at 0.5 + 5 x 7.27 / 8.27 = 4.9 in).
TEST(PagePreview, SheetPrintsAtItsNominalScaleClippedToThePrintableArea)
{
    SheetScene s(QStringLiteral("Printer"));
    std::unique_ptr<QPrinter> p = VyPdfPrinter(s.Pdf("border.pdf"), 8.27, 11.69, 0.5);
    s.box.Print(*p);
    const QImage page = PdfPageImage(s.Pdf("border.pdf"), 0, 100);
    ASSERT_FALSE(page.isNull());
    VySaveLayoutShot(page, "sheet_print_border.png");
    // The strip's centre column lies at 5.00 in.
    int left = -1, right = -1;
    for (int x = 0; x < page.width(); ++x) {
        if (!VyNearColour(page.pixel(x, 300), VyWindowsRgb(Black))) continue;
        if (left < 0) left = x;
        right = x;
    }
    ASSERT_GE(left, 0);
    EXPECT_NEAR((left + right + 1) / 2.0 / 100.0, 5.0, 0.02);
    EXPECT_NEAR((right - left + 1) / 100.0, 0.1, 0.02);
    // The border stays blank; inside it the map starts at once.
    EXPECT_TRUE(VyNearColour(VyPagePixel(page, 0.3, 3, 100), White));
    EXPECT_TRUE(VyNearColour(VyPagePixel(page, 0.6, 3, 100), VyWindowsRgb(Red)));
    EXPECT_TRUE(VyNearColour(VyPagePixel(page, 3, 0.3, 100), White));
}

// A portrait sheet sent to a printer left in landscape prints portrait.
TEST(PagePreview, PrintingKeepsTheSheetsOrientation)
{
    SheetScene s(QStringLiteral("Printer"));
    std::unique_ptr<QPrinter> p = VyPdfPrinter(s.Pdf("orient.pdf"), 11.69, 8.27);
    ASSERT_EQ(p->pageLayout().orientation(), QPageLayout::Landscape);
    s.box.Print(*p);
    const QImage page = PdfPageImage(s.Pdf("orient.pdf"), 0, 20);
    ASSERT_FALSE(page.isNull());
    EXPECT_LT(page.width(), page.height());
    // A landscape page of the preview goes on a landscape printer page.
    TVyPreviewBox wide;
    std::unique_ptr<QPrinter> a4 = VyPdfPrinter(s.Pdf("probe2.pdf"), 11.69, 8.27);
    wide.UpdatePrinterPaper(*a4);
    TVyActualPreviewBox view;
    view.SetDrawBox(&wide);
    std::unique_ptr<QPrinter> q = VyPdfPrinter(s.Pdf("wide.pdf"), 8.27, 11.69);
    view.PrintAll(*q);
    const QImage widePage = PdfPageImage(s.Pdf("wide.pdf"), 0, 20);
    EXPECT_GT(widePage.width(), widePage.height());
}

// Without a printer the sheet is an A4 paper (never 0 x 0, which divided
// by zero), and printing offers a PDF file instead.
TEST(PagePreview, WithoutAPrinterTheSheetIsA4AndPrintingOffersAPdfFile)
{
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
    TVyPreviewBox box;
    EXPECT_NEAR(box.GetPaperWidth(), 8.27, 1e-6);
    EXPECT_NEAR(box.GetPaperHeight(), 11.69, 1e-6);
    EXPECT_EQ(box.PageCount(), 1);
    TVyActualPreviewBox view;
    view.SetDrawBox(&box);
    view.FitPaper();
    EXPECT_TRUE(std::isfinite(view.VisibleWindow().X1));
    EXPECT_GT(view.VisibleWindow().X2, 8.27);

    QTemporaryDir dir;
    TVyRecordingDialogs dialogs;
    TVyDialogsScope scope(dialogs);
    // Declined: no printing.
    dialogs.Answers.push_back(IDNO);
    QPrinter declined(QPrinter::HighResolution);
    EXPECT_FALSE(VyPrepareLayoutPrinter(declined));
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_TRUE(dialogs.Shown[0].Text.contains("No printer"));
    EXPECT_TRUE(dialogs.Folders.empty());
    // Accepted: the named PDF file gets the pages. The file dialog offers
    // PDF files under the printer's document name.
    dialogs.Answers.push_back(IDYES);
    dialogs.FileNames.push_back(dir.filePath("chosen.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("도면"));
    ASSERT_TRUE(VyPrepareLayoutPrinter(printer));
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    ASSERT_EQ(dialogs.Filters.size(), 1u);
    EXPECT_EQ(dialogs.Filters[0], QStringLiteral("PDF (*.pdf)|*.pdf"));
    EXPECT_EQ(QFileInfo(dialogs.Folders[0]).fileName(), QStringLiteral("도면.pdf"));
    view.PrintAll(printer);
    EXPECT_EQ(VyPdfPageCount(dir.filePath("chosen.pdf")), 1);

    // The program's texts once installed; the next file proposed in the
    // folder of the last one (a name's separators made plain).
    const TVyPrintToPdfTexts saved = PrintToPdfTexts();
    TVyPrintToPdfTexts texts;
    texts.Question = QStringLiteral("프린터가 없습니다");
    texts.Caption = QStringLiteral("인쇄");
    texts.SaveCaption = QStringLiteral("PDF로 저장");
    SetPrintToPdfTexts(texts);
    dialogs.Answers.push_back(IDYES);  // the file dialog is cancelled
    QPrinter next(QPrinter::HighResolution);
    next.setDocName(QStringLiteral("하천/도면"));
    EXPECT_FALSE(VyPrepareLayoutPrinter(next));
    SetPrintToPdfTexts(saved);
    ASSERT_EQ(dialogs.Shown.size(), 3u);
    EXPECT_EQ(dialogs.Shown[2].Text, texts.Question);
    EXPECT_EQ(dialogs.Shown[2].Caption, texts.Caption);
    ASSERT_EQ(dialogs.Folders.size(), 2u);
    EXPECT_EQ(dialogs.FileCaptions[1], texts.SaveCaption);
    EXPECT_EQ(dialogs.Folders[1], QDir(dir.path()).filePath(QStringLiteral("하천_도면.pdf")));
}

// The frame's map asks its timer event to show what is painted so far
// (PaintNow from inside the drawing): the drawing is not run again from
// within itself and goes on to its end.
TEST(PagePreview, PaintNowFromInsideALongDrawingShowsItAndTheDrawingFinishes)
{
    TVyLayoutTestMap map;
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 40; ++j)
            map.Add({i * 75.0, j * 75.0, i * 75.0 + 60, j * 75.0 + 60}, 0x00FF00 + uint32_t(i));
    map.UpdateExtension();
    // A slow map: its first 150 entities take a millisecond each.
    int drawn = 0;
    map.Map().OnBeforePaintEntity = [&](void *, TVyBaseLayer *, int32_t, TVyEntity *, TVyGrapher &,
                                        QPainter &, const TVyRect &, TVyDrawMode, bool &,
                                        TVyEntityList *&, bool &) {
        if (++drawn <= 150) QThread::msleep(1);
    };
    TVyPreviewBox box;
    box.GISList().Add().GIS = &map.Map();
    box.resize(500, 640);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    box.ZoomToPaper();
    box.WaitForPaint();
    int calls = 0, depth = 0, deepest = 0;
    map.Map().TimerFrequency = 51;
    map.Map().OnGisTimer = [&](void *, bool &) {
        ++calls;
        deepest = std::max(deepest, ++depth);
        box.PaintNow();
        --depth;
    };
    box.AddMapPreview(0, false, 1, -1, 6, 6, 6, 3000, 0, 3000);
    box.WaitForPaint();
    EXPECT_GT(calls, 0);
    EXPECT_EQ(deepest, 1);
    EXPECT_FALSE(box.Painting());
    EXPECT_GE(drawn, 1600);
}
