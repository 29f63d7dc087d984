/*
 * Holds one symbol's members as owned entities and keeps its extent and centre current. Add,
 * Assign and LoadFromStream always end by recomputing them, and so does Clear when it removed
 * members outside destruction; the owning library's OnChange fires only when either value moved. A
 * stream record is the raw name, then a member count with a kind byte plus entity record for each
 * member. Drawing lends each member the caller's matrix and then restores it.
 */
#include "framework/model/symbols/VySymbol.h"

#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyStreamStrings.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyEntityRegistry.h"
#include "framework/model/symbols/VySymbolErrors.h"
#include "framework/model/symbols/VySymbols.h"

#include <cstring>

namespace {
// Byte-for-byte equality rather than field comparison; it decides whether a polygon is open and
// whether extent or centre changed.
bool SameBits(const TVyRect &a, const TVyRect &b)
{
    return std::memcmp(&a, &b, sizeof(TVyRect)) == 0;
}
bool SameBits(const TVyPoint &a, const TVyPoint &b)
{
    return std::memcmp(&a, &b, sizeof(TVyPoint)) == 0;
}
}  // namespace

TVySymbol::TVySymbol(TVySymbols *owner) : FOwner(owner)
{
    UpdateExtension();
}

TVySymbol::~TVySymbol()
{
    // Marks destruction, which Clear checks so it neither recomputes the extent nor notifies the
    // owner.
    FDestroying = true;
    FMembers.Clear();
}

TVyEntity *TVySymbol::Entities(int index) const
{
    if (index < 0 || index >= FMembers.Count()) throw EVySymbolError(SEntityOutOfRange);
    return FMembers.Items(index);
}

int TVySymbol::Add(std::unique_ptr<TVyEntity> entity)
{
    if (!entity) return -1;
    if (entity->EntityID() == idPolygon) {
        TVyVector &p = entity->Points();
        // Only a single-ring polygon (fewer than two parts) with points is closed:
        // (0,0),(10,0),(10,10) gets (0,0) appended, four points in all; CanGrow is lifted just for
        // that append.
        if (p.Parts().Count() < 2 && p.Count() > 0) {
            const TVyPoint first = p.GetPoint(0), last = p.GetPoint(p.Count() - 1);
            if (!SameBits(first, last)) {
                const bool grow = p.CanGrow;
                p.CanGrow = true;
                p.AddPoint(first);
                p.CanGrow = grow;
            }
        }
    }
    const int index = FMembers.Add(entity.release());
    UpdateExtension();
    return index;
}

void TVySymbol::Clear()
{
    const bool had = FMembers.Count() > 0;
    FMembers.Clear();
    // Skipped when nothing was removed, so clearing an empty symbol fires no OnChange.
    if (had && !FDestroying) UpdateExtension();
}

QString TVySymbol::Name() const
{
    return TVyCodec::ToUnicode(FName);
}

void TVySymbol::SetName(const QString &text)
{
    QString s = text;
    s.remove(QLatin1Char(' '));
    FName = TVyCodec::FromUnicode(s);
}

void TVySymbol::Assign(const TVySymbol &source)
{
    if (&source == this) return;
    Clear();
    FName = source.FName;
    for (int i = 0; i < source.Count(); ++i) {
        TVyEntity *m = source.FMembers.Items(i);
        std::unique_ptr<TVyEntity> copy =
            CreateEntityOfKind(m->EntityID(), std::max(1, m->Points().Count()), true);
        copy->Assign(*m);
        FMembers.Add(copy.release());
    }
    UpdateExtension();
}

void ReadSymbolMembers(TVyStream &s, TVyEntityList &members)
{
    const int32_t count = s.ReadInt32();
    // A member takes at least its kind byte and a 4-byte ID.
    s.CheckAvailable(count, 5);
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t kind = s.ReadByte();
        // Each member starts as a two-point entity of the stored kind, then its own record fills
        // it.
        std::unique_ptr<TVyEntity> e = CreateEntityOfKind(kind, 2, true);
        e->LoadFromStream(s);
        members.Add(e.release());
    }
}

void TVySymbol::LoadFromStream(TVyStream &s)
{
    Clear();
    FName = ReadRawStrFromStream(s);
    // Read into a list of our own first so that a damaged record leaves no
    // half-read members behind.
    TVyEntityList read;
    ReadSymbolMembers(s, read);
    while (read.Count() > 0) FMembers.Add(read.ExtractAt(0));
    UpdateExtension();
}

void TVySymbol::SaveToStream(TVyStream &s)
{
    WriteRawStrToStream(FName, s);
    s.WriteInt32(FMembers.Count());
    for (int i = 0; i < FMembers.Count(); ++i) {
        TVyEntity *m = FMembers.Items(i);
        s.WriteByte(uint8_t(m->EntityID()));
        m->SaveToStream(s);
    }
}

void TVySymbol::UpdateExtension()
{
    ComputeExtension(false);
}

void TVySymbol::ComputeExtension(bool baseLineCentre)
{
    const TVyRect oldExtent = FExtent;
    const TVyPoint oldCentre = FCentre;
    FExtent = EmptyRect;
    FCentre = {0, 0};
    TVyRect leftmost = EmptyRect;
    bool haveLeftmost = false;
    for (int i = 0; i < FMembers.Count(); ++i) {
        const TVyRect box = FMembers.Items(i)->Points().Extension();
        ExtendRect2D(FExtent, box);
        // The first member with the smallest left edge wins; a later one with an equal X1 does not
        // replace it.
        if (!haveLeftmost || box.X1 < leftmost.X1) {
            leftmost = box;
            haveLeftmost = true;
        }
    }
    if (FMembers.Count() > 0) {
        // The middle of the extent, e.g. X 0..10 and Y 0..4 give (5,2); with the base-line flag
        // and an owner, Y drops to the bottom of the leftmost member's box.
        FCentre = {FExtent.X1 + (FExtent.X2 - FExtent.X1) / 2,
                   FExtent.Y1 + (FExtent.Y2 - FExtent.Y1) / 2};
        if (baseLineCentre && FOwner) FCentre.Y = leftmost.Y1;
    }
    if (FOwner && FOwner->OnChange &&
        (!SameBits(FExtent, oldExtent) || !SameBits(FCentre, oldCentre)))
        FOwner->OnChange(FOwner);
}

namespace {
TVyBitmapTransparency gBitmapTransparency = nullptr;
}  // namespace

void SetSymbolBitmapTransparency(TVyBitmapTransparency fn)
{
    gBitmapTransparency = fn;
}

void TVySymbol::Draw(TVyGrapher &grapher, QPainter &canvas, const QRegion *clipRegion,
                     const TVyMatrix &matrix, TVyDrawMode mode, const TVyRect &clip)
{
    for (int i = 0; i < FMembers.Count(); ++i) {
        TVyEntity *m = FMembers.Items(i);
        const TVyRect kept = m->Extent();
        m->SetTransformMatrix(matrix);
        // The transparency hook runs only for persisted-bitmap members, and only once one is
        // installed.
        if (m->EntityID() == idPersistBitmap && gBitmapTransparency) gBitmapTransparency(*m);
        m->Draw(grapher, canvas, clip, mode, clipRegion);
        // Putting back the identity matrix and the saved extent leaves the member in its own
        // coordinates for the next draw at another matrix.
        m->SetTransformMatrix(IdentityMatrix);
        m->SetExtent(kept);
    }
}
