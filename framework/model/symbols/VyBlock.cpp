/*
 * Stores a block's base point after its symbol record and copies one block into another. Loading
 * from a file reads into a temporary block first, so a damaged file leaves this block untouched.
 * Saving builds the bytes in memory and writes them through a QSaveFile, so a failed write raises
 * EVyFileError.
 */
#include "framework/model/symbols/VyBlock.h"

#include "framework/model/core/VyStream.h"
#include "framework/model/symbols/VySymbolErrors.h"
#include "framework/model/system/VySaveFile.h"

#include <QSaveFile>

#include <cstring>

TVyBlock::TVyBlock(TVySymbols *owner) : TVySymbol(owner) {}

bool TVyBlock::HasBasePoint() const
{
    // Bytes are compared rather than values, so only the exact sentinel counts as unset; any point
    // differing from it, however slightly, counts as set.
    return std::memcmp(&FBasePoint, &UnsetBasePoint, sizeof(TVyPoint)) != 0;
}

void TVyBlock::LoadFromStream(TVyStream &s)
{
    TVySymbol::LoadFromStream(s);
    FBasePoint.X = s.ReadDouble();
    FBasePoint.Y = s.ReadDouble();
    // A stored sentinel is replaced by Centre, so after loading the base point is always set.
    if (!HasBasePoint()) FBasePoint = Centre();
}

void TVyBlock::SaveToStream(TVyStream &s)
{
    TVySymbol::SaveToStream(s);
    // An unset base point is written as Centre rather than as the sentinel.
    const TVyPoint p = HasBasePoint() ? FBasePoint : Centre();
    s.WriteDouble(p.X);
    s.WriteDouble(p.Y);
}

void TVyBlock::Assign(const TVySymbol &source)
{
    const auto *block = dynamic_cast<const TVyBlock *>(&source);
    // The type check comes before the base Assign, so a wrong source leaves this block unchanged.
    if (!block) throw EVySymbolError("Cannot assign a symbol to a block");
    TVySymbol::Assign(source);
    FBasePoint = block->FBasePoint;
}

void TVyBlock::LoadFromFile(const QString &fileName)
{
    // Opening the file lies outside the try, so its errors pass through unchanged; only read
    // errors become the block-file error.
    TVyFileStream file(fileName, fmOpenRead);
    TVyBlock read;
    try {
        read.LoadFromStream(file);
    } catch (const EVyError &) {
        throw EVySymbolError(SWrongBlockFile);
    }
    Assign(read);
}

void TVyBlock::SaveToFile(const QString &fileName)
{
    TVyMemoryStream s;
    SaveToStream(s);
    QSaveFile f(fileName);
    const QByteArray bytes = s.ToByteArray();
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !CommitSaveFile(f))
        throw EVyFileError(QStringLiteral("Cannot create file %1").arg(fileName).toStdString());
}
