/*
 * Reads and writes one paper layout sheet. ReadLayoutSheet parses into a local sheet and moves it
 * into the caller's only after every entity has been read, so a failure leaves the caller's sheet
 * unchanged. Writing builds the bytes in memory first: SaveLayoutFile gathers the layer's live
 * records through WriteLayoutSheet, then commits them through QSaveFile.
 */
#include "framework/storage/layout/VyLayoutFile.h"

#include <QSaveFile>

#include <string>

#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/entities/VyEntityRegistry.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/system/VySaveFile.h"

namespace {

// The bytes left to read; every length and count is checked against this before reading or
// reserving.
int64_t Remaining(TVyStream &s)
{
    return s.Size() - s.Position();
}

[[noreturn]] void Corrupted()
{
    throw EVyError(SLayoutCorrupted);
}

}  // namespace

bool ReadLayoutSheet(TVyStream &stream, TVyLayoutSheet &sheet)
{
    // Fewer than 8 bytes, or a wrong signature or version, answers false rather than raising; in
    // the last case the 8 header bytes have already been consumed.
    if (Remaining(stream) < 8) return false;
    const int32_t signature = stream.ReadInt32();
    const int32_t version = stream.ReadInt32();
    if (signature != LayoutSignature || version != LayoutVersion) return false;
    TVyLayoutSheet read;
    try {
        if (Remaining(stream) < 4) Corrupted();
        const int32_t nameLength = stream.ReadInt32();
        // A negative length, or one longer than what remains, is corruption, so ReadBytes never
        // sees an impossible size.
        if (nameLength < 0 || nameLength > Remaining(stream)) Corrupted();
        read.PaperSize = Cp949ToString(stream.ReadBytes(nameLength));
        // Five bytes: the units byte and the int32 entity count that follows it. Units above 2 are
        // refused.
        if (Remaining(stream) < 5) Corrupted();
        read.PaperUnits = stream.ReadByte();
        if (read.PaperUnits > 2) Corrupted();
        const int32_t count = stream.ReadInt32();
        // Every entity takes its kind byte and at least a byte of record.
        if (count < 0 || int64_t(count) * 2 > Remaining(stream)) Corrupted();
        read.Entities.reserve(size_t(count));
        for (int32_t i = 0; i < count; ++i) {
            if (Remaining(stream) < 1) Corrupted();
            const uint8_t kind = stream.ReadByte();
            // A kind with no registered entity class is treated as corruption before its record is
            // read.
            if (!TVyEntityClassOf(kind)) Corrupted();
            read.Entities.push_back(ReadEntityRecord(kind, stream));
        }
    } catch (const EVyError &e) {
        // Any EVyError raised inside, one from an entity's own reader included, comes out as the
        // corruption error. A message already equal to it is rethrown as it is; any other has its
        // text appended in parentheses, as in "Layout file is corrupted (x)".
        if (std::string(e.what()) == SLayoutCorrupted) throw;
        throw EVyError(std::string(SLayoutCorrupted) + " (" + e.what() + ")");
    }
    sheet = std::move(read);
    return true;
}

void WriteLayoutSheet(TVyStream &stream, const TVyLayoutSheet &sheet)
{
    stream.WriteInt32(LayoutSignature);
    stream.WriteInt32(LayoutVersion);
    const QByteArray name = StringToCp949(sheet.PaperSize);
    stream.WriteInt32(int32_t(name.size()));
    stream.WriteBytes(name);
    stream.WriteByte(sheet.PaperUnits);
    stream.WriteInt32(int32_t(sheet.Entities.size()));
    for (const auto &e : sheet.Entities) {
        // The kind byte is the low byte of EntityID, the value ReadLayoutSheet looks up with
        // TVyEntityClassOf.
        stream.WriteByte(uint8_t(e->EntityID()));
        e->SaveToStream(stream);
    }
}

void WriteLayoutSheet(TVyStream &stream, const QString &paperSize, uint8_t paperUnits,
                      TVyBaseLayer &layer)
{
    TVyLayoutSheet sheet;
    sheet.PaperSize = paperSize;
    sheet.PaperUnits = paperUnits;
    // Walks from First to Eof, skipping deleted records, and loads each remaining entity in record
    // order.
    layer.First();
    while (!layer.Eof()) {
        if (!layer.RecIsDeleted()) sheet.Entities.push_back(layer.RecLoadEntity());
        layer.Next();
    }
    WriteLayoutSheet(stream, sheet);
}

void SaveLayoutFile(const QString &fileName, const QString &paperSize, uint8_t paperUnits,
                    TVyBaseLayer &layer)
{
    TVyMemoryStream bytes;
    WriteLayoutSheet(bytes, paperSize, paperUnits, layer);
    QSaveFile file(fileName);
    const QByteArray data = bytes.ToByteArray();
    // A failed open, a short write or a failed commit raises EVyFileError; QSaveFile leaves the
    // target untouched until the commit.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() ||
        !CommitSaveFile(file))
        throw EVyFileError("Cannot create file " + fileName.toStdString());
}

bool LoadLayoutFile(const QString &fileName, TVyLayoutSheet &sheet)
{
    TVyFileStream file(fileName, fmOpenRead);
    return ReadLayoutSheet(file, sheet);
}
