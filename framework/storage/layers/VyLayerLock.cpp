#include "framework/storage/layers/VyLayerLock.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Far beyond any layer file (offsets are signed 32-bit), so the range
// never covers data.
constexpr off_t LockOffset = 0x7FFFFFF0;

bool SetLock(int fd, short type)
{
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = LockOffset;
    fl.l_len = 1;
    return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

}  // namespace

bool LockLayerShared(int fd)
{
    return fd >= 0 && SetLock(fd, F_RDLCK);
}

TVyExclusiveLayerLock::TVyExclusiveLayerLock(const QString &path)
{
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    held_ = fd_ >= 0 && SetLock(fd_, F_WRLCK);
}

TVyExclusiveLayerLock::~TVyExclusiveLayerLock()
{
    if (fd_ >= 0) ::close(fd_);
}
