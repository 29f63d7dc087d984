/*
 * Finds where a map document's layer entries live on disk and which kind of layer each one is. The
 * constructor fixes the roots: the document's canonical folder and, when it exists as a directory,
 * the layers folder. Folders turns a stored folder into an ordered list of canonical candidate
 * folders, and FindFile and DetectType then look for a layer's files in each of them. Directory
 * listings are cached per folder string in listings_, so one object does not see files made after
 * it first listed a folder. Every file FindFile returns has passed Confined, which compares
 * canonical paths against the roots.
 */
#include "framework/storage/map/VyLayerSearch.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

#include "framework/model/system/VyPathResolver.h"
#include "framework/storage/map/VyLayerCreators.h"

TVyLayerSearch::TVyLayerSearch(const QString &mapFileName, const QString &layersSubdir)
{
    // canonicalFilePath is empty when the folder does not exist; then no root is added for the
    // document, and Folders ignores stored folders.
    mapFolder_ = QFileInfo(QFileInfo(mapFileName).absolutePath()).canonicalFilePath();
    if (!mapFolder_.isEmpty()) roots_ << mapFolder_;
    // A blank layersSubdir falls back to the process's current directory; any other value is
    // resolved against the document's folder.
    const QString layers = layersSubdir.trimmed().isEmpty()
                               ? QDir::currentPath()
                               : ResolveStoredPath(layersSubdir, mapFolder_);
    const QString canonical = QFileInfo(layers).canonicalFilePath();
    // The layers folder becomes a root only when it exists as a directory and is not already a
    // root, so roots_ holds at most two distinct entries.
    if (!canonical.isEmpty() && QFileInfo(canonical).isDir() && !roots_.contains(canonical))
        roots_ << canonical;
}

// Backslashes are turned into slashes only to find the last separator; Folder keeps the stored
// spelling up to and including it. For example, "C:\Maps\Rivers\ROADS.vd2" gives Folder
// "C:\Maps\Rivers\" and Name "ROADS", and "ROADS" gives Folder "". Only the name part is searched
// for a dot, so dots in folders never cut the name.
TVyLayerSearch::TEntry TVyLayerSearch::Split(const QString &stored)
{
    QString s = stored;
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype slash = s.lastIndexOf(QLatin1Char('/'));
    TEntry e;
    e.Name = s.mid(slash + 1);
    const qsizetype dot = e.Name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) e.Name.truncate(dot);
    e.Name = e.Name.trimmed();
    if (slash >= 0) e.Folder = stored.left(slash + 1).trimmed();
    return e;
}

bool TVyLayerSearch::Confined(const QString &path) const
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // A path that does not exist has no canonical form and is refused.
    if (canonical.isEmpty()) return false;
    for (const QString &root : roots_)
        if (canonical == root || canonical.startsWith(root + QLatin1Char('/'))) return true;
    return false;
}

// The stored folder comes first when it resolves inside a root, then each root in turn, with
// duplicates by canonical path dropped. Refused is set only when the stored folder exists outside
// the roots; a stored folder that does not exist is skipped silently.
TVyLayerSearch::TFolders TVyLayerSearch::Folders(const QString &storedFolder) const
{
    TFolders out;
    const auto add = [&](const QString &folder) {
        const QString c = QFileInfo(folder).canonicalFilePath();
        if (!c.isEmpty() && !out.List.contains(c)) out.List << c;
    };
    if (!storedFolder.isEmpty() && !mapFolder_.isEmpty()) {
        const QString resolved = ResolveStoredPath(storedFolder, mapFolder_);
        if (QFileInfo(resolved).isDir()) {
            if (Confined(resolved))
                add(resolved);
            else
                out.Refused = true;
        }
    }
    for (const QString &root : roots_) add(root);
    return out;
}

// Lists regular files, including hidden and system ones, sorted by name, and keeps the listing
// under the folder string exactly as given.
const QStringList &TVyLayerSearch::Entries(const QString &folder)
{
    auto it = listings_.find(folder);
    if (it == listings_.end())
        it = listings_.insert(folder, QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot |
                                                                 QDir::Hidden | QDir::System,
                                                             QDir::Name));
    return *it;
}

// The exact spelling is tried first. Otherwise the first entry in name order that has the same
// length and matches without regard to case is taken; when extAnyCase is false the extension must
// still match exactly. For example, "ROADS.VD2" answers a request for "roads" with ".VD2", but
// "ROADS.vd2" does not. The result is the folder plus the on-disk name with the extension
// stripped.
QString TVyLayerSearch::FindFile(const QString &folder, const QString &name, const char *ext,
                                 bool extAnyCase)
{
    const QString wanted = name + QLatin1String(ext);
    const QStringList &entries = Entries(folder);
    QString found;
    if (entries.contains(wanted)) {
        found = wanted;
    } else {
        for (const QString &e : entries) {
            if (e.size() != wanted.size()) continue;
            const QString extPart = e.right(qsizetype(std::strlen(ext)));
            const bool extOk = extAnyCase
                                   ? extPart.compare(QLatin1String(ext), Qt::CaseInsensitive) == 0
                                   : extPart == QLatin1String(ext);
            if (extOk && e.compare(wanted, Qt::CaseInsensitive) == 0) {
                found = e;
                break;
            }
        }
    }
    if (found.isEmpty()) return {};
    const QString file = QDir(folder).filePath(found);
    // The check is made on the file itself, so a link inside a root that points outside the roots
    // is rejected.
    if (!Confined(file)) return {};
    return file.left(file.size() - qsizetype(std::strlen(ext)));
}

// Kinds are checked in a fixed order, and the first hit wins. Native needs both .VD2 and .VX2 in
// exactly that case, then memory needs .VC2, then shapefile and DGN accept their extension in any
// case. A folder holding ROADS.VD2, ROADS.VX2 and ROADS.shp therefore reports native.
int TVyLayerSearch::DetectType(const QString &folder, const QString &name)
{
    if (!FindFile(folder, name, ".VD2", false).isEmpty() &&
        !FindFile(folder, name, ".VX2", false).isEmpty())
        return ltNative;
    if (!FindFile(folder, name, ".VC2", false).isEmpty()) return ltMemory;
    if (!FindFile(folder, name, ".shp", true).isEmpty()) return ltShapefile;
    if (!FindFile(folder, name, ".dgn", true).isEmpty()) return ltDGN;
    return ltNone;
}
