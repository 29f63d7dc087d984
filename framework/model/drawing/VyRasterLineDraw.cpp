// Drawing of raster line types: plain strokes as pen lines, dashed strokes
// stepped pixel by pixel with Bresenham's algorithm, offset strokes moved
// sideways segment by segment, and the enlarged copy used for printing.
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "framework/model/drawing/VyColor.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyRasterLineType.h"

namespace {

// Masks longer than this (only possible from a damaged file) are not drawn.
constexpr int64_t kMaxMaskLength = int64_t(1) << 20;
// A segment is stepped for at most this many pixels.
constexpr int64_t kMaxSegmentPixels = int64_t(1) << 24;
// The enlarged copy for printing is made only up to this many pixels.
constexpr int64_t kMaxWidenedPixels = int64_t(1) << 22;

// Rounded to the nearest pixel (halves to even): truncation would pull
// every offset of less than a pixel's diagonal back onto the line, so that
// a double line collapses into one on sloped segments.
int32_t ClampToInt(double v)
{
    v = std::nearbyint(v);
    if (!(v > double(std::numeric_limits<int32_t>::min())))
        return std::numeric_limits<int32_t>::min();
    if (!(v < double(std::numeric_limits<int32_t>::max())))
        return std::numeric_limits<int32_t>::max();
    return int32_t(v);
}

// The segment a-b moved sideways by d pixels to the left of its direction
// as seen on the screen (device y grows downward).
void MoveSideways(TPoint &a, TPoint &b, int32_t d)
{
    if (a.X == b.X) {
        const double dx = b.Y >= a.Y ? double(d) : -double(d);
        a.X = ClampToInt(a.X + dx);
        b.X = ClampToInt(b.X + dx);
    } else if (a.Y == b.Y) {
        const double dy = b.X > a.X ? -double(d) : double(d);
        a.Y = ClampToInt(a.Y + dy);
        b.Y = ClampToInt(b.Y + dy);
    } else {
        // Turned about a to lie along +x, moved to y - d, turned back: both
        // ends move by d * (sin, -cos) of the segment's angle.
        const double angle = Angle2D({double(a.X), double(a.Y)}, {double(b.X), double(b.Y)});
        const double mx = double(d) * std::sin(angle), my = -double(d) * std::cos(angle);
        a = {ClampToInt(a.X + mx), ClampToInt(a.Y + my)};
        b = {ClampToInt(b.X + mx), ClampToInt(b.Y + my)};
    }
}

// Steps one dashed stroke along segments, collecting the pixels whose mask
// flag is set.
class MaskStepper {
public:
    MaskStepper(const std::vector<bool> &mask, const QRect &area) : mask_(mask), area_(area) {}

    void Restart() { index_ = 0; }

    void Segment(TPoint a, TPoint b)
    {
        const int64_t dx = std::llabs(int64_t(b.X) - a.X), dy = std::llabs(int64_t(b.Y) - a.Y);
        const bool yMajor = dy > dx;
        const int64_t major = yMajor ? dy : dx, minor = yMajor ? dx : dy;
        const int sx = b.X >= a.X ? 1 : -1, sy = b.Y >= a.Y ? 1 : -1;
        int64_t x = a.X, y = a.Y;
        int64_t d = 2 * minor - major;
        const int64_t steps = std::min(major, kMaxSegmentPixels);
        // Wholly beside the area: only the dash position moves on.
        if ((a.X < area_.left() && b.X < area_.left()) ||
            (a.X > area_.right() && b.X > area_.right()) ||
            (a.Y < area_.top() && b.Y < area_.top()) ||
            (a.Y > area_.bottom() && b.Y > area_.bottom())) {
            index_ = (index_ + steps + 1) % int64_t(mask_.size());
            return;
        }
        for (int64_t i = 0; i <= steps; ++i) {
            if (mask_[size_t(index_)] && area_.contains(int(x), int(y)))
                pixels_.emplace_back(int(x), int(y));
            if (++index_ >= int64_t(mask_.size())) index_ = 0;
            if (d < 0) {
                if (yMajor)
                    y += sy;
                else
                    x += sx;
                d += 2 * minor;
            } else {
                x += sx;
                y += sy;
                d += 2 * minor - 2 * major;
            }
        }
    }

    const std::vector<QPoint> &Pixels() const { return pixels_; }

private:
    const std::vector<bool> &mask_;
    QRect area_;
    int64_t index_ = 0;
    std::vector<QPoint> pixels_;
};

std::vector<bool> BuildMask(const TVyDashPattern &pattern, int64_t length)
{
    std::vector<bool> mask(size_t(length), false);
    int64_t pos = 0;
    for (int32_t i = 0; i < pattern.Runs.Count(); ++i) {
        const int64_t run = pattern.Runs[i];
        if (i % 2 == 0)
            for (int64_t k = 0; k < run; ++k) mask[size_t(pos + k)] = true;
        pos += run;
    }
    return mask;
}

}  // namespace

void TVyRasterLineType::DrawPolyline(TVyDevicePoints points, TVyPartCounts partSizes,
                                     QPainter &canvas, const TVyGrapher *grapher, TColor color,
                                     int width, bool flow)
{
    if (partSizes.empty()) return;
    int f = 1;
    if (grapher && grapher->ForPrinter && grapher->ScreenDpiY > 0)
        f = std::max(1, grapher->PrinterDpiY / grapher->ScreenDpiY);
    if (period_ == 0) ComputePeriod();
    if (period_ == 0) return;
    if (f > 1 && period_ >= 1) {
        if (std::unique_ptr<TVyRasterLineType> widened = Widened(f)) {
            widened->ComputePeriod();
            widened->DrawPatterns(points, partSizes, canvas, color, width, flow);
            return;
        }
    }
    DrawPatterns(points, partSizes, canvas, color, width, flow);
}

void TVyRasterLineType::DrawPatterns(TVyDevicePoints points, TVyPartCounts partSizes,
                                     QPainter &canvas, TColor color, int width, bool flow) const
{
    // The parts that the points hold.
    std::vector<std::span<const TPoint>> parts;
    size_t start = 0;
    for (int32_t n : partSizes) {
        if (n <= 0) continue;
        if (size_t(n) > points.size() - start) break;
        parts.push_back(points.subspan(start, size_t(n)));
        start += size_t(n);
    }
    if (parts.empty()) return;

    const bool antialiased = canvas.testRenderHint(QPainter::Antialiasing);
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.setPen(QPen(QBrush(VyToQColor(color)), std::max(width, 1), Qt::SolidLine, Qt::RoundCap,
                       Qt::RoundJoin));
    QRect area(-(1 << 20), -(1 << 20), 1 << 21, 1 << 21);
    if (const QPaintDevice *device = canvas.device())
        area =
            QRect(0, 0, device->width(), device->height()).adjusted(-width, -width, width, width);

    QPolygon polygon;
    auto drawPart = [&](std::span<const TPoint> part) {
        polygon.resize(qsizetype(part.size()));
        for (size_t i = 0; i < part.size(); ++i)
            polygon[qsizetype(i)] = QPoint(part[i].X, part[i].Y);
        canvas.drawPolyline(polygon);
    };

    for (const auto &patternPtr : patterns_) {
        const TVyDashPattern &pattern = *patternPtr;
        const bool plain = pattern.Plain();
        if (pattern.Offset == 0 && plain) {
            for (const auto &part : parts) drawPart(part);
            continue;
        }
        if (pattern.Offset != 0 && !pattern.Solid && pattern.Runs.Count() <= 1) continue;
        std::vector<bool> mask;
        if (!plain) {
            const int64_t length = pattern.RunTotal();
            if (length <= 0 || length > kMaxMaskLength) continue;
            mask = BuildMask(pattern, length);
        }
        MaskStepper stepper(mask, area);
        for (const auto &part : parts) {
            stepper.Restart();
            for (size_t i = 0; i + 1 < part.size(); ++i) {
                TPoint a = part[i], b = part[i + 1];
                if (pattern.Offset != 0) {
                    if (a == b) continue;
                    MoveSideways(a, b, pattern.Offset);
                    if (plain) {
                        canvas.drawLine(QPoint(a.X, a.Y), QPoint(b.X, b.Y));
                        continue;
                    }
                }
                if (!flow) stepper.Restart();
                stepper.Segment(a, b);
            }
        }
        if (!stepper.Pixels().empty())
            canvas.drawPoints(stepper.Pixels().data(), int(stepper.Pixels().size()));
    }
    canvas.setRenderHint(QPainter::Antialiasing, antialiased);
}

std::unique_ptr<TVyRasterLineType> TVyRasterLineType::Widened(int f) const
{
    if (patterns_.empty()) return nullptr;
    // Rows reach as far above the middle as below it, so that every offset
    // keeps its place in the enlarged copy.
    int64_t reach = 0;
    for (const auto &p : patterns_)
        reach = std::max<int64_t>(reach, std::llabs(int64_t(p->Offset)));
    const int64_t height = 2 * reach + 1, width = period_;
    if (width * f > 0xFFFF || height * f > kMaxWidenedPixels ||
        width * f * height * f > kMaxWidenedPixels)
        return nullptr;
    QImage image(int(width * f), int(height * f), QImage::Format_RGB32);
    image.fill(Qt::white);
    auto paint = [&](int64_t x, int64_t row) {
        for (int64_t j = 0; j < f; ++j) {
            QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(int(row * f + j)));
            for (int64_t k = 0; k < f; ++k) line[x * f + k] = qRgb(0, 0, 0);
        }
    };
    for (const auto &p : patterns_) {
        const int64_t row = reach - p->Offset;
        const int64_t total = p->RunTotal();
        if (p->Plain() || total <= 0) {
            if (p->Plain())
                for (int64_t x = 0; x < width; ++x) paint(x, row);
            continue;
        }
        // The runs repeat across the width.
        int64_t x = 0;
        while (x < width) {
            for (int32_t i = 0; i < p->Runs.Count() && x < width; ++i) {
                const int64_t run = p->Runs[i];
                for (int64_t k = 0; k < run && x < width; ++k, ++x)
                    if (i % 2 == 0) paint(x, row);
            }
        }
    }
    auto copy = std::make_unique<TVyRasterLineType>();
    copy->LoadFromBitmap(image);
    return copy;
}
