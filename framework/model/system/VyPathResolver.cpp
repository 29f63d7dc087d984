/*
 * Maps Windows-style stored paths onto the local file system and keeps paths taken from data
 * inside a root folder. SplitStored turns a stored path into an absolute flag and a list of
 * components. Walk follows the components from a start folder, with MatchEntry picking each
 * component's on-disk spelling. ResolveStoredPath tries the file system root first and then ever
 * shorter tails under the base folder. ConfinePath checks the canonical result against the root's
 * canonical form.
 */
#include "framework/model/system/VyPathResolver.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "framework/model/core/VyErrors.h"

namespace {

struct Split {
    bool absolute = false;  // drive letter, UNC or leading separator
    QStringList parts;
};

// Trims, turns '\' into '/', and strips an ASCII drive letter with its colon; a UNC path becomes a
// leading "//" and counts as absolute. Empty and "." components drop out while ".." stays, so
// C:\Maps\.\a.VM2 gives an absolute path with components Maps and a.VM2.
Split SplitStored(const QString &stored)
{
    QString s = stored.trimmed();
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    Split out;
    if (s.size() >= 2 && s[1] == QLatin1Char(':') && s[0].isLetter() && s[0].unicode() < 128) {
        out.absolute = true;
        s.remove(0, 2);
    } else if (s.startsWith(QLatin1Char('/'))) {
        out.absolute = true;
    }
    for (const QString &p : s.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (p != QLatin1String(".")) out.parts << p;
    return out;
}

// The entry of `dir` named `name` in any letter case: the exact spelling
// when it exists, else the first case-insensitive match in sorted order.
QString MatchEntry(const QString &dir, const QString &name)
{
    // ".." is passed through unmatched; the cleanPath at the end of Walk folds it.
    if (name == QLatin1String("..")) return name;
    const QDir d(dir);
    if (d.exists(name)) return name;
    const QStringList entries = d.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return e;
    return QString();
}

// Walks parts from `start`; `complete` tells whether every part existed.
QString Walk(const QString &start, const QStringList &parts, bool &complete)
{
    QString path = start;
    complete = true;
    for (const QString &part : parts) {
        // After the first missing component the rest are not looked up, since nothing can exist
        // below a missing folder; they keep their stored spelling.
        QString match = complete ? MatchEntry(path, part) : QString();
        if (match.isEmpty()) {
            complete = false;
            match = part;
        }
        path = QDir(path).filePath(match);
    }
    return QDir::cleanPath(path);
}

}  // namespace

QString ResolveStoredPath(const QString &Stored, const QString &BaseFolder)
{
    const Split s = SplitStored(Stored);
    const QString base = BaseFolder.isEmpty() ? QDir::currentPath() : BaseFolder;
    bool complete = false;
    if (!s.absolute) return Walk(base, s.parts, complete);

    const QString fromRoot = Walk(QStringLiteral("/"), s.parts, complete);
    // A complete walk from the root settles the answer, and so does the lack of a base folder to
    // fall back on.
    if (complete || BaseFolder.isEmpty()) return fromRoot;
    // A Windows path of another machine: its tail under the base folder.
    for (qsizetype skip = 0; skip < s.parts.size(); ++skip) {
        const QString candidate = Walk(base, s.parts.mid(skip), complete);
        if (complete) return candidate;
    }
    // When no tail exists, the last stored component alone, under the base folder, names the file
    // to create.
    return Walk(base, QStringList{s.parts.value(s.parts.size() - 1)}, complete);
}

std::optional<QString> ConfinePath(const QString &Path, const QString &Root)
{
    // A root that does not exist has no canonical path, so nothing can be confined to it.
    const QString root = QFileInfo(Root).canonicalFilePath();
    if (root.isEmpty()) return std::nullopt;
    const QFileInfo info(Path);
    QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty()) {
        // Not there yet: its folder must exist and the name must be plain.
        const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
        const QString name = info.fileName();
        if (folder.isEmpty() || name.isEmpty() || name == QLatin1String("..") ||
            name == QLatin1String("."))
            return std::nullopt;
        canonical = QDir(folder).filePath(name);
    }
    if (canonical == root) return canonical;
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    // The prefix ends with '/', so /data2/x is not taken as lying under /data.
    if (!canonical.startsWith(prefix)) return std::nullopt;
    return canonical;
}

QString ResolveConfinedPath(const QString &Stored, const QString &Root)
{
    const std::optional<QString> p = ConfinePath(ResolveStoredPath(Stored, Root), Root);
    if (!p) throw EVyError(("Path is outside its folder: " + Stored).toStdString());
    return *p;
}
