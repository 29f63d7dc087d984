#pragma once
// TVyBlockInsert (kind idBlockInsert): a named block (".vdb" file in the
// common folder) placed at one insertion point, turned and scaled in X and
// Y; a negative ScaleY draws it mirrored. The record stores the name only;
// the block comes from the shared block file cache. An optional text is
// shown in place of the block's first text member.

#include "framework/model/entities/VyEntity.h"

#include <QByteArray>

#include <memory>

class TVyBlock;

class TVyBlockInsert : public TVyEntity {
public:
    TVyBlockInsert(int nPoints = 1, bool canGrow = false);
    TVyBlockInsert(const QString &blockName, const TVyPoint &insertionPoint, double rotangle,
                   double scaleX, double scaleY);
    ~TVyBlockInsert() override;

    TVyEntityID EntityID() const override { return idBlockInsert; }
    bool IsValid() const override;
    void Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
              const QRegion *clipRegion) override;
    std::unique_ptr<TVyVector> GetControlPoints(TVyGrapher *grapher) override;
    TVyControlPointType GetControlPointType(int index) const override;
    void LoadFromStream(TVyStream &stream) override;
    int PointCode(const TVyPoint &point, double &distance, bool useDrawPoints, bool testInside,
                  double aperture, int &pickedIndex) const override;
    void SaveToStream(TVyStream &stream) override;
    int StorageSize() override;
    void UpdateExtension() override;
    QString AsString() override;
    void ApplyTransform() override;
    void UpdateControlPoint(int index, const TVyPoint &newPosition, TVyGrapher *grapher) override;

    // The block drawn (none while its file is missing).
    TVyBlock *Block();
    QString BlockName() const;
    void SetBlockName(const QString &name);
    double Rotangle() const { return FRotangle; }
    void SetRotangle(double value);
    double ScaleX() const { return FScaleX; }
    void SetScaleX(double value);
    double ScaleY() const { return FScaleY; }
    void SetScaleY(double value);
    QString Text() const;
    void SetText(const QString &text);

    // The block file the name stands for: the common folder (the working
    // folder when empty) and the name with the extension ".vdb"; a name
    // that leads out of that folder raises.
    QString BlockFileName() const;
    // Block coordinates to map coordinates: the block's base point lands
    // on the insertion point (scaled, then turned about the base point).
    TVyMatrix PlacementMatrix() const;
    // The block's box through the placement matrix: corners 0..3, corner 0
    // again.
    void FramePolygon(TVyPoint corners[5]) const;

private:
    void FetchBlock();

    QByteArray FBlockName;  // CP949, as stored
    double FRotangle = 0;
    double FScaleX = 1;
    double FScaleY = 1;
    QByteArray FText;  // CP949, as stored
    std::shared_ptr<TVyBlock> FBlock;
};
