// The main window's pick service (see TPickService): it runs the picks'
// commands on the main command line, finishes them from the command line's
// action changes and routes the main view's clicks and selections to the
// active pick. The main window owns one and calls ActionChanged,
// EntitySelected and Clicked from its handlers, SetMapMode for its own
// map commands and EndActivePick before its map closes.
#pragma once

#include <QString>

#include "app/shell/kit/WorkContext.h"
#include "app/shell/state/AppState.h"

class TMapPickService : public TPickService {
public:
    explicit TMapPickService(TVyCmdLine *CmdLine) : cmdLine_(CmdLine) {}

    // A map command of the main window (pan, zooms) or its first show: ends
    // the active pick and sets the map mode.
    void SetMapMode(TMapModeValue Mode);
    // The map goes (another map opens, the program quits): ends the active
    // pick, telling its owner, and gives back the map mode it set.
    void EndActivePick();
    // The command line's action changed: finishes the active pick when the
    // last action identifier is its own (its failures propagate).
    void ActionChanged();
    // The main view selected an entity: the active pick's handler, if any.
    void EntitySelected(TVyBaseLayer *Layer, int Recno);
    // A left click on the main view at a world point: the active pick's
    // handler, if any.
    void Clicked(double X, double Y);

protected:
    void RunCommand(const QString &Command, const QString &ActionId) override;
    void ClearCommand() override;

private:
    TVyCmdLine *cmdLine_;
};
