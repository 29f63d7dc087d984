#pragma once
// TVyTrueTypeTextFX (kind idTrueTypeTextFX): a single-line TrueType text
// drawn inside a frame (a box, a callout balloon pointing at a pivot point,
// or a leader line to the pivot), with an optional drop shadow and rounded
// corners. Drawing leaves every stored field as it was.

#include "framework/model/entities/VyTrueTypeText.h"

enum TVyTextBorderStyle : uint8_t { tbsNone, tbsBanner, tbsCallout, tbsBulletLeader };

class TVyTrueTypeTextFX : public TVyTrueTypeText {
public:
    // Bytes after the fields, written as zeros and skipped on reading.
    static constexpr int ReservedBytes = 16;

    TVyTrueTypeTextFX(int nPoints = 5, bool canGrow = true);
    TVyTrueTypeTextFX(const TVyPoint &basePoint, const QString &text, double height, double angle,
                      uint8_t borderStyle);

    TVyEntityID EntityID() const override { return idTrueTypeTextFX; }
    void Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
              const QRegion *clipRegion) override;
    std::unique_ptr<TVyVector> GetControlPoints(TVyGrapher *grapher) override;
    void Initialize() override;
    void LoadFromStream(TVyStream &stream) override;
    void SaveToStream(TVyStream &stream) override;
    void UpdateExtension() override;
    QString AsString() override;
    void UpdateControlPoint(int index, const TVyPoint &newPosition, TVyGrapher *grapher) override;

    uint8_t TextBorderStyle() const { return FTextBorderStyle; }
    void SetTextBorderStyle(uint8_t s) { FTextBorderStyle = s; }
    TVyPoint Pivot() const { return FPivot; }
    void SetPivot(const TVyPoint &p) { FPivot = p; }
    bool HasPivot() const;
    TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor c) { FShadowColor = c; }
    bool HideShadow() const { return FHideShadow != 0; }
    void SetHideShadow(bool on) { FHideShadow = on ? 1 : 0; }
    double InflateFactor() const { return FInflateFactor; }
    void SetInflateFactor(double f) { FInflateFactor = f; }
    double ShadowDisplaceFactor() const { return FShadowDisplaceFactor; }
    void SetShadowDisplaceFactor(double f) { FShadowDisplaceFactor = f; }
    bool Rounded() const { return FRounded != 0; }
    void SetRounded(bool on) { FRounded = on ? 1 : 0; }

    // The frame's outline (world) for the box laid out at the grapher's
    // scale (the five points as laid out): inflated, rounded when it
    // applies and, for a callout whose pivot lies outside, joined with the
    // pointer triangle.
    void FrameOutline(TVyGrapher &grapher, TVyVector &frame);

private:
    void DrawFrame(TVyVector &frame, bool keepPivot, TVyGrapher &grapher, QPainter &canvas,
                   const TVyRect &clip, TVyDrawMode mode, const QRegion *clipRegion, double shift);
    void DrawLeader(double margin, TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip,
                    TVyDrawMode mode, const QRegion *clipRegion);

    uint8_t FTextBorderStyle = tbsNone;
    TVyPoint FPivot = InvalidPoint;
    int32_t FShadowColor = 0xC0C0C0;
    uint8_t FHideShadow = 0;
    double FInflateFactor = 0.125;
    double FShadowDisplaceFactor = 0.125;
    uint8_t FRounded = 1;
};
