/*
 * Ownership rides on a vector of unique_ptr: adding moves a pointer in, removing erases its slot,
 * and releasing the pointers empties the list without freeing the entities.
 */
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

int TVyEntityList::Add(std::unique_ptr<TVyEntity> entity)
{
    items_.push_back(std::move(entity));
    return Count() - 1;
}

int TVyEntityList::Add(TVyEntity *entity)
{
    return Add(std::unique_ptr<TVyEntity>(entity));
}

TVyEntity *TVyEntityList::Items(int index) const
{
    // Out of range answers null instead of raising, unlike ExtractAt.
    if (index < 0 || index >= Count()) return nullptr;
    return items_[static_cast<size_t>(index)].get();
}

void TVyEntityList::Delete(int index)
{
    ExtractAt(index);  // freed here
}

void TVyEntityList::Replace(int index, TVyEntity *entity)
{
    if (index < 0 || index >= Count()) return;
    std::unique_ptr<TVyEntity> &slot = items_[static_cast<size_t>(index)];
    if (slot.get() == entity) return;  // freeing it would leave a dangling entry
    slot.reset(entity);
}

std::unique_ptr<TVyEntity> TVyEntityList::ExtractAt(int index)
{
    // Delete goes through here, so a bad index raises the same error there.
    if (index < 0 || index >= Count()) IndexError(index);
    std::unique_ptr<TVyEntity> e = std::move(items_[static_cast<size_t>(index)]);
    // Erasing shifts every later entity down by one index.
    items_.erase(items_.begin() + index);
    return e;
}

void TVyEntityList::ExtractAll()
{
    // release gives up ownership without deleting, and its result is dropped.
    for (std::unique_ptr<TVyEntity> &e : items_) (void)e.release();
    items_.clear();
}

void TVyEntityList::Clear()
{
    // Taken out first so that a destructor that reaches the list sees it empty.
    std::vector<std::unique_ptr<TVyEntity>> items;
    items.swap(items_);
    for (std::unique_ptr<TVyEntity> &e : items) e.reset();
}
