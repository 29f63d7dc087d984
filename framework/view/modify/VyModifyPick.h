// The pick shared by the modify actions (BREAK, TRIM, EXTEND, FILLET): the
// entity under the command line's current point within the aperture, with
// its point code and the vertex or segment start it names; and the check
// of the selected edge of TRIM and EXTEND.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/model/core/VyTypes.h"

class QString;
class TVyAction;
class TVyBaseDrawBox;
class TVyBaseLayer;
class TVyEntity;

struct TVyModifyPick {
    TVyBaseLayer *Layer = nullptr;
    int32_t Recno = -1;
    // >= 0 a vertex, -1 a point on the segment starting at Index.
    int Code = -3;
    // The picked vertex or the first vertex of the picked segment; -1 when
    // the pick named neither.
    int Index = -1;
    std::unique_ptr<TVyEntity> Entity;
};

// False when nothing lies under p.
bool PickForModify(TVyBaseDrawBox &view, int aperture, const TVyPoint &p, TVyModifyPick &pick);

// True when the layer refuses edits.
bool IsLayerLocked(const TVyBaseLayer *layer);

// TRIM and EXTEND work against exactly one selected record of the active
// view: with none or several the action shows noneText or manyText in an
// "Error" box and is finished at once (false).
bool CheckSingleEdge(TVyAction &action, const QString &noneText, const QString &manyText);
