// Raster line types: a polyline drawn on a device with pixel patterns. A
// line type is one or more strokes (dash patterns), each at its own
// perpendicular pixel offset from the line, each solid or dashed by a
// run-length pattern stepped pixel by pixel along the line.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/model/drawing/VyPolygonFills.h"
#include "framework/model/core/VyRecordList.h"
#include "framework/model/core/VyTypes.h"

class QImage;
class QPainter;
class TVyGrapher;
class TVyStream;

// Growable unsigned 16-bit values; range and capacity errors raise
// EVyListError ("Word List error").
using TVyWordList = TVyRecordList<uint16_t>;

// One stroke: run lengths in pixels (on, off, on, ...; the first run is
// on), the offset in pixels to the left of the drawing direction as seen on
// the screen, and whether the stroke has no gaps.
class TVyDashPattern {
public:
    TVyWordList Runs;
    int32_t Offset = 0;
    bool Solid = false;

    // Solid, or exactly one run: drawn as a continuous line.
    bool Plain() const { return Solid || Runs.Count() == 1; }
    // Sum of the runs.
    int64_t RunTotal() const;

    // solid (1 byte), offset (i32), run count (i32), runs (u16 each).
    void SaveToStream(TVyStream &stream) const;
    // The same record; a run count beyond what remains raises EVyStreamError.
    void LoadFromStream(TVyStream &stream);
};

class TVyRasterLineType {
public:
    explicit TVyRasterLineType(const QString &name = QString()) : Name(name) {}

    QString Name;

    int PatternCount() const { return int(patterns_.size()); }
    TVyDashPattern &Patterns(int index) { return *patterns_.at(size_t(index)); }
    const TVyDashPattern &Patterns(int index) const { return *patterns_.at(size_t(index)); }

    // Frees the patterns; the period must be computed again.
    void Clear();
    // Appends a new pattern with that offset and returns it.
    TVyDashPattern &AddPattern(int32_t offset);

    // Replaces the patterns by the rows of a bitmap: each row with pixels that
    // are not white gives a pattern at offset (middle row - row); a row without
    // white pixels is solid, else its runs alternate from "on" (a row that
    // starts white starts with an "on" run of 0).
    void LoadFromBitmap(const QImage &bitmap);

    // Longest run total of the dashed patterns; 1 when every pattern is plain,
    // 0 without patterns.
    void ComputePeriod();
    int64_t Period() const { return period_; }

    // Device polylines (all parts' points one after another, a count per
    // part) in Color (RGB) with a pen Width pixels wide. Flow continues the
    // dashes across vertices. On a printer grapher the patterns are enlarged by
    // printer / screen resolution (integer part). Grapher may be null.
    void DrawPolyline(TVyDevicePoints points, TVyPartCounts partSizes, QPainter &canvas,
                      const TVyGrapher *grapher, TColor color, int width, bool flow);

    // name (length-prefixed), pattern count (i32), patterns.
    void SaveToStream(TVyStream &stream) const;
    // The same record; counts beyond what remains raise EVyStreamError.
    void LoadFromStream(TVyStream &stream);

private:
    // The copy enlarged f times, or null when there is nothing to enlarge or
    // the copy would be unreasonably large.
    std::unique_ptr<TVyRasterLineType> Widened(int f) const;
    void DrawPatterns(TVyDevicePoints points, TVyPartCounts partSizes, QPainter &canvas,
                      TColor color, int width, bool flow) const;

    std::vector<std::unique_ptr<TVyDashPattern>> patterns_;
    int64_t period_ = 0;
};
