/*
 * Defines an ellipse by two box corners and a rotation angle in radians, written in degrees in the
 * script. CalcDrawPoints samples it into FDrawn, which DrawPoints exposes for drawing.
 * UpdateExtension resamples after point, angle or count changes and sets the extent from the
 * samples through any pending matrix. Handles gives eight box edge handles plus a move and a
 * rotate handle, all turned by the angle. UpdateControlPoint and ApplyTransform convert edited or
 * transformed handles back into two corners and an angle. Printing temporarily rescales the sample
 * count by the ratio of printer to screen DPI.
 */
#include "framework/model/entities/VyEllipse.h"

#include "framework/model/core/VyNotifySuspension.h"
#include "framework/model/entities/VyBoxHandles.h"
#include "framework/model/entities/VyCurveSampling.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyEntityCanvas.h"
#include "framework/model/core/VyVectorGeometry.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/entities/VyScriptFormat.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/core/VyVector.h"

#include <QPainter>

#include <cmath>

namespace {
constexpr double RadToDeg = 180.0 / M_PI;
// Upper bound of the samples generated for one ellipse: a stored count
// beyond it is kept in the record but sampled at this many points.
constexpr int32_t MaxEllipseSamples = 10000;

TVyPoint Mid(const TVyPoint &a, const TVyPoint &b)
{
    return {(a.X + b.X) / 2, (a.Y + b.Y) / 2};
}
}  // namespace

TVyEllipse::TVyEllipse(int nPoints, bool canGrow) : TVyClosedEntity(nPoints, canGrow)
{
    InitializeEllipse();
}

TVyEllipse::TVyEllipse(const TVyPoint &c1, const TVyPoint &c2) : TVyClosedEntity(2, true)
{
    InitializeEllipse();
    AddPoints({c1, c2}, true);
}

TVyEllipse::~TVyEllipse() = default;

int TVyEllipse::DefaultPointCount()
{
    // There are at least 80 samples, whatever the preference says.
    return std::max(80, GlobalPreferences().EllipsePoints);
}

void TVyEllipse::InitializeEllipse()
{
    FPointCount = DefaultPointCount();
    // The vector is sized for one more point than the sample count.
    FDrawn = std::make_unique<TVyVector>(FPointCount + 1);
}

void TVyEllipse::Initialize()
{
    TVyClosedEntity::Initialize();
    InitializeEllipse();
}

const TVyVector &TVyEllipse::DrawPoints() const
{
    // A missing vector is created empty so callers always get a reference.
    if (!FDrawn) FDrawn = std::make_unique<TVyVector>(1);
    return *FDrawn;
}

bool TVyEllipse::IsValid() const
{
    return Points().Count() == 2;
}

void TVyEllipse::SetRotangle(double value)
{
    FRotangle = value;
    UpdateExtension();
}

void TVyEllipse::SetPointCount(int n)
{
    // An unchanged count skips resampling.
    if (n == FPointCount) return;
    FPointCount = n;
    UpdateExtension();
}

void TVyEllipse::CalcDrawPoints()
{
    DrawPoints();
    TVyVector &drawn = *FDrawn;
    const TVyNotifySuspension quiet(drawn);
    drawn.Clear();
    if (Points().Count() >= 2) {
        const TVyPoint p0 = Points().GetPoint(0), p1 = Points().GetPoint(1);
        // The sample count is capped at MaxEllipseSamples, but FPointCount itself keeps the stored
        // value.
        drawn.AddPoints(SampleEllipse(p0, p1, std::min(FPointCount, MaxEllipseSamples), FRotangle));
        // These are the semi-axes of the unrotated box. For example, p0=(0,0) and p1=(4,2) give
        // c=(2,1), a=2 and b=1, so the extent is (0,0,4,2). UpdateExtension replaces this with the
        // transformed box of the samples.
        const double a = std::fabs(p1.X - p0.X) / 2, b = std::fabs(p1.Y - p0.Y) / 2;
        const TVyPoint c = Mid(p0, p1);
        SetExtent({c.X - a, c.Y - b, c.X + a, c.Y + b});
    }
}

void TVyEllipse::UpdateExtension()
{
    // Anything other than exactly two points leaves the samples and the extent unchanged.
    if (Points().Count() != 2) return;
    if (!FDrawn) {
        // The floor of 50 applies only when the sample vector has to be created here.
        if (FPointCount < 50) FPointCount = 50;
        FDrawn = std::make_unique<TVyVector>(FPointCount + 1);
    }
    CalcDrawPoints();
    SetExtent(TransformedBox(FDrawn->Extension()));
}

// ---------------------------------------------------------------- record

void TVyEllipse::SaveToStream(TVyStream &s)
{
    TVyClosedEntity::SaveToStream(s);
    // This tail follows the base record, and LoadFromStream reads it in the same order.
    s.WriteInt32(FPointCount);
    s.WriteDouble(FRotangle);
}

void TVyEllipse::LoadFromStream(TVyStream &s)
{
    TVyClosedEntity::LoadFromStream(s);
    FPointCount = s.ReadInt32();
    FRotangle = s.ReadDouble();
    Points().CanGrow = false;
    if (!FDrawn) FDrawn = std::make_unique<TVyVector>(1);
    UpdateExtension();
}

QString TVyEllipse::AsString()
{
    return QStringLiteral("Ellipse %1,%2")
        .arg(Points().AsString(), ScriptReal(FRotangle * RadToDeg));
}

// ---------------------------------------------------------------- handles

std::unique_ptr<TVyVector> TVyEllipse::Handles(TVyGrapher *grapher, bool useReference)
{
    auto v = std::make_unique<TVyVector>(10);
    const TVyVector &p = Points();
    if (p.Count() < 2) return v;
    const TVyRect b =
        ReorderRect2D({p.GetPoint(0).X, p.GetPoint(0).Y, p.GetPoint(1).X, p.GetPoint(1).Y});
    const TVyPoint ref = GlobalPreferences().ReferencePoint;
    // The move handle is the preference reference point when asked for and valid; otherwise it is
    // the box centre.
    const TVyPoint move = useReference && !(ref == InvalidPoint) ? ref : Mid(b.X1Y1(), b.X2Y2());
    TVyPoint rotate;
    // With a grapher, the rotate handle sits half an inch of screen to the right of the move
    // handle. Without one, it sits two thirds of the way to the right edge: move.X=2 with a right
    // edge of 4 gives 3.33.
    if (grapher)
        rotate = {move.X + grapher->ScreenDistToWorldX(grapher->ScreenDpiX / 2), move.Y};
    else
        rotate = {move.X + (std::max(p.GetPoint(0).X, p.GetPoint(1).X) - move.X) * 2 / 3, move.Y};
    for (const TVyPoint &h : BoxEdgeHandles(BoxOutline(b, 0))) v->AddPoint(h);
    v->AddPoint(move);
    v->AddPoint(rotate);
    // All ten handles are turned about the move handle, so indexes 8 and 9 stay the move and
    // rotate handles.
    if (FRotangle != 0) {
        const TVyMatrix m = RotateMatrix2D(FRotangle, move);
        for (int i = 0; i < v->Count(); ++i) v->PutPoint(i, TransformPoint2D(v->GetPoint(i), m));
    }
    return v;
}

std::unique_ptr<TVyVector> TVyEllipse::GetControlPoints(TVyGrapher *grapher)
{
    return Handles(grapher, true);
}

TVyControlPointType TVyEllipse::GetControlPointType(int index) const
{
    if (index == 8) return cptMove;
    if (index == 9) return cptRotate;
    return cptNode;
}

void TVyEllipse::UpdateControlPoint(int index, const TVyPoint &n, TVyGrapher *grapher)
{
    if (index < 0 || index > 9 || Points().Count() < 2) return;
    const std::unique_ptr<TVyVector> handles = Handles(grapher, true);
    const TVyPoint p0 = Points().GetPoint(0), p1 = Points().GetPoint(1);
    TVyBoxOutline o = BoxOutline(ReorderRect2D({p0.X, p0.Y, p1.X, p1.Y}), FRotangle);
    ReshapeBoxOutline(o, index, n, handles->GetPoint(8), handles->GetPoint(9));
    const TVyBoxShape shape = BoxShapeFromOutline(o);
    // The angle is written before the points, so anything the point writes bring on sees the new
    // angle.
    FRotangle = shape.Rotangle;
    BeginUpdate();
    Points().PutPoint(0, shape.P0);
    Points().PutPoint(1, shape.P1);
    EndUpdate();
}

void TVyEllipse::ApplyTransform()
{
    if (Points().Count() < 2) {
        TVyClosedEntity::ApplyTransform();
        return;
    }
    // The handles about the ellipse's own centre (never the reference
    // point), through the pending matrix.
    const std::unique_ptr<TVyVector> h = Handles(nullptr, false);
    const TVyMatrix m = GetTransformMatrix();
    TVyPoint t[10];
    for (int i = 0; i < 10; ++i) t[i] = TransformPoint2D(h->GetPoint(i), m);
    // The semi-axes are the distances from handle 0 to handles 1 and 7, and the angle is the
    // direction from 0 to 1. Any matrix therefore ends as a rotated box about handle 8.
    const double a = Dist2D(t[0], t[1]), b = Dist2D(t[0], t[7]);
    FRotangle = Angle2D(t[0], t[1]);
    // Reset before writing, so the new corners are not moved by the matrix a second time.
    ResetTransform();
    BeginUpdate();
    Points().PutPoint(0, {t[8].X - a, t[8].Y - b});
    Points().PutPoint(1, {t[8].X + a, t[8].Y + b});
    EndUpdate();
}

// ---------------------------------------------------------------- drawing

void TVyEllipse::Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
                      const QRegion *clipRegion)
{
    const TVyVector &p = Points();
    if (mode == dmRubberPen && p.Count() >= 2 && ID() != -2) {
        const TVyPoint p0 = p.GetPoint(0), p1 = p.GetPoint(1);
        const double a = std::fabs(p1.X - p0.X) / 2, b = std::fabs(p1.Y - p0.Y) / 2;
        const TVyPoint c = Mid(p0, p1);
        TVyVector axes(4);
        axes.StartNewPart();
        axes.AddPoints({{c.X - a, c.Y}, {c.X + a, c.Y}});
        axes.StartNewPart();
        axes.AddPoints({{c.X, c.Y - b}, {c.X, c.Y + b}});
        TVyMatrix m = GetTransformMatrix();
        // The axes are turned about the centre by the ellipse's angle, then by the pending matrix.
        if (FRotangle != 0) m = MultiplyMatrix(m, RotateMatrix2D(FRotangle, c));
        const QPen old = canvas.pen();
        if (ID() != -3) {
            QPen dotted = old;
            dotted.setStyle(Qt::DotLine);
            canvas.setPen(dotted);
        }
        EntityDrawOpened(axes, canvas, clip, TransformBoundingBox(axes.Extension(), m), grapher,
                         *PenTool(), m, mode, clipRegion);
        // The pen is restored so the outline below is drawn with the pen it had before the axes.
        canvas.setPen(old);
    }
    const bool printing = grapher.ForPrinter != 0;
    const int32_t screenCount = FPointCount;
    if (printing) {
        // The sample count is scaled for the printer. For example, 100 samples at 600 printer DPI
        // and 96 screen DPI give lround(625) = 625. The max guards a screen DPI of zero.
        FPointCount = int32_t(std::lround(double(FPointCount) * grapher.PrinterDpiY /
                                          std::max(1, grapher.ScreenDpiY)));
        CalcDrawPoints();
    }
    try {
        DrawClosedShape(DrawPoints(), grapher, canvas, clip, mode, clipRegion);
    } catch (...) {
        // The screen count and samples are restored even when drawing throws.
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
