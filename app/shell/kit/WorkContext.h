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
class TVyBaseLayer;
struct TAppState;

// A pick on the map on behalf of a work window. Start runs the command on
// the main command line under an action identifier (the command's name
// when none is given) and sets the map mode (a negative mode leaves it);
// Finished runs once, when the main window's action-change handler sees
// the command line's last action identifier equal to the pick's (the
// identifier is emptied first). The map mode stays as the pick set it, so
// the window can still tell how its area was made; the window sets the
// next mode itself. Cancel drops a pending pick without running its
// callback and gives back the map mode held before it, when the pick's
// mode is still set.
//
// Selections: while the map mode equals a mode given to OnSelect, every
// entity the main view selects goes to that mode's handler (the info tool
// takes mode 5, the levee-history pick mode 15); an empty handler removes it.
class TPickService {
public:
    virtual ~TPickService() = default;
    virtual void Start(int MapMode, const QString &Command, const QString &ActionId,
                       std::function<void()> Finished) = 0;
    void Start(int MapMode, const QString &Command, std::function<void()> Finished)
    {
        Start(MapMode, Command, Command, std::move(Finished));
    }
    virtual void Cancel() = 0;
    virtual bool Pending() const = 0;
    virtual void OnSelect(int MapMode, std::function<void(TVyBaseLayer *, int)> Handler) = 0;
    virtual void OnClick(int MapMode, std::function<void(double X, double Y)> Handler) = 0;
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
