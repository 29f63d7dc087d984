/*
 * Implements the shared behaviour of map entities. A point vector's change notification recomputes
 * the extent, and a pending matrix shapes the extent and the hit test but leaves the stored points
 * alone until ApplyTransform bakes it in. The common record is written by SaveToStream and read
 * back in the same order by LoadFromStream. Assign and Clone copy an entity by writing it to a
 * memory stream and reading it into an entity of the same kind, so the virtual stream methods
 * decide what travels. The intersection-area hook is a single file-level function pointer.
 */
#include "framework/model/entities/VyEntity.h"

#include "framework/model/core/VyNotifySuspension.h"
#include "framework/model/core/VyScopeExit.h"
#include "framework/model/core/VyCodec.h"
#include "framework/model/entities/VyEntityRegistry.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/core/VyRecordList.h"
#include "framework/model/drawing/VyEntityCanvas.h"
#include "framework/model/core/VyVectorGeometry.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyStreamStrings.h"
#include "framework/model/core/VyVector.h"

#include <algorithm>
#include <cmath>

namespace {
// Starts null, so IntersectionAreaFunction answers null until SetIntersectionAreaFunction installs
// a function.
TVyIntersectionArea gIntersectionArea = nullptr;

}  // namespace

void SetIntersectionAreaFunction(TVyIntersectionArea fn)
{
    gIntersectionArea = fn;
}

TVyIntersectionArea IntersectionAreaFunction()
{
    return gIntersectionArea;
}

// At least one slot is always requested; for example, an nPoints of 0 or -2 builds the vector with
// 1.
TVyEntity::TVyEntity(int nPoints, bool canGrow)
    : FPoints(std::make_unique<TVyVector>(std::max(nPoints, 1)))
{
    FPoints->CanGrow = canGrow;
    // From here on, every change to the points recomputes the extent.
    BindPoints();
}

TVyEntity::~TVyEntity()
{
    // Cleared before the members are destroyed, so the vector keeps no callback that captures this
    // entity.
    FPoints->OnChange = nullptr;
}

void TVyEntity::BindPoints()
{
    // UpdateExtension is virtual, so a kind that overrides it is the one called on each change.
    FPoints->OnChange = [this] { UpdateExtension(); };
}

QString TVyEntity::RecordText() const
{
    return TVyCodec::ToUnicode(FRecordText);
}

void TVyEntity::SetRecordText(const QString &text)
{
    FRecordText = TVyCodec::FromUnicode(text);
}

void TVyEntity::SetNodeAssocs(std::unique_ptr<TVyNodeAssocList> list)
{
    FNodeAssocs = std::move(list);
}

void TVyEntity::AddPoints(const TVyPointArray &points, bool canGrow)
{
    // Records whether a caller's BeginUpdate is active; only then is the final extent update
    // skipped and left to EndUpdate.
    const bool suspended = FPoints->DisableEvents;
    {
        // Events stay quiet while adding, so the extent is computed once at the end instead of
        // once per point.
        const TVyNotifySuspension quiet(*FPoints);
        FPoints->CanGrow = true;
        // Growth is forced on for the additions, and the caller's canGrow is restored when the
        // block ends, even if AddPoint throws.
        const TVyScopeExit growth([&] { FPoints->CanGrow = canGrow; });
        for (const TVyPoint &p : points) FPoints->AddPoint(p);
    }
    if (!suspended) UpdateExtension();
}

void TVyEntity::BeginUpdate()
{
    // Nesting is not counted: a single EndUpdate turns events back on.
    FPoints->DisableEvents = true;
}

void TVyEntity::EndUpdate()
{
    FPoints->DisableEvents = false;
    UpdateExtension();
}

// ---------------------------------------------------------------- transform

TVyMatrix TVyEntity::GetTransformMatrix() const
{
    // Answers the identity when nothing is pending, so callers can always compose with the result.
    return FMatrix ? *FMatrix : IdentityMatrix;
}

void TVyEntity::SetTransformMatrix(const TVyMatrix &m)
{
    if (m == IdentityMatrix) {
        // Dropping a pending matrix also brings the extent back to the
        // stored points.
        ResetTransform();
        return;
    }
    // The matrix is allocated only for a non-identity value, so HasTransform means a real pending
    // transform.
    if (!FMatrix) FMatrix = std::make_unique<TVyMatrix>();
    *FMatrix = m;
    UpdateExtension();
}

void TVyEntity::ResetTransform()
{
    if (!FMatrix) return;
    FMatrix.reset();
    UpdateExtension();
}

void TVyEntity::Translate(double dx, double dy)
{
    // Each step is composed with the pending matrix rather than replacing it; the stored points
    // stay untouched until ApplyTransform.
    SetTransformMatrix(MultiplyMatrix(TranslateMatrix2D(dx, dy), GetTransformMatrix()));
}

void TVyEntity::Rotate(const TVyPoint &center, double angle)
{
    SetTransformMatrix(MultiplyMatrix(RotateMatrix2D(angle, center), GetTransformMatrix()));
}

void TVyEntity::Scale(const TVyPoint &center, double sx, double sy)
{
    SetTransformMatrix(MultiplyMatrix(ScaleMatrix2D(sx, sy, center), GetTransformMatrix()));
}

void TVyEntity::ApplyTransform()
{
    // Each point is rewritten with events quiet; the matrix is dropped before UpdateExtension so
    // the new extent is not transformed a second time.
    if (FMatrix) {
        const TVyMatrix m = *FMatrix;
        const TVyNotifySuspension quiet(*FPoints);
        for (int i = 0; i < FPoints->Count(); ++i)
            FPoints->PutPoint(i, TransformPoint2D(FPoints->GetPoint(i), m));
    }
    FMatrix.reset();
    UpdateExtension();
}

TVyRect TVyEntity::TransformedBox(const TVyRect &box) const
{
    return TransformBoundingBox(box, GetTransformMatrix());
}

void TVyEntity::UpdateExtension()
{
    // The box of the stored points is taken through the pending matrix; for example, points
    // spanning (0,0)-(2,1) with a pending translation of (5,0) give (5,0)-(7,1).
    FExtent = TransformedBox(FPoints->Extension());
}

// ---------------------------------------------------------------- record

void TVyEntity::SaveToStream(TVyStream &s)
{
    // The order is ID, version, tag, text, points, then a presence byte followed by the node
    // associations when they exist.
    s.WriteInt32(FID);
    s.WriteByte(RecordVersion);
    s.WriteUInt32(FRecordTag);
    WriteRawStrToStream(FRecordText, s);
    FPoints->SaveToStream(s);
    s.WriteByte(FNodeAssocs ? 1 : 0);
    if (FNodeAssocs) FNodeAssocs->SaveToStream(s);
}

void TVyEntity::LoadFromStream(TVyStream &s)
{
    FID = s.ReadInt32();
    const uint8_t version = s.ReadByte();
    FRecordTag = s.ReadUInt32();
    // Records of version 19 or lower carry no text, so FRecordText keeps whatever value it held
    // before.
    if (version > 19) FRecordText = ReadRawStrFromStream(s);
    FPoints->LoadFromStream(s);
    const uint8_t flag = s.ReadByte();
    FNodeAssocs.reset();
    // Any flag other than 1 leaves the entity without associations, since they were reset just
    // above.
    if (flag == 1) {
        auto list = std::make_unique<TVyNodeAssocList>();
        list->LoadFromStream(s);
        FNodeAssocs = std::move(list);
    }
}

int TVyEntity::StorageSize()
{
    // An estimate of 4 bytes per part start and 16 per point, plus 14 per association and 4 for
    // the list itself; for example, one part of 10 points gives 164.
    int size = 4 * FPoints->Parts().Count() + 16 * FPoints->Count();
    if (FNodeAssocs) size += 14 * FNodeAssocs->Count() + 4;
    return size;
}

// ---------------------------------------------------------------- copying

void TVyEntity::Assign(TVyEntity &other)
{
    // Assigning to itself or from another kind does nothing and raises no error.
    if (&other == this || other.EntityID() != EntityID()) return;
    // The matrix is copied on its own because the stream record does not carry it.
    if (other.FMatrix)
        FMatrix = std::make_unique<TVyMatrix>(*other.FMatrix);
    else
        FMatrix.reset();
    TVyMemoryStream stream;
    other.SaveToStream(stream);
    stream.SetPosition(0);
    LoadFromStream(stream);
}

std::unique_ptr<TVyEntity> TVyEntity::Clone()
{
    std::unique_ptr<TVyEntity> copy =
        CreateEntityOfKind(EntityID(), std::max(1, FPoints->Count()), true);
    copy->Assign(*this);
    return copy;
}

// ---------------------------------------------------------------- measures

TVyPoint TVyEntity::Centroid() const
{
    TVyPoint c{0, 0};
    VectorCentroid(DrawPoints(), IsClosed(), c);
    return c;
}

double TVyEntity::Perimeter() const
{
    // Always measured as an open path over the drawn points, whatever IsClosed answers, and
    // without the pending matrix.
    return VectorPerimeter(&DrawPoints(), false);
}

bool TVyEntity::IsClockwise() const
{
    return FPoints->IsClockwise();
}

// ---------------------------------------------------------------- hit test

int TVyEntity::PointCode(const TVyPoint &point, double &distance, bool useDrawPoints,
                         bool /*testInside*/, double aperture, int &pickedIndex) const
{
    pickedIndex = pcNothing;
    const TVyVector &pts = useDrawPoints ? DrawPoints() : *FPoints;
    const TVyMatrix m = GetTransformMatrix();
    // Starting beyond the aperture lets the first near vertex win; on ties the lower index stays,
    // because only a strictly smaller distance replaces it.
    double best = aperture + 1;
    int result = pcNothing;
    for (int i = 0; i < pts.Count(); ++i) {
        double d = 0;
        if (IsPointNear2D(TransformPoint2D(pts.GetPoint(i), m), point, d, aperture) && d < best) {
            best = d;
            result = i;
        }
    }
    // On a miss, distance is left as the caller passed it; this base version never answers
    // pcOnSegment or pcInside.
    if (result >= 0) {
        distance = best;
        pickedIndex = result;
    }
    return result;
}

// ---------------------------------------------------------------- handles

std::unique_ptr<TVyVector> TVyEntity::GetControlPoints(TVyGrapher * /*grapher*/)
{
    // The handles are a copy of the stored points, without the pending matrix.
    auto v = std::make_unique<TVyVector>(std::max(1, FPoints->Count()));
    v->Assign(*FPoints);
    return v;
}

TVyControlPointType TVyEntity::GetControlPointType(int /*index*/) const
{
    return cptNone;
}

void TVyEntity::UpdateControlPoint(int index, const TVyPoint &newPosition, TVyGrapher *)
{
    // An out-of-range index is ignored; PutPoint's change notification then updates the extent.
    if (index >= 0 && index < FPoints->Count()) FPoints->PutPoint(index, newPosition);
}

void TVyEntity::UpdateLayout(TVyGrapher *)
{
    UpdateExtension();
}

// ---------------------------------------------------------------- visibility

bool TVyEntity::IsVisible(const TVyRect &view) const
{
    const TVyEntityID kind = EntityID();
    if (kind == idNone) return false;
    if (kind == idPoint || kind == idPlace) return BoxOverlaps2D(FExtent, view);
    // Points and places count as soon as their extent overlaps the view; other kinds go through
    // IsBoxVisible with the preferences' MinVisiblePermille.
    return IsBoxVisible(FExtent, view, GlobalPreferences().MinVisiblePermille);
}
