/*
 * Stores each category as a name plus a list of symbol indexes, checked against the owning
 * library's symbol count on load and on save. The category list creates a "General" category
 * lazily and keeps the current index inside the list.
 */
#include "framework/model/symbols/VySymbolsCategories.h"

#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyStreamStrings.h"
#include "framework/model/symbols/VySymbols.h"

TVySymbolsCategory::TVySymbolsCategory(TVySymbolsCategories *owner, const QString &name)
    : FOwner(owner)
{
    SetName(name.isEmpty() ? QStringLiteral("General") : name);
}

QString TVySymbolsCategory::Name() const
{
    return TVyCodec::ToUnicode(FName);
}

void TVySymbolsCategory::SetName(const QString &name)
{
    FName = TVyCodec::FromUnicode(name);
}

void TVySymbolsCategory::Validate()
{
    // Without an owner library the count is 0 and every index is dropped; with 3 symbols, indexes
    // {0,5,2,-1} become {0,2}.
    const int count = FOwner && FOwner->Owner() ? FOwner->Owner()->Count() : 0;
    // Runs backwards so that deleting an entry does not shift the ones not yet checked.
    for (int i = FIndexes.Count() - 1; i >= 0; --i) {
        const int v = FIndexes.Items(i);
        if (v < 0 || v > count - 1) FIndexes.Delete(i);
    }
}

void TVySymbolsCategory::LoadFromStream(TVyStream &s)
{
    // Indexes come before the name, in the same order SaveToStream writes them.
    FIndexes.LoadFromStream(s);
    FName = ReadRawStrFromStream(s);
    Validate();
}

void TVySymbolsCategory::SaveToStream(TVyStream &s)
{
    Validate();
    FIndexes.SaveToStream(s);
    WriteRawStrToStream(FName, s);
}

// ---------------------------------------------------------------- list

TVySymbolsCategory &TVySymbolsCategories::Items(int index) const
{
    if (index < 0 || index >= Count()) throw EVyListError();
    return *FItems[size_t(index)];
}

void TVySymbolsCategories::Clear()
{
    FItems.clear();
}

int TVySymbolsCategories::Add(const QString &name)
{
    FItems.push_back(std::make_unique<TVySymbolsCategory>(this, name));
    return Count() - 1;
}

int TVySymbolsCategories::CurrentIndex()
{
    if (FItems.empty()) {
        Add(QString());
        FCurrentIndex = 0;
    }
    // A stale index left by a shrunk list falls back to the first category.
    if (FCurrentIndex < 0 || FCurrentIndex >= Count()) FCurrentIndex = 0;
    return FCurrentIndex;
}

void TVySymbolsCategories::SetCurrentIndex(int index)
{
    // Out-of-range requests are ignored and keep the previous choice.
    if (index >= 0 && index < Count()) FCurrentIndex = index;
}

int TVySymbolsCategories::IndexOf(const QString &name) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[size_t(i)]->Name().compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

TVySymbolsCategory &TVySymbolsCategories::Current()
{
    // CurrentIndex has created a category if none existed, so the list is never empty here.
    return *FItems[size_t(CurrentIndex())];
}

void TVySymbolsCategories::LoadFromStream(TVyStream &s)
{
    Clear();
    const int32_t count = s.ReadInt32();
    // A category takes at least its index count and its name length.
    s.CheckAvailable(count, 8);
    for (int32_t i = 0; i < count; ++i) {
        // The empty name gives "General" until the stored name overwrites it.
        auto c = std::make_unique<TVySymbolsCategory>(this, QString());
        c->LoadFromStream(s);
        FItems.push_back(std::move(c));
    }
    FCurrentIndex = 0;
}

void TVySymbolsCategories::SaveToStream(TVyStream &s)
{
    s.WriteInt32(Count());
    for (auto &c : FItems) c->SaveToStream(s);
}
