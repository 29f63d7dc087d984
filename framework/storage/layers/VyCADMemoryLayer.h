// TVyCADMemoryLayer: a memory layer of a single-file map. It keeps no
// ".VC2" of its own: opening reads no file and creating writes none; the
// map's file holds its entities.
#pragma once

#include "framework/storage/layers/VyMemoryLayer.h"

class TVyCADMemoryLayer : public TVyMemoryLayer {
public:
    using TVyMemoryLayer::TVyMemoryLayer;

protected:
    bool HasOwnFile() const override { return false; }
};
