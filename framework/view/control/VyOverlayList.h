// What a view draws over its map image by inversion (rubber bands, snap
// glyphs): a list of items redrawn on every paint with XOR composition.
// Where the old drawing drew a shape twice to erase it, the shape's item
// is toggled: Toggle adds it when absent and removes it when present.
#pragma once

#include <functional>
#include <vector>

class QPainter;

class TVyOverlayList {
public:
    using TDraw = std::function<void(QPainter &)>;
    // Adds the item under id, or removes it when id is listed.
    void Toggle(int id, TDraw draw);
    void Remove(int id);
    bool Contains(int id) const;
    int Count() const { return int(items_.size()); }
    void Clear() { items_.clear(); }
    // Draws every item with XOR composition (the painter's state is kept).
    void Draw(QPainter &painter) const;

private:
    struct TItem {
        int Id;
        TDraw Draw;
    };
    std::vector<TItem> items_;
};
