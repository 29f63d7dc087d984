#pragma once
// TVyBlock: a symbol with an insertion base point, kept one per block file
// (".vdb": symbol record, then the base point).

#include "framework/model/symbols/VySymbol.h"

class TVyBlock : public TVySymbol {
public:
    // (-1e100, -1e100): the base point is not set.
    static constexpr TVyPoint UnsetBasePoint{-1e100, -1e100};

    explicit TVyBlock(TVySymbols *owner = nullptr);

    void LoadFromStream(TVyStream &stream) override;
    void SaveToStream(TVyStream &stream) override;
    // The source must be a block (another symbol raises EVySymbolError).
    void Assign(const TVySymbol &source) override;

    TVyPoint BasePoint() const { return FBasePoint; }
    void SetBasePoint(const TVyPoint &p) { FBasePoint = p; }
    bool HasBasePoint() const;

    // Whole block files; a damaged file raises "Wrong file format for
    // blocks" and leaves the block as it was.
    void LoadFromFile(const QString &fileName);
    void SaveToFile(const QString &fileName);

private:
    TVyPoint FBasePoint = UnsetBasePoint;
};
