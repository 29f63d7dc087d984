#pragma once
// TVyMTrueTypeText (kind idMTrueTypeText): text laid out in a box of given
// width and height whose top-left corner is the base point, lines broken
// only at the text's own line breaks and placed left, centred or right.
// The five points are the box turned by the font angle about the base
// point.

#include "framework/model/entities/VyTrueTypeText.h"

class TVyMTrueTypeText : public TVyTrueTypeText {
public:
    TVyMTrueTypeText(int nPoints = 5, bool canGrow = true);
    TVyMTrueTypeText(const TVyPoint &basePoint, const QString &text, double boxWidth,
                     double boxHeight, double height, double angle);

    TVyEntityID EntityID() const override { return idMTrueTypeText; }
    void Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
              const QRegion *clipRegion) override;
    void LoadFromStream(TVyStream &stream) override;
    void SaveToStream(TVyStream &stream) override;
    void UpdateExtension() override;
    QString AsString() override;
    void ApplyTransform() override;
    void UpdateControlPoint(int index, const TVyPoint &newPosition, TVyGrapher *grapher) override;
    void UpdateLayout(TVyGrapher *grapher) override;

    double BoxWidth() const { return FBoxWidth; }
    void SetBoxWidth(double value);
    double BoxHeight() const { return FBoxHeight; }
    void SetBoxHeight(double value);
    // 0 left, 1 centre, 2 right.
    uint8_t HorzAlignment() const { return FHorzAlign; }
    void SetHorzAlignment(uint8_t value) { FHorzAlign = value; }
    // 0 top, 1 middle, 2 bottom: stored, the text still starts at the top.
    uint8_t VertAlignment() const { return FVertAlign; }
    void SetVertAlignment(uint8_t value) { FVertAlign = value; }

private:
    // The box from point 0, turned by the font angle.
    void BuildBox();

    double FBoxWidth = 0;
    double FBoxHeight = 0;
    uint8_t FHorzAlign = 0;
    uint8_t FVertAlign = 0;
};
