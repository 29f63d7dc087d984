/*
 * Keeps the library's symbols as owned objects in index order and files each new index under the
 * current category. Loading checks header and version, reads every symbol record into a local list
 * and only then takes it over, followed by the categories when the library kind has them; saving
 * writes the same layout back.
 */
#include "framework/model/symbols/VySymbols.h"

#include "framework/model/core/VyStream.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/symbols/VySymbolErrors.h"
#include "framework/model/system/VySaveFile.h"

#include <QFileInfo>
#include <QSaveFile>

TVySymbols::TVySymbols() : TVySymbols(QStringLiteral("SYMBOLS.VY2"))
{
    EnsureDefault();
}

TVySymbols::TVySymbols(const QString &fileName) : FileName(fileName) {}

TVySymbols::~TVySymbols()
{
    OnChange = nullptr;
}

TVySymbol &TVySymbols::Items(int index) const
{
    if (index < 0 || index >= Count()) throw EVySymbolError(SElementOutOfRange);
    return *FItems[size_t(index)];
}

int TVySymbols::Add(std::unique_ptr<TVySymbol> symbol)
{
    symbol->SetOwner(this);
    FItems.push_back(std::move(symbol));
    const int index = Count() - 1;
    // Current creates a "General" category on first use, so the new index always lands in one.
    FCategories.Current().Indexes().Add(index);
    TVySymbol &s = *FItems.back();
    // Unnamed symbols are named after their index, and SetName strips the blank: the symbol at
    // index 2 becomes "ELEMENT2".
    if (s.NameBytes().isEmpty()) s.SetName(QStringLiteral("ELEMENT %1").arg(index));
    return index;
}

void TVySymbols::Clear()
{
    FItems.clear();
    FCategories.Clear();
}

void TVySymbols::EnsureDefault()
{
    // Looks at the current category, not Count: a loaded library whose categories list no symbol
    // still gets the default appended.
    if (FCategories.Current().Indexes().Count() > 0) return;
    auto symbol = NewSymbol();
    auto rect = std::make_unique<TVyRectangle>(TVyPoint{0, 0}, TVyPoint{10, 10});
    rect->PenTool()->Style = 1;
    rect->PenTool()->Color = 0;
    symbol->Add(std::move(rect));
    Add(std::move(symbol));
}

void TVySymbols::LoadFromStream(TVyStream &s)
{
    Clear();
    // The header is two 16-bit words plus the 32-bit symbol count, eight bytes; Magic is virtual,
    // so each library kind accepts only its own files.
    if (s.Remaining() < 8) throw EVySymbolError(SWrongSymbolsFile);
    if (s.ReadUInt16() != Magic()) throw EVySymbolError(SWrongSymbolsFile);
    // Raised before the try block, so a wrong version keeps its own message.
    if (s.ReadUInt16() != FileVersion) throw EVySymbolError(SWrongSymbolsVersion);
    std::vector<std::unique_ptr<TVySymbol>> read;
    TVySymbolsCategories categories(this);
    try {
        const int32_t count = s.ReadInt32();
        // A symbol record takes at least its name length and member count.
        s.CheckAvailable(count, 8);
        read.reserve(size_t(count));
        for (int32_t i = 0; i < count; ++i) {
            auto symbol = NewSymbol();
            symbol->LoadFromStream(s);
            read.push_back(std::move(symbol));
        }
        if (HasCategories()) {
            // The categories check their indexes against the symbols read.
            FItems = std::move(read);
            FCategories.LoadFromStream(s);
        }
    } catch (const EVyError &) {
        // Any read failure empties the library again and is reported as a wrong format.
        Clear();
        throw EVySymbolError(SWrongSymbolsFile);
    }
    if (!HasCategories()) FItems = std::move(read);
    EnsureDefault();
    if (OnChange) OnChange(this);
}

void TVySymbols::SaveToStream(TVyStream &s)
{
    s.WriteUInt16(Magic());
    s.WriteUInt16(FileVersion);
    s.WriteInt32(Count());
    for (auto &symbol : FItems) symbol->SaveToStream(s);
    if (HasCategories()) FCategories.SaveToStream(s);
}

void TVySymbols::LoadFromFile()
{
    if (FileName.isEmpty() || !QFileInfo::exists(FileName)) return;
    TVyFileStream file(FileName, fmOpenRead);
    LoadFromStream(file);
}

void TVySymbols::SaveToFile(const QString &fileName)
{
    TVyMemoryStream s;
    SaveToStream(s);
    const QByteArray bytes = s.ToByteArray();
    QSaveFile f(fileName);
    // Written to memory first and committed through QSaveFile, so the target file is replaced only
    // when every byte was written.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !CommitSaveFile(f))
        throw EVyFileError(QStringLiteral("Cannot create file %1").arg(fileName).toStdString());
}
