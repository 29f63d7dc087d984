#pragma once
// TVySplineText (kind idSplineText): a spline that carries a text, its
// characters set one by one along the curve (or along the control
// polygon), each turned to the direction of the path where it stands, in a
// TrueType font or in a vector font. Drawing leaves every stored field as
// it was.

#include "framework/model/entities/VySpline.h"

#include <QByteArray>

#include <memory>

class TVySplineText : public TVySpline {
public:
    TVySplineText(int nPoints = 5, bool canGrow = true);
    // No points yet (the caller adds the control points); the font is the
    // preferences' default TrueType font or default vector font.
    TVySplineText(bool useTrueType, const QString &text);
    ~TVySplineText() override;

    TVyEntityID EntityID() const override { return idSplineText; }
    TVyFontTool *FontTool() override;
    void Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
              const QRegion *clipRegion) override;
    void Initialize() override;
    void LoadFromStream(TVyStream &stream) override;
    int PointCode(const TVyPoint &point, double &distance, bool useDrawPoints, bool testInside,
                  double aperture, int &pickedIndex) const override;
    void SaveToStream(TVyStream &stream) override;
    int StorageSize() override;
    void UpdateExtension() override;
    QString AsString() override;

    // The text; kept as its stored CP949 bytes so that records round-trip.
    QString Text() const;
    void SetText(const QString &text);
    double InterCharSpacing() const { return FInterCharSpacing; }
    void SetInterCharSpacing(double s) { FInterCharSpacing = s; }
    bool UseTrueType() const { return FTrueType != 0; }
    void SetUseTrueType(bool on) { FTrueType = on ? 1 : 0; }
    bool FittedToLen() const { return FFittedToLen != 0; }
    void SetFittedToLen(bool on) { FFittedToLen = on ? 1 : 0; }
    bool AlongPoints() const { return FAlongPoints != 0; }
    void SetAlongPoints(bool on) { FAlongPoints = on ? 1 : 0; }
    bool ShowSpline() const { return FShowSpline != 0; }
    void SetShowSpline(bool on) { FShowSpline = on ? 1 : 0; }

    // Where the characters of a TrueType text stand on Path (world): one
    // point per character and the two points whose direction turns it.
    struct TCharPlace {
        TVyPoint At;
        double Angle = 0;  // radians, counter-clockwise
    };
    std::vector<TCharPlace> PlaceCharacters(const TVyVector &path,
                                            const TDoubleArray *widths) const;

private:
    void DrawTrueType(const TVyVector &path, TVyGrapher &grapher, QPainter &canvas,
                      const TVyRect &clip, TVyDrawMode mode, const QRegion *clipRegion);
    void DrawVectorFont(const TVyVector &path, TVyGrapher &grapher, QPainter &canvas,
                        const TVyRect &clip, TVyDrawMode mode, const QRegion *clipRegion);
    // The spline itself; false when the mode ends the drawing there.
    bool DrawCurve(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
                   const QRegion *clipRegion);

    QByteArray FText;
    std::unique_ptr<TVyFontTool> FFont;
    double FInterCharSpacing = 0.1;
    // Flag bytes are kept as read, so that a record writes back unchanged.
    uint8_t FTrueType = 0;
    uint8_t FFittedToLen = 1;
    uint8_t FAlongPoints = 0;
    uint8_t FShowSpline = 1;
};
