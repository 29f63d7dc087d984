/*
 * Draws an opened CAD drawing into a device rectangle with QPainter. DrawCadDrawing fits the
 * model-space extents to the rectangle with Y turned downward and hands the entity list to
 * TCadPainter. TCadPainter walks each entity and recurses into block inserts with a composed
 * transform. Each entity first resolves its layer, skipping hidden ones, then its colour and line
 * type; block contents inherit these from the insert through TInherited. Polylines, hatches, texts
 * and inserts each have their own branch, and painter state changed for clipping or text is saved
 * and restored around it.
 */
#include "framework/storage/cad/VyCadPainter.h"

#include "framework/storage/cad/VyCadColors.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Insert nesting deeper than 16 levels is not drawn, which also stops a block that inserts itself
// from recursing without end.
constexpr int MaxDepth = 16;
// Dash segments one pattern hatch may draw.
constexpr size_t MaxPatternSegments = 400000;

// What an insert passes down to its block's entities. It is empty at model-space level, so a "by
// block" colour falls back to the default colour there.
struct TInherited {
    const TVyCadLayer *Layer = nullptr;  // for entities on layer "0" in blocks
    QColor Color;                        // for colour "by block"
    QString LineType;                    // for line type "BYBLOCK"
};

// Holds the painter, drawing and default colour for one DrawCadDrawing call; font_ is reused for
// every text and resized for each one.
class TCadPainter {
public:
    TCadPainter(QPainter &painter, const TVyCadDrawing &drawing, const QColor &defaultColor)
        : p_(painter), d_(drawing), default_(defaultColor), font_(QStringLiteral("NanumGothic"))
    {}

    // depth counts insert levels: 0 for model space, and one more for each block level.
    void DrawList(const std::vector<TVyCadEntity> &entities, const QTransform &t,
                  const TInherited &inherited, int depth)
    {
        if (depth > MaxDepth) return;
        for (const TVyCadEntity &e : entities) DrawEntity(e, t, inherited, depth);
    }

private:
    const TVyCadLayer *LayerOf(const TVyCadEntity &e, const TInherited &inherited) const
    {
        // Inside a block, entities on layer "0" or on no layer take the insert's layer for
        // visibility, colour and line type. Elsewhere the name is looked up, and an unknown name
        // yields null, which is never hidden.
        if (inherited.Layer && (e.Layer.isEmpty() || e.Layer == QLatin1String("0")))
            return inherited.Layer;
        return d_.FindLayer(e.Layer);
    }

    QColor ColorOf(const TVyCadEntity &e, const TVyCadLayer *layer,
                   const TInherited &inherited) const
    {
        // Priority: the entity's true colour, then by block (0), then by layer (256 or out of
        // range), then its own index. Example: Color 1 on any layer gives pure red.
        if (e.TrueColor >= 0) return QColor(QRgb(0xFF000000u | uint32_t(e.TrueColor)));
        if (e.Color == 0) return inherited.Color.isValid() ? inherited.Color : default_;
        // A layer's negative index still yields its colour, since CadIndexColor uses the absolute
        // value.
        if (e.Color == 256 || e.Color < 0 || e.Color > 256) {
            if (!layer) return default_;
            if (layer->TrueColor >= 0)
                return QColor(QRgb(0xFF000000u | uint32_t(layer->TrueColor)));
            return CadIndexColor(layer->Color, default_);
        }
        return CadIndexColor(e.Color, default_);
    }

    static double Scale(const QTransform &t)
    {
        // The square root of the absolute determinant is the transform's mean length scale, e.g. 2
        // for sx = 2 and sy = -2. It turns drawing units into pixels.
        return std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
    }

    QPen PenFor(const TVyCadEntity &e, const TVyCadLayer *layer, const QColor &color,
                const TInherited &inherited, const QTransform &t) const
    {
        // A cosmetic pen of width 0 is one device pixel at any zoom, so the dash lengths below are
        // in pixels.
        QPen pen(color, 0);
        pen.setCosmetic(true);
        QString name = e.LineType;
        // BYLAYER or an empty name uses the layer's type, upper-cased to match the map's keys, and
        // BYBLOCK uses the insert's type; an unknown name draws solid.
        if (name.isEmpty() || name == QLatin1String("BYLAYER"))
            name = layer ? layer->LineType.toUpper() : QString();
        else if (name == QLatin1String("BYBLOCK"))
            name = inherited.LineType;
        const auto type = d_.LineTypes.find(name);
        if (type == d_.LineTypes.end() || type->second.Dashes.empty()) return pen;
        // Pixels per pattern unit: the transform's scale times the drawing's and the entity's line
        // type scales.
        const double unit = Scale(t) * d_.LineTypeScale * e.LineTypeScale;
        QList<qreal> pattern;
        double total = 0;
        // Qt expects alternating dash and gap lengths starting with a dash. Example: dashes {0.5,
        // -0.25} at 10 pixels per unit give [5, 2.5], total 7.5. A dot (0) becomes a 1-pixel dash,
        // a leading gap gets a zero-length dash before it, and adjacent gaps merge.
        for (double dash : type->second.Dashes) {
            const double px = std::abs(dash) * unit;
            total += px;
            if (dash >= 0) {
                if (pattern.size() % 2 == 1) pattern << 0;  // two dashes in a row: no gap between
                pattern << std::max(px, 1.0);
            } else {
                if (pattern.isEmpty()) pattern << 0;
                if (pattern.size() % 2 == 0)
                    pattern.back() += px;
                else
                    pattern << px;
            }
        }
        // An odd-length list ends with a dash, so a zero gap completes the pair.
        if (pattern.size() % 2 == 1) pattern << 0;
        // Patterns finer than a few pixels read as a solid line.
        if (total < 4 || pattern.size() < 2) return pen;
        pen.setDashPattern(pattern);
        return pen;
    }

    void DrawEntity(const TVyCadEntity &e, const QTransform &t, const TInherited &inherited,
                    int depth)
    {
        const TVyCadLayer *layer = LayerOf(e, inherited);
        // A layer switched off in the view hides all its entities, including block contents that
        // inherit it.
        if (layer && !layer->Visible) return;
        const QColor color = ColorOf(e, layer, inherited);
        switch (e.Kind) {
        case TVyCadEntity::ekPolyline: {
            p_.setPen(PenFor(e, layer, color, inherited, t));
            p_.setBrush(Qt::NoBrush);
            for (const QPolygonF &line : e.Lines) {
                const QPolygonF device = t.map(line);
                // A one-point polyline would draw nothing as a line, so it is drawn as a point.
                if (device.size() == 1)
                    p_.drawPoint(device[0]);
                else if (e.Closed)
                    p_.drawPolygon(device);
                else
                    p_.drawPolyline(device);
            }
            break;
        }
        case TVyCadEntity::ekHatch: {
            QPainterPath path;
            // Odd-even filling makes inner loops into holes; loops of fewer than three points
            // enclose nothing and are skipped.
            path.setFillRule(Qt::OddEvenFill);
            for (const QPolygonF &loop : e.Lines) {
                if (loop.size() >= 3) path.addPolygon(t.map(loop));
            }
            if (e.Solid) {
                p_.fillPath(path, color);
            } else if (!e.Pattern.empty()) {
                DrawPattern(e, path, t, color);
            } else {
                QBrush brush(color, Qt::BDiagPattern);
                p_.fillPath(path, brush);
            }
            break;
        }
        case TVyCadEntity::ekText: DrawText(e, t, color); break;
        case TVyCadEntity::ekInsert: {
            const auto block = d_.Blocks.find(e.Block);
            if (block == d_.Blocks.end()) break;
            TInherited inner;
            inner.Layer = layer;
            inner.Color = color;
            // What the block's entities inherit: the resolved layer and colour, and the line type,
            // where BYLAYER resolves to the insert's layer's type at this point.
            inner.LineType = e.LineType == QLatin1String("BYLAYER") || e.LineType.isEmpty()
                                 ? (layer ? layer->LineType.toUpper() : QString())
                                 : e.LineType;
            // Rows or Columns of 0 or less draw nothing; each cell of the array gets its own
            // transform.
            for (int r = 0; r < e.Rows; ++r) {
                for (int c = 0; c < e.Columns; ++c) {
                    // A block point goes through these steps in reverse order: the block base
                    // moves to the origin, then scale, then the cell's column and row offset, then
                    // rotation, then the move to the insert position. local * t then maps on to
                    // the device.
                    QTransform local;
                    local.translate(e.Position.x(), e.Position.y());
                    local.rotateRadians(e.Angle);
                    local.translate(c * e.ColumnSpacing, r * e.RowSpacing);
                    local.scale(e.ScaleX, e.ScaleY);
                    local.translate(-block->second.Base.x(), -block->second.Base.y());
                    DrawList(block->second.Entities, local * t, inner, depth + 1);
                }
            }
            break;
        }
        }
    }

    // The pattern's line families clipped to the hatch's boundary. Families
    // denser than half a pixel, and more dashes than the budget allows,
    // fill or draw solid: the same look at that size.
    void DrawPattern(const TVyCadEntity &e, const QPainterPath &devicePath, const QTransform &t,
                     const QColor &color)
    {
        // Drawing-space box of the boundary: each family's lines are laid across it, and the clip
        // path trims them to the loops.
        QRectF box;
        for (const QPolygonF &loop : e.Lines) box = box.united(loop.boundingRect());
        const double scale = Scale(t);
        if (box.isEmpty() || !(scale > 0) || !std::isfinite(scale)) return;
        const QPointF corners[4] = {box.topLeft(), box.topRight(), box.bottomLeft(),
                                    box.bottomRight()};
        std::vector<QLineF> segments;
        std::vector<QPointF> dots;
        size_t budget = MaxPatternSegments;
        bool solid = false;
        for (const TVyCadPatternLine &line : e.Pattern) {
            const double a = line.Angle * M_PI / 180;
            const QPointF d(std::cos(a), std::sin(a)), n(-d.y(), d.x());
            // Spacing is the offset's component across the lines, which is the distance between
            // neighbouring lines; under half a pixel, including 0, the family fills solid.
            const double spacing = QPointF::dotProduct(line.Offset, n);
            if (!std::isfinite(spacing) || !std::isfinite(a)) continue;
            if (std::abs(spacing) * scale < 0.5) {
                solid = true;
                break;
            }
            double sMin = 1e300, sMax = -1e300;
            for (const QPointF &c : corners) {
                // Corner projections in units of spacing give the range of line indexes k that can
                // cross the box, e.g. s from -2.3 to 4.1 gives k = -3..5.
                const double s = QPointF::dotProduct(c - line.Base, n) / spacing;
                sMin = std::min(sMin, s);
                sMax = std::max(sMax, s);
            }
            const double kFirst = std::floor(sMin), kLast = std::ceil(sMax);
            // If there are more lines than the remaining budget, the hatch fills solid instead of
            // drawing only some of them.
            if (kLast - kFirst > double(budget)) {
                solid = true;
                break;
            }
            double period = 0;
            for (double dash : line.Dashes) period += std::abs(dash);
            // Dash periods under 2 pixels draw as continuous lines.
            const bool dashed = period * scale >= 2;
            for (double k = kFirst; k <= kLast && budget > 0; ++k) {
                const QPointF origin = line.Base + k * line.Offset;
                double tMin = 1e300, tMax = -1e300;
                // The corners' extent along the line gives a segment that spans the whole box.
                for (const QPointF &c : corners) {
                    const double s = QPointF::dotProduct(c - origin, d);
                    tMin = std::min(tMin, s);
                    tMax = std::max(tMax, s);
                }
                if (!dashed) {
                    segments.emplace_back(t.map(origin + tMin * d), t.map(origin + tMax * d));
                    --budget;
                    continue;
                }
                // Dashes repeat from the family's origin on.
                for (double at = std::floor(tMin / period) * period; at < tMax && budget > 0;) {
                    for (double dash : line.Dashes) {
                        const double len = std::abs(dash);
                        if (dash > 0)
                            segments.emplace_back(t.map(origin + at * d),
                                                  t.map(origin + (at + len) * d));
                        else if (dash == 0)
                            dots.push_back(t.map(origin + at * d));
                        at += len;
                        if (--budget == 0) break;
                    }
                }
            }
            // The budget is shared across families; if any family uses it up, the whole hatch is
            // filled solid and the collected lines are dropped.
            if (budget == 0) {
                solid = true;
                break;
            }
        }
        if (solid) {
            p_.fillPath(devicePath, color);
            return;
        }
        p_.save();
        // Clipping to the boundary trims the box-wide lines; save and restore keep the clip and
        // pen from affecting later entities.
        p_.setClipPath(devicePath, Qt::IntersectClip);
        QPen pen(color, 0);
        pen.setCosmetic(true);
        p_.setPen(pen);
        p_.drawLines(segments.data(), int(segments.size()));
        if (!dots.empty()) p_.drawPoints(dots.data(), int(dots.size()));
        p_.restore();
    }

    void DrawText(const TVyCadEntity &e, const QTransform &t, const QColor &color)
    {
        if (e.Text.isEmpty()) return;
        // Text height in pixels; texts under one pixel or above 4000 are skipped.
        const double height = e.Height * Scale(t);
        if (!(height >= 1) || height > 4000) return;
        const QPointF origin = t.map(e.Position);
        // Mapping a unit vector along the text angle gives its on-screen direction, so insert
        // rotation and mirroring are included.
        const QPointF ahead = t.map(e.Position + QPointF(std::cos(e.Angle), std::sin(e.Angle)));
        const double angle = std::atan2(ahead.y() - origin.y(), ahead.x() - origin.x());
        // The drawing's height is the capital height.
        font_.setPixelSize(std::max(1, int(std::lround(height / 0.72))));
        const QFontMetricsF metrics(font_);
        const QStringList lines = e.Text.split(u'\n');
        // Multiline text steps 5/3 of the height per line, while single-line text uses the font's
        // line spacing; only single-line text applies WidthFactor.
        const double lineStep = e.MText ? height * 5.0 / 3.0 : metrics.lineSpacing();
        const double widthFactor = e.MText ? 1.0 : e.WidthFactor;
        double width = 0;
        for (const QString &line : lines)
            width = std::max(width, metrics.horizontalAdvance(line) * widthFactor);
        const double blockHeight = height + lineStep * double(lines.size() - 1);
        // Attachment 1..9 splits into a column (left, centre, right) and a row. Example: 7 gives
        // column 0 and row 2, left-aligned with the block's bottom at the position.
        const int column = (e.Attachment - 1) % 3;
        const int row = (e.Attachment - 1) / 3;  // 0 top, 1 middle, 2 bottom, 3 baseline
        const double dx = column == 0 ? 0 : column == 1 ? -width / 2 : -width;
        // y of the first line's baseline, relative to the attachment point.
        double firstBaseline = 0;
        // Y runs down here. A top row hangs the first baseline one height below the position, a
        // middle row centres the block on it, and a bottom row lifts the block so its last
        // baseline sits on it; any other row puts the first baseline on the position.
        if (row == 0)
            firstBaseline = height;
        else if (row == 1)
            firstBaseline = height - blockHeight / 2;
        else if (row == 2)
            firstBaseline = height - blockHeight;
        p_.save();
        p_.translate(origin);
        p_.rotate(angle * 180 / M_PI);
        // Drawing to device turns Y over; a mirrored insert turns it back,
        // and its texts read mirrored.
        if (t.determinant() > 0) p_.scale(1, -1);
        p_.setFont(font_);
        p_.setPen(color);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const double y = firstBaseline + lineStep * double(i);
            p_.save();
            p_.translate(dx, y);
            // Stretching only x applies the width factor to the glyphs; dx already uses the
            // stretched width.
            p_.scale(widthFactor, 1);
            p_.drawText(QPointF(0, 0), lines[i]);
            p_.restore();
        }
        p_.restore();
    }

    QPainter &p_;
    const TVyCadDrawing &d_;
    QColor default_;
    QFont font_;
};

}  // namespace

void DrawCadDrawing(QPainter &painter, const TVyCadDrawing &drawing, const QRect &rect,
                    const QColor &defaultColor)
{
    const double w = drawing.Right - drawing.Left;
    const double h = drawing.Top - drawing.Bottom;
    // The extents' edges fall on the rectangle's first and last pixels.
    const double sx = w > 0 ? (rect.right() - rect.left()) / w : 1;
    const double sy = h > 0 ? (rect.bottom() - rect.top()) / h : 1;
    // Drawing units to device: x from the left, y down from the top.
    const QTransform toDevice(sx, 0, 0, -sy, rect.left() - drawing.Left * sx,
                              rect.top() + drawing.Top * sy);
    painter.save();
    // Lines stay crisp (one device pixel, full colour); text is smoothed.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    TCadPainter cad(painter, drawing, defaultColor);
    // Model space starts at depth 0 with nothing inherited.
    cad.DrawList(drawing.ModelSpace, toDevice, TInherited{}, 0);
    painter.restore();
}
