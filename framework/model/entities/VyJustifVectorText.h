#pragma once
// TVyJustifVectorText (kind idJustifVectText): text in a stroke font,
// justified as a block inside a frame rectangle and turned by an angle
// about the frame's first corner. Its five points are the frame's corners.
// The record has a layout of its own (no point vector).

#include "framework/model/entities/VyClosedEntity.h"

#include <QByteArray>

class TVyVectorFont;

class TVyJustifVectorText : public TVyClosedEntity {
public:
    TVyJustifVectorText(int nPoints = 5, bool canGrow = true);
    // An empty text becomes "W"; the frame is normalised.
    TVyJustifVectorText(const TVyRect &frame, const QString &text, double height);
    ~TVyJustifVectorText() override;

    TVyEntityID EntityID() const override { return idJustifVectText; }
    void Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
              const QRegion *clipRegion) override;
    std::unique_ptr<TVyVector> GetControlPoints(TVyGrapher *grapher) override;
    TVyControlPointType GetControlPointType(int index) const override;
    void Initialize() override;
    // A short record raises after keeping the fields it reached.
    void LoadFromStream(TVyStream &stream) override;
    void SaveToStream(TVyStream &stream) override;
    int StorageSize() override;
    void UpdateExtension() override;
    QString AttribsAsString() override;
    QString AsString() override;
    void ApplyTransform() override;
    void UpdateControlPoint(int index, const TVyPoint &newPosition, TVyGrapher *grapher) override;
    void UpdateLayout(TVyGrapher *grapher) override;

    TVyVectorFont *Font() const;
    void SetFont(TVyVectorFont *font);
    QString GetFontName() const;
    void SetFontName(const QString &name);
    QString Text() const;
    void SetText(const QString &text);
    const QByteArray &TextBytes() const { return FText; }
    // Stores the bytes only (a place's label swaps its text in and out
    // for one draw without changing the layout).
    void SetTextBytes(const QByteArray &bytes) { FText = bytes; }
    double Height() const { return FHeight; }
    void SetHeight(double h);
    double Angle() const { return FAngle; }
    void SetAngle(double a);
    TColor Color() const { return FColor; }
    void SetColor(TColor c) { FColor = c; }
    uint8_t HorzJustif() const { return FHorzJustif; }
    void SetHorzJustif(uint8_t j);
    uint8_t VertJustif() const { return FVertJustif; }
    void SetVertJustif(uint8_t j);
    double CharSpacing() const { return FCharSpacing; }
    void SetCharSpacing(double s);
    double LineSpacing() const { return FLineSpacing; }
    void SetLineSpacing(double s);
    const TVyRect &Frame() const { return FFrame; }
    // The rectangle as given (not normalised).
    void SetFrame(const TVyRect &frame);

    // The text block placed in the frame (world units, unrotated).
    TVyRect TextBox() const;

private:
    void SetCorners(const TVyRect &frame);
    TVyPoint MoveHandle() const;

    TVyVectorFont *FFont = nullptr;
    QByteArray FText;  // CP949, as stored
    double FHeight = 1;
    double FAngle = 0;
    TColor FColor = 0;
    uint8_t FHorzJustif = 0;
    uint8_t FVertJustif = 0;
    double FCharSpacing = 0.1;
    double FLineSpacing = 0.02;
    TVyRect FFrame = NullRect;
};
