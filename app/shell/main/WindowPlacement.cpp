#include "app/shell/main/WindowPlacement.h"

#include <QByteArray>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <exception>

#include "app/shell/main/FrmMain.h"
#include "app/shell/settings/ShellSettings.h"
#include "framework/model/system/VyIniFile.h"

void ShowAtRememberedPlace(TfrmMain &Main)
{
    QByteArray geometry;
    try {
        const QString file = ProgramDataFolder() + QStringLiteral("DockInfo.ini");
        if (QFileInfo::exists(file)) {
            TVyIniFile ini(file);
            geometry = QByteArray::fromBase64(
                ini.ReadString(QStringLiteral("Docking"), QStringLiteral("Geometry"), QString())
                    .toLatin1());
        }
    } catch (const std::exception &) {
        geometry.clear();  // an unreadable file is the first time
    }
    if (!geometry.isEmpty() && Main.restoreGeometry(geometry)) {
        Main.show();
        return;
    }
    // Maximised; the screen's working area first, for a desktop without a
    // window manager to do the maximising.
    if (const QScreen *screen = Main.screen() ? Main.screen() : QGuiApplication::primaryScreen())
        Main.setGeometry(screen->availableGeometry());
    Main.showMaximized();
}
