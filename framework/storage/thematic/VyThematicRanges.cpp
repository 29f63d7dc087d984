/*
 * Holds the ranges of a thematic builder: each item keeps its expression, legend, frequency and
 * four styles, plus a pointer back to the collection that created it. The collection owns its
 * items through unique pointers, so an item pointer stays valid only until Clear or Assign.
 */
#include "framework/storage/thematic/VyThematicRanges.h"

TVyThematicItem::TVyThematicItem(TVyThematicRanges *collection) : collection_(collection)
{
    // A new range starts with pen style 1 and brush pattern 1 rather than the tools' own defaults.
    PenStyle.Style = 1;
    BrushStyle.Pattern = 1;
}

void TVyThematicItem::Assign(const TVyThematicItem &other)
{
    Expression = other.Expression;
    Legend = other.Legend;
    Frequency = other.Frequency;
    PenStyle = other.PenStyle;
    BrushStyle = other.BrushStyle;
    SymbolStyle = other.SymbolStyle;
    FontStyle = other.FontStyle;
}

int TVyThematicItem::Index() const
{
    // A linear search by address; the result is -1 for an item built without a collection or one
    // no longer held by it.
    if (collection_)
        for (int i = 0; i < collection_->Count(); ++i)
            if (collection_->Items(i) == this) return i;
    return -1;
}

QString TVyThematicItem::DisplayName() const
{
    return Legend.isEmpty() ? QStringLiteral("TVyThematicItem") : Legend;
}

TVyThematicItem *TVyThematicRanges::Add()
{
    items_.push_back(std::make_unique<TVyThematicItem>(this));
    return items_.back().get();
}

void TVyThematicRanges::Assign(const TVyThematicRanges &other)
{
    // Without this check, clearing items_ would destroy the items being copied from.
    if (&other == this) return;
    items_.clear();
    for (int i = 0; i < other.Count(); ++i) Add()->Assign(*other.Items(i));
}

TVyThematicItem *CollectionItem(const TVyThematicRanges &collection, int index)
{
    // Items uses at(), so an index outside 0..Count()-1 throws std::out_of_range instead of
    // returning null.
    return collection.Items(index);
}
