/*
 * Turns QPainter calls into Windows metafile records, scaling device pixels by scale_ into 16-bit
 * logical units. begin creates a fresh record writer and the initial context, and end closes any
 * open clip and collects the finished bytes. The drawing calls turn shapes into device polygons,
 * polylines, rectangles, ellipses, stretched DIBs or text. Before each record, Use selects pen,
 * brush and font objects, creating one only when its key differs from the selected one. SetClip
 * and Use share the selected and saved object tables, which must agree with the SaveDC/RestoreDC
 * nesting so that each object is deleted once and never while selected.
 */
#include "framework/model/metafile/VyWmfPaintEngine.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>

#include <algorithm>
#include <cmath>

#include "framework/model/core/VyCodec.h"

namespace {

constexpr uint16_t PS_NULL = 5;
constexpr uint16_t BS_NULL = 1;
constexpr uint16_t BS_SOLID = 0;
constexpr uint16_t BS_HATCHED = 2;
constexpr uint32_t SRCCOPY = 0x00CC0020;
constexpr uint32_t SRCAND = 0x008800C6;
constexpr uint32_t SRCPAINT = 0x00EE0086;

// Non-finite values give 0, and the others are rounded and held to ±32767.
int16_t Clamp16(double v)
{
    if (!std::isfinite(v)) return 0;
    return int16_t(std::clamp(std::lround(v), -32767L, 32767L));
}

// The COLORREF order has red in the low byte and blue in the third; alpha is dropped.
uint32_t ColorRef(const QColor &c)
{
    const QColor rgb = c.toRgb();
    return uint32_t(rgb.red()) | (uint32_t(rgb.green()) << 8) | (uint32_t(rgb.blue()) << 16);
}

// The raw bytes of the values form the key, so two objects are equal only when every value
// matches.
QByteArray Key(std::initializer_list<int64_t> values)
{
    QByteArray k;
    for (int64_t v : values) k.append(reinterpret_cast<const char *>(&v), sizeof v);
    return k;
}

// A ring of more points than one record holds, thinned evenly.
std::vector<QPoint> Thinned(const std::vector<QPoint> &points, size_t most)
{
    // Keeps the first and last points and picks indices i * (n - 1) / (most - 1) between them: 10
    // points thinned to 4 keep indices 0, 3, 6 and 9.
    if (points.size() <= most) return points;
    std::vector<QPoint> out;
    out.reserve(most);
    for (size_t i = 0; i < most; ++i) out.push_back(points[i * (points.size() - 1) / (most - 1)]);
    return out;
}

}  // namespace

TVyWmfPaintEngine::TVyWmfPaintEngine(int width, int height, int scale, const QByteArray &comment)
    : QPaintEngine(QPaintEngine::AllFeatures), width_(width), height_(height), scale_(scale),
      comment_(comment)
{}

// The bounds are given in units, and 96 * scale units make an inch, so the picture stays at 96
// dpi. Every cached value is reset to match the records written next; textColor_ 0 matches the
// SetTextColor(0) record.
bool TVyWmfPaintEngine::begin(QPaintDevice *)
{
    records_ = std::make_unique<TVyWmfRecords>(QRect(0, 0, width_ * scale_, height_ * scale_),
                                               uint16_t(96 * scale_));
    bytes_.clear();
    selected_ = {};
    saved_ = {};
    clipped_ = false;
    fillMode_ = 1;
    textColor_ = 0;
    transform_ = QTransform();
    if (!comment_.isEmpty()) records_->Comment(comment_);
    records_->SetWindowOrg(0, 0);
    records_->SetWindowExt(Clamp16(width_ * scale_), Clamp16(height_ * scale_));
    records_->SetBkMode(1);          // TRANSPARENT
    records_->SetTextAlign(24);      // TA_BASELINE | TA_LEFT
    records_->SetPolyFillMode(1);    // ALTERNATE
    records_->SetStretchBltMode(3);  // COLORONCOLOR
    records_->SetTextColor(0);
    return true;
}

bool TVyWmfPaintEngine::end()
{
    // Closing the clip first balances the last SaveDC and deletes the objects selected within it
    // before the records are finished.
    SetClip(nullptr);
    bytes_ = records_->Finish();
    records_.reset();
    return true;
}

QPoint TVyWmfPaintEngine::MapDevice(const QPointF &p) const
{
    // The device point is scaled into units and clamped, so points beyond the 16-bit range are
    // pinned to its edge.
    return QPoint(Clamp16(p.x() * scale_), Clamp16(p.y() * scale_));
}

QPoint TVyWmfPaintEngine::Map(const QPointF &p) const
{
    return MapDevice(transform_.map(p));
}

bool TVyWmfPaintEngine::AxisAligned() const
{
    // Only translation and positive scaling keep a rectangle a rectangle whose mapped top-left
    // corner is still its top-left.
    return transform_.type() <= QTransform::TxScale && transform_.m11() > 0 && transform_.m22() > 0;
}

std::vector<QPoint> TVyWmfPaintEngine::Points(const QPolygonF &devicePolygon) const
{
    std::vector<QPoint> out;
    out.reserve(size_t(devicePolygon.size()));
    for (const QPointF &p : devicePolygon) {
        const QPoint q = MapDevice(p);
        // Consecutive points that round to the same unit are dropped.
        if (out.empty() || out.back() != q) out.push_back(q);
    }
    return out;
}

// Objects: a new one is created and selected when what is needed differs
// from what is selected; the old one is deleted unless SaveDC keeps it.
void TVyWmfPaintEngine::Use(TKind kind, const QByteArray &key, const std::function<int()> &create)
{
    TSelected &s = selected_[kind];
    if (s.Index >= 0 && s.Key == key) return;
    // The new object is selected before the old one is deleted, so the deleted object is no longer
    // selected.
    const int index = create();
    records_->SelectObject(index);
    // While clipped, the object selected at SaveDC time belongs to the saved context, which
    // RestoreDC selects again, so it survives here; SetClip handles it when the clip ends.
    const bool keptBySave = clipped_ && saved_[kind].Index == s.Index;
    if (s.Index >= 0 && !keptBySave) records_->DeleteObject(s.Index);
    s.Key = key;
    s.Index = index;
}

void TVyWmfPaintEngine::UseNullPen()
{
    Use(kPen, Key({PS_NULL}), [&] { return records_->CreatePen(PS_NULL, 0, 0); });
}

void TVyWmfPaintEngine::UsePen(const QPen &pen)
{
    // A pen whose colour is fully transparent is written as the null pen, since alpha cannot be
    // kept.
    if (pen.style() == Qt::NoPen || pen.color().alpha() == 0) return UseNullPen();
    uint16_t style = 0;
    switch (pen.style()) {
    case Qt::DashLine: style = 1; break;
    case Qt::DotLine: style = 2; break;
    case Qt::DashDotLine: style = 3; break;
    case Qt::DashDotDotLine: style = 4; break;
    default: style = 0; break;
    }
    switch (pen.capStyle()) {
    case Qt::SquareCap: style |= 0x0100; break;
    case Qt::FlatCap: style |= 0x0200; break;
    default: break;
    }
    switch (pen.joinStyle()) {
    case Qt::BevelJoin: style |= 0x1000; break;
    case Qt::MiterJoin:
    case Qt::SvgMiterJoin: style |= 0x2000; break;
    default: break;
    }
    double w = pen.widthF();
    // A non-cosmetic width scales with the transform's area factor: scaling both axes by 2 gives a
    // determinant of 4 and doubles the width. A cosmetic width stays in device pixels.
    if (!pen.isCosmetic()) w *= std::sqrt(std::fabs(transform_.determinant()));
    // Width 0 stays 0, and any positive width is at least one unit.
    const int16_t width = w <= 0 ? 0 : std::max<int16_t>(1, Clamp16(w * scale_));
    const uint32_t colour = ColorRef(pen.color());
    Use(kPen, Key({style, width, colour}),
        [&] { return records_->CreatePen(style, width, colour); });
}

void TVyWmfPaintEngine::UseNullBrush()
{
    Use(kBrush, Key({BS_NULL}), [&] { return records_->CreateBrush(BS_NULL, 0, 0); });
}

void TVyWmfPaintEngine::UseBrush(const QBrush &brush)
{
    const Qt::BrushStyle bs = brush.style();
    if (bs == Qt::NoBrush) return UseNullBrush();
    if (bs == Qt::TexturePattern) {
        const QImage tile = brush.textureImage();
        if (!tile.isNull()) {
            // The -1 keeps texture keys apart from the keys of solid and hatched brushes.
            Use(kBrush, Key({-1, tile.cacheKey()}),
                [&] { return records_->CreateDibPatternBrush(tile); });
            return;
        }
    }
    QColor colour = brush.color();
    // A gradient is drawn as the colour of its first stop.
    if (brush.gradient() && !brush.gradient()->stops().isEmpty())
        colour = brush.gradient()->stops().first().second;
    if (colour.alpha() == 0) return UseNullBrush();
    int hatch = -1;
    switch (bs) {
    case Qt::HorPattern: hatch = 0; break;
    case Qt::VerPattern: hatch = 1; break;
    case Qt::FDiagPattern: hatch = 2; break;
    case Qt::BDiagPattern: hatch = 3; break;
    case Qt::CrossPattern: hatch = 4; break;
    case Qt::DiagCrossPattern: hatch = 5; break;
    default: break;
    }
    // Brush styles without a hatch equivalent, dense patterns included, become solid brushes.
    const uint16_t style = hatch < 0 ? BS_SOLID : BS_HATCHED;
    const uint16_t h = uint16_t(std::max(hatch, 0));
    const uint32_t c = ColorRef(colour);
    Use(kBrush, Key({style, c, h}), [&] { return records_->CreateBrush(style, c, h); });
}

void TVyWmfPaintEngine::UseFont(const QFont &font, bool wide)
{
    // A point size is converted at 96/72: 9 pt gives 12 pixels, then times the horizontal scale
    // and the units, so at scale 16 the height is -192.
    double px = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
    const double sx = std::hypot(transform_.m11(), transform_.m12());
    const int16_t height = int16_t(-std::max<int16_t>(1, Clamp16(px * sx * scale_)));
    const double angle = std::atan2(transform_.m12(), transform_.m11()) * 180.0 / M_PI;
    // The angle of the x axis is clockwise on screen, since y runs down, so it is negated into
    // counter-clockwise tenths: a 90° rotation gives -900.
    const int16_t escapement = Clamp16(-angle * 10.0);
    const int16_t weight = int16_t(std::clamp(int(font.weight()), 1, 1000));
    // Any character above 0x7F selects the Hangul character set, to match the CP949 text.
    const uint8_t charSet = wide ? 129 : 1;  // HANGUL_CHARSET, DEFAULT_CHARSET
    const QByteArray face = StringToCp949(font.family());
    QByteArray key = Key(
        {height, escapement, weight, font.italic(), font.underline(), font.strikeOut(), charSet});
    key.append(face);
    Use(kFont, key, [&] {
        return records_->CreateFont(height, escapement, weight, font.italic(), font.underline(),
                                    font.strikeOut(), charSet, face);
    });
}

void TVyWmfPaintEngine::SetFillRule(Qt::FillRule rule)
{
    const uint16_t mode = rule == Qt::WindingFill ? 2 : 1;
    // The mode record is written only when the rule changes.
    if (mode == fillMode_) return;
    records_->SetPolyFillMode(mode);
    fillMode_ = mode;
}

// Clipping is one rectangle kept between SaveDC and RestoreDC: a new clip
// restores the context first. Restoring selects again what SaveDC kept,
// so the objects selected since are deleted.
void TVyWmfPaintEngine::SetClip(const QRect *deviceClip)
{
    // An unchanged clip, or no clip while none is open, writes nothing.
    if (deviceClip && clipped_ && *deviceClip == clip_) return;
    if (!deviceClip && !clipped_) return;
    if (clipped_) {
        records_->RestoreDC();
        // Objects selected since SaveDC are deleted after RestoreDC has selected the saved ones
        // back, and the table returns to the saved state.
        for (size_t k = 0; k < selected_.size(); ++k) {
            if (selected_[k].Index >= 0 && selected_[k].Index != saved_[k].Index)
                records_->DeleteObject(selected_[k].Index);
            selected_[k] = saved_[k];
        }
        clipped_ = false;
    }
    if (deviceClip) {
        records_->SaveDC();
        // The snapshot records which objects the saved context holds, which Use then does not
        // delete.
        saved_ = selected_;
        records_->IntersectClipRect(*deviceClip);
        clip_ = *deviceClip;
        clipped_ = true;
    }
}

void TVyWmfPaintEngine::updateState(const QPaintEngineState &newState)
{
    const DirtyFlags flags = newState.state();
    if (flags & DirtyTransform) transform_ = newState.transform();
    if (flags & DirtyPen) pen_ = newState.pen();
    if (flags & DirtyBrush) brush_ = newState.brush();
    if (flags & DirtyFont) font_ = newState.font();
    // A transform change also reopens the clip, because the clip rectangle is stored in device
    // units.
    if (flags & (DirtyClipEnabled | DirtyClipRegion | DirtyClipPath | DirtyTransform)) {
        QPainter *p = painter();
        if (p && p->hasClipping()) {
            // Only the clip's bounding rectangle is kept, mapped to device pixels and then into
            // units.
            const QRectF box = p->transform().mapRect(p->clipBoundingRect());
            const QRect r(MapDevice(box.topLeft()), MapDevice(box.bottomRight()));
            SetClip(&r);
        } else {
            SetClip(nullptr);
        }
    }
}

void TVyWmfPaintEngine::FillPolygons(const std::vector<std::vector<QPoint>> &polygons, bool withPen)
{
    std::vector<std::vector<QPoint>> rings;
    // Rings of fewer than three points are dropped, and longer ones are thinned to fit one
    // record's point count.
    for (const auto &poly : polygons)
        if (poly.size() >= 3) rings.push_back(Thinned(poly, 0xFFFF));
    if (rings.empty()) return;
    if (withPen)
        UsePen(pen_);
    else
        UseNullPen();
    UseBrush(brush_);
    // A single ring that fits goes out as a Polygon; otherwise the rings go out as PolyPolygon
    // records of at most 0xFFFF rings each.
    if (rings.size() == 1 && rings[0].size() <= size_t(TVyWmfRecords::MaxPoints))
        records_->Polygon(rings[0]);
    else
        for (size_t i = 0; i < rings.size(); i += 0xFFFF)
            records_->PolyPolygon(std::vector<std::vector<QPoint>>(
                rings.begin() + qsizetype(i),
                rings.begin() + qsizetype(std::min(rings.size(), i + 0xFFFF))));
}

void TVyWmfPaintEngine::StrokePolyline(const std::vector<QPoint> &points)
{
    if (points.empty()) return;
    UsePen(pen_);
    if (points.size() == 1) {  // a dot: a polyline of one step
        records_->Polyline({points[0], points[0] + QPoint(1, 0)});
        return;
    }
    const size_t most = TVyWmfRecords::MaxPoints;
    // Chunks of at most MaxPoints points overlap by one point, so each polyline starts where the
    // previous one ended and the line stays unbroken.
    for (size_t i = 0; i + 1 < points.size(); i += most - 1) {
        const size_t n = std::min(most, points.size() - i);
        records_->Polyline(
            std::vector<QPoint>(points.begin() + qsizetype(i), points.begin() + qsizetype(i + n)));
    }
}

void TVyWmfPaintEngine::drawPath(const QPainterPath &path)
{
    const QList<QPolygonF> subpaths = path.toSubpathPolygons(transform_);
    std::vector<std::vector<QPoint>> polys;
    std::vector<bool> closed;
    for (const QPolygonF &s : subpaths) {
        polys.push_back(Points(s));
        // Closed subpaths come back from toSubpathPolygons with the first point repeated, so a
        // closed ring also strokes all the way round.
        closed.push_back(s.size() > 2 && s.isClosed());
    }
    const bool fill = brush_.style() != Qt::NoBrush;
    const bool stroke = pen_.style() != Qt::NoPen;
    const bool allClosed = std::all_of(closed.begin(), closed.end(), [](bool c) { return c; });
    if (fill) {
        SetFillRule(path.fillRule());
        // The pen outlines the filled shape only when every subpath is closed. Otherwise the fill
        // has no outline, and every subpath is stroked afterwards as a polyline with the null
        // brush. An empty path draws nothing.
        FillPolygons(polys, stroke && allClosed);
        if (allClosed) return;
    }
    if (!stroke) return;
    UseNullBrush();
    for (const auto &poly : polys) StrokePolyline(poly);
}

void TVyWmfPaintEngine::drawPolygon(const QPointF *points, int count, PolygonDrawMode mode)
{
    if (count <= 0) return;
    QPolygonF device;
    device.reserve(count);
    for (int i = 0; i < count; ++i) device << transform_.map(points[i]);
    std::vector<QPoint> poly = Points(device);
    if (mode == PolylineMode) {
        StrokePolyline(poly);
        return;
    }
    SetFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    if (brush_.style() == Qt::NoBrush) {
        if (pen_.style() == Qt::NoPen) return;
        // With no brush the polygon is closed by hand and stroked as a polyline.
        if (poly.size() > 2 && poly.front() != poly.back()) poly.push_back(poly.front());
        UseNullBrush();
        StrokePolyline(poly);
        return;
    }
    FillPolygons({poly}, true);
}

void TVyWmfPaintEngine::drawLines(const QLineF *lines, int count)
{
    if (pen_.style() == Qt::NoPen) return;
    // Each line becomes its own two-point polyline.
    for (int i = 0; i < count; ++i) StrokePolyline({Map(lines[i].p1()), Map(lines[i].p2())});
}

void TVyWmfPaintEngine::drawRects(const QRectF *rects, int count)
{
    for (int i = 0; i < count; ++i) {
        if (!AxisAligned()) {
            QPainterPath p;
            p.addRect(rects[i]);
            drawPath(p);
            continue;
        }
        const QRect r(Map(rects[i].topLeft()), Map(rects[i].bottomRight()));
        UsePen(pen_);
        UseBrush(brush_);
        // QRect's corner constructor adds one unit to each side, which is taken off here: corners
        // (0,0) and (160,80) give a 161 x 81 rect, passed on as 160 x 80.
        records_->Rectangle(QRect(r.topLeft(), r.size() - QSize(1, 1)));
    }
}

void TVyWmfPaintEngine::drawEllipse(const QRectF &rect)
{
    if (!AxisAligned()) {
        QPainterPath p;
        p.addEllipse(rect);
        drawPath(p);
        return;
    }
    const QRect r(Map(rect.topLeft()), Map(rect.bottomRight()));
    UsePen(pen_);
    UseBrush(brush_);
    records_->Ellipse(QRect(r.topLeft(), r.size() - QSize(1, 1)));
}

void TVyWmfPaintEngine::drawPoints(const QPointF *points, int count)
{
    if (pen_.style() == Qt::NoPen) return;
    for (int i = 0; i < count; ++i) {
        const QPoint p = Map(points[i]);
        // Each point is drawn as a one-unit dot.
        StrokePolyline({p});
    }
}

void TVyWmfPaintEngine::drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr)
{
    drawImage(r, pm.toImage(), sr, Qt::AutoColor);
}

void TVyWmfPaintEngine::drawImage(const QRectF &r, const QImage &image, const QRectF &sr,
                                  Qt::ImageConversionFlags)
{
    if (image.isNull() || r.isEmpty()) return;
    QImage part = image.copy(sr.toAlignedRect());
    // The target is the bounding box of the transformed rectangle, so a rotated image is drawn
    // upright within it.
    DrawDeviceImage(transform_.mapRect(r), part);
}

// A transparent image is drawn as its mask (SRCAND: black where opaque)
// and then its colours on black (SRCPAINT), the way GDI draws sprites.
void TVyWmfPaintEngine::DrawDeviceImage(const QRectF &deviceRect, const QImage &source)
{
    // A destination that maps to no unit at all draws nothing.
    const QRect dest(MapDevice(deviceRect.topLeft()), MapDevice(deviceRect.bottomRight()));
    if (dest.width() <= 0 || dest.height() <= 0) return;
    QImage image = source;
    // Never more pixels than the picture shows, and 16-bit sizes.
    const QSize shown(std::max(1, int(std::ceil(deviceRect.width()))),
                      std::max(1, int(std::ceil(deviceRect.height()))));
    // Each side is reduced separately to the device pixels shown: a 1000 x 1000 image in a 100 x
    // 50 area becomes 100 x 50.
    if (image.width() > shown.width() || image.height() > shown.height())
        image = image.scaled(image.size().boundedTo(shown), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    if (!image.hasAlphaChannel()) {
        records_->StretchDib(dest, image, SRCCOPY);
        return;
    }
    image = image.convertToFormat(QImage::Format_ARGB32);
    QImage mask(image.size(), QImage::Format_RGB32);
    QImage colours(image.size(), QImage::Format_RGB32);
    bool transparent = false;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *src = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        QRgb *m = reinterpret_cast<QRgb *>(mask.scanLine(y));
        QRgb *c = reinterpret_cast<QRgb *>(colours.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Alpha of 128 or more counts as opaque. The mask is black there and white elsewhere,
            // and the colour image is black where transparent, so AND then OR leaves the
            // background under transparent pixels.
            const bool opaque = qAlpha(src[x]) >= 128;
            transparent = transparent || !opaque;
            m[x] = opaque ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            c[x] = opaque ? (src[x] | 0xFF000000u) : qRgb(0, 0, 0);
        }
    }
    // An image that has an alpha channel but no transparent pixel is drawn in one SRCCOPY.
    if (!transparent) {
        records_->StretchDib(dest, colours, SRCCOPY);
        return;
    }
    records_->StretchDib(dest, mask, SRCAND);
    records_->StretchDib(dest, colours, SRCPAINT);
}

void TVyWmfPaintEngine::drawTextItem(const QPointF &p, const QTextItem &textItem)
{
    const QString text = textItem.text();
    if (text.isEmpty() || pen_.style() == Qt::NoPen) return;
    const bool wide =
        std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0x7F; });
    UseFont(textItem.font(), wide);
    const uint32_t colour = ColorRef(pen_.color());
    if (colour != textColor_) {
        // The text colour comes from the pen and is written only when it changes.
        records_->SetTextColor(colour);
        textColor_ = colour;
    }
    const QPoint at = Map(p);
    // The point is the baseline start, matching the text alignment set in begin.
    records_->ExtTextOut(int16_t(at.x()), int16_t(at.y()), StringToCp949(text));
}
