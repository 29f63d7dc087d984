#pragma once
// TVySymbols: the symbol library that places draw from (".VY2": header,
// symbol records, categories), and TVyLineTypes: the line-type library
// that negative pen styles draw with (".VL2": header, line-type records).
// One of each exists for the process, created at start-up.

#include "framework/model/symbols/VySymbol.h"
#include "framework/model/symbols/VySymbolsCategories.h"

#include <functional>
#include <memory>
#include <vector>

class TVySymbols {
public:
    static constexpr uint16_t FileMagic = 8211;
    static constexpr uint16_t FileVersion = 200;

    TVySymbols();
    virtual ~TVySymbols();
    TVySymbols(const TVySymbols &) = delete;
    TVySymbols &operator=(const TVySymbols &) = delete;

    // Loading reads everything first and takes it over only when the whole
    // file was read: a damaged file ("Wrong file format for symbols") or a
    // wrong version ("File version is wrong !") leaves the library empty,
    // as the load has cleared it, and places then draw a plain marker.
    virtual void LoadFromStream(TVyStream &stream);
    virtual void SaveToStream(TVyStream &stream);
    // Adds the default symbol when the current category is empty.
    virtual void EnsureDefault();

    int Count() const { return int(FItems.size()); }
    // Raises "Element number out of range !" outside 0..Count-1.
    TVySymbol &Items(int index) const;
    int Add(std::unique_ptr<TVySymbol> symbol);
    void Clear();

    // Nothing when the name is empty or the file does not exist.
    void LoadFromFile();
    void SaveToFile(const QString &fileName);

    QString FileName;
    TVySymbolsCategories &Categories() { return FCategories; }
    std::function<void(TVySymbols *sender)> OnChange;

protected:
    explicit TVySymbols(const QString &fileName);
    virtual uint16_t Magic() const { return FileMagic; }
    virtual std::unique_ptr<TVySymbol> NewSymbol() { return std::make_unique<TVySymbol>(this); }
    virtual bool HasCategories() const { return true; }

private:
    std::vector<std::unique_ptr<TVySymbol>> FItems;
    TVySymbolsCategories FCategories{this};
};

class TVyLineType;

class TVyLineTypes : public TVySymbols {
public:
    static constexpr uint16_t FileMagic = 8212;

    TVyLineTypes();
    void EnsureDefault() override;
    TVyLineType &LineType(int index) const;

protected:
    uint16_t Magic() const override { return FileMagic; }
    std::unique_ptr<TVySymbol> NewSymbol() override;
    bool HasCategories() const override { return false; }
};

// The process's libraries (none before start-up and after shutdown).
TVySymbols *GlobalSymbols();
TVyLineTypes *GlobalLineTypes();
void CreateGlobalSymbols();
void FreeGlobalSymbols();
void CreateGlobalLineTypes();
void FreeGlobalLineTypes();
// Start-up calls it so that the module is always linked.
void LinkSymbolLibraries();
