// TVyAction: the base of every interactive action of the command line. An
// action is a set of handlers over shared state: each action class puts its
// own handlers into the event fields in its constructor, and the command
// line routes the views' mouse, key and paint events to the handlers of
// the action on top of its stack (or to the default action when the stack
// is empty).
//
// Rubber shapes are drawn in the views' paintEvent: a paint handler
// receives the painter of the view being painted; "draw again to erase"
// becomes "stop drawing it and invalidate the view".
#pragma once

#include <QChar>
#include <QString>
#include <Qt>

#include <cstdint>
#include <functional>
#include <memory>

#include "framework/model/core/VyTypes.h"

class QPainter;
class TVyAction;
class TVyBaseDrawBox;
class TVyCmdLine;
class TVyPolyLine;
class TVyRectangle;

// The component that launched an action (the action tracker derives from
// this): told when its action finishes and when the action is freed.
class TVyActionTrackerLink {
public:
    virtual ~TVyActionTrackerLink() = default;
    // Runs before the command line frees the action (the tracker's
    // OnFinished).
    virtual void ActionFinished(TVyAction &) {}
    // The action is being freed; the tracker has no action any more.
    virtual void ActionFreed(TVyAction &) {}
};

// Sender, Button, Shift, X and Y in pixels, WX and WY in world units.
using TVyActionMouseEvent =
    std::function<void(void *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                       int Y, double WX, double WY)>;
using TVyActionMouseMoveEvent = std::function<void(void *Sender, Qt::KeyboardModifiers Shift, int X,
                                                   int Y, double WX, double WY)>;
// Key is a Qt::Key code; setting it to 0 consumes it.
using TVyActionKeyEvent = std::function<void(void *Sender, int &Key, Qt::KeyboardModifiers Shift)>;
// Key is the character typed (Enter is '\r', Esc is '\x1b'); setting it to
// the null character consumes it.
using TVyActionKeyPressEvent = std::function<void(void *Sender, QChar &Key)>;
// Sender is the view being painted; Canvas paints on it.
using TVyActionPaintEvent = std::function<void(void *Sender, QPainter &Canvas)>;
// While the view's update lock is set: draws what the view shows instead of
// its bitmap and answers true, or answers false.
using TVyActionPaintLockedEvent = std::function<bool(void *Sender, QPainter &Canvas)>;
using TVyActionNotifyEvent = std::function<void(void *Sender)>;

// InputKind values.
enum : uint8_t { ikNothing = 0, ikNumber = 1, ikText = 2 };

class TVyAction {
public:
    explicit TVyAction(TVyCmdLine *cmdLine);
    virtual ~TVyAction();
    TVyAction(const TVyAction &) = delete;
    TVyAction &operator=(const TVyAction &) = delete;

    // Stores the prompt and shows it in the command line's label.
    void SetCaption(const QString &text);
    // Stores the text and puts it into the command line's edit.
    void SetInputText(const QString &text);
    // Moves the cursor elements to the world point.
    void SetCursorPosition(const TVyPoint &p);
    // Shows the cursor elements on the view (the active view when none);
    // EraseCursor hides them.
    void DrawCursor(TVyBaseDrawBox *view = nullptr);
    void EraseCursor();
    bool CursorShown() const { return cursorShown_; }
    // Draws the shown cursor elements (the command line's paint route).
    void PaintCursor(TVyBaseDrawBox &view, QPainter &canvas);
    void SuspendOperation();
    void ContinueOperation();
    // The base clears the prompt and fires OnUndo.
    virtual void UndoOperation();
    // Runs the text through the script language with this command line
    // attached: points are fed as clicks, a lone number or quoted text
    // becomes the input; text that does not parse becomes text input.
    void ParseInput(const QString &text);

    TVyPolyLine &FullViewCursor() { return *fullViewCursor_; }
    TVyRectangle &CursorFrame() { return *cursorFrame_; }
    // Becomes false when the action is freed (input fed by a script may
    // finish and free the action while the script still runs).
    std::shared_ptr<const bool> AliveFlag() const { return alive_; }

    TVyCmdLine *CmdLine = nullptr;
    int Cursor = 0;  // screen cursor slot
    bool Finished = false;
    QString Caption;
    QString SavedCaption;
    QString ActionID;
    bool CanBeSuspended = true;
    bool WaitingForPoint = false;
    uint8_t InputKind = ikNothing;
    QString InputString;
    double InputNumber = 0;
    bool CanDoOsnap = false;
    bool CanDoAccuDraw = false;
    TVyMouseDrawElements MouseDrawElements{mdCursor};
    TVyActionTrackerLink *Tracker = nullptr;
    TVyPoint LastPoint = InvalidPoint;
    QString InputText;
    // The command name this action was pushed for (empty when pushed
    // without one); OnAfterCommand reports it when the action ends.
    QString Command;

    TVyActionMouseEvent OnMouseDown;
    TVyActionMouseMoveEvent OnMouseMove;
    TVyActionMouseEvent OnMouseUp;
    TVyActionPaintEvent OnPaint;
    TVyActionNotifyEvent OnDblClick;
    TVyActionKeyEvent OnKeyDown;
    TVyActionKeyPressEvent OnKeyPress;
    TVyActionKeyEvent OnKeyUp;
    TVyActionNotifyEvent OnActionDoCommand;   // Sender: the command line
    TVyActionNotifyEvent OnSuspendOperation;  // Sender: the action
    TVyActionNotifyEvent OnContinueOperation;
    TVyActionNotifyEvent OnUndo;
    TVyActionPaintLockedEvent OnPaintLocked;

private:
    std::unique_ptr<TVyPolyLine> fullViewCursor_;
    std::unique_ptr<TVyRectangle> cursorFrame_;
    bool cursorShown_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
