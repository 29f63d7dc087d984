// What a pick under the cursor finds: every hit as its layer (and the
// layer's name, by which a later click looks it up again), record number
// and the entity the pick read, in the order the pick met them (top layer
// first).
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TVyBaseLayer;
class TVyEntity;

struct TVyPickHit {
    QString LayerName;
    TVyBaseLayer *Layer = nullptr;
    int32_t Recno = 0;
    int PointCode = 0;
    // The entity as the pick read it (shared by copies of the hit), so
    // that the snap search does not read it again.
    std::shared_ptr<TVyEntity> Entity;
};

using TVyHitList = std::vector<TVyPickHit>;

// Index of the hit after the one on layerName with recno, wrapping from
// the last hit to the first; -1 when that entity is not among the hits.
int NextHitAfter(const TVyHitList &hits, const QString &layerName, int32_t recno);
