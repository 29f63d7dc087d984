#include "app/registers/common/MapPictureFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// The entry of the folder whose name equals Name without regard to case
// (an exact match first); empty when none.
QString EntryOf(const QString &Folder, const QString &Name)
{
    const QDir dir(Folder);
    if (dir.exists(Name)) return dir.filePath(Name);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &e : entries)
        if (e.compare(Name, Qt::CaseInsensitive) == 0) return dir.filePath(e);
    return {};
}

bool PlainName(const QString &Name)
{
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
    if (!PlainName(Name.trimmed()) || !PlainName(file) || QDir::isAbsolutePath(Name)) {
        r.Refused = Refusal(Name);
        return r;
    }
    QString folder = MapFolderOf(MapDocument);
    if (folder.isEmpty()) return r;
    for (const QString &part :
         QString(Folder).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts)) {
        folder = EntryOf(folder, part);
        if (folder.isEmpty()) return r;
    }
    const QString found = EntryOf(folder, file);
    if (found.isEmpty()) return r;
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString real = QFileInfo(found).canonicalFilePath();
    if (root.isEmpty() || real.isEmpty()) return r;  // a dangling link: no file
    if (!real.startsWith(root + u'/') || !QFileInfo(real).isFile()) {
        r.Refused = Refusal(Name);
        return r;
    }
    r.Path = real;
    return r;
}
