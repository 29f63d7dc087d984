/*
 * Finds the entity under a point through the view's own pick and loads it. It then turns the
 * view's point code into a vertex or segment index in TVyModifyPick. It also holds the layer lock
 * test and the single-edge selection check that the modify actions run before they change
 * anything. PickForModify resets the result first, so a failed pick leaves no stale layer or
 * entity behind.
 */
#include "framework/view/modify/VyModifyPick.h"

#include <algorithm>
#include <cmath>

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/control/VyBaseDrawBox.h"

bool PickForModify(TVyBaseDrawBox &view, int aperture, const TVyPoint &p, TVyModifyPick &pick)
{
    pick = TVyModifyPick{};
    TVyBaseLayer *layer = nullptr;
    int32_t recno = -1;
    int code = -3;
    // A hit that reports no layer counts as nothing under the point.
    if (!view.PickEntity(aperture, QString(), p.X, p.Y, layer, recno, code) || !layer) return false;
    pick.Layer = layer;
    pick.Recno = recno;
    pick.Code = code;
    pick.Entity = layer->LoadEntityWithRecno(recno);
    // A record that cannot be loaded still answers true with Layer, Recno and Code filled in.
    // Callers must therefore test Entity themselves; Index stays -1.
    if (!pick.Entity) return true;
    // Codes below -1 leave Index at -1, because they name neither a vertex nor a segment.
    if (code >= 0) {
        pick.Index = code;
    } else if (code == -1) {
        // The pick answers only the kind of hit; the segment is asked of the
        // entity again with the pick's tolerance.
        const int half = aperture / 2;
        // The tolerance reaches the corner of the pick square: half the aperture in world units on
        // the larger axis, times √2. For example, aperture 10 with 0.5 world units per pixel in X
        // and 0.4 in Y gives max(2.5, 2.0)·1.414 ≈ 3.54.
        const double tolerance = std::max(std::abs(view.Grapher().ScreenDistToWorldX(half)),
                                          std::abs(view.Grapher().ScreenDistToWorldY(half))) *
                                 std::sqrt(2.0);
        double distance = 0;
        int index = -3;
        pick.Entity->PointCode(p, distance, true, false, tolerance, index);
        const int n = pick.Entity->DrawPoints().Count();
        // An index outside the drawn points, including the -3 the call started from, becomes -1.
        pick.Index = (index >= 0 && index < n) ? index : -1;
    }
    return true;
}

bool IsLayerLocked(const TVyBaseLayer *layer)
{
    // A null layer, or a layer without a settings object, counts as unlocked.
    return layer && layer->LayerInfo() && layer->LayerInfo()->GetLocked();
}

bool CheckSingleEdge(TVyAction &action, const QString &noneText, const QString &manyText)
{
    TVyBaseDrawBox *view = action.CmdLine ? action.CmdLine->ActiveDrawBox() : nullptr;
    // With no active view the count is zero, so the "none" text is shown.
    const int selected = view ? view->Selection().NumSelected() : 0;
    if (selected == 1) return true;
    ShowMessageBox(selected == 0 ? noneText : manyText, QStringLiteral("Error"),
                   MB_OK | MB_ICONERROR);
    // Setting Finished lets the command factory drop the action before it is ever pushed.
    action.Finished = true;
    return false;
}
