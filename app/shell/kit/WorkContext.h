// The one narrow door through which work windows reach the program: the
// map view, the map, the command line, the data module, the application
// state, the map links and the pick-on-map service. The program fills it at
// start-up (and the window tests do the same through the shared wiring
// function); a work window never names the main window.
#pragma once

#include <QString>

#include <functional>
#include <memory>

class QWidget;
class TVyDrawBox;
class TVyCmdLine;
class TVyGIS;
class TDModule;
class TMapLinks;
class TVyBaseLayer;
struct TAppState;

// A pick on the main map on behalf of a work window: what a click, a
// selection or the end of a command on the main view means while it lasts.
// The window asks the pick service for one and owns the handle it gets
// (TPickHandle); at most one pick is active at a time.
struct TPickRequest {
    // The map mode while the pick is active (TMapModeValue); a negative
    // mode leaves the map mode as it is.
    int MapMode = -1;
    // The command run on the main command line when the pick starts (none
    // when empty), under ActionId (the command's name when empty).
    QString Command;
    QString ActionId;
    // Runs once, when the main window's action-change handler sees the
    // command line's last action identifier equal to the pick's (the
    // identifier is emptied first). The pick stays active: the map mode
    // keeps telling how the window's area was made until the window ends it.
    std::function<void()> Finished;
    // A left click on the main view at a world point.
    std::function<void(double X, double Y)> Clicked;
    // The main view selected an entity (layer and record number).
    std::function<void(TVyBaseLayer *Layer, int Recno)> Selected;
    // Runs once when the pick ends other than through its own handle:
    // another pick replaced it, a map command of the main window ended it,
    // or the main window ended it because its map goes (another map opens,
    // the program quits). The window that waits hidden for the pick shows
    // itself again (TWorkWindowBase::PickEnded).
    std::function<void()> Ended;
};

class TPickService;

// The handle of one pick. Ending it (End, or destroying it with the window
// that owns it) drops the pick, clears the command line when the pick's
// command is still running and gives the map mode back to idle (9) when
// the pick set one. A pick that another pick or the main window ended is
// already ended (its request's Ended has run); ending it again does
// nothing.
class TPick {
public:
    ~TPick() { End(); }
    TPick(const TPick &) = delete;
    TPick &operator=(const TPick &) = delete;
    void End();
    // True until the pick is ended or replaced.
    bool Active() const { return service_ != nullptr; }

private:
    friend class TPickService;
    explicit TPick(TPickService *Service, TPickRequest Request)
        : service_(Service), request_(std::move(Request))
    {}
    TPickService *service_;  // null once ended
    TPickRequest request_;
    bool commandPending_ = false;
};
using TPickHandle = std::unique_ptr<TPick>;

// Starts and routes the picks on the main map. The main window owns the
// one service and is the only other writer of the map mode (its zoom and
// pan commands, through SetMapMode, end the active pick, and so does the
// opening of another map and the quit). Starting a pick ends the one
// before it (and tells it: Ended); clicks, selections and command ends on
// the main view reach the active pick only.
class TPickService {
public:
    virtual ~TPickService();
    // Starts a pick: ends the active one, runs the command, sets the map mode.
    [[nodiscard]] TPickHandle Start(TPickRequest Request);
    // The active pick's command has not ended yet.
    bool Pending() const { return active_ && active_->commandPending_; }
    // The active pick (none when no pick is active).
    const TPick *Active() const { return active_; }

protected:
    // Runs a command on the main command line under an action identifier.
    virtual void RunCommand(const QString &Command, const QString &ActionId) = 0;
    // Empties the main command line (a pick ended before its command did).
    virtual void ClearCommand() = 0;
    // Ends the active pick, if any; Tell runs its request's Ended (the
    // pick's own handle ends it untold).
    void EndActive(bool Tell = true);
    TPick *ActivePick() const { return active_; }
    static TPickRequest &RequestOf(TPick &Pick) { return Pick.request_; }
    static bool &CommandPending(TPick &Pick) { return Pick.commandPending_; }

private:
    friend class TPick;
    TPick *active_ = nullptr;
};

// Reports a failure or a notice to the user; lower layers never show boxes.
class TUserReporter {
public:
    virtual ~TUserReporter() = default;
    virtual void Error(const QString &Text) = 0;
    virtual void Info(const QString &Text) = 0;
    // Yes/no question; true on yes.
    virtual bool Confirm(const QString &Text) = 0;
};

struct TWorkContext {
    QWidget *Host = nullptr;  // the window that holds the map view (owner of tool windows)
    TVyDrawBox *View = nullptr;
    TVyCmdLine *CmdLine = nullptr;
    TVyGIS *Map = nullptr;
    TDModule *Data = nullptr;
    TAppState *State = nullptr;
    TMapLinks *Links = nullptr;
    TPickService *Pick = nullptr;
    TUserReporter *Reporter = nullptr;
    // Writes the main window's message panel of the status bar.
    std::function<void(const QString &)> SetStatusText;
    // Rebuilds the layer panel from the map's layers (after a window changed
    // their flags or the current layer).
    std::function<void()> RefreshLayerPanel;
    // Opens another registered work window by name (the fixed hand-overs).
    std::function<QWidget *(const QString &Name)> OpenWindow;
};

// The program's context (empty members until the program or a test fills it).
TWorkContext &WorkContext();
