// The map panels in the main window with real input: opening the sample
// river map docks and fills both panels (the layer panel rewrites the
// class file beside the map, the overview follows the main view), and the
// tool button "레이어 옵션" edits the current layer's display range, saves
// the map's ".opt" file and repaints; the range holds again after the map
// is opened anew.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFont>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include "app/shell/tests/support/ShellTestEnvironment.h"
#include "app/shell/common/CommonFunctions.h"
#include "app/shell/database/DM.h"
#include "app/shell/main/FrmMain.h"
#include "app/shell/panels/FrmIndex.h"
#include "app/shell/panels/FrmLayerControl.h"
#include "app/shell/panels/FrmLayerOptions.h"
#include "app/shell/panels/IndexAerialView.h"
#include "app/shell/panels/MapPanels.h"
#include "app/shell/settings/ShellSettings.h"
#include "app/shell/state/AppState.h"
#include "framework/languages/expr/VectorText.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/map/VyBaseMapInfo.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyStartup.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/storage/options/VyLayersOptions.h"
#include "framework/storage/tables/VyTableLibraryStartup.h"
#include "framework/ui/controls/VyNumEd.h"
#include "framework/view/actions/VyDefaultActionInstall.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

// Registers the shared environment under this test's name; googletest owns it, and the pointer is
// kept only so the registration runs before any test.
const auto *const environment =
    ::testing::AddGlobalTestEnvironment(new TShellTestEnvironment("shell_panels_main_test"));

// Pixels whose colours differ between two pictures of one size.
int differing(const QImage &a, const QImage &b)
{
    int diff = 0;
    // Walks a's size, so b must be at least as large; masking with 0xFFFFFF drops the alpha byte,
    // so only the RGB colours count (two 10×10 pictures differing in three pixels give 3).
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) ++diff;
    return diff;
}

// Each test works on a fresh copy of the sample map inside a temporary folder, with settings and
// program data redirected there and a new main window carrying the panels.
class MainPanels : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        // The sample is a build product; without it nothing below means anything, so SetUp stops
        // here.
        ASSERT_TRUE(QFileInfo(kSample + QStringLiteral("/금강.VM2")).isFile())
            << "the sample map is made by the target sample_map";
        mapDir = work.filePath(QStringLiteral("금강"));
        QDir().mkpath(mapDir);
        // The folder is new, so every copy lands beside the map without clashing with older files.
        for (const QFileInfo &f : QDir(kSample).entryInfoList(QDir::Files))
            QFile::copy(f.absoluteFilePath(), mapDir + QLatin1Char('/') + f.fileName());
        // The class file is made again by the layer panel.
        QFile::remove(mapDir + QStringLiteral("/STV017.H012"));
        mapPath = mapDir + QStringLiteral("/금강.VM2");
        QDir().mkpath(work.filePath(QStringLiteral("prog")));
        // Settings and program data point into the temporary folder, so nothing a test saves
        // outlives it.
        SetSettingsFileName(work.filePath(QStringLiteral("ustravi.INI")));
        SetProgramDataFolder(work.filePath(QStringLiteral("prog")));
        // A blank application state, so one test's choices never reach the next.
        AppState() = TAppState();
        dm = std::make_unique<TDModule>();
        main = std::make_unique<TfrmMain>();
        // Needs the finished main window; a second call answers the same panels object (checked in
        // the first test).
        panels = InstallMapPanels(*main);
        main->show();
        // Clicks and paints are only meaningful once the window is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    }
    void TearDown() override
    {
        if (main) {
            // Answers yes to any close question, so closing never waits on a box.
            main->ConfirmClose = [] { return true; };
            main->close();
            main.reset();
        }
        // The window goes before the data module it was built beside.
        dm.reset();
        SetSettingsFileName(QString());
        SetProgramDataFolder(QString());
    }
    // Presses the action's tool-bar button with a real mouse click, after checking the action
    // exists and is enabled.
    void ClickTool(const char *name)
    {
        QAction *a = main->ActionNamed(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        ASSERT_TRUE(a->isEnabled()) << name;
        QWidget *button = nullptr;
        // The file bar is searched first; the map bar only if the file bar has no button for the
        // action.
        for (QToolBar *bar : {main->FileToolBar(), main->MapToolBar()})
            if (!button) button = bar->widgetForAction(a);
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    void OpenSample()
    {
        // The recording dialogs answer the next file question with this path, so "actOpen" opens
        // the sample without asking.
        dialogs.FileNames.push_back(mapPath);
        ClickTool("actOpen");
        main->VyDrawBox1->WaitForPaint();
        // Both the main view and the overview must finish drawing before panels or pixels are
        // checked.
        panels->IndexPanel->VyAerialView1->WaitForPaint();
        QApplication::processEvents();
    }
    QImage MapImage()
    {
        main->VyDrawBox1->WaitForPaint();
        // A copy, so later repaints of the view cannot change a picture kept for comparison.
        return main->VyDrawBox1->Bitmap().copy();
    }

    QTemporaryDir work;
    QString mapDir, mapPath;
    TVyRecordingDialogs dialogs;
    // Declared after the recorder it routes dialogs to, so it is built after it and torn down
    // before it.
    TVyDialogsScope dialogsScope{dialogs};
    std::unique_ptr<TDModule> dm;
    std::unique_ptr<TfrmMain> main;
    TMapPanels *panels = nullptr;
};

TEST_F(MainPanels, OpeningAMapDocksAndFillsBothPanels)
{
    // Installing twice gives back the same panels and docks nothing new.
    EXPECT_EQ(InstallMapPanels(*main), panels);
    EXPECT_EQ(main->LayerControlDock()->widget(), panels->LayerPanel);
    EXPECT_EQ(main->IndexDock()->widget(), panels->IndexPanel);
    OpenSample();
    QStringList messages;
    // Any box shown while opening (an error, a question) fails the test with its text.
    for (const auto &b : dialogs.Shown) messages << b.Text;
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    EXPECT_TRUE(main->LayerControlDock()->isVisible());
    TfrmLayerControl &layers = *panels->LayerPanel;
    const int n = main->VyGIS1->Layers()->Count();
    // The top row lists the layer last in the map's collection, the one drawn last.
    EXPECT_EQ(layers.RowLayerName(1), main->VyGIS1->Layers()->Items(n - 1)->Name());
    ASSERT_GT(layers.RiverZoneRow(), 0);
    EXPECT_EQ(layers.ZoneClassFile, mapDir + QStringLiteral("/STV017.H012"));
    // SetUp removed the class file, so this compares the panel's rewritten file with the sample's,
    // byte for byte.
    QFile ours(layers.ZoneClassFile), made(kSample + QStringLiteral("/STV017.H012"));
    ASSERT_TRUE(ours.open(QIODevice::ReadOnly));
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    EXPECT_EQ(ours.readAll(), made.readAll());
    // The overview follows the main view and shows the river zone.
    EXPECT_EQ(panels->IndexPanel->VyAerialView1->ParentView(), main->VyDrawBox1);
    EXPECT_EQ(main->VyGIS1->MapInfo()->GetAerialViewLayer(), QStringLiteral("STV017"));
    // The eye of the river zone's row hides it in the main view (zoomed to
    // the zone, which is small in the whole map).
    main->VyDrawBox1->ZoomToLayer(QStringLiteral("STV017"));
    const QImage before = MapImage();
    int row = 0;
    for (int r = 1; r <= n && !row; ++r)
        if (layers.RowLayerName(r) == QStringLiteral("STV017")) row = r;
    ASSERT_GT(row, 0);
    EXPECT_TRUE(layers.SG->viewport()->isVisible());
    // The eye cell of the row must be scrolled into view before its centre can be clicked.
    layers.SG->scrollToItem(layers.SG->item(row - 1, 0));
    QApplication::processEvents();
    ASSERT_TRUE(layers.SG->viewport()->rect().contains(layers.CellRect(row, 1).center()));
    QTest::mouseClick(layers.SG->viewport(), Qt::LeftButton, {}, layers.CellRect(row, 1).center());
    // State 1 is the hidden state the first click leads to.
    EXPECT_EQ(layers.VisibleState(row), 1);
    EXPECT_GT(differing(MapImage(), before), 1000);
    QTest::mouseClick(layers.SG->viewport(), Qt::LeftButton, {}, layers.CellRect(row, 1).center());
    // A second click shows the zone again and gives back the very same picture.
    EXPECT_EQ(differing(MapImage(), before), 0);
    main->grab().save(QStringLiteral(USTRAVI_BINARY_DIR "/view-screenshots/main_panels.png"));
}

TEST_F(MainPanels, TheLayerOptionsButtonEditsTheCurrentLayerAndTheRangeHoldsAfterReopening)
{
    OpenSample();
    // The tool button works on the map's current layer, so the river zone is made current first.
    main->VyGIS1->SetCurrentLayerByName(QStringLiteral("STV017"));
    main->VyDrawBox1->ZoomToLayer(QStringLiteral("STV017"));
    const QImage shown = MapImage();
    ClickTool("tbLayerOptions");
    TfrmLayerOptions *dlg = panels->OptionsDialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->LayerName(), QStringLiteral("STV017"));
    EXPECT_EQ(dlg->GridBox1->currentItem()->text(), QStringLiteral("하천구역"));
    // A range far below the view's scale hides the river zone.
    QTest::mouseClick(dlg->ChkScale, Qt::LeftButton, {}, QPoint(4, dlg->ChkScale->height() / 2));
    const double scale = main->VyDrawBox1->CurrentScale();
    dlg->EdMinScale->SetNumericValue(0);
    // With a view scale of 8000 the range is 0 to 2000, so the zone falls outside it and is not
    // drawn.
    dlg->EdMaxScale->SetNumericValue(scale / 4);
    QTest::mouseClick(dlg->BtnApply, Qt::LeftButton);
    const QImage hidden = MapImage();
    EXPECT_GT(differing(hidden, shown), 1000);
    // Applying writes the options beside the map as "금강.opt".
    ASSERT_TRUE(QFileInfo::exists(mapDir + QStringLiteral("/금강.opt")));
    // Cancel only closes the dialog; what Apply saved stays.
    QTest::mouseClick(dlg->BtnCancel, Qt::LeftButton);
    QApplication::processEvents();

    // Opened anew: the main window reads the file, the hooks apply it.
    OpenSample();
    ASSERT_NE(main->LayersOptions, nullptr);
    const TVyLayerOptions *o = main->LayersOptions->OptionsOfLayer(QStringLiteral("STV017"));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->UseDisplayRange, 1);
    main->VyDrawBox1->ZoomToLayer(QStringLiteral("STV017"));
    // An identical picture shows the saved range hides the zone again after reopening.
    EXPECT_EQ(differing(MapImage(), hidden), 0);
}

}  // namespace
