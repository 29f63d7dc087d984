// Named paper sizes of the page view (inches, single precision).
#pragma once

#include <QString>

#include <vector>

class TVyCustomPaperItem {
public:
    QString Name;
    float WidthInches = 0;
    float HeightInches = 0;
    void Assign(const TVyCustomPaperItem &source) { *this = source; }
    // "Name - width X height"; empty without a name.
    QString DisplayName() const;
};

class TVyCustomPaperList {
public:
    // "Printer" and the 23 usual sizes.
    TVyCustomPaperList();
    TVyCustomPaperItem &Add();
    int Count() const { return int(items_.size()); }
    // None for an index outside the list.
    const TVyCustomPaperItem *GetItem(int index) const;
    // The first row of that name (case-insensitive), or none.
    const TVyCustomPaperItem *Find(const QString &name) const;
    void Clear() { items_.clear(); }
    void Assign(const TVyCustomPaperList &source) { items_ = source.items_; }

private:
    std::vector<TVyCustomPaperItem> items_;
};
