#pragma once
// TVyClosedEntity: an opened entity that also fills its inside with a brush,
// optionally with a shadow and a partial fill.

#include "framework/model/entities/VyOpenedEntity.h"

class TVyBrushTool;

class TVyClosedEntity : public TVyOpenedEntity {
public:
    TVyClosedEntity(int nPoints = 1, bool canGrow = true);
    ~TVyClosedEntity() override;

    TVyBrushTool *BrushTool() override;
    void Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
              const QRegion *clipRegion) override;
    void Initialize() override;
    bool IsClosed() const override { return true; }
    void LoadFromStream(TVyStream &stream) override;
    int PointCode(const TVyPoint &point, double &distance, bool useDrawPoints, bool testInside,
                  double aperture, int &pickedIndex) const override;
    void SaveToStream(TVyStream &stream) override;
    QString AttribsAsString() override;

    bool Shadow() const { return FShadow != 0; }
    void SetShadow(bool on) { FShadow = on ? 1 : 0; }

protected:
    // The closed drawing of a vector (shadow, partial fill, outline, marks).
    void DrawClosedShape(const TVyVector &shape, TVyGrapher &grapher, QPainter &canvas,
                         const TVyRect &clip, TVyDrawMode mode, const QRegion *clipRegion);

private:
    std::unique_ptr<TVyBrushTool> FBrush;
    uint8_t FShadow = 0;
};
