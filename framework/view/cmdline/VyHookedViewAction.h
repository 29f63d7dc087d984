// A view action (the zoom and pan actions written for a view's own hook)
// run on the command line's stack: each handler passes the event on to the
// view action on the active view, and the action finishes with it.
#pragma once

#include <memory>

#include "framework/view/actions/VyViewAction.h"
#include "framework/view/cmdline/VyAction.h"

class TVyHookedViewAction : public TVyAction {
public:
    TVyHookedViewAction(TVyCmdLine *cmdLine, std::unique_ptr<TVyViewAction> inner);
    ~TVyHookedViewAction() override;
    TVyViewAction &Inner() { return *inner_; }

private:
    TVyBaseDrawBox *View() const;
    void Sync();

    std::unique_ptr<TVyViewAction> inner_;
};
