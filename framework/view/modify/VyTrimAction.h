// TTrimAction ("TRIM"): the entity selected before the command is the
// cutting edge; each click on an open, single-part entity cuts it where
// the edge crosses it and removes the clicked piece, leaving what lies
// before and after it as new records with the entity's attributes and
// identifier, in one undo step. Stays active until Enter or Esc.
#pragma once

#include <vector>

#include "framework/view/modify/VyModifyBoxAction.h"

class TVyVector;

// The drawn points cut at every crossing with edge, in order along the
// line (each crossing ends one piece and starts the next).
std::vector<std::vector<TVyPoint>> TrimPieces(const TVyVector &points, const TVyVector &edge);

class TTrimAction : public TVyModifyBoxAction {
public:
    TTrimAction(TVyCmdLine *cmdLine, int aperture);

private:
    void Trim();
};
