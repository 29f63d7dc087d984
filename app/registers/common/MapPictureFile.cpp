/*
 * Resolves a stored picture name to a file inside one folder below the map document's folder. The
 * result holds the canonical path, a refusal message, or neither when nothing is found.
 */
#include "app/registers/common/MapPictureFile.h"

#include <QDir>
#include <QFileInfo>

#include "framework/model/system/VyPathResolver.h"

namespace {

bool PlainName(const QString &Name)
{
    // Rejects empty, "." and "..", any separator or colon, and any control character.
    if (Name.isEmpty() || Name == QStringLiteral(".") || Name == QStringLiteral("..")) return false;
    for (QChar c : Name)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20) return false;
    return true;
}

QString Refusal(const QString &Name)
{
    return QStringLiteral("그림 폴더 밖의 파일은 열 수 없습니다: %1").arg(Name);
}

}  // namespace

QString MapFolderOf(const QString &MapDocument)
{
    if (MapDocument.trimmed().isEmpty()) return {};
    return QFileInfo(MapDocument).absolutePath();
}

TMapFileLookup FindMapFile(const QString &MapDocument, const QString &Folder, const QString &Name,
                           const QString &Extension)
{
    TMapFileLookup r;
    const QString file = Name + Extension;
    // Both the trimmed name and the name with its extension must pass, so the extension cannot
    // slip a separator in.
    if (!PlainName(Name.trimmed()) || !PlainName(file) || QDir::isAbsolutePath(Name)) {
        r.Refused = Refusal(Name);
        return r;
    }
    const QString mapFolder = MapFolderOf(MapDocument);
    // With no map document, or no such folder or file below, both Path and Refused stay empty.
    if (mapFolder.isEmpty()) return r;
    // Each part matched without regard to case, as the file server does.
    const QString folder = ResolveStoredPath(Folder, mapFolder);
    if (!QFileInfo(folder).isDir()) return r;
    const QString found = ResolveStoredPath(file, folder);
    if (!QFileInfo::exists(found)) return r;  // none, or a dangling link
    const std::optional<QString> inside = ConfinePath(found, folder);
    // A file that ConfinePath does not place inside the folder, or that is not a regular file, is
    // refused rather than returned.
    if (!inside || !QFileInfo(*inside).isFile()) {
        r.Refused = Refusal(Name);
        return r;
    }
    r.Path = *inside;
    return r;
}
