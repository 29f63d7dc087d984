// Every work window of the program on a fresh copy of the sample map: this
// program links the register windows and the shell whole, as the program
// does, so the window table holds every window that registers itself; each
// one opens through its entry as the menus open it, shows no message, and
// a modeless one is visible, named after its row and freed on close.
#include <gtest/gtest.h>

#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/tests/support/EveryWindow.h"
#include "app/shell/tests/support/ShellTestEnvironment.h"

namespace {

const auto *const environment =
    ::testing::AddGlobalTestEnvironment(new TShellTestEnvironment("registers_all_windows_test"));

class AllWindows : public TEveryWindowFixture {};

TEST_F(AllWindows, EveryRegisteredWindowOpensOnTheSampleMap)
{
    const QStringList names = RegisteredWindows();
    // Windows of both libraries and of several register folders are there.
    for (const char *name : {"frmLayerOptions", "frmSelMap", "frmAL5", "frmAL6", "frmAL7", "frmAL9",
                             "frmCA1_2", "frmCA3", "frmET1", "mnuMapSave"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
    ASSERT_NO_FATAL_FAILURE(OpenEveryRegisteredWindow({QStringLiteral("frmET1")}));
    EXPECT_GT(Opened, 30);  // the shell alone registers one
}

}  // namespace
