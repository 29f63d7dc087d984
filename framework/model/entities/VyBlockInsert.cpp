/*
 * Places a named block at one insertion point, turned by FRotangle and scaled by FScaleX and
 * FScaleY, and keeps its extent, drawing, script line and editing handles in step with those
 * fields. UpdateExtension is the hub: each setter calls it, and it fetches the block again through
 * BlockFileName and the block cache. It then sets the extent from the block's box through
 * PlacementMatrix combined with the pending transform. Draw briefly swaps the insert's text into
 * the block's first text member and always puts the old text back. UpdateControlPoint and
 * ApplyTransform turn a reshaped frame or a pending transform back into new field values.
 */
#include "framework/model/entities/VyBlockInsert.h"

#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyNotifySuspension.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyStreamStrings.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/entities/VyPlace.h"
#include "framework/model/entities/VyScriptFormat.h"
#include "framework/model/symbols/VyBlock.h"
#include "framework/model/symbols/VyBlockFiles.h"
#include "framework/model/system/VyPathResolver.h"
#include "framework/model/system/VyPreferences.h"

#include <QDir>

#include <cmath>

namespace {
// FRotangle is held in radians; AsString turns it into degrees for the script line.
constexpr double RadToDeg = 180.0 / M_PI;

// Where the insert's frame handles sit: corners at even indexes, edge
// middles at odd ones.
TVyPoint Middle(const TVyPoint &a, const TVyPoint &b)
{
    return {(a.X + b.X) / 2, (a.Y + b.Y) / 2};
}

// Only the four corners count, because c[4] repeats c[0].
TVyRect BoxOf(const TVyPoint c[5])
{
    TVyRect r = EmptyRect;
    for (int i = 0; i < 4; ++i) ExtendRectByPoint2D(r, c[i]);
    return r;
}

// The block's base point: its stored one, else its centre.
TVyPoint BaseOf(const TVyBlock &b)
{
    return b.HasBasePoint() ? b.BasePoint() : b.Centre();
}
}  // namespace

TVyBlockInsert::TVyBlockInsert(int nPoints, bool canGrow) : TVyEntity(nPoints, canGrow) {}

TVyBlockInsert::TVyBlockInsert(const QString &blockName, const TVyPoint &insertionPoint,
                               double rotangle, double scaleX, double scaleY)
    : TVyEntity(1, false)
{
    // The block itself is not fetched here; that happens on the first UpdateExtension.
    FBlockName = TVyCodec::FromUnicode(blockName);
    FRotangle = rotangle;
    FScaleX = scaleX;
    FScaleY = scaleY;
    // Growth is opened only to add the single insertion point, then closed so the vector stays at
    // exactly one point, which IsValid checks.
    Points().CanGrow = true;
    Points().AddPoint(insertionPoint);
    Points().CanGrow = false;
}

TVyBlockInsert::~TVyBlockInsert()
{
    // Detaches the points' change callback, so the point vector cannot call back into this insert
    // while it is being torn down.
    Points().OnChange = nullptr;
}

// ---------------------------------------------------------------- fields

bool TVyBlockInsert::IsValid() const
{
    return Points().Count() == 1;
}

TVyBlock *TVyBlockInsert::Block()
{
    return FBlock.get();
}

QString TVyBlockInsert::BlockName() const
{
    return TVyCodec::ToUnicode(FBlockName);
}

void TVyBlockInsert::SetBlockName(const QString &name)
{
    // Drops the old name's block first, so it is not left behind when UpdateExtension returns
    // early because there is no insertion point.
    FBlock.reset();
    FBlockName = TVyCodec::FromUnicode(name);
    UpdateExtension();
}

void TVyBlockInsert::SetRotangle(double value)
{
    FRotangle = value;
    UpdateExtension();
}

void TVyBlockInsert::SetScaleX(double value)
{
    FScaleX = value;
    UpdateExtension();
}

void TVyBlockInsert::SetScaleY(double value)
{
    FScaleY = value;
    UpdateExtension();
}

QString TVyBlockInsert::Text() const
{
    return TVyCodec::ToUnicode(FText);
}

void TVyBlockInsert::SetText(const QString &text)
{
    FText = TVyCodec::FromUnicode(text);
}

QString TVyBlockInsert::BlockFileName() const
{
    QString name = BlockName();
    // Example: "Doors/Main.dwg" becomes "Doors/Main.vdb". "a.b/c" keeps its dot, because the dot
    // (index 1) lies before the slash (index 3), and becomes "a.b/c.vdb". Both '/' and '\\' count
    // as separators.
    if (name.isEmpty()) return {};
    const qsizetype slash =
        std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > slash) name.truncate(dot);
    name += QStringLiteral(".vdb");
    const QString common = GlobalPreferences().CommonFolder;
    const QString root = common.isEmpty() ? QDir::currentPath() : ResolveStoredPath(common);
    // The name comes from a record: it may not lead out of its folder.
    const std::optional<QString> path = ConfinePath(ResolveStoredPath(name, root), root);
    // When ConfinePath rejects the path, the result is an empty string, and FetchBlock then clears
    // the block.
    return path ? *path : QString();
}

void TVyBlockInsert::FetchBlock()
{
    const QString file = BlockFileName();
    // Every insert with the same file shares one cached block object.
    FBlock = file.isEmpty() ? nullptr : CachedBlockFile(file);
}

TVyMatrix TVyBlockInsert::PlacementMatrix() const
{
    // Without a block, b equals p, so the translation is zero and the scaling and turning happen
    // about the insertion point. Example: base (10, 0) and insertion (100, 50) give a translation
    // of (90, 50).
    const TVyPoint p = Points().Count() > 0 ? Points().GetPoint(0) : TVyPoint{0, 0};
    const TVyPoint b = FBlock ? BaseOf(*FBlock) : p;
    return BuildTransformMatrix2D(FScaleX, FScaleY, FRotangle, p.X - b.X, p.Y - b.Y, b);
}

void TVyBlockInsert::FramePolygon(TVyPoint c[5]) const
{
    // With no block the box is the single point (0, 0), so all five corners map to one spot.
    const TVyRect e = FBlock ? FBlock->Extent() : TVyRect{0, 0, 0, 0};
    const TVyMatrix m = PlacementMatrix();
    c[0] = TransformPoint2D({e.X1, e.Y1}, m);
    c[1] = TransformPoint2D({e.X2, e.Y1}, m);
    c[2] = TransformPoint2D({e.X2, e.Y2}, m);
    c[3] = TransformPoint2D({e.X1, e.Y2}, m);
    c[4] = c[0];
}

// ---------------------------------------------------------------- extent

void TVyBlockInsert::UpdateExtension()
{
    // With no insertion point the extent is left as it was.
    if (Points().Count() < 1) return;
    FetchBlock();
    const TVyPoint p = Points().GetPoint(0);
    if (!FBlock || FBlock->Count() == 0) {
        // A missing or empty block leaves the extent as the insertion point alone.
        SetExtent(TransformedBox({p.X, p.Y, p.X, p.Y}));
        return;
    }
    // The extent is the block's box where it is drawn.
    SetExtent(TransformBoundingBox(FBlock->Extent(),
                                   MultiplyMatrix(GetTransformMatrix(), PlacementMatrix())));
}

// ---------------------------------------------------------------- record

void TVyBlockInsert::SaveToStream(TVyStream &s)
{
    TVyEntity::SaveToStream(s);
    // LoadFromStream reads the fields back in this order: name, angle, the two scales, then text.
    WriteRawStrToStream(FBlockName, s);
    s.WriteDouble(FRotangle);
    s.WriteDouble(FScaleX);
    s.WriteDouble(FScaleY);
    WriteRawStrToStream(FText, s);
    // The stored size is refreshed after writing, so it counts the byte lengths just written.
    SetStoredSize(StorageSize());
}

void TVyBlockInsert::LoadFromStream(TVyStream &s)
{
    TVyVector &pts = Points();
    {
        // Notifications stay off while the fields are half read, and CanGrow is opened so the base
        // read can add the insertion point.
        const TVyNotifySuspension quiet(pts);
        pts.CanGrow = true;
        TVyEntity::LoadFromStream(s);
        FBlockName = ReadRawStrFromStream(s);
        FRotangle = s.ReadDouble();
        FScaleX = s.ReadDouble();
        FScaleY = s.ReadDouble();
        FText = ReadRawStrFromStream(s);
        pts.CanGrow = false;
    }
    // The points' change notification is attached again only after the whole record has been read.
    BindPoints();
    SetStoredSize(StorageSize());
    // The block comes from the cache, which reads the file again only when
    // it changed.
    FBlock.reset();
    UpdateExtension();
}

int TVyBlockInsert::StorageSize()
{
    // The sizes are raw byte counts of the stored strings, not their Unicode lengths.
    return TVyEntity::StorageSize() + int(FBlockName.size()) + int(FText.size());
}

QString TVyBlockInsert::AsString()
{
    // Produces, for example, Insert <points>,"name",90,1,1,"text" for a quarter turn, where the
    // angle is written in degrees.
    return QStringLiteral("Insert %1,\"%2\",%3,%4,%5,\"%6\"")
        .arg(Points().AsString(), ScriptQuoted(BlockName()), ScriptReal(FRotangle * RadToDeg),
             ScriptReal(FScaleX), ScriptReal(FScaleY), ScriptQuoted(Text()));
}

int TVyBlockInsert::PointCode(const TVyPoint &point, double &distance, bool, bool, double,
                              int &pickedIndex) const
{
    pickedIndex = pcNothing;
    // Only the extent box is tested. The aperture and both flags are ignored, and any point inside
    // reports distance 0 with no picked point.
    if (!PointInRect2D(point, Extent())) return pcNothing;
    distance = 0;
    return pcInside;
}

// ---------------------------------------------------------------- drawing

void TVyBlockInsert::Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip,
                          TVyDrawMode mode, const QRegion *clipRegion)
{
    // Nothing is drawn without an insertion point or while the block is missing or empty.
    if (Points().Count() < 1 || !FBlock || FBlock->Count() == 0) return;
    // Held for the draw: the cache may replace its block meanwhile.
    const std::shared_ptr<TVyBlock> block = FBlock;
    const TVyMatrix m = MultiplyMatrix(GetTransformMatrix(), PlacementMatrix());
    // Culling runs on the block's box as placed, using the same matrix as the draw itself.
    if (!IsBoxVisible(TransformBoundingBox(block->Extent(), m), clip,
                      GlobalPreferences().MinVisiblePermille))
        return;

    // The first text member shows the insert's text for this draw.
    TVyEntity *label = nullptr;
    TVySymbolTextAccess access;
    QByteArray kept;
    if (!FText.isEmpty()) {
        // Only the five text kinds qualify. A member is taken only when its kind has both
        // accessors and Get succeeds, and Get saves its current text into kept.
        for (int i = 0; i < block->Count() && !label; ++i) {
            TVyEntity *member = block->Entities(i);
            switch (member->EntityID()) {
            case idJustifVectText:
            case idFittedVectText:
            case idTrueTypeText:
            case idMTrueTypeText:
            case idTrueTypeTextFX:
                access = SymbolTextAccess(member->EntityID());
                if (access.Get && access.Set && access.Get(*member, kept)) label = member;
                break;
            default: break;
            }
        }
    }
    if (label) access.Set(*label, FText);
    // The cached block is shared by every insert of that name, so the saved text is put back on
    // every path, including when Draw throws.
    try {
        block->Draw(grapher, canvas, clipRegion, m, mode, clip);
    } catch (...) {
        if (label) access.Set(*label, kept);
        throw;
    }
    if (label) access.Set(*label, kept);
}

// ---------------------------------------------------------------- handles

std::unique_ptr<TVyVector> TVyBlockInsert::GetControlPoints(TVyGrapher *grapher)
{
    // The capacity 10 covers the eight frame handles plus the move handle (8) and the rotate
    // handle (9). Without an insertion point an empty vector is returned.
    auto v = std::make_unique<TVyVector>(10);
    if (Points().Count() < 1) return v;
    TVyPoint c[5];
    FramePolygon(c);
    for (int k = 0; k < 4; ++k) {
        v->AddPoint(c[k]);
        v->AddPoint(Middle(c[k], c[k + 1]));
    }
    const TVyRect box = BoxOf(c);
    const TVyPoint ref = GlobalPreferences().ReferencePoint;
    const TVyPoint move =
        ref == InvalidPoint ? TVyPoint{(box.X1 + box.X2) / 2, (box.Y1 + box.Y2) / 2} : ref;
    TVyPoint rotate;
    // With a grapher, the rotate handle sits ScreenDpiX/2 pixels to the right of the move handle
    // on screen. Without one, it sits two thirds of the way to the box's right edge; for example,
    // move x 0 and box.X2 30 give x 20.
    if (grapher)
        rotate = {move.X + grapher->ScreenDistToWorldX(grapher->ScreenDpiX / 2), move.Y};
    else
        rotate = {move.X + (box.X2 - move.X) * 2 / 3, move.Y};
    // Turning the handle about the move handle lines it up with the block's X axis.
    if (FRotangle != 0) rotate = TransformPoint2D(rotate, RotateMatrix2D(FRotangle, move));
    v->AddPoint(move);
    v->AddPoint(rotate);
    return v;
}

TVyControlPointType TVyBlockInsert::GetControlPointType(int index) const
{
    // Indexes 0 to 7 are the frame nodes.
    if (index == 8) return cptMove;
    if (index == 9) return cptRotate;
    return cptNode;
}

void TVyBlockInsert::UpdateControlPoint(int index, const TVyPoint &n, TVyGrapher *grapher)
{
    // Only the ten handle indexes of an insert that has a block are handled.
    if (Points().Count() < 1 || !FBlock || index < 0 || index > 9) return;
    const TVyRect e = FBlock->Extent();
    const double w = std::fabs(e.X2 - e.X1), h = std::fabs(e.Y2 - e.Y1);
    // A block on one line has no frame to edit.
    if (!(w > 0) || !(h > 0)) return;
    // The handles are taken before the frame changes, so handles 8 and 9 give the old move and
    // rotate positions.
    const std::unique_ptr<TVyVector> handles = GetControlPoints(grapher);
    TVyPoint c[5];
    FramePolygon(c);
    // Wraps any index onto 0..3; for example, at(-1) is c[3] and at(5) is c[1].
    auto at = [&c](int k) -> TVyPoint & { return c[(k % 4 + 4) % 4]; };
    // Corner drag: the opposite corner at(k+2) stays put, the dragged corner becomes n, and both
    // neighbours are recomputed with PerpendPoint. For example, index 2 sets c[1] to n and keeps
    // c[3].
    if (index < 8 && index % 2 == 0) {
        const int k = index / 2;
        const TVyPoint o = at(k + 2);
        at(k + 1) = PerpendPoint(n, o, at(k + 1));
        at(k - 1) = PerpendPoint(n, o, at(k - 1));
        at(k) = n;
    } else if (index < 8) {
        const int k = index / 2;
        const TVyPoint a = PerpendPoint(n, at(k - 1), at(k));
        const TVyPoint b = PerpendPoint(n, at(k + 2), at(k + 1));
        at(k) = a;
        at(k + 1) = b;
    } else {
        // Handle 8 shifts the frame by the drag. Handle 9 turns it about the move handle by the
        // angle swept from the old rotate handle to n.
        const TVyPoint move = handles->GetPoint(8);
        const TVyMatrix m =
            index == 8
                ? TranslateMatrix2D(n.X - move.X, n.Y - move.Y)
                : RotateMatrix2D(Angle2D(move, n) - Angle2D(move, handles->GetPoint(9)), move);
        for (int k = 0; k < 4; ++k) c[k] = TransformPoint2D(c[k], m);
    }
    // The fields follow the frame; the base point keeps its place in it.
    const TVyPoint u = SubPoint(c[1], c[0]), v = SubPoint(c[3], c[0]);
    const double cross = u.X * v.Y - u.Y * v.X;
    const TVyPoint b = BaseOf(*FBlock);
    // The base point's share of the block box, for example 0.5 and 0.5 for a centred base, is used
    // to place the insertion point at the same share of the new frame.
    const double fx = (b.X - e.X1) / (e.X2 - e.X1), fy = (b.Y - e.Y1) / (e.Y2 - e.Y1);
    FRotangle = Angle2D(c[0], c[1]);
    FScaleX = VecLength(u) / w;
    // A negative cross product means the frame's V edge runs clockwise from U, which is stored as
    // a mirrored (negative) ScaleY.
    FScaleY = (cross < 0 ? -1 : 1) * VecLength(v) / h;
    {
        const TVyNotifySuspension quiet(Points());
        Points().PutPoint(0, {c[0].X + fx * u.X + fy * v.X, c[0].Y + fx * u.Y + fy * v.Y});
    }
    UpdateExtension();
}

void TVyBlockInsert::ApplyTransform()
{
    // Begin and End bracket the field changes, the reset and the extent update.
    BeginUpdate();
    if (Points().Count() >= 1 && FBlock && FBlock->Count() > 0) {
        const TVyRect e = FBlock->Extent();
        const double w = e.X2 - e.X1, h = e.Y2 - e.Y1;
        // The fields change only for a block with positive width and height. Otherwise only the
        // reset and the extent update below take effect.
        if (w > 0 && h > 0) {
            TVyPoint p0 = Points().GetPoint(0);
            const TVyMatrix turn = RotateMatrix2D(FRotangle, p0);
            // p1 and p2 sit half the scaled width and height along the block's turned axes.
            // Example: w 10, ScaleX 2, angle 0 and p0 (0, 0) give p1 (10, 0). A transform that
            // triples sizes moves it to (30, 0), so FScaleX becomes 30*2/10 = 6.
            TVyPoint p1 = TransformPoint2D({p0.X + w * FScaleX / 2, p0.Y}, turn);
            TVyPoint p2 = TransformPoint2D({p0.X, p0.Y + h * FScaleY / 2}, turn);
            const TVyMatrix m = GetTransformMatrix();
            p0 = TransformPoint2D(p0, m);
            p1 = TransformPoint2D(p1, m);
            p2 = TransformPoint2D(p2, m);
            // A mirroring transform turns the block's Y axis the other way
            // round: kept as a negative ScaleY.
            const TVyPoint u = SubPoint(p1, p0), v = SubPoint(p2, p0);
            const double cross = u.X * v.Y - u.Y * v.X;
            {
                const TVyNotifySuspension quiet(Points());
                Points().PutPoint(0, p0);
            }
            FRotangle = Angle2D(p0, p1);
            FScaleX = Dist2D(p0, p1) * 2 / w;
            FScaleY = (cross < 0 ? -1 : 1) * Dist2D(p0, p2) * 2 / h;
        }
    }
    // The transform is cleared in every case, since the fields now carry it and keeping it would
    // apply it twice.
    ResetTransform();
    UpdateExtension();
    EndUpdate();
}
