/*
 * Builds the world each work-window test runs in. SetUp copies the sample map into a temporary
 * folder, points the settings file and program data there, records message boxes, and starts the
 * program on the copy. TearDown quits and then undoes those global settings. OpenRegistered opens
 * a window through the registry the way a menu entry does: it prepares a selection when the window
 * needs one and dismisses modal dialogs by timer. FreeClosedWindows stands in for the event loop
 * by delivering deferred deletions, so a closed window is gone before the next step; Quit and
 * StartProgram can also be called mid-test to restart on the same copy.
 */
#include "app/shell/tests/support/WorkWindowFixture.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "app/shell/common/CommonFunctions.h"
#include "app/shell/database/DM.h"
#include "app/shell/kit/StartupWiring.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/main/FrmMain.h"
#include "app/shell/settings/ShellSettings.h"
#include "app/shell/state/AppState.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/layers/VySelection.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

// The folder path is built once, on first use, from the build directory; it holds the map the
// target sample_map makes.
const QString &SampleFolder()
{
    static const QString folder =
        QStringLiteral(USTRAVI_BINARY_DIR "/resources/sample/") + QStringLiteral("금강");
    return folder;
}

}  // namespace

TWorkWindowFixture::TWorkWindowFixture() = default;
TWorkWindowFixture::~TWorkWindowFixture() = default;

void TWorkWindowFixture::SetUp()
{
    ASSERT_TRUE(Work.isValid());
    ASSERT_TRUE(QFileInfo(SampleFolder() + QStringLiteral("/금강.VM2")).isFile())
        << "the sample map is made by the target sample_map";
    const QString mapDir = Work.filePath(QStringLiteral("금강"));
    ASSERT_TRUE(QDir().mkpath(mapDir));
    // Every file of the sample folder is copied, so a test may change and save the map without
    // touching the sample other tests use.
    for (const QFileInfo &f : QDir(SampleFolder()).entryInfoList(QDir::Files))
        ASSERT_TRUE(QFile::copy(f.absoluteFilePath(), mapDir + QLatin1Char('/') + f.fileName()));
    MapPath = mapDir + QStringLiteral("/금강.VM2");
    ASSERT_TRUE(QDir().mkpath(Work.filePath(QStringLiteral("prog"))));
    // The settings and program data go to the temporary folder, so the user's own files are never
    // read or written.
    SetSettingsFileName(Work.filePath(QStringLiteral("ustravi.INI")));
    SetProgramDataFolder(Work.filePath(QStringLiteral("prog")));
    // The recording scope is installed before anything can show a box. Data must exist before
    // StartProgram, which passes its pointer to the wiring.
    DialogsScope = std::make_unique<TVyDialogsScope>(Dialogs);
    // Resetting the shared program state keeps one test's map mode or map name from leaking into
    // the next.
    AppState() = TAppState();
    Data = std::make_unique<TDModule>();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    Main->VyDrawBox1->WaitForPaint();
    ASSERT_TRUE(Dialogs.Shown.empty()) << Dialogs.Shown.front().Text.toStdString();
}

void TWorkWindowFixture::StartProgram()
{
    // The order matters: the main window is created, then wired to the data module, then shown and
    // exposed before the map opens, as the program does it.
    Main = std::make_unique<TfrmMain>();
    Wiring = std::make_unique<TProgramWiring>(*Main, Data.get());
    Main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Main.get()));
    Main->OpenMap(MapPath);
    ASSERT_TRUE(AppState().MapOpened);
}

void TWorkWindowFixture::TearDown()
{
    // Quit runs before Data is reset, because the windows and the wiring still use the data module
    // while they close. The dialog scope goes after, so boxes shown while closing are still
    // recorded.
    Quit();
    Data.reset();
    DialogsScope.reset();
    SetSettingsFileName(QString());
    SetProgramDataFolder(QString());
}

void TWorkWindowFixture::Quit()
{
    // Work windows close (and free themselves) before the main window goes.
    // Closing one window may free others (an editor host frees its editors),
    // so each is looked at only while it still exists.
    QList<QPointer<QWidget>> windows;
    // The QPointer snapshot turns null when a window is deleted by another's closing, so such a
    // window is skipped instead of being touched.
    for (QWidget *w : QApplication::topLevelWidgets()) windows << w;
    for (const QPointer<QWidget> &w : windows)
        if (w && w != Main.get() && w->isVisible() && FindWindowEntry(w->objectName())) w->close();
    FreeClosedWindows();
    Wiring.reset();
    if (Main) {
        // Close-confirmation is forced to yes, so closing never stops on a question.
        Main->ConfirmClose = [] { return true; };
        Main->close();
        Main.reset();
    }
}

QWidget *TWorkWindowFixture::OpenRegistered(const QString &Name)
{
    const TWindowEntry *entry = FindWindowEntry(Name);
    // Answers null for an unknown name or an entry without a factory.
    if (!entry || !entry->Factory) return nullptr;
    // The first layer with records gets its entry 1 selected, only when nothing is selected yet.
    if (entry->NeedsSelection && Main->VyDrawBox1->Selection().Count() == 0) {
        TVyBaseLayer *layer = nullptr;
        TVyBaseLayers *layers = Main->VyGIS1->Layers();
        for (int i = 0; layers && !layer && i < layers->Count(); ++i)
            if (layers->Items(i)->GetRecordCount() > 0) layer = layers->Items(i);
        if (layer) Main->VyDrawBox1->Selection().Add(layer, 1);
    }
    ModalRan = false;
    if (entry->Modal) {
        // A zero timer fires only once the modal dialog's own loop is running, because OpenWindow
        // blocks inside it. The dialog's name is compared ignoring case, then the dialog is
        // rejected so OpenWindow returns.
        QTimer::singleShot(0, [this, Name] {
            auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!d) return;
            ModalRan = d->objectName().compare(Name, Qt::CaseInsensitive) == 0;
            d->reject();
        });
        // The dialog frees itself once it has run.
        OpenWindow(Name);
        FreeClosedWindows();
        return nullptr;
    }
    QWidget *w = OpenWindow(Name);
    // Processing events lets the posted show and layout events apply before the caller checks the
    // window.
    QApplication::processEvents();
    return w;
}

void TWorkWindowFixture::FreeClosedWindows()
{
    // Tests run no event loop: the deletions that closing posted are
    // delivered here, as the program's loop would deliver them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Events that the deletions themselves produced are handled here too.
    QApplication::processEvents();
}

QString TWorkWindowFixture::SaveScreenshot(QWidget &Widget, const QString &FileName)
{
    const QString dir = QStringLiteral(USTRAVI_BINARY_DIR "/shell-screenshots/");
    QDir().mkpath(dir);
    Widget.grab().save(dir + FileName);
    return dir + FileName;
}
