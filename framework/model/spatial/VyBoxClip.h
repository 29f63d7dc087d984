// The part of a closed ring inside an axis-parallel box (Sutherland and
// Hodgman's clipping against the box's four sides, one linear pass each).
// Where the ring leaves the box and comes back, the result runs along the
// box's side: such bridges have no width and enclose no area, so the
// result clipped against any shape lying strictly inside the box gives the
// same area as the whole ring would.
#pragma once

#include "framework/model/core/VyTypes.h"

// The clipped ring (not closed by a repeated vertex); fewer than three
// points when nothing of the ring's area lies in the box.
TVyPointArray ClipRingToBox(const TVyPointArray &Ring, const TVyRect &Box);
