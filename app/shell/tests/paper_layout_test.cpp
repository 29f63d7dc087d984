// The map's preview and print entries of the main window on the sample map
// run the paper layout editor on the main view: the preview shows the
// editor with one map frame of the main map, the print builds the same
// sheet and prints it without showing the editor. Screenshots go to
// <build>/shell-screenshots/.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include "app/shell/main/FrmMain.h"
#include "app/shell/system/QtDialogs.h"
#include "app/shell/tests/support/ShellTestEnvironment.h"
#include "app/shell/tests/support/WorkWindowFixture.h"
#include "framework/model/entities/VyPreviewEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/storage/map/VyCAD.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/ui/layout/FrmDemoPreview.h"
#include "framework/view/layout/VyPreviewBox.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

// Registers the shell test environment with googletest at static initialisation, before any test
// runs; googletest owns the object, and the pointer is kept only so the call has a place to run.
const auto *const environment =
    ::testing::AddGlobalTestEnvironment(new TShellTestEnvironment("shell_paper_layout_test"));

// An empty subclass, so the tests below form their own suite while keeping the work window
// fixture's setup.
class PaperLayout : public TWorkWindowFixture {};

TEST_F(PaperLayout, ThePreviewEntryOpensTheEditorOnTheMainMap)
{
    QAction *preview = Main->ActionNamed(QStringLiteral("actPreviewMap"));
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isEnabled());
    // Read before the action runs, so the frame's window can later be compared with the view as it
    // was when the preview was asked for.
    const TVyRect mainWindow = Main->VyDrawBox1->VisibleWindow();
    bool seen = false;
    int frames = 0;
    TVyRect frameWindow = NullRect;
    TVyBaseGIS *framed = nullptr;
    // The test relies on trigger() running an event loop until the editor closes: look is only
    // scheduled, so seen can become true only if timers fire inside trigger, and editor->close()
    // is what lets trigger return.
    std::function<void()> look = [&] {
        TfrmDemoPreview *editor = CurrentEditor();
        if (!editor || !editor->isVisible()) {
            // Re-arms itself every 20 ms through the std::function captured by reference, which
            // lives as long as the test body.
            QTimer::singleShot(20, look);
            return;
        }
        seen = true;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(editor));
        // A few extra event passes let pending layout and paint events reach the editor before
        // WaitForPaint.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        TVyPreviewBox &box = *editor->PreviewBox1;
        box.WaitForPaint();
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("미리보기"));
        EXPECT_TRUE(editor->windowState() & Qt::WindowMaximized);
        // A missing page layer counts as zero frames, so the later EXPECT_EQ on frames reports it.
        TVyBaseLayer *page = box.PageMap().CurrentLayer();
        frames = page ? page->GetRecordCount() : 0;
        if (frames > 0) {
            // Records are numbered from 1; only the first is inspected, since exactly one frame is
            // expected.
            std::unique_ptr<TVyEntity> e = page->LoadEntityWithRecno(1);
            // If the first entity is not a preview frame, framed stays null and frameWindow stays
            // NullRect, and the checks after trigger fail.
            if (e->EntityID() == idPreview) {
                auto &frame = static_cast<TVyPreviewEntity &>(*e);
                frameWindow = frame.MapWindow();
                // The frame's GISIndex selects an entry of the preview box's GIS list; that entry
                // must be the main window's own map object, compared by pointer below.
                framed = box.GISList().GetItem(frame.GISIndex())->GIS;
            }
        }
        SaveScreenshot(*editor, QStringLiteral("paper_layout_preview.png"));
        editor->close();
    };
    QTimer::singleShot(0, look);
    preview->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(CurrentEditor(), nullptr);  // freed after its one use
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(framed, Main->VyGIS1);
    // The frame shows the main view's window about its centre.
    EXPECT_NEAR((frameWindow.X1 + frameWindow.X2) / 2, (mainWindow.X1 + mainWindow.X2) / 2, 1e-6);
    EXPECT_NEAR((frameWindow.Y1 + frameWindow.Y2) / 2, (mainWindow.Y1 + mainWindow.Y2) / 2, 1e-6);
    EXPECT_TRUE(Dialogs.Shown.empty());
}

TEST_F(PaperLayout, ThePrintEntryPrintsTheSheetWithoutShowingTheEditor)
{
    QAction *print = Main->ActionNamed(QStringLiteral("actPrintMap"));
    ASSERT_NE(print, nullptr);
    EXPECT_TRUE(print->isEnabled());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("map.pdf"));
    // Starts true so that a hook that is never called still fails the check below.
    bool editorShown = true;
    int frames = 0;
    // PrintDialog() returns a reference to a shared hook; the old one is kept and put back after
    // trigger so later tests see it unchanged.
    const auto savedDialog = TfrmDemoPreview::PrintDialog();
    // Replaces the print dialog for this run; it is called while the sheet exists, so it is where
    // the hidden editor can be inspected, and returning true lets printing go ahead into the PDF
    // file.
    TfrmDemoPreview::PrintDialog() = [&](QPrinter &printer, QWidget *) {
        TfrmDemoPreview *editor = CurrentEditor();
        editorShown = editor && editor->isVisible();
        if (editor) {
            EXPECT_EQ(editor->PreviewBox1->GISList().Count(), 1);
            EXPECT_TRUE(editor->PreviewBox1->GridInfo.ShowGrid);
            frames = editor->PreviewBox1->PageMap().CurrentLayer()->GetRecordCount();
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        // Full-page mode makes the page cover the whole A4 paper rather than the printable area
        // inside the margins.
        printer.setFullPage(true);
        return true;
    };
    print->trigger();
    TfrmDemoPreview::PrintDialog() = savedDialog;
    EXPECT_FALSE(editorShown);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(CurrentEditor(), nullptr);
    QFile out(pdf);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // A PDF file begins with the %PDF signature, so five bytes are enough.
    EXPECT_TRUE(out.read(5).startsWith("%PDF"));
    EXPECT_TRUE(Dialogs.Shown.empty());
}

// Without a printer the print entry asks in the program's words and offers
// a PDF file named after the map, in the folder of the last PDF file named.
TEST_F(PaperLayout, WithoutAPrinterThePrintEntryOffersAPdfNamedAfterTheMap)
{
    // Only where Qt lists no printer does the print entry take the PDF route checked here.
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
    QAction *print = Main->ActionNamed(QStringLiteral("actPrintMap"));
    ASSERT_NE(print, nullptr);
    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("지도 인쇄.pdf"));
    const QString map = QFileInfo(Main->VyGIS1->FileName()).completeBaseName();
    ASSERT_FALSE(map.isEmpty());
    Dialogs.Answers = {IDYES, IDYES};
    Dialogs.FileNames = {chosen};  // the second file dialog is cancelled
    // Folders may already hold entries from earlier file dialogs, so only the two added from here
    // on are checked, at asked and asked + 1.
    const size_t asked = Dialogs.Folders.size();
    print->trigger();
    // The second run proposes its path from the file chosen in the first run.
    print->trigger();
    ASSERT_EQ(Dialogs.Shown.size(), 2u);
    for (const auto &box : Dialogs.Shown) {
        EXPECT_EQ(box.Text,
                  QStringLiteral("설치된 프린터가 없습니다. PDF 파일로 저장하시겠습니까?"));
        EXPECT_EQ(box.Caption, QStringLiteral("인쇄"));
    }
    ASSERT_EQ(Dialogs.Folders.size(), asked + 2);
    EXPECT_EQ(Dialogs.FileCaptions[asked], QStringLiteral("PDF로 저장"));
    EXPECT_EQ(QtFileFilter(Dialogs.Filters[asked]), QStringLiteral("PDF (*.pdf)"));
    // The first proposal is the map file's complete base name plus .pdf; for a map file
    // river.v1.VM2 that gives river.v1.pdf. Its folder is not checked.
    EXPECT_EQ(QFileInfo(Dialogs.Folders[asked]).fileName(), map + QStringLiteral(".pdf"));
    // The second proposal keeps that name but moves it into the folder of the file chosen the
    // first time, the temporary folder.
    EXPECT_EQ(Dialogs.Folders[asked + 1], QDir(dir.path()).filePath(map + QStringLiteral(".pdf")));
    QFile out(chosen);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_TRUE(out.read(5).startsWith("%PDF"));
    EXPECT_EQ(CurrentEditor(), nullptr);
}

}  // namespace
