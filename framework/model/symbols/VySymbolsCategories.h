#pragma once
// Named categories of a symbol library: lists of symbol indexes for the
// pickers of the dialogs.

#include "framework/model/core/VyIntegerList.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class TVyStream;
class TVySymbols;
class TVySymbolsCategories;

class TVySymbolsCategory {
public:
    // An empty name gives "General".
    TVySymbolsCategory(TVySymbolsCategories *owner, const QString &name);

    QString Name() const;
    void SetName(const QString &name);
    TVyIntegerList &Indexes() { return FIndexes; }
    const TVyIntegerList &Indexes() const { return FIndexes; }

    // Drops every index outside the library's symbols (last to first).
    void Validate();
    void LoadFromStream(TVyStream &stream);
    void SaveToStream(TVyStream &stream);

private:
    TVySymbolsCategories *FOwner;
    QByteArray FName;
    TVyIntegerList FIndexes;
};

class TVySymbolsCategories {
public:
    explicit TVySymbolsCategories(TVySymbols *owner) : FOwner(owner) {}

    TVySymbols *Owner() const { return FOwner; }
    int Count() const { return int(FItems.size()); }
    TVySymbolsCategory &Items(int index) const;
    void Clear();
    int Add(const QString &name);
    // Creates "General" when there is no category; an index outside the
    // list becomes 0.
    int CurrentIndex();
    void SetCurrentIndex(int index);
    // Case-insensitive; -1 when absent.
    int IndexOf(const QString &name) const;
    TVySymbolsCategory &Current();

    void LoadFromStream(TVyStream &stream);
    void SaveToStream(TVyStream &stream);

private:
    TVySymbols *FOwner;
    std::vector<std::unique_ptr<TVySymbolsCategory>> FItems;
    int32_t FCurrentIndex = -1;
};
