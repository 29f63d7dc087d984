#pragma once
// TVyFittedVectorText (kind idFittedVectText): text in a stroke font
// stretched to a width and height below its base point (the top-left
// corner), turned by an angle about that point, optionally in a box, a
// balloon or with a leader line to an anchor, or laid along a path. The
// record has a layout of its own (no point vector).

#include "framework/model/entities/VyClosedEntity.h"

#include <QByteArray>

class TVyVectorFont;

class TVyFittedVectorText : public TVyClosedEntity {
public:
    // Lines beyond this many are not drawn.
    static constexpr int MaxLines = 100;

    TVyFittedVectorText(int nPoints = 5, bool canGrow = true);
    // An empty text becomes "W"; a width <= 0 is taken from the text.
    TVyFittedVectorText(const TVyPoint &basePoint, const QString &text, double height, double width,
                        double angle);
    ~TVyFittedVectorText() override;

    TVyEntityID EntityID() const override { return idFittedVectText; }
    void Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
              const QRegion *clipRegion) override;
    // The text along Path: one point of the path per character, at equal
    // steps or at the characters' widths.
    void DrawAlongPath(const TVyVector &path, bool equalSpacing, TVyGrapher &grapher,
                       QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
                       const QRegion *clipRegion);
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
    TVyPoint GetBasePoint() const { return FBasePoint; }
    void SetBasePoint(const TVyPoint &p);
    double Height() const { return FHeight; }
    void SetHeight(double h);
    double Width() const { return FWidth; }
    // A width <= 0 becomes the widest line's width when there is a font.
    void SetWidth(double w);
    double Angle() const { return FAngle; }
    void SetAngle(double a);
    TColor Color() const { return FColor; }
    void SetColor(TColor c) { FColor = c; }
    double CharSpacing() const { return FCharSpacing; }
    void SetCharSpacing(double s);
    double LineSpacing() const { return FLineSpacing; }
    void SetLineSpacing(double s);
    uint8_t FrameStyle() const { return FFrameStyle; }
    void SetFrameStyle(uint8_t s);
    const TVyPoint &Anchor() const { return FAnchor; }
    void SetAnchor(const TVyPoint &p);
    bool NoShadow() const { return FNoShadow != 0; }
    void SetNoShadow(bool v) { FNoShadow = v ? 1 : 0; }

private:
    void SetCorners();
    TVyPoint MoveHandle() const;
    void DrawFrame(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
                   const QRegion *clipRegion);
    void DrawText(const TVyVector *path, bool equalSpacing, TVyGrapher &grapher, QPainter &canvas,
                  const TVyRect &clip, TVyDrawMode mode, const QRegion *clipRegion);

    TVyVectorFont *FFont = nullptr;
    QByteArray FText;  // CP949, as stored
    TVyPoint FBasePoint{0, 0};
    double FHeight = 1;
    double FWidth = 0;
    double FAngle = 0;
    TColor FColor = 0;
    double FCharSpacing = 0.1;
    double FLineSpacing = 0.02;
    uint8_t FFrameStyle = 0;
    TVyPoint FAnchor{0, 0};
    uint8_t FNoShadow = 0;
};

// The group's and the spline text's entry: draws a fitted vector text
// along a path with equal steps.
void DrawFittedTextAlongPath(TVyEntity &fittedText, const TVyVector &path, TVyGrapher &grapher,
                             QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
                             const QRegion *clipRegion);
