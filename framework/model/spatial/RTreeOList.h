// Queue of the entries that a deletion orphans and reinserts afterwards.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/model/core/VyTypes.h"

class TOList {
public:
    // Appends and moves the cursor back to the head.
    void Add(int32_t ref, const TVyRect &box, int level)
    {
        items_.push_back({ref, box, level});
        cursor_ = 0;
    }
    // The element at the cursor (answer 0) or -1 at the end.
    int Next(int32_t &ref, TVyRect &box, int &level)
    {
        if (cursor_ >= items_.size()) return -1;
        const Item &it = items_[cursor_++];
        ref = it.ref;
        box = it.box;
        level = it.level;
        return 0;
    }
    bool Eof() const { return cursor_ >= items_.size(); }
    void Rewind() { cursor_ = 0; }
    void Clear()
    {
        items_.clear();
        cursor_ = 0;
    }
    size_t Count() const { return items_.size(); }

private:
    struct Item {
        int32_t ref;
        TVyRect box;
        int level;
    };
    std::vector<Item> items_;
    size_t cursor_ = 0;
};
