/*
 * Gives pen-drawn entities a lazily made pen, their record layout, hit tests, transform grips and
 * drawing with optional direction marks. The pen takes the preferences' default pen at
 * construction and on Initialize. The record is the base record, then the pen, then three
 * direction-mark bytes; LoadOpenedPart reads that order so the closed entity can build on it. Hit
 * tests try vertices first and then segments part by part. Control points are the entity's points
 * followed by a move grip and a rotate grip, and GetControlPointType maps indexes back to these
 * three kinds.
 */
#include "framework/model/entities/VyOpenedEntity.h"

#include "framework/model/core/VyNotifySuspension.h"
#include "framework/model/core/VyScopeExit.h"
#include "framework/model/drawing/VyDirectionMarks.h"
#include "framework/model/entities/VyEntityParts.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/entities/VyScriptFormat.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyEntityCanvas.h"
#include "framework/model/core/VyVectorGeometry.h"

#include <cmath>

TVyOpenedEntity::TVyOpenedEntity(int nPoints, bool canGrow) : TVyEntity(nPoints, canGrow)
{
    PenTool()->Assign(GlobalPreferences().DefaultPen);
}

TVyOpenedEntity::~TVyOpenedEntity() = default;

TVyPenTool *TVyOpenedEntity::PenTool()
{
    // The pen is created on first use, so PenTool never returns null.
    if (!FPen) FPen = std::make_unique<TVyPenTool>();
    return FPen.get();
}

void TVyOpenedEntity::Initialize()
{
    TVyEntity::Initialize();
    PenTool()->Assign(GlobalPreferences().DefaultPen);
}

// ---------------------------------------------------------------- record

void TVyOpenedEntity::SaveToStream(TVyStream &s)
{
    TVyEntity::SaveToStream(s);
    PenTool()->SaveToStream(s);
    s.WriteByte(FDirMarks);
    s.WriteByte(FDirMarkShape);
    s.WriteByte(FDirMarkPositions);
}

void TVyOpenedEntity::LoadOpenedPart(TVyStream &s)
{
    // The order must match SaveToStream: base record, pen, then mark flag, shape and positions.
    TVyEntity::LoadFromStream(s);
    PenTool()->LoadFromStream(s);
    FDirMarks = s.ReadByte();
    FDirMarkShape = s.ReadByte();
    FDirMarkPositions = s.ReadByte();
}

void TVyOpenedEntity::LoadFromStream(TVyStream &s)
{
    {
        // No extent update per point read; the points' notification is bound
        // again however the read ends.
        const TVyNotifySuspension quiet(Points());
        const TVyScopeExit rebind([this] { BindPoints(); });
        LoadOpenedPart(s);
    }
    // The stored size is set only after the points have been rebound.
    SetStoredSize(StorageSize());
}

// ---------------------------------------------------------------- measures

double TVyOpenedEntity::Area() const
{
    return VectorArea(DrawPoints());
}

// ---------------------------------------------------------------- hit test

int TVyOpenedEntity::PointCode(const TVyPoint &point, double &distance, bool useDrawPoints,
                               bool testInside, double aperture, int &pickedIndex) const
{
    const int vertex =
        TVyEntity::PointCode(point, distance, useDrawPoints, testInside, aperture, pickedIndex);
    // A vertex hit wins; segments are tried only when the base test gives a negative code.
    if (vertex >= 0) return vertex;
    return SegmentCode(useDrawPoints ? DrawPoints() : Points(), point, distance, aperture,
                       pickedIndex);
}

int TVyOpenedEntity::SegmentCode(const TVyVector &pts, const TVyPoint &point, double &distance,
                                 double aperture, int &pickedIndex) const
{
    const TVyMatrix m = GetTransformMatrix();
    // A vector with fewer than two parts is tested as one run from index 0; otherwise each part is
    // tested with its own start index, stopping at the first segment hit.
    if (pts.Parts().Count() < 2)
        return pts.PickSegment(0, point, false, m, aperture, distance, pickedIndex);
    // Parts are split without a matrix, and the pending transform m is passed to each pick
    // instead.
    const TVyPartList split = SplitParts(pts, IdentityMatrix);
    for (size_t k = 0; k < split.size(); ++k) {
        const int code = split[k]->PickSegment(pts.Parts()[int(k)], point, false, m, aperture,
                                               distance, pickedIndex);
        if (code == pcOnSegment) return pcOnSegment;
    }
    // Unless some part reports pcOnSegment, the result is pcNothing, whatever else the parts
    // returned.
    return pcNothing;
}

// ---------------------------------------------------------------- handles

TVyPoint TVyOpenedEntity::MoveHandle()
{
    const TVyPoint ref = GlobalPreferences().ReferencePoint;
    // A reference point set in the preferences replaces the centroid as the move grip.
    return ref == InvalidPoint ? Centroid() : ref;
}

TVyPoint TVyOpenedEntity::RotateHandle(TVyGrapher *grapher, const TVyPoint &move)
{
    // With a grapher, the rotate grip lies half the screen DPI in pixels to the right of the move
    // grip; without one, two thirds of the way to the extent's right edge, e.g. move X 0 and X2 9
    // give X 6.
    if (grapher) return {move.X + grapher->ScreenDistToWorldX(grapher->ScreenDpiX / 2), move.Y};
    return {move.X + (Extent().X2 - move.X) * 2 / 3, move.Y};
}

std::unique_ptr<TVyVector> TVyOpenedEntity::GetControlPoints(TVyGrapher *grapher)
{
    TVyVector &pts = Points();
    auto v = std::make_unique<TVyVector>(pts.Count() + 2);
    for (int i = 0; i < pts.Count(); ++i) v->AddPoint(pts.GetPoint(i));
    const TVyPoint move = MoveHandle();
    v->AddPoint(move);
    v->AddPoint(RotateHandle(grapher, move));
    return v;
}

TVyControlPointType TVyOpenedEntity::GetControlPointType(int index) const
{
    const int n = Points().Count();
    if (index >= 0 && index < n) return cptNode;
    // Indexes n and n+1 are the move and rotate grips added after the n points; any other index
    // has no type.
    if (index == n) return cptMove;
    if (index == n + 1) return cptRotate;
    return cptNone;
}

// ---------------------------------------------------------------- script

QString TVyOpenedEntity::AttribsAsString()
{
    TVyPenTool *pen = PenTool();
    return QStringLiteral("Pen %1,$%2,%3,%4")
        .arg(int(pen->Style))
        .arg(ScriptHex(uint32_t(pen->Color)))
        .arg(ScriptReal(pen->Width))
        .arg(QLatin1String(BooleanNames[pen->Flow ? 1 : 0]));
}

// ---------------------------------------------------------------- drawing

void TVyOpenedEntity::Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip,
                           TVyDrawMode mode, const QRegion *clipRegion)
{
    EntityDrawOpened(DrawPoints(), canvas, clip, Extent(), grapher, *PenTool(),
                     GetTransformMatrix(), mode, clipRegion);
    if (FDirMarks) DrawDirectionMarks(grapher, canvas, clip, mode, clipRegion);
}

void TVyOpenedEntity::DrawDirectionMarks(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip,
                                         TVyDrawMode mode, const QRegion *clipRegion)
{
    if (mode != dmNormal && mode != dmSelection) return;
    // The stored points are used when they hold two or more parts and the draw points otherwise;
    // fewer than two points leave no segment to mark.
    const TVyVector &src = Points().Parts().Count() >= 2 ? Points() : DrawPoints();
    if (src.Count() < 2) return;
    // The mark size comes from the preferences in points, with a floor of 2.
    const double q = grapher.PointsToWorld(std::max(2.0, GlobalPreferences().DirectionMarkSize));
    double s = 0;
    // Shape 4 also gets four screen pixels scaled by printer to screen DPI when printing, e.g. a
    // 600 dpi printer and a 96 dpi screen give 25 pixels.
    if (FDirMarkShape == 4) {
        int pixels = 4;
        if (grapher.ForPrinter)
            pixels = int(std::nearbyint(4.0 * grapher.PrinterDpiX / grapher.ScreenDpiX));
        s = grapher.ScreenDistToWorldX(pixels);
    }
    const std::vector<TVyPointArray> parts = PartArrays(src, IdentityMatrix);
    TVyBrushTool brush;
    // Filled marks take the pen colour, so they match the line they sit on.
    brush.Pattern = DirectionMarkIsSolid(FDirMarkShape) ? 1 : 0;
    brush.ForeColor = PenTool()->Color;
    const TVyMatrix m = GetTransformMatrix();
    for (const TVyDirectionMark &mark :
         BuildDirectionMarks(parts, q, s, FDirMarkShape, FDirMarkPositions)) {
        // Each mark's rings are joined into one vector and drawn closed, with the entity pen, the
        // transform and the mapped bounds as its extent.
        const std::unique_ptr<TVyVector> v = JoinRings(mark);
        EntityDrawClosed(*v, canvas, clip, TransformBoundingBox(v->Extension(), m), grapher,
                         *PenTool(), brush, m, mode, nullptr, clipRegion);
    }
}
