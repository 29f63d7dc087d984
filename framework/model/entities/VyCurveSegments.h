#pragma once
// The curved segments shared by polylines and polygons: arc segments (three
// consecutive vertices define a circular arc) and cubic Bezier segments, and
// the generated curve vector in which every curve is sampled.

#include "framework/model/core/VyTypes.h"

#include <QString>

#include <memory>

class TVyBezierPointList;
class TVyGrapher;
class TVyIntegerList;
class TVyStream;
class TVyVector;
struct TVyBezierPoint;

class TVyCurveSegments {
public:
    explicit TVyCurveSegments(bool polygon);
    ~TVyCurveSegments();

    bool HasArcSegments() const;
    bool HasBezierPoints() const;
    bool HasCurves() const { return HasArcSegments() || HasBezierPoints(); }
    // The lists, created empty on first use.
    TVyIntegerList &ArcSegments();
    TVyBezierPointList &BezierPoints();
    TVyIntegerList *ArcList() const { return FArcs.get(); }
    TVyBezierPointList *BezierList() const { return FBeziers.get(); }
    // The generated curve vector (none without curves).
    TVyVector *CurveVector() const { return FCurve.get(); }
    void DropCurveVector();

    // Frees both lists (ClearCurves without the re-extension).
    void Clear();

    // Rebuilds the curve vector from the points, or frees the curves when
    // there are none or the points have several parts. A printer grapher
    // scales the sample counts by its vertical resolution ratio.
    void Generate(TVyVector &points, TVyGrapher *grapher);

    void SegmentToBezier(TVyVector &points, int segment, bool clockwise);
    void SetBezierControl(TVyVector &points, int record, int which, const TVyPoint &newPos);

    // Moves the control points attached to vertex a by (dx, dy).
    void MoveVertexControls(int vertex, double dx, double dy);
    // Applies a matrix to both control points of every record.
    void TransformControls(const TVyMatrix &m);

    // The two-point guide lines (vertex to control point) of the records
    // whose segment lies in 0 .. pointCount - 2, as a multi-part vector.
    void GuideLines(TVyVector &points, TVyVector &out) const;

    // Record fields after the entity record: HasCurves, then the lists.
    void SaveToStream(TVyStream &stream) const;
    void LoadFromStream(TVyStream &stream);
    int StorageSize() const;
    // "Arcs at ..." and "Beziers at ..." lines of the script text.
    QString AsString() const;

private:
    bool FPolygon;
    std::unique_ptr<TVyIntegerList> FArcs;
    std::unique_ptr<TVyBezierPointList> FBeziers;
    std::unique_ptr<TVyVector> FCurve;
};

// Appends a sampled cubic Bezier from p0 to p3 (the preferences' BezierPoints
// samples) to a vector.
void AddCubicBezier(TVyVector &vector, const TVyPoint &p0, const TVyPoint &c1, const TVyPoint &c2,
                    const TVyPoint &p3);
