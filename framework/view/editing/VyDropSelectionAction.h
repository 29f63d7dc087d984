// TDropSelectionAction (command "DROP"): the selected entities follow the
// pointer as a rubber preview centred on it; each click drops copies of them
// there (the view's DropSelectionAt, with their attributes). Runs until Esc.
#pragma once

#include "framework/model/core/VyTypes.h"
#include "framework/view/cmdline/VyAction.h"

class QPainter;
class TVyBaseDrawBox;

class TDropSelectionAction : public TVyAction {
public:
    // Raises EVyError SNoEntitiesSelected when the active view has no
    // selection.
    explicit TDropSelectionAction(TVyCmdLine *cmdLine);
    ~TDropSelectionAction() override;

    TVyBaseDrawBox *View = nullptr;
    // The mean centroid of the selected entities.
    TVyPoint Centre{0, 0};
    TVyPoint Pointer = InvalidPoint;

private:
    void Draw(TVyBaseDrawBox &view, QPainter &canvas);
};
