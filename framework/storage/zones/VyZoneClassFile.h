// The river-zone class file ("STV017.H012" beside the map's layers): two
// colours, then two flag bytes per row of the river-zone layer's attribute
// table, in table order. The first flag is set for rows of the class "H01"
// (drawn with the first colour), the second for every other class (drawn
// with the second colour). Little-endian, no other header.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

#include "framework/model/core/VyTypes.h"

inline constexpr const char *ZoneClassFileName = "STV017.H012";
inline constexpr TColor ZoneColourH01 = 0x00EFED3C;
inline constexpr TColor ZoneColourOther = 0x00AAFA42;

struct TVyZoneClassFlags {
    uint8_t FlagA = 0;  // the row is drawn with ColourA
    uint8_t FlagB = 0;  // with ColourB (while FlagA is 0)
    bool operator==(const TVyZoneClassFlags &) const = default;
};

struct TVyZoneClasses {
    TColor ColourA = ZoneColourH01;
    TColor ColourB = ZoneColourOther;
    std::vector<TVyZoneClassFlags> Rows;

    // The flags of one row from its class code (trimmed, any letter case).
    static TVyZoneClassFlags FlagsOfClass(const QString &code);
    // Rows from the class codes of the layer's rows, in table order.
    static TVyZoneClasses FromClasses(const QStringList &codes);

    QByteArray ToBytes() const;
    // Raises EVyError "<name> is corrupted" when the bytes are shorter than
    // the two colours; a trailing odd byte is no row.
    static TVyZoneClasses FromBytes(const QByteArray &bytes, const QString &name);
};

// Writes the file whole (a temporary file renamed over the old one).
void WriteZoneClassFile(const QString &fileName, const TVyZoneClasses &classes);
TVyZoneClasses ReadZoneClassFile(const QString &fileName);
