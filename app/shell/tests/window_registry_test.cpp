// The work-window table through the real main window: every window this
// program registers (the shell's and the test's own tiny window below; the
// register windows are opened by registers_all_windows_test) opens through
// the fixture on a fresh copy of the sample map; a window file registers
// itself when linked; entries follow registration; a pick started through
// the context ends in its callback when the command line's action ends,
// and clicks and selections reach the active pick only.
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
#include "app/shell/tests/support/EveryWindow.h"
#include "app/shell/tests/support/ShellTestEnvironment.h"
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

class WindowRegistry : public TEveryWindowFixture {};

TEST_F(WindowRegistry, EveryRegisteredWindowOpensOnTheSampleMap)
{
    const QStringList names = RegisteredWindows();
    ASSERT_TRUE(names.contains(QStringLiteral("frmProbe")));
    OpenEveryRegisteredWindow();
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
// callback runs when that action ends, not when it starts. The pick stays
// active, in its map mode, until its owner ends it.
TEST_F(WindowRegistry, APickEndsInItsCallbackAndKeepsItsMapModeUntilEnded)
{
    TWorkContext &c = WorkContext();
    ASSERT_EQ(c.Pick, &Main->Pick());
    int finished = 0;
    TPickRequest area;
    area.MapMode = mmCadastralAreaPick;
    area.Command = QStringLiteral("ZoomWin");
    area.ActionId = QStringLiteral("지적도연산");
    area.Finished = [&finished] { ++finished; };
    TPickHandle pick = c.Pick->Start(area);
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
    EXPECT_TRUE(pick->Active());
    EXPECT_TRUE(Main->VyCmdLine1->LastActionID.isEmpty());
    EXPECT_EQ(AppState().MapMode, mmCadastralAreaPick);
    pick.reset();
    EXPECT_EQ(AppState().MapMode, mmIdle);
    EXPECT_EQ(c.Pick->Active(), nullptr);

    // A pick ended before its command: nothing runs, the command is taken
    // off the command line and the map mode is idle again.
    area.MapMode = mmPermitAreaPick;
    pick = c.Pick->Start(area);
    EXPECT_EQ(AppState().MapMode, mmPermitAreaPick);
    EXPECT_GT(Main->VyCmdLine1->StackCount(), 0);
    pick->End();
    EXPECT_FALSE(pick->Active());
    EXPECT_EQ(AppState().MapMode, mmIdle);
    EXPECT_EQ(Main->VyCmdLine1->StackCount(), 0);
    EXPECT_EQ(finished, 1);
}

// Two picks of two windows: the later one ends the earlier, whose handle
// then changes nothing; clicks and selections reach the active pick only;
// a map command of the main window ends the active pick.
TEST_F(WindowRegistry, ClicksAndSelectionsReachTheActivePickOnly)
{
    TWorkContext &c = WorkContext();
    int selectedA = 0, selectedB = 0, clickedA = 0, clickedB = 0;
    TPickRequest first;
    first.MapMode = mmInfoSelect;
    first.Selected = [&](TVyBaseLayer *, int) { ++selectedA; };
    first.Clicked = [&](double, double) { ++clickedA; };
    TPickRequest second;
    second.MapMode = mmLeveeHistory;
    second.Selected = [&](TVyBaseLayer *, int) { ++selectedB; };
    second.Clicked = [&](double, double) { ++clickedB; };
    const QPoint centre = Main->VyDrawBox1->ClientRect().center();
    auto click = [&] {
        Main->VyDrawBox1->Selection().Clear();
        QTest::mouseClick(Main->VyDrawBox1, Qt::LeftButton, {}, centre);
        QApplication::processEvents();
    };

    TPickHandle a = c.Pick->Start(first);
    click();
    EXPECT_EQ(clickedA, 1);
    EXPECT_EQ(selectedA, 1);
    TPickHandle b = c.Pick->Start(second);
    EXPECT_FALSE(a->Active());
    EXPECT_TRUE(b->Active());
    EXPECT_EQ(AppState().MapMode, mmLeveeHistory);
    click();
    EXPECT_EQ(clickedA + selectedA, 2);
    EXPECT_EQ(clickedB, 1);
    EXPECT_EQ(selectedB, 1);
    // Ending the replaced pick leaves the active one and its mode alone.
    a.reset();
    EXPECT_EQ(AppState().MapMode, mmLeveeHistory);
    click();
    EXPECT_EQ(clickedB, 2);

    // 지도이동 ends the pick: the map mode is the command's, and a click
    // reaches no pick.
    QAction *pan = Main->ActionNamed(QStringLiteral("actPan"));
    ASSERT_NE(pan, nullptr);
    pan->trigger();
    EXPECT_FALSE(b->Active());
    EXPECT_EQ(AppState().MapMode, mmPan);
    const int taken = clickedA + selectedA + clickedB + selectedB;
    click();
    EXPECT_EQ(clickedA + selectedA + clickedB + selectedB, taken);
    b.reset();
    EXPECT_EQ(AppState().MapMode, mmPan);
    Main->VyCmdLine1->Clear();
}

}  // namespace
