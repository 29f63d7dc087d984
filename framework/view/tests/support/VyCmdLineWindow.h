// The window of the command-line tests: a map view above a command line.
// Header only, so that the tests of other areas use it without linking the
// view's test support.
#pragma once

#include <QImage>
#include <QLineEdit>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "framework/view/accudraw/VyAccuDraw.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/snapping/VyAccuSnap.h"
#include "framework/view/tests/support/VyMapArea.h"
#include "framework/view/views/VyDrawBox.h"

struct TVyCmdLineWindow {
    QWidget Window;
    TVyDrawBox *View = nullptr;
    TVyCmdLine *Cmd = nullptr;

    // The view (white, showing gis) above the command line; the window is
    // w x h with the view's border and scroll bars added, so that the map
    // area keeps its size whatever frame the view has. Not shown yet.
    TVyCmdLineWindow(TVyBaseGIS &gis, int w, int h)
    {
        auto *layout = new QVBoxLayout(&Window);
        View = new TVyDrawBox(&Window);
        Cmd = new TVyCmdLine(&Window);
        layout->addWidget(View, 1);
        layout->addWidget(Cmd);
        View->SetColor(0xFFFFFF);
        View->SetGIS(&gis);
        Window.resize(QSize(w, h) + FrameExtent(*View));
    }
    bool Show()
    {
        Window.show();
        return QTest::qWaitForWindowExposed(&Window);
    }
    // Types a line into the command line and enters it.
    void Type(const QString &text)
    {
        Cmd->Edit()->setFocus();
        QTest::keyClicks(Cmd->Edit(), text);
        QTest::keyClick(Cmd->Edit(), Qt::Key_Return);
    }
    // Moves the pointer to a point of the map area. On a real X server the
    // move warps the system's pointer and its event arrives later: waits
    // until the command line has it.
    bool MoveTo(const QPoint &at)
    {
        const TVyPoint w = View->ToWorld(at.x(), at.y());
        MapMove(*View, at);
        return QTest::qWaitFor(
            [&] { return Cmd->CurrentPoint.X == w.X && Cmd->CurrentPoint.Y == w.Y; }, 5000);
    }
    // The map area after a fresh paint.
    QImage Fresh()
    {
        View->Repaint();
        View->WaitForPaint();
        return GrabMap(*View);
    }
};

// The editing tests' window: a white view showing gis above a command line,
// with no margins (optionally with a border and both scroll bars).
inline void LayViewAboveCmdLine(QWidget &window, TVyBaseGIS *gis, TVyDrawBox *&view,
                                TVyCmdLine *&cmd, bool framed = false)
{
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    view = new TVyDrawBox(&window);
    cmd = new TVyCmdLine(&window);
    layout->addWidget(view, 1);
    layout->addWidget(cmd);
    view->SetColor(0xFFFFFF);
    if (framed) {
        view->SetBorderStyle(bsSingle);
        view->SetScrollBars(ssBoth);
    }
    view->SetGIS(gis);
}

// Shows that window at size painting in one go, shows world in the view
// and lists the view in the command line, the compass and object snaps off
// so that points land where they are clicked.
inline bool ShowEditingWindow(QWidget &window, TVyDrawBox &view, TVyCmdLine &cmd, QSize size,
                              const TVyRect &world)
{
    view.SliceMilliseconds = 0;
    window.resize(size);
    window.show();
    const bool shown = QTest::qWaitForWindowExposed(&window);
    view.SetViewTo(world);
    view.WaitForPaint();
    cmd.AddDrawBox(&view);
    cmd.AccuDraw().Enabled = false;
    cmd.AccuSnap()->SetEnabled(false);
    return shown;
}
