#include "framework/model/entities/VyPlainRingRecord.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "framework/model/core/VyGeometry.h"

namespace {

// Little-endian fields at a position the caller has checked.
inline uint32_t U32At(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline uint64_t U64At(const uint8_t *p)
{
    return uint64_t(U32At(p)) | uint64_t(U32At(p + 4)) << 32;
}

inline double F64At(const uint8_t *p)
{
    return std::bit_cast<double>(U64At(p));
}

// The most points a vector holds.
constexpr int32_t kMaxRingPoints = 134217727;

// What follows the points: node-link flag 1, pen 14 (style 1, colour 4,
// width 8, flow 1), direction marks 3, brush 16 (pattern 1, fore 4, back 4,
// gradient 1, gradient direction 1, fill direction 1, fill factor 4),
// shadow 1, curve flag 1.
constexpr int64_t kTailSize = 1 + 14 + 3 + 16 + 1 + 1;

}  // namespace

bool ReadPlainRingRecord(const uint8_t *bytes, int64_t size, TVyPlainRingRecord &out)
{
    if (!bytes || size <= 0) return false;
    const uint8_t *at = bytes;
    int64_t left = size;
    // Entity: id 4, version 1, tag 4, then from version 20 on the record
    // text (length 4 and its bytes).
    if (left < 9) return false;
    const uint8_t version = at[4];
    at += 9;
    left -= 9;
    if (version > 19) {
        if (left < 4) return false;
        const int32_t textLength = int32_t(U32At(at));
        at += 4;
        left -= 4;
        if (textLength > 0) {
            if (textLength > left) return false;
            at += textLength;
            left -= textLength;
        }
    }
    // Points: one part only (a part list of more than one start is a
    // multi-part polygon), then the point count.
    if (left < 8) return false;
    const int32_t parts = int32_t(U32At(at));
    const int32_t count = int32_t(U32At(at + 4));
    at += 8;
    left -= 8;
    if (parts > 1 || count < 3 || count > kMaxRingPoints || int64_t(count) * 16 + kTailSize > left)
        return false;
    out.Points.resize(size_t(count));
    TVyPoint *points = out.Points.data();
    TVyRect extent = EmptyRect;
    for (int32_t i = 0; i < count; ++i, at += 16) {
        const TVyPoint p{F64At(at), F64At(at + 8)};
        if (!std::isfinite(p.X) || !std::isfinite(p.Y)) return false;
        points[i] = p;
        ExtendRectByPoint2D(extent, p);
    }
    out.Extent = extent;
    // No node links.
    if (at[0] != 0) return false;
    TVyPenTool &pen = out.Pen;
    pen.Style = int8_t(at[1]);
    pen.Color = TColor(U32At(at + 2));
    pen.Width = F64At(at + 6);
    pen.Flow = at[14];
    // No direction marks.
    if (at[15] != 0) return false;
    const uint8_t *b = at + 18;
    TVyBrushTool &brush = out.Brush;
    brush.Pattern = int8_t(b[0]);
    brush.ForeColor = TColor(U32At(b + 1));
    brush.BackColor = TColor(U32At(b + 5));
    brush.GradientFill = b[9];
    brush.GradientDirection = b[10];
    brush.FillDirection = b[11];
    brush.FillFactor = std::bit_cast<float>(U32At(b + 12));
    // A whole fill, no shadow, no curve segments.
    return brush.FillFactor >= 1 && b[16] == 0 && b[17] == 0;
}
