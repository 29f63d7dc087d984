// A list that owns its entities: temporary drawings of a view, clipping
// inputs and results, the entity lists handed to the paint events.
// Clearing, deleting, replacing and destroying free the entities; the two
// extract operations hand them back without freeing.
#pragma once

#include <memory>
#include <vector>

class TVyEntity;

class TVyEntityList {
public:
    TVyEntityList() = default;
    ~TVyEntityList();
    TVyEntityList(const TVyEntityList &) = delete;
    TVyEntityList &operator=(const TVyEntityList &) = delete;

    // Takes ownership; answers the index.
    int Add(std::unique_ptr<TVyEntity> entity);
    int Add(TVyEntity *entity);
    int Count() const { return static_cast<int>(items_.size()); }
    // None outside 0..Count-1.
    TVyEntity *Items(int index) const;
    // Frees the entity and removes it; a bad index raises EVyListError.
    void Delete(int index);
    // Frees the entity at index and stores the new one in its place; nothing
    // when index is out of range (the new entity stays with the caller).
    void Replace(int index, TVyEntity *entity);
    // Removes and hands the entity back; a bad index raises EVyListError.
    std::unique_ptr<TVyEntity> ExtractAt(int index);
    // Empties without freeing: the entities belong to whoever holds their
    // pointers (taken through Items) from now on.
    void ExtractAll();
    // Frees every entity, from index 0 upward, and empties the list.
    void Clear();

private:
    std::vector<std::unique_ptr<TVyEntity>> items_;
};
