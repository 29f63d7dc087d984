// The maps that the map frames of a page view show, by index.
#pragma once

#include <QFileInfo>
#include <QString>

#include <vector>

#include "framework/model/map/VyBaseGIS.h"

// One listed map (a reference, not owned).
class TVyGISItem {
public:
    TVyBaseGIS *GIS = nullptr;
    void Assign(const TVyGISItem &source) { GIS = source.GIS; }
    // The file name part of the map's file name, "Unassigned" without a map.
    QString DisplayName() const
    {
        if (!GIS) return QStringLiteral("Unassigned");
        return QFileInfo(GIS->FileName()).fileName();
    }
};

class TVyGISList {
public:
    TVyGISItem &Add()
    {
        items_.emplace_back();
        return items_.back();
    }
    int Count() const { return int(items_.size()); }
    // None for an index outside the list.
    TVyGISItem *GetItem(int index)
    {
        return index >= 0 && index < Count() ? &items_[size_t(index)] : nullptr;
    }
    void Clear() { items_.clear(); }
    void Assign(const TVyGISList &source) { items_ = source.items_; }

private:
    std::vector<TVyGISItem> items_;
};
