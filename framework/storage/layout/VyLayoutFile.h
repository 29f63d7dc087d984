// The paper layout file (".LAY"): one sheet of the layout editor. Binary,
// little-endian: int32 signature 100, int32 version 80504, the paper size
// name (int32 length + that many CP949 bytes), the paper units (one byte:
// 0 inches, 1 millimetres, 2 centimetres), int32 count, then count times the
// entity kind byte followed by the entity's own record. Deleted records of
// the page layer are not written.
//
// Reading checks every length and count against the bytes that remain
// before anything is allocated; a damaged file raises EVyError
// "Layout file is corrupted" and nothing is returned half-read.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

#include "framework/model/entities/VyEntity.h"

class TVyBaseLayer;
class TVyStream;

inline constexpr int32_t LayoutSignature = 100;
inline constexpr int32_t LayoutVersion = 80504;
inline constexpr const char *SLayoutCorrupted = "Layout file is corrupted";

struct TVyLayoutSheet {
    QString PaperSize;
    uint8_t PaperUnits = 0;
    std::vector<std::unique_ptr<TVyEntity>> Entities;
};

// False (nothing read beyond the header) when the stream does not start
// with the layout header; true with the sheet filled otherwise.
bool ReadLayoutSheet(TVyStream &stream, TVyLayoutSheet &sheet);
// Writes the header, the paper and the sheet's entities.
void WriteLayoutSheet(TVyStream &stream, const TVyLayoutSheet &sheet);
// Writes the header, the paper and the layer's records that are not deleted,
// in record order.
void WriteLayoutSheet(TVyStream &stream, const QString &paperSize, uint8_t paperUnits,
                      TVyBaseLayer &layer);
// The same into a file, written whole to a temporary file beside it and
// renamed over the old one.
void SaveLayoutFile(const QString &fileName, const QString &paperSize, uint8_t paperUnits,
                    TVyBaseLayer &layer);
// False when the file does not carry the layout header (the caller leaves
// its sheet as it was); raises for an unreadable or damaged file.
bool LoadLayoutFile(const QString &fileName, TVyLayoutSheet &sheet);
