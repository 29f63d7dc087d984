/*
 * Extends the opened entity with a brush fill and a shadow flag. The record appends the brush and
 * a shadow byte after the opened part, and LoadFromStream reads them back in the same order. The
 * hit test falls back to a polygon inside test when the outline misses. DrawClosedShape paints in
 * four steps: the shadow, the full or partial fill with its outline, and the direction marks. The
 * brush is created on first use and takes the preferences' default brush in the constructor and in
 * Initialize.
 */
#include "framework/model/entities/VyClosedEntity.h"

#include "framework/model/core/VyNotifySuspension.h"
#include "framework/model/core/VyScopeExit.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyHatches.h"
#include "framework/model/drawing/VyEntityCanvas.h"
#include "framework/model/core/VyVectorGeometry.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/entities/VyScriptFormat.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/core/VyVector.h"

#include <algorithm>
#include <QImage>
#include <QPainter>
#include <QRegion>

TVyClosedEntity::TVyClosedEntity(int nPoints, bool canGrow) : TVyOpenedEntity(nPoints, canGrow)
{
    // The default brush is applied here and again in Initialize.
    BrushTool()->Assign(GlobalPreferences().DefaultBrush);
}

TVyClosedEntity::~TVyClosedEntity() = default;

TVyBrushTool *TVyClosedEntity::BrushTool()
{
    // Created on first call, so every caller gets a brush even before one is assigned.
    if (!FBrush) FBrush = std::make_unique<TVyBrushTool>();
    return FBrush.get();
}

void TVyClosedEntity::Initialize()
{
    TVyOpenedEntity::Initialize();
    BrushTool()->Assign(GlobalPreferences().DefaultBrush);
}

// ---------------------------------------------------------------- record

void TVyClosedEntity::SaveToStream(TVyStream &s)
{
    TVyOpenedEntity::SaveToStream(s);
    // The order is opened part, brush, then shadow byte; LoadFromStream must read in that order.
    BrushTool()->SaveToStream(s);
    s.WriteByte(FShadow);
}

void TVyClosedEntity::LoadFromStream(TVyStream &s)
{
    {
        // No extent update per point read; the points' notification is bound
        // again however the read ends.
        const TVyNotifySuspension quiet(Points());
        const TVyScopeExit rebind([this] { BindPoints(); });
        LoadOpenedPart(s);
        BrushTool()->LoadFromStream(s);
        FShadow = s.ReadByte();
    }
    // The stored size is set once the whole record is in.
    SetStoredSize(StorageSize());
}

// ---------------------------------------------------------------- hit test

int TVyClosedEntity::PointCode(const TVyPoint &point, double &distance, bool useDrawPoints,
                               bool testInside, double aperture, int &pickedIndex) const
{
    const int code = TVyOpenedEntity::PointCode(point, distance, useDrawPoints, testInside,
                                                aperture, pickedIndex);
    // An outline hit or a disabled inside test returns the base result. Only a miss with
    // testInside on goes on to test the polygon's inside.
    if (code != pcNothing || !testInside) return code;
    const TVyVector &pts = useDrawPoints ? DrawPoints() : Points();
    return pts.PointInPolygon(point, distance, GetTransformMatrix(), aperture);
}

// ---------------------------------------------------------------- script

QString TVyClosedEntity::AttribsAsString()
{
    const TVyBrushTool &b = *BrushTool();
    // Appends a Brush line after the base attributes: pattern, fore and back colours as $ hex, the
    // gradient flag name, gradient direction, fill factor and fill direction.
    return TVyOpenedEntity::AttribsAsString() + QStringLiteral("\r\n") +
           QStringLiteral("Brush %1,$%2,$%3,%4,%5,%6,%7")
               .arg(int(b.Pattern))
               .arg(ScriptHex(uint32_t(b.ForeColor)), ScriptHex(uint32_t(b.BackColor)),
                    QLatin1String(BooleanNames[b.GradientFill ? 1 : 0]))
               .arg(int(b.GradientDirection))
               .arg(ScriptReal(b.FillFactor))
               .arg(int(b.FillDirection));
}

// ---------------------------------------------------------------- drawing

void TVyClosedEntity::Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip,
                           TVyDrawMode mode, const QRegion *clipRegion)
{
    DrawClosedShape(DrawPoints(), grapher, canvas, clip, mode, clipRegion);
}

namespace {
// The share of the box that a fill factor fills, along the fill direction.
TVyRect FillFactorBox(const TVyRect &box, double factor, int direction)
{
    // Example: box (0, 0)-(10, 20) with factor 0.25 gives Y 15..20 for fdTopBottom, X 0..2.5 for
    // fdLeftRight, X 7.5..10 for fdRightLeft, Y 7.5..12.5 for fdFromCenter, and Y 0..5 otherwise.
    const double w = box.X2 - box.X1, h = box.Y2 - box.Y1;
    switch (direction) {
    case fdTopBottom: return {box.X1, box.Y2 - h * factor, box.X2, box.Y2};
    case fdLeftRight: return {box.X1, box.Y1, box.X1 + w * factor, box.Y2};
    case fdRightLeft: return {box.X2 - w * factor, box.Y1, box.X2, box.Y2};
    case fdFromCenter: {
        const double cy = (box.Y1 + box.Y2) / 2;
        return {box.X1, cy - h * factor / 2, box.X2, cy + h * factor / 2};
    }
    default: return {box.X1, box.Y1, box.X2, box.Y1 + h * factor};
    }
}
}  // namespace

void TVyClosedEntity::DrawClosedShape(const TVyVector &shape, TVyGrapher &grapher, QPainter &canvas,
                                      const TVyRect &clip, TVyDrawMode mode,
                                      const QRegion *clipRegion)
{
    const TVyPreferences &prefs = GlobalPreferences();
    const TVyBrushTool &brush = *BrushTool();
    const TVyPenTool &pen = *PenTool();
    const TVyMatrix m = GetTransformMatrix();

    // 1. Shadow: the shape shifted by the offset, solid, without outline.
    if (FShadow && mode == dmNormal && brush.Pattern > 0 && prefs.ShadowOffset > 0) {
        // The offset is given in screen pixels and converted to world units, so the shadow keeps
        // the same on-screen distance at any zoom.
        double dx = grapher.ScreenDistToWorldX(prefs.ShadowOffset);
        double dy = grapher.ScreenDistToWorldY(prefs.ShadowOffset);
        // Directions 2 and 3 flip X, and 0 and 2 flip Y, so the four values pick the four diagonal
        // sides.
        if (prefs.ShadowDirection == 2 || prefs.ShadowDirection == 3) dx = -dx;
        if (prefs.ShadowDirection == 0 || prefs.ShadowDirection == 2) dy = -dy;
        const TVyMatrix shifted = MultiplyMatrix(TranslateMatrix2D(dx, dy), m);
        TVyBrushTool shadowBrush;
        shadowBrush.Pattern = 1;
        shadowBrush.ForeColor = prefs.ShadowColor;
        TVyPenTool noPen;
        noPen.Style = 0;
        // The shadow's box is the shape's extent shifted the same way.
        EntityDrawClosed(shape, canvas, clip, TransformBoundingBox(shape.Extension(), shifted),
                         grapher, noPen, shadowBrush, shifted, mode, nullptr, clipRegion);
    }

    // 2. Hatch bitmap for this draw.
    QImage hatch;
    // Hatch patterns get their bitmap only when drawing in normal mode.
    if (mode == dmNormal && brush.Pattern >= FirstHatchPattern && brush.Pattern <= LastHatchPattern)
        hatch = VyHatchBitmapForPattern(brush.Pattern);
    const QImage *bitmap = hatch.isNull() ? nullptr : &hatch;

    // 3. Fill factor.
    const double factor = brush.FillFactor;
    // Other draw modes, and factors of 1 or more, fill the whole shape in one pass with the normal
    // pen.
    if (mode != dmNormal || factor >= 1) {
        EntityDrawClosed(shape, canvas, clip, Extent(), grapher, pen, brush, m, mode, bitmap,
                         clipRegion);
    } else {
        // A factor of 0 or less skips the fill entirely and draws only the hollow outline below.
        if (factor > 0) {
            // The fill is cut to the factor's share of the extent on the
            // canvas; the pieces are filled without outline.
            const TRect r =
                grapher.WorldRectToScreen(FillFactorBox(Extent(), factor, brush.FillDirection));
            // Device coordinates far outside any canvas are pulled in, so
            // the box's size cannot overflow.
            auto inReach = [](int32_t v) {
                // 1 << 24 is 16777216, far beyond any canvas but small enough for the rectangle's
                // width and height to fit an int.
                return int(std::clamp<int32_t>(v, -(1 << 24), 1 << 24));
            };
            QRegion cut(QRect(QPoint(inReach(r.Left), inReach(r.Top)),
                              QPoint(inReach(r.Right), inReach(r.Bottom))));
            if (clipRegion) cut = cut.intersected(*clipRegion);
            // save and restore keep the cut clip from leaking into later drawing.
            canvas.save();
            canvas.setClipRegion(cut);
            TVyPenTool noPen;
            noPen.Style = 0;
            EntityDrawClosed(shape, canvas, clip, Extent(), grapher, noPen, brush, m, mode, bitmap,
                             &cut);
            canvas.restore();
        }
        // The full outline is drawn over the partial fill with the pattern off.
        TVyBrushTool hollow = brush;
        hollow.Pattern = 0;
        EntityDrawClosed(shape, canvas, clip, Extent(), grapher, pen, hollow, m, mode, nullptr,
                         clipRegion);
    }

    // 4. Direction marks.
    if (DirectionMarks()) DrawDirectionMarks(grapher, canvas, clip, mode, clipRegion);
}
