/*
 * Models an arc by its three control points and derives everything else from them. CalcCircle
 * finds the circle through the points, and CalcDrawPoints fills the cached FDrawn with FPointCount
 * samples, or with the points themselves when they are collinear. UpdateExtension then takes the
 * extent from those samples. The stream record appends the point count and kind to the base
 * entity's record. Handles 0 to 2 move single points, handle 3 translates the arc and handle 4
 * rotates it about the move point. Draw picks an open, pie or chord outline by FKind and raises
 * the sample count for printers, restoring it afterwards.
 */
#include "framework/model/entities/VyArc.h"

#include "framework/model/core/VyNotifySuspension.h"
#include "framework/model/entities/VyCurveSampling.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyEntityCanvas.h"
#include "framework/model/core/VyVectorGeometry.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/core/VyVector.h"

#include <QPainter>

#include <cmath>

namespace {
constexpr double RadToDeg = 180.0 / M_PI;
// Upper bound of the samples generated for one arc: a stored count beyond
// it is kept in the record but sampled at this many points.
constexpr int MaxArcSamples = 10000;
}  // namespace

TVyArc::TVyArc(int nPoints, bool canGrow) : TVyClosedEntity(nPoints, canGrow)
{
    InitializeArc();
}

TVyArc::TVyArc(const TVyPoint &start, const TVyPoint &arcPoint, const TVyPoint &end)
    : TVyClosedEntity(3, true)
{
    InitializeArc();
    // Only this constructor takes the kind from the preferences; the other keeps 0, an open arc.
    FKind = GlobalPreferences().DefaultArcKind;
    AddPoints({start, arcPoint, end}, true);
}

TVyArc::~TVyArc() = default;

int TVyArc::DefaultPointCount()
{
    // An ArcPoints preference of 1, for example, yields 3.
    return std::max(3, GlobalPreferences().ArcPoints);
}

void TVyArc::InitializeArc()
{
    // The count is stored as uint16, so a preference above 65535 is held at 65535.
    FPointCount = uint16_t(std::min(65535, DefaultPointCount()));
    FDrawn = std::make_unique<TVyVector>(FPointCount);
}

void TVyArc::Initialize()
{
    TVyClosedEntity::Initialize();
    InitializeArc();
}

const TVyVector &TVyArc::DrawPoints() const
{
    // The cache is created lazily with room for at least one point, since a count of 0 is allowed.
    if (!FDrawn) FDrawn = std::make_unique<TVyVector>(std::max<int>(1, FPointCount));
    return *FDrawn;
}

bool TVyArc::IsValid() const
{
    return Points().Count() == 3 && !IsCollinear();
}

void TVyArc::SetPointCount(int n)
{
    if (n == FPointCount) return;
    FPointCount = uint16_t(std::clamp(n, 0, 65535));
    // The samples and the extent depend on the count, so both are rebuilt.
    UpdateExtension();
}

// ---------------------------------------------------------------- geometry

void TVyArc::CalcCircle()
{
    // These are reset first so that an arc without exactly three points reports center and radius
    // 0.
    FCenterX = FCenterY = FRadius = 0;
    const TVyVector &p = Points();
    if (p.Count() != 3) return;
    const TVyCircle c = CircleThrough(p.GetPoint(0), p.GetPoint(1), p.GetPoint(2));
    FCenterX = c.CenterX;
    FCenterY = c.CenterY;
    FRadius = c.Radius;
}

bool TVyArc::IsCollinear() const
{
    const TVyVector &p = Points();
    return p.Count() != 3 || PointsCollinear(p.GetPoint(0), p.GetPoint(1), p.GetPoint(2));
}

TVyPointArray TVyArc::SampleThrough(const TVyPoint &p1, const TVyPoint &p2, const TVyPoint &p3,
                                    int n)
{
    if (PointsCollinear(p1, p2, p3)) return {p1, p2, p3};
    TVyVector three(3);
    three.AddPoints({p1, p2, p3});
    // The sampling direction follows whether p1, p2, p3 turn clockwise, which picks the side of
    // the circle that passes through p2.
    return SampleArc(CircleThrough(p1, p2, p3), p1, p3, n, three.IsClockwise());
}

void TVyArc::CalcDrawPoints()
{
    CalcCircle();
    DrawPoints();
    TVyVector &drawn = *FDrawn;
    const TVyNotifySuspension quiet(drawn);
    drawn.Clear();
    if (IsCollinear()) {
        // Collinear points are drawn as the control points themselves.
        drawn.Assign(Points());
    } else {
        const TVyVector &p = Points();
        // A stored count of 20000, for example, yields 10000 samples.
        drawn.AddPoints(SampleThrough(p.GetPoint(0), p.GetPoint(1), p.GetPoint(2),
                                      std::min<int>(FPointCount, MaxArcSamples)));
    }
}

void TVyArc::UpdateExtension()
{
    if (Points().Count() != 3) return;
    if (!FDrawn) {
        // A count of 0 becomes 50, but only when the cache is first created here.
        if (FPointCount == 0) FPointCount = 50;
        FDrawn = std::make_unique<TVyVector>(FPointCount);
    }
    CalcDrawPoints();
    // The extent comes from the samples, not the control points. For example, the arc from (1,0)
    // through (0,1) to (0,-1) on the unit circle reaches x = -1, though no control point does.
    SetExtent(TransformedBox(FDrawn->Extension()));
}

TVyPoint TVyArc::Centroid() const
{
    const TVyVector &p = Points();
    // This is the circle center, not the area centroid of the arc or pie; it is (0,0) without
    // three points.
    if (p.Count() != 3) return {0, 0};
    const TVyCircle c = CircleThrough(p.GetPoint(0), p.GetPoint(1), p.GetPoint(2));
    return {c.CenterX, c.CenterY};
}

void TVyArc::SetArc(double cx, double cy, double radius, double startAngle, double sweep,
                    bool counterClockwise)
{
    const double sign = counterClockwise ? 1 : -1;
    TVyVector &p = Points();
    {
        const TVyNotifySuspension quiet(p);
        p.Clear();
        // For example, startAngle 0 and sweep π/2 counterclockwise give points at angles 0, π/4
        // and π/2; clockwise gives 0, -π/4 and -π/2.
        for (double a : {startAngle, startAngle + sign * sweep / 2, startAngle + sign * sweep})
            p.AddPoint({cx + radius * std::cos(a), cy + radius * std::sin(a)});
    }
    // Once all three points are placed, a single UpdateExtension rebuilds the samples and the
    // extent.
    UpdateExtension();
}

// ---------------------------------------------------------------- record

void TVyArc::SaveToStream(TVyStream &s)
{
    // The field order must match LoadFromStream: base record, uint16 point count, then the kind
    // byte.
    TVyClosedEntity::SaveToStream(s);
    s.WriteUInt16(FPointCount);
    s.WriteByte(FKind);
}

void TVyArc::LoadFromStream(TVyStream &s)
{
    TVyClosedEntity::LoadFromStream(s);
    FPointCount = s.ReadUInt16();
    FKind = s.ReadByte();
    // A loaded arc's point list stays at its loaded size.
    Points().CanGrow = false;
    if (!FDrawn) FDrawn = std::make_unique<TVyVector>(FPointCount);
    // Rebuilds the circle, the samples and the extent from the loaded points.
    UpdateExtension();
}

QString TVyArc::AsString()
{
    return QStringLiteral("Arc %1,%2").arg(Points().AsString()).arg(int(FKind));
}

// ---------------------------------------------------------------- handles

TVyPoint TVyArc::MovePoint()
{
    const TVyPoint ref = GlobalPreferences().ReferencePoint;
    // A valid reference point from the preferences takes the place of the circle center as the
    // move handle.
    if (!(ref == InvalidPoint)) return ref;
    CalcCircle();
    return {FCenterX, FCenterY};
}

std::unique_ptr<TVyVector> TVyArc::GetControlPoints(TVyGrapher *grapher)
{
    const TVyVector &p = Points();
    // Room for the three points plus the move and rotate handles.
    auto v = std::make_unique<TVyVector>(p.Count() + 2);
    for (int i = 0; i < p.Count(); ++i) v->AddPoint(p.GetPoint(i));
    const TVyPoint move = MovePoint();
    v->AddPoint(move);
    CalcCircle();
    // The rotate handle sits to the right of the move handle by ScreenDpiX screen units converted
    // to world distance, or by 0.75 radius without a grapher; CalcCircle above refreshes FRadius
    // for that.
    const double dx = grapher ? grapher->ScreenDistToWorldX(grapher->ScreenDpiX) : 0.75 * FRadius;
    v->AddPoint({move.X + dx, move.Y});
    return v;
}

void TVyArc::UpdateControlPoint(int index, const TVyPoint &n, TVyGrapher *grapher)
{
    TVyVector &p = Points();
    if (p.Count() != 3) {
        TVyClosedEntity::UpdateControlPoint(index, n, grapher);
        return;
    }
    if (index >= 0 && index <= 2) {
        // Moving one of the three points is a plain PutPoint, without the BeginUpdate/EndUpdate
        // pair used for the transforms below.
        p.PutPoint(index, n);
        return;
    }
    std::unique_ptr<TVyVector> handles = GetControlPoints(grapher);
    // The handles are recomputed from the current points, so each transform is relative to where
    // they are now.
    const TVyPoint move = handles->GetPoint(3), rotate = handles->GetPoint(4);
    TVyMatrix m;
    // Rotation uses the change in direction, seen from the move handle, from the old rotate handle
    // to the new position.
    if (index == 3)
        m = TranslateMatrix2D(n.X - move.X, n.Y - move.Y);
    else if (index == 4)
        m = RotateMatrix2D(Angle2D(n, move) - Angle2D(rotate, move), move);
    else
        return;
    BeginUpdate();
    for (int i = 0; i < 3; ++i) p.PutPoint(i, TransformPoint2D(p.GetPoint(i), m));
    EndUpdate();
}

// ---------------------------------------------------------------- drawing

void TVyArc::Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
                  const QRegion *clipRegion)
{
    const TVyVector &p = Points();
    const TVyMatrix m = GetTransformMatrix();
    double a1 = 0, a2 = 0;
    if (p.Count() == 3) {
        // Angles from the start point towards the arc point and towards the end point, in degrees.
        a1 = Angle2D(p.GetPoint(0), p.GetPoint(1)) * RadToDeg;
        a2 = Angle2D(p.GetPoint(0), p.GetPoint(2)) * RadToDeg;
    }
    // With fewer than three points, or with directions from the start less than 0.1 degree apart,
    // the control points are drawn as an open line.
    if (p.Count() != 3 || std::fabs(a1 - a2) < 0.1) {
        EntityDrawOpened(p, canvas, clip, Extent(), grapher, *PenTool(), m, mode, clipRegion);
        return;
    }
    CalcCircle();
    // In rubber-pen mode, dotted radii from the center to the start and end points are drawn
    // first, and the pen is restored afterwards.
    if (mode == dmRubberPen && ID() != -2) {
        const TVyPoint c{FCenterX, FCenterY};
        TVyVector radii(4);
        radii.StartNewPart();
        radii.AddPoint(c);
        radii.AddPoint(p.GetPoint(0));
        radii.StartNewPart();
        radii.AddPoint(c);
        radii.AddPoint(p.GetPoint(2));
        const QPen old = canvas.pen();
        QPen dotted = old;
        dotted.setStyle(Qt::DotLine);
        canvas.setPen(dotted);
        EntityDrawOpened(radii, canvas, clip, TransformBoundingBox(radii.Extension(), m), grapher,
                         *PenTool(), m, mode, clipRegion);
        canvas.setPen(old);
    }
    const bool printing = grapher.ForPrinter != 0;
    const uint16_t screenCount = FPointCount;
    if (printing) {
        // For example, 50 points with a 600 dpi printer and a 96 dpi screen give 50·600/96 =
        // 312.5, rounded to 313; the max guards against a zero screen dpi.
        FPointCount =
            uint16_t(std::clamp<long>(std::lround(double(FPointCount) * grapher.PrinterDpiY /
                                                  std::max(1, grapher.ScreenDpiY)),
                                      0, 65535));
        CalcDrawPoints();
    }
    // The screen count and its samples are restored even when drawing throws.
    try {
        const TVyVector &drawn = DrawPoints();
        if (FKind == 1 || FKind == 2) {
            TVyVector shape(drawn.Count() + 2);
            shape.Assign(drawn);
            if (drawn.Count() > 0) {
                // A pie runs along the arc, then to the center and back to the first sample; a
                // chord goes straight back to the first sample.
                if (FKind == 1) shape.AddPoint({FCenterX, FCenterY});
                shape.AddPoint(drawn.GetPoint(0));
            }
            DrawClosedShape(shape, grapher, canvas, clip, mode, clipRegion);
        } else {
            EntityDrawOpened(drawn, canvas, clip, Extent(), grapher, *PenTool(), m, mode,
                             clipRegion);
        }
    } catch (...) {
        if (printing) {
            FPointCount = screenCount;
            CalcDrawPoints();
        }
        throw;
    }
    if (printing) {
        FPointCount = screenCount;
        CalcDrawPoints();
    }
}
