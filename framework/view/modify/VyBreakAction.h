// TBreakAction ("BREAK"): two picks on one open, single-part entity; the
// part between the two picked points is removed, the rest stays as new
// polylines with the entity's attributes, all in one undo step.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/view/cmdline/VyAction.h"

class TVyBaseLayer;
class TVyVector;

// The pieces of points cut at b1 (on the segment starting at vertex s1)
// and b2 (on segment s2), without the piece between b1 and b2.
std::vector<std::vector<TVyPoint>> BreakPieces(const TVyVector &points, const TVyPoint &b1, int s1,
                                               const TVyPoint &b2, int s2);

class TBreakAction : public TVyAction {
public:
    TBreakAction(TVyCmdLine *cmdLine, int aperture);

    int Aperture;
    int PickCount = 0;
    TVyPoint BreakPoint1 = InvalidPoint;
    TVyPoint BreakPoint2 = InvalidPoint;
    int SegmentIndex1 = -1;
    int SegmentIndex2 = -1;
    TVyBaseLayer *PickedLayer = nullptr;
    int32_t PickedRecno = -1;

private:
    void Pick();
    void Break();
};
