/*
 * Places a copy of one locally built mark at the start, middle or end of every segment, as the
 * position bits ask, turned to follow the segment. Parts with fewer than two points give no marks.
 */
#include "framework/model/drawing/VyDirectionMarks.h"

#include "framework/model/core/VyGeometry.h"

namespace {
// The mark in its local frame (X along the segment, tip at (q, 0)).
TVyDirectionMark LocalShape(double q, double s, int shape)
{
    // Half the length is the half-width: q = 6 gives a base from (0, 3) to (0, -3) under the tip
    // (6, 0).
    const double r = q / 2;
    if (shape == 2 || shape == 3) return {{{q, 0}, {0, r}, {q / 3, 0}, {0, -r}, {q, 0}}};
    if (shape == 4) return {{{0, r}, {q, 0}, {0, -r}}, {{-s, r}, {q - s, 0}, {-s, -r}}};
    return {{{q, 0}, {0, r}, {0, -r}, {q, 0}}};
}
}  // namespace

std::vector<TVyDirectionMark> BuildDirectionMarks(const std::vector<TVyPointArray> &parts, double q,
                                                  double s, int shape, uint8_t positions)
{
    std::vector<TVyDirectionMark> marks;
    const TVyDirectionMark local = LocalShape(q, s, shape);
    for (const TVyPointArray &part : parts) {
        for (size_t i = 0; i + 1 < part.size(); ++i) {
            const TVyPoint &p = part[i], &p2 = part[i + 1];
            const double angle = Angle2D(p, p2);
            // The shift moves the mark back along the segment: 0 puts its base on the start point,
            // -q/2 centres it on the midpoint, and -q brings its tip onto the end point.
            struct {
                uint8_t bit;
                TVyPoint at;
                double shift;
            } places[3] = {{dmpStart, p, 0},
                           {dmpMiddle, {(p.X + p2.X) / 2, (p.Y + p2.Y) / 2}, -q / 2},
                           {dmpEnd, p2, -q}};
            for (const auto &pl : places) {
                if (!(positions & pl.bit)) continue;
                const TVyMatrix m = RotateMatrix2D(angle, pl.at);
                TVyDirectionMark mark = local;
                for (TVyPointArray &ring : mark)
                    for (TVyPoint &pt : ring)
                        pt = TransformPoint2D({pt.X + pl.shift + pl.at.X, pt.Y + pl.at.Y}, m);
                marks.push_back(std::move(mark));
            }
        }
    }
    return marks;
}
