#pragma once
// TVyPolyLine: the line entity (kind idPolyline), with optional arc and
// Bezier segments.

#include "framework/model/entities/VyCurvedEntity.h"

class TVyPolyLine : public TVyCurvedEntity<TVyOpenedEntity> {
public:
    using TVyCurvedEntity::TVyCurvedEntity;
    TVyEntityID EntityID() const override { return idPolyline; }
    bool IsValid() const override;

protected:
    QString ScriptKeyword() const override { return QStringLiteral("PLine"); }
};
