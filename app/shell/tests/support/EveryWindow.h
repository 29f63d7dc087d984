// Every window of the work-window table opened in turn through the
// work-window fixture, as the menus open it: the test programs that check
// that all the windows they link open derive their fixture from this one.
// Header only: no other test program compiles or links it.
#pragma once

#include <gtest/gtest.h>

#include <QLabel>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/main/FrmMain.h"
#include "app/shell/state/AppState.h"
#include "app/shell/tests/support/WorkWindowFixture.h"

class TEveryWindowFixture : public TWorkWindowFixture {
protected:
    // Opens each registered window (the commands of the menus are passed
    // over) and closes it again: none shows a message; a modal one runs
    // under its name; a modeless one is visible, named after its row and
    // freed on close (but for those of KeptOnClose); the status bar shows
    // the row's status text; and the map is idle once it is closed.
    // Opened counts the windows opened.
    void OpenEveryRegisteredWindow(const QStringList &KeptOnClose = {})
    {
        Opened = 0;
        for (const QString &name : RegisteredWindows()) {
            SCOPED_TRACE(name.toStdString());
            Dialogs.Shown.clear();
            const TWindowEntry *entry = FindWindowEntry(name);
            ASSERT_NE(entry, nullptr);
            if (entry->Command) continue;  // a command of the menus, not a window
            QWidget *w = OpenRegistered(name);
            if (entry->Modal) {
                EXPECT_TRUE(ModalRan);
            } else {
                ASSERT_NE(w, nullptr);
                EXPECT_EQ(w->objectName(), name);
                EXPECT_TRUE(w->isVisible());
                EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose) || KeptOnClose.contains(name))
                    << "freed on close";
                SaveScreenshot(*w, QStringLiteral("window-%1.png").arg(name));
            }
            if (!entry->StatusText.isEmpty()) {
                EXPECT_EQ(Main->StatusPanel(2)->text(), entry->StatusText);
            }
            EXPECT_TRUE(Dialogs.Shown.empty())
                << (Dialogs.Shown.empty() ? "" : Dialogs.Shown.front().Text.toStdString());
            if (w) w->close();
            FreeClosedWindows();
            EXPECT_EQ(AppState().MapMode, mmIdle);
            ++Opened;
        }
    }
    int Opened = 0;
};
