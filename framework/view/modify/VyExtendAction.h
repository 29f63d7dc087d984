// TExtendAction ("EXTEND"): the entity selected before the command is the
// extend edge; a click near an end of an open, single-part entity moves
// that end along its end segment onto the nearest crossing with the edge
// beyond it (one undo step). Stays active until Enter or Esc.
#pragma once

#include "framework/view/modify/VyModifyBoxAction.h"

class TVyVector;

// The new position of the end vertex (atStart: vertex 0, else the last one)
// of points extended onto edge: the crossing of the end segment's line with
// an edge segment that lies strictly inside that segment and strictly
// beyond the end, nearest to the end. False when there is none.
bool ExtendTarget(const TVyVector &points, bool atStart, const TVyVector &edge, TVyPoint &target);

class TExtendAction : public TVyModifyBoxAction {
public:
    TExtendAction(TVyCmdLine *cmdLine, int aperture);

private:
    void Extend();
};
