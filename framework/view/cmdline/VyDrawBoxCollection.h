// TVyDrawBoxCollection: the views a command line serves (its DrawBoxList),
// one item per view with the flag of the current one. Views join and leave
// through the command line, which takes over their action hook; a view
// that is destroyed leaves by itself.
#pragma once

#include <QPointer>
#include <QString>

#include <vector>

class TVyBaseDrawBox;
class TVyCmdLine;

// One served view.
struct TVyDrawBoxItem {
    QPointer<TVyBaseDrawBox> DrawBox;
    bool Current = false;
    // The view's object name.
    QString DisplayName() const;
};

class TVyDrawBoxCollection {
public:
    explicit TVyDrawBoxCollection(TVyCmdLine *owner) : owner_(owner) {}
    TVyDrawBoxCollection(const TVyDrawBoxCollection &) = delete;
    TVyDrawBoxCollection &operator=(const TVyDrawBoxCollection &) = delete;

    TVyCmdLine *Owner() const { return owner_; }
    int Count() const { return int(items_.size()); }
    // The item at index (index must lie in 0 .. Count() - 1).
    const TVyDrawBoxItem &Items(int index) const { return items_.at(size_t(index)); }
    // -1 when the view is not served.
    int IndexOf(const TVyBaseDrawBox *view) const;
    // Serves the view (all views must show the same map, else "All member
    // of collection must have same TVyBaseGIS"); its index.
    int Add(TVyBaseDrawBox *view);
    // The view at index is served no more (ignored when out of range).
    void Delete(int index);
    // True makes the item the only current one; false on the current item
    // makes the first item current.
    void SetCurrent(int index, bool value);

    std::vector<TVyDrawBoxItem>::iterator begin() { return items_.begin(); }
    std::vector<TVyDrawBoxItem>::iterator end() { return items_.end(); }

private:
    friend class TVyCmdLine;
    TVyCmdLine *owner_;
    std::vector<TVyDrawBoxItem> items_;
};
