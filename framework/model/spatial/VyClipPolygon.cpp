/*
 * Keeps the clipper's contours and their hole flags in two parallel vectors, which Insert and
 * Delete change together so one index names the same contour in both. Insert and Add store a new
 * array holding only the usable vertices, while PutContour stores the record as given, its point
 * array shared.
 */
#include "framework/model/spatial/VyClipPolygon.h"

#include <algorithm>
#include <cmath>

int32_t TVyClipContour::UsableCount() const
{
    if (!Points || Count <= 0) return 0;
    // A Count of 5 over an array of 3 points gives 3; a record without an array gives 0.
    return std::min<int32_t>(Count, static_cast<int32_t>(Points->size()));
}

void TVyClipPolygon::GetContour(int32_t Index, TVyClipContour &Contour) const
{
    if (Index < 0 || Index >= Count()) return;
    Contour = FContours[size_t(Index)];
}

void TVyClipPolygon::PutContour(int32_t Index, const TVyClipContour &Contour)
{
    if (Index < 0 || Index >= Count()) return;
    FContours[size_t(Index)] = Contour;
}

void TVyClipPolygon::Insert(int32_t Index, const TVyClipContour &Contour)
{
    Index = std::clamp(Index, 0, Count());
    TVyClipContour copy;
    copy.Count = Contour.UsableCount();
    copy.Points = std::make_shared<TVyPointArray>();
    if (copy.Count > 0)
        copy.Points->assign(Contour.Points->begin(), Contour.Points->begin() + copy.Count);
    FContours.insert(FContours.begin() + Index, std::move(copy));
    FHoles.insert(FHoles.begin() + Index, false);
}

int32_t TVyClipPolygon::Add(const TVyClipContour &Contour)
{
    Insert(Count(), Contour);
    return Count() - 1;
}

void TVyClipPolygon::Delete(int32_t Index)
{
    if (Index < 0 || Index >= Count()) return;
    FContours.erase(FContours.begin() + Index);
    FHoles.erase(FHoles.begin() + Index);
}

void TVyClipPolygon::Clear()
{
    FContours.clear();
    FHoles.clear();
}

bool TVyClipPolygon::Hole(int32_t Index) const
{
    return Index >= 0 && Index < Count() && FHoles[size_t(Index)];
}

void TVyClipPolygon::SetHole(int32_t Index, bool Hole)
{
    if (Index >= 0 && Index < Count()) FHoles[size_t(Index)] = Hole;
}

double TVyClipPolygon::Area() const
{
    double total = 0;
    for (int32_t c = 0; c < Count(); ++c) {
        const TVyClipContour &k = FContours[size_t(c)];
        const int32_t n = k.UsableCount();
        // Summed relative to the first vertex: at map coordinates the
        // products of absolute coordinates would swamp small areas.
        double sum = 0;
        if (n > 0) {
            const TVyPoint o = (*k.Points)[0];
            for (int32_t i = 0; i < n; ++i) {
                const TVyPoint &a = (*k.Points)[size_t(i)];
                const TVyPoint &b = (*k.Points)[size_t((i + 1) % n)];
                // Shoelace terms taken relative to o; a repeated closing vertex adds zero.
                // Example: the square (0,0),(2,0),(2,2),(0,2) gives 0+4+4+0=8, so an area of 4.
                sum += (a.X - o.X) * (b.Y - o.Y) - (b.X - o.X) * (a.Y - o.Y);
            }
        }
        // The absolute value ignores the direction the contour runs, so only the hole flag decides
        // the sign: that square flagged as a hole gives -4.
        total += (Hole(c) ? -1 : 1) * std::fabs(sum) / 2;
    }
    return total;
}
