#pragma once
// TVySpline (kind idSpline): a polyline whose points are the control
// points of a clamped uniform B-spline; drawn, measured and hit along the
// sampled curve.

#include "framework/model/entities/VyPolyLine.h"

#include <memory>

// Fills Out with the sampled curve of order Order: SampleCount samples (ten
// per control point when there are at least SampleCount points), then the
// last control point, so the curve always ends on it.
void SampleBSpline(int order, int sampleCount, const TVyVector &controlPoints, TVyVector &out);

class TVySpline : public TVyPolyLine {
public:
    TVySpline(int nPoints = 1, bool canGrow = true);
    ~TVySpline() override;

    TVyEntityID EntityID() const override { return idSpline; }
    const TVyVector &DrawPoints() const override;
    void Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
              const QRegion *clipRegion) override;
    void Initialize() override;
    void LoadFromStream(TVyStream &stream) override;
    void SaveToStream(TVyStream &stream) override;
    QString AsString() override;

    // (Re)computes the sampled curve.
    void CalcDrawPoints() const;

    uint16_t SampleCount() const { return FSampleCount; }
    void SetSampleCount(uint16_t n) { FSampleCount = n; }
    uint8_t Order() const { return FOrder; }
    void SetOrder(uint8_t k) { FOrder = k; }

private:
    uint16_t FSampleCount = 0;
    uint8_t FOrder = 0;
    mutable std::unique_ptr<TVyVector> FCurve;  // the sampled curve, made on demand
};
