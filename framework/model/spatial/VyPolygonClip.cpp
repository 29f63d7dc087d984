/*
 * Turns entities into contour sets, runs ClipPolygons on them and rebuilds each result contour as
 * a closed polygon entity. ClipIntersectionArea measures the area two entities share, and
 * InstallPolygonClipper registers it as the intersection-area hook. The hook is only active once
 * InstallPolygonClipper has been called.
 */
#include "framework/model/spatial/VyPolygonClip.h"

#include "framework/model/spatial/VyClipPolygon.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyEntityParts.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/system/VySystem.h"
#include "framework/model/core/VyVector.h"

void AddEntityContours(const TVyEntity &Entity, TVyClipPolygon &Polygon)
{
    const TVyEntityID kind = Entity.EntityID();
    const TVyVector &source =
        (kind == idPolyline || kind == idPolygon) ? Entity.Points() : Entity.DrawPoints();
    // Each part of a multi-part entity becomes its own contour, so one entity can add several
    // contours.
    for (const auto &part : SplitVectorParts(source)) Polygon.Add(TVyClipContour(part->ToArray()));
}

void PolygonClip(int Op, const std::vector<TVyEntity *> &Subject,
                 const std::vector<TVyEntity *> &Clip,
                 std::vector<std::unique_ptr<TVyEntity>> &Result, std::vector<bool> *HoleFlags)
{
    TVyClipPolygon subject, clip, result;
    // Null entries are skipped on both sides.
    for (TVyEntity *e : Subject)
        if (e) AddEntityContours(*e, subject);
    for (TVyEntity *e : Clip)
        if (e) AddEntityContours(*e, clip);
    // All input contours are gathered before this single call, so every entity of Subject is
    // clipped against the union of Clip.
    ClipPolygons(Op, subject, clip, result);

    // Built completely before anything is appended, so that a failure
    // leaves Result as it was.
    std::vector<std::unique_ptr<TVyEntity>> made;
    for (int32_t i = 0; i < result.Count(); ++i) {
        const TVyClipContour &c = result.Contour(i);
        const int32_t n = c.UsableCount();
        // Room for n + 1 points leaves space for the closing vertex that may be added below.
        auto polygon = std::make_unique<TVyPolygon>(n + 1, true);
        polygon->Points().AddPoints(c.Points->data(), n);
        // Only the first UsableCount points are copied. The first vertex is repeated only when the
        // last one differs from it beyond fuzz tolerance: a square of 4 usable vertices gains a
        // fifth equal to the first, while a ring already ending on its start keeps its count.
        if (!FuzzEqualPoint2D((*c.Points)[size_t(n - 1)], (*c.Points)[0]))
            polygon->Points().AddPoint((*c.Points)[0]);
        made.push_back(std::move(polygon));
    }
    if (HoleFlags) {
        // The flags are reset to false, including the extra trailing one, before the first Count
        // are filled, so none keeps a value from an earlier call.
        HoleFlags->assign(size_t(result.Count()) + 1, false);
        for (int32_t i = 0; i < result.Count(); ++i) (*HoleFlags)[size_t(i)] = result.Hole(i);
    }
    // Entries are appended in contour order, so the k-th new entity matches HoleFlags[k].
    for (auto &e : made) Result.push_back(std::move(e));
}

double ClipIntersectionArea(const TVyEntity &A, const TVyEntity &B)
{
    TVyClipPolygon a, b, common;
    // Unlike AddEntityContours, both shapes use their drawn points passed through their own
    // transform matrices, whatever their kind.
    for (auto &ring : PartArrays(A.DrawPoints(), A.GetTransformMatrix()))
        a.Add(TVyClipContour(std::move(ring)));
    for (auto &ring : PartArrays(B.DrawPoints(), B.GetTransformMatrix()))
        b.Add(TVyClipContour(std::move(ring)));
    ClipPolygons(pcInt, a, b, common);
    return common.Area();
}

void InstallPolygonClipper()
{
    SetIntersectionAreaFunction(&ClipIntersectionArea);
}
