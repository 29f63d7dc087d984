// Copy in one running program, paste in another: two processes of this
// test on one X server (Xvfb) exchange entities through the clipboard
// under "CF_VYGIS", as two instances of the program do.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>

#include "framework/model/core/VyVector.h"
#include "framework/model/edit/VyEntityClipboard.h"
#include "framework/model/edit/VyUndoPool.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/tests/support/VyGuiTestApp.h"
#include "framework/model/tests/support/VyTestMap.h"

namespace {
// Resolves the running test binary through the /proc link, so each child process runs this same
// executable with a gtest filter.
QString SelfPath()
{
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

// The role a child process plays: "copy" copies two entities and keeps
// serving the clipboard until the stop file appears; "paste" pastes into
// its current layer and prints what arrived.
void PlayRole(const QByteArray &role)
{
    // The GUI app must exist before any clipboard call, since the clipboard goes through the
    // platform connection to the X server named in DISPLAY.
    EnsureGuiTestApp();
    TVyTestGIS gis;
    gis.SetActive(true);
    TVyTestView view(&gis);
    TVyUndoPool undo(&view);
    TVyBaseLayer *layer = gis.CreateLayer("/m/ROADS");
    if (role == "copy") {
        for (int i = 0; i < 2; ++i) {
            // Each loop pass makes a two-point line, for example i=1 gives (10,0) to (15,7) with
            // text "제방 2"; adding it to the selection is what makes CopyToClipboard copy it.
            TVyPolyLine line(2, true);
            line.Points().AddPoint({10.0 * i, 0});
            line.Points().AddPoint({10.0 * i + 5, 7});
            line.SetRecordText(QString::fromUtf8("제방 %1").arg(i + 1));
            view.ViewSelection().Add(layer, layer->AddEntity(&line));
        }
        undo.CopyToClipboard();
        // The parent waits for this word on a pipe, where stdout is block-buffered, so the flush
        // is what lets it arrive before the copier exits.
        std::printf("copied\n");
        std::fflush(stdout);
        const QString stop = qEnvironmentVariable("VY_CLIP_STOP");
        QElapsedTimer t;
        t.start();
        // The copier must stay alive and keep processing events, because an X clipboard owner
        // hands over its data only on request; the loop ends when the stop file appears or after
        // 60 s.
        while (!QFile::exists(stop) && t.elapsed() < 60000) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        return;
    }
    QElapsedTimer t;
    t.start();
    // Clipboard content can take a moment to become visible in a second process, so this polls
    // CanPaste for up to 20 s and then pastes anyway.
    while (!undo.CanPaste() && t.elapsed() < 20000) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    undo.PasteFromClipboard();
    // Prints "pasted N" and each record's text in record-number order from 1, in the exact form
    // the parent searches for.
    std::printf("pasted %d", layer->GetRecordCount());
    for (int32_t r = 1; r <= layer->GetRecordCount(); ++r)
        std::printf(" [%s]", layer->LoadEntityWithRecno(r)->RecordText().toUtf8().constData());
    std::printf("\n");
    std::fflush(stdout);
}
}  // namespace

// Runs only as a child of the test below.
TEST(ClipboardChild, Role)
{
    const QByteArray role = qgetenv("VY_CLIP_ROLE");
    // Without VY_CLIP_ROLE, as in a normal run, this test does nothing and passes.
    if (!role.isEmpty()) PlayRole(role);
}

TEST(ClipboardBetweenProcesses, PasteInASecondProcess)
{
    QProcess xvfb;
    // With -displayfd 1, Xvfb picks a free display and writes its number and a newline to stdout;
    // the loop below reads until that newline or 20 s.
    xvfb.start(QStringLiteral("Xvfb"),
               {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "640x480x24"});
    ASSERT_TRUE(xvfb.waitForStarted(10000));
    QByteArray display;
    QElapsedTimer t;
    t.start();
    while (!display.endsWith('\n') && t.elapsed() < 20000) {
        xvfb.waitForReadyRead(500);
        display += xvfb.readAllStandardOutput();
    }
    ASSERT_FALSE(display.trimmed().isEmpty()) << "Xvfb gave no display";

    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A display number such as "99\n" is trimmed and becomes ":99".
    env.insert("DISPLAY", ":" + QString::fromLatin1(display.trimmed()));
    // Forces the X platform plugin, so the children share the Xvfb clipboard instead of falling
    // back to another platform.
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("VY_CLIP_STOP", dir.filePath("stop"));
    const QStringList args = {"--gtest_filter=ClipboardChild.Role"};

    QProcess copier, paster;
    env.insert("VY_CLIP_ROLE", "copy");
    copier.setProcessEnvironment(env);
    copier.start(SelfPath(), args);
    ASSERT_TRUE(copier.waitForStarted(10000));
    QByteArray copied;
    // Waits until the copier reports "copied" and stops early if it exits, because the paster must
    // start only after the copier owns the clipboard.
    t.restart();
    while (!copied.contains("copied") && t.elapsed() < 30000 &&
           copier.state() == QProcess::Running) {
        copier.waitForReadyRead(500);
        copied += copier.readAllStandardOutput();
    }
    ASSERT_TRUE(copied.contains("copied"))
        << copied.constData() << copier.readAllStandardError().constData();

    env.insert("VY_CLIP_ROLE", "paste");
    paster.setProcessEnvironment(env);
    paster.start(SelfPath(), args);
    // The paster exits by itself after printing, so its whole output is ready here.
    ASSERT_TRUE(paster.waitForFinished(40000));
    const QByteArray out = paster.readAllStandardOutput();

    // Creating the empty stop file releases the copier's serving loop, and Xvfb is stopped after
    // that.
    QFile(dir.filePath("stop")).open(QIODevice::WriteOnly);
    copier.waitForFinished(20000);
    xvfb.terminate();
    xvfb.waitForFinished(5000);

    // The child printed UTF-8, so the expected text is compared as UTF-8 bytes.
    EXPECT_TRUE(out.contains(QString::fromUtf8("pasted 2 [제방 1] [제방 2]").toUtf8()))
        << out.constData() << paster.readAllStandardError().constData();
}
