#include "app/shell/main/WindowPlacement.h"

#include <QByteArray>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <exception>

#include "app/shell/main/FrmMain.h"
#include "app/shell/settings/ShellSettings.h"
#include "framework/model/system/VyIniFile.h"

namespace {

// A geometry moved (and, where it is larger, cut) to lie within an area.
QRect WithinArea(const QRect &Geometry, const QRect &Area)
{
    QRect out(Geometry.topLeft(), Geometry.size().boundedTo(Area.size()));
    out.moveLeft(std::clamp(out.left(), Area.left(), Area.right() - out.width() + 1));
    out.moveTop(std::clamp(out.top(), Area.top(), Area.bottom() - out.height() + 1));
    return out;
}

}  // namespace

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
        // What was kept may lie partly off the screen's working area (a
        // screen since made smaller, or the title bar room the restore
        // adds below the top of a window that filled the area): the
        // window comes back within it, its status bar on the screen.
        // The frame counts where the platform knows it before the window
        // shows.
        Main.winId();
        const QMargins frame =
            Main.windowHandle() ? Main.windowHandle()->frameMargins() : QMargins();
        const QRect kept = Main.geometry().marginsAdded(frame);
        const QScreen *screen = QGuiApplication::screenAt(kept.center());
        if (!screen) screen = Main.screen() ? Main.screen() : QGuiApplication::primaryScreen();
        if (screen) {
            const QRect within = WithinArea(kept, screen->availableGeometry());
            if (within != kept) Main.setGeometry(within.marginsRemoved(frame));
        }
        Main.show();
        return;
    }
    // Maximised; the screen's working area first, for a desktop without a
    // window manager to do the maximising.
    if (const QScreen *screen = Main.screen() ? Main.screen() : QGuiApplication::primaryScreen())
        Main.setGeometry(screen->availableGeometry());
    Main.showMaximized();
}
