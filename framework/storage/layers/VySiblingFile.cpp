/*
 * Resolves a sibling path: the extension as given if that file exists, else lowercased if that
 * exists, else as given.
 */
#include "framework/storage/layers/VySiblingFile.h"

#include <QFileInfo>

QString FindSibling(const QString &base, const char *ext)
{
    const QString exact = base + QLatin1String(ext);
    if (QFileInfo::exists(exact)) return exact;
    const QString lower = base + QString::fromLatin1(ext).toLower();
    if (QFileInfo::exists(lower)) return lower;
    return exact;
}
