// A list of names (compared without regard to case) with one owned object
// each: the preferences' picture, banded-image and block caches.
#pragma once

#include <QString>

#include <memory>
#include <utility>
#include <vector>

#include "framework/model/core/VyCacheItem.h"

class TVyNamedCache {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    // -1 when the name is not cached.
    int IndexOf(const QString &name) const;
    // The object stored under the name, or nullptr.
    TVyCacheItem *Find(const QString &name) const;
    // Appends the name with its object; returns the object.
    TVyCacheItem *Add(const QString &name, std::unique_ptr<TVyCacheItem> item);
    const QString &Name(int index) const { return items_.at(size_t(index)).first; }
    // Frees every object and empties the list.
    void Clear() { items_.clear(); }

private:
    std::vector<std::pair<QString, std::unique_ptr<TVyCacheItem>>> items_;
};
