// Every work window of the program on a fresh copy of the sample map: this
// program links the register windows and the shell whole, as the program
// does, so the window table holds every window that registers itself; each
// one opens through its entry as the menus open it, shows no message, and
// a modeless one is visible, named after its row and freed on close.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/main/FrmMain.h"
#include "app/shell/state/AppState.h"
#include "app/shell/tests/support/ShellTestEnvironment.h"
#include "app/shell/tests/support/WorkWindowFixture.h"

namespace {

const auto *const environment =
    ::testing::AddGlobalTestEnvironment(new TShellTestEnvironment("registers_all_windows_test"));

class AllWindows : public TWorkWindowFixture {};

TEST_F(AllWindows, EveryRegisteredWindowOpensOnTheSampleMap)
{
    const QStringList names = RegisteredWindows();
    // Windows of both libraries and of several register folders are there.
    for (const char *name : {"frmLayerOptions", "frmSelMap", "frmAL5", "frmAL6", "frmAL7", "frmAL9",
                             "frmCA1_2", "frmCA3", "frmET1", "mnuMapSave"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
    int opened = 0;
    for (const QString &name : names) {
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
            EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose) || name == "frmET1")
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
        ++opened;
    }
    EXPECT_GT(opened, 30);  // the shell alone registers one
}

}  // namespace
