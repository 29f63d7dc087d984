// Base of the objects kept in the preferences' named caches (picture
// links, banded image streams, blocks): the caches own them through this
// base and their users cast back to the kind they stored.
#pragma once

class TVyCacheItem {
public:
    virtual ~TVyCacheItem() = default;
};
