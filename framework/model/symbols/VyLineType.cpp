/*
 * Draws a line-type symbol repeated along each segment of a vector. The length of one repeat is
 * the symbol's width scaled by the pen width. Segments too short for one repeat, or drawn with a
 * type that cannot repeat, are drawn as plain lines. Otherwise the leftover length becomes two
 * equal plain-line gaps at the segment's ends, and only repeats that can reach the clip box are
 * drawn. Before the repeats, each member's pen is overwritten with a width-0 copy of the caller's
 * pen.
 */
#include "framework/model/symbols/VyLineType.h"

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/drawing/VyVectorDraw.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyPointEntities.h"

#include <cmath>

void TVyLineType::UpdateExtension()
{
    ComputeExtension(true);
}

namespace {
void PlainLine(const TVyPoint &a, const TVyPoint &b, const TVyPenTool &pen, TVyGrapher &grapher,
               QPainter &canvas, const TVyRect &clip, TVyDrawMode mode)
{
    TVyVector v(2);
    v.AddPoint(a);
    v.AddPoint(b);
    // The box is the bounding box of the two ends, which DrawOpened is given along with the
    // points.
    TVyRect box = EmptyRect;
    ExtendRectByPoint2D(box, a);
    ExtendRectByPoint2D(box, b);
    DrawOpened(v, canvas, clip, box, grapher, pen, IdentityMatrix, mode);
}
}  // namespace

void TVyLineType::DrawAlong(const TVyVector &vector, const TVyPenTool &pen, TVyGrapher &grapher,
                            QPainter &canvas, const TVyRect &clip, const TVyMatrix &matrix,
                            TVyDrawMode mode, const QRegion *clipRegion)
{
    // The pen width is used as the scale of the symbol; a width of 0 or less scales by 1.
    const double s = pen.Width > 0 ? pen.Width : 1.0;
    TVyPenTool work = pen;
    work.Width = 0;
    // For example, a symbol 10 units wide drawn with pen width 2 repeats every 20 world units.
    const double repeat = (Extent().X2 - Extent().X1) * s;
    // Repeats smaller than a device pixel draw as the plain line they look
    // like, which also bounds the work of a far zoom.
    const double pixel = std::fabs(grapher.ScreenDistToWorldX(1));
    // Line types with no members, or with a non-positive or non-finite repeat, also fall back to
    // plain lines.
    const bool usable = Count() > 0 && repeat > 0 && std::isfinite(repeat) && repeat >= pixel;
    // Half the diagonal of one drawn repeat: repeats farther than that from
    // the clip box are skipped.
    const double reach = std::hypot(Extent().X2 - Extent().X1, Extent().Y2 - Extent().Y1) * s;
    // Runs only for segments with repeats, giving members the working pen, or just its colour for
    // point entities that have no pen tool.
    auto givePen = [&] {
        for (int i = 0; i < Count(); ++i) {
            TVyEntity *m = Entities(i);
            if (TVyPenTool *p = m->PenTool())
                p->Assign(work);
            else if (auto *pt = dynamic_cast<TVyPointEntity *>(m))
                pt->SetColor(work.Color);
        }
    };
    const TVyPoint centre = Centre();
    for (int32_t part = 0; part < vector.PartCount(); ++part) {
        int32_t first = 0, last = 0;
        vector.PartRange(part, first, last);
        // Each pair of consecutive points of a part is one segment; parts are never joined to each
        // other.
        for (int32_t i = first; i + 1 < last; ++i) {
            const TVyPoint p1 = TransformPoint2D(vector.GetPoint(i), matrix);
            const TVyPoint p2 = TransformPoint2D(vector.GetPoint(i + 1), matrix);
            const double d = Dist2D(p1, p2);
            // A line type without width draws its segments as plain lines.
            const double count = usable ? std::trunc(d / repeat) : 0;
            if (count < 1) {
                PlainLine(p1, p2, work, grapher, canvas, clip, mode);
                continue;
            }
            givePen();
            const double a = Angle2D(p1, p2);
            const TVyMatrix turn = RotateMatrix2D(a, p1);
            // Maps a distance t along the segment to world coordinates by rotating around p1.
            auto along = [&](double t) { return TransformPoint2D({p1.X + t, p1.Y}, turn); };
            const double gap = (d - count * repeat) / 2;
            double o = 0;
            if (gap > 0) {
                PlainLine(p1, along(gap), work, grapher, canvas, clip, mode);
                PlainLine(along(d - gap), p2, work, grapher, canvas, clip, mode);
                o = gap;
            }
            // Only the repeats whose drawing can reach the clip box are
            // drawn: those whose middle lies within reach of the box's
            // extent along the segment.
            const double ca = std::cos(a), sa = std::sin(a);
            double tMin = 1e308, tMax = -1e308;
            for (const TVyPoint &q : {clip.X1Y1(), clip.X2Y2(), TVyPoint{clip.X1, clip.Y2},
                                      TVyPoint{clip.X2, clip.Y1}}) {
                // Each clip corner is projected onto the segment's direction, giving the clip
                // box's span tMin..tMax along the segment.
                const double t = (q.X - p1.X) * ca + (q.Y - p1.Y) * sa;
                tMin = std::min(tMin, t);
                tMax = std::max(tMax, t);
            }
            // Repeat k has its middle at o + k·repeat + repeat/2; solving for k over the span
            // widened by reach and clamping to 0..count−1 gives its range. With tMin = 100, reach
            // = 5, o = 2.5 and repeat = 20, (92.5 / 20) − 0.5 = 4.125, which floors to 4.
            const double firstRepeat = std::max(0.0, std::floor((tMin - reach - o) / repeat - 0.5));
            const double lastRepeat =
                std::min(count - 1, std::ceil((tMax + reach - o) / repeat - 0.5));
            for (double k = firstRepeat; k <= lastRepeat; ++k) {
                const TVyPoint c = along(o + k * repeat + repeat / 2);
                // A finer test in world axes skips repeats whose square of half-side reach around
                // the middle misses the clip box.
                if (c.X + reach < clip.X1 || c.X - reach > clip.X2 || c.Y + reach < clip.Y1 ||
                    c.Y - reach > clip.Y2)
                    continue;
                // The rotation about the symbol's centre (left out at angle 0), the scaling by s
                // about that centre and the move of the centre onto c are combined into m in that
                // sequence.
                TVyMatrix m = IdentityMatrix;
                if (a != 0) MultiplyMatrix2D(RotateMatrix2D(a, centre), m);
                MultiplyMatrix2D(ScaleMatrix2D(s, s, centre), m);
                MultiplyMatrix2D(TranslateMatrix2D(c.X - centre.X, c.Y - centre.Y), m);
                Draw(grapher, canvas, clipRegion, m, mode, clip);
            }
        }
    }
}
