#pragma once
// TVyClipPolygon: the contour set the polygon clipper works on. A polygon is
// an ordered list of contours combined by parity (even-odd): a point is
// inside when it lies inside an odd number of them. Each contour carries a
// hole flag, false for contours added from outside and set by the clipper
// on its result.

#include "framework/model/core/VyTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

// One closed contour: Count vertices, the last joining back to the first
// (a repeated closing vertex is allowed). Points holds at least Count.
struct TVyClipContour {
    int32_t Count = 0;
    std::shared_ptr<TVyPointArray> Points;

    TVyClipContour() = default;
    explicit TVyClipContour(TVyPointArray pts)
        : Count(static_cast<int32_t>(pts.size())),
          Points(std::make_shared<TVyPointArray>(std::move(pts)))
    {}
    // The vertices in use (never more than Points holds).
    int32_t UsableCount() const;
};

class TVyClipPolygon {
public:
    TVyClipPolygon() = default;
    ~TVyClipPolygon() { Clear(); }
    TVyClipPolygon(const TVyClipPolygon &) = delete;
    TVyClipPolygon &operator=(const TVyClipPolygon &) = delete;

    int32_t Count() const { return static_cast<int32_t>(FContours.size()); }
    // Copies the record out, sharing its point array; nothing happens for an
    // index out of range.
    void GetContour(int32_t Index, TVyClipContour &Contour) const;
    // Replaces the stored record (ignored out of range).
    void PutContour(int32_t Index, const TVyClipContour &Contour);
    // Inserts a copy with hole flag false (Index is clamped to 0..Count).
    void Insert(int32_t Index, const TVyClipContour &Contour);
    int32_t Add(const TVyClipContour &Contour);
    void Delete(int32_t Index);  // ignored out of range
    void Clear();

    bool Hole(int32_t Index) const;
    void SetHole(int32_t Index, bool Hole);
    // The stored record (Index must be in range).
    const TVyClipContour &Contour(int32_t Index) const { return FContours[size_t(Index)]; }
    // The result's area: contours flagged as holes count negatively.
    double Area() const;

private:
    std::vector<TVyClipContour> FContours;
    std::vector<bool> FHoles;
};

// Operation codes 0 to 3 of TVyPolyClipOp (difference, intersection,
// exclusive-or, union). Result is cleared and filled with the result
// contours and their hole flags; any other code gives an empty result.
// Subject and Clip are left unchanged. Contours holding a coordinate that is
// not a finite number take no part in the run.
void ClipPolygons(int Op, const TVyClipPolygon &Subject, const TVyClipPolygon &Clip,
                  TVyClipPolygon &Result);

// The region the contours of Subject wind around counter-clockwise: a point
// is inside when the contours (the hole flags are not read) circle it more
// often counter-clockwise than clockwise. Self-crossing and overlapping
// contours are resolved in one run; Result is filled as by ClipPolygons.
void UnionByWinding(const TVyClipPolygon &Subject, TVyClipPolygon &Result);
