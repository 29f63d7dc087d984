// The router a command line puts into the action hook of every view it
// serves: each event of the view goes to the command line's route.
#pragma once

#include <QPointer>

#include "framework/view/actions/VyViewAction.h"

class TVyCmdLine;

class TVyCmdLineHook : public TVyViewAction {
public:
    TVyCmdLineHook(TVyCmdLine *cmdLine, TVyBaseDrawBox *view);
    // Tells the command line that the view no longer routes to it.
    ~TVyCmdLineHook() override;
    // The command line lets go of the view (no notice on destruction).
    void Detach() { cmdLine_ = nullptr; }
    TVyCmdLine *CmdLine() const { return cmdLine_; }

    void MouseDown(TVyBaseDrawBox &view, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                   int y, double wx, double wy) override;
    void MouseMove(TVyBaseDrawBox &view, Qt::KeyboardModifiers shift, int x, int y, double wx,
                   double wy) override;
    void MouseUp(TVyBaseDrawBox &view, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                 int y, double wx, double wy) override;
    void KeyDown(TVyBaseDrawBox &view, int &key, Qt::KeyboardModifiers shift) override;
    void KeyUp(TVyBaseDrawBox &view, int &key, Qt::KeyboardModifiers shift) override;
    void KeyChar(TVyBaseDrawBox &view, QChar &key) override;
    void DblClick(TVyBaseDrawBox &view) override;
    void Paint(TVyBaseDrawBox &view, QPainter &painter) override;
    bool PaintLocked(TVyBaseDrawBox &view, QPainter &painter) override;

private:
    QPointer<TVyCmdLine> cmdLine_;
    TVyBaseDrawBox *view_;
};
