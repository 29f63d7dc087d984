// The paper layout editor on a small map of its own: the sheet it builds
// for a main view, the layout file (saved, reopened byte for byte, damaged
// files refused), printing to PDF read back with poppler (the frame's map
// at its scale, the texts), the page layout, new design and size and
// position dialogs driven by keys and clicks, the alignment palette's ten
// buttons on three entities, pasting clipboard text as a text entity and
// the scale bar's frame command. Pictures go to <build>/ui-screenshots/.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QElapsedTimer>
#include <QThread>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>
#include <memory>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPreviewEntity.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/entities/VyTrueTypeText.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/map/VyBaseMapInfo.h"
#include "framework/model/pictures/VyCustomPicture.h"
#include "framework/model/pictures/VyPersistBitmap.h"
#include "framework/ui/inspector/VyEntityInspector.h"
#include "framework/view/tests/support/VyMapArea.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/storage/layout/VyLayoutFile.h"
#include "framework/storage/map/VyCAD.h"
#include "framework/storage/map/VyLayers.h"
#include "framework/ui/controls/VyNumEd.h"
#include "framework/ui/drawaids/VyAccuDrawForm.h"
#include "framework/ui/snapping/VyAccuSnapToolbox.h"
#include "framework/view/accudraw/VyAccuDraw.h"
#include "framework/ui/layout/FrmAlignPalette.h"
#include "framework/ui/layout/FrmDemoPreview.h"
#include "framework/ui/layout/FrmNewLayout.h"
#include "framework/ui/layout/FrmPageLayout.h"
#include "framework/ui/layout/FrmSizePos.h"
#include "framework/ui/layout/VyMosaicForm.h"
#include "framework/ui/layout/VyPrintPreviewForm.h"
#include "framework/view/layout/VyMosaicView.h"
#include "framework/ui/layout/VyAlignment.h"
#include "framework/ui/tests/support/VyPdfProbe.h"
#include "framework/ui/tests/support/VyWidgetTestApp.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/layout/VyPreviewBox.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

const TColor Red = 0x0000FF;

void SaveShot(QWidget &w, const QString &name)
{
    const QString dir = QStringLiteral(USTRAVI_BINARY_DIR "/ui-screenshots");
    QDir().mkpath(dir);
    w.grab().save(dir + "/" + name);
}

void SaveShot(const QImage &img, const QString &name)
{
    const QString dir = QStringLiteral(USTRAVI_BINARY_DIR "/ui-screenshots");
    QDir().mkpath(dir);
    img.save(dir + "/" + name);
}

// A printer writing an A4 PDF page with no margins.
void PdfPrinter(QPrinter &printer, const QString &file)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
}

// The main map: a memory layer holding a red line one kilometre long from
// (0, 0) to (1000, 0) (metres), shown by a main view 3000 m across.
struct MainMap {
    TVyCAD gis;
    TVyDrawBox view;
    MainMap()
    {
        gis.SetActive(true);
        const int i = gis.MapLayers()->CreateLayerObject(QStringLiteral("L1"), lkMemory);
        gis.Layers()->Items(i)->DoOpen();
        gis.SetCurrentLayerByName(QStringLiteral("L1"));
        TVyPolyLine line(2, true);
        line.Points().AddPoint({0, 0});
        line.Points().AddPoint({1000, 0});
        line.PenTool()->Style = 1;
        line.PenTool()->Color = Red;
        line.PenTool()->Width = 4;
        gis.CurrentLayer()->AddEntity(&line);
        view.resize(400, 400);
        view.SetGIS(&gis);
        view.SetViewTo({-500, -1500, 2500, 1500});
    }
    ~MainMap() { view.SetGIS(nullptr); }
};

struct Editor {
    MainMap map;
    TfrmDemoPreview editor;
    TVyPreviewBox &box = *editor.PreviewBox1;
    TVyBaseLayer &Page() { return *box.PageMap().CurrentLayer(); }

    // The editor set up for the main view as preview mode does, shown
    // modeless so that the test can drive it.
    void Enter()
    {
        // EnterPreview runs modally: leave its loop at once, then show.
        QTimer::singleShot(0, &editor, [this] { editor.done(0); });
        editor.EnterPreview(&map.view);
        editor.setWindowState(Qt::WindowNoState);
        editor.resize(900, 760);
        editor.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&editor));
        Settle();
    }
    void Settle()
    {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        box.WaitForPaint();
        QCoreApplication::processEvents();
    }
    int32_t Add(TVyEntity &e) { return Page().AddEntity(&e); }
    std::unique_ptr<TVyEntity> Record(int32_t recno) { return Page().LoadEntityWithRecno(recno); }
    void Select(std::initializer_list<int32_t> recnos)
    {
        box.Selection().Clear();
        for (int32_t r : recnos) box.Selection().Add(&Page(), r);
    }
};

TVyRect BoxOf(TVyEntity &e)
{
    e.UpdateExtension();
    return e.Extent();
}

// A click on a check box's or radio button's indicator (the middle of a
// wide button may lie beyond its text, where a click does nothing).
void ClickIndicator(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(7, button->height() / 2));
}

QByteArray FileBytes(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// ---------------------------------------------------------------------------
// The sheet for the main view

TEST(LayoutEditor, PreviewModeFramesTheMainViewsWindowOverThePrintableArea)
{
    Editor e;
    e.Enter();
    EXPECT_EQ(CurrentEditor(), &e.editor);
    EXPECT_EQ(e.editor.windowTitle(), QStringLiteral("미리보기"));
    ASSERT_EQ(e.box.GISList().Count(), 1);
    EXPECT_EQ(e.box.GISList().GetItem(0)->GIS, &e.map.gis);
    EXPECT_EQ(e.box.PaperSize(), QStringLiteral("Printer"));
    EXPECT_FALSE(e.box.GridInfo.ShowGrid);
    ASSERT_EQ(e.Page().GetRecordCount(), 1);
    auto frame =
        std::unique_ptr<TVyPreviewEntity>(static_cast<TVyPreviewEntity *>(e.Record(1).release()));
    ASSERT_EQ(frame->EntityID(), idPreview);
    const double w = e.box.GetPaperWidth(), h = e.box.GetPaperHeight();
    ASSERT_GT(w, 8);  // A4 without a printer
    // The larger side of the view (3000 m) fits the shorter side of the paper.
    EXPECT_DOUBLE_EQ(frame->DrawingUnits(), 3000.0);
    EXPECT_DOUBLE_EQ(frame->PlottedUnits(), std::min(w, h));
    const double r = 3000.0 / std::min(w, h);
    const TVyRect mw = frame->MapWindow();
    EXPECT_NEAR(mw.X1, 1000 - r * w / 2, 1e-6);
    EXPECT_NEAR(mw.X2, 1000 + r * w / 2, 1e-6);
    EXPECT_NEAR(mw.Y1, -r * h / 2, 1e-6);
    EXPECT_NEAR(mw.Y2, r * h / 2, 1e-6);
    const TVyRect fb = BoxOf(*frame);
    EXPECT_NEAR(fb.X1, 0, 1e-9);
    EXPECT_NEAR(fb.X2, w, 1e-9);
    EXPECT_NEAR(fb.Y1, -h, 1e-9);
    EXPECT_NEAR(fb.Y2, 0, 1e-9);
    // The sheet fits the window; the status bar shows the zoom.
    const TVyRect v = e.box.VisibleWindow();
    EXPECT_LE(v.X1, 0);
    EXPECT_GE(v.X2, w);
    EXPECT_TRUE(e.editor.StatusPanel(2)->text().startsWith(QStringLiteral("1:")));
    SaveShot(e.editor, QStringLiteral("layout_editor.png"));
}

TEST(LayoutEditor, AddMapWithoutMapsIsRefused)
{
    EnsureWidgetTestApp();
    TVyRecordingDialogs boxes;
    SetDialogs(&boxes);
    TfrmDemoPreview editor;
    editor.ActionNamed(QStringLiteral("actAddMap"))->trigger();
    SetDialogs(nullptr);
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0].Text, QString::fromLatin1(SNoMapsToPlace));
}

// ---------------------------------------------------------------------------
// The layout file

TEST(LayoutFile, SavedSheetReopensByteForByteAndSkipsDeletedRecords)
{
    Editor e;
    e.Enter();
    // A second map frame at 1 in = 500 m, a text, a picture and a frame
    // for the scale bar.
    e.box.AddMapPreview(0, true, 4.5, -7.5, 3, 3, 3, 1500, 500, 0);
    TVyTrueTypeText title({1, -1}, QStringLiteral("LAYOUT TITLE"), 0.3, 0);
    e.Add(title);
    TVyTrueTypeText gone({1, -2}, QStringLiteral("GONE"), 0.3, 0);
    const int32_t goneRecno = e.Add(gone);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(QColor(0, 128, 0));
    TVyPersistBitmap bitmap({0.5, -10}, {1.5, -10.75}, QString());
    bitmap.SetPicture(picture);
    e.Add(bitmap);
    TVyCustomPicture bar({1, -11}, {3, -11.4});
    e.Add(bar);
    const int32_t records = e.Page().GetRecordCount();
    ASSERT_EQ(records, 6);

    QTemporaryDir dir;
    e.editor.DesignFileName = dir.filePath(QStringLiteral("sheet.LAY"));
    e.editor.SaveLayout();
    const QByteArray saved = FileBytes(e.editor.DesignFileName);
    ASSERT_GT(saved.size(), 17);
    // Kept beside the screenshots (a seed for the layout file's fuzz target).
    QFile::remove(QStringLiteral(USTRAVI_BINARY_DIR "/ui-screenshots/sheet.LAY"));
    QFile::copy(e.editor.DesignFileName,
                QStringLiteral(USTRAVI_BINARY_DIR "/ui-screenshots/sheet.LAY"));
    TVyMemoryStream in(saved);
    EXPECT_EQ(in.ReadInt32(), 100);
    EXPECT_EQ(in.ReadInt32(), 80504);
    EXPECT_EQ(in.ReadInt32(), 7);
    EXPECT_EQ(in.ReadBytes(7), QByteArray("Printer"));
    EXPECT_EQ(in.ReadByte(), 0);
    EXPECT_EQ(in.ReadInt32(), records);

    // Opened into a fresh editor and saved again: the same bytes.
    Editor again;
    again.Enter();
    ASSERT_TRUE(again.editor.OpenLayout(e.editor.DesignFileName));
    EXPECT_EQ(again.Page().GetRecordCount(), records);
    again.editor.DesignFileName = dir.filePath(QStringLiteral("again.LAY"));
    again.editor.SaveLayout();
    EXPECT_EQ(FileBytes(again.editor.DesignFileName), saved);

    // A deleted record is left out, and the sheet reads back with one
    // entity fewer.
    e.Page().DeleteEntity(goneRecno);
    e.editor.SaveLayout();
    TVyMemoryStream fewer(FileBytes(e.editor.DesignFileName));
    fewer.SetPosition(20);
    EXPECT_EQ(fewer.ReadInt32(), records - 1);
    ASSERT_TRUE(again.editor.OpenLayout(e.editor.DesignFileName));
    EXPECT_EQ(again.Page().GetRecordCount(), records - 1);
    again.Settle();
    SaveShot(again.editor, QStringLiteral("layout_reopened.png"));
}

TEST(LayoutFile, AnotherHeaderLeavesTheSheetAndDamageIsRefused)
{
    Editor e;
    e.Enter();
    QTemporaryDir dir;
    e.editor.DesignFileName = dir.filePath(QStringLiteral("good.LAY"));
    e.editor.SaveLayout();
    const QByteArray good = FileBytes(e.editor.DesignFileName);
    auto with = [&](int at, QByteArray bytes) {
        QByteArray b = good;
        b.replace(at, bytes.size(), bytes);
        return b;
    };
    auto int32 = [](int32_t v) {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i) b[i] = char((uint32_t(v) >> (8 * i)) & 0xFF);
        return b;
    };
    struct Case {
        const char *Name;
        QByteArray Bytes;
        bool Ignored;  // another header: false answer, no error
    };
    const Case cases[] = {
        {"version", with(4, int32(80505)), true},
        {"signature", with(0, int32(101)), true},
        {"short header", good.left(6), true},
        {"name longer than the file", with(8, int32(0x7FFFFFF0)), false},
        {"negative name length", with(8, int32(-1)), false},
        {"count beyond the file", with(20, int32(1 << 28)), false},
        {"negative count", with(20, int32(-5)), false},
        {"units byte", with(19, QByteArray(1, '\x07')), false},
        {"unknown kind", good.left(24) + QByteArray(1, '\x7E') + good.mid(25), false},
        {"cut in a record", good.left(good.size() - 9), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString name = dir.filePath(QStringLiteral("bad.LAY"));
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.Bytes);
        f.close();
        const int32_t before = e.Page().GetRecordCount();
        if (c.Ignored) {
            EXPECT_FALSE(e.editor.OpenLayout(name));
        } else {
            EXPECT_THROW(e.editor.OpenLayout(name), EVyError);
        }
        EXPECT_EQ(e.Page().GetRecordCount(), before);  // the sheet as it was
    }
}

// ---------------------------------------------------------------------------
// Printing

TEST(LayoutEditor, PrintsTheSheetToPdfWithTheFramesMapAtItsScale)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "poppler is not installed";
    Editor e;
    e.Enter();
    e.box.AddMapPreview(0, true, 4.5, -7.5, 3, 3, 3, 1500, 500, 0);
    TVyTrueTypeText title({1, -1}, QStringLiteral("LAYOUT TITLE"), 0.3, 0);
    e.Add(title);
    // The scale bar's frame: the bar of the first map frame is drawn in it.
    TVyCustomPicture bar({0.5, -10.5}, {3.5, -11});
    e.Add(bar);
    // With the mosaic window open the printed tile is marked.
    e.editor.ActionNamed(QStringLiteral("actMosaic"))->trigger();
    ASSERT_NE(e.editor.MosaicWindow(), nullptr);
    EXPECT_TRUE(e.editor.MosaicWindow()->isVisible());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    const auto savedDialog = TfrmDemoPreview::PrintDialog();
    TfrmDemoPreview::PrintDialog() = [&](QPrinter &printer, QWidget *) {
        PdfPrinter(printer, pdf);
        return true;
    };
    e.editor.ActionNamed(QStringLiteral("actPrint"))->trigger();
    TfrmDemoPreview::PrintDialog() = savedDialog;
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(e.editor.MosaicWindow()->MosaicView1->PrintedTiles().size(), 1u);
    const int dpi = 200;
    const QImage page = PdfPageImage(pdf, 0, dpi);
    ASSERT_FALSE(page.isNull());
    SaveShot(page, QStringLiteral("layout_print.png"));
    const double mmPerPx = 25.4 / dpi;
    // The red run of a row: its length in millimetres.
    auto redRun = [&](double yInches) {
        const int y = int(std::lround(-yInches * dpi));
        int first = -1, last = -1;
        for (int dy = -3; dy <= 3 && first < 0; ++dy)
            for (int x = 0; x < page.width(); ++x) {
                const QRgb c = page.pixel(x, y + dy);
                if (qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90) {
                    if (first < 0) first = x;
                    last = x;
                }
            }
        return first < 0 ? 0.0 : (last - first + 1) * mmPerPx;
    };
    // The whole-paper frame: 3000 m on the paper's short side.
    const double shortSide = std::min(e.box.GetPaperWidth(), e.box.GetPaperHeight());
    const double scale1 = 3000.0 / (shortSide * 0.0254);  // 1 : scale1
    const double paperH = e.box.GetPaperHeight();
    EXPECT_NEAR(redRun(-paperH / 2), 1e6 / scale1, 0.5);
    // The small frame: 1 in = 500 m, so 1 km is 2 in (50.8 mm).
    EXPECT_NEAR(redRun(-9), 50.8, 0.5);
    // The bar's outlines in its frame.
    int dark = 0;
    for (int y = int(10.5 * dpi); y < int(11 * dpi); ++y)
        for (int x = int(0.5 * dpi); x < int(3.5 * dpi); ++x)
            if (qGray(page.pixel(x, y)) < 80) ++dark;
    EXPECT_GT(dark, 200);
    const QStringList text = PdfPagesText(pdf);
    ASSERT_EQ(text.size(), 1);
    // The title's two words as text (the writer's subset font may give the
    // blank between them another code).
    EXPECT_TRUE(text[0].contains(QStringLiteral("LAYOUT"))) << text[0].toStdString();
    EXPECT_TRUE(text[0].contains(QStringLiteral("TITLE"))) << text[0].toStdString();
}

TEST(LayoutEditor, APaperOtherThanThePrintersIsNotPrintedFromTheEditor)
{
    Editor e;
    e.Enter();
    e.box.SetPaperSize(QStringLiteral("A3"));
    TVyRecordingDialogs boxes;
    SetDialogs(&boxes);
    bool asked = false;
    const auto savedDialog = TfrmDemoPreview::PrintDialog();
    TfrmDemoPreview::PrintDialog() = [&](QPrinter &, QWidget *) { return asked = true; };
    e.editor.ActionNamed(QStringLiteral("actPrint"))->trigger();
    TfrmDemoPreview::PrintDialog() = savedDialog;
    SetDialogs(nullptr);
    EXPECT_FALSE(asked);
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0].Text, QString::fromLatin1(SPaperDiffersFromPrinter));
}

// ---------------------------------------------------------------------------
// Clipboard and commands

TEST(LayoutEditor, PastedClipboardTextBecomesATextEntityAndNeverRunsAsACommand)
{
    Editor e;
    e.Enter();
    const TVyRect before = e.box.VisibleWindow();
    const int32_t records = e.Page().GetRecordCount();
    // Text that names commands: it would zoom, or delete the selection.
    for (const QString &text :
         {QStringLiteral("ZOOMIN"), QStringLiteral("DELETE"), QStringLiteral("LINE 0,0 5,5")}) {
        SCOPED_TRACE(text.toStdString());
        e.Select({1});
        QApplication::clipboard()->setText(text);
        e.editor.ActionNamed(QStringLiteral("actPasteText"))->trigger();
        e.Settle();
        EXPECT_EQ(e.editor.CmdLine1->StackCount(), 0);
        const int32_t n = e.Page().GetRecordCount();
        ASSERT_EQ(n, records + 1);
        std::unique_ptr<TVyEntity> added = e.Record(n);
        ASSERT_EQ(added->EntityID(), idTrueTypeText);
        EXPECT_EQ(static_cast<TVyTrueTypeText &>(*added).Text(), text);
        e.Page().DeleteEntity(n);
        e.Page().Pack(false);
    }
    EXPECT_EQ(e.Page().GetRecordCount(), records);
    EXPECT_EQ(e.box.VisibleWindow(), before);
    EXPECT_EQ(e.Record(1)->EntityID(), idPreview);  // the frame is still there
    // Copied entities paste as entities.
    e.Select({1});
    e.editor.ActionNamed(QStringLiteral("actCopy"))->trigger();
    e.editor.ActionNamed(QStringLiteral("actPasteText"))->trigger();
    ASSERT_EQ(e.Page().GetRecordCount(), records + 1);
    EXPECT_EQ(e.Record(records + 1)->EntityID(), idPreview);
}

TEST(LayoutEditor, TheScaleBarActionDrawsACustomPictureFrame)
{
    Editor e;
    e.Enter();
    e.editor.ActionNamed(QStringLiteral("actScaleBar"))->trigger();
    ASSERT_EQ(e.editor.CmdLine1->StackCount(), 1);
    const int32_t records = e.Page().GetRecordCount();
    e.editor.CmdLine1->SendPoint({1, -10});
    e.editor.CmdLine1->SendPoint({3, -10.5});
    e.Settle();
    ASSERT_EQ(e.Page().GetRecordCount(), records + 1);
    std::unique_ptr<TVyEntity> bar = e.Record(records + 1);
    EXPECT_EQ(bar->EntityID(), idCustomPicture);
    const TVyRect b = BoxOf(*bar);
    EXPECT_NEAR(b.X1, 1, 1e-9);
    EXPECT_NEAR(b.X2, 3, 1e-9);
    EXPECT_NEAR(b.Y1, -10.5, 1e-9);
    EXPECT_NEAR(b.Y2, -10, 1e-9);
}

TEST(LayoutEditor, GraphicInformationInspectsTheClickedEntityOfTheSheet)
{
    // The sheet holds the main map's frame (record 1): clicking inside it
    // loads the frame into the inspector.
    Editor e;
    e.Enter();
    std::unique_ptr<TVyEntity> frame = e.Record(1);
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->EntityID(), idPreview);
    const TVyRect b = BoxOf(*frame);
    e.editor.ActionNamed(QStringLiteral("actGraphicInfo"))->trigger();
    // The window has no meta-object of its own: found by its C++ type.
    QPointer<TfrmInspector> form;
    for (QWidget *w : e.editor.findChildren<QWidget *>())
        if (auto *inspector = dynamic_cast<TfrmInspector *>(w)) form = inspector;
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(e.editor.CmdLine1->GetCurrentActionID(), "GRAPH_INFO");
    const TPoint at = e.box.Grapher().WorldToScreen({(b.X1 + b.X2) / 2, (b.Y1 + b.Y2) / 2});
    MapClick(e.box, Qt::LeftButton, QPoint(at.X, at.Y));
    EXPECT_EQ(form->LoadedLayer(), &e.Page());
    EXPECT_EQ(form->LoadedRecno(), 1);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Preview attributes"));
    form->close();
}

// ---------------------------------------------------------------------------
// Alignment

struct AlignCase {
    const char *Name;
    TVyAlignment Alignment;
    TVyRect Expected[3];
};

// Three rectangles (selection order: A is the reference) on a 8 x 10 paper:
// A (1, -3)-(3, -2), B (4, -6)-(5, -4), C (6, -9)-(7.5, -8.5).
TEST(Alignment, TenAlignmentsOnThreeEntities)
{
    const std::vector<TVyRect> boxes = {{1, -3, 3, -2}, {4, -6, 5, -4}, {6, -9, 7.5, -8.5}};
    // Means of the centres: x (2 + 4.5 + 6.75) / 3, y (-2.5 - 5 - 8.75) / 3.
    const double mx = (2 + 4.5 + 6.75) / 3, my = (-2.5 - 5 - 8.75) / 3;
    const double cx = 4 - mx, cy = -5 - my;
    const AlignCase cases[] = {
        {"left edges", alLeftEdges, {{1, -3, 3, -2}, {1, -6, 2, -4}, {1, -9, 2.5, -8.5}}},
        {"horizontal centres",
         alHorzCenters,
         {{1, -3, 3, -2}, {1.5, -6, 2.5, -4}, {1.25, -9, 2.75, -8.5}}},
        {"right edges", alRightEdges, {{1, -3, 3, -2}, {2, -6, 3, -4}, {1.5, -9, 3, -8.5}}},
        {"centre in page",
         alCenterHorzInPage,
         {{1 + cx, -3, 3 + cx, -2}, {4 + cx, -6, 5 + cx, -4}, {6 + cx, -9, 7.5 + cx, -8.5}}},
        // Widths 2, 1, 1.5; gap (6 - 1 - 2 - 1) / 2 = 1.
        {"space horizontally",
         alSpaceEquallyHorz,
         {{1, -3, 3, -2}, {4, -6, 5, -4}, {6, -9, 7.5, -8.5}}},
        {"tops", alTopEdges, {{1, -3, 3, -2}, {4, -4, 5, -2}, {6, -2.5, 7.5, -2}}},
        {"vertical centres",
         alVertCenters,
         {{1, -3, 3, -2}, {4, -3.5, 5, -1.5}, {6, -2.75, 7.5, -2.25}}},
        {"bottoms", alBottomEdges, {{1, -3, 3, -2}, {4, -3, 5, -1}, {6, -3, 7.5, -2.5}}},
        {"centre vertically in page",
         alCenterVertInPage,
         {{1, -3 + cy, 3, -2 + cy}, {4, -6 + cy, 5, -4 + cy}, {6, -9 + cy, 7.5, -8.5 + cy}}},
        // Heights 1, 2, 0.5; gap (6.5 - 1 - 2) / 2 = 1.75: B's top at -4.75.
        {"space vertically",
         alSpaceEquallyVert,
         {{1, -3, 3, -2}, {4, -6.75, 5, -4.75}, {6, -9, 7.5, -8.5}}},
    };
    for (const AlignCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<TVyPoint> d = AlignmentOffsets(c.Alignment, boxes, 8, 10);
        ASSERT_EQ(d.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const TVyRect &b = boxes[size_t(i)];
            const TVyRect &x = c.Expected[i];
            EXPECT_NEAR(b.X1 + d[size_t(i)].X, x.X1, 1e-9) << i;
            EXPECT_NEAR(b.X2 + d[size_t(i)].X, x.X2, 1e-9) << i;
            EXPECT_NEAR(b.Y1 + d[size_t(i)].Y, x.Y1, 1e-9) << i;
            EXPECT_NEAR(b.Y2 + d[size_t(i)].Y, x.Y2, 1e-9) << i;
        }
    }
}

// Spacing orders by the edges as numbers: entities standing out of the
// paper (left of it, above it) and edges of different lengths of digits
// keep their order on the paper.
TEST(Alignment, SpacingOrdersEdgesAsNumbers)
{
    // Widths 1, 2, 1; left edges -1.5, 10, 0.5 (numeric order: first,
    // third, second). Gap (10 - (-1.5) - 1 - 1) / 2 = 4.75.
    const std::vector<TVyRect> h = {{-1.5, -2, -0.5, -1}, {10, -2, 12, -1}, {0.5, -2, 1.5, -1}};
    const std::vector<TVyPoint> dh = AlignmentOffsets(alSpaceEquallyHorz, h, 8, 10);
    EXPECT_NEAR(h[0].X1 + dh[0].X, -1.5, 1e-9);
    EXPECT_NEAR(h[2].X1 + dh[2].X, -0.5 + 4.75, 1e-9);
    EXPECT_NEAR(h[1].X1 + dh[1].X, 10, 1e-9);
    // Widths 1, 2, 1 at 0, 2, 6: the gap is 1.5, so the middle moves to 2.5.
    const std::vector<TVyRect> s = {{0, -1, 1, 0}, {2, -1, 4, 0}, {6, -1, 7, 0}};
    const std::vector<TVyPoint> ds = AlignmentOffsets(alSpaceEquallyHorz, s, 8, 10);
    EXPECT_NEAR(s[1].X1 + ds[1].X, 2.5, 1e-9);
    EXPECT_NEAR(ds[0].X, 0, 1e-9);
    EXPECT_NEAR(ds[2].X, 0, 1e-9);
    // Tops 1 (above the paper), -12, -0.5 (heights 1, 1, 1): top to bottom
    // first, third, second; gap (13 - 1 - 1) / 2 = 5.5.
    const std::vector<TVyRect> v = {{1, 0, 2, 1}, {1, -13, 2, -12}, {1, -1.5, 2, -0.5}};
    const std::vector<TVyPoint> dv = AlignmentOffsets(alSpaceEquallyVert, v, 8, 10);
    EXPECT_NEAR(v[0].Y2 + dv[0].Y, 1, 1e-9);
    EXPECT_NEAR(v[2].Y2 + dv[2].Y, 0 - 5.5, 1e-9);
    EXPECT_NEAR(v[1].Y2 + dv[1].Y, -12, 1e-9);
}

TEST(AlignPalette, ButtonsMoveTheSelectedRecords)
{
    Editor e;
    e.Enter();
    // Rectangles A, B, C as in the table above, on the sheet.
    const TVyRect r[3] = {{1, -3, 3, -2}, {4, -6, 5, -4}, {6, -9, 7.5, -8.5}};
    int32_t recnos[3];
    for (int i = 0; i < 3; ++i) {
        TVyRectangle rect({r[i].X1, r[i].Y1}, {r[i].X2, r[i].Y2});
        recnos[i] = e.Add(rect);
    }
    e.Select({recnos[0], recnos[1], recnos[2]});
    e.editor.ActionNamed(QStringLiteral("actAlignPalette"))->trigger();
    TfrmAlignPalette *palette = e.editor.AlignPalette();
    ASSERT_NE(palette, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(palette));
    EXPECT_EQ(palette->windowTitle(), QStringLiteral("Alignment palette"));
    SaveShot(*palette, QStringLiteral("align_palette.png"));
    QTest::mouseClick(palette->Button(alRightEdges), Qt::LeftButton);
    e.Settle();
    EXPECT_NEAR(BoxOf(*e.Record(recnos[1])).X2, 3, 1e-9);
    EXPECT_NEAR(BoxOf(*e.Record(recnos[2])).X2, 3, 1e-9);
    EXPECT_NEAR(BoxOf(*e.Record(recnos[2])).X1, 1.5, 1e-9);
    QTest::mouseClick(palette->Button(alTopEdges), Qt::LeftButton);
    e.Settle();
    EXPECT_NEAR(BoxOf(*e.Record(recnos[1])).Y2, -2, 1e-9);
    // Nothing selected: nothing moves.
    e.box.Selection().Clear();
    const TVyRect was = BoxOf(*e.Record(recnos[1]));
    QTest::mouseClick(palette->Button(alLeftEdges), Qt::LeftButton);
    EXPECT_EQ(BoxOf(*e.Record(recnos[1])), was);
    // Closed, the editor forgets it.
    palette->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(e.editor.AlignPalette(), nullptr);
}

// ---------------------------------------------------------------------------
// Dialogs

TEST(PageLayoutDialog, KeysAndClicksEditThePaper)
{
    Editor e;
    e.Enter();
    TfrmPageLayout d;  // reaches the current editor's page view
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Page Layout & Rulers"));
    EXPECT_TRUE(d.RadioButton1->isChecked());
    EXPECT_FALSE(d.cboPaperList->isEnabled());
    EXPECT_EQ(d.cboPaperList->count(), 24);
    SaveShot(d, QStringLiteral("page_layout.png"));
    // A row of the list.
    ClickIndicator(d.RadioButton2);
    EXPECT_TRUE(d.cboPaperList->isEnabled());
    d.cboPaperList->setFocus();
    d.cboPaperList->setCurrentIndex(6);  // A3
    emit d.cboPaperList->activated(6);
    EXPECT_EQ(e.box.PaperSize(), QStringLiteral("A3"));
    EXPECT_NEAR(e.box.GetPaperWidth(), 11.69, 1e-5);
    EXPECT_NEAR(d.NumEdit1->NumericValue(), 11.69, 1e-4);
    // Typing a width makes the paper custom.
    d.NumEdit1->setFocus();
    QTest::keyClicks(d.NumEdit1, QStringLiteral("10"));
    QTest::keyClick(d.NumEdit1, Qt::Key_Tab);
    EXPECT_EQ(e.box.PaperSize(), QStringLiteral("Custom"));
    EXPECT_NEAR(e.box.GetPaperWidth(), 10, 1e-9);
    EXPECT_NEAR(e.box.GetPaperHeight(), 16.54, 1e-5);
    EXPECT_TRUE(d.RadioButton3->isChecked());
    // Millimetres: the grid snaps at 1 mm.
    d.cboMeas->setCurrentIndex(1);
    emit d.cboMeas->activated(1);
    EXPECT_EQ(e.box.PaperUnits(), suMms);
    EXPECT_NEAR(e.box.GridInfo.GridSnap().X, 1 / 25.4, 1e-12);
    EXPECT_NEAR(e.box.GridInfo.GridSnap().Y, 1 / 25.4, 1e-12);
    EXPECT_NEAR(d.NumEdit1->NumericValue(), 254, 1e-3);
    // Snapping off by a click.
    const bool snapping = e.box.GridInfo.SnapToGrid;
    ClickIndicator(d.chkSnap);
    EXPECT_EQ(e.box.GridInfo.SnapToGrid, !snapping);
    // Back to the printer's paper.
    ClickIndicator(d.RadioButton1);
    EXPECT_EQ(e.box.PaperSize(), QStringLiteral("Printer"));
    SaveShot(d, QStringLiteral("page_layout_mm.png"));
}

TEST(NewLayoutDialog, NewDesignStartsAnEmptySheetInTheChosenUnits)
{
    Editor e;
    e.Enter();
    ASSERT_EQ(e.Page().GetRecordCount(), 1);
    QTimer::singleShot(0, [] {
        TfrmNewLayout *d = dynamic_cast<TfrmNewLayout *>(QApplication::activeModalWidget());
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *n = dynamic_cast<TfrmNewLayout *>(w); !d && n && n->isVisible()) d = n;
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("New Design"));
        EXPECT_EQ(d->cboSize->count(), 24);
        EXPECT_TRUE(d->cboSize->itemText(7).startsWith(QStringLiteral("A4 - 8.27")));
        EXPECT_TRUE(d->check1->isChecked());
        SaveShot(*d, QStringLiteral("new_layout.png"));
        d->cboUnits->setCurrentIndex(1);
        ClickIndicator(d->check1);
        d->accept();
    });
    e.editor.ActionNamed(QStringLiteral("actNewDesign"))->trigger();
    EXPECT_EQ(e.Page().GetRecordCount(), 0);
    EXPECT_EQ(e.box.PaperUnits(), suMms);
    EXPECT_EQ(e.box.PaperSize(), QStringLiteral("Printer"));
}

TEST(SizePosDialog, ShowsTheDistancesAndMovesTheEntity)
{
    Editor e;
    e.Enter();
    e.box.SetPaperSize(QStringLiteral("A4"));
    e.box.SetPaperWidth(8.27);
    e.box.SetPaperHeight(11.69);
    e.box.UpdatePaperShapes();
    TVyRectangle rect({1, -3}, {3, -2});
    const int32_t recno = e.Add(rect);
    // Nothing selected: refused.
    TVyRecordingDialogs boxes;
    SetDialogs(&boxes);
    e.box.Selection().Clear();
    e.editor.ActionNamed(QStringLiteral("actSizePos"))->trigger();
    SetDialogs(nullptr);
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0].Text, QString::fromLatin1(SNoEntitiesSelected));

    e.Select({recno});
    TfrmSizePos d;
    ASSERT_TRUE(d.Start(&e.box));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Size and position for graphic entity [Rectangle]"));
    EXPECT_NEAR(d.EdLeft->NumericValue(), 1, 1e-9);
    EXPECT_NEAR(d.EdWidth->NumericValue(), 2, 1e-9);
    EXPECT_NEAR(d.EdRight->NumericValue(), 5.27, 1e-9);
    EXPECT_NEAR(d.EdTop->NumericValue(), 2, 1e-9);
    EXPECT_NEAR(d.EdHeight->NumericValue(), 1, 1e-9);
    EXPECT_NEAR(d.EdBottom->NumericValue(), 8.69, 1e-9);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    SaveShot(d, QStringLiteral("size_pos.png"));
    // "From left" 2 keeps the width: from right follows.
    d.EdLeft->setFocus();
    QTest::keyClicks(d.EdLeft, QStringLiteral("2"));
    QTest::keyClick(d.EdLeft, Qt::Key_Tab);
    EXPECT_NEAR(d.EdRight->NumericValue(), 4.27, 1e-9);
    // "From bottom" 5 moves the top.
    d.EdBottom->SetNumericValue(5);
    EXPECT_NEAR(d.EdTop->NumericValue(), 11.69 - 5 - 1, 1e-9);
    QTest::mouseClick(d.BtnApply, Qt::LeftButton);
    const TVyRect b = BoxOf(*e.Record(recno));
    EXPECT_NEAR(b.X1, 2, 1e-9);
    EXPECT_NEAR(b.X2, 4, 1e-9);
    EXPECT_NEAR(b.Y1, -11.69 + 5, 1e-9);
    EXPECT_NEAR(b.Y2, -11.69 + 6, 1e-9);
}

// ---------------------------------------------------------------------------
// The toolboxes of the command line

TEST(LayoutEditor, HostsTheAccuDrawAndAccuSnapToolboxes)
{
    Editor e;
    e.Enter();
    QAction *drawShow = e.editor.ActionNamed(QStringLiteral("actAccuDrawShow"));
    QAction *snapShow = e.editor.ActionNamed(QStringLiteral("actAccuSnapShow"));
    // The command line's AccuDraw activation toggles the toolbox.
    e.editor.CmdLine1->OnAccuDrawActivate(e.editor.CmdLine1);
    EXPECT_TRUE(drawShow->isChecked());
    TfrmAccuDraw *draw = e.editor.AccuDrawToolbox();
    ASSERT_NE(draw, nullptr);
    EXPECT_TRUE(draw->isVisible());
    // AccuSnap's toolbox stands right below it.
    snapShow->trigger();
    TfrmAccuSnap *snap = e.editor.AccuSnapToolbox();
    ASSERT_NE(snap, nullptr);
    EXPECT_TRUE(snap->isVisible());
    EXPECT_EQ(snap->x(), draw->x());
    EXPECT_EQ(snap->y(), draw->y() + draw->frameGeometry().height());
    // Rotating, unrotating.
    TVyRecordingDialogs boxes;
    boxes.Inputs.push_back(QStringLiteral("90"));
    SetDialogs(&boxes);
    e.editor.ActionNamed(QStringLiteral("actAccuDrawRotate"))->trigger();
    SetDialogs(nullptr);
    EXPECT_NEAR(e.editor.CmdLine1->AccuDraw().Rotation(), M_PI / 2, 1e-12);
    e.editor.ActionNamed(QStringLiteral("actAccuDrawUnrotate"))->trigger();
    EXPECT_EQ(e.editor.CmdLine1->AccuDraw().Rotation(), 0.0);
    // Closing a toolbox unchecks its action.
    draw->close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(e.editor.AccuDrawToolbox(), nullptr);
    EXPECT_FALSE(drawShow->isChecked());
    snapShow->trigger();  // unchecked: freed
    EXPECT_EQ(e.editor.AccuSnapToolbox(), nullptr);
}

TEST(LayoutEditor, PreviewAndScaleBarDialogsOpenFromTheirMenuItems)
{
    Editor e;
    e.Enter();
    bool previewSeen = false;
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = dynamic_cast<TfrmPrintPreview *>(w); p && p->isVisible()) {
                previewSeen = true;
                SaveShot(*p, QStringLiteral("layout_page_preview.png"));
                p->reject();
            }
    });
    e.editor.ActionNamed(QStringLiteral("actPreview"))->trigger();
    EXPECT_TRUE(previewSeen);
    ASSERT_NE(e.editor.Scalebar(), nullptr);
    bool configSeen = false;
    QTimer::singleShot(0, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            configSeen = w->windowTitle() == QStringLiteral("Configure Scalebar");
            static_cast<QDialog *>(w)->reject();
        }
    });
    e.editor.ActionNamed(QStringLiteral("actConfigScalebar"))->trigger();
    EXPECT_TRUE(configSeen);
}

// The wheel over the sheet: backward zooms in, forward zooms out, both
// about the pointer.
TEST(LayoutEditor, TheWheelZoomsAboutThePointer)
{
    Editor e;
    e.Enter();
    const QPoint at = e.box.ClientRect().topLeft() + QPoint(120, 150);
    const TVyPoint under = e.box.ToWorld(120, 150);
    auto wheel = [&](int delta) {
        QWheelEvent ev(QPointF(at), QPointF(e.box.mapToGlobal(at)), QPoint(), QPoint(0, delta),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&e.box, &ev);
        e.Settle();
    };
    const double width = e.box.VisibleWindow().X2 - e.box.VisibleWindow().X1;
    wheel(-120);
    const double zoomedIn = e.box.VisibleWindow().X2 - e.box.VisibleWindow().X1;
    EXPECT_LT(zoomedIn, width);
    EXPECT_NEAR(e.box.ToWorld(120, 150).X, under.X, 0.02);
    EXPECT_NEAR(e.box.ToWorld(120, 150).Y, under.Y, 0.02);
    wheel(120);
    wheel(120);
    EXPECT_GT(e.box.VisibleWindow().X2 - e.box.VisibleWindow().X1, width);
    EXPECT_NEAR(e.box.ToWorld(120, 150).X, under.X, 0.03);
}

// Escape pressed while a long repaint of the sheet runs stops it.
TEST(LayoutEditor, EscapeStopsALongRepaintOfTheSheet)
{
    Editor e;
    e.Enter();
    const int count = 400;
    for (int i = 0; i < count; ++i) {
        TVyRectangle r({0.2 + (i % 20) * 0.4, -0.5 - (i / 20) * 0.5},
                       {0.4 + (i % 20) * 0.4, -0.7 - (i / 20) * 0.5});
        e.Add(r);
    }
    int drawn = 0;
    // Each entity takes a millisecond.
    e.box.PageMap().OnBeforePaintEntity = [&](void *, TVyBaseLayer *, int32_t, TVyEntity *,
                                              TVyGrapher &, QPainter &, const TVyRect &,
                                              TVyDrawMode, bool &, TVyEntityList *&, bool &) {
        ++drawn;
        QThread::msleep(1);
    };
    e.box.PageMap().TimerFrequency = 51;
    e.box.Repaint();
    ASSERT_TRUE(e.box.Painting());
    QTest::keyClick(&e.box, Qt::Key_Escape);
    QElapsedTimer t;
    t.start();
    while (e.box.Painting() && t.elapsed() < 20000) QCoreApplication::processEvents();
    EXPECT_FALSE(e.box.Painting());
    EXPECT_LT(drawn, count);
    e.box.PageMap().OnBeforePaintEntity = nullptr;
}

// Add Map draws a new frame of the map's last view point by point; Zoom
// All shows the whole map in the first frame.
TEST(LayoutEditor, AddMapAndZoomAll)
{
    Editor e;
    e.Enter();
    e.map.gis.MapInfo()->SetLastView({100, -200, 700, 400});
    e.map.gis.MapInfo()->SetExtension({0, -10, 1000, 10});
    const int32_t records = e.Page().GetRecordCount();
    e.editor.ActionNamed(QStringLiteral("actAddMap"))->trigger();
    ASSERT_EQ(e.editor.CmdLine1->StackCount(), 1);
    e.editor.CmdLine1->SendPoint({1, -1});
    e.editor.CmdLine1->SendPoint({4, -3});
    e.Settle();
    ASSERT_EQ(e.Page().GetRecordCount(), records + 1);
    std::unique_ptr<TVyEntity> added = e.Record(records + 1);
    ASSERT_EQ(added->EntityID(), idPreview);
    auto &frame = static_cast<TVyPreviewEntity &>(*added);
    EXPECT_EQ(frame.GISIndex(), 0);
    const TVyRect b = BoxOf(frame);
    EXPECT_NEAR(b.X1, 1, 1e-9);
    EXPECT_NEAR(b.Y2, -1, 1e-9);
    EXPECT_NEAR(frame.MapWindow().X1, 100, 1e-6);

    e.editor.ActionNamed(QStringLiteral("actZoomAll"))->trigger();
    e.Settle();
    auto first =
        std::unique_ptr<TVyPreviewEntity>(static_cast<TVyPreviewEntity *>(e.Record(1).release()));
    // The whole extent lies inside the frame's window now.
    EXPECT_LE(first->MapWindow().X1, 0 + 1e-6);
    EXPECT_GE(first->MapWindow().X2, 1000 - 1e-6);
    EXPECT_LE(first->MapWindow().Y1, -10 + 1e-6);
    EXPECT_GE(first->MapWindow().Y2, 10 - 1e-6);
    EXPECT_LT(first->MapWindow().X2 - first->MapWindow().X1, 2900);  // no longer 3000 m wide
}

// The hint over an entity: its class name, for a map frame also its scale.
TEST(LayoutEditor, HintsNameTheEntityAndTheFramesScale)
{
    Editor e;
    e.Enter();
    TVyRectangle rect({1, -1}, {2, -2});
    const int32_t recno = e.Add(rect);
    QString hint;
    bool show = false;
    ASSERT_TRUE(bool(e.box.OnShowHint));
    e.box.OnShowHint(&e.box, &e.Page(), recno, hint, show);
    EXPECT_TRUE(show);
    EXPECT_EQ(hint, QStringLiteral("TVyRectangle"));
    e.box.OnShowHint(&e.box, &e.Page(), 1, hint, show);
    const double ratio = 3000.0 / std::min(e.box.GetPaperWidth(), e.box.GetPaperHeight());
    EXPECT_EQ(hint, QStringLiteral("TVyPreview\nScale 1 Inch -> %1 drawing units")
                        .arg(QString::number(ratio, 'f', 6)));
}
