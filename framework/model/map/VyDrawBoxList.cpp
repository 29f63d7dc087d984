/*
 * Keeps the views of a map in insertion order as unowned pointers, found by index or by pointer
 * identity.
 */
#include "framework/model/map/VyDrawBoxList.h"

#include <algorithm>

#include "framework/model/core/VyErrors.h"

int TVyDrawBoxList::Add(TVyMapView *view)
{
    list_.push_back(view);
    // The new view always takes the last slot, so the first Add answers 0.
    return Count() - 1;
}

void TVyDrawBoxList::Delete(int index)
{
    if (index < 0 || index >= Count()) return;
    list_.erase(list_.begin() + index);
}

TVyMapView *TVyDrawBoxList::Items(int index) const
{
    if (index < 0 || index >= Count()) throw EVyListError();
    return list_[size_t(index)];
}

int TVyDrawBoxList::IndexOf(const TVyMapView *view) const
{
    auto it = std::find(list_.begin(), list_.end(), view);
    // -1 when absent; with duplicates, the first match.
    return it == list_.end() ? -1 : int(it - list_.begin());
}
