#pragma once
// TVyEllipse (kind idEllipse): the ellipse inscribed in the box of two
// corners, turned by Rotangle about its centre.

#include "framework/model/entities/VyClosedEntity.h"

class TVyEllipse : public TVyClosedEntity {
public:
    TVyEllipse(int nPoints = 2, bool canGrow = true);
    TVyEllipse(const TVyPoint &corner1, const TVyPoint &corner2);
    ~TVyEllipse() override;

    TVyEntityID EntityID() const override { return idEllipse; }
    const TVyVector &DrawPoints() const override;
    bool IsValid() const override;
    void Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
              const QRegion *clipRegion) override;
    std::unique_ptr<TVyVector> GetControlPoints(TVyGrapher *grapher) override;
    TVyControlPointType GetControlPointType(int index) const override;
    void Initialize() override;
    void LoadFromStream(TVyStream &stream) override;
    void SaveToStream(TVyStream &stream) override;
    void UpdateExtension() override;
    QString AsString() override;
    void ApplyTransform() override;
    void UpdateControlPoint(int index, const TVyPoint &newPosition, TVyGrapher *grapher) override;

    double Rotangle() const { return FRotangle; }
    void SetRotangle(double value);
    int32_t PointCount() const { return FPointCount; }
    void SetPointCount(int n);
    void CalcDrawPoints();

    // Drawn points of a new ellipse: the preferences' EllipsePoints, at
    // least 80.
    static int DefaultPointCount();

private:
    void InitializeEllipse();
    // The ten handles; the move handle is the box centre unless
    // useReference and the preferences' reference point is set.
    std::unique_ptr<TVyVector> Handles(TVyGrapher *grapher, bool useReference);

    double FRotangle = 0;
    int32_t FPointCount = 0;
    // The drawn points: a cache of the ellipse, created on first use by
    // DrawPoints and refilled by CalcDrawPoints.
    mutable std::unique_ptr<TVyVector> FDrawn;
};
