/*
 * Keeps the served views with their current flag, while joining and leaving go through the owning
 * command line, a friend of the collection. Items whose view was destroyed hold a null pointer
 * until they are deleted.
 */
#include "framework/view/cmdline/VyDrawBoxCollection.h"

#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/control/VyBaseDrawBox.h"

QString TVyDrawBoxItem::DisplayName() const
{
    return DrawBox ? DrawBox->objectName() : QString();
}

int TVyDrawBoxCollection::IndexOf(const TVyBaseDrawBox *view) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].DrawBox == view) return int(i);
    return -1;
}

int TVyDrawBoxCollection::Add(TVyBaseDrawBox *view)
{
    owner_->AddDrawBox(view);
    // -1 when the command line did not add the view.
    return IndexOf(view);
}

void TVyDrawBoxCollection::Delete(int index)
{
    if (index < 0 || index >= Count()) return;
    // An item whose view is already destroyed has a null pointer and is erased here, since the
    // command line has no view to remove.
    if (TVyBaseDrawBox *view = items_[size_t(index)].DrawBox)
        owner_->RemoveDrawBox(view);
    else
        items_.erase(items_.begin() + index);
}

void TVyDrawBoxCollection::SetCurrent(int index, bool value)
{
    if (index < 0 || index >= Count()) return;
    if (value) {
        for (TVyDrawBoxItem &item : items_) item.Current = false;
        items_[size_t(index)].Current = true;
    } else if (items_[size_t(index)].Current) {
        items_[size_t(index)].Current = false;
        items_.front().Current = true;
    }
}
