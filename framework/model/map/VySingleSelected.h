// The one selected entity that buffer and offset commands work on.
#pragma once

#include <cstdint>
#include <memory>

class TVyBaseLayer;
class TVyEntity;
class TVyMapView;

// When the view's selection holds exactly one record in all: sets Layer
// and RecNo, moves the layer to the record and answers a new entity read
// from it (the caller owns it). Otherwise none, Layer and RecNo unchanged.
std::unique_ptr<TVyEntity> GetSingleSelectedEntity(TVyMapView &DrawBox, TVyBaseLayer *&Layer,
                                                   int32_t &RecNo);
