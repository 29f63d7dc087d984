// TVyThematicItem and TVyThematicRanges: the ranges of a thematic builder.
// Each range is a Boolean expression over the layer's records with the
// pen, brush, symbol and font given to the entities it matches.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/model/drawing/VyStyleTools.h"

class TVyThematicRanges;

class TVyThematicItem {
public:
    explicit TVyThematicItem(TVyThematicRanges *collection = nullptr);

    QString Legend;
    QString Expression;
    TVyPenTool PenStyle;
    TVyBrushTool BrushStyle;
    TVySymbolTool SymbolStyle;
    TVyFontTool FontStyle;
    int32_t Frequency = 0;

    // Expression, Legend, Frequency and the four styles.
    void Assign(const TVyThematicItem &other);
    // The legend, or the item's default name when the legend is empty.
    QString DisplayName() const;
    int Index() const;

private:
    TVyThematicRanges *collection_;
};

class TVyThematicRanges {
public:
    explicit TVyThematicRanges(void *owner = nullptr) : owner_(owner) {}
    TVyThematicRanges(const TVyThematicRanges &) = delete;
    TVyThematicRanges &operator=(const TVyThematicRanges &) = delete;

    int Count() const { return int(items_.size()); }
    TVyThematicItem *Items(int index) const { return items_.at(size_t(index)).get(); }
    // A new item with the defaults, appended.
    TVyThematicItem *Add();
    void Clear() { items_.clear(); }
    // Copies the other collection's items.
    void Assign(const TVyThematicRanges &other);
    void *Owner() const { return owner_; }

private:
    void *owner_;
    std::vector<std::unique_ptr<TVyThematicItem>> items_;
};

// The item of a collection by index (legends list the ranges of a theme).
TVyThematicItem *CollectionItem(const TVyThematicRanges &collection, int index);
