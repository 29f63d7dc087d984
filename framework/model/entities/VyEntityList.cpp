#include "framework/model/entities/VyEntityList.h"

#include <string>

#include "framework/model/entities/VyEntity.h"
#include "framework/model/core/VyErrors.h"

namespace {
[[noreturn]] void IndexError(int index)
{
    throw EVyListError("List index out of bounds (" + std::to_string(index) + ")");
}
}  // namespace

TVyEntityList::~TVyEntityList()
{
    Clear();
}

int TVyEntityList::Add(TVyEntity *entity)
{
    items_.push_back(entity);
    return Count() - 1;
}

TVyEntity *TVyEntityList::Items(int index) const
{
    if (index < 0 || index >= Count()) return nullptr;
    return items_[static_cast<size_t>(index)];
}

void TVyEntityList::Delete(int index)
{
    delete ExtractAt(index);
}

void TVyEntityList::Replace(int index, TVyEntity *entity)
{
    if (index < 0 || index >= Count()) return;
    TVyEntity *&slot = items_[static_cast<size_t>(index)];
    if (slot == entity) return;  // freeing it would leave a dangling entry
    delete slot;
    slot = entity;
}

TVyEntity *TVyEntityList::ExtractAt(int index)
{
    if (index < 0 || index >= Count()) IndexError(index);
    TVyEntity *e = items_[static_cast<size_t>(index)];
    items_.erase(items_.begin() + index);
    return e;
}

void TVyEntityList::ExtractAll()
{
    items_.clear();
}

void TVyEntityList::Clear()
{
    // Taken out first so that a destructor that reaches the list sees it empty.
    std::vector<TVyEntity *> items;
    items.swap(items_);
    for (TVyEntity *e : items) delete e;
}
