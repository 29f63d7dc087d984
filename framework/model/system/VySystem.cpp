/*
 * Stand-alone helpers built on Qt file and string calls. No helper shares state with another; the
 * layer extension list is the only thing kept, as a function-local static built on first use.
 */
#include "framework/model/system/VySystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "framework/model/drawing/VyColor.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyVector.h"

QString AddSlash(const QString &Path)
{
    if (Path.isEmpty() || Path.endsWith(QLatin1Char('/')) || Path.endsWith(QLatin1Char('\\')))
        return Path;
    return Path + QLatin1Char('/');
}

bool HasFileAttribute(const QString &FileName, int Attribute)
{
    const QFileInfo info(FileName);
    // A missing path that is not even a dangling link has no attributes, so it matches only
    // Attribute 0.
    if (!info.exists() && !info.isSymLink()) return Attribute == 0;
    int attrs = 0;
    if (!info.isWritable()) attrs |= faReadOnly;
    if (info.fileName().startsWith(QLatin1Char('.'))) attrs |= faHidden;
    if (info.isDir()) attrs |= faDirectory;
    // Every requested bit must be set: asking for faReadOnly | faHidden of a writable dot-file
    // gives false.
    return (attrs & Attribute) == Attribute;
}

const QStringList &LayerFileExtensions()
{
    static const QStringList list{
        // native layer, memory layer, field aliases
        QStringLiteral("VD2"), QStringLiteral("VX2"), QStringLiteral("RX2"), QStringLiteral("VP2"),
        QStringLiteral("VC2"), QStringLiteral("VF2"),
        // shapefile and DGN layers
        QStringLiteral("SHP"), QStringLiteral("SHX"), QStringLiteral("VYA"), QStringLiteral("DGN"),
        QStringLiteral("VYG"),
        // attribute tables with memo and index files
        QStringLiteral("DBF"), QStringLiteral("DBT"), QStringLiteral("FPT"), QStringLiteral("CDX"),
        QStringLiteral("MDX"), QStringLiteral("NDX"), QStringLiteral("NTX")};
    return list;
}

bool DeleteLayerFiles(const QString &FileName)
{
    const QFileInfo info(FileName);
    const QString stem = info.completeBaseName();
    // A name with no stem matches no file, so nothing is deleted and the answer is true.
    if (stem.isEmpty()) return true;
    const QDir dir = info.absoluteDir();
    // Folders named like a layer file are listed too: they cannot be deleted
    // as files, and that is reported.
    const QStringList entries = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : entries) {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        // No dot, or a dot at position 0 (e.g. "README" or ".SHP"), leaves no stem and extension
        // to compare, so such names are skipped.
        if (dot <= 0) continue;
        if (name.left(dot).compare(stem, Qt::CaseInsensitive) != 0) continue;
        if (!LayerFileExtensions().contains(name.mid(dot + 1), Qt::CaseInsensitive)) continue;
        // Stops at the first failed removal; files removed before it stay removed.
        if (!QFile::remove(dir.filePath(name))) return false;
    }
    return true;
}

QString MakeValidLayerName(const QString &Name)
{
    auto asciiLetter = [](QChar c) {
        return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
               (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
    };
    auto wide = [](QChar c) { return c.unicode() >= 127; };
    QString out = Name;
    // Example: "3roads" becomes "A3roads"; an empty name stays empty.
    if (!out.isEmpty() && !asciiLetter(out[0]) && !wide(out[0])) out.prepend(QLatin1Char('A'));
    // Position 0 is already valid after the prefix check; from here on, e.g. "my-layer 2" becomes
    // "my_layer_2".
    for (qsizetype i = 1; i < out.size(); ++i) {
        const QChar c = out[i];
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool ok = asciiLetter(c) || wide(c) || digit || c == QLatin1Char('_');
        if (!ok) out[i] = QLatin1Char('_');
    }
    return out;
}

TColor InvertColor(TColor Color)
{
    const TColor c = ColorToRGB(Color);
    // Red is the low byte, green the next, blue the third: 0x0000FF becomes 0xFFFF00.
    const int r = 255 - (c & 0xFF), g = 255 - ((c >> 8) & 0xFF), b = 255 - ((c >> 16) & 0xFF);
    return TColor(r | (g << 8) | (b << 16));
}

void RaiseGISError(const QString &Message)
{
    throw EVyGISError(Message.toStdString());
}

std::vector<std::unique_ptr<TVyVector>> SplitVectorParts(const TVyVector &Vector)
{
    std::vector<std::unique_ptr<TVyVector>> out;
    // An empty vector gives no parts at all.
    if (Vector.Count() == 0) return out;
    for (int32_t k = 0; k < Vector.PartCount(); ++k) {
        int32_t first, last;
        Vector.PartRange(k, first, last);
        // Each part gets its own vector even when it has no points, so the result has exactly
        // PartCount entries.
        auto part = std::make_unique<TVyVector>(last - first);
        if (last > first) part->AddPoints(Vector.Points() + first, last - first);
        out.push_back(std::move(part));
    }
    return out;
}
