// The main window with real input (QTest): it starts, opens the sample
// river map through the open command, zooms and pans through the tool bar
// and the menus, saves map images, refuses a missing or damaged map or
// database with the right message while leaving the files alone, keeps one
// window per work-window entry, closes after asking (also when the close
// comes while a map opens, and not on a held key's repeats) and comes back
// within the screen's available area. Screenshots go to
// <build>/shell-screenshots/.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QDockWidget>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>
#include <QWindow>

#include <functional>
#include <map>
#include <utility>

#include "app/shell/tests/support/ShellTestEnvironment.h"
#include "app/shell/common/CommonFunctions.h"
#include "app/shell/database/DM.h"
#include "app/shell/main/FrmClose.h"
#include "app/shell/main/FrmMain.h"
#include "app/shell/main/ToolBarIcons.h"
#include "app/shell/main/WindowPlacement.h"
#include "app/shell/kit/PickService.h"
#include "app/shell/kit/StartupWiring.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/panels/FrmLayerControl.h"
#include "app/shell/panels/MapPanels.h"
#include "app/shell/settings/ShellSettings.h"
#include "app/shell/state/AppState.h"
#include "framework/languages/expr/VectorText.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyIniFile.h"
#include "framework/model/system/VyReporter.h"
#include "framework/model/system/VyStartup.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/storage/tables/VyTableLibraryStartup.h"
#include "framework/storage/tests/support/VyMapTestFiles.h"
#include "framework/view/actions/VyDefaultActionInstall.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

const auto *const environment =
    ::testing::AddGlobalTestEnvironment(new TShellTestEnvironment("shell_mainwindow_test"));

// Name -> MD5 of every file below folder.
std::map<QString, QByteArray> Fingerprint(const QString &folder)
{
    std::map<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        out[QDir(folder).relativeFilePath(path)] =
            QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5);
    }
    return out;
}

// Takes every write permission from a folder and its files, and gives them
// back at the end of the scope (so the temporary folder can be removed).
class TReadOnlyFolder {
public:
    explicit TReadOnlyFolder(const QString &folder) : folder_(folder)
    {
        for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files))
            QFile::setPermissions(f.absoluteFilePath(),
                                  QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    }
    ~TReadOnlyFolder()
    {
        QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (const QFileInfo &f : QDir(folder_).entryInfoList(QDir::Files))
            QFile::setPermissions(f.absoluteFilePath(), QFile::ReadOwner | QFile::WriteOwner);
    }

private:
    QString folder_;
};

// Shows the lower layers' reports in other words (as a translated
// reporter would).
class TRewordingReporter : public TVyReporter {
public:
    int Report(const TVyReport &r) override
    {
        return ShowMessageBox(QStringLiteral("[알림] ") + r.Text, r.Caption, r.Flags);
    }
};

QString SaveScreenshot(QWidget &w, const QString &name)
{
    const QString dir = QStringLiteral(USTRAVI_BINARY_DIR "/shell-screenshots/");
    QDir().mkpath(dir);
    w.grab().save(dir + name);
    return dir + name;
}

QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        ASSERT_TRUE(QFileInfo(kSample + QStringLiteral("/금강.VM2")).isFile())
            << "the sample map is made by the target sample_map";
        mapDir = work.filePath(QStringLiteral("금강"));
        CopyMap(mapDir);
        mapPath = mapDir + QStringLiteral("/금강.VM2");
        QDir().mkpath(work.filePath(QStringLiteral("prog")));
        SetSettingsFileName(work.filePath(QStringLiteral("ustravi.INI")));
        SetProgramDataFolder(work.filePath(QStringLiteral("prog")));
        AppState() = TAppState();
        dm = std::make_unique<TDModule>();
        ASSERT_NO_FATAL_FAILURE(ShowMain());
    }
    // A new main window, shown, with no map.
    void ShowMain()
    {
        main = std::make_unique<TfrmMain>();
        wiring = std::make_unique<TProgramWiring>(*main, dm.get());
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    }
    void TearDown() override
    {
        wiring.reset();
        if (main) {
            main->ConfirmClose = [] { return true; };
            main->close();
            main.reset();
        }
        dm.reset();
        SetSettingsFileName(QString());
        SetProgramDataFolder(QString());
    }
    // The sample map's document, layers, database and class file.
    void CopyMap(const QString &to, bool withDatabase = true)
    {
        QDir().mkpath(to);
        for (const QFileInfo &f : QDir(kSample).entryInfoList(QDir::Files)) {
            if (!withDatabase &&
                f.suffix().compare(QStringLiteral("mdb"), Qt::CaseInsensitive) == 0)
                continue;
            QFile::copy(f.absoluteFilePath(), to + QLatin1Char('/') + f.fileName());
        }
    }
    void ClickTool(const char *name)
    {
        QAction *a = main->ActionNamed(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        QWidget *button = nullptr;
        for (QToolBar *bar : {main->FileToolBar(), main->MapToolBar()})
            if (!button) button = bar->widgetForAction(a);
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Clicks through the menu bar: top menu, sub-menus, item.
    void ClickMenu(const QStringList &path)
    {
        QMenuBar *bar = main->menuBar();
        QAction *top = nullptr;
        for (QAction *a : bar->actions())
            if (a->text() == path.first() && a->isVisible()) top = a;
        ASSERT_NE(top, nullptr) << path.first().toStdString();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
        QMenu *menu = top->menu();
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 3000));
        for (int i = 1; i < path.size(); ++i) {
            QAction *item = nullptr;
            for (QAction *a : menu->actions())
                if (a->text() == path.at(i)) item = a;
            ASSERT_NE(item, nullptr) << path.at(i).toStdString();
            ASSERT_TRUE(item->isEnabled()) << path.at(i).toStdString();
            const QPoint at = menu->actionGeometry(item).center();
            QTest::mouseMove(menu, at);
            if (item->menu()) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, at);
                menu = item->menu();
                ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 3000));
            } else {
                QTest::mouseClick(menu, Qt::LeftButton, {}, at);
            }
        }
        QApplication::processEvents();
    }
    void OpenSample()
    {
        dialogs.FileNames.push_back(mapPath);
        ClickTool("actOpen");
        main->VyDrawBox1->WaitForPaint();
    }
    // A point of the map area of the view.
    QPoint MapPoint(QPoint p) const { return p + main->VyDrawBox1->ClientRect().topLeft(); }
    QPoint MapCentre() const
    {
        const QRect c = main->VyDrawBox1->ClientRect();
        return MapPoint(QPoint(c.width() / 2, c.height() / 2));
    }
    TVyRect Window() const { return main->VyDrawBox1->VisibleWindow(); }
    // Share of the map area's pixels that differ from its background.
    double DrawnShare()
    {
        main->VyDrawBox1->WaitForPaint();
        const QImage &img = main->VyDrawBox1->Bitmap();
        const QRgb bg = img.pixel(0, 0);
        int drawn = 0, all = 0;
        for (int y = 0; y < main->VyDrawBox1->ClientHeight(); y += 2)
            for (int x = 0; x < main->VyDrawBox1->ClientWidth(); x += 2, ++all)
                if (img.pixel(x, y) != bg) ++drawn;
        return all ? double(drawn) / all : 0;
    }
    QStringList Messages() const
    {
        QStringList out;
        for (const auto &b : dialogs.Shown) out << b.Text;
        return out;
    }
    QString Panel(int i) const { return main->StatusPanel(i)->text(); }
    // The layers the layer panel lists, top row first.
    QStringList ListedLayers() const
    {
        auto *panels = main->findChild<TMapPanels *>(QStringLiteral("MapPanels"));
        QStringList out;
        if (!panels) return out;
        for (int r = 1; r < panels->LayerPanel->RowCount(); ++r)
            if (!panels->LayerPanel->RowLayerName(r).isEmpty())
                out << panels->LayerPanel->RowLayerName(r);
        return out;
    }
    // The map's layers as the panel lists them: the last drawn first, the
    // scratch layers left out.
    QStringList MapLayerNames() const
    {
        QStringList out;
        TVyBaseLayers *layers = main->VyGIS1->Layers();
        for (int i = layers->Count() - 1; i >= 0; --i) {
            const QString name = layers->Items(i)->Name();
            if (name.compare(QStringLiteral("SELTEMP"), Qt::CaseInsensitive) != 0 &&
                name.compare(QStringLiteral("SELTEMPLINE"), Qt::CaseInsensitive) != 0)
                out << name;
        }
        return out;
    }

    QTemporaryDir work;
    QString mapDir, mapPath;
    TVyRecordingDialogs dialogs;
    TVyDialogsScope dialogsScope{dialogs};
    std::unique_ptr<TDModule> dm;
    std::unique_ptr<TfrmMain> main;
    std::unique_ptr<TProgramWiring> wiring;
};

TEST_F(MainWindow, StartsWithItsCaptionMenusAndToolBars)
{
    EXPECT_EQ(main->windowTitle(), QStringLiteral("하천관리시스템"));
    QStringList visible;
    for (QAction *a : main->menuBar()->actions())
        if (a->isVisible()) visible << a->text();
    EXPECT_EQ(visible, (QStringList{"파일", "보기", "정보검색", "대장관리", "수리/수문/환경"}));
    // The image, preview and print items stand before the separator and "종료".
    QStringList file;
    for (QAction *a : main->menuBar()->actions().first()->menu()->actions())
        if (a->isVisible()) file << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(file, (QStringList{"하천열기", "최근작업하천", "이미지 저장", "미리보기", "인쇄…",
                                 "-", "종료"}));
    // Work windows not built yet are present and disabled; preview and
    // print run the paper layout editor the program wires in.
    EXPECT_FALSE(main->ActionNamed(QStringLiteral("mnu_frmBK1_1"))->isEnabled());
    EXPECT_TRUE(main->ActionNamed(QStringLiteral("actPreviewMap"))->isEnabled());
    EXPECT_TRUE(main->ActionNamed(QStringLiteral("actPrintMap"))->isEnabled());
    EXPECT_EQ(AppState().MapMode, mmIdle);
    EXPECT_EQ(AppState().OfficeCode, QStringLiteral("01"));
    EXPECT_FALSE(AppState().MapOpened);
    EXPECT_EQ(main->VyDrawBox1->ScrollBars(), ssNone);
    EXPECT_FALSE(main->VyCmdLine1->isVisible());
    SaveScreenshot(*main, QStringLiteral("start.png"));
}

TEST_F(MainWindow, OpensTheSampleRiverMap)
{
    OpenSample();
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'\n').toStdString();
    EXPECT_EQ(main->windowTitle(), QStringLiteral("하천관리시스템 - 금강"));
    const TAppState &s = AppState();
    EXPECT_TRUE(s.MapOpened);
    EXPECT_EQ(s.MapName, QStringLiteral("금강"));
    EXPECT_EQ(s.MapFileName, mapPath);
    EXPECT_EQ(s.CurrentRiverCode, QStringLiteral("%"));
    EXPECT_EQ(s.ApprovalRiverCode, QStringLiteral("%"));
    EXPECT_EQ(Panel(2), QString());
    // The rivers: one per distinct R_STREAM, codes and names side by side,
    // in the order of the display names.
    TVyQuery q(&dm->dBase);
    q.SetSQL(QStringLiteral("SELECT COUNT(DISTINCT R_STREAM) AS N FROM HA_BASIC"));
    q.Open();
    ASSERT_GT(q.Field(0).toInt(), 1);
    EXPECT_EQ(main->RiverCodes.size(), q.Field(0).toInt());
    EXPECT_EQ(main->RiverNames.size(), main->RiverCodes.size());
    QStringList sorted = main->RiverNames;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(main->RiverNames, sorted);
    EXPECT_TRUE(main->RiverNames.contains(QStringLiteral("금강1")) ||
                main->RiverNames.contains(QStringLiteral("금강")))
        << main->RiverNames.join(u',').toStdString();
    // The map is drawn and the recent list holds it.
    EXPECT_GT(main->VyGIS1->Layers()->Count(), 20);
    EXPECT_GT(DrawnShare(), 0.05);
    EXPECT_EQ(TVyIniFile(SettingsFileName())
                  .ReadString(QStringLiteral("RecentFiles"), QStringLiteral("RF1"), QString()),
              mapPath);
    ASSERT_EQ(main->RecentMenu()->actions().size(), 1);
    EXPECT_EQ(main->RecentMenu()->actions().first()->text(), QStringLiteral("금강.VM2"));
    // The coordinate read-out follows the pointer.
    QTest::mouseMove(main->VyDrawBox1, MapCentre());
    QTest::mouseMove(main->VyDrawBox1, MapCentre() + QPoint(3, 2));
    const QRegularExpression coords(
        QStringLiteral("^ 지도좌표 : (\\d+\\.\\d\\d)   (\\d+\\.\\d\\d)$"));
    const QRegularExpressionMatch m = coords.match(Panel(0));
    ASSERT_TRUE(m.hasMatch()) << Panel(0).toStdString();
    // The pointer is a little right of and below the centre.
    const TVyRect w = Window();
    const double x = m.captured(1).toDouble(), y = m.captured(2).toDouble();
    EXPECT_GT(x, (w.X1 + w.X2) / 2);
    EXPECT_LT(x, (w.X1 + w.X2) / 2 + 0.01 * (w.X2 - w.X1));
    EXPECT_LT(y, (w.Y1 + w.Y2) / 2);
    EXPECT_GT(y, (w.Y1 + w.Y2) / 2 - 0.01 * (w.Y2 - w.Y1));
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^ 도면확대폭  :  \\d+$")).match(Panel(1)).hasMatch())
        << Panel(1).toStdString();
    SaveScreenshot(*main, QStringLiteral("opened.png"));
}

TEST_F(MainWindow, ZoomsAndPansThroughTheToolBarAndTheMenu)
{
    OpenSample();
    const TVyRect all = Window();
    ClickTool("actFixedZoomIn");
    EXPECT_EQ(Panel(2), QStringLiteral("고정비율확대"));
    EXPECT_NEAR((Window().X2 - Window().X1) / (all.X2 - all.X1), 0.5, 0.01);
    ClickTool("actZoomPrevious");
    EXPECT_NEAR(Window().X1, all.X1, 1e-6 * (all.X2 - all.X1));
    EXPECT_NEAR(Window().X2, all.X2, 1e-6 * (all.X2 - all.X1));

    // 보기 / 확대 starts the click zoom.
    ClickMenu({QStringLiteral("보기"), QStringLiteral("확대")});
    EXPECT_EQ(AppState().MapMode, mmZoomClicks);
    EXPECT_EQ(Panel(2), QStringLiteral("확대"));
    QTest::mouseClick(main->VyDrawBox1, Qt::LeftButton, {}, MapCentre());
    main->VyDrawBox1->WaitForPaint();
    const TVyRect zoomed = Window();
    EXPECT_LT(zoomed.X2 - zoomed.X1, 0.9 * (all.X2 - all.X1));

    // 지도이동 pans by dragging: the map follows the pointer.
    ClickTool("actPan");
    EXPECT_EQ(AppState().MapMode, mmPan);
    const double perPixel = (zoomed.X2 - zoomed.X1) / main->VyDrawBox1->ClientWidth();
    const QPoint from = MapCentre(), to = MapCentre() + QPoint(120, 0);
    QTest::mousePress(main->VyDrawBox1, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 6; ++i) QTest::mouseMove(main->VyDrawBox1, from + (to - from) * i / 6);
    QTest::mouseRelease(main->VyDrawBox1, Qt::LeftButton, {}, to);
    main->VyDrawBox1->WaitForPaint();
    EXPECT_NEAR(Window().X1, zoomed.X1 - 120 * perPixel, 3 * perPixel);
    EXPECT_NEAR(Window().X2 - Window().X1, zoomed.X2 - zoomed.X1, 1e-6 * (all.X2 - all.X1));

    // 전체보기 from the menu.
    ClickMenu({QStringLiteral("보기"), QStringLiteral("전체보기")});
    EXPECT_NEAR(Window().X1, all.X1, 1e-6 * (all.X2 - all.X1));
    EXPECT_GT(DrawnShare(), 0.05);
    SaveScreenshot(*main, QStringLiteral("zoomed.png"));
}

TEST_F(MainWindow, TheViewsFrameDoesNotMoveTheMapPoints)
{
    main->VyDrawBox1->SetBorderStyle(bsSingle);
    main->VyDrawBox1->SetScrollBars(ssBoth);
    QApplication::processEvents();
    OpenSample();
    const TVyRect all = Window();
    ClickTool("actZoomIn");
    QTest::mouseClick(main->VyDrawBox1, Qt::LeftButton, {}, MapCentre());
    main->VyDrawBox1->WaitForPaint();
    // The click zoom keeps the clicked map point at the centre.
    const TVyRect w = Window();
    EXPECT_NEAR((w.X1 + w.X2) / 2, (all.X1 + all.X2) / 2, 0.01 * (all.X2 - all.X1));
    EXPECT_NEAR((w.Y1 + w.Y2) / 2, (all.Y1 + all.Y2) / 2, 0.01 * (all.Y2 - all.Y1));
    EXPECT_LT(w.X2 - w.X1, all.X2 - all.X1);
}

TEST_F(MainWindow, TheWheelZoomsOnlyOnAnOpenMap)
{
    auto wheel = [this](int delta) {
        const QPointF at = MapCentre();
        QWheelEvent e(at, main->VyDrawBox1->mapToGlobal(at), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(main->VyDrawBox1, &e);
        main->VyDrawBox1->WaitForPaint();
    };
    const TVyRect before = Window();
    wheel(120);
    EXPECT_EQ(Window(), before);
    OpenSample();
    const TVyRect all = Window();
    wheel(120);  // forward: out by 85 percent
    EXPECT_NEAR((Window().X2 - Window().X1) / (all.X2 - all.X1), 100.0 / 85.0, 1e-3);
    wheel(-240);  // back two notches: in
    EXPECT_NEAR((Window().X2 - Window().X1) / (all.X2 - all.X1), 0.85, 1e-3);
    wheel(-60);  // half a notch of a finer wheel
    EXPECT_NEAR((Window().X2 - Window().X1) / (all.X2 - all.X1), 0.85 * std::sqrt(0.85), 1e-3);
}

TEST_F(MainWindow, SavesTheMapImageByTheNamesExtension)
{
    OpenSample();
    struct Case {
        const char *Name, *Saved;
        QByteArray Magic;
        int Offset;
    };
    const Case cases[] = {{"a.jpg", "a.jpg", QByteArray("\xFF\xD8\xFF"), 0},
                          {"b.BMP", "b.BMP", QByteArray("BM"), 0},
                          {"c.jpeg", "c.jpeg", QByteArray("\xFF\xD8\xFF"), 0},
                          {"d", "d.jpg", QByteArray("\xFF\xD8\xFF"), 0},
                          {"e.emf", "e.emf", QByteArray("\xD7\xCD\xC6\x9A"), 0}};
    for (const Case &c : cases) {
        dialogs.FileNames.push_back(work.filePath(QString::fromLatin1(c.Name)));
        ClickMenu({QStringLiteral("파일"), QStringLiteral("이미지 저장")});
        QFile f(work.filePath(QString::fromLatin1(c.Saved)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.Name;
        const QByteArray bytes = f.readAll();
        EXPECT_EQ(bytes.mid(c.Offset, c.Magic.size()), c.Magic) << c.Name;
    }
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'\n').toStdString();
    // The JPEG holds the map as the view shows it.
    QImage saved(work.filePath(QStringLiteral("a.jpg")));
    ASSERT_FALSE(saved.isNull());
    EXPECT_GE(saved.width(), main->VyDrawBox1->ClientWidth());
    // A cancelled dialog saves nothing.
    const auto files = Fingerprint(work.path());
    ClickMenu({QStringLiteral("파일"), QStringLiteral("이미지 저장")});
    // The dock layout may be written meanwhile (once a resize settles on a
    // real X server); it is not a map image.
    QStringList changed = ChangedFiles(Fingerprint(work.path()), files);
    changed.removeIf([](const QString &Name) { return Name.endsWith(u"/DockInfo.ini"); });
    EXPECT_EQ(changed, QStringList());
}

TEST_F(MainWindow, MissingOrDamagedMapsAreRefusedAndLeftAlone)
{
    OpenSample();
    const TAppState opened = AppState();
    const QString title = main->windowTitle();
    const int layers = main->VyGIS1->Layers()->Count();

    // Each broken map: its folder, how it is broken, the message expected.
    const QString noDb = work.filePath(QStringLiteral("nodb"));
    CopyMap(noDb, false);
    const QString badDb = work.filePath(QStringLiteral("baddb"));
    CopyMap(badDb);
    {
        QFile f(badDb + QStringLiteral("/금강.mdb"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, '\x5A'));
    }
    const QString badDoc = work.filePath(QStringLiteral("baddoc"));
    CopyMap(badDoc);
    {
        QFile f(badDoc + QStringLiteral("/금강.VM2"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("\x01\x02garbage\x00\xFF", 12));
    }
    const QString emptyDb = work.filePath(QStringLiteral("emptydb"));
    CopyMap(emptyDb);
    {
        QFile f(emptyDb + QStringLiteral("/금강.mdb"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    // A Jet database whose conversion the user declines: only the question.
    const QString jetDb = work.filePath(QStringLiteral("jetdb"));
    CopyMap(jetDb);
    {
        QFile f(jetDb + QStringLiteral("/금강.mdb"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QByteArray head("\x00\x01\x00\x00Standard Jet DB", 19);
        head.append(QByteArray(2048 - head.size(), '\0'));
        f.write(head);
    }
    struct Case {
        QString Path;
        QString Message;
    };
    const Case cases[] = {
        {work.filePath(QStringLiteral("없는지도/없음.VM2")), QString::fromUtf8(SMapFileMissing)},
        {noDb + QStringLiteral("/금강.VM2"), QString::fromUtf8(SMapDataMissing)},
        {badDb + QStringLiteral("/금강.VM2"), QString()},
        {badDoc + QStringLiteral("/금강.VM2"), QString()},
        {emptyDb + QStringLiteral("/금강.VM2"), QString()},
        {jetDb + QStringLiteral("/금강.VM2"), QStringLiteral("jet")},
    };
    for (const Case &c : cases) {
        const auto files = Fingerprint(work.path());
        dialogs.Shown.clear();
        if (c.Message == QStringLiteral("jet")) dialogs.Answers.push_back(IDNO);
        dialogs.FileNames.push_back(c.Path);
        ClickTool("actOpen");
        ASSERT_EQ(dialogs.Shown.size(), 1u) << c.Path.toStdString();
        if (c.Message == QStringLiteral("jet")) {
            // The conversion question, answered No.
            EXPECT_EQ(dialogs.Shown[0].Flags & 0xF, MB_YESNO);
        } else {
            if (!c.Message.isEmpty()) {
                EXPECT_EQ(dialogs.Shown[0].Text, c.Message);
            }
            EXPECT_TRUE(dialogs.Shown[0].Flags & MB_ICONERROR);
        }
        // The open map stays as it was, and so do the files.
        EXPECT_EQ(AppState().MapFileName, opened.MapFileName) << c.Path.toStdString();
        EXPECT_EQ(AppState().MapName, opened.MapName);
        EXPECT_EQ(main->windowTitle(), title);
        EXPECT_EQ(main->VyGIS1->Layers()->Count(), layers);
        EXPECT_EQ(dm->dBase.FileName(), mapDir + QStringLiteral("/금강.mdb"));
        EXPECT_EQ(ChangedFiles(Fingerprint(work.path()), files), QStringList())
            << c.Path.toStdString();
    }
    // A missing document leaves the loading message on the panel.
    dialogs.FileNames.push_back(cases[0].Path);
    ClickTool("actOpen");
    EXPECT_EQ(Panel(2), QString::fromUtf8(SMapLoading));
}

TEST_F(MainWindow, ADamagedDocumentIsNotSavedOverAtShutdown)
{
    QFile doc(mapPath);
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly | QIODevice::Truncate));
    doc.write("[VyGIS]\r\nnot a map\x01\r\n");
    doc.close();
    const auto files = Fingerprint(mapDir);
    dialogs.FileNames.push_back(mapPath);
    ClickTool("actOpen");
    EXPECT_FALSE(AppState().MapOpened);
    main->ConfirmClose = [] { return true; };
    main->close();
    main.reset();
    EXPECT_EQ(ChangedFiles(Fingerprint(mapDir), files), QStringList());
}

// A map opened and closed without a change keeps every file as it was:
// the program's own setting up (the layer panel locks every layer) is no
// change, so nothing is saved at exit and no layer file is rewritten.
TEST_F(MainWindow, AnUnchangedMapKeepsEveryFileAsItWasAtExit)
{
    const auto files = Fingerprint(mapDir);
    OpenSample();
    ASSERT_TRUE(AppState().MapOpened);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'\n').toStdString();
    main->ConfirmClose = [] { return true; };
    main->close();
    main.reset();
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'\n').toStdString();
    EXPECT_EQ(ChangedFiles(Fingerprint(mapDir), files), QStringList());
}

// A layer whose files are gone is dropped from the map, as the box opening
// the map says, and the map is saved without it at exit: its document is
// the only file that changes, not the other layers' files (the layer
// panel's lock on every layer is not stored, no table is rewritten).
TEST_F(MainWindow, ALayerDroppedFromTheMapChangesOnlyTheDocumentAtExit)
{
    for (const QFileInfo &f : QDir(mapDir).entryInfoList({QStringLiteral("STV016.*")}, QDir::Files))
        ASSERT_TRUE(QFile::remove(f.absoluteFilePath()));
    const auto files = Fingerprint(mapDir);
    OpenSample();
    ASSERT_TRUE(AppState().MapOpened);
    ASSERT_EQ(Messages().size(), 1) << Messages().join(u'\n').toStdString();
    EXPECT_TRUE(Messages()[0].contains(QStringLiteral("STV016"))) << Messages()[0].toStdString();
    main->ConfirmClose = [] { return true; };
    main->close();
    main.reset();
    EXPECT_EQ(ChangedFiles(Fingerprint(mapDir), files), QStringList{QStringLiteral("금강.VM2")});
    EXPECT_FALSE(FileBytes(mapPath).contains("STV016"));
}

// A document that did not read cleanly (a negative layer count, a document
// cut short in its layer list), opened and closed without a change, is
// left as it is and so are its layers' files; a question about saving it,
// were one asked, keeps it by default.
TEST_F(MainWindow, ADocumentThatDidNotReadCleanlyIsKeptAtExit)
{
    const QByteArray sample = FileBytes(mapPath);
    const qsizetype count = sample.indexOf("NumLayers=");
    ASSERT_GE(count, 0);
    QByteArray negative = sample;
    negative.replace(count, sample.indexOf("\r\n", count) - count, "NumLayers=-7");
    ASSERT_GE(sample.indexOf("FileName20="), 0);
    const struct {
        const char *Name;
        QByteArray Document;
    } cases[] = {
        {"negative layer count", negative},
        {"cut short in [Layers]", sample.left(sample.indexOf("FileName20="))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString folder = work.filePath(QString::fromLatin1(c.Name).replace(' ', '_'));
        CopyMap(folder);
        const QString doc = folder + QStringLiteral("/금강.VM2");
        {
            QFile f(doc);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.Document);
        }
        const auto files = Fingerprint(folder);
        if (!main) {
            ASSERT_NO_FATAL_FAILURE(ShowMain());
        }
        dialogs.Shown.clear();
        dialogs.FileNames.push_back(doc);
        ClickTool("actOpen");
        ASSERT_TRUE(AppState().MapOpened);
        ASSERT_TRUE(main->VyGIS1->WriteBackHeld());
        // Closed with Enter on every box: each takes its default button.
        main->ConfirmClose = [] { return true; };
        main->close();
        wiring.reset();
        main.reset();
        for (const auto &box : dialogs.Shown)
            if ((box.Flags & 0xF) == MB_YESNO) {
                EXPECT_TRUE(box.Flags & MB_DEFBUTTON2) << box.Text.toStdString();
            }
        EXPECT_EQ(ChangedFiles(Fingerprint(folder), files), QStringList());
    }
}

TEST_F(MainWindow, ADatabaseNamedInCapitalsServesAsWell)
{
    ASSERT_TRUE(
        QFile::rename(mapDir + QStringLiteral("/금강.mdb"), mapDir + QStringLiteral("/금강.MDB")));
    OpenSample();
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'\n').toStdString();
    EXPECT_TRUE(AppState().MapOpened);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("하천관리시스템 - 금강"));
}

// A map whose folder and files may not be written opens read-only: it
// says so once, lists every layer and writes nothing, neither while it
// opens nor at shutdown. A root process may write there all the same, so
// the files' states (bytes, inode, time) tell whether anything was
// written; the program takes the missing write permissions as read-only
// for root too.
TEST_F(MainWindow, AReadOnlyMapFolderOpensWritingNothing)
{
    TReadOnlyFolder readOnly(mapDir);
    const auto files = FileStates(mapDir);
    OpenSample();
    ASSERT_TRUE(AppState().MapOpened);
    EXPECT_TRUE(main->VyGIS1->ReadOnly);
    ASSERT_EQ(Messages().size(), 1) << Messages().join(u'\n').toStdString();
    EXPECT_TRUE(Messages()[0].contains(QStringLiteral("read-only"))) << Messages()[0].toStdString();
    EXPECT_TRUE(Messages()[0].contains(QStringLiteral("금강.VM2"))) << Messages()[0].toStdString();
    EXPECT_GT(MapLayerNames().size(), 20);
    EXPECT_EQ(ListedLayers(), MapLayerNames());
    EXPECT_GT(DrawnShare(), 0.05);
    main->ConfirmClose = [] { return true; };
    main->close();
    main.reset();
    EXPECT_EQ(ChangedFiles(FileStates(mapDir), files), QStringList());
}

// Read-only belongs to the map that is open: a writable map opened after a
// read-only one can be saved.
TEST_F(MainWindow, AMapOpenedAfterAReadOnlyOneIsWritable)
{
    const QString roDir = work.filePath(QStringLiteral("ro"));
    CopyMap(roDir);
    TReadOnlyFolder readOnly(roDir);
    dialogs.FileNames.push_back(roDir + QStringLiteral("/금강.VM2"));
    ClickTool("actOpen");
    ASSERT_TRUE(main->VyGIS1->ReadOnly);
    dialogs.Shown.clear();
    OpenSample();
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'\n').toStdString();
    EXPECT_FALSE(main->VyGIS1->ReadOnly);
}

// A document counting more layers than it lists is told once, naming the
// document; the layers it lists open.
TEST_F(MainWindow, LayersCountedButNotListedAreToldOnce)
{
    int listed = 0;
    {
        TVyIniFile ini(mapPath);
        listed = ini.ReadInteger(QStringLiteral("General"), QStringLiteral("NumLayers"), 0);
        ASSERT_GT(listed, 20);
        ini.WriteInteger(QStringLiteral("General"), QStringLiteral("NumLayers"), 2 * listed);
    }
    OpenSample();
    ASSERT_TRUE(AppState().MapOpened);
    ASSERT_EQ(Messages().size(), 1) << Messages().join(u'\n').toStdString();
    EXPECT_TRUE(Messages()[0].contains(QStringLiteral("금강.VM2"))) << Messages()[0].toStdString();
    EXPECT_EQ(MapLayerNames().size(), listed);
    EXPECT_EQ(ListedLayers(), MapLayerNames());
}

// A file that is not a map document is refused by what the storage reports,
// not by the words of its message: a reporter that words it otherwise
// changes nothing.
TEST_F(MainWindow, AFileThatIsNotAMapDocumentIsRefusedHoweverTheMessageReads)
{
    {
        QFile doc(mapPath);
        ASSERT_TRUE(doc.open(QIODevice::WriteOnly | QIODevice::Truncate));
        doc.write("[General]\r\nFileID=1\r\nVersion=1\r\n");
    }
    TRewordingReporter reword;
    TVyReporterScope scope(reword);
    dialogs.FileNames.push_back(mapPath);
    ClickTool("actOpen");
    EXPECT_FALSE(AppState().MapOpened);
    EXPECT_TRUE(main->VyGIS1->FileName().isEmpty()) << main->VyGIS1->FileName().toStdString();
    ASSERT_EQ(dialogs.Shown.size(), 1u) << Messages().join(u'\n').toStdString();
    EXPECT_TRUE(dialogs.Shown[0].Flags & MB_ICONERROR);
}

TEST_F(MainWindow, AnEntryKeepsOneWindowUntilItCloses)
{
    int made = 0;
    RegisterWindow(QStringLiteral("frmOB2_1"), [&made](TWorkContext &) {
        ++made;
        auto *w = new QWidget;
        w->setWindowTitle(QStringLiteral("제방 정보 검색"));
        return w;
    });
    const QStringList path{QStringLiteral("정보검색"), QStringLiteral("정보검색"),
                           QStringLiteral("제방검색")};
    ClickMenu(path);
    ClickMenu(path);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(Panel(2), QStringLiteral("제방 검색"));
    QWidget *form = nullptr;
    int named = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("frmOB2_1")) {
            form = w;
            ++named;
        }
    ASSERT_EQ(named, 1);
    form->close();
    (void)QTest::qWaitFor([] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("frmOB2_1")) return false;
        return true;
    });
    ClickMenu(path);
    EXPECT_EQ(made, 2);
    if (QWidget *w = FindForm(QStringLiteral("frmOB2_1"))) w->close();
    RegisterWindow(QStringLiteral("frmOB2_1"), nullptr);
}

TEST_F(MainWindow, VertexItemsFollowTheReshapeCheck)
{
    OpenSample();
    QAction *reshape = main->ActionNamed(QStringLiteral("pmnuReshape"));
    QAction *insert = main->ActionNamed(QStringLiteral("pmnuInsertVertex"));
    QAction *remove = main->ActionNamed(QStringLiteral("pmnuDeleteVertex"));
    ASSERT_TRUE(reshape && insert && remove);
    EXPECT_FALSE(insert->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
    // Right click opens the pop-up menu; its sub-menu holds the items.
    QTest::mouseClick(main->VyDrawBox1, Qt::RightButton, {}, MapCentre());
    QMenu *popup = main->MapPopupMenu();
    ASSERT_TRUE(QTest::qWaitFor([popup] { return popup->isVisible(); }, 3000));
    QAction *editItem = nullptr;
    for (QAction *a : popup->actions())
        if (a->text() == QStringLiteral("객체편집")) editItem = a;
    ASSERT_NE(editItem, nullptr);
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(editItem).center());
    QMenu *edit = editItem->menu();
    ASSERT_TRUE(QTest::qWaitFor([edit] { return edit->isVisible(); }, 3000));
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->actionGeometry(reshape).center());
    EXPECT_TRUE(reshape->isChecked());
    EXPECT_TRUE(insert->isEnabled());
    EXPECT_TRUE(remove->isEnabled());
    reshape->trigger();
    EXPECT_FALSE(insert->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
}

TEST_F(MainWindow, TheReshapeMarkGoesOffWhenItsActionEnds)
{
    OpenSample();
    QAction *reshape = main->ActionNamed(QStringLiteral("pmnuReshape"));
    QAction *insert = main->ActionNamed(QStringLiteral("pmnuInsertVertex"));
    ASSERT_TRUE(reshape && insert);
    // Esc ends it; so does another tool.
    for (const char *ender : {"Esc", "actZoomWin"}) {
        reshape->trigger();
        ASSERT_TRUE(reshape->isChecked()) << ender;
        ASSERT_GT(main->VyCmdLine1->StackCount(), 0) << ender;
        if (QByteArray(ender) == "Esc") {
            main->VyDrawBox1->setFocus();
            QTest::keyClick(main->VyDrawBox1, Qt::Key_Escape);
        } else {
            ClickTool(ender);
        }
        EXPECT_FALSE(reshape->isChecked()) << ender;
        EXPECT_FALSE(insert->isEnabled()) << ender;
        main->VyCmdLine1->Clear();
    }
    // A zoom run in passing during the reshape leaves the mark on.
    reshape->trigger();
    main->VyCmdLine1->DoCommand(QStringLiteral("'ZOOMIN"));
    EXPECT_TRUE(reshape->isChecked());
    // Cleared from code (no action change is told): the mark is right when
    // the pop-up shows.
    main->VyCmdLine1->Clear();
    emit main->MapPopupMenu()->aboutToShow();
    EXPECT_FALSE(reshape->isChecked());
}

TEST_F(MainWindow, ARightClickThatEndsAMeasureOpensNoPopup)
{
    OpenSample();
    QMenu *popup = main->MapPopupMenu();
    const QPoint c = MapCentre();
    ClickTool("actMeasure");
    ASSERT_GT(main->VyCmdLine1->StackCount(), 0);
    QTest::mouseClick(main->VyDrawBox1, Qt::LeftButton, {}, c);
    QTest::mouseMove(main->VyDrawBox1, c + QPoint(60, 20));
    QTest::mouseClick(main->VyDrawBox1, Qt::LeftButton, {}, c + QPoint(60, 20));
    QTest::mouseClick(main->VyDrawBox1, Qt::RightButton, {}, c + QPoint(60, 20));
    QTest::qWait(150);
    EXPECT_EQ(main->VyCmdLine1->StackCount(), 0);
    EXPECT_FALSE(popup->isVisible());
    // With nothing running the right click opens the map's pop-up.
    QTest::mouseClick(main->VyDrawBox1, Qt::RightButton, {}, c);
    EXPECT_TRUE(QTest::qWaitFor([popup] { return popup->isVisible(); }, 3000));
    popup->close();
}

TEST_F(MainWindow, ToolBarButtonsShowIconsWithTheirCaptionsAsTips)
{
    QStringList names;
    for (QToolBar *bar : {main->FileToolBar(), main->MapToolBar()}) {
        EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
        for (QAction *a : bar->actions()) {
            if (a->isSeparator()) continue;
            names << a->objectName();
            EXPECT_FALSE(a->icon().pixmap(24).isNull()) << a->objectName().toStdString();
            EXPECT_EQ(a->toolTip(), a->text()) << a->objectName().toStdString();
        }
    }
    EXPECT_GE(names.size(), 12);
    // Without any icon theme the program's own drawings stand in.
    const QString theme = QIcon::themeName();
    const QStringList paths = QIcon::themeSearchPaths();
    QIcon::setThemeSearchPaths({});
    QIcon::setThemeName(QStringLiteral("none-such"));
    for (const QString &name : names) {
        const QImage image = ToolBarIcon(name).pixmap(24).toImage();
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) inked += qAlpha(image.pixel(x, y)) > 0;
        EXPECT_GT(inked, 20) << name.toStdString();
    }
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(theme);
    SaveScreenshot(*main, QStringLiteral("toolbar-icons.png"));
}

TEST_F(MainWindow, TheOpenDialogStartsInTheLastMapsFolder)
{
    // Nothing opened yet: the home folder.
    ClickTool("actOpen");
    ASSERT_FALSE(dialogs.Folders.empty());
    EXPECT_EQ(dialogs.Folders.back(), QDir::homePath());
    OpenSample();
    ClickTool("actOpen");
    EXPECT_EQ(QDir(dialogs.Folders.back()).canonicalPath(), QDir(mapDir).canonicalPath());
}

TEST_F(MainWindow, DraggingAVertexOfALockedLayerSaysWhyNothingMoved)
{
    OpenSample();
    // The first line of a visible layer with a vertex inside the view.
    TVyBaseLayers *layers = main->VyGIS1->Layers();
    TVyBaseLayer *layer = nullptr;
    QPoint vertex;
    const QRect area(QPoint(0, 0), main->VyDrawBox1->ClientRect().size());
    for (int i = layers->Count() - 1; i >= 0 && !layer; --i) {
        TVyBaseLayer *l = layers->Items(i);
        if (!l->LayerInfo() || !l->LayerInfo()->GetLocked() || l->GetRecordCount() < 1) continue;
        std::unique_ptr<TVyEntity> e = l->LoadEntityWithRecno(1);
        if (!e || e->Points().Count() < 2) continue;
        const TPoint d = main->VyDrawBox1->Grapher().WorldToScreen(e->Points()[0]);
        if (!area.adjusted(40, 40, -40, -40).contains(QPoint(d.X, d.Y))) continue;
        layer = l;
        vertex = MapPoint(QPoint(d.X, d.Y));
    }
    ASSERT_NE(layer, nullptr) << "no line of a locked layer in view";
    const QByteArray before = FileBytes(layer->FileName());
    main->ActionNamed(QStringLiteral("pmnuReshape"))->trigger();
    // A click picks the line, a click on its vertex takes the vertex, a
    // click elsewhere sets it down.
    QTest::mouseClick(main->VyDrawBox1, Qt::LeftButton, {}, vertex);
    QTest::mouseClick(main->VyDrawBox1, Qt::LeftButton, {}, vertex);
    for (int k = 1; k <= 6; ++k) QTest::mouseMove(main->VyDrawBox1, vertex + QPoint(5 * k, 4 * k));
    QTest::mouseClick(main->VyDrawBox1, Qt::LeftButton, {}, vertex + QPoint(30, 24));
    // What is true: the map's layers were locked when it opened, and no
    // setting of this window unlocks them.
    EXPECT_EQ(main->StatusPanel(2)->text().toStdString(),
              QStringLiteral("Layer \"%1\" is locked: the layers of a river map are locked when "
                             "it opens, and this window offers no way to unlock them")
                  .arg(layer->Name())
                  .toStdString());
    main->VyCmdLine1->Clear();
    EXPECT_EQ(FileBytes(layer->FileName()), before);
}

TEST_F(MainWindow, ClosesOnlyAfterTheQuestionIsAnswered)
{
    OpenSample();
    // The exit window answers with its buttons, pressed like a user would.
    // The answer is given once the window is up (on a loaded machine the
    // menu clicks before it may take longer than any fixed delay).
    int answered = 0;
    auto answer = [&answered](bool ok) {
        auto *poll = new QTimer;
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, [ok, poll, &answered] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            auto *close = dynamic_cast<TfrmClose *>(dialog);
            if (!close) return;
            poll->stop();
            poll->deleteLater();
            ++answered;
            EXPECT_EQ(close->windowTitle(), QString::fromUtf8(SCloseCaption));
            QTest::mouseClick(ok ? close->OkButton() : close->CancelButton(), Qt::LeftButton);
        });
        poll->start();
    };
    answer(false);
    ClickMenu({QStringLiteral("파일"), QStringLiteral("종료")});
    EXPECT_EQ(answered, 1);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(dm->dBase.Connected());
    EXPECT_TRUE(main->VyGIS1->Active());

    answer(true);
    ClickMenu({QStringLiteral("파일"), QStringLiteral("종료")});
    EXPECT_EQ(answered, 2);
    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(dm->dBase.Connected());
    EXPECT_TRUE(QFileInfo::exists(work.filePath(QStringLiteral("prog/DockInfo.ini"))));
    main.reset();
    // The saved document opens again.
    TVyGIS again;
    again.ReadOnly = true;
    again.SetFileName(mapPath);
    again.SetActive(true);
    EXPECT_GT(again.Layers()->Count(), 20);
}

}  // namespace

namespace {

TEST_F(MainWindow, SelectionsGoToTheInfoToolOnlyInInfoSelectMode)
{
    OpenSample();
    std::vector<std::pair<TVyBaseLayer *, int>> reported;
    TPickRequest info;
    info.MapMode = mmInfoSelect;
    info.Selected = [&reported](TVyBaseLayer *layer, int recno) {
        reported.emplace_back(layer, recno);
    };
    const TPickHandle pick = main->Pick().Start(std::move(info));
    // The river zone at the map's centre, picked by a click of the default
    // selecting action.
    EXPECT_EQ(AppState().MapMode, mmInfoSelect);
    QTest::mouseClick(main->VyDrawBox1, Qt::LeftButton, {}, MapCentre());
    main->VyDrawBox1->WaitForPaint();
    ASSERT_FALSE(reported.empty());
    EXPECT_NE(reported.front().first, nullptr);
    EXPECT_GE(reported.front().second, 1);

    // 지도이동 sets map mode 0; back on the selecting action, a selection
    // no longer reaches the info tool.
    ClickTool("actPan");
    EXPECT_EQ(AppState().MapMode, mmPan);
    EXPECT_FALSE(pick->Active());
    ClickTool("actZoomAll");  // clears the command line: the selecting action again
    reported.clear();
    main->VyDrawBox1->Selection().Clear();
    QTest::mouseClick(main->VyDrawBox1, Qt::LeftButton, {}, MapCentre());
    EXPECT_TRUE(reported.empty());
    EXPECT_GT(main->VyDrawBox1->Selection().Count(), 0);
}

TEST_F(MainWindow, RecentItemsOpenTheirMapsAndIgnoreMissingOnes)
{
    OpenSample();
    // A second map "금강2"; the first becomes the second item.
    const QString otherDir = work.filePath(QStringLiteral("둘째"));
    CopyMap(otherDir);
    ASSERT_TRUE(QFile::rename(otherDir + QStringLiteral("/금강.VM2"),
                              otherDir + QStringLiteral("/금강2.VM2")));
    ASSERT_TRUE(QFile::rename(otherDir + QStringLiteral("/금강.mdb"),
                              otherDir + QStringLiteral("/금강2.mdb")));
    const QString other = otherDir + QStringLiteral("/금강2.VM2");
    dialogs.FileNames.push_back(other);
    ClickTool("actOpen");
    ASSERT_EQ(AppState().MapFileName, other);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("하천관리시스템 - 금강2"));
    QStringList tips;
    for (QAction *a : main->RecentMenu()->actions()) tips << a->statusTip();
    EXPECT_EQ(tips, (QStringList{other, mapPath}));
    // Opening the first again from the menu moves it up without a new item.
    ClickMenu({QStringLiteral("파일"), QStringLiteral("최근작업하천"), QStringLiteral("금강.VM2")});
    EXPECT_EQ(AppState().MapFileName, mapPath);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("하천관리시스템 - 금강"));
    tips.clear();
    QStringList captions;
    for (QAction *a : main->RecentMenu()->actions()) {
        tips << a->statusTip();
        captions << a->text();
    }
    EXPECT_EQ(tips, (QStringList{mapPath, other}));
    EXPECT_EQ(captions, (QStringList{QStringLiteral("금강.VM2"), QStringLiteral("금강2.VM2")}));
    // An item whose map is gone does nothing, silently.
    ASSERT_TRUE(QDir(work.filePath(QStringLiteral("둘째"))).removeRecursively());
    dialogs.Shown.clear();
    main->RecentMenu()->actions().at(1)->trigger();
    EXPECT_TRUE(dialogs.Shown.empty());
    EXPECT_EQ(AppState().MapFileName, mapPath);
    // The list survives a restart of the window.
    main->ConfirmClose = [] { return true; };
    main->close();
    wiring.reset();
    ASSERT_NO_FATAL_FAILURE(ShowMain());
    tips.clear();
    for (QAction *a : main->RecentMenu()->actions()) tips << a->statusTip();
    EXPECT_EQ(tips, (QStringList{mapPath, other}));
}

}  // namespace

namespace {

TEST_F(MainWindow, TheAttributeWindowOpensOnlyOnASelection)
{
    OpenSample();
    int made = 0;
    RegisterWindow(QStringLiteral("frmSelObjectList"), [&made](TWorkContext &) {
        ++made;
        return new QWidget;
    });
    // The pop-up menu's item, chosen with the mouse (the pop-up comes with
    // the right button's release).
    auto choose = [this] {
        QTest::mouseClick(main->VyDrawBox1, Qt::RightButton, {}, MapCentre());
        QMenu *popup = main->MapPopupMenu();
        ASSERT_TRUE(QTest::qWaitFor([popup] { return popup->isVisible(); }, 3000));
        QAction *item = main->ActionNamed(QStringLiteral("mnu_frmSelObjectList"));
        ASSERT_TRUE(item && item->isEnabled());
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(item).center());
        QApplication::processEvents();
    };
    choose();
    EXPECT_EQ(made, 0);
    QTest::mouseClick(main->VyDrawBox1, Qt::LeftButton, {}, MapCentre());
    ASSERT_GT(main->VyDrawBox1->Selection().Count(), 0);
    choose();
    EXPECT_EQ(made, 1);
    if (QWidget *w = FindForm(QStringLiteral("frmSelObjectList"))) w->close();
    RegisterWindow(QStringLiteral("frmSelObjectList"), nullptr);
}

}  // namespace

namespace {

TEST_F(MainWindow, PanelsDockAsTabsOnTheLeftAndTheirLayoutIsWritten)
{
    // Stand-ins for the layer and overview panels.
    main->SetPanel(main->LayerControlDock(), new QLabel(QStringLiteral("layers")));
    main->SetPanel(main->IndexDock(), new QLabel(QStringLiteral("overview")));
    EXPECT_FALSE(main->LayerControlDock()->isVisible());
    OpenSample();
    EXPECT_TRUE(main->LayerControlDock()->isVisible());
    EXPECT_EQ(main->dockWidgetArea(main->LayerControlDock()), Qt::LeftDockWidgetArea);
    EXPECT_EQ(main->tabifiedDockWidgets(main->LayerControlDock()),
              QList<QDockWidget *>{main->IndexDock()});
    // The 보기 / 도구모음 items follow the panels.
    QAction *index = main->ActionNamed(QStringLiteral("actIndex"));
    ASSERT_TRUE(index && index->isEnabled());
    index->trigger();
    EXPECT_FALSE(main->IndexDock()->isVisible());
    EXPECT_FALSE(index->isChecked());
    // Resizing a panel writes the layout file.
    const QString file = work.filePath(QStringLiteral("prog/DockInfo.ini"));
    QFile::remove(file);
    main->resizeDocks({main->LayerControlDock()}, {260}, Qt::Horizontal);
    EXPECT_TRUE(QTest::qWaitFor([&file] { return QFileInfo::exists(file); }, 5000));
    SaveScreenshot(*main, QStringLiteral("docked.png"));
}

}  // namespace

namespace {

// Records the boxes as the recording dialogs do, and runs a step once from
// inside the first box: what reaches the window from the box's event loop
// while the box shows (a user's close, say).
class TStepInBox : public TVyRecordingDialogs {
public:
    std::function<void()> InBox;
    int MessageBox(const QString &Text, const QString &Caption, int Flags) override
    {
        const int answer = TVyRecordingDialogs::MessageBox(Text, Caption, Flags);
        if (const std::function<void()> step = std::exchange(InBox, nullptr)) step();
        return answer;
    }
};

// A close that reaches the main window while a box of a map opening shows
// (the box's event loop delivers it with the opening still under way)
// closes nothing under the opening: the opening ends, then the close comes
// back with its question, and the damaged map's files stay as they were.
TEST_F(MainWindow, AClosingAskedInABoxOfAnOpeningWaitsForTheOpeningAndAsks)
{
    const struct {
        const char *Name;
        std::function<void(const QString &Folder)> Damage;
    } cases[] = {
        {"emptied STV012.RX2",
         [](const QString &Folder) {
             QFile f(Folder + QStringLiteral("/STV012.RX2"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
         }},
        {"STV012.VX2 slot offsets 0xFF",
         [](const QString &Folder) {
             const QString name = Folder + QStringLiteral("/STV012.VX2");
             QByteArray bytes = FileBytes(name);
             ASSERT_GT(bytes.size(), 38 + 38);
             for (qsizetype at = 38; at + 4 <= bytes.size(); at += 38)
                 bytes.replace(at, 4, QByteArray(4, '\xFF'));
             QFile f(name);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(bytes);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString folder = work.filePath(QString::fromLatin1(c.Name).replace(' ', '_'));
        CopyMap(folder);
        c.Damage(folder);
        const QString doc = folder + QStringLiteral("/금강.VM2");
        const auto files = Fingerprint(folder);
        if (!main) {
            ASSERT_NO_FATAL_FAILURE(ShowMain());
        }
        // The view draws the whole map at once when the opening fits it, so
        // that a layer the drawing finds damaged is told within the opening
        // however fast the machine draws (else later slices tell it after).
        main->VyDrawBox1->SliceMilliseconds = 0;
        TStepInBox boxes;
        TVyDialogsScope scope(boxes);
        int asked = 0;
        main->ConfirmClose = [&asked] {
            ++asked;
            return true;
        };
        bool closedInBox = true;
        int askedInBox = -1;
        boxes.InBox = [&] {
            closedInBox = main->close();
            askedInBox = asked;
        };
        main->OpenMap(doc);
        ASSERT_FALSE(boxes.Shown.empty()) << "the damage is told";
        EXPECT_FALSE(closedInBox);
        EXPECT_EQ(askedInBox, 0);
        EXPECT_TRUE(main->isVisible());
        EXPECT_TRUE(AppState().MapOpened);
        EXPECT_EQ(AppState().MapFileName, doc);
        EXPECT_TRUE(dm->dBase.Connected());
        // Once the opening has ended, the close comes back with its question.
        const size_t boxesOfTheOpening = boxes.Shown.size();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !main->isVisible(); }, 5000));
        EXPECT_EQ(asked, 1);
        EXPECT_FALSE(dm->dBase.Connected());
        for (size_t i = boxesOfTheOpening; i < boxes.Shown.size(); ++i)
            ADD_FAILURE() << "a box at the close: " << boxes.Shown[i].Text.toStdString();
        wiring.reset();
        main.reset();
        EXPECT_EQ(ChangedFiles(Fingerprint(folder), files), QStringList());
    }
}

// Sends a Return key event to a window as the window system delivers one.
void SendReturn(QWindow *Window, QEvent::Type Type, quint64 Time, bool Repeat = false)
{
    QKeyEvent key(Type, Qt::Key_Return, Qt::NoModifier, 0, 0, 0, QStringLiteral("\r"), Repeat);
    key.setTimestamp(Time);
    QCoreApplication::sendEvent(Window, &key);
}

// The Enter that answered a box, held down until the quit question comes
// up, repeats: its repeats do not answer the question; a press of the key
// let go does.
TEST_F(MainWindow, TheQuitQuestionTakesNoRepeatsOfAKeyHeldFromBefore)
{
    main->ConfirmClose = [this] { return TfrmClose::Ask(main.get()); };
    bool asked = false, openAfterRepeats = false;
    auto *poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
        auto *question = dynamic_cast<TfrmClose *>(QApplication::activeModalWidget());
        if (!question || !question->windowHandle()) return;
        poll->stop();
        poll->deleteLater();
        asked = true;
        QWindow *window = question->windowHandle();
        // X sends a held key's repeat as a release and a press of one time
        // stamp; Qt marks the press as a repeat when it reads both at once.
        SendReturn(window, QEvent::KeyRelease, 5000);
        SendReturn(window, QEvent::KeyPress, 5000);
        SendReturn(window, QEvent::KeyRelease, 5033, true);
        SendReturn(window, QEvent::KeyPress, 5033, true);
        openAfterRepeats = question->isVisible();
        SendReturn(window, QEvent::KeyRelease, 5040);
        SendReturn(window, QEvent::KeyPress, 6000);
    });
    poll->start();
    main->close();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(openAfterRepeats);
    EXPECT_FALSE(main->isVisible());
}

// The window comes back where it was left, within the available area of
// its screen: a kept geometry partly off the area (the first start's
// maximised window, the room for a title bar added at its top; a screen
// since made smaller) is moved and cut to lie within it, one within it
// stays as it was.
TEST_F(MainWindow, ARestoredWindowLiesWithinTheScreensAvailableArea)
{
    const QString file = work.filePath(QStringLiteral("prog/DockInfo.ini"));
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    auto keep = [&file](const QRect &Geometry) {
        QMainWindow left;
        left.setGeometry(Geometry);
        TVyIniFile ini(file);
        ini.WriteString(QStringLiteral("Docking"), QStringLiteral("Geometry"),
                        QString::fromLatin1(left.saveGeometry().toBase64()));
    };
    const struct {
        const char *Name;
        QRect Kept;  // empty: what the first start leaves
        bool Moved;
    } cases[] = {
        {"left by the first start", QRect(), true},
        {"the area's size, 20 below its top",
         QRect(area.left(), area.top() + 20, area.width(), area.height()), true},
        {"beyond the right edge", QRect(area.right() + 100, area.top() + 40, 400, 300), true},
        {"half below the bottom", QRect(area.left() + 30, area.bottom() - 150, 400, 300), true},
        {"within the area", QRect(area.left() + 30, area.top() + 40, 400, 300), false},
    };
    wiring.reset();
    main.reset();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        QFile::remove(file);
        if (c.Kept.isEmpty()) {
            TfrmMain first;
            ShowAtRememberedPlace(first);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
            first.ConfirmClose = [] { return true; };
            first.close();
            ASSERT_TRUE(QFileInfo::exists(file));
        } else {
            keep(c.Kept);
        }
        TfrmMain again;
        ShowAtRememberedPlace(again);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
        const QRect at = again.geometry();
        EXPECT_TRUE(area.contains(again.frameGeometry()))
            << at.x() << ',' << at.y() << ' ' << at.width() << 'x' << at.height();
        if (!c.Moved) {
            EXPECT_EQ(at, c.Kept);
        }
        again.ConfirmClose = [] { return true; };
        again.close();
    }
}

}  // namespace
