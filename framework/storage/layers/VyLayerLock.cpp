/*
 * Uses fcntl open-file-description locks on single bytes far past any layer data; LayerLockOpen
 * retries the shared open lock, the other calls try once, and LayerFileIsCurrent checks a
 * descriptor against its path.
 */
#include "framework/storage/layers/VyLayerLock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

// Far beyond any layer file (offsets are signed 32-bit), so the range
// never covers data.
constexpr off_t WriteByte = 0x7FFFFFF0;
constexpr off_t OpenByte = 0x7FFFFFF1;

bool SetLock(int fd, off_t at, short type)
{
    if (fd < 0) return false;
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = at;
    fl.l_len = 1;
    // F_OFD_SETLK never blocks, so a conflicting lock returns false at once.
    return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

}  // namespace

TVyLayerLockRetry &LayerLockRetry()
{
    static TVyLayerLockRetry retry;
    return retry;
}

bool LayerLockOpen(int fd)
{
    const TVyLayerLockRetry policy = LayerLockRetry();
    // With the defaults, up to 101 attempts at waited 0, 50, ..., 5000, sleeping between them.
    for (int waited = 0;; waited += policy.IntervalMs) {
        if (SetLock(fd, OpenByte, F_RDLCK)) return true;
        if (waited >= policy.TotalMs) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(policy.IntervalMs));
    }
}

bool LayerLockOpenExclusive(int fd, bool exclusive)
{
    return SetLock(fd, OpenByte, exclusive ? F_WRLCK : F_RDLCK);
}

bool LayerLockWrite(int fd)
{
    return SetLock(fd, WriteByte, F_WRLCK);
}

bool LayerFileIsCurrent(int fd, const QString &path)
{
    struct stat a = {}, b = {};
    if (::fstat(fd, &a) != 0 || ::stat(QFile::encodeName(path).constData(), &b) != 0) return false;
    // Equal device and inode mean the path still names this open file, not one renamed over it.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
