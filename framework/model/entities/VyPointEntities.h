#pragma once
// The kinds that stand on one position or on none: TVyNone (the empty
// placeholder) and TVyPointEntity (a coloured dot of fixed screen size).
// Both write records of their own instead of the common entity record.

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyEntity.h"

class TVyNone : public TVyEntity {
public:
    TVyNone(int nPoints = 1, bool canGrow = false);

    TVyEntityID EntityID() const override { return idNone; }
    void Draw(TVyGrapher &, QPainter &, const TVyRect &, TVyDrawMode, const QRegion *) override {}
    void LoadFromStream(TVyStream &stream) override;
    void SaveToStream(TVyStream &stream) override;
    QString AsString() override { return QStringLiteral("None"); }
};

class TVyPointEntity : public TVyEntity {
public:
    // Size of the record: ID, X, Y, colour.
    static constexpr int RecordSize = 24;

    TVyPointEntity(int nPoints = 1, bool canGrow = false);
    TVyPointEntity(const TVyPoint &point, TColor color);

    TVyEntityID EntityID() const override { return idPoint; }
    bool IsValid() const override { return Points().Count() == 1; }
    void Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
              const QRegion *clipRegion) override;
    void LoadFromStream(TVyStream &stream) override;
    void SaveToStream(TVyStream &stream) override;
    QString AttribsAsString() override;
    QString AsString() override;

    TColor Color() const { return FColor; }
    void SetColor(TColor c) { FColor = c; }
    // Radius of the dot in device pixels for a grapher.
    static int MarkerRadius(const TVyGrapher &grapher);

private:
    TColor FColor = 0;
};
