/*
 * Creates the private temporary folder once per process, thread-safely through call_once, and
 * makes unique empty files in it with mkstemp. A folder that could not be made stays unmade: later
 * calls answer an empty path and do not try again.
 */
#include "framework/model/system/VyTempFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <mutex>

#include <cstdlib>
#include <unistd.h>

QString PrivateTempFolder()
{
    static std::once_flag once;
    static std::unique_ptr<QTemporaryDir> dir;
    std::call_once(once, [] {
        // QTemporaryDir creates the folder with mode 0700 under a unique name.
        dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/ustravi-XXXXXX"));
        if (!dir->isValid()) dir.reset();
    });
    return dir ? dir->path() : QString();
}

QString TempFileName(const QString &Prefix)
{
    const QString folder = PrivateTempFolder();
    if (folder.isEmpty()) return QString();
    return TempFileNameIn(folder, Prefix);
}

QString TempFileNameIn(const QString &Folder, const QString &Prefix)
{
    if (Folder.isEmpty()) return QString();
    QByteArray pattern =
        QFile::encodeName(QDir(Folder).filePath(Prefix + QStringLiteral("XXXXXX")));
    // mkstemp fills in the six Xs in place and creates the file exclusively, so two callers never
    // get the same name; the descriptor is closed at once, leaving an empty file.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return QString();
    ::close(fd);
    return QFile::decodeName(pattern);
}
