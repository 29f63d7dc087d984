// The river administration program: sets up the application (ApplicationSetup.h), loads the
// table engine from the program's folder, starts the framework, creates the
// data module and the main window, wires them (StartupWiring.h) and runs until the main window closes.
// A map document given as the one argument is opened once the window shows.
#include <QApplication>
#include <QTimer>

#include <exception>

#include "app/shell/database/DM.h"
#include "app/shell/kit/StartupWiring.h"
#include "app/shell/main/FrmMain.h"
#include "app/shell/main/WindowPlacement.h"
#include "app/shell/system/ApplicationSetup.h"
#include "app/shell/system/QtDialogs.h"
#include "framework/model/system/VyStartup.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    SetUpApplication(app);
    TQtDialogs dialogs;
    SetDialogs(&dialogs);
    int result = 1;
    try {
        InstallProgramServices(QCoreApplication::applicationDirPath());
        TVyFrameworkScope framework;
        TDModule dataModule;
        TfrmMain mainForm;
        TProgramWiring wiring(mainForm, &dataModule);
        ShowAtRememberedPlace(mainForm);
        const QStringList args = QCoreApplication::arguments();
        if (args.size() > 1) {
            const QString map = args.at(1);
            QTimer::singleShot(0, &mainForm, [&mainForm, map] { mainForm.OpenMap(map); });
        }
        result = QApplication::exec();
    } catch (const std::exception &e) {
        ShowErrorBox(e);
    }
    SetDialogs(nullptr);
    return result;
}
