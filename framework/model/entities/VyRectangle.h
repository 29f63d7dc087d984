#pragma once
// TVyRectangle (kind idRectangle): a box given by two corners, turned by
// Rotangle about its centre, with optional rounded corners. The picture
// kinds derive from it.

#include "framework/model/entities/VyClosedEntity.h"

class TVyRectangle : public TVyClosedEntity {
public:
    TVyRectangle(int nPoints = 2, bool canGrow = true);
    TVyRectangle(const TVyPoint &corner1, const TVyPoint &corner2);
    ~TVyRectangle() override;

    TVyEntityID EntityID() const override { return idRectangle; }
    const TVyVector &DrawPoints() const override;
    bool IsValid() const override;
    void Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
              const QRegion *clipRegion) override;
    std::unique_ptr<TVyVector> GetControlPoints(TVyGrapher *grapher) override;
    TVyControlPointType GetControlPointType(int index) const override;
    void LoadFromStream(TVyStream &stream) override;
    void SaveToStream(TVyStream &stream) override;
    void UpdateExtension() override;
    QString AsString() override;
    void ApplyTransform() override;
    void UpdateControlPoint(int index, const TVyPoint &newPosition, TVyGrapher *grapher) override;
    virtual bool CanRotate() { return true; }

    double CornerRadius() const { return FCornerRadius; }
    void SetCornerRadius(double value);
    double Rotangle() const { return FRotangle; }
    void SetRotangle(double value);

    // A new outline vector (the caller owns it).
    std::unique_ptr<TVyVector> BuildOutline() const;

protected:
    // The normalised box of the two points.
    TVyRect Box() const;

private:
    double FCornerRadius = 0;
    double FRotangle = 0;
    // The drawn outline: a cache of the box, built on first use by
    // DrawPoints and rebuilt by UpdateExtension.
    mutable std::unique_ptr<TVyVector> FOutline;
};
