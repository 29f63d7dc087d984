// The river administration program: sets the application title, loads the
// table engine from the program's folder, starts the framework, creates the
// data module and the main window and runs until the main window closes.
// A map document given as the one argument is opened once the window shows.
#include <QApplication>
#include <QTimer>

#include <exception>

#include "app/shell/database/DM.h"
#include "app/shell/main/FrmMain.h"
#include "app/shell/panels/MapPanels.h"
#include "app/shell/system/QtDialogs.h"
#include "framework/languages/expr/VectorText.h"
#include "framework/model/system/VyStartup.h"
#include "framework/storage/tables/VyTableLibraryStartup.h"
#include "framework/ui/dialogs/VyEditVertexInstall.h"
#include "framework/ui/dialogs/VyTextEditorInstall.h"
#include "framework/ui/dialogs/VyVectorialTextInstall.h"
#include "framework/ui/hints/VyHintCommand.h"
#include "framework/ui/measuring/VyMeasureBalloonInstall.h"
#include "framework/ui/printing/UiPrinterQueries.h"
#include "framework/view/actions/VyDefaultActionInstall.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ustravi"));
    QApplication::setApplicationDisplayName(QString::fromUtf8(SMainCaption));
    TQtDialogs dialogs;
    SetDialogs(&dialogs);
    int result = 1;
    try {
        RegisterTableLibrary(QCoreApplication::applicationDirPath());
        InstallVectorTextParser();
        InstallPrinterQueries();
        InstallTheDefaultAction();
        RegisterHintCommand();
        InstallVectorialTextDialog();
        InstallTextEditor();
        InstallMeasureBalloon();
        InstallEditVertexDialog();
        TVyFrameworkScope framework;
        TDModule dataModule;
        TfrmMain mainForm;
        InstallMapPanels(mainForm);
        mainForm.show();
        const QStringList args = QCoreApplication::arguments();
        if (args.size() > 1) {
            const QString map = args.at(1);
            QTimer::singleShot(0, &mainForm, [&mainForm, map] { mainForm.OpenMap(map); });
        }
        result = QApplication::exec();
    } catch (const std::exception &e) {
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("Error"), MB_OK | MB_ICONERROR);
    }
    SetDialogs(nullptr);
    return result;
}
