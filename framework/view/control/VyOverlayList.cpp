/*
 * Items are kept in the order they were added. Toggle keeps at most one item per id and Remove
 * drops every item with the id. Draw paints them in order under XOR inside a saved painter state,
 * skipping items whose function is empty.
 */
#include "framework/view/control/VyOverlayList.h"

#include <QPainter>

#include <algorithm>

void TVyOverlayList::Toggle(int id, TDraw draw)
{
    if (Contains(id))
        Remove(id);
    else
        items_.push_back({id, std::move(draw)});
}

void TVyOverlayList::Remove(int id)
{
    items_.erase(
        std::remove_if(items_.begin(), items_.end(), [id](const TItem &i) { return i.Id == id; }),
        items_.end());
}

bool TVyOverlayList::Contains(int id) const
{
    return std::any_of(items_.begin(), items_.end(), [id](const TItem &i) { return i.Id == id; });
}

void TVyOverlayList::Draw(QPainter &painter) const
{
    if (items_.empty()) return;
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    for (const TItem &i : items_)
        if (i.Draw) i.Draw(painter);
    painter.restore();
}
