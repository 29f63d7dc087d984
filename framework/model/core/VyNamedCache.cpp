/*
 * Looks names up by a linear scan without regard to case. Add does not check for an existing name,
 * so a duplicate is stored again and IndexOf and Find return the first one.
 */
#include "framework/model/core/VyNamedCache.h"

int TVyNamedCache::IndexOf(const QString &name) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].first.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

TVyCacheItem *TVyNamedCache::Find(const QString &name) const
{
    const int i = IndexOf(name);
    return i < 0 ? nullptr : items_[size_t(i)].second.get();
}

TVyCacheItem *TVyNamedCache::Add(const QString &name, std::unique_ptr<TVyCacheItem> item)
{
    items_.emplace_back(name, std::move(item));
    return items_.back().second.get();
}
