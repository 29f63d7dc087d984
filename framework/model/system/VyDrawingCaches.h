// Working caches of drawing: picture links, banded image streams and blocks,
// each looked up by name. They belong to the process, not to its settings:
// the preferences only say whether each cache is used.
#pragma once

#include "framework/model/core/VyNamedCache.h"

struct TVyDrawingCaches {
    TVyNamedCache PictureCache;  // file name -> TVyGraphicLink
    TVyNamedCache BandsCache;    // file name -> stream of a banded image
    TVyNamedCache BlockCache;    // block name -> block

    void Clear();
};

// The process's caches, created on first use; FreeDrawingCaches empties them
// at shutdown, with the preferences.
TVyDrawingCaches &DrawingCaches();
void FreeDrawingCaches();
