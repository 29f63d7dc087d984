#pragma once
// The common body of polylines and polygons: a point vector with optional
// arc and Bezier segments, drawn, hit and measured through the generated
// curve vector. Base is TVyOpenedEntity (polyline) or TVyClosedEntity
// (polygon); both instantiations live in VyCurvedEntity.cpp.

#include "framework/model/entities/VyClosedEntity.h"
#include "framework/model/entities/VyCurveSegments.h"

template <class Base> class TVyCurvedEntity : public Base {
public:
    TVyCurvedEntity(int nPoints = 1, bool canGrow = true);
    ~TVyCurvedEntity() override;

    const TVyVector &DrawPoints() const override;
    void Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
              const QRegion *clipRegion) override;
    std::unique_ptr<TVyVector> GetControlPoints(TVyGrapher *grapher) override;
    TVyControlPointType GetControlPointType(int index) const override;
    void LoadFromStream(TVyStream &stream) override;
    void SaveToStream(TVyStream &stream) override;
    int StorageSize() override;
    void UpdateExtension() override;
    QString AsString() override;
    void ApplyTransform() override;
    void UpdateControlPoint(int index, const TVyPoint &newPosition, TVyGrapher *grapher) override;

    // Regenerates the curve vector (printer sample counts for a printer
    // grapher) and the extent.
    void UpdateExtensionFor(TVyGrapher *grapher);

    bool HasArcSegments() const { return FCurves.HasArcSegments(); }
    bool HasBezierPoints() const { return FCurves.HasBezierPoints(); }
    TVyIntegerList &ArcSegments() { return FCurves.ArcSegments(); }
    TVyBezierPointList &BezierPoints() { return FCurves.BezierPoints(); }
    TVyVector *CurveVector() const { return FCurves.CurveVector(); }
    void ClearCurves(bool reExtend);
    void SegmentToBezier(int segment);
    void AllSegmentsToBezier(bool reExtend);
    void SetBezierControl(int record, int which, const TVyPoint &newPos);

protected:
    static constexpr bool IsPolygonKind = std::is_same_v<Base, TVyClosedEntity>;
    // "PLine" or "Polygon".
    virtual QString ScriptKeyword() const = 0;

private:
    void StoreVertex(int a, const TVyPoint &p);
    TVyCurveSegments FCurves{IsPolygonKind};
};

extern template class TVyCurvedEntity<TVyOpenedEntity>;
extern template class TVyCurvedEntity<TVyClosedEntity>;
