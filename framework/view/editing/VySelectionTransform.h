// Storing a transformation of the view's selection: shared by the default
// action's grips and nudges and by the transform commands (MOVE, ROTATE,
// ...). Each selected record of an open, unlocked layer is read, given the
// matrix, offered to the map's OnBeforeTransform (a refusal stops there,
// what was done before stays), then either written back or added as a copy
// to the map's current layer, and reported by OnAfterTransform. One undo
// step holds every selected entity as it stood, and takes the copies away.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "framework/model/core/VyTypes.h"

class TVyBaseDrawBox;
class TVyBaseLayer;
class TVyEntity;

using TVyRecordRef = std::pair<TVyBaseLayer *, int32_t>;

// Every selected record of the open, unlocked layers of the view.
std::vector<TVyRecordRef> TransformableRecords(TVyBaseDrawBox &view);

// The selected entities of TransformableRecords, each read from its layer
// and given the pending matrix m (for rubber previews).
std::vector<std::unique_ptr<TVyEntity>> TransformedSelection(TVyBaseDrawBox &view,
                                                             const TVyMatrix &m);

// Applies m to the selection and stores it (see above); copies: add new
// records instead of rewriting the sources. Answers the extent of the copies
// added (EmptyRect when none).
TVyRect ApplySelectionTransform(TVyBaseDrawBox &view, const TVyMatrix &m, TVyTransformType kind,
                                bool copies);
