/*
 * Keeps a list of owned member entities and treats them as one entity. Drawing, picking,
 * transforming and storing pass through to the members in turn. The group's two points are the
 * corners of the union of the members' extents, refreshed after Add, Clear, a corner drag and a
 * load. A group of type 1 draws member 0 as a path and hands member 1 to a replaceable along-path
 * drawer, and groups of type 2 and up offer no handles. Reading recurses through
 * CreateEntityOfKind, so a thread-local counter bounds how many group records may be open at once.
 */
#include "framework/model/entities/VyGroupEntity.h"

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/entities/VyEntityRegistry.h"
#include "framework/model/entities/VyFittedVectorText.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/system/VyPreferences.h"

#include <cmath>
#include <typeinfo>

namespace {
// Starts as the fitted vector text's path drawer. SetDrawAlongPathFunction can replace it, and a
// null value makes type-1 groups draw only their path.
TVyDrawAlongPath gDrawAlongPath = &DrawFittedTextAlongPath;

// Depth of the group records being read on this thread.
thread_local int tReadDepth = 0;

// Raises a stream error on entry when MaxNestingDepth group reads are already open on this thread,
// which stops a record of groups within groups from recursing without bound. The count is raised
// only after the check passes, so a throwing constructor leaves it unchanged, and the destructor
// lowers it however the read ends.
class TDepthGuard {
public:
    TDepthGuard()
    {
        if (tReadDepth >= TVyGroupEntity::MaxNestingDepth) throw EVyStreamError(SStreamReadError);
        ++tReadDepth;
    }
    ~TDepthGuard() { --tReadDepth; }
};
}  // namespace

void SetDrawAlongPathFunction(TVyDrawAlongPath fn)
{
    gDrawAlongPath = fn;
}

// At least two points, one per corner. CanGrow is switched off here, and SetCorners turns it on
// only for its own two writes.
TVyGroupEntity::TVyGroupEntity(int nPoints, bool canGrow) : TVyEntity(std::max(nPoints, 2), canGrow)
{
    Points().CanGrow = false;
}

TVyGroupEntity::~TVyGroupEntity() = default;

void TVyGroupEntity::Add(std::unique_ptr<TVyEntity> entity)
{
    if (!entity) return;
    // The list takes the raw pointer, and the group's extent then widens to take in the new
    // member.
    FMembers.Add(entity.release());
    UpdateExtension();
}

void TVyGroupEntity::Clear()
{
    // Any pending transform is dropped along with the members. With no members, UpdateExtension
    // sets the corners from EmptyRect.
    ResetTransform();
    FMembers.Clear();
    UpdateExtension();
}

void TVyGroupEntity::SetCorners(const TVyPoint &a, const TVyPoint &b)
{
    TVyVector &p = Points();
    // Both corners are written with events off and growth allowed, then both flags go back to what
    // they were, so a caller that had already disabled events keeps them disabled.
    const bool saved = p.DisableEvents, grow = p.CanGrow;
    p.DisableEvents = true;
    p.CanGrow = true;
    p.PutPoint(0, a);
    p.PutPoint(1, b);
    p.CanGrow = grow;
    p.DisableEvents = saved;
}

void TVyGroupEntity::UpdateExtension()
{
    // Takes the minimum and maximum coordinate by coordinate, starting from EmptyRect. For
    // example, members spanning (0,0)-(2,1) and (1,-1)-(3,0) give the corners (0,-1) and (3,1).
    // Members' extents must already be current.
    TVyRect box = EmptyRect;
    for (int i = 0; i < FMembers.Count(); ++i) {
        const TVyRect &e = FMembers.Items(i)->Extent();
        box.X1 = std::min(box.X1, e.X1);
        box.Y1 = std::min(box.Y1, e.Y1);
        box.X2 = std::max(box.X2, e.X2);
        box.Y2 = std::max(box.Y2, e.Y2);
    }
    SetCorners(box.X1Y1(), box.X2Y2());
    TVyEntity::UpdateExtension();
}

// ---------------------------------------------------------------- drawing

void TVyGroupEntity::Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip,
                          TVyDrawMode mode, const QRegion *clipRegion)
{
    // Rubber-band drawing gives each member the group's pending matrix, so the outline follows a
    // drag before ApplyTransform. A type-1 group shows only its path member here.
    if (mode == dmRubberPen) {
        const int n = FGroupType == 1 ? std::min(1, FMembers.Count()) : FMembers.Count();
        for (int i = 0; i < n; ++i) {
            TVyEntity *m = FMembers.Items(i);
            m->SetTransformMatrix(GetTransformMatrix());
            m->Draw(grapher, canvas, clip, mode, clipRegion);
        }
        return;
    }
    // For type 1, member 0 is the path. Member 1 is drawn along the path's drawn points only when
    // it is a fitted vector text and a drawer is set. Members past index 1 are not drawn.
    if (FGroupType == 1) {
        if (FMembers.Count() < 1) return;
        TVyEntity *path = FMembers.Items(0);
        path->Draw(grapher, canvas, clip, mode, clipRegion);
        if (FMembers.Count() > 1 && FMembers.Items(1)->EntityID() == idFittedVectText &&
            gDrawAlongPath)
            gDrawAlongPath(*FMembers.Items(1), path->DrawPoints(), grapher, canvas, clip, mode,
                           clipRegion);
        return;
    }
    for (int i = 0; i < FMembers.Count(); ++i)
        FMembers.Items(i)->Draw(grapher, canvas, clip, mode, clipRegion);
}

// ---------------------------------------------------------------- hit test

int TVyGroupEntity::PointCode(const TVyPoint &point, double &distance, bool useDrawPoints,
                              bool testInside, double aperture, int &pickedIndex) const
{
    // A group exposes no vertices of its members: nothing is picked.
    pickedIndex = pcNothing;
    // Members are tried in list order and the first inside hit returns at once. Any code at or
    // above pcOnSegment is reported as pcOnSegment. distance is handed to each member tried, so it
    // holds what the last of them left there.
    for (int i = 0; i < FMembers.Count(); ++i) {
        int memberPicked = pcNothing;
        const int code = FMembers.Items(i)->PointCode(point, distance, useDrawPoints, testInside,
                                                      aperture, memberPicked);
        if (code == pcInside) return pcInside;
        // A group exposes no vertices of its members.
        if (code >= pcOnSegment) return pcOnSegment;
    }
    return pcNothing;
}

// ---------------------------------------------------------------- handles

std::unique_ptr<TVyVector> TVyGroupEntity::GetControlPoints(TVyGrapher *grapher)
{
    // Groups of type 2 and up, and a group without both corners, have no handles. Otherwise there
    // are four handles: the two corners, a move handle, and a rotate handle to its right. The move
    // handle sits at the preference reference point when one is set, else at the corners'
    // midpoint. The rotate handle is half an inch of screen away with a grapher, or two thirds of
    // the way to the extent's right edge without one.
    if (FGroupType >= 2 || Points().Count() < 2) return nullptr;
    auto v = std::make_unique<TVyVector>(4);
    const TVyPoint a = Points().GetPoint(0), b = Points().GetPoint(1);
    v->AddPoint(a);
    v->AddPoint(b);
    const TVyPoint ref = GlobalPreferences().ReferencePoint;
    const TVyPoint move = ref == InvalidPoint ? TVyPoint{(a.X + b.X) / 2, (a.Y + b.Y) / 2} : ref;
    v->AddPoint(move);
    if (grapher)
        v->AddPoint({move.X + grapher->ScreenDistToWorldX(grapher->ScreenDpiX / 2), move.Y});
    else
        v->AddPoint({move.X + (Extent().X2 - move.X) * 2 / 3, move.Y});
    return v;
}

TVyControlPointType TVyGroupEntity::GetControlPointType(int index) const
{
    // Types follow the order GetControlPoints builds: 0 and 1 are corners, 2 moves and 3 rotates.
    if (FGroupType >= 2) return cptNode;
    if (index == 2) return cptMove;
    if (index == 3) return cptRotate;
    return cptNode;
}

void TVyGroupEntity::UpdateControlPoint(int index, const TVyPoint &n, TVyGrapher *grapher)
{
    if (FGroupType >= 2) return;
    // The handles are rebuilt only to check the index and to read where the move handle currently
    // is.
    const std::unique_ptr<TVyVector> h = GetControlPoints(grapher);
    if (!h || index < 0 || index >= h->Count()) return;
    auto applyToMembers = [this](const TVyMatrix &m) {
        for (int i = 0; i < FMembers.Count(); ++i) {
            TVyEntity *e = FMembers.Items(i);
            e->SetTransformMatrix(m);
            e->ApplyTransform();
        }
    };
    // Dragging a corner rescales the members from the old box to the new one. For example, box
    // (0,0)-(2,2) with corner 1 dragged to (4,3) gives sx 2 and sy 1.5 about (0,0), with no shift
    // because the low corner stays put.
    if (index <= 1) {
        const TVyPoint p0 = Points().GetPoint(0), p1 = Points().GetPoint(1);
        const TVyRect b0 = ReorderRect2D({p0.X, p0.Y, p1.X, p1.Y});
        const TVyPoint q0 = index == 0 ? n : p0, q1 = index == 1 ? n : p1;
        const TVyRect b1 = ReorderRect2D({q0.X, q0.Y, q1.X, q1.Y});
        SetCorners(q0, q1);
        // A box without width or height keeps that axis unscaled.
        const double w0 = std::fabs(b0.X2 - b0.X1), h0 = std::fabs(b0.Y2 - b0.Y1);
        const double sx = w0 > 0 ? std::fabs(b1.X2 - b1.X1) / w0 : 1;
        const double sy = h0 > 0 ? std::fabs(b1.Y2 - b1.Y1) / h0 : 1;
        TVyMatrix m = ScaleMatrix2D(sx, sy, b0.X1Y1());
        MultiplyMatrix2D(TranslateMatrix2D(b1.X1 - b0.X1, b1.Y1 - b0.Y1), m);
        applyToMembers(m);
        UpdateExtension();
    } else if (index == 2) {
        // Moving shifts every member by the step from the move handle's current place to n.
        const TVyPoint move = h->GetPoint(2);
        applyToMembers(TranslateMatrix2D(n.X - move.X, n.Y - move.Y));
    } else {
        // Turns the members about the centroid by the angle from it to n. An entity whose exact
        // type is TVyRectangle (not a subclass) has the angle added to its Rotangle, and only its
        // box's centre is turned, keeping the half-size. Every other member takes the rotation
        // matrix.
        const TVyPoint c = Centroid();
        const double alpha = Angle2D(c, n);
        const TVyMatrix r = RotateMatrix2D(alpha, c);
        for (int i = 0; i < FMembers.Count(); ++i) {
            TVyEntity *e = FMembers.Items(i);
            if (typeid(*e) == typeid(TVyRectangle)) {
                auto *rect = static_cast<TVyRectangle *>(e);
                rect->SetRotangle(rect->Rotangle() + alpha);
                const TVyPoint a = rect->Points().GetPoint(0), b = rect->Points().GetPoint(1);
                const TVyPoint half{(b.X - a.X) / 2, (b.Y - a.Y) / 2};
                const TVyPoint mid = TransformPoint2D({(a.X + b.X) / 2, (a.Y + b.Y) / 2}, r);
                rect->BeginUpdate();
                rect->Points().PutPoint(0, {mid.X - half.X, mid.Y - half.Y});
                rect->Points().PutPoint(1, {mid.X + half.X, mid.Y + half.Y});
                rect->EndUpdate();
            } else {
                e->SetTransformMatrix(r);
                e->ApplyTransform();
            }
        }
    }
}

void TVyGroupEntity::ApplyTransform()
{
    // Pushes the group's matrix into each member and applies it there, then calls the base class
    // for the group itself.
    const TVyMatrix m = GetTransformMatrix();
    for (int i = 0; i < FMembers.Count(); ++i) {
        TVyEntity *e = FMembers.Items(i);
        e->SetTransformMatrix(m);
        e->ApplyTransform();
    }
    TVyEntity::ApplyTransform();
}

// ---------------------------------------------------------------- record

void TVyGroupEntity::SaveToStream(TVyStream &s)
{
    // Writes the ID, group type, point vector and member count, then for each member its kind byte
    // followed by its own record. LoadFromStream reads in the same order.
    s.WriteInt32(ID());
    s.WriteByte(FGroupType);
    Points().SaveToStream(s);
    s.WriteInt32(FMembers.Count());
    for (int i = 0; i < FMembers.Count(); ++i) {
        TVyEntity *m = FMembers.Items(i);
        s.WriteByte(uint8_t(m->EntityID()));
        m->SaveToStream(s);
    }
    SetStoredSize(StorageSize());
}

void TVyGroupEntity::LoadFromStream(TVyStream &s)
{
    // The guard is taken before Clear, so a record nested too deeply raises before the group loses
    // its members.
    TDepthGuard depth;
    Clear();
    TVyVector &pts = Points();
    // Events stay off and growth is allowed while the points are read. Both flags are restored on
    // success and on any exception, which is then rethrown.
    pts.DisableEvents = true;
    try {
        pts.Clear();
        SetID(s.ReadInt32());
        FGroupType = s.ReadByte();
        pts.CanGrow = true;
        pts.LoadFromStream(s);
        const int32_t count = s.ReadInt32();
        // A member takes at least its kind byte and a 4-byte ID.
        s.CheckAvailable(count, 5);
        // If any member fails to read, the group stays empty, as Clear left it.
        TVyEntityList read;  // taken over only when every member was read
        for (int32_t i = 0; i < count; ++i) {
            const uint8_t kind = s.ReadByte();
            std::unique_ptr<TVyEntity> e = CreateEntityOfKind(kind, 1, true);
            e->LoadFromStream(s);
            read.Add(e.release());
        }
        while (read.Count() > 0) FMembers.Add(read.ExtractAt(0));
    } catch (...) {
        pts.CanGrow = false;
        pts.DisableEvents = false;
        throw;
    }
    pts.CanGrow = false;
    pts.DisableEvents = false;
    // The stored size is set after the members are in, because it adds their sizes.
    SetStoredSize(StorageSize());
    UpdateExtension();
}

int TVyGroupEntity::StorageSize()
{
    // Adds each member's own size to the base record's size. Member groups add their own members
    // in turn.
    int size = TVyEntity::StorageSize();
    for (int i = 0; i < FMembers.Count(); ++i) size += FMembers.Items(i)->StorageSize();
    return size;
}

QString TVyGroupEntity::AsString()
{
    // Writes a Group block holding one script line per member, with CRLF between lines.
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral("Group {") + crlf;
    for (int i = 0; i < FMembers.Count(); ++i)
        text += FMembers.Items(i)->AsScript(true, false, nullptr) + crlf;
    return text + QStringLiteral("}");
}
