// TVyModifyBoxAction: the part TRIM, EXTEND and FILLET share. A square one
// pick aperture wide follows the cursor (drawn in rubber style); Enter or
// Esc ends the action; a suspended action hides its square.
#pragma once

#include <memory>

#include "framework/view/cmdline/VyAction.h"

class TVyRubberShape;

class TVyModifyBoxAction : public TVyAction {
public:
    TVyModifyBoxAction(TVyCmdLine *cmdLine, int aperture);
    ~TVyModifyBoxAction() override;

    int Aperture;
    // TRIM and EXTEND hide the square from a button press until the
    // release.
    bool ShowBox = true;
    TVyRubberShape &CursorBox() const { return *box_; }

protected:
    // The square is erased and drawn again round the command line's
    // current point.
    void MoveBox();
    // After a change of the map: the view is repainted under the square.
    void RepaintUnderBox();
    // TRIM and EXTEND: the square follows the cursor while ShowBox is on,
    // the release shows it again.
    void FollowWhileShown();

private:
    std::unique_ptr<TVyRubberShape> box_;
};
