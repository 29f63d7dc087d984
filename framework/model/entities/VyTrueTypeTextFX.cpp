/*
 * Draws a TrueType text inside a frame: a box, a callout whose outline is joined with a pointer
 * triangle aimed at a pivot point, or a leader line from the box to the pivot, with an optional
 * offset shadow. Draw first copies the pen, brush, font angle, points and extent. It then lays the
 * box out unturned at the grapher's scale, builds the outline through FrameOutline and paints it
 * through DrawFrame or DrawLeader, and finally draws the text through the base class. A scope
 * guard puts every copied value back afterwards. The frame fields are written after the base text
 * fields and read back in the same order.
 */
#include "framework/model/entities/VyTrueTypeTextFX.h"

#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyNotifySuspension.h"
#include "framework/model/core/VyScopeExit.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/core/VyVectorGeometry.h"
#include "framework/model/drawing/VyEntityCanvas.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/entities/VyScriptFormat.h"
#include "framework/model/spatial/VyPolygonClip.h"
#include "framework/model/system/VyPreferences.h"

#include <cmath>
#include <numbers>

namespace {

// One degree in radians; turns the 22.5-degree arc steps and the 90-degree pointer offset.
constexpr double kDegree = std::numbers::pi / 180;

TVyPoint Mid(const TVyPoint &a, const TVyPoint &b)
{
    return {(a.X + b.X) / 2, (a.Y + b.Y) / 2};
}

// The five points of a box moved M outward on every side.
void Inflate(TVyVector &box, double m)
{
    const TVyPoint c0 = box.GetPoint(0), c1 = box.GetPoint(1), c2 = box.GetPoint(2),
                   c3 = box.GetPoint(3);
    // The signs treat point 0 as top-left, 1 as bottom-left, 2 as bottom-right and 3 as top-right,
    // with Y growing upward.
    box.PutPoint(0, {c0.X - m, c0.Y + m});
    box.PutPoint(1, {c1.X - m, c1.Y - m});
    box.PutPoint(2, {c2.X + m, c2.Y - m});
    box.PutPoint(3, {c3.X + m, c3.Y + m});
    // Point 4 is copied from the moved point 0 so the ring stays closed, so the box must hold five
    // points.
    box.PutPoint(4, box.GetPoint(0));
}

// A 21-point outline with the corners of the 5-point box rounded.
void RoundCorners(const TVyVector &box, double rx, double ry, TVyVector &out)
{
    const TVyPoint c0 = box.GetPoint(0), c1 = box.GetPoint(1), c2 = box.GetPoint(2),
                   c3 = box.GetPoint(3);
    out.Clear();
    // The outline starts on the left edge, ry below corner 0.
    out.AddPoint({c0.X, c0.Y - ry});
    // Each row holds an arc's first point and the centre it turns about. Five steps of 22.5
    // degrees sweep 90 degrees, giving 1 + 4 × 5 = 21 points.
    const TVyPoint starts[4][2] = {{{c1.X, c1.Y + ry}, {c1.X + rx, c1.Y + ry}},
                                   {{c2.X - rx, c2.Y}, {c2.X - rx, c2.Y + ry}},
                                   {{c3.X, c3.Y - ry}, {c3.X - rx, c3.Y - ry}},
                                   {{c0.X + rx, c0.Y}, {c0.X + rx, c0.Y - ry}}};
    for (const auto &corner : starts)
        for (int step = 0; step <= 4; ++step)
            out.AddPoint(
                TransformPoint2D(corner[0], RotateMatrix2D(22.5 * step * kDegree, corner[1])));
}

}  // namespace

TVyTrueTypeTextFX::TVyTrueTypeTextFX(int nPoints, bool canGrow) : TVyTrueTypeText(nPoints, canGrow)
{
    // Initialize resets the base text fields first and then the frame fields to their defaults.
    TVyTrueTypeTextFX::Initialize();
}

TVyTrueTypeTextFX::TVyTrueTypeTextFX(const TVyPoint &basePoint, const QString &text, double height,
                                     double angle, uint8_t borderStyle)
    : TVyTrueTypeText(basePoint, text, height, angle)
{
    FTextBorderStyle = borderStyle;
    // InvalidPoint means that no pivot is set; HasPivot tests for it.
    FPivot = InvalidPoint;
    FShadowColor = 0xC0C0C0;
    FHideShadow = 0;
    // With this default, the margin is one eighth of the box's shorter side, for example 1 for a
    // 40 by 8 box.
    FInflateFactor = 0.125;
    FShadowDisplaceFactor = 0.125;
    FRounded = 1;
    // The extent is computed last, so it already includes the margin for the given border style.
    UpdateExtension();
}

void TVyTrueTypeTextFX::Initialize()
{
    TVyTrueTypeText::Initialize();
    FTextBorderStyle = tbsNone;
    FPivot = InvalidPoint;
    FShadowColor = 0xC0C0C0;
    FHideShadow = 0;
    FInflateFactor = 0.125;
    FShadowDisplaceFactor = 0.125;
    FRounded = 1;
}

bool TVyTrueTypeTextFX::HasPivot() const
{
    return !(FPivot == InvalidPoint);
}

// ---------------------------------------------------------------- record

void TVyTrueTypeTextFX::SaveToStream(TVyStream &s)
{
    // EnsureFivePoints runs only when the entity has points; an empty point list is saved as it
    // is.
    if (Points().Count() > 0) EnsureFivePoints();
    SaveTextFields(s);
    // The order must match LoadFromStream exactly. After the text fields this writes 1 + 8 + 8 + 4
    // + 1 + 8 + 8 + 1 + 16 = 55 bytes, and the shadow factor comes before the inflate factor.
    s.WriteByte(FTextBorderStyle);
    s.WriteDouble(FPivot.X);
    s.WriteDouble(FPivot.Y);
    s.WriteInt32(FShadowColor);
    s.WriteByte(FHideShadow);
    s.WriteDouble(FShadowDisplaceFactor);
    s.WriteDouble(FInflateFactor);
    s.WriteByte(FRounded);
    const uint8_t zeros[ReservedBytes] = {};
    s.WriteBuffer(zeros, ReservedBytes);
    // The stored size is set only after every field has been written.
    SetStoredSize(StorageSize());
}

void TVyTrueTypeTextFX::LoadFromStream(TVyStream &s)
{
    {
        const TVyNotifySuspension quiet(Points());
        // Declared after the suspension, so BindPoints runs while notifications are still off,
        // even when a read throws.
        const TVyScopeExit rebind([this] { BindPoints(); });
        LoadTextFields(s);
        FTextBorderStyle = s.ReadByte();
        FPivot.X = s.ReadDouble();
        FPivot.Y = s.ReadDouble();
        FShadowColor = s.ReadInt32();
        FHideShadow = s.ReadByte();
        FShadowDisplaceFactor = s.ReadDouble();
        FInflateFactor = s.ReadDouble();
        FRounded = s.ReadByte();
        // Checks that the 16 reserved bytes are there before skipping them.
        s.CheckAvailable(ReservedBytes);
        s.ReadBytes(ReservedBytes);
    }
    // FinishLoad runs only after the guards above have ended.
    FinishLoad();
}

// ---------------------------------------------------------------- extent

void TVyTrueTypeTextFX::UpdateExtension()
{
    TVyTrueTypeText::UpdateExtension();
    // Without a border the extent stays the text's own.
    if (FTextBorderStyle == tbsNone) return;
    TVyRect e = Extent();
    if (FInflateFactor > 0) {
        // The margin is the shorter side times the factor; for a 40 by 10 extent and 0.125 it is
        // 1.25 on each side, giving 42.5 by 12.5. A non-finite margin is skipped.
        const double k = std::min(std::fabs(e.X2 - e.X1), std::fabs(e.Y2 - e.Y1)) * FInflateFactor;
        if (std::isfinite(k)) InflateRect2D(e, k, k);
    }
    // A pivot outside the box stretches the extent so that it covers the pivot.
    if (HasPivot()) {
        TVyPoint hi = e.X2Y2(), lo = e.X1Y1();
        MaxBound(hi, FPivot);
        MinBound(lo, FPivot);
        e = {lo.X, lo.Y, hi.X, hi.Y};
    }
    SetExtent(e);
}

QString TVyTrueTypeTextFX::AsString()
{
    const TVyPoint p = GetBasePoint();
    const TVyFontTool &f = *FontTool();
    // The angle is stored in radians and written in degrees, and the two flags are written as
    // boolean names. The thirteen values are split over two arg calls because one multi-argument
    // arg call takes at most nine.
    return QStringLiteral("TrueTypeTextFX (%1,%2),\"%3\",%4,%5,%6,(%7,%8),$%9,%10,%11,%12,%13")
        .arg(ScriptReal(p.X), ScriptReal(p.Y), ScriptQuoted(Text()), ScriptReal(f.Height),
             ScriptReal(double(f.Angle) * 180 / std::numbers::pi),
             QString::number(FTextBorderStyle), ScriptReal(FPivot.X), ScriptReal(FPivot.Y),
             ScriptHex(uint32_t(FShadowColor)))
        .arg(QLatin1String(BooleanNames[FHideShadow ? 1 : 0]), ScriptReal(FInflateFactor),
             ScriptReal(FShadowDisplaceFactor), QLatin1String(BooleanNames[FRounded ? 1 : 0]));
}

// ---------------------------------------------------------------- editing

std::unique_ptr<TVyVector> TVyTrueTypeTextFX::GetControlPoints(TVyGrapher *grapher)
{
    std::unique_ptr<TVyVector> v = TVyTrueTypeText::GetControlPoints(grapher);
    // Callouts and bullet leaders get one extra handle for the pivot. Without a pivot the handle
    // sits at the extent's centre, lowered by a quarter of the height; for Y from 0 to 8 that
    // gives 4 − 2 = 2.
    if (FTextBorderStyle == tbsCallout || FTextBorderStyle == tbsBulletLeader) {
        v->CanGrow = true;
        if (HasPivot()) {
            v->AddPoint(FPivot);
        } else {
            const TVyRect e = Extent();
            v->AddPoint({(e.X1 + e.X2) / 2, (e.Y1 + e.Y2) / 2 - std::fabs(e.Y2 - e.Y1) / 4});
        }
    }
    return v;
}

void TVyTrueTypeTextFX::UpdateControlPoint(int index, const TVyPoint &p, TVyGrapher *grapher)
{
    // Index 10 is handled as the pivot handle; every other index goes to the base class.
    if (index == 10) {
        FPivot = p;
        return;
    }
    TVyTrueTypeText::UpdateControlPoint(index, p, grapher);
}

// ---------------------------------------------------------------- drawing

void TVyTrueTypeTextFX::FrameOutline(TVyGrapher &grapher, TVyVector &frame)
{
    const TVyVector &pts = Points();
    // Height runs from point 0 to 1 and width from point 0 to 3 of the laid-out box, measured
    // before inflation.
    const double h = Dist2D(pts.GetPoint(0), pts.GetPoint(1));
    const double w = Dist2D(pts.GetPoint(0), pts.GetPoint(3));
    const double m = std::min(w, h) * FInflateFactor;
    // Gives a tenth of an inch in pixels, from the vertical DPI (96 dpi gives 10), turned into
    // world units on each axis as the corner radii.
    const int tenth = int(std::nearbyint(grapher.DpiY() / 10.0));
    const double rx = grapher.ScreenDistToWorldX(tenth);
    const double ry = grapher.ScreenDistToWorldY(tenth);
    frame.CanGrow = true;
    frame.Assign(pts);
    Inflate(frame, m);
    // Corners are rounded only when the box is wider than two radii in each direction.
    if (FRounded && w > 2 * rx && h > 2 * ry) {
        TVyVector rounded(21);
        rounded.CanGrow = true;
        RoundCorners(frame, rx, ry, rounded);
        frame.Assign(rounded);
    }

    // A pivot inside the frame's extent needs no pointer.
    if (FTextBorderStyle == tbsCallout && HasPivot()) {
        const TVyRect e = frame.Extension();
        const bool inside =
            FPivot.X >= e.X1 && FPivot.X <= e.X2 && FPivot.Y >= e.Y1 && FPivot.Y <= e.Y2;
        if (!inside) {
            // c is the box centre, the midpoint of the diagonal from point 0 to point 2. u is a
            // third of the box height and is the half-width of the pointer's base.
            const TVyPoint c = Mid(pts.GetPoint(0), pts.GetPoint(2));
            const double u = (pts.GetPoint(0).Y - pts.GetPoint(1).Y) / 3;
            // Turning about c by the angle to the pivot plus 90 degrees sets the base segment c ±
            // u across the direction from c to the pivot.
            const TVyMatrix turn = RotateMatrix2D(Angle2D(c, FPivot) + 90 * kDegree, c);
            TVyPolygon frameShape(frame.Count(), true), pointer(4, true);
            frameShape.Points().Assign(frame);
            {
                // The pointer is built as the two base ends, the pivot as its tip, and a closing
                // copy of the first point.
                const TVyNotifySuspension quiet(pointer.Points());
                pointer.Points().AddPoint(TransformPoint2D({c.X - u, c.Y}, turn));
                pointer.Points().AddPoint(FPivot);
                pointer.Points().AddPoint(TransformPoint2D({c.X + u, c.Y}, turn));
                pointer.Points().AddPoint(pointer.Points().GetPoint(0));
            }
            frameShape.UpdateExtension();
            pointer.UpdateExtension();
            std::vector<std::unique_ptr<TVyEntity>> joined;
            // The union replaces the frame only when the clip returns a shape; otherwise the frame
            // keeps no pointer.
            PolygonClip(pcUnion, {&frameShape}, {&pointer}, joined);
            if (!joined.empty()) frame.Assign(joined.front()->Points());
        }
    }
}

void TVyTrueTypeTextFX::DrawFrame(TVyVector &frame, bool keepPivot, TVyGrapher &grapher,
                                  QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
                                  const QRegion *clipRegion, double s)
{
    TVyPenTool &pen = *PenTool();
    TVyBrushTool &brush = *BrushTool();
    const TVyMatrix m = GetTransformMatrix();
    // The shadow is the frame moved s right and s down. For a callout the pivot tip is kept in
    // place, so both pointers end at the same point.
    if (!FHideShadow) {
        TVyVector shadow(frame.Count());
        shadow.CanGrow = true;
        for (int i = 0; i < frame.Count(); ++i) {
            const TVyPoint p = frame.GetPoint(i);
            const bool tip = keepPivot && FuzzEqualPoint2D(p, FPivot);
            shadow.AddPoint(tip ? p : TVyPoint{p.X + s, p.Y - s});
        }
        TVyPenTool shadowPen = pen;
        // The shadow is drawn with pen style 0 and brush pattern 1 in the shadow colour, using
        // copies so the entity's own tools are left untouched.
        shadowPen.Style = 0;
        TVyBrushTool shadowBrush = brush;
        shadowBrush.Pattern = 1;
        shadowBrush.ForeColor = TColor(FShadowColor);
        EntityDrawClosed(shadow, canvas, clip, Extent(), grapher, shadowPen, shadowBrush, m, mode,
                         nullptr, clipRegion);
    }
    // These changes are made to the entity's own pen and brush; Draw's guard puts them back.
    pen.Style = 1;
    pen.Width = 0;
    brush.Pattern = 1;
    EntityDrawClosed(frame, canvas, clip, Extent(), grapher, pen, brush, m, mode, nullptr,
                     clipRegion);
}

void TVyTrueTypeTextFX::DrawLeader(double margin, TVyGrapher &grapher, QPainter &canvas,
                                   const TVyRect &clip, TVyDrawMode mode, const QRegion *clipRegion)
{
    // Without a pivot no leader is drawn.
    if (!HasPivot()) return;
    TVyVector box(5);
    box.CanGrow = true;
    box.Assign(Points());
    Inflate(box, margin);
    TVyVector segment(2);
    segment.AddPoint(Centroid());
    segment.AddPoint(FPivot);
    TVyVector crossings(2);
    crossings.CanGrow = true;
    // The segment from the centroid to the pivot is cut by the inflated box's edges. When nothing
    // crosses, as when the pivot is inside the box, nothing is drawn.
    if (!VectIntersect(segment, box, crossings, true, true) || crossings.Count() == 0) return;
    // The crossing nearest the pivot becomes the start, so the line begins at the box edge on the
    // pivot's side.
    TVyPoint start = crossings.GetPoint(0);
    for (int i = 1; i < crossings.Count(); ++i)
        if (Dist2D(crossings.GetPoint(i), FPivot) < Dist2D(start, FPivot))
            start = crossings.GetPoint(i);
    segment.PutPoint(0, start);
    // Draw's guard restores this pen style.
    PenTool()->Style = 1;
    EntityDrawOpened(segment, canvas, clip, Extent(), grapher, *PenTool(), GetTransformMatrix(),
                     mode, clipRegion);
}

void TVyTrueTypeTextFX::Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip,
                             TVyDrawMode mode, const QRegion *clipRegion)
{
    // Nothing is drawn while texts are hidden in the preferences or the entity has no points.
    if (!GlobalPreferences().ShowTexts || Points().Count() < 1) return;
    if (FTextBorderStyle == tbsNone) {
        TVyTrueTypeText::Draw(grapher, canvas, clip, mode, clipRegion);
        return;
    }
    // The frame is laid out, and the pen, brush and angle set, for this
    // drawing only: everything the record holds is put back afterwards.
    const TVyPenTool keptPen = *PenTool();
    const TVyBrushTool keptBrush = *BrushTool();
    const float keptAngle = FontTool()->Angle;
    TVyVector keptPoints(Points().Count());
    keptPoints.CanGrow = true;
    keptPoints.Assign(Points());
    const TVyRect keptExtent = Extent();
    const TVyScopeExit restore([&] {
        *PenTool() = keptPen;
        *BrushTool() = keptBrush;
        FontTool()->Angle = keptAngle;
        const TVyNotifySuspension quiet(Points());
        Points().Assign(keptPoints);
        SetExtent(keptExtent);
    });

    FontTool()->Angle = 0;  // a framed text is never turned
    // Recomputes the points at the grapher's scale with the angle at 0; the guard restores the
    // stored points and extent.
    LayoutBox(GetBasePoint(), false, &grapher);
    const TVyVector &pts = Points();
    const double h = Dist2D(pts.GetPoint(0), pts.GetPoint(1));
    const double w = Dist2D(pts.GetPoint(0), pts.GetPoint(3));
    // Both the shadow shift and the leader margin scale with the shorter side; a 40 by 8 box with
    // factor 0.125 gives a shift of 1.
    const double k = std::min(w, h);
    const double shift = k * FShadowDisplaceFactor;

    switch (FTextBorderStyle) {
    case tbsBanner:
    case tbsCallout: {
        TVyVector frame(21);
        FrameOutline(grapher, frame);
        // Only a callout keeps its pointer tip out of the shadow shift.
        DrawFrame(frame, FTextBorderStyle == tbsCallout, grapher, canvas, clip, mode, clipRegion,
                  shift);
        break;
    }
    case tbsBulletLeader:
        DrawLeader(k * FInflateFactor, grapher, canvas, clip, mode, clipRegion);
        break;
    default: break;
    }

    // The text is drawn after the frame so it lies on top, with pen style 0 and brush pattern 0;
    // the guard restores both.
    PenTool()->Style = 0;
    BrushTool()->Pattern = 0;
    TVyTrueTypeText::Draw(grapher, canvas, clip, mode, clipRegion);
}
