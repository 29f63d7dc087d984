#pragma once
// TVyPlace (kind idPlace): a point drawn with a symbol of the symbol
// library, at the size and angle of its symbol tool, optionally labelled
// with a text that stands in for the symbol's first text member.

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyEntity.h"

#include <memory>

class TVySymbol;

class TVyPlace : public TVyEntity {
public:
    TVyPlace(int nPoints = 1, bool canGrow = false);
    explicit TVyPlace(const TVyPoint &point);
    ~TVyPlace() override;

    TVyEntityID EntityID() const override { return idPlace; }
    TVySymbolTool *SymbolTool() override;
    bool IsValid() const override { return Points().Count() == 1; }
    void Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
              const QRegion *clipRegion) override;
    std::unique_ptr<TVyVector> GetControlPoints(TVyGrapher *grapher) override;
    TVyControlPointType GetControlPointType(int index) const override;
    void Initialize() override;
    void LoadFromStream(TVyStream &stream) override;
    int PointCode(const TVyPoint &point, double &distance, bool useDrawPoints, bool testInside,
                  double aperture, int &pickedIndex) const override;
    void SaveToStream(TVyStream &stream) override;
    int StorageSize() override;
    void UpdateExtension() override;
    QString AttribsAsString() override;
    QString AsString() override;
    void ApplyTransform() override;
    void UpdateControlPoint(int index, const TVyPoint &newPosition, TVyGrapher *grapher) override;

    QString Text() const;
    void SetText(const QString &text);
    const QByteArray &TextBytes() const { return FText; }
    void SetTextBytes(const QByteArray &bytes) { FText = bytes; }

    // The square of the symbol height around the point (corners swapped
    // for a negative height).
    TVyRect PlaceBox() const;

protected:
    void LoadPlacePart(TVyStream &stream);

private:
    // A plain marker in place of a symbol when the library has none.
    void DrawMarker(TVyGrapher &grapher, QPainter &canvas, const TVyPoint &p0, double size);
    std::unique_ptr<TVySymbolTool> FSymbol;
    QByteArray FText;  // CP949, as stored
};

// The label swap of a place: the first text member of a symbol shows the
// place's text for the length of one draw. Vector-text kinds register how
// their text is read and replaced.
struct TVySymbolTextAccess {
    bool (*Get)(TVyEntity &member, QByteArray &text) = nullptr;
    void (*Set)(TVyEntity &member, const QByteArray &text) = nullptr;
};
void RegisterSymbolTextAccess(TVyEntityID kind, TVySymbolTextAccess access);
// How a kind's text is read and replaced (empty for kinds without text).
TVySymbolTextAccess SymbolTextAccess(TVyEntityID kind);
