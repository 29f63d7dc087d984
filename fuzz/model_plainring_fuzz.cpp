// Reads polygon record bytes in place as a plain ring. A record that reads
// so must also read as a polygon entity, to the same points, pen and brush
// and without curves, shadow, direction marks or node links.
#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyEntityRegistry.h"
#include "framework/model/entities/VyPlainRingRecord.h"
#include "framework/model/entities/VyPolygon.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TVyPlainRingRecord plain;
    if (!ReadPlainRingRecord(data, int64_t(size), plain)) return 0;
    try {
        TVyMemoryStream in(data, int64_t(size));
        std::unique_ptr<TVyEntity> e = ReadEntityRecord(idPolygon, in);
        auto *polygon = dynamic_cast<TVyPolygon *>(e.get());
        if (!polygon || polygon->HasArcSegments() || polygon->HasBezierPoints() ||
            polygon->Shadow() || polygon->DirectionMarks() || polygon->NodeAssocs())
            std::abort();
        const TVyVector &points = polygon->DrawPoints();
        if (points.PartCount() != 1 || points.Count() != int32_t(plain.Points.size())) std::abort();
        for (int32_t i = 0; i < points.Count(); ++i)
            if (!(points[i] == plain.Points[size_t(i)])) std::abort();
        if (!(polygon->Extent() == plain.Extent)) std::abort();
        const TVyPenTool &pen = *polygon->PenTool();
        const TVyBrushTool &brush = *polygon->BrushTool();
        if (pen.Style != plain.Pen.Style || pen.Color != plain.Pen.Color ||
            std::bit_cast<uint64_t>(pen.Width) != std::bit_cast<uint64_t>(plain.Pen.Width) ||
            brush.Pattern != plain.Brush.Pattern || brush.ForeColor != plain.Brush.ForeColor ||
            brush.GetGradientFill() != plain.Brush.GetGradientFill() || !(brush.FillFactor >= 1))
            std::abort();
    } catch (const EVyError &) {
        std::abort();  // the plain reading accepted a record the entity rejects
    }
    return 0;
}
