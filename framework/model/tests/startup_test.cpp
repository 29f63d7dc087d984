/*
 * Tests framework startup and the dialog indirection. A create and a free callback are registered
 * for each global slot. StartFramework creates the globals in a fixed order, starting with the
 * table library, and leaving TVyFrameworkScope frees them in a different fixed order and unloads
 * the cursors. When a create fails, only the globals already made are freed, in that same free
 * order. The dialog tests swap in a recording implementation that returns queued answers and falls
 * back to each message box's default button.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/model/system/VyCursors.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyStartup.h"

namespace {

// The statics build one QGuiApplication on first call and keep argc and argv alive for as long as
// it lives.
QGuiApplication &App()
{
    static int argc = 1;
    static char name[] = "model_startup_test";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

// The names are indexed by slot number, so they must follow the slot order. The callbacks capture
// log by reference, so each test resets every slot before log goes out of scope.
void RegisterAll(std::vector<std::string> &log)
{
    const char *names[] = {"Preferences",     "Symbols",   "VectorFonts", "LineTypes",
                           "RasterLineTypes", "HatchList", "TableLibrary"};
    for (int s = 0; s < gsGlobalSlotCount; ++s) {
        const std::string n = names[s];
        RegisterFrameworkGlobal(
            TVyGlobalSlot(s), [&log, n] { log.push_back("+" + n); },
            [&log, n] { log.push_back("-" + n); });
    }
}

}  // namespace

TEST(Startup, GlobalsInTheirOrderAndCursors)
{
    App();
    std::vector<std::string> log;
    RegisterAll(log);
    {
        TVyFrameworkScope scope;
        // The scope has already started the framework, so this call adds nothing to the log.
        StartFramework();  // a second start does nothing
        EXPECT_TRUE(FrameworkStarted());
        EXPECT_TRUE(GISCursorsLoaded());
        const QCursor zoom = GISCursor(crZoomIn);
        EXPECT_EQ(zoom.shape(), Qt::BitmapCursor);
        EXPECT_EQ(zoom.hotSpot(), QPoint(12, 12));
        // Numbers with no cursor of their own, such as 9 and -1, give the arrow cursor.
        EXPECT_EQ(GISCursor(9).shape(), Qt::ArrowCursor);
        // The stock cursors by their usual numbers.
        EXPECT_EQ(GISCursor(crCross).shape(), Qt::CrossCursor);
        EXPECT_EQ(GISCursor(crHandPoint).shape(), Qt::PointingHandCursor);
        EXPECT_EQ(GISCursor(crSizeAll).shape(), Qt::SizeAllCursor);
        EXPECT_EQ(GISCursor(-1).shape(), Qt::ArrowCursor);
        EXPECT_STREQ(GISCursorResourceName(crScrollingDn), "SCROLLING_DN");
    }
    EXPECT_FALSE(GISCursorsLoaded());
    // The free order differs from the create order: HatchList is freed before RasterLineTypes, and
    // TableLibrary last.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "+TableLibrary", "+Preferences", "+Symbols", "+VectorFonts", "+LineTypes",
                       "+RasterLineTypes", "+HatchList", "-Preferences", "-Symbols", "-VectorFonts",
                       "-LineTypes", "-HatchList", "-RasterLineTypes", "-TableLibrary"}));
    for (int s = 0; s < gsGlobalSlotCount; ++s)
        RegisterFrameworkGlobal(TVyGlobalSlot(s), nullptr, nullptr);
}

TEST(Startup, FailedCreateFreesWhatWasCreated)
{
    std::vector<std::string> log;
    RegisterAll(log);
    // Creation stops at LineTypes. The four globals already made are freed, and LineTypes and the
    // slots after it are never freed.
    RegisterFrameworkGlobal(
        gsLineTypes, [] { throw std::runtime_error("no line types"); }, [] {});
    EXPECT_THROW(StartFramework(), std::runtime_error);
    EXPECT_FALSE(FrameworkStarted());
    EXPECT_EQ(log, (std::vector<std::string>{"+TableLibrary", "+Preferences", "+Symbols",
                                             "+VectorFonts", "-Preferences", "-Symbols",
                                             "-VectorFonts", "-TableLibrary"}));
    for (int s = 0; s < gsGlobalSlotCount; ++s)
        RegisterFrameworkGlobal(TVyGlobalSlot(s), nullptr, nullptr);
}

TEST(Dialogs, RecordingDoubleAnswersInOrder)
{
    TVyRecordingDialogs rec;
    TVyDialogsScope scope(rec);
    // Queued answers are used first. When the queue runs out, the second box returns its default,
    // which is the third button (Cancel).
    rec.Answers = {IDNO};
    EXPECT_EQ(ShowMessageBox(QStringLiteral("하천관리시스템을 종료하시겠습니까 ?"),
                             QStringLiteral("확인"), MB_YESNO | MB_ICONQUESTION),
              IDNO);
    EXPECT_EQ(ShowMessageBox(QStringLiteral("x"), QStringLiteral("Error"),
                             MB_YESNOCANCEL | MB_DEFBUTTON3),
              IDCANCEL);
    ASSERT_EQ(rec.Shown.size(), 2u);
    EXPECT_EQ(rec.Shown[0].Caption, QStringLiteral("확인"));
    // A non-null input is accepted and stored in v. A null QString makes InputQuery return false
    // and leaves v unchanged.
    rec.Inputs = {QStringLiteral("STV099"), QString()};
    QString v = QStringLiteral("old");
    EXPECT_TRUE(Dialogs().InputQuery(QStringLiteral("c"), QStringLiteral("p"), v));
    EXPECT_EQ(v, QStringLiteral("STV099"));
    EXPECT_FALSE(Dialogs().InputQuery(QStringLiteral("c"), QStringLiteral("p"), v));
    EXPECT_EQ(v, QStringLiteral("STV099"));
}

TEST(Dialogs, DefaultAnswers)
{
    // The answer is the button picked by the default-button flag, or the first button when there
    // is no flag. Icon flags make no difference.
    EXPECT_EQ(DefaultMessageBoxAnswer(MB_OK), IDOK);
    EXPECT_EQ(DefaultMessageBoxAnswer(MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(DefaultMessageBoxAnswer(MB_ABORTRETRYIGNORE | MB_DEFBUTTON3), IDIGNORE);
    EXPECT_EQ(DefaultMessageBoxAnswer(MB_OKCANCEL | MB_ICONWARNING), IDOK);
}
