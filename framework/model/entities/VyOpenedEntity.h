#pragma once
// TVyOpenedEntity: an entity drawn with a pen, with optional direction marks
// along its segments.

#include "framework/model/entities/VyEntity.h"

class TVyPenTool;

class TVyOpenedEntity : public TVyEntity {
public:
    TVyOpenedEntity(int nPoints = 1, bool canGrow = true);
    ~TVyOpenedEntity() override;

    TVyPenTool *PenTool() override;
    void Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
              const QRegion *clipRegion) override;
    std::unique_ptr<TVyVector> GetControlPoints(TVyGrapher *grapher) override;
    TVyControlPointType GetControlPointType(int index) const override;
    void Initialize() override;
    void LoadFromStream(TVyStream &stream) override;
    int PointCode(const TVyPoint &point, double &distance, bool useDrawPoints, bool testInside,
                  double aperture, int &pickedIndex) const override;
    void SaveToStream(TVyStream &stream) override;
    QString AttribsAsString() override;
    double Area() const override;

    bool DirectionMarks() const { return FDirMarks != 0; }
    void SetDirectionMarks(bool on) { FDirMarks = on ? 1 : 0; }
    uint8_t DirectionMarkPositions() const { return FDirMarkPositions; }
    void SetDirectionMarkPositions(uint8_t bits) { FDirMarkPositions = bits; }
    uint8_t DirectionMarkShape() const { return FDirMarkShape; }
    void SetDirectionMarkShape(uint8_t shape) { FDirMarkShape = shape; }

    // The move and rotate handles of the transform grips.
    TVyPoint MoveHandle();
    TVyPoint RotateHandle(TVyGrapher *grapher, const TVyPoint &move);

protected:
    // Reads the base record with the points' notification suspended and
    // the pen created; the closed entity adds its brush in between.
    void LoadOpenedPart(TVyStream &stream);
    // The segment test of PointCode: -1 on a segment of a part, else -3.
    int SegmentCode(const TVyVector &pts, const TVyPoint &point, double &distance, double aperture,
                    int &pickedIndex) const;
    void DrawDirectionMarks(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip,
                            TVyDrawMode mode, const QRegion *clipRegion);

private:
    std::unique_ptr<TVyPenTool> FPen;
    uint8_t FDirMarks = 0;
    uint8_t FDirMarkPositions = 0;
    uint8_t FDirMarkShape = 0;
};
