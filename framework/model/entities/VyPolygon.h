#pragma once
// TVyPolygon: the area entity (kind idPolygon), with optional arc and Bezier
// segments; its ring may repeat its first point as its last.

#include "framework/model/entities/VyCurvedEntity.h"

class TVyPolygon : public TVyCurvedEntity<TVyClosedEntity> {
public:
    using TVyCurvedEntity::TVyCurvedEntity;
    TVyEntityID EntityID() const override { return idPolygon; }
    bool IsValid() const override;

protected:
    QString ScriptKeyword() const override { return QStringLiteral("Polygon"); }
};
