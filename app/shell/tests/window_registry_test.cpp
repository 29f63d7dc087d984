// The work-window table through the real main window: every registered
// window opens through the fixture on a fresh copy of the sample map; a
// window file registers itself when linked (the test's own tiny window
// below); entries follow registration; a pick started through the context
// ends in its callback when the command line's action ends, and selections
// reach the handler of the current map mode only.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/shell/common/CommonFunctions.h"
#include "app/shell/kit/PickService.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/main/FrmMain.h"
#include "app/shell/state/AppState.h"
#include "app/shell/tests/support/ShellTestEnvironment.h"
#include "app/shell/tests/support/WorkWindowFixture.h"
#include "framework/model/layers/VySelection.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

const auto *const environment =
    ::testing::AddGlobalTestEnvironment(new TShellTestEnvironment("shell_window_registry_test"));

// A tiny window of this test only: it shows the open map's name, read
// through the context, so opening it proves the context is filled.
class TfrmProbe : public QWidget {
public:
    explicit TfrmProbe(TWorkContext &Context)
    {
        setWindowTitle(QStringLiteral("시험창"));
        auto *column = new QVBoxLayout(this);
        label = new QLabel(Context.State ? Context.State->MapName : QString(), this);
        column->addWidget(label);
        made = true;
    }
    QLabel *label = nullptr;
    static inline bool made = false;
};

TWindowEntry ProbeEntry()
{
    TWindowEntry e;
    e.Name = QStringLiteral("frmProbe");
    e.Menus = QStringList{QStringLiteral("정보검색|시험창")};
    e.StatusText = QStringLiteral("시험창 열기");
    e.Factory = [](TWorkContext &c) -> QWidget * { return new TfrmProbe(c); };
    return e;
}

USTRAVI_REGISTER_WINDOW_ENTRY(ProbeEntry())

class WindowRegistry : public TWorkWindowFixture {};

TEST_F(WindowRegistry, EveryRegisteredWindowOpensOnTheSampleMap)
{
    const QStringList names = RegisteredWindows();
    ASSERT_TRUE(names.contains(QStringLiteral("frmProbe")));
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
            EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
            SaveScreenshot(*w, QStringLiteral("window-%1.png").arg(name));
        }
        if (!entry->StatusText.isEmpty()) {
            EXPECT_EQ(Main->StatusPanel(2)->text(), entry->StatusText);
        }
        EXPECT_TRUE(Dialogs.Shown.empty());
        if (w) w->close();
        FreeClosedWindows();
    }
}

TEST_F(WindowRegistry, TheTestWindowsMenuEntryOpensItThroughTheContext)
{
    QAction *entry = Main->ActionNamed(QStringLiteral("mnu_frmProbe"));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isEnabled());
    TfrmProbe::made = false;
    entry->trigger();
    auto *probe = dynamic_cast<TfrmProbe *>(FindForm(QStringLiteral("FRMPROBE")));
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(TfrmProbe::made);
    EXPECT_EQ(probe->label->text(), QStringLiteral("금강"));
    EXPECT_EQ(Main->StatusPanel(2)->text(), QStringLiteral("시험창 열기"));
    // A second use shows the same window.
    TfrmProbe::made = false;
    entry->trigger();
    EXPECT_FALSE(TfrmProbe::made);
    // Closed, it is freed; the entry makes a new one.
    probe->close();
    FreeClosedWindows();
    EXPECT_EQ(FindForm(QStringLiteral("frmProbe")), nullptr);
    entry->trigger();
    EXPECT_TRUE(TfrmProbe::made);
}

TEST_F(WindowRegistry, EntriesFollowRegistration)
{
    // Declared rows without a factory are present and disabled; the same
    // row is enabled when the menu shows after a registration.
    QAction *entry = Main->ActionNamed(QStringLiteral("mnu_frmBK3"));
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->isEnabled());
    EXPECT_FALSE(OpenWindow(QStringLiteral("frmBK3")));
    ASSERT_TRUE(RegisterWindow(QStringLiteral("frmBK3"),
                               [](TWorkContext &) -> QWidget * { return new QWidget; }));
    QMenu *menu = qobject_cast<QMenu *>(entry->parent());
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    EXPECT_TRUE(entry->isEnabled());
    EXPECT_FALSE(RegisterWindow(QStringLiteral("frmNoSuchRow"), nullptr));
    RegisterWindow(QStringLiteral("frmBK3"), nullptr);
    emit menu->aboutToShow();
    EXPECT_FALSE(entry->isEnabled());
    // The delivered tool buttons in their order.
    QStringList buttons;
    for (const TWindowEntry &e : WindowTable())
        if (!e.ToolButton.isEmpty()) buttons << e.ToolButtonName;
    EXPECT_EQ(buttons, (QStringList{"tbInfo", "tbFindPlace", "tbParcel", "tbLayerOptions"}));
}

// The river width, the cadastral overlay and the permit map search pick on
// the map this way: the command runs under their action identifier and the
// callback runs when that action ends, not when it starts.
TEST_F(WindowRegistry, APickEndsInItsCallbackAndKeepsItsMapMode)
{
    TWorkContext &c = WorkContext();
    ASSERT_EQ(c.Pick, &Main->Pick());
    AppState().MapMode = mmIdle;
    int finished = 0;
    c.Pick->Start(mmCadastralAreaPick, QStringLiteral("ZoomWin"), QStringLiteral("지적도연산"),
                  [&finished] { ++finished; });
    EXPECT_TRUE(c.Pick->Pending());
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(AppState().MapMode, mmCadastralAreaPick);
    // A window dragged on the map ends the zoom-window command.
    const QRect r = Main->VyDrawBox1->ClientRect();
    const QPoint a = r.center() - QPoint(40, 30), b = r.center() + QPoint(40, 30);
    QTest::mousePress(Main->VyDrawBox1, Qt::LeftButton, {}, a);
    QTest::mouseMove(Main->VyDrawBox1, b);
    QTest::mouseRelease(Main->VyDrawBox1, Qt::LeftButton, {}, b);
    QApplication::processEvents();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(c.Pick->Pending());
    EXPECT_TRUE(Main->VyCmdLine1->LastActionID.isEmpty());
    EXPECT_EQ(AppState().MapMode, mmCadastralAreaPick);

    // A cancelled pick runs nothing and gives the earlier map mode back.
    AppState().MapMode = mmIdle;
    c.Pick->Start(mmPermitAreaPick, QStringLiteral("ZoomWin"), QStringLiteral("인허가 면적연산"),
                  [&finished] { ++finished; });
    EXPECT_EQ(AppState().MapMode, mmPermitAreaPick);
    c.Pick->Cancel();
    EXPECT_EQ(AppState().MapMode, mmIdle);
    Main->VyCmdLine1->Clear();
    EXPECT_EQ(finished, 1);
}

TEST_F(WindowRegistry, SelectionsGoToTheHandlerOfTheCurrentMapMode)
{
    TWorkContext &c = WorkContext();
    int info = 0, levee = 0;
    c.Pick->OnSelect(mmInfoSelect, [&info](TVyBaseLayer *, int) { ++info; });
    c.Pick->OnSelect(mmLeveeHistory, [&levee](TVyBaseLayer *, int) { ++levee; });
    const QPoint centre = Main->VyDrawBox1->ClientRect().center();
    auto click = [&] {
        Main->VyDrawBox1->Selection().Clear();
        QTest::mouseClick(Main->VyDrawBox1, Qt::LeftButton, {}, centre);
        QApplication::processEvents();
    };
    AppState().MapMode = mmLeveeHistory;
    click();
    EXPECT_EQ(levee, 1);
    EXPECT_EQ(info, 0);
    AppState().MapMode = mmPan;
    click();
    EXPECT_EQ(levee + info, 1);
    c.Pick->OnSelect(mmLeveeHistory, nullptr);
    AppState().MapMode = mmLeveeHistory;
    click();
    EXPECT_EQ(levee, 1);
    c.Pick->OnSelect(mmInfoSelect, nullptr);
}

}  // namespace
