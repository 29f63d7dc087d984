#pragma once
// TVyGroupEntity (kind idGroup): a list of member entities of any kinds
// that is drawn, stored, transformed and picked as one entity. Its two
// points are the corners of the union of its members' extents.

#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyEntityList.h"

class TVyGroupEntity : public TVyEntity {
public:
    // Groups nested deeper than this in a record are damaged records.
    static constexpr int MaxNestingDepth = 32;

    TVyGroupEntity(int nPoints = 2, bool canGrow = false);
    ~TVyGroupEntity() override;

    TVyEntityID EntityID() const override { return idGroup; }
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

    // Takes ownership of the member.
    void Add(std::unique_ptr<TVyEntity> entity);
    void Clear();
    int Count() const { return FMembers.Count(); }
    TVyEntity *Items(int index) const { return FMembers.Items(index); }

    uint8_t GroupType() const { return FGroupType; }
    void SetGroupType(uint8_t t) { FGroupType = t; }

private:
    void SetCorners(const TVyPoint &a, const TVyPoint &b);
    uint8_t FGroupType = 0;
    TVyEntityList FMembers;
};

// Draws a fitted vector text along a path (set by the vector-text module):
// a group of type 1 draws its member 1 along member 0.
using TVyDrawAlongPath = void (*)(TVyEntity &fittedText, const TVyVector &path, TVyGrapher &grapher,
                                  QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
                                  const QRegion *clipRegion);
void SetDrawAlongPathFunction(TVyDrawAlongPath fn);
