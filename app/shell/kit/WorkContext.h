// The one narrow door through which work windows reach the program: the
// map view, the map, the command line, the data module, the application
// state, the map links and the pick-on-map service. The program fills it at
// start-up (and the window tests do the same through the shared wiring
// function); a work window never names the main window.
#pragma once

#include <QString>

#include <functional>

class QWidget;
class TVyDrawBox;
class TVyCmdLine;
class TVyGIS;
class TDModule;
class TMapLinks;
struct TAppState;

// A pick on the map on behalf of a work window: Start sets the map mode
// (and the action, when the caller starts one), and Finished runs once
// when the main window's action-change handler sees the pick end; the map
// mode is restored afterwards. Cancel drops a pending pick without running
// its callback.
class TPickService {
public:
    virtual ~TPickService() = default;
    virtual void Start(int MapMode, const QString &Command, std::function<void()> Finished) = 0;
    virtual void Cancel() = 0;
    virtual bool Pending() const = 0;
};

// Reports a failure or a notice to the user; lower layers never show boxes.
class TUserReporter {
public:
    virtual ~TUserReporter() = default;
    virtual void Error(const QString &Text) = 0;
    virtual void Info(const QString &Text) = 0;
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
    // Opens another registered work window by name (the fixed hand-overs).
    std::function<QWidget *(const QString &Name)> OpenWindow;
};

// The program's context (empty members until the program or a test fills it).
TWorkContext &WorkContext();
