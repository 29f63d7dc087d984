// The command line and its action stack with real input: the views' events
// reach the action on top, stacked commands suspend and continue the one
// below, the stack is cleared on failures, and each finished command is
// reported with its own name.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

#include <cmath>
#include <memory>
#include <stdexcept>

#include "framework/model/core/VyScopeExit.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyPlace.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyRtfText.h"
#include "framework/model/symbols/VyBlock.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/view/cmdline/VyAction.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/cmdline/VyCmdLineScript.h"
#include "framework/languages/script/ScrLexer.h"
#include "framework/languages/script/ScrParser.h"
#include "framework/view/commandtable/VyCommandTable.h"
#include "framework/view/commandtable/VyPictureCommands.h"
#include "framework/view/views/VyDrawBox.h"
#include "framework/view/tests/support/VyCmdLineWindow.h"
#include "framework/view/tests/support/VyMapArea.h"
#include "framework/view/tests/support/VyViewTestMap.h"

namespace {

struct AppGuard {
    AppGuard() { EnsureWidgetTestApp(); }
};

struct CmdScene {
    CmdScene()
    {
        TVyLayer *roads = gis.AddLayer("ROADS");
        AddPolyline(*roads, {{0, 0}, {1000, 1000}}, 0x0000FF);
        gis.UpdateExtension();
        win = std::make_unique<TVyCmdLineWindow>(gis, 420, 340);
        view = win->View;
        cmd = win->Cmd;
        EXPECT_TRUE(win->Show());
        view->ZoomToExtension();
        view->WaitForPaint();
        cmd->AddDrawBox(view);
    }
    QPoint Device(double x, double y) const
    {
        const TPoint d = view->Grapher().WorldToScreen({x, y});
        return {d.X, d.Y};
    }
    void Type(const QString &text) { win->Type(text); }

    AppGuard app;
    TVyRecordingDialogs dialogs;
    TVyDialogsScope dialogsScope{dialogs};
    TVyNativeTestGIS gis;
    std::unique_ptr<TVyCmdLineWindow> win;
    TVyDrawBox *view = nullptr;
    TVyCmdLine *cmd = nullptr;
};

// An action that records what reaches it.
struct Recorder : TVyAction {
    explicit Recorder(TVyCmdLine *c, QStringList &log, const QString &tag = "R") : TVyAction(c)
    {
        Caption = tag + " prompt";
        OnMouseDown = [&log, tag](void *, Qt::MouseButton, Qt::KeyboardModifiers, int, int,
                                  double wx, double wy) {
            log << QStringLiteral("%1 down %2,%3").arg(tag).arg(qRound(wx)).arg(qRound(wy));
        };
        OnSuspendOperation = [&log, tag](void *) { log << tag + " suspend"; };
        OnContinueOperation = [&log, tag](void *) { log << tag + " continue"; };
        OnKeyPress = [this, &log, tag](void *, QChar &key) {
            if (key == QChar(0x1B)) {
                log << tag + " esc";
                Finished = true;
                key = QChar();
            }
        };
    }
};

}  // namespace

TEST(CmdLine, ClicksOnTheViewReachTheActionOnTopInWorldUnits)
{
    QStringList log;
    CmdScene s;
    s.cmd->Push(std::make_unique<Recorder>(s.cmd, log), true, "REC", "id1");
    EXPECT_TRUE(s.cmd->IsBusy());
    EXPECT_EQ(s.cmd->CaptionText(), "R prompt");
    EXPECT_EQ(s.cmd->GetCurrentActionID(), "id1");
    MapClick(*s.view, Qt::LeftButton, s.Device(250, 500));
    ASSERT_EQ(log.size(), 1);
    const TVyPoint last = s.cmd->CurrentAction()->LastPoint;
    EXPECT_NEAR(last.X, 250, 4);
    EXPECT_NEAR(last.Y, 500, 4);
    EXPECT_EQ(s.cmd->LastClickedPoint.X, last.X);
    // Esc typed on the view ends it; the label falls back to the prompt.
    QTest::keyClick(s.view, Qt::Key_Escape);
    EXPECT_FALSE(s.cmd->IsBusy());
    EXPECT_EQ(log.last(), "R esc");
    EXPECT_EQ(s.cmd->CaptionText(), "Command: ");
}

TEST(CmdLine, AStackedCommandSuspendsTheActionBelowWhichContinuesWithItsPrompt)
{
    QStringList log;
    QStringList after;
    int changes = 0;
    CmdScene s;
    s.cmd->OnAfterCommand = [&](void *, const QString &c, const QString &id) {
        after << c + "/" + id;
    };
    s.cmd->OnActionChange = [&](void *) { ++changes; };
    s.cmd->Push(std::make_unique<Recorder>(s.cmd, log), true, "REC", "mine");
    s.cmd->DoCommand("zoomwin");
    EXPECT_EQ(s.cmd->StackCount(), 2);
    EXPECT_EQ(log, QStringList{"R suspend"});
    EXPECT_EQ(s.cmd->LastCommand, "ZOOMWIN");
    // Two clicks of the zoom window finish it; the recorder continues.
    MapClick(*s.view, Qt::LeftButton, s.Device(100, 100));
    MapClick(*s.view, Qt::LeftButton, s.Device(400, 400));
    EXPECT_EQ(s.cmd->StackCount(), 1);
    EXPECT_EQ(log, (QStringList{"R suspend", "R continue"}));
    EXPECT_EQ(s.cmd->CaptionText(), "R prompt");
    EXPECT_NEAR(s.view->VisibleWindow().X1, 100, 60);
    // The action below takes the zoom's last click as its last point.
    EXPECT_NEAR(s.cmd->CurrentAction()->LastPoint.X, 400, 4);
    QTest::keyClick(s.view, Qt::Key_Escape);
    // Each command is reported with its own name and identifier.
    EXPECT_EQ(after, (QStringList{"ZOOMWIN/", "REC/mine"}));
    EXPECT_EQ(changes, 4);
}

TEST(CmdLine, APushOverAnActionThatCannotBeSuspendedIsRefused)
{
    QStringList log, after;
    CmdScene s;
    s.cmd->OnAfterCommand = [&](void *, const QString &c, const QString &) { after << c; };
    auto first = std::make_unique<Recorder>(s.cmd, log, "A");
    first->CanBeSuspended = false;
    first->Cursor = 7;
    s.cmd->Push(std::move(first), true, "A", "");
    s.cmd->Push(std::make_unique<Recorder>(s.cmd, log, "B"), false, "B", "");
    EXPECT_EQ(s.cmd->StackCount(), 1);
    EXPECT_EQ(s.cmd->CaptionText(), "A prompt");
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(after.isEmpty());  // B never ran
    EXPECT_EQ(s.cmd->LastCommand, "A");
}

TEST(CmdLine, AFailingHandlerClearsTheStackAndReachesTheView)
{
    QStringList log;
    CmdScene s;
    auto bad = std::make_unique<Recorder>(s.cmd, log);
    bad->OnMouseDown = [](void *, Qt::MouseButton, Qt::KeyboardModifiers, int, int, double,
                          double) { throw std::runtime_error("handler failed"); };
    s.cmd->Push(std::move(bad), true, "BAD", "");
    MapClick(*s.view, Qt::LeftButton, s.Device(10, 10));
    EXPECT_FALSE(s.cmd->IsBusy());
    ASSERT_EQ(s.dialogs.Shown.size(), 1u);
    EXPECT_EQ(s.dialogs.Shown[0].Text, "handler failed");
    EXPECT_EQ(s.dialogs.Shown[0].Caption, "Error");
}

TEST(CmdLine, ClearFiresNoActionChangeAndRemovingTheLastViewClearsTheStack)
{
    QStringList log;
    int changes = 0;
    CmdScene s;
    s.cmd->Push(std::make_unique<Recorder>(s.cmd, log, "A"), true, "A", "");
    s.cmd->Push(std::make_unique<Recorder>(s.cmd, log, "B"), false, "B", "");
    s.cmd->OnActionChange = [&](void *) { ++changes; };
    s.cmd->Clear();
    EXPECT_EQ(s.cmd->StackCount(), 0);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(s.cmd->CaptionText(), "Command: ");

    s.cmd->Push(std::make_unique<Recorder>(s.cmd, log, "C"), true, "C", "");
    delete s.view;
    s.view = nullptr;
    EXPECT_EQ(s.cmd->DrawBoxCount(), 0);
    EXPECT_EQ(s.cmd->StackCount(), 0);
}

TEST(CmdLine, ViewsOfAnotherMapAreRefused)
{
    CmdScene s;
    TVyNativeTestGIS other;
    other.AddLayer("X");
    TVyDrawBox second;
    second.SetGIS(&other);
    EXPECT_THROW(s.cmd->AddDrawBox(&second), std::exception);
    EXPECT_EQ(s.cmd->DrawBoxCount(), 1);
    EXPECT_EQ(second.Action(), nullptr);
}

TEST(CmdLine, FedPointsAbsoluteRelativeAndPolarClickForTheAction)
{
    QStringList log;
    CmdScene s;
    s.cmd->Push(std::make_unique<Recorder>(s.cmd, log), true, "REC", "");
    // Before any click relative and polar input do nothing.
    s.cmd->SendRelativePoint(5, 5);
    s.cmd->SendPolarPoint(10, 90);
    EXPECT_TRUE(log.isEmpty());
    s.cmd->SendPoint({0, 0});
    s.cmd->SendPolarPoint(10, 90);
    s.cmd->SendRelativePoint(5, -3);
    EXPECT_EQ(log, (QStringList{"R down 0,0", "R down 0,10", "R down 5,7"}));
    const TVyPoint last = s.cmd->CurrentAction()->LastPoint;
    EXPECT_NEAR(last.X, 5, 1e-9);
    EXPECT_NEAR(last.Y, 7, 1e-9);
}

TEST(CmdLine, ViewActionsRunOnTheStack)
{
    CmdScene s;
    const TVyRect before = s.view->VisibleWindow();
    s.Type("zoomin");
    EXPECT_EQ(s.cmd->StackCount(), 1);
    EXPECT_EQ(s.cmd->LastCommand, "ZOOMIN");
    MapClick(*s.view, Qt::LeftButton, s.Device(500, 500));
    const TVyRect after = s.view->VisibleWindow();
    EXPECT_NEAR((after.X2 - after.X1) / (before.X2 - before.X1), 0.85, 1e-6);
    QTest::keyClick(s.view, Qt::Key_Escape);
    EXPECT_EQ(s.cmd->StackCount(), 0);
}

// ---------------------------------------------------------------------------
// Typed commands, the command table and the script

namespace {

std::vector<std::vector<TVyPoint>> LayerPolylines(TVyBaseLayer &layer)
{
    std::vector<std::vector<TVyPoint>> all;
    for (int32_t r = 1; r <= layer.GetRecordCount(); ++r) {
        std::unique_ptr<TVyEntity> e = layer.LoadEntityWithRecno(r);
        std::vector<TVyPoint> pts;
        for (int i = 0; i < e->Points().Count(); ++i) pts.push_back(e->Points()[i]);
        all.push_back(pts);
    }
    return all;
}

int UnknownBoxes(const TVyRecordingDialogs &d)
{
    int n = 0;
    for (const auto &b : d.Shown) n += b.Text == "Unknown Command !" && b.Caption == "Error";
    return n;
}

}  // namespace

TEST(CmdLine, ScriptedPolylineSessionStoresExactlyTheEnteredPoints)
{
    CmdScene s;
    TVyBaseLayer &layer = *s.gis.Layers()->Items(0);
    QStringList after;
    s.cmd->OnAfterCommand = [&](void *, const QString &c, const QString &) { after << c; };
    s.Type("pline");
    ASSERT_EQ(s.cmd->StackCount(), 1);
    EXPECT_EQ(s.cmd->CaptionText(), "First point : ");
    s.Type("0,0");     // absolute
    s.Type("@100,0");  // relative to the last point
    s.Type("@50<90");  // polar: 50 units at 90 degrees
    MapClick(*s.view, Qt::LeftButton, s.Device(700, 700));
    QTest::keyClick(s.view, Qt::Key_Escape);  // takes the clicked point back
    s.cmd->DoCommand("UNDO");                 // the action's undo clears its prompt only
    EXPECT_EQ(s.cmd->CaptionText(), "Command: ");
    // A view command interrupts the polyline and gives it back.
    s.cmd->DoCommand("ZOOMIN");
    ASSERT_EQ(s.cmd->StackCount(), 2);
    MapClick(*s.view, Qt::LeftButton, s.Device(500, 500));
    QTest::keyClick(s.view, Qt::Key_Escape);
    ASSERT_EQ(s.cmd->StackCount(), 1);
    // It continues with the prompt it had when it was suspended (cleared
    // by the undo).
    EXPECT_EQ(s.cmd->CaptionText(), "Command: ");
    // The zoom's click is the polyline's last point now; typed input is
    // relative to it, so give an absolute point.
    s.Type("100,150");
    // Text that is no input goes to the action, never to the command table.
    s.Type("ZOOMOUT");
    EXPECT_EQ(s.cmd->StackCount(), 1);
    QTest::keyClick(s.view, Qt::Key_Return);
    EXPECT_EQ(s.cmd->StackCount(), 0);

    // A second polyline is dropped by a command that clears the stack.
    s.Type("PLINE");
    s.Type("5,5");
    s.Type("10,10");
    s.cmd->DoCommand("LINE");
    EXPECT_EQ(s.cmd->StackCount(), 1);
    s.Type("0,0");
    s.Type("10,0");  // a line is complete with its second point
    EXPECT_EQ(s.cmd->StackCount(), 0);

    const auto records = LayerPolylines(layer);
    ASSERT_EQ(records.size(), 3u);
    const std::vector<std::vector<TVyPoint>> expected = {{{0, 0}, {100, 0}, {100, 50}, {100, 150}},
                                                         {{0, 0}, {10, 0}}};
    for (size_t k = 0; k < expected.size(); ++k) {
        ASSERT_EQ(records[k + 1].size(), expected[k].size()) << k;
        for (size_t i = 0; i < expected[k].size(); ++i) {
            EXPECT_NEAR(records[k + 1][i].X, expected[k][i].X, 1e-9) << k << " " << i;
            EXPECT_NEAR(records[k + 1][i].Y, expected[k][i].Y, 1e-9) << k << " " << i;
        }
    }
    EXPECT_EQ(after, (QStringList{"ZOOMIN", "PLINE", "PLINE", "LINE"}));
    EXPECT_TRUE(s.dialogs.Shown.empty());
}

TEST(CmdLine, EnterOnAnEmptyEditRepeatsTheLastClickOrTheLastCommand)
{
    CmdScene s;
    TVyBaseLayer &layer = *s.gis.Layers()->Items(0);
    MapClick(*s.view, Qt::LeftButton, s.Device(300, 200));
    const TVyPoint clicked = s.cmd->LastClickedPoint;
    s.Type("POINT");
    s.Type("");  // the point waits for its first point: the last click
    EXPECT_EQ(s.cmd->StackCount(), 0);
    ASSERT_EQ(layer.GetRecordCount(), 2);
    const auto records = LayerPolylines(layer);
    EXPECT_NEAR(records[1][0].X, clicked.X, 1e-9);
    EXPECT_NEAR(records[1][0].Y, clicked.Y, 1e-9);
    s.Type("");  // empty stack: the last command again
    EXPECT_EQ(s.cmd->StackCount(), 1);
    EXPECT_EQ(s.cmd->LastCommand, "POINT");
}

TEST(CmdLine, EveryCommandOfTheTableIsRegisteredAndDisabledOnesAreRefused)
{
    CmdScene s;
    const auto &table = CommandTable();
    ASSERT_EQ(table.size(), 80u);
    QSet<QString> names;
    int stacked = 0, atOnce = 0;
    for (const TVyCommandInfo &c : table) {
        names.insert(c.Name);
        stacked += c.Start == csStacked;
        atOnce += c.Start == csAtOnce;
    }
    EXPECT_EQ(names.size(), 80);
    EXPECT_EQ(stacked, 13);
    EXPECT_EQ(atOnce, 2);
    // Known gap: the table entity's command starts once the entity exists.
    static const QSet<QString> knownGaps{"TABLE"};
    // The picture dialog and the rich text editor belong to the user
    // interface: stand-ins answer OK here; the block dialog gets a block of
    // the common folder.
    QTemporaryDir common;
    ASSERT_TRUE(common.isValid());
    const QString savedCommon = GlobalPreferences().CommonFolder;
    GlobalPreferences().CommonFolder = common.path();
    TVyBlock().SaveToFile(common.filePath("gate.vdb"));
    s.dialogs.FileNames.push_back(common.filePath("gate.vdb"));
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(common.filePath("photo.bmp")));
    SetPictureDialog([&](int, const QString &, TVyPictureChoice &choice) {
        choice = {common.filePath("photo.bmp"), 8, 6};
        return true;
    });
    SetRichTextEditor([](TVyRtfText &) { return true; });
    const TVyScopeExit restore([&] {
        SetPictureDialog(nullptr);
        SetRichTextEditor(nullptr);
        GlobalPreferences().CommonFolder = savedCommon;
    });
    // Registered by the layers that bring them: the default action's
    // installation (SELECT, GRIDORIGIN, CUSTOMCLICK) and the user interface
    // (HINTS); this scene installs neither.
    static const QSet<QString> registeredAbove{"SELECT", "GRIDORIGIN", "CUSTOMCLICK", "HINTS"};
    for (const TVyCommandInfo &c : table) {
        if (knownGaps.contains(c.Name) || registeredAbove.contains(c.Name) || c.Start == csAtOnce)
            continue;
        EXPECT_TRUE(CommandHasAction(c.Name)) << c.Name;
    }

    for (const TVyCommandInfo &c : table) {
        SCOPED_TRACE(c.Name);
        s.cmd->Clear();
        s.dialogs.Shown.clear();
        s.cmd->DoCommand(QString::fromLatin1(c.Name).toLower());
        EXPECT_EQ(UnknownBoxes(s.dialogs), 0);
        static const QSet<QString> prompted{"TEXTSYMBOL", "TEXT", "TTBANNER", "TTCALLOUTTEXT",
                                            "TTBULLETLEADER"};
        if (prompted.contains(c.Name)) {
            EXPECT_EQ(s.cmd->StackCount(), 0);  // the prompt was cancelled
        } else if (QSet<QString>{"DROP", "OFFSET", "BUFFEROFFSET"}.contains(c.Name)) {
            // Nothing is selected: they say so and do not start.
            EXPECT_EQ(s.cmd->StackCount(), 0);
            EXPECT_EQ(s.dialogs.Shown.size(), 1u);
        } else if (QSet<QString>{"TRIM", "EXTEND"}.contains(c.Name)) {
            // No edge is selected: they say so and do not start.
            EXPECT_EQ(s.cmd->StackCount(), 0);
            EXPECT_EQ(s.dialogs.Shown.size(), 1u);
        } else if (!knownGaps.contains(c.Name) && !registeredAbove.contains(c.Name) &&
                   c.Start != csAtOnce) {
            EXPECT_EQ(s.cmd->LastCommand, QString::fromLatin1(c.Name));
        }
    }
    // Disabled, each one is refused on every path.
    s.cmd->Clear();
    for (const TVyCommandInfo &c : table) s.cmd->DisabledCommands << QString(c.Name).toLower();
    s.dialogs.Shown.clear();
    for (const TVyCommandInfo &c : table) {
        SCOPED_TRACE(c.Name);
        s.cmd->DoCommand(c.Name);
        EXPECT_FALSE(ExecuteTableCommand(*s.cmd, c.Name, QString()));
        EXPECT_EQ(s.cmd->StackCount(), 0);
    }
    EXPECT_EQ(UnknownBoxes(s.dialogs), 80);
}

TEST(CmdLine, UnknownNamesShortcutsAndDisabledCommands)
{
    QStringList unknown;
    CmdScene s;
    s.cmd->OnUnknownCommand = [&](void *, const QString &c, const QString &, bool &) {
        unknown << c;
    };
    s.cmd->DoCommand("Frame");
    EXPECT_EQ(unknown, QStringList{"Frame"});  // as given, not upper-cased
    EXPECT_EQ(UnknownBoxes(s.dialogs), 1);
    EXPECT_EQ(s.cmd->StackCount(), 0);
    s.cmd->OnUnknownCommand = nullptr;

    s.cmd->ShortCuts << "Z=ZOOMWIN";
    s.Type("z");
    EXPECT_EQ(s.cmd->LastCommand, "ZOOMWIN");
    s.cmd->Clear();

    s.dialogs.Shown.clear();
    s.cmd->DisabledCommands << "zoomwin";
    s.Type("z");                  // through the shortcut
    s.cmd->DoCommand("ZOOMWIN");  // from a menu
    s.cmd->OnShortCut = [](void *, QString &c) {
        if (c == "W") c = "ZoomWin";
    };
    s.Type("W");  // renamed by the application
    EXPECT_EQ(s.cmd->StackCount(), 0);
    EXPECT_EQ(UnknownBoxes(s.dialogs), 3);

    // A handler vetoing with a message of its own.
    s.dialogs.Shown.clear();
    s.cmd->OnBeforeCommand = [](void *, const QString &, const QString &, QString &message,
                                bool &accept) {
        message = "Not now";
        accept = false;
    };
    s.cmd->DoCommand("ZOOMIN");
    ASSERT_EQ(s.dialogs.Shown.size(), 1u);
    EXPECT_EQ(s.dialogs.Shown[0].Text, "Not now");
    EXPECT_EQ(s.cmd->StackCount(), 0);
}

TEST(CmdLine, OnlyTextTypedByTheUserRunsAsScript)
{
    CmdScene s;
    TVyBaseLayer &layer = *s.gis.Layers()->Items(0);
    // Passed by the program (a value from data, say): never a script.
    s.cmd->DoCommand("POINT (5,5)");
    EXPECT_EQ(layer.GetRecordCount(), 1);
    EXPECT_EQ(UnknownBoxes(s.dialogs), 1);
    s.cmd->ExecuteCommand("LINE (0,0),(9,9)", QString(), false);
    EXPECT_EQ(layer.GetRecordCount(), 1);
    EXPECT_EQ(UnknownBoxes(s.dialogs), 2);
    // Typed at the command line: the statement adds its entity.
    s.Type("LINE (0,0),(9,9)");
    EXPECT_EQ(layer.GetRecordCount(), 2);
    // A bare number or text is taken silently.
    s.Type("12");
    s.Type("'text'");
    EXPECT_EQ(UnknownBoxes(s.dialogs), 2);
    EXPECT_EQ(s.dialogs.Shown.size(), 2u);
    EXPECT_EQ(layer.GetRecordCount(), 2);
}

TEST(CmdLine, NewLayerStatementsStayInsideTheMapFolders)
{
    CmdScene s;
    s.gis.SetFileName(s.gis.Folder() + "/river.VM2");
    ASSERT_TRUE(QDir(s.gis.Folder()).mkpath("sub"));
    QTemporaryDir elsewhere;
    const struct {
        QString text;
        bool made;
    } cases[] = {
        {"NEWLAYER 'INSIDE'", true},          {"NEWLAYER 'sub\\DEEPER'", true},
        {"NEWLAYER '..\\OUTSIDE'", false},    {"NEWLAYER '..'", false},
        {"NEWLAYER 'sub/../../OUT2'", false}, {"NEWLAYER '" + elsewhere.path() + "/ABS'", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const int before = s.gis.Layers()->Count();
        s.dialogs.Shown.clear();
        s.Type(c.text);
        EXPECT_EQ(s.gis.Layers()->Count(), before + (c.made ? 1 : 0));
        if (!c.made) {
            ASSERT_EQ(s.dialogs.Shown.size(), 1u);
            EXPECT_TRUE(s.dialogs.Shown[0].Text.startsWith("Path is outside its folder"));
        }
    }
    EXPECT_TRUE(QFile::exists(s.gis.Folder() + "/INSIDE.VD2"));
    EXPECT_TRUE(QFile::exists(s.gis.Folder() + "/sub/DEEPER.VD2"));
    EXPECT_FALSE(QFile::exists(s.gis.Folder() + "/ABS.VD2"));
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    EXPECT_FALSE(QFile::exists(QFileInfo(s.gis.Folder()).path() + "/OUTSIDE.VD2"));
}

TEST(CmdLine, TheRubberBandFollowsThePointerAndLeavesNoGhost)
{
    CmdScene s;
    s.Type("PLINE");
    s.Type("0,0");
    s.Type("200,0");
    MapMove(*s.view, s.Device(500, 500));
    const QImage rubber = GrabMap(*s.view);
    SaveScreenshot(rubber, "cmdline_rubber.png");
    // The segment to the pointer is drawn inverted (red on the white view);
    // the entered segment too.
    auto redNear = [](const QImage &image, QPoint at) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QColor c = image.pixelColor(at + QPoint(dx, dy));
                if (c.red() > 200 && c.green() < 60 && c.blue() < 60) return true;
            }
        return false;
    };
    for (const TVyPoint &p : {TVyPoint{350, 250}, TVyPoint{100, 0}, TVyPoint{440, 400}})
        EXPECT_TRUE(redNear(rubber, s.Device(p.X, p.Y))) << p.X << "," << p.Y;
    // The cross-hair runs through the pointer across the whole view.
    const QPoint at = s.Device(500, 500);
    EXPECT_LT(rubber.pixelColor(QPoint(2, at.y())).lightness(), 60);
    EXPECT_LT(rubber.pixelColor(QPoint(at.x(), 2)).lightness(), 60);

    QTest::keyClick(s.view, Qt::Key_Return);
    ASSERT_EQ(s.cmd->StackCount(), 0);
    s.view->WaitForPaint();
    const QImage done = GrabMap(*s.view);
    SaveScreenshot(done, "cmdline_after_pline.png");
    s.view->Repaint();
    s.view->WaitForPaint();
    const QImage fresh = GrabMap(*s.view);
    EXPECT_EQ(done, fresh);
    EXPECT_FALSE(redNear(done, s.Device(350, 250)));
    // The stored polyline is drawn by the map, not as a rubber band.
    EXPECT_GT(s.gis.Layers()->Items(0)->GetRecordCount(), 1);
}

TEST(CmdLine, KeysTypedOnTheViewGoToTheCommandLine)
{
    CmdScene s;
    s.view->setFocus();
    // The first character typed on the view moves the typing to the edit.
    QTest::keyClick(s.view, 'z');
    EXPECT_EQ(s.cmd->Edit()->text(), "z");
    QTest::keyClicks(s.cmd->Edit(), "oomin");
    EXPECT_EQ(s.cmd->Edit()->text(), "zoomin");
    QTest::keyClick(s.cmd->Edit(), Qt::Key_Return);
    EXPECT_EQ(s.cmd->LastCommand, "ZOOMIN");
    EXPECT_TRUE(s.cmd->Edit()->text().isEmpty());
    // An empty command with no command before it does nothing.
    CmdScene t;
    t.cmd->DoCommand("");
    EXPECT_EQ(t.cmd->StackCount(), 0);
    EXPECT_TRUE(t.dialogs.Shown.empty());
}

TEST(CmdLine, RegularPolygonFromTypedSidesOptionAndTwoPoints)
{
    const struct {
        const char *sides;
        const char *option;
        int n;
        double firstDistance, firstAngle;  // degrees
    } cases[] = {
        {"6", "C", 6, 10 / std::cos(M_PI / 6), 30},
        {"6.9", "I", 6, 10, 0},
        {"2", "i", 3, 10, 0},  // fewer than three sides give three
        {"4", "x", 4, 10, 0},  // another word keeps the option
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sides);
        CmdScene s;
        TVyBaseLayer &layer = *s.gis.Layers()->Items(0);
        s.cmd->DoCommand("FIGURE");
        EXPECT_EQ(s.cmd->CaptionText(), "Enter number of sides :");
        EXPECT_EQ(s.cmd->Edit()->text(), "4");
        s.cmd->Edit()->clear();
        s.Type(c.sides);
        EXPECT_EQ(s.cmd->Edit()->text(), "I");
        s.cmd->Edit()->clear();
        s.Type(c.option);
        EXPECT_EQ(s.cmd->CaptionText(), "Specify center of polygon :");
        MapClick(*s.view, Qt::LeftButton, s.Device(300, 300));
        const TVyPoint centre = s.cmd->LastClickedPoint;
        EXPECT_EQ(s.cmd->CaptionText(), "Define radius of circle :");
        s.Type("@10,0");
        EXPECT_EQ(s.cmd->StackCount(), 0);
        ASSERT_EQ(layer.GetRecordCount(), 2);
        auto pts = LayerPolylines(layer)[1];
        for (TVyPoint &p : pts) p = {p.X - centre.X, p.Y - centre.Y};
        ASSERT_EQ(int(pts.size()), c.n + 1);
        EXPECT_NEAR(std::hypot(pts[0].X, pts[0].Y), c.firstDistance, 1e-9);
        EXPECT_NEAR(std::atan2(pts[0].Y, pts[0].X) * 180 / M_PI, c.firstAngle, 1e-9);
        EXPECT_EQ(pts.front().X, pts.back().X);
        EXPECT_EQ(pts.front().Y, pts.back().Y);
        // Edge midpoints lie at the radius when circumscribed.
        const TVyPoint mid{(pts[0].X + pts[1].X) / 2, (pts[0].Y + pts[1].Y) / 2};
        EXPECT_NEAR(std::hypot(mid.X, mid.Y), c.option[0] == 'C' ? 10 : 10 * std::cos(M_PI / c.n),
                    1e-9);
    }
}

TEST(CmdLine, PolylineArcsAreTangentAndEscStepsBackOverThem)
{
    for (const bool stepBack : {false, true}) {
        SCOPED_TRACE(stepBack);
        CmdScene s;
        TVyBaseLayer &layer = *s.gis.Layers()->Items(0);
        s.Type("PLINE");
        s.Type("0,0");
        s.Type("10,0");
        s.Type("a");
        EXPECT_EQ(s.cmd->CaptionText(),
                  "Specify end point of the arc or [Second, Center, Direction, Line] : ");
        s.Type("20,10");
        if (stepBack) {
            QTest::keyClick(s.view, Qt::Key_Escape);  // back to lines, the arc stays
            EXPECT_EQ(s.cmd->CaptionText(), "Specify next point or [Arc] : ");
            QTest::keyClick(s.view, Qt::Key_Escape);  // the whole arc goes
        }
        QTest::keyClick(s.view, Qt::Key_Return);
        ASSERT_EQ(s.cmd->StackCount(), 0);
        ASSERT_EQ(layer.GetRecordCount(), 2);
        std::unique_ptr<TVyEntity> e = layer.LoadEntityWithRecno(2);
        auto *pl = dynamic_cast<TVyPolyLine *>(e.get());
        ASSERT_NE(pl, nullptr);
        const TVyVector &v = pl->Points();
        if (stepBack) {
            ASSERT_EQ(v.Count(), 2);
            EXPECT_EQ(pl->ArcSegments().Count(), 0);
            EXPECT_EQ(v[1].X, 10);
            continue;
        }
        ASSERT_EQ(v.Count(), 4);
        ASSERT_EQ(pl->ArcSegments().Count(), 1);
        EXPECT_EQ(pl->ArcSegments()[0], 1);
        // Leaving (10,0) along +X towards (20,10): centre (10,10), radius 10.
        EXPECT_NEAR(v[2].X, 10 + 10 / std::sqrt(2.0), 1e-9);
        EXPECT_NEAR(v[2].Y, 10 - 10 / std::sqrt(2.0), 1e-9);
        EXPECT_NEAR(v[3].X, 20, 1e-9);
        EXPECT_NEAR(v[3].Y, 10, 1e-9);
    }
}

TEST(CmdLine, PolylineArcsBySecondPointAndByCentre)
{
    const struct {
        const char *word;
        const char *pendingPrompt;
        TVyPoint first, second, middle;
    } cases[] = {
        {"S", "Specify second point of arc : ", {15, 5}, {20, 0}, {15, 5}},
        // Centre (15,0): the arc from (10,0) turns away from the segment's
        // left, through (15,-5), and ends on the circle towards (25,0).
        {"C", "Specify center point of arc", {15, 0}, {25, 0}, {15, -5}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        CmdScene s;
        TVyBaseLayer &layer = *s.gis.Layers()->Items(0);
        s.Type("PLINE");
        s.Type("0,0");
        s.Type("10,0");
        s.Type("A");
        s.Type(c.word);
        EXPECT_EQ(s.cmd->CaptionText(), c.pendingPrompt);
        s.cmd->SendPoint(c.first);
        EXPECT_EQ(s.cmd->CaptionText(), "Specify end point of the arc : ");
        s.cmd->SendPoint(c.second);
        QTest::keyClick(s.view, Qt::Key_Return);
        ASSERT_EQ(layer.GetRecordCount(), 2);
        std::unique_ptr<TVyEntity> e = layer.LoadEntityWithRecno(2);
        auto *pl = dynamic_cast<TVyPolyLine *>(e.get());
        ASSERT_NE(pl, nullptr);
        ASSERT_EQ(pl->Points().Count(), 4);
        EXPECT_EQ(pl->ArcSegments().Count(), 1);
        EXPECT_NEAR(pl->Points()[2].X, c.middle.X, 1e-9);
        EXPECT_NEAR(pl->Points()[2].Y, c.middle.Y, 1e-9);
        EXPECT_NEAR(pl->Points()[3].X, 20, 1e-9);
        EXPECT_NEAR(pl->Points()[3].Y, 0, 1e-9);
    }
}

TEST(CmdLine, AnArcStraightOnTakesTheChordMidpoint)
{
    CmdScene s;
    TVyBaseLayer &layer = *s.gis.Layers()->Items(0);
    for (const char *t : {"PLINE", "0,0", "10,0", "A", "30,0"}) s.Type(t);
    QTest::keyClick(s.view, Qt::Key_Return);
    ASSERT_EQ(layer.GetRecordCount(), 2);
    std::unique_ptr<TVyEntity> e = layer.LoadEntityWithRecno(2);
    ASSERT_EQ(e->Points().Count(), 4);
    EXPECT_NEAR(e->Points()[2].X, 20, 1e-9);
    EXPECT_NEAR(e->Points()[2].Y, 0, 1e-9);
}

TEST(CmdLine, DoubleClicksAndASecondViewReachTheCurrentAction)
{
    CmdScene s;
    TVyDrawBox second(&s.win->Window);
    second.SetGIS(&s.gis);
    ResizeMapArea(second, 200, 150);
    second.show();
    s.cmd->AddDrawBox(&second);
    EXPECT_EQ(s.cmd->ActiveDrawBox(), s.view);
    QStringList log;
    auto action = std::make_unique<Recorder>(s.cmd, log);
    action->OnDblClick = [&log](void *sender) { log << (sender ? "dbl" : "dbl without view"); };
    s.cmd->Push(std::move(action), true, "REC", "");
    MapMove(second, QPoint(50, 50));
    EXPECT_EQ(s.cmd->ActiveDrawBox(), &second);
    MapDClick(second, Qt::LeftButton, QPoint(50, 50));
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.last(), "dbl");
    EXPECT_GE(log.size(), 2);  // the presses came first
    s.cmd->RemoveDrawBox(&second);
    EXPECT_EQ(second.Action(), nullptr);
    EXPECT_EQ(s.cmd->ActiveDrawBox(), s.view);
    EXPECT_EQ(s.cmd->StackCount(), 1);
}

TEST(CmdLine, CommandsThatActAtOnceOrAskFirst)
{
    CmdScene s;
    TVyBaseLayer &layer = *s.gis.Layers()->Items(0);
    // UNDO with an empty stack: the default action's undo clears the prompt.
    s.cmd->SetActionCaption("Busy");
    EXPECT_EQ(s.cmd->CaptionText(), "Busy");
    s.cmd->DoCommand("UNDO");
    EXPECT_EQ(s.cmd->CaptionText(), "Command: ");
    // ZOOMALL zooms to the map and leaves an empty stack.
    const TVyRect all = s.view->VisibleWindow();
    s.view->ZoomIn(50);
    QStringList log;
    s.cmd->Push(std::make_unique<Recorder>(s.cmd, log), true, "REC", "");
    s.cmd->DoCommand("ZOOMALL");
    EXPECT_EQ(s.cmd->StackCount(), 0);
    EXPECT_NEAR(s.view->VisibleWindow().X1, all.X1, 1e-6);
    EXPECT_NEAR(s.view->VisibleWindow().X2, all.X2, 1e-6);
    // MOVEGLINE on a map that hides its guidelines does nothing, silently.
    s.gis.ShowGuidelines = false;
    s.cmd->DoCommand("MOVEGLINE");
    EXPECT_EQ(s.cmd->StackCount(), 0);
    // TEXTSYMBOL asks for the text; an empty answer starts nothing.
    s.dialogs.Inputs = {QString(""), QString("Bridge")};
    s.cmd->DoCommand("TEXTSYMBOL");
    EXPECT_EQ(s.cmd->StackCount(), 0);
    s.cmd->DoCommand("TEXTSYMBOL");
    ASSERT_EQ(s.cmd->StackCount(), 1);
    s.cmd->SendPoint({5, 5});
    EXPECT_EQ(s.cmd->StackCount(), 0);
    ASSERT_EQ(layer.GetRecordCount(), 2);
    std::unique_ptr<TVyEntity> e = layer.LoadEntityWithRecno(2);
    auto *place = dynamic_cast<TVyPlace *>(e.get());
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->Text(), "Bridge");
    const double points = s.view->Grapher().WorldToPoints(place->SymbolTool()->Height);
    EXPECT_GE(points, 8 - 1e-9);
    EXPECT_LE(points, 48 + 1e-9);
    EXPECT_TRUE(s.dialogs.Shown.empty());
}

TEST(CmdLine, TextTheProgramPassesToARunningActionIsNeverAScript)
{
    CmdScene s;
    TVyBaseLayer &layer = *s.gis.Layers()->Items(0);
    s.Type("PLINE");
    s.Type("0,0");
    // A value taken from data, handed to the running command by the program.
    s.cmd->ActionDoCommand("LINE (0,0),(5,5) NEWLAYER 'X'");
    s.cmd->ExecuteCommand("@10,0", QString(), true);
    EXPECT_EQ(layer.GetRecordCount(), 1);
    EXPECT_EQ(s.gis.Layers()->Count(), 1);
    TVyAction *action = s.cmd->CurrentAction();
    EXPECT_EQ(action->InputKind, ikText);
    EXPECT_EQ(action->InputString, "@10,0");
    EXPECT_TRUE(action->LastPoint.X == 0 && action->LastPoint.Y == 0);
    // The same typed by the user is read by the script language.
    s.Type("@10,0");
    EXPECT_NEAR(s.cmd->CurrentAction()->LastPoint.X, 10, 1e-9);
    s.Type("LINE (0,0),(5,5)");
    EXPECT_EQ(layer.GetRecordCount(), 2);
}

// The served views: indexes, the current item, a view joining and leaving
// through the list (leaving gives the view its own hook back).
TEST(CmdLine, DrawBoxListServesTheViewsOfOneMap)
{
    CmdScene s;
    TVyDrawBoxCollection &list = s.cmd->DrawBoxList();
    EXPECT_EQ(list.Owner(), s.cmd);
    ASSERT_EQ(list.Count(), 1);
    s.view->setObjectName("VyDrawBox1");
    EXPECT_EQ(list.Items(0).DisplayName(), "VyDrawBox1");
    TVyDrawBox second;
    second.SetGIS(&s.gis);
    EXPECT_EQ(list.Add(&second), 1);
    EXPECT_EQ(list.IndexOf(&second), 1);
    EXPECT_NE(second.Action(), nullptr);
    EXPECT_EQ(s.cmd->ActiveDrawBox(), s.view);
    list.SetCurrent(1, true);
    EXPECT_FALSE(list.Items(0).Current);
    EXPECT_EQ(s.cmd->ActiveDrawBox(), &second);
    list.SetCurrent(1, false);
    EXPECT_EQ(s.cmd->ActiveDrawBox(), s.view);
    list.Delete(7);
    EXPECT_EQ(list.Count(), 2);
    list.Delete(1);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.IndexOf(&second), -1);
    EXPECT_EQ(second.Action(), nullptr);
}

// Esc waiting for the view's window cancels a script run through the
// command line's context with "Script canceled"; the key is taken, so the
// running action never sees it; another key waiting is dropped.
TEST(CmdLine, EscWaitingForTheViewCancelsAScript)
{
    CmdScene s;
    QStringList log;
    s.cmd->Push(std::make_unique<Recorder>(s.cmd, log), true, "REC", QString());
    TVyCmdLineScrContext context(s.view, s.cmd, s.cmd->CurrentAction());
    EXPECT_FALSE(context.EscapePressed());

    QCoreApplication::postEvent(s.view, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, {}, "a"));
    EXPECT_FALSE(context.EscapePressed());
    EXPECT_TRUE(s.cmd->Edit()->text().isEmpty());

    QCoreApplication::postEvent(s.view,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}, "\x1b"));
    TVyScrLexer lexer;
    lexer.SetInput("POINT (1,1)\nPOINT (2,2)\nPOINT (3,3)\n");
    int code = 0;
    std::string message;
    {
        TVyScrParser parser(&context);
        parser.SetLexer(&lexer);
        parser.SetCancelInterval(std::chrono::milliseconds(0));
        code = parser.Parse();
        message = parser.Message();
    }
    EXPECT_EQ(code, 1);
    EXPECT_EQ(message, "Script canceled");
    QCoreApplication::processEvents();
    EXPECT_EQ(s.cmd->StackCount(), 1);
    EXPECT_FALSE(log.contains("R esc"));
}
