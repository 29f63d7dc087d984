/*
 * Keeps a map's layers in drawing order in a vector of raw pointers that it owns. It offers
 * lookups by pointer and by name, reordering, listing, and Clear, which deletes layers until the
 * vector is empty. TVyBaseLayer, as a friend, reaches the private Append and Remove, which is why
 * Clear can keep deleting the front element.
 */
#include "framework/model/layers/VyBaseLayers.h"

#include <QStringList>

#include <algorithm>
#include <utility>

#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/core/VyErrors.h"

TVyBaseLayers::~TVyBaseLayers()
{
    Clear();
}

TVyBaseLayer *TVyBaseLayers::Items(int index) const
{
    if (index < 0 || index >= Count()) throw EVyError(SLayerIndexOutOfRange);
    return list_[static_cast<size_t>(index)];
}

int TVyBaseLayers::IndexOf(const TVyBaseLayer *layer) const
{
    auto it = std::find(list_.begin(), list_.end(), layer);
    return it == list_.end() ? -1 : static_cast<int>(it - list_.begin());
}

int TVyBaseLayers::IndexOfName(const QString &name) const
{
    for (int i = 0; i < Count(); ++i)
        if (list_[static_cast<size_t>(i)]->Name().compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

TVyBaseLayer *TVyBaseLayers::LayerByName(const QString &name) const
{
    int i = IndexOfName(name);
    return i < 0 ? nullptr : list_[static_cast<size_t>(i)];
}

int TVyBaseLayers::BringToTop(int index)
{
    // An index of Count-1 is already the top, so it also answers 0 without moving. Example: with
    // four layers, index 1 rotates so the old layers 2 and 3 become 1 and 2, the moved layer lands
    // at 3, and 3 is answered.
    if (index < 0 || index >= Count() - 1) return 0;
    auto it = list_.begin() + index;
    std::rotate(it, it + 1, list_.end());
    return Count() - 1;
}

int TVyBaseLayers::MoveUp(int index)
{
    // The top layer (index Count-1) cannot move up and answers -1, as does any index on an empty
    // list.
    if (index < 0 || index >= Count() - 1) return -1;
    std::swap(list_[static_cast<size_t>(index)], list_[static_cast<size_t>(index) + 1]);
    return index + 1;
}

void TVyBaseLayers::Exchange(int index1, int index2)
{
    if (index1 < 0 || index1 >= Count() || index2 < 0 || index2 >= Count())
        throw EVyError(SLayerIndexOutOfRange);
    std::swap(list_[static_cast<size_t>(index1)], list_[static_cast<size_t>(index2)]);
}

void TVyBaseLayers::Clear()
{
    // Each destruction takes its layer out of the list (~TVyBaseLayer).
    while (!list_.empty()) delete list_.front();
}

void TVyBaseLayers::PopulateList(QStringList &strings, std::vector<TVyBaseLayer *> *objects) const
{
    strings.clear();
    if (objects) objects->clear();
    for (TVyBaseLayer *layer : list_) {
        strings.append(layer->Name());
        if (objects) objects->push_back(layer);
    }
}

bool TVyBaseLayers::Remove(TVyBaseLayer *layer)
{
    // Only the first occurrence is erased.
    auto it = std::find(list_.begin(), list_.end(), layer);
    if (it == list_.end()) return false;
    list_.erase(it);
    return true;
}
