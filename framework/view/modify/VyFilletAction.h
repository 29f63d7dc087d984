// TFilletAction ("FILLET"): two picks on two contiguous segments of a
// polyline or polygon, then a click that places the middle of an arc
// through the two picked points; the corner between them is replaced by
// the arc's fifteen drawn points (one undo step).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/view/modify/VyModifyBoxAction.h"

class TVyBaseLayer;
class TVyRubberShape;
class TVyVector;

// The points of the filleted entity: points 0 .. s1, then arc, then the
// points after the second pick (after its vertex when code2 names one,
// else after segment s2).
std::vector<TVyPoint> FilletPoints(const TVyVector &points, int s1, int s2, int code2,
                                   const TVyVector &arc);

class TFilletAction : public TVyModifyBoxAction {
public:
    TFilletAction(TVyCmdLine *cmdLine, int aperture);
    ~TFilletAction() override;

    int PickCount = 0;
    TVyPoint FilletPoint1 = InvalidPoint;
    TVyPoint FilletPoint2 = InvalidPoint;
    int SegmentIndex1 = -1;
    int SegmentIndex2 = -1;
    int PointCode1 = -3;
    int PointCode2 = -3;
    TVyBaseLayer *PickedLayer = nullptr;
    int32_t PickedRecno = -1;
    bool ArcPending = false;
    TVyRubberShape &RubberArc() const { return *arc_; }

private:
    void Pick();
    void Commit();

    std::unique_ptr<TVyRubberShape> arc_;
};
