// A polygon record that draws as one plain ring, read in place from the
// record's bytes (the bytes after a layer's record prefix) without building
// the entity: one part of at least three points, no node links, no
// direction marks, no shadow, no arc or Bezier segments, a whole fill
// (fill factor 1 or more). Anything else, and any record that does not
// read, answers false; the caller then reads the entity the usual way,
// which reports a damaged record.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/model/core/VyTypes.h"
#include "framework/model/drawing/VyStyleTools.h"

struct TVyPlainRingRecord {
    std::vector<TVyPoint> Points;  // kept between reads
    TVyRect Extent = EmptyRect;    // of the points
    TVyPenTool Pen;
    TVyBrushTool Brush;
};

// Reads bytes[0, size) into out; true when the record draws as a plain ring.
bool ReadPlainRingRecord(const uint8_t *bytes, int64_t size, TVyPlainRingRecord &out);
