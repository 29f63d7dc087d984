// TVyCmdLine: the command line through which every interactive operation
// on the map views runs. A thin bar (a prompt label and a one-line edit)
// serving one or more views of one map. It keeps a stack of actions: the
// one on top receives the views' mouse, key and paint events (through the
// views' action hook, which the command line takes over); with an empty
// stack the default action receives them. Commands arrive by name, typed
// into the edit or passed by application code (DoCommand); the command
// table turns a name into a new action. Text typed while an action runs is
// read by the script language and fed to the action as points, a number or
// text.
//
// Only text the user typed into the edit runs as a script (when it names
// no command, or as input for the running action); text passed by the
// program (DoCommand, ExecuteCommand, ActionDoCommand) never does. A command listed in
// DisabledCommands is refused on every path (typed, shortcut, renamed by
// OnShortCut, passed by DoCommand, looked up in the command table).
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "framework/model/core/VyTypes.h"
#include "framework/view/cmdline/VyAction.h"
#include "framework/view/cmdline/VyDrawBoxCollection.h"

class QLabel;
class TVyAccuDraw;
class TVyAccuSnap;
class TVyBaseDrawBox;
class TVyCmdLine;
class TVyEntity;
class TVyVector;

using TVyGetCursorEvent =
    std::function<void(void *Sender, const QString &Command, const QString &ActionID, int &Cursor)>;
using TVyStatusMessageEvent = std::function<void(void *Sender, const QString &AMessage)>;
using TVyMeasureInfoEvent = std::function<void(void *Sender, double Area, double Perimeter,
                                               double Angle, double NumPoints)>;
using TVyBeforeCommandEvent =
    std::function<void(void *Sender, const QString &Command, const QString &ActionID,
                       QString &ErrorMessage, bool &Accept)>;
using TVyAfterCommandEvent =
    std::function<void(void *Sender, const QString &Command, const QString &ActionID)>;
using TVyShortCutEvent = std::function<void(void *Sender, QString &Command)>;
using TVyUnknownCommandEvent = std::function<void(void *Sender, const QString &Command,
                                                  const QString &ActionID, bool &Processed)>;
using TVyCmdNotifyEvent = std::function<void(void *Sender)>;

inline constexpr const char *SCommandPrompt = "Command: ";
inline constexpr const char *SUnknownCommand = "Unknown Command !";
inline constexpr const char *SNeedOneLayer = "You need at least one layer !";
inline constexpr const char *SSameGISInCollection =
    "All member of collection must have same TVyBaseGIS";
inline constexpr const char *SNoActiveView = "The command line has no view";

// The edit of the command line.
class TVyCmdLineEdit : public QLineEdit {
public:
    explicit TVyCmdLineEdit(TVyCmdLine *cmdLine);
    // The key handling of the command line (Enter, Esc, characters typed
    // on a view); true when the key was consumed.
    bool HandleKey(QChar &key, bool fromView);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    TVyCmdLine *cmdLine_;
};

// Makes the default action of a command line (the selection action
// installs itself here; without one the default action does nothing).
using TVyDefaultActionFactory = std::function<std::unique_ptr<TVyAction>(TVyCmdLine *)>;
void SetDefaultActionFactory(TVyDefaultActionFactory factory);

// The command line's border: none, or single (a sunken edge with
// three-dimensional controls, else a plain line).
enum class TVyCmdLineBorderStyle : uint8_t { bsNone, bsSingle };

class TVyCmdLine : public QWidget {
public:
    explicit TVyCmdLine(QWidget *parent = nullptr);
    ~TVyCmdLine() override;

    // The drawing compass (owned).
    TVyAccuDraw &AccuDraw() const { return *accuDraw_; }

    // ---- the served views
    // The served views.
    TVyDrawBoxCollection &DrawBoxList() { return drawBoxes_; }
    // Adds a view; all views must show the same map ("All member of
    // collection must have same TVyBaseGIS"). The view's action hook routes
    // to this command line until the view is removed or destroyed.
    void AddDrawBox(TVyBaseDrawBox *view);
    void RemoveDrawBox(TVyBaseDrawBox *view);
    int DrawBoxCount() const { return drawBoxes_.Count(); }
    TVyBaseDrawBox *DrawBox(int i) const;
    void SetCurrentDrawBox(TVyBaseDrawBox *view);
    // The current view; the first one is made current when none is; null
    // without views.
    TVyBaseDrawBox *ActiveDrawBox();

    // ---- commands
    void DoCommand(const QString &cmd, const QString &actionID = QString());
    // The command path. FromEdit: the user typed the text into the edit
    // (only such text may run as a script when it names no command).
    void ExecuteCommand(const QString &cmd, const QString &actionID, bool passToAction,
                        bool fromEdit = false);
    // Text for the current action. Typed text (fromEdit) is read by the
    // script language (points, a number, a quoted text); text passed by
    // the program is handed over as text input, never run as a script.
    void ActionDoCommand(const QString &text, bool fromEdit = false);
    // The command is listed in DisabledCommands (without regard to case).
    bool IsCommandDisabled(const QString &name) const;

    // ---- the action stack
    // Takes ownership of action in every case (a refused action is freed).
    void Push(std::unique_ptr<TVyAction> action, bool clearBefore, const QString &cmd,
              const QString &actionID);
    void Pop();
    void Clear();
    TVyAction *CurrentAction() const;
    int StackCount() const { return int(stack_.size()); }
    // The action at a place of the stack (0 the bottom); none outside it.
    TVyAction *StackAction(int Index) const;
    TVyAction *DefaultAction() const { return default_.get(); }
    bool IsBusy() const { return !stack_.empty(); }
    QString GetCurrentActionID() const;
    // Takes action, or makes a new default action when none is given.
    void SetDefaultAction(std::unique_ptr<TVyAction> action);

    // ---- prompt, status
    void SetCaption(const QString &text);
    QString CaptionText() const;
    void SetActionCaption(const QString &text);
    void StatusMessage(const QString &text);
    TVyCmdLineEdit *Edit() const { return edit_; }

    // ---- input fed to the current action
    void SendPoint(const TVyPoint &p);
    void SendVector(const TVyVector &v);
    void SendRelativePoint(double dx, double dy);
    void SendPolarPoint(double distance, double angleDegrees);
    void GetSnappedPoint(TVyPoint &p);
    // Guideline and grid snap (VyCmdLineSnap.cpp): R.X to the first
    // vertical guideline within an eighth of an inch, R.Y likewise; an axis
    // no guideline took goes to the snap grid nearest the raw CurrentPoint.
    void SnapToGuidesAndGrid(const TVyPoint &p, TVyPoint &result);
    bool IsSnapping();
    // The object-snap aid (owned).
    TVyAccuSnap *AccuSnap() const { return accuSnap_.get(); }
    // The active view snaps to guidelines or to its grid.
    bool SnapsToGuidesOrGrid();

    // ---- the views
    void SetCursorAll(int cursor);
    // Invalidates every view (rubber shapes are drawn by the actions'
    // paint handlers).
    void DrawRubberEntity(TVyEntity *entity);
    void RefreshDrawBoxes();
    void PaintDrawBoxes();
    void RepaintDrawBoxes();
    void RepaintDrawBoxesRect(const TVyRect &r);

    // ---- the event routes (called by the views' hooks)
    void RouteMouseDown(TVyBaseDrawBox *view, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                        int x, int y, double wx, double wy);
    void RouteMouseMove(TVyBaseDrawBox *view, Qt::KeyboardModifiers shift, int x, int y, double wx,
                        double wy);
    void RouteMouseUp(TVyBaseDrawBox *view, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                      int x, int y, double wx, double wy);
    void RouteKeyDown(TVyBaseDrawBox *view, int &key, Qt::KeyboardModifiers shift);
    void RouteKeyUp(TVyBaseDrawBox *view, int &key, Qt::KeyboardModifiers shift);
    void RouteKeyPress(TVyBaseDrawBox *view, QChar &key);
    void RouteDblClick(TVyBaseDrawBox *view);
    void RoutePaint(TVyBaseDrawBox *view, QPainter &canvas);
    bool RoutePaintLocked(TVyBaseDrawBox *view, QPainter &canvas);
    // A view's hook went away (view destroyed or hook replaced).
    void HookGone(TVyBaseDrawBox *view);

    // ---- state
    TVyPoint CurrentPoint = InvalidPoint;
    TVyPoint LastClickedPoint = InvalidPoint;
    QString LastCommand;
    QString LastActionID;
    bool MouseIsDown = false;
    int GuideSnapDistanceX = 12;
    int GuideSnapDistanceY = 12;

    // ---- settings
    QStringList ShortCuts;         // name=command
    QStringList DisabledCommands;  // refused commands
    bool ShowMeasureInfoWindow = true;
    bool UseFullViewCursor = true;
    bool DynamicUpdate = false;
    bool DefaultCanTransform = true;
    uint32_t BorderColor = 0x008396A0;
    QString About() const { return QStringLiteral("VyGIS 2.0"); }
    // The border (VyCmdLineFrame.cpp); a change lays the control out anew.
    TVyCmdLineBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TVyCmdLineBorderStyle value);
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool value);
    // Pixels of border on each side.
    int BorderWidth() const;

    // ---- events
    TVyCmdNotifyEvent OnAccuDrawActivate;
    TVyCmdNotifyEvent OnAccuDrawChange;
    TVyCmdNotifyEvent OnAccuSnapChange;
    TVyCmdNotifyEvent OnActionChange;
    TVyGetCursorEvent OnGetCursor;
    TVyStatusMessageEvent OnStatusMessage;
    TVyMeasureInfoEvent OnMeasureInfo;
    TVyBeforeCommandEvent OnBeforeCommand;
    TVyAfterCommandEvent OnAfterCommand;
    TVyShortCutEvent OnShortCut;
    TVyUnknownCommandEvent OnUnknownCommand;
    // The focus comes into the command line (its edit) from elsewhere, or
    // leaves it.
    TVyCmdNotifyEvent OnEnter;
    TVyCmdNotifyEvent OnExit;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void ApplyBorder();
    void FocusChanged(QWidget *old, QWidget *now);

    // The routes with their sender (a view, or the command line for fed
    // points); view is null for fed points.
    void DoMouseDown(void *sender, TVyBaseDrawBox *view, Qt::MouseButton button,
                     Qt::KeyboardModifiers shift, int x, int y, double wx, double wy);
    void DoMouseMove(void *sender, TVyBaseDrawBox *view, Qt::KeyboardModifiers shift, int x, int y,
                     double wx, double wy);
    void DoMouseUp(void *sender, TVyBaseDrawBox *view, Qt::MouseButton button,
                   Qt::KeyboardModifiers shift, int x, int y, double wx, double wy);
    int CursorOf(const TVyAction &action) const;
    void FreeAction(std::unique_ptr<TVyAction> action, bool ran);
    void PopIfFinished(TVyAction *action);
    // AccuSnap's marks, references, glyph, lines and override go (pop and
    // clear of the stack).
    void ResetAccuSnap();
    // AccuSnap's perpendicular and parallel snaps handed over to AccuDraw
    // on a left click: the snap kind in force, focused and highlighted,
    // with both aids enabled.
    bool SnapHandOverReady(TVyOSNAPSetting kind) const;
    void HandOverParallel(TVyAction &action);
    void HandOverAfterClick(TVyAction &action);
    // Runs f; an exception clears the stack and passes on.
    template <typename F> void GuardedRoute(F &&f);
    void ShowError(const QString &message);
    TVyDrawBoxItem *ItemOf(TVyBaseDrawBox *view);
    TVyDrawBoxItem *CurrentItem();

    QLabel *label_ = nullptr;
    TVyCmdLineEdit *edit_ = nullptr;
    std::vector<std::unique_ptr<TVyAction>> stack_;
    std::unique_ptr<TVyAction> default_;
    TVyDrawBoxCollection drawBoxes_{this};
    std::unique_ptr<TVyAccuSnap> accuSnap_;
    bool clearing_ = false;
    bool destroying_ = false;
    std::unique_ptr<TVyAccuDraw> accuDraw_;
    // A point fed by SendPoint is being routed (it is exact: the compass
    // does not move it).
    bool feeding_ = false;
    TVyCmdLineBorderStyle borderStyle_ = TVyCmdLineBorderStyle::bsSingle;
    bool ctl3D_ = true;
    QMetaObject::Connection focusWatch_;
};
