// The sheet's first map frame: the first record of the page map's layer
// "A0" (the first layer when there is no such name) that is a map frame,
// deleted records skipped. The layer's record pointer is not moved, so the
// page map's own walk (a drawing under way) is not disturbed.
#pragma once

#include <cstdint>
#include <memory>

class TVyPreviewBox;
class TVyPreviewEntity;

// A copy of the frame (none when the sheet has no map frame); recno
// receives its record number when given.
std::unique_ptr<TVyPreviewEntity> VyFirstMapFrame(TVyPreviewBox &box, int32_t *recno = nullptr);
