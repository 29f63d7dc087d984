// Guideline and grid snapping of the command line's input points.
#include <algorithm>
#include <cmath>

#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyGridTools.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/control/VyBaseDrawBox.h"

namespace {

// The first guideline (within lo..hi) that lies within reach of v.
bool NearestGuideline(const TVyDoubleList &lines, double lo, double hi, double v, double reach,
                      double &out)
{
    for (int i = 0; i < lines.Count(); ++i) {
        const double g = lines[i];
        if (g < lo || g > hi) continue;
        if (std::fabs(v - g) <= reach) {
            out = g;
            return true;
        }
    }
    return false;
}

// The grid line nearest to v (halves to even); false for a zero or
// unusable step, which leaves the axis as it is.
bool GridValue(double v, double step, double offset, double &out)
{
    if (step == 0 || !std::isfinite(step) || !std::isfinite(v)) return false;
    out = std::nearbyint(v / step) * step + offset;
    return std::isfinite(out);
}

}  // namespace

bool TVyCmdLine::SnapsToGuidesOrGrid()
{
    TVyBaseDrawBox *view = ActiveDrawBox();
    return view && (view->SnapToGuidelines || view->GridInfo.SnapToGrid);
}

void TVyCmdLine::SnapToGuidesAndGrid(const TVyPoint &p, TVyPoint &result)
{
    result = p;
    TVyBaseDrawBox *view = ActiveDrawBox();
    if (!view) return;
    bool tookX = false, tookY = false;
    if (view->SnapToGuidelines && view->GIS()) {
        TVyGrapher &g = view->Grapher();
        const TVyRect w = view->GetVisibleWindow();
        const double reachX = std::fabs(g.ScreenDistToWorldX(GuideSnapDistanceX));
        const double reachY = std::fabs(g.ScreenDistToWorldY(GuideSnapDistanceY));
        TVyBaseGIS &map = *view->GIS();
        tookX = NearestGuideline(map.VGuidelines, std::min(w.X1, w.X2), std::max(w.X1, w.X2), p.X,
                                 reachX, result.X);
        tookY = NearestGuideline(map.HGuidelines, std::min(w.Y1, w.Y2), std::max(w.Y1, w.Y2), p.Y,
                                 reachY, result.Y);
    }
    const TVyGridInfo &grid = view->GridInfo;
    if (!grid.SnapToGrid) return;
    // The grid takes the raw cursor point, not p.
    if (!tookX) GridValue(CurrentPoint.X, grid.GridSnap().X, grid.GridOffset().X, result.X);
    if (!tookY) GridValue(CurrentPoint.Y, grid.GridSnap().Y, grid.GridOffset().Y, result.Y);
}
