/*
 * Receives drawing calls from the record players in logical coordinates and draws them on a
 * painter that already maps device pixels to the target. Graphics state such as mapping mode,
 * window and viewport, world transform, pen, brush, font, clip and current position lives in
 * state_; LogicalToDevice turns it into the transform each call maps its geometry through, and
 * SaveDC/RestoreDC copy it to and from a stack. The constructor saves the painter and clips to the
 * device box, and the destructor restores the painter. Between BeginPath and EndPath, drawing
 * calls add device-space geometry to path_ instead of painting; one of FillPath, StrokePath,
 * StrokeAndFillPath or SelectClipPath then uses that path once and discards it.
 */
#include "framework/model/metafile/VyMetafileCanvas.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/model/drawing/VyFontFaces.h"

namespace {

// Saved states beyond this many are not kept (SaveDC then does nothing).
constexpr size_t kMaxSavedStates = 4096;

// Widest pen drawn, in device pixels.
constexpr double kMaxPenWidth = 65536;

double Ratio(double num, double den)
{
    // A zero denominator, or a result that is NaN, infinite or zero, gives 1, so a window or
    // viewport extent can never collapse the mapping or blow it up.
    const double r = den != 0 ? num / den : 1.0;
    return std::isfinite(r) && r != 0 ? r : 1.0;
}

Qt::PenStyle DashOf(uint32_t style)
{
    // The low four bits choose the dash. 5 is the null pen, and unknown values draw solid.
    switch (style & 0x0F) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

QPainter::CompositionMode ModeOfRop(uint32_t rop)
{
    // Only these five raster operations have a Qt mode; every other code draws with plain
    // source-over.
    switch (rop) {
    case 0x008800C6: return QPainter::RasterOp_SourceAndDestination;     // SRCAND
    case 0x00EE0086: return QPainter::RasterOp_SourceOrDestination;      // SRCPAINT
    case 0x00660046: return QPainter::RasterOp_SourceXorDestination;     // SRCINVERT
    case 0x00440328: return QPainter::RasterOp_SourceAndNotDestination;  // SRCERASE
    case 0x00330008: return QPainter::RasterOp_NotSource;                // NOTSRCCOPY
    default: return QPainter::CompositionMode_SourceOver;
    }
}

Qt::BrushStyle HatchOf(uint32_t hatch)
{
    // Hatch indexes 0 to 4 map one to one; any other value draws the diagonal cross.
    switch (hatch) {
    case 0: return Qt::HorPattern;
    case 1: return Qt::VerPattern;
    case 2: return Qt::FDiagPattern;
    case 3: return Qt::BDiagPattern;
    case 4: return Qt::CrossPattern;
    default: return Qt::DiagCrossPattern;
    }
}

// Qt's arc angles (degrees, counter-clockwise) of the point where the ray
// from the box's centre towards P meets the ellipse.
double ArcAngle(const QRectF &box, const QPointF &p)
{
    const QPointF c = box.center();
    const double rx = box.width() / 2, ry = box.height() / 2;
    // A flat box gives angle 0 instead of dividing by zero.
    if (rx == 0 || ry == 0) return 0;
    // Dividing by the radii turns the ellipse into a unit circle, which gives the parametric angle
    // that arcTo expects. The y is negated because device y grows downward; e.g. a point straight
    // above the centre gives 90.
    return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx) * 180 / std::numbers::pi;
}

}  // namespace

TVyMetafileCanvas::TVyMetafileCanvas(QPainter &painter, const QTransform &deviceToTarget,
                                     const QRectF &deviceBounds, double pxPerMmX, double pxPerMmY)
    : painter_(painter), deviceToTarget_(deviceToTarget), deviceBounds_(deviceBounds),
      pxPerMmX_(pxPerMmX), pxPerMmY_(pxPerMmY)
{
    // The save lets the destructor's restore undo the transform, hint and clip. Passing true
    // combines the device mapping with the painter's own transform instead of replacing it.
    painter_.save();
    painter_.setTransform(deviceToTarget_, true);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    // Clipping to the device box from the start keeps every record inside the target.
    ApplyClip();
}

TVyMetafileCanvas::~TVyMetafileCanvas()
{
    painter_.restore();
}

QTransform TVyMetafileCanvas::LogicalToDevice() const
{
    const TVyMfState &s = state_;
    double sx = 1, sy = 1;
    // Modes 2 to 6 are fixed metric units with y pointing up, hence the negative sy. For example,
    // mode 2 at 4 px/mm gives sx 0.4 and sy -0.4, so 100 units (10 mm) are 40 px. Modes 7 and 8
    // use the window and viewport extents, and any other mode maps one to one.
    switch (s.MapMode) {
    case 2: sx = pxPerMmX_ / 10, sy = -pxPerMmY_ / 10; break;                    // 0.1 mm
    case 3: sx = pxPerMmX_ / 100, sy = -pxPerMmY_ / 100; break;                  // 0.01 mm
    case 4: sx = pxPerMmX_ * 0.254, sy = -pxPerMmY_ * 0.254; break;              // 0.01 inch
    case 5: sx = pxPerMmX_ * 0.0254, sy = -pxPerMmY_ * 0.0254; break;            // 0.001 inch
    case 6: sx = pxPerMmX_ * 25.4 / 1440, sy = -pxPerMmY_ * 25.4 / 1440; break;  // twips
    case 7:
    case 8:
        sx = Ratio(s.ViewportExt.x(), s.WindowExt.x());
        sy = Ratio(s.ViewportExt.y(), s.WindowExt.y());
        // Mode 7 keeps the aspect ratio by using the smaller magnitude on both axes while keeping
        // each axis's sign; e.g. sx 2 and sy -0.5 become 0.5 and -0.5.
        if (s.MapMode == 7) {
            const double m = std::min(std::fabs(sx), std::fabs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
        break;
    default: break;
    }
    // The window origin goes to zero, the result is scaled, then it is moved to the viewport
    // origin. World comes first in the product, so it applies before this mapping.
    const QTransform mapping = QTransform::fromTranslate(-s.WindowOrg.x(), -s.WindowOrg.y()) *
                               QTransform::fromScale(sx, sy) *
                               QTransform::fromTranslate(s.ViewportOrg.x(), s.ViewportOrg.y());
    return s.World * mapping;
}

double TVyMetafileCanvas::LogicalScale() const
{
    const QTransform t = LogicalToDevice();
    // The square root of the absolute determinant is the mean scale of the two axes, used for pen
    // widths; e.g. scales 2 and 8 give 4.
    const double d = std::sqrt(std::fabs(t.m11() * t.m22() - t.m12() * t.m21()));
    return std::isfinite(d) ? d : 1.0;
}

// ---------------------------------------------------------------- state

void TVyMetafileCanvas::SaveDC()
{
    // Each save pushes a full copy of the state. Saves past the limit are dropped, so a later
    // RestoreDC that counts on them finds fewer entries.
    if (saved_.size() < kMaxSavedStates) saved_.push_back(state_);
}

void TVyMetafileCanvas::RestoreDC(int n)
{
    // Negative: relative to the current state; positive: the n-th saved one.
    int64_t keep;
    // With 3 saved states, n = -1 keeps 2, which restores the newest and leaves 2 on the stack; n
    // = 1 keeps 0, which restores the oldest and empties the stack. Zero and any out-of-range n
    // change nothing.
    if (n < 0)
        keep = int64_t(saved_.size()) + n;
    else
        keep = int64_t(n) - 1;
    if (keep < 0 || keep >= int64_t(saved_.size())) return;
    state_ = saved_[size_t(keep)];
    saved_.resize(size_t(keep));
    // The restored state may carry a different clip, so it is pushed to the painter again.
    ApplyClip();
}

void TVyMetafileCanvas::ApplyClip()
{
    QPainterPath area;
    area.addRect(deviceBounds_);
    // The device box always bounds the clip, so no clip region can widen drawing beyond the
    // target.
    if (state_.HasClip) area = area.intersected(state_.Clip);
    painter_.setClipPath(area, Qt::ReplaceClip);
}

QPainterPath TVyMetafileCanvas::CurrentClipOrAll() const
{
    // No clip counts as the whole device box, so combining starts from everything visible.
    if (state_.HasClip) return state_.Clip;
    QPainterPath all;
    all.addRect(deviceBounds_);
    return all;
}

void TVyMetafileCanvas::IntersectClipRect(const QRectF &box)
{
    QPainterPath r;
    r.addRect(box.normalized());
    // The rectangle is in logical units and the stored clip is in device units, so the rectangle
    // is mapped before it is combined.
    CombineClip(LogicalToDevice().map(r), 1);
}

void TVyMetafileCanvas::ExcludeClipRect(const QRectF &box)
{
    QPainterPath r;
    r.addRect(box.normalized());
    CombineClip(LogicalToDevice().map(r), 4);
}

void TVyMetafileCanvas::CombineClip(const QPainterPath &region, int mode)
{
    const QPainterPath cur = CurrentClipOrAll();
    // Mode 1 is AND, 2 is OR, 3 is XOR (the union minus the overlap), 4 is difference and 5 is
    // copy. Any other mode returns early and leaves the clip as it was.
    switch (mode) {
    case 1: state_.Clip = cur.intersected(region); break;
    case 2: state_.Clip = cur.united(region); break;
    case 3: state_.Clip = cur.united(region).subtracted(cur.intersected(region)); break;
    case 4: state_.Clip = cur.subtracted(region); break;
    case 5: state_.Clip = region; break;
    default: return;
    }
    state_.HasClip = true;
    ApplyClip();
}

void TVyMetafileCanvas::ResetClip()
{
    state_.HasClip = false;
    state_.Clip = QPainterPath();
    ApplyClip();
}

// ---------------------------------------------------------------- drawing

QPen TVyMetafileCanvas::DevicePen() const
{
    const TVyMfPen &p = state_.Pen;
    QPen pen(p.Color);
    pen.setStyle(DashOf(p.Style));
    // Thinner than a pixel and a half: one pixel; no wider than the picture
    // could show.
    const double w = std::min(p.Width * LogicalScale(), kMaxPenWidth);
    pen.setWidthF(w >= 1.5 ? w : 0);
    // Bits 0x0F00 choose the cap and bits 0xF000 the join; other values fall back to round.
    switch (p.Style & 0x0F00) {
    case 0x0100: pen.setCapStyle(Qt::SquareCap); break;
    case 0x0200: pen.setCapStyle(Qt::FlatCap); break;
    default: pen.setCapStyle(Qt::RoundCap); break;
    }
    switch (p.Style & 0xF000) {
    case 0x1000: pen.setJoinStyle(Qt::BevelJoin); break;
    case 0x2000: pen.setJoinStyle(Qt::MiterJoin); break;
    default: pen.setJoinStyle(Qt::RoundJoin); break;
    }
    return pen;
}

void TVyMetafileCanvas::FillWithBrush(const QPainterPath &device)
{
    const TVyMfBrush &b = state_.Brush;
    // Style 0 is solid. Style 2 is hatched, with the background colour laid underneath first in
    // opaque background mode (2). Styles 3, 5 and 6 use the pattern image when one is loaded.
    switch (b.Style) {
    case 0: painter_.fillPath(device, b.Color); break;
    case 2:
        if (state_.BkMode == 2) painter_.fillPath(device, state_.BkColor);
        painter_.fillPath(device, QBrush(b.Color, HatchOf(b.Hatch)));
        break;
    case 3:
    case 5:
    case 6:
        if (!b.Pattern.isNull()) painter_.fillPath(device, QBrush(b.Pattern));
        break;
    default: break;  // BS_NULL and the rest draw nothing
    }
}

void TVyMetafileCanvas::Shape(const QPainterPath &device, bool fill, bool stroke)
{
    // While a path is open, the shape is only recorded, and the fill and stroke flags are not
    // used.
    if (inPath_) {
        path_.addPath(device);
        return;
    }
    QPainterPath shape = device;
    // PolyFillMode 2 fills by winding; every other value uses alternate (odd-even) filling.
    shape.setFillRule(state_.PolyFillMode == 2 ? Qt::WindingFill : Qt::OddEvenFill);
    if (fill) FillWithBrush(shape);
    if (stroke && (state_.Pen.Style & 0x0F) != 5) painter_.strokePath(shape, DevicePen());
}

void TVyMetafileCanvas::MoveTo(const QPointF &p)
{
    state_.Current = p;
    // The current position stays in logical units; only the path receives the device point.
    if (inPath_) path_.moveTo(LogicalToDevice().map(p));
}

void TVyMetafileCanvas::LineTo(const QPointF &p)
{
    const QTransform t = LogicalToDevice();
    if (inPath_) {
        // A line into an empty path starts the path at the current position.
        if (path_.elementCount() == 0) path_.moveTo(t.map(state_.Current));
        path_.lineTo(t.map(p));
    } else if ((state_.Pen.Style & 0x0F) != 5) {
        painter_.setPen(DevicePen());
        painter_.drawLine(t.map(state_.Current), t.map(p));
    }
    // The position moves even when the null pen draws nothing.
    state_.Current = p;
}

void TVyMetafileCanvas::Polyline(const QPolygonF &points, bool fromCurrent)
{
    if (points.isEmpty()) return;
    const QTransform t = LogicalToDevice();
    if (inPath_) {
        // Without fromCurrent, a new subpath starts at the first point. With it, the polyline
        // continues the path, starting at the current position only if the path is empty.
        if (!fromCurrent)
            path_.moveTo(t.map(points.first()));
        else if (path_.elementCount() == 0)
            path_.moveTo(t.map(state_.Current));
        for (qsizetype i = fromCurrent ? 0 : 1; i < points.size(); ++i)
            path_.lineTo(t.map(points[i]));
    } else {
        QPolygonF line;
        if (fromCurrent) line << state_.Current;
        line << points;
        QPainterPath p;
        p.addPolygon(t.map(line));
        Shape(p, false, true);
    }
    // Only the from-current form moves the current position.
    if (fromCurrent) state_.Current = points.last();
}

void TVyMetafileCanvas::PolyBezier(const QPolygonF &points, bool fromCurrent)
{
    const QTransform t = LogicalToDevice();
    QPainterPath p;
    qsizetype i = 0;
    if (fromCurrent) {
        p.moveTo(t.map(state_.Current));
    } else {
        if (points.isEmpty()) return;
        p.moveTo(t.map(points[0]));
        i = 1;
    }
    // Only complete groups of three points become curves, and leftovers are ignored; e.g. 7 points
    // not from current start at point 0, draw curves from 1 to 3 and 4 to 6, and end with i at 7.
    for (; i + 2 < points.size(); i += 3)
        p.cubicTo(t.map(points[i]), t.map(points[i + 1]), t.map(points[i + 2]));
    if (inPath_) {
        // connectPath joins the curve to the path's last point with a line, so a continuation
        // stays one figure.
        if (fromCurrent && path_.elementCount() > 0)
            path_.connectPath(p);
        else
            path_.addPath(p);
    } else {
        Shape(p, false, true);
    }
    // The current position becomes the last curve end used; e.g. 5 points from current give one
    // curve ending at points[2], and points 3 and 4 are dropped. With no complete curve, i stays 0
    // and the position does not move.
    if (fromCurrent && i > 0 && i <= points.size()) state_.Current = points[i - 1];
}

void TVyMetafileCanvas::PolyPolyline(const std::vector<QPolygonF> &lines)
{
    const QTransform t = LogicalToDevice();
    QPainterPath p;
    // Each line becomes its own open subpath, so the shape is stroked but never filled.
    for (const QPolygonF &l : lines) p.addPolygon(t.map(l));
    if (inPath_)
        path_.addPath(p);
    else
        Shape(p, false, true);
}

void TVyMetafileCanvas::PolyPolygon(const std::vector<QPolygonF> &polygons)
{
    const QTransform t = LogicalToDevice();
    QPainterPath p;
    for (const QPolygonF &poly : polygons) {
        // Empty polygons are skipped, and each one is closed, so both the fill and the stroke
        // include the closing edge.
        if (poly.isEmpty()) continue;
        p.addPolygon(t.map(poly));
        p.closeSubpath();
    }
    Shape(p, true, true);
}

void TVyMetafileCanvas::Rectangle(const QRectF &box)
{
    QPainterPath p;
    p.addRect(box.normalized());
    Shape(LogicalToDevice().map(p), true, true);
}

void TVyMetafileCanvas::RoundRect(const QRectF &box, const QSizeF &corner)
{
    QPainterPath p;
    // The corner size is the full width and height of the corner ellipse, and Qt takes radii,
    // hence the halving.
    p.addRoundedRect(box.normalized(), std::fabs(corner.width()) / 2,
                     std::fabs(corner.height()) / 2);
    Shape(LogicalToDevice().map(p), true, true);
}

void TVyMetafileCanvas::Ellipse(const QRectF &box)
{
    QPainterPath p;
    p.addEllipse(box.normalized());
    Shape(LogicalToDevice().map(p), true, true);
}

void TVyMetafileCanvas::Arc(const QRectF &b, const QPointF &start, const QPointF &end,
                            TArcKind kind)
{
    const QRectF box = b.normalized();
    const double a0 = ArcAngle(box, start);
    double sweep = ArcAngle(box, end) - a0;
    while (sweep <= 0) sweep += 360;  // counter-clockwise; equal ends: the whole ellipse
    QPainterPath p;
    // A pie runs from the centre out to the arc and back, a chord closes with a straight line, and
    // a plain arc is only stroked.
    if (kind == akPie) {
        p.moveTo(box.center());
        p.arcTo(box, a0, sweep);
        p.closeSubpath();
    } else {
        p.arcMoveTo(box, a0);
        p.arcTo(box, a0, sweep);
        if (kind == akChord) p.closeSubpath();
    }
    Shape(LogicalToDevice().map(p), kind != akArc, true);
}

void TVyMetafileCanvas::Text(const QPointF &refLogical, const QString &text,
                             const std::vector<double> &dx, uint32_t options,
                             const QRectF *rectLogical)
{
    const QTransform t = LogicalToDevice();
    const TVyMfState &s = state_;
    // Bit 1 of the alignment starts the text at the current position, and later advances it,
    // instead of using the given point.
    const bool updateCp = (s.TextAlign & 1) != 0;
    const QPointF ref = t.map(updateCp ? s.Current : refLogical);

    // The rectangle of ETO_OPAQUE (2) and ETO_CLIPPED (4).
    QPainterPath rectDevice;
    if (rectLogical && (options & 6)) {
        QPainterPath r;
        r.addRect(rectLogical->normalized());
        rectDevice = t.map(r);
        // The opaque rectangle is painted before the empty-text return, so it appears even when
        // there is no text.
        if ((options & 2) && !inPath_) painter_.fillPath(rectDevice, s.BkColor);
    }
    // Glyphs come from the application's font database; without the
    // application object (a tool without a user interface) there is none.
    if (text.isEmpty() || !qGuiApp) return;

    // The font's size in device pixels.
    const double yScale = std::hypot(t.m21(), t.m22());
    const double xScale = std::hypot(t.m11(), t.m12());
    // The logical height times the vertical scale gives the pixel size. A zero height falls back
    // to 12 px, a result below 1 or NaN becomes 1, and the size never exceeds 4096.
    double px = std::fabs(double(s.Font.Height)) * (std::isfinite(yScale) ? yScale : 1.0);
    if (!(px >= 1)) px = s.Font.Height == 0 ? 12 : 1;
    px = std::min(px, 4096.0);
    unsigned style = 0;
    // Weight 600 and above set the bold flag, and the flags together go to VyMakeFont.
    if (s.Font.Weight >= 600) style |= 1;
    if (s.Font.Italic) style |= 2;
    if (s.Font.Underline) style |= 4;
    if (s.Font.StrikeOut) style |= 8;
    QFont font = VyMakeFont(s.Font.Face.isEmpty() ? QStringLiteral("Arial") : s.Font.Face, style,
                            int(std::lround(px)));
    font.setStyleStrategy(QFont::NoAntialias);
    if (s.Font.Height > 0) {
        // A positive height is the cell's height (ascent plus descent).
        const QFontMetricsF probe(font);
        // The font is rescaled so its ascent plus descent equals px; e.g. px 20 with a probe
        // height of 24 gives 20*20/24, rounded to 17. A negative height is used directly.
        if (probe.height() > 0)
            font.setPixelSize(std::max(1, int(std::lround(px * px / probe.height()))));
    }
    const QFontMetricsF fm(font);

    // Advances in device pixels, per character.
    std::vector<double> adv;
    double width = 0;
    const bool haveDx = !dx.empty();
    // Per-character spacing is in logical units and is scaled by the horizontal scale, with
    // non-finite values becoming 0. Without spacing, the font's own advance gives the width.
    if (haveDx) {
        for (double d : dx) {
            const double a = d * (std::isfinite(xScale) ? xScale : 1.0);
            adv.push_back(std::isfinite(a) ? a : 0);
            width += adv.back();
        }
    } else {
        width = fm.horizontalAdvance(text);
    }
    double x0 = 0;
    // Alignment bits 6 centre the text and bit 2 right-aligns it. x0 is the text's offset from the
    // reference point.
    switch (s.TextAlign & 6) {
    case 6: x0 = -width / 2; break;
    case 2: x0 = -width; break;
    default: break;
    }
    double baseline = fm.ascent();
    // Bits 24 place the reference on the baseline, bit 8 at the bottom (descent below the
    // baseline), and otherwise at the top (ascent above it).
    if ((s.TextAlign & 24) == 24)
        baseline = 0;
    else if (s.TextAlign & 8)
        baseline = -fm.descent();

    // Escapement turns the text about the reference point; a mirrored
    // mapping does not mirror the letters.
    const double degrees = -double(s.Font.Escapement) / 10;
    QTransform place;
    place.translate(ref.x(), ref.y());
    if (degrees != 0) place.rotate(degrees);

    if (inPath_) {
        QPainterPath p;
        if (haveDx) {
            double x = x0;
            for (qsizetype i = 0; i < text.size(); ++i) {
                // In a path, each UTF-16 unit is added at its own x.
                p.addText(QPointF(x, baseline), font, QString(text[i]));
                if (size_t(i) < adv.size()) x += adv[size_t(i)];
            }
        } else {
            p.addText(QPointF(x0, baseline), font, text);
        }
        path_.addPath(place.map(p));
    } else {
        painter_.save();
        // ETO_CLIPPED narrows the clip to the rectangle; the surrounding save and restore keep
        // that clip, the font and the pen limited to this text.
        if (!rectDevice.isEmpty() && (options & 4))
            painter_.setClipPath(rectDevice, Qt::IntersectClip);
        painter_.setTransform(place, true);
        // The background box is filled only when the opaque rectangle has not already been
        // painted.
        if (s.BkMode == 2 && !(options & 2))
            painter_.fillRect(QRectF(x0, baseline - fm.ascent(), width, fm.height()), s.BkColor);
        painter_.setFont(font);
        painter_.setPen(s.TextColor);
        if (haveDx) {
            double x = x0;
            for (qsizetype i = 0; i < text.size(); ++i) {
                QString one(text[i]);
                // A surrogate pair is drawn as one glyph, and x advances by the spacing entries of
                // both of its units.
                if (text[i].isHighSurrogate() && i + 1 < text.size()) one += text[++i];
                painter_.drawText(QPointF(x, baseline), one);
                for (qsizetype k = i - one.size() + 1; k <= i; ++k)
                    if (size_t(k) < adv.size()) x += adv[size_t(k)];
            }
        } else {
            painter_.drawText(QPointF(x0, baseline), text);
        }
        painter_.restore();
    }
    // The new current position is the end of the text, mapped back to logical units through the
    // inverse transform; a mapping that cannot be inverted leaves the position unchanged.
    if (updateCp) {
        bool invertible = false;
        const QTransform back = t.inverted(&invertible);
        if (invertible) state_.Current = back.map(place.map(QPointF(x0 + width, 0)));
    }
}

void TVyMetafileCanvas::Bitmap(const QRectF &dest, const QImage &image, const QRectF &source,
                               uint32_t rop)
{
    // Bitmaps are never recorded into paths.
    if (inPath_ || image.isNull()) return;
    // The corners go to the device; a destination whose sides run against
    // the device's axes mirrors the bitmap.
    const QTransform t = LogicalToDevice();
    const QPointF a = t.map(dest.topLeft()), b = t.map(dest.bottomRight());
    // The source rectangle is rounded outward and cut to the image; if nothing is left, nothing is
    // drawn.
    const QRect src = source.toAlignedRect().intersected(image.rect());
    if (src.isEmpty()) return;
    QImage part = image.copy(src);
    const bool mirrorX = b.x() < a.x(), mirrorY = b.y() < a.y();
    if (mirrorX || mirrorY) part = part.mirrored(mirrorX, mirrorY);
    painter_.save();
    // The raster operation picks the composition mode, and save and restore keep that mode from
    // reaching later records.
    painter_.setCompositionMode(ModeOfRop(rop));
    painter_.drawImage(QRectF(a, b).normalized(), part);
    painter_.restore();
}

void TVyMetafileCanvas::PatBlt(const QRectF &dest, uint32_t rop)
{
    if (inPath_) return;
    QPainterPath p;
    p.addRect(dest.normalized());
    const QPainterPath dev = LogicalToDevice().map(p);
    // Only these three raster operations draw; any other leaves the area untouched.
    switch (rop) {
    case 0x00F00021: FillWithBrush(dev); break;                 // PATCOPY
    case 0x00000042: painter_.fillPath(dev, Qt::black); break;  // BLACKNESS
    case 0x00FF0062: painter_.fillPath(dev, Qt::white); break;  // WHITENESS
    default: break;
    }
}

// ---------------------------------------------------------------- paths

void TVyMetafileCanvas::BeginPath()
{
    inPath_ = true;
    pathDone_ = false;
    // Starting a path discards any path that has not yet been used.
    path_ = QPainterPath();
}

void TVyMetafileCanvas::EndPath()
{
    if (!inPath_) return;
    inPath_ = false;
    // pathDone_ marks the path as ready; the fill, stroke and clip calls below act only while it
    // is set.
    pathDone_ = true;
}

void TVyMetafileCanvas::AbortPath()
{
    inPath_ = false;
    pathDone_ = false;
    path_ = QPainterPath();
}

void TVyMetafileCanvas::CloseFigure()
{
    if (inPath_) path_.closeSubpath();
}

void TVyMetafileCanvas::FillPath()
{
    // Each consumer uses the finished path once and clears it with AbortPath, so a second call
    // without a new path does nothing.
    if (!pathDone_) return;
    QPainterPath p = path_;
    p.setFillRule(state_.PolyFillMode == 2 ? Qt::WindingFill : Qt::OddEvenFill);
    FillWithBrush(p);
    AbortPath();
}

void TVyMetafileCanvas::StrokePath()
{
    if (!pathDone_) return;
    // path_ already holds device coordinates, and the painter's own transform takes them on to the
    // target.
    if ((state_.Pen.Style & 0x0F) != 5) painter_.strokePath(path_, DevicePen());
    AbortPath();
}

void TVyMetafileCanvas::StrokeAndFillPath()
{
    if (!pathDone_) return;
    QPainterPath p = path_;
    p.setFillRule(state_.PolyFillMode == 2 ? Qt::WindingFill : Qt::OddEvenFill);
    FillWithBrush(p);
    if ((state_.Pen.Style & 0x0F) != 5) painter_.strokePath(p, DevicePen());
    AbortPath();
}

void TVyMetafileCanvas::SelectClipPath(int mode)
{
    if (!pathDone_) return;
    QPainterPath p = path_;
    p.setFillRule(state_.PolyFillMode == 2 ? Qt::WindingFill : Qt::OddEvenFill);
    // The path becomes the clip through the same combine modes as CombineClip, using the current
    // fill rule.
    CombineClip(p, mode);
    AbortPath();
}
