#pragma once
// TVyArc (kind idArc): a circular arc through a start point, a point on the
// arc and an end point; drawn open, as a pie or as a chord.

#include "framework/model/entities/VyClosedEntity.h"

class TVyArc : public TVyClosedEntity {
public:
    TVyArc(int nPoints = 3, bool canGrow = true);
    TVyArc(const TVyPoint &start, const TVyPoint &arcPoint, const TVyPoint &end);
    ~TVyArc() override;

    TVyEntityID EntityID() const override { return idArc; }
    const TVyVector &DrawPoints() const override;
    bool IsValid() const override;
    void Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
              const QRegion *clipRegion) override;
    std::unique_ptr<TVyVector> GetControlPoints(TVyGrapher *grapher) override;
    void Initialize() override;
    bool IsClosed() const override { return FKind == 1 || FKind == 2; }
    void LoadFromStream(TVyStream &stream) override;
    void SaveToStream(TVyStream &stream) override;
    void UpdateExtension() override;
    QString AsString() override;
    TVyPoint Centroid() const override;
    void UpdateControlPoint(int index, const TVyPoint &newPosition, TVyGrapher *grapher) override;

    // 0 open arc, 1 pie, 2 chord.
    uint8_t Kind() const { return FKind; }
    void SetKind(uint8_t kind) { FKind = kind; }
    uint16_t PointCount() const { return FPointCount; }
    void SetPointCount(int n);
    double CenterX() const { return FCenterX; }
    double CenterY() const { return FCenterY; }
    double Radius() const { return FRadius; }

    void CalcCircle();
    bool IsCollinear() const;
    void CalcDrawPoints();
    void SetArc(double centerX, double centerY, double radius, double startAngle, double sweep,
                bool counterClockwise);

    // The n drawn points of the arc through three points (the three points
    // themselves when they are collinear); used by arc segments too.
    static TVyPointArray SampleThrough(const TVyPoint &p1, const TVyPoint &p2, const TVyPoint &p3,
                                       int n);
    // Drawn points of a new arc: the preferences' ArcPoints, at least 3.
    static int DefaultPointCount();

private:
    void InitializeArc();
    TVyPoint MovePoint();

    uint8_t FKind = 0;
    double FCenterX = 0;
    double FCenterY = 0;
    double FRadius = 0;
    uint16_t FPointCount = 0;
    // The drawn points: a cache of the arc, created on first use by
    // DrawPoints and refilled by CalcDrawPoints.
    mutable std::unique_ptr<TVyVector> FDrawn;
};
