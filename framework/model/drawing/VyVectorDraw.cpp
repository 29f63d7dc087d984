/*
 * Turns a point vector's parts into screen polylines and filled polygons. DrawOpened and the
 * outline of DrawClosed both go through Stroke, which sends negative pen styles to DrawLineType
 * and the rest to a Stroker. The Stroker transforms each part by the matrix, clips it segment by
 * segment unless the extent lies inside the clip box, and flushes each unbroken run as one
 * polyline. DrawClosed first tries the single-ring path, then gathers the clipped, transformed
 * rings of all parts into the grapher's shared point and part lists, fills them in one call and
 * outlines them afterwards. The grapher's work vectors, point list, part list and flags are shared
 * state, and WorkBuffers brackets each use so one pass never sees what another left behind.
 */
#include "framework/model/drawing/VyVectorDraw.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>

#include "framework/model/drawing/VyColor.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyHatches.h"
#include "framework/model/core/VyIntegerList.h"
#include "framework/model/drawing/VyLineStyleHooks.h"
#include "framework/model/core/VyPointList.h"
#include "framework/model/drawing/VyPlainRing.h"
#include "framework/model/drawing/VyPolygonFills.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/core/VyVector.h"

namespace {

// The grapher's work buffers for one draw: allocated for this draw (and
// freed after it) when the grapher has none, else emptied before and after.
class WorkBuffers {
public:
    // Only buffers allocated here are freed by the destructor; buffers the grapher already had are
    // just emptied, so whoever allocated them keeps them.
    WorkBuffers(TVyGrapher &grapher, const TVyVector &vector) : grapher_(grapher)
    {
        if (grapher_.BuffersAllocated()) {
            grapher_.ClearBuffers();
        } else {
            grapher_.AllocateBuffers(vector.Count() + 4, vector.PartCount() + 4);
            own_ = true;
        }
    }
    ~WorkBuffers()
    {
        if (own_)
            grapher_.FreeBuffers();
        else
            grapher_.ClearBuffers();
    }
    // Copying is barred because two copies with own_ set would each free the grapher's buffers.
    WorkBuffers(const WorkBuffers &) = delete;
    WorkBuffers &operator=(const WorkBuffers &) = delete;

private:
    TVyGrapher &grapher_;
    // True only when this object allocated the buffers and so must free them.
    bool own_ = false;
};

// Orders each pair of corners so X1 <= X2 and Y1 <= Y2; for example X1 5, X2 1 becomes X1 1, X2 5
// before RectInRect2D and the clip routines see it.
TVyRect Normalised(TVyRect r)
{
    if (r.X1 > r.X2) std::swap(r.X1, r.X2);
    if (r.Y1 > r.Y2) std::swap(r.Y1, r.Y2);
    return r;
}

QPen SolidPen(TColor color, int width)
{
    return QPen(QBrush(VyToQColor(color)), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Copies the device points into one thread_local QPolygon reused across calls, so its storage is
// kept between draws; the returned reference holds only until the next call on the same thread.
QPolygon &ScratchPolygon(std::span<const TPoint> points)
{
    thread_local QPolygon polygon;
    polygon.resize(qsizetype(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        polygon[qsizetype(i)] = QPoint(points[i].X, points[i].Y);
    return polygon;
}

// One polyline pass over a vector (DrawOpened, and the outline of closed
// shapes, whose rings are closed back to their first point).
class Stroker {
public:
    // Width and colour are fixed once per pass from the mode, and Flush reuses them for every run.
    // World sizes go through SizeToWorld and then WorldDistToScreenY, so the screen width follows
    // the grapher's vertical scale.
    Stroker(QPainter &canvas, TVyGrapher &grapher, const TVyPenTool &pen, TVyDrawMode mode)
        : canvas_(canvas), grapher_(grapher), pen_(pen), mode_(mode)
    {
        const TVyPreferences &prefs = GlobalPreferences();
        switch (mode) {
        case dmNormal:
            width_ = std::max(1, grapher.WorldDistToScreenY(grapher.SizeToWorld(pen.Width)));
            color_ = pen.Color;
            break;
        // Rubber pen keeps the width already set on the canvas; Flush also leaves the canvas pen
        // untouched in this mode.
        case dmRubberPen:
            width_ = canvas.pen().width();
            color_ = pen.Color;
            break;
        case dmSelection:
            width_ = std::max(
                4, grapher.WorldDistToScreenY(grapher.SizeToWorld(prefs.SelectionPen.Width)));
            color_ = prefs.SelectionPen.Color;
            break;
        }
    }

    // Each part is walked on its own and flushed at its end, so parts never join into one
    // polyline. With the extent inside the clip box every point is kept; otherwise each segment is
    // clipped, and a run is flushed wherever the line leaves the box.
    void Run(const TVyVector &vector, const TVyRect &clipBox, const TVyRect &extent,
             const TVyMatrix &matrix, bool closeRings)
    {
        const TVyRect clip = Normalised(clipBox);
        const bool inside = RectInRect2D(extent, clip);
        WorkBuffers buffers(grapher_, vector);
        TVyVector &work = grapher_.WorkVector1();
        for (int32_t k = 0; k < vector.PartCount(); ++k) {
            int32_t first = 0, last = 0;
            vector.PartRange(k, first, last);
            // PartRange gives a half-open range, so n is the part's point count; a part of 0 or 1
            // point draws nothing.
            int32_t n = last - first;
            if (n < 2) continue;
            const TVyPoint *pts = vector.Points() + first;
            // With closed rings the walk goes back to the first point unless the
            // ring repeats it already.
            const bool closing = closeRings && n > 2 && !(pts[0] == pts[n - 1]);
            // Example: a triangle with distinct ends has n 3 and walk 4, visiting points 0, 1, 2
            // and, through i % n, point 0 again.
            const int32_t walk = closing ? n + 1 : n;
            auto at = [&](int32_t i) { return TransformPoint2D(pts[i % n], matrix); };
            if (inside) {
                for (int32_t i = 0; i < walk; ++i) work.AddPoint(at(i));
            } else {
                bool lastKept = false;
                TVyPoint lastEnd{};
                // Each segment adds its clipped start. A segment whose end was not moved leaves
                // that end pending, because the next segment starts there and adds it itself. A
                // moved end means the line left the box, so that end closes the run, which is
                // flushed, and a new polyline starts where the line comes back in.
                for (int32_t i = 0; i + 1 < walk; ++i) {
                    TVyPoint a = at(i), b = at(i + 1);
                    const int r = ClipSegment2D(clip, a, b);
                    // Reset on every step, so only the final segment's pending end is still kept
                    // when the loop ends.
                    lastKept = false;
                    if (r & csOutside) continue;
                    work.AddPoint(a);
                    if (r & csEndMoved) {
                        work.AddPoint(b);
                        Flush();
                    } else {
                        lastKept = true;
                        lastEnd = b;
                    }
                }
                // The final segment has no successor to add its kept end, so it is added here.
                if (lastKept) work.AddPoint(lastEnd);
            }
            Flush();
        }
    }

private:
    // Draws the work vector as one polyline when it holds at least two points, converting each to
    // screen space. Both buffers are emptied in every case, so a leftover single point never joins
    // the next run.
    void Flush()
    {
        TVyVector &work = grapher_.WorkVector1();
        TVyPointList &device = grapher_.WorkPoints();
        if (work.Count() >= 2) {
            device.Clear();
            for (int32_t i = 0; i < work.Count(); ++i) device.Add(grapher_.WorldToScreen(work[i]));
            if (mode_ != dmRubberPen) canvas_.setPen(SolidPen(color_, width_));
            // Style 1, and every style in rubber-pen mode, draws a plain polyline. Styles 2 and up
            // go to the raster line hook as style - 2 with the run as its single part (style 4
            // becomes raster type 2), and draw nothing while no hook is set.
            if (pen_.Style == 1 || mode_ == dmRubberPen) {
                canvas_.drawPolyline(
                    ScratchPolygon(TVyDevicePoints(device.Points(), size_t(device.Count()))));
            } else if (pen_.Style >= 2) {
                if (const auto &draw = LineStyleHooks().DrawRasterLine) {
                    const int32_t count = device.Count();
                    draw(pen_.Style - 2, TVyDevicePoints(device.Points(), size_t(count)),
                         TVyPartCounts(&count, 1), canvas_, &grapher_, color_, width_,
                         pen_.GetFlow());
                }
            }
        }
        work.Clear();
        device.Clear();
    }

    QPainter &canvas_;
    TVyGrapher &grapher_;
    const TVyPenTool &pen_;
    TVyDrawMode mode_;
    int width_ = 1;
    TColor color_ = 0;
};

// Drops vectors of under two points. Outside rubber-pen mode it also drops style 0 and sends
// negative styles to the line types; in rubber-pen mode every style reaches the Stroker.
void Stroke(const TVyVector &vector, QPainter &canvas, const TVyRect &clip, const TVyRect &extent,
            TVyGrapher &grapher, const TVyPenTool &pen, const TVyMatrix &matrix, TVyDrawMode mode,
            bool closeRings)
{
    if (vector.Count() < 2) return;
    if (mode != dmRubberPen && pen.Style == 0) return;
    if (mode != dmRubberPen && pen.Style < 0) {
        DrawLineType(vector, canvas, clip, grapher, pen, matrix, mode);
        return;
    }
    Stroker(canvas, grapher, pen, mode).Run(vector, clip, extent, matrix, closeRings);
}

// One pass of ring clipping against two opposite edges of the box: the
// start of every segment that is not rejected and the moved end of every
// segment whose end was moved.
template <typename Clipper, typename Source>
void ClipRing(const TVyRect &clip, int32_t n, Source point, TVyVector &out, Clipper clipper)
{
    out.Clear();
    // The segment from the last point back to point 0 is clipped too, so the output is again a
    // closed ring. Running the X pass and then the Y pass, as DrawClosed does, clips against the
    // whole box.
    for (int32_t i = 0; i < n; ++i) {
        TVyPoint a = point(i), b = point((i + 1) % n);
        const int r = clipper(clip, a, b);
        if (r & csOutside) continue;
        out.AddPoint(a);
        if (r & csEndMoved) out.AddPoint(b);
    }
}

// The common case of a map polygon (one ring, no transform, normal mode,
// no pattern bitmap) goes to DrawPlainRingPoints.
bool DrawPlainRing(const TVyVector &vector, QPainter &canvas, const TVyRect &clipBox,
                   const TVyRect &extent, TVyGrapher &grapher, const TVyPenTool &pen,
                   const TVyBrushTool &brush, const TVyMatrix &matrix, TVyDrawMode mode,
                   const QImage *bitmap)
{
    // Only normal mode, a single part, no pattern image and an identity matrix take this path; a
    // false from DrawPlainRingPoints sends the ring on to the general code.
    if (mode != dmNormal || bitmap || vector.PartCount() != 1) return false;
    if (!(matrix == IdentityMatrix)) return false;
    return DrawPlainRingPoints(vector.Points(), vector.Count(), extent, canvas, clipBox, grapher,
                               pen, brush);
}

}  // namespace

void DrawOpened(const TVyVector &vector, QPainter &canvas, const TVyRect &clip,
                const TVyRect &extent, TVyGrapher &grapher, const TVyPenTool &pen,
                const TVyMatrix &matrix, TVyDrawMode drawMode)
{
    Stroke(vector, canvas, clip, extent, grapher, pen, matrix, drawMode, false);
}

void DrawClosed(const TVyVector &vector, QPainter &canvas, const TVyRect &clipBox,
                const TVyRect &extent, TVyGrapher &grapher, const TVyPenTool &pen,
                const TVyBrushTool &brush, const TVyMatrix &matrix, TVyDrawMode drawMode,
                const QImage *bitmap)
{
    // Under three points there is no area to fill, so the points are drawn as an open line with
    // the pen.
    if (vector.Count() < 3) {
        DrawOpened(vector, canvas, clipBox, extent, grapher, pen, matrix, drawMode);
        return;
    }
    if (DrawPlainRing(vector, canvas, clipBox, extent, grapher, pen, brush, matrix, drawMode,
                      bitmap))
        return;
    const TVyPreferences &prefs = GlobalPreferences();
    TVyPenTool outlinePen = pen;
    int pattern = brush.Pattern;
    TColor fore = brush.ForeColor, back = brush.BackColor;
    bool gradient = brush.GetGradientFill();
    const TVyFillDirection gradientDirection = brush.GetGradientDirection();
    // Rubber pen clears the fill. Selection replaces the outline style and the brush pattern and
    // colours with the selection preferences and turns gradients off; the outline's colour and
    // width come from Stroker's selection mode.
    if (drawMode == dmRubberPen) {
        pattern = 0;
    } else if (drawMode == dmSelection) {
        outlinePen.Style = prefs.SelectionPen.Style;
        pattern = prefs.SelectionBrush.Pattern;
        fore = prefs.SelectionBrush.ForeColor;
        back = prefs.SelectionBrush.BackColor;
        gradient = false;
    }

    if (pattern != 0) {
        const TVyRect clip = Normalised(clipBox);
        const bool inside = RectInRect2D(extent, clip);
        // These buffers are released when this block ends, before Stroke below opens its own
        // WorkBuffers on the same grapher.
        WorkBuffers buffers(grapher, vector);
        TVyPointList &device = grapher.WorkPoints();
        TVyIntegerList &parts = grapher.WorkParts();
        std::vector<bool> &flags = grapher.WorkFlags();
        // All parts accumulate into one device point list, with a point count per part in parts,
        // so a single fill call treats them together; flags records for each part whether it went
        // unclipped.
        for (int32_t k = 0; k < vector.PartCount(); ++k) {
            int32_t first = 0, last = 0;
            vector.PartRange(k, first, last);
            const int32_t n = last - first;
            if (n < 1) continue;
            const TVyPoint *pts = vector.Points() + first;
            int32_t added = 0;
            if (inside) {
                // Unclipped parts need three points here; clipped parts are checked after clipping
                // instead.
                if (n < 3) continue;
                for (int32_t i = 0; i < n; ++i)
                    device.Add(grapher.WorldToScreen(TransformPoint2D(pts[i], matrix)));
                added = n;
            } else {
                TVyVector &pass1 = grapher.WorkVector1();
                TVyVector &pass2 = grapher.WorkVector2();
                // pass1 holds the ring cut to the box's X range, and pass2 holds that result cut
                // to its Y range.
                ClipRing(
                    clip, n, [&](int32_t i) { return TransformPoint2D(pts[i], matrix); }, pass1,
                    ClipSegmentX);
                ClipRing(
                    clip, pass1.Count(), [&](int32_t i) { return pass1[i]; }, pass2, ClipSegmentY);
                // A part with less than a triangle left has nothing to fill.
                if (pass2.Count() < 3) continue;
                for (int32_t i = 0; i < pass2.Count(); ++i)
                    device.Add(grapher.WorldToScreen(pass2[i]));
                added = pass2.Count();
            }
            const int index = parts.Add(added);
            // Grows flags on demand so the index returned by parts.Add is always in range.
            if (size_t(index) >= flags.size()) flags.resize(size_t(index) + 1);
            flags[size_t(index)] = inside;
        }

        if (parts.Count() > 0) {
            const TVyDevicePoints points(device.Points(), size_t(device.Count()));
            const TVyPartCounts counts(parts.Values().data(), parts.Values().size());
            // A copy of the given image, so putting a hatch bitmap in its place for a selection
            // leaves the caller's image alone.
            QImage pat = bitmap ? *bitmap : QImage();
            // On screen, a selection with a transparent back colour and a hatch pattern is filled
            // with that hatch's bitmap.
            if (drawMode == dmSelection && !grapher.ForPrinter && back == clNone &&
                pattern >= FirstHatchPattern && pattern <= LastHatchPattern)
                pat = VyHatchBitmapForPattern(pattern);
            canvas.save();
            // No pen during the fill, so edges are drawn only by the outline pass below; save and
            // restore give the caller back its pen.
            canvas.setPen(Qt::NoPen);
            if (!pat.isNull()) {
                if (!grapher.ForPrinter) {
                    PatternFillPolygon(canvas, &grapher, points, counts, pat, fore, back);
                } else {
                    // Enlarges the pattern by printer over screen DPI, for example 600 / 96 =
                    // 6.25; a screen DPI of 0 gives 1.0 and avoids a division by zero.
                    const double factor = grapher.ScreenDpiX > 0
                                              ? double(grapher.PrinterDpiX) / grapher.ScreenDpiX
                                              : 1.0;
                    FillPolygonWithBitmap(canvas, &grapher, points, counts, pat, fore, back, factor,
                                          prefs.PrintPatternsAsBrush);
                }
            } else if (pattern == 1 && gradient) {
                // The gradient runs from the back colour to the fore colour.
                GradientFillPolygon(canvas, &grapher, points, counts, back, fore,
                                    gradientDirection);
            } else if (pattern == 1) {
                canvas.fillPath(DevicePolygonPath(points, counts), VyToQColor(fore));
            }
            canvas.restore();
        }
    }

    // Outline.
    if (drawMode == dmRubberPen || outlinePen.Style >= 1) {
        // Rings are closed back to their first point; outside rubber-pen mode, style 0 draws no
        // outline.
        Stroke(vector, canvas, clipBox, extent, grapher, outlinePen, matrix, drawMode, true);
    } else if (outlinePen.Style < 0) {
        // Negative outline styles are drawn along a line type rather than as a polyline.
        DrawLineType(vector, canvas, clipBox, grapher, outlinePen, matrix, drawMode);
    }
}

void DrawLineType(const TVyVector &vector, QPainter &canvas, const TVyRect &clip,
                  TVyGrapher &grapher, const TVyPenTool &pen, const TVyMatrix &matrix,
                  TVyDrawMode drawMode)
{
    const TVyLineStyleHooks &hooks = LineStyleHooks();
    if (!hooks.LineTypeCount || !hooks.DrawAlong) return;
    const int count = hooks.LineTypeCount();
    if (count <= 0) return;
    // Style -1 is line type 0 and -3 is line type 2; a non-negative style, or a number past the
    // library's count, falls back to line type 0.
    int number = pen.Style < 0 ? -int(pen.Style) - 1 : 0;
    if (number >= count) number = 0;
    // DrawAlong gets a copy of the pen set to solid style 1, so the negative style is not passed
    // on.
    TVyPenTool solid = pen;
    solid.Style = 1;
    hooks.DrawAlong(number, vector, canvas, clip, grapher, solid, matrix, drawMode);
}
