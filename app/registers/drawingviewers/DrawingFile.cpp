/*
 * Finds the drawing file for a row and refuses any name that would lead outside the drawing
 * folder. It checks a blank map folder first, then an absolute name, then the path's text, then
 * whether the file exists, and finally where its real location lies.
 */
#include "app/registers/drawingviewers/DrawingFile.h"

#include <QDir>
#include <QFileInfo>

#include "framework/model/system/VyPathResolver.h"

namespace {

// A drive letter, a UNC or rooted path: not a name below a folder.
bool IsAbsoluteName(const QString &Name)
{
    if (Name.size() >= 2 && Name[1] == u':' && Name[0].isLetter()) return true;
    return Name.startsWith(u'\\') || Name.startsWith(u'/');
}

}  // namespace

TDrawingFile FindDrawingFile(const QString &MapFolder, const QString &DrawingFolder,
                             const QString &FileName)
{
    TDrawingFile out;
    // Without a map folder nothing is resolved at all.
    if (MapFolder.trimmed().isEmpty()) {
        out.Status = TDrawingFile::NoFolder;
        return out;
    }
    const QString name = FileName.trimmed();
    if (IsAbsoluteName(name)) {
        out.Status = TDrawingFile::Refused;
        return out;
    }
    const QString folder = ResolveStoredPath(DrawingFolder, MapFolder);
    const QString path = ResolveStoredPath(name + QStringLiteral(".DXF"), folder);
    out.Path = path;
    // Climbing out by name is refused before anything is looked at there.
    if (!QDir::cleanPath(path).startsWith(QDir::cleanPath(folder) + u'/')) {
        out.Status = TDrawingFile::Refused;
        return out;
    }
    if (!QFileInfo(path).isFile()) {
        out.Status = TDrawingFile::Missing;
        return out;
    }
    // This check runs only for an existing file, and it catches a symbolic link that reaches out
    // of the folder.
    const std::optional<QString> inside = ConfinePath(path, folder);
    if (!inside) {
        out.Status = TDrawingFile::Refused;
        return out;
    }
    // The confined form of the path replaces the one resolved by name.
    out.Path = *inside;
    out.Status = TDrawingFile::Found;
    return out;
}

QString DrawingOutsideFolderMessage(const QString &FileName)
{
    return QStringLiteral("도면 파일이 도면 폴더 밖에 있어 열 수 없습니다: %1")
        .arg(FileName.trimmed());
}
