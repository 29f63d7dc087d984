/*
 * Replaces a file's contents using POSIX calls. A mkstemp temporary named ".<name>.XXXXXX" in the
 * target's folder receives the bytes, is fsynced, and is renamed over the target. The folder is
 * then fsynced so the rename itself lasts. Two scope guards do the cleanup: one closes the
 * descriptor before the rename, and the other unlinks the temporary unless the rename succeeded.
 */
#include "framework/storage/map/VyReplaceFile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyScopeExit.h"

namespace {

[[noreturn]] void Fail(const QString &fileName, int err)
{
    throw EVyFileError(QStringLiteral("Cannot write file %1: %2")
                           .arg(fileName, QString::fromLocal8Bit(std::strerror(err)))
                           .toStdString());
}

mode_t CurrentUmask()
{
    // The umask can only be read by setting it, so it is set to 0 and put back at once.
    const mode_t m = ::umask(0);
    ::umask(m);
    return m;
}

void WriteAll(const QString &fileName, int fd, const char *p, qsizetype size)
{
    // write may take fewer bytes than asked, so the loop goes on until all are written; EINTR
    // retries, and any other error raises.
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size_t(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(fileName, errno);
        }
        p += n;
        size -= n;
    }
}

}  // namespace

void ReplaceFileContents(const QString &fileName, const QByteArray &bytes,
                         const std::function<void(TVyReplaceStep)> &afterStep)
{
    const auto step = [&](TVyReplaceStep s) {
        if (afterStep) afterStep(s);
    };
    const QFileInfo info(fileName);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    // The temporary file sits in the target's own folder because rename works only within one file
    // system.
    QByteArray pattern = folder + "/." + QFile::encodeName(info.fileName()) + ".XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) Fail(fileName, errno);
    bool done = false;
    TVyScopeExit cleanup([&] {
        if (!done) ::unlink(pattern.constData());
    });
    {
        TVyScopeExit closer([fd] { ::close(fd); });
        struct stat old {};
        ::fchmod(fd, ::stat(target.constData(), &old) == 0 ? old.st_mode & 07777
                                                           : 0666 & ~CurrentUmask());
        step(rsTempCreated);
        // The bytes are written in two halves only so that rsHalfWritten has a point between them.
        const qsizetype half = bytes.size() / 2;
        WriteAll(fileName, fd, bytes.constData(), half);
        step(rsHalfWritten);
        WriteAll(fileName, fd, bytes.constData() + half, bytes.size() - half);
        step(rsWritten);
        if (::fsync(fd) != 0) Fail(fileName, errno);
        step(rsSynced);
    }
    // After the rename the target holds the new bytes; done keeps the guard from unlinking the
    // name that is now the target.
    if (::rename(pattern.constData(), target.constData()) != 0) Fail(fileName, errno);
    done = true;
    step(rsRenamed);
    // A failure to open or sync the folder is ignored, since the new contents are already in
    // place.
    const int dfd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    step(rsFolderSynced);
}
