#pragma once
// TVyTrueTypeText (kind idTrueTypeText): one line of text in a TrueType
// font whose top-left corner is its base point (point 0), turned by the
// font angle about that point. Its five points are the measured box of the
// text. The record has a layout of its own (no point vector).

#include "framework/model/entities/VyClosedEntity.h"

#include <QByteArray>
#include <QSize>

#include <functional>
#include <memory>

class QFont;
class QPainterPath;

class TVyTrueTypeText : public TVyClosedEntity {
public:
    static constexpr uint8_t TextRecordVersion = 20;

    TVyTrueTypeText(int nPoints = 5, bool canGrow = true);
    // A text at BasePoint with the preferences' default TrueType font of
    // the given height and angle.
    TVyTrueTypeText(const TVyPoint &basePoint, const QString &text, double height, double angle);
    ~TVyTrueTypeText() override;

    TVyEntityID EntityID() const override { return idTrueTypeText; }
    TVyFontTool *FontTool() override;
    bool IsValid() const override;
    void Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
              const QRegion *clipRegion) override;
    std::unique_ptr<TVyVector> GetControlPoints(TVyGrapher *grapher) override;
    TVyControlPointType GetControlPointType(int index) const override;
    void Initialize() override;
    void LoadFromStream(TVyStream &stream) override;
    void SaveToStream(TVyStream &stream) override;
    int StorageSize() override;
    void UpdateExtension() override;
    QString AttribsAsString() override;
    QString AsString() override;
    void ApplyTransform() override;
    void UpdateControlPoint(int index, const TVyPoint &newPosition, TVyGrapher *grapher) override;

    // The text; kept as its stored CP949 bytes so that records round-trip.
    QString Text() const;
    void SetText(const QString &text);
    const QByteArray &TextBytes() const { return FText; }
    void SetTextBytes(const QByteArray &bytes) { FText = bytes; }

    // Makes sure there are 5 points and returns point 0.
    TVyPoint GetBasePoint();
    // Sets the 5 points from the measured text at P (moved by half the
    // size to the upper left when Centred).
    void LayoutBox(const TVyPoint &p, bool centred, TVyGrapher *grapher);

    // Text measuring in device pixels (width and height of one line); tests
    // replace it to pin the measures. An empty function restores the font
    // metrics.
    using TVyTextMeasure = std::function<QSize(const QFont &font, const QString &text)>;
    static void SetTextMeasure(TVyTextMeasure measure);
    static QSize MeasureText(const QFont &font, const QString &text);

protected:
    // Makes sure the vector holds 5 points, without change notifications.
    void EnsureFivePoints();
    // Reads and writes the ten fields shared by both text kinds.
    void LoadTextFields(TVyStream &stream);
    void SaveTextFields(TVyStream &stream);
    // Finishes a read: notification bound again, stored size, extent.
    void FinishLoad();
    // The canvas font for a pixel height (the face "Arial" when empty).
    QFont CanvasFont(int pixelHeight) const;
    // The shadow offset in world units for the preferences' direction.
    TVyPoint ShadowShift(TVyGrapher &grapher) const;
    // Turns a device path into polygon entities drawn in the mode; each is
    // first turned by Angle about Centre (world) when Angle is not 0.
    void DrawPathAsPolygons(const QPainterPath &path, TVyGrapher &grapher, QPainter &canvas,
                            const TVyRect &clip, TVyDrawMode mode, const QRegion *clipRegion,
                            double angle, const TVyPoint &centre, bool fillInFontColor);
    // The 5 points drawn as a closed polygon with the brush and pen.
    void DrawBoxOutline(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip,
                        TVyDrawMode mode, const QRegion *clipRegion);

private:
    void DrawOutlined(TVyGrapher &grapher, QPainter &canvas, const TPoint &at, int pixelHeight,
                      const QRegion *clipRegion);

    QByteArray FText;
    std::unique_ptr<TVyFontTool> FFont;
};
