/*
 * Converts river-zone classes to and from the class file. FromClasses turns each row's code into a
 * flag pair, ToBytes writes the two colours as little-endian 32-bit values followed by the pairs,
 * and FromBytes reads them back. WriteZoneClassFile skips the write when the file already holds
 * the same bytes and otherwise replaces it through QSaveFile. ReadZoneClassFile hands the whole
 * file to FromBytes with the path as the name, so a file of under eight bytes raises "<path> is
 * corrupted".
 */
#include "framework/storage/zones/VyZoneClassFile.h"

#include <QFile>
#include <QSaveFile>

#include "framework/model/core/VyErrors.h"
#include "framework/model/system/VySaveFile.h"

namespace {

void PutInt32(QByteArray &out, uint32_t v)
{
    // The lowest byte goes first: 0x00EFED3C is written as 3C ED EF 00.
    for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xFF));
}

uint32_t GetInt32(const QByteArray &in, int at)
{
    uint32_t v = 0;
    // The byte is cast to uint8_t before the shift so that values above 0x7F, which a char may
    // hold as negative, do not sign-extend into the higher bytes.
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(in[at + i])) << (8 * i);
    return v;
}

}  // namespace

TVyZoneClassFlags TVyZoneClasses::FlagsOfClass(const QString &code)
{
    // " h01 " and "h01" become "H01" and give {1, 0}; "H011", "H02" and the empty code give {0,
    // 1}.
    const bool h01 = code.trimmed().toUpper() == QLatin1String("H01");
    return {uint8_t(h01 ? 1 : 0), uint8_t(h01 ? 0 : 1)};
}

TVyZoneClasses TVyZoneClasses::FromClasses(const QStringList &codes)
{
    TVyZoneClasses z;
    z.Rows.reserve(size_t(codes.size()));
    for (const QString &c : codes) z.Rows.push_back(FlagsOfClass(c));
    return z;
}

QByteArray TVyZoneClasses::ToBytes() const
{
    QByteArray out;
    out.reserve(8 + 2 * qsizetype(Rows.size()));
    PutInt32(out, uint32_t(ColourA));
    PutInt32(out, uint32_t(ColourB));
    for (const TVyZoneClassFlags &r : Rows) {
        out.append(char(r.FlagA));
        out.append(char(r.FlagB));
    }
    return out;
}

TVyZoneClasses TVyZoneClasses::FromBytes(const QByteArray &bytes, const QString &name)
{
    if (bytes.size() < 8) throw EVyError((name + QStringLiteral(" is corrupted")).toStdString());
    TVyZoneClasses z;
    z.ColourA = TColor(GetInt32(bytes, 0));
    z.ColourB = TColor(GetInt32(bytes, 4));
    // Integer division drops a trailing odd byte: 15 bytes give (15 - 8) / 2 = 3 rows, and exactly
    // 8 bytes give none.
    const qsizetype rows = (bytes.size() - 8) / 2;
    z.Rows.reserve(size_t(rows));
    for (qsizetype k = 0; k < rows; ++k)
        z.Rows.push_back({uint8_t(bytes[8 + 2 * k]), uint8_t(bytes[9 + 2 * k])});
    return z;
}

void WriteZoneClassFile(const QString &fileName, const TVyZoneClasses &classes)
{
    const QByteArray bytes = classes.ToBytes();
    // A file that holds these classes already is left alone (it is written
    // each time a map opens).
    {
        QFile old(fileName);
        // When the sizes differ, the old file is not read; a file that cannot be opened is treated
        // as different.
        if (old.open(QIODevice::ReadOnly) && old.size() == bytes.size() && old.readAll() == bytes)
            return;
    }
    QSaveFile f(fileName);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a shorter
    // new file leaves none of the old file's bytes behind (ten rows rewritten as one leaves a
    // 10-byte file).
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !CommitSaveFile(f))
        throw EVyFileError(QStringLiteral("Cannot write file %1").arg(fileName).toStdString());
}

TVyZoneClasses ReadZoneClassFile(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EVyFileError(QStringLiteral("Cannot open file %1").arg(fileName).toStdString());
    return TVyZoneClasses::FromBytes(f.readAll(), fileName);
}
