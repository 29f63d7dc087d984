/*
 * Wraps one POSIX descriptor for the table engine. The constructor only records the resolved name.
 * Open and CreateNew acquire the descriptor, take a one-byte share lock at ShareLockOffset and
 * register the object in the process-wide open-file list; closeHandle undoes all three. Reads use
 * the shared mapping when it is enabled and fall back to pread; writes use pwrite and need both
 * the read-write flag and a writable descriptor. Locking keeps a single region with a nesting
 * count: shared files take the OS lock on the first level and drop it on the last, while exclusive
 * files only count.
 */
#include "tablelib/core/QDO_DiskFile.h"

#include "tablelib/core/QDobjFileColl.h"
#include "tablelib/core/QdMessages.h"
#include "tablelib/core/SysCorv.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool statOf(const std::string &path, struct stat &st)
{
    return ::stat(path.c_str(), &st) == 0;
}
}  // namespace

QDO_DiskFile::QDO_DiskFile(const std::string &fileName, bool shared, bool readWrite)
    : m_fileName(SysCorv::ResolveCase(SysCorv::ExpandFileName(fileName))), m_shared(shared),
      m_readWrite(readWrite)
{
    // Open raises FileNotFound from this cached flag rather than checking the disk again;
    // CreateNew and a successful Rename set it to true.
    m_exists = SysCorv::FileExists(m_fileName);
}

QDO_DiskFile::~QDO_DiskFile()
{
    // Goes straight to closeHandle, which still releases a held shared region, leaves the
    // open-file list, drops the mapping and closes the descriptor.
    closeHandle();
}

void QDO_DiskFile::openHandle(bool createMode)
{
    // The handle is opened for writing whenever the file allows it, so that
    // byte-range locks are write locks; writes still need the read-write flag.
    int fd = -1;
    // Stays true unless the read-only fallback below is taken; osLock later picks the lock form
    // from it.
    bool writable = true;
    // There is no O_TRUNC: CreateNew empties the file only after the exclusive share lock is held.
    const int extra = O_CLOEXEC | (createMode ? O_CREAT : 0);
    do {
        fd = ::open(m_fileName.c_str(), O_RDWR | extra, 0644);
    } while (fd == -1 && errno == EINTR);
    // Falls back to read-only only for a read-only open of an existing file; a read-write or
    // create request fails instead.
    if (fd == -1 && !m_readWrite && !createMode) {
        writable = false;
        do {
            fd = ::open(m_fileName.c_str(), O_RDONLY | O_CLOEXEC);
        } while (fd == -1 && errno == EINTR);
    }
    if (fd == -1) QdRaise(createMode ? qdmsg::CreateError : qdmsg::AccessDenied, {m_fileName});

    // Share modes: an exclusive user holds a write lock on the share range,
    // every shared user a read lock, so each refuses the other.
    const bool exclusive = createMode || !m_shared;
    // exclusive && writable asks for the write form only on a writable descriptor, so an exclusive
    // open that fell back to read-only takes the read form. On refusal the descriptor is closed
    // before raising, so it does not leak.
    if (!SysCorv::LockRange(fd, ShareLockOffset, 1, exclusive && writable)) {
        ::close(fd);
        QdRaise(createMode ? qdmsg::CreateError : qdmsg::AccessDenied, {m_fileName});
    }
    m_fd = fd;
    m_fdWritable = writable;
}

void QDO_DiskFile::Open()
{
    // Calling Open on an open file is a no-op; the position is reset only on a real open.
    if (!m_closed) return;
    if (!m_exists) QdRaise(qdmsg::FileNotFound, {m_fileName});
    openHandle(false);
    m_position = 0;
    // CloseAllFiles and CreateNew's same-file check walk this list.
    QdOpenFiles().Add(this);
    m_closed = false;
}

void QDO_DiskFile::CreateNew()
{
    // Closing first makes openHandle(true) below start from a fresh descriptor and lock.
    if (!m_closed) Close();
    m_fileName = SysCorv::ResolveCase(m_fileName);
    // Never replace a file that this process has open: that would destroy
    // the data of the open table (for instance a copy onto itself).
    for (QDO_DiskFile *f : QdOpenFiles().Items())
        if (f != this && f->IsSameFile(m_fileName)) QdRaise(qdmsg::CreateError, {m_fileName});
    // Opens without truncating, takes the exclusive share lock (refused
    // while anyone else has the file open), then empties the file.
    openHandle(true);
    // Here closeHandle still closes the descriptor because m_fd is set, even though m_closed is
    // true.
    if (!SysCorv::TruncateHandle(m_fd, 0)) {
        closeHandle();
        QdRaise(qdmsg::CreateError, {m_fileName});
    }
    ::close(m_fd);
    m_fd = -1;
    m_exists = true;
    // Reopening through Open leaves the object exactly as a plain Open would, with the share lock
    // form chosen by m_shared.
    Open();
}

bool QDO_DiskFile::IsSameFile(const std::string &path) const
{
    // A closed object never matches.
    if (m_fd < 0) return false;
    struct stat mine {
    }, other{};
    if (fstat(m_fd, &mine) != 0) return false;
    // The path is resolved the way the constructor resolves names; comparing device and inode also
    // matches other spellings of the same file.
    if (!statOf(SysCorv::ResolveCase(SysCorv::ExpandFileName(path)), other)) return false;
    return mine.st_dev == other.st_dev && mine.st_ino == other.st_ino;
}

void QDO_DiskFile::SetMappedReads(bool on)
{
    m_mappedReads = on;
    // Turning reads off drops the mapping at once; turning them on maps lazily at the first read.
    if (!on) m_map.Reset();
}

uint32_t QDO_DiskFile::ReadAt(uint64_t offset, void *buffer, uint32_t count)
{
    // Any refusal by the mapping falls through to pread, so callers get one answer either way.
    if (m_mappedReads && m_fd >= 0 && m_map.Read(m_fd, offset, buffer, count)) {
        m_lastCount = count;
        m_position = offset + count;
        return count;
    }
    return ReadUnmapped(offset, buffer, count);
}

uint32_t QDO_DiskFile::ReadUnmapped(uint64_t offset, void *buffer, uint32_t count)
{
    if (m_fd < 0) QdRaise(qdmsg::ReadError, {m_fileName});
    uint32_t done = 0;
    auto *out = static_cast<unsigned char *>(buffer);
    // The loop handles short reads, and r == 0 (end of file) stops early. Example: on a 100-byte
    // file, ReadAt(90, buf, 20) returns 10 with m_lastCount 10, but m_position 110, since the
    // position uses count, not done.
    while (done < count) {
        const ssize_t r =
            ::pread(m_fd, out + done, count - done, static_cast<off_t>(offset + done));
        if (r < 0) {
            if (errno == EINTR) continue;
            QdRaise(qdmsg::ReadError, {m_fileName});
        }
        if (r == 0) break;
        done += static_cast<uint32_t>(r);
    }
    m_lastCount = done;
    m_position = offset + count;
    return done;
}

void QDO_DiskFile::WriteAt(uint64_t offset, const void *buffer, uint32_t count)
{
    // The flag is cleared first, so a raised failure leaves it false; it is set only after every
    // byte is written.
    m_written = false;
    // A read-only fallback descriptor is refused here even when m_readWrite is set.
    if (m_fd < 0 || !m_readWrite || !m_fdWritable) QdRaise(qdmsg::WriteError, {m_fileName});
    uint32_t done = 0;
    const auto *in = static_cast<const unsigned char *>(buffer);
    while (done < count) {
        const ssize_t r =
            ::pwrite(m_fd, in + done, count - done, static_cast<off_t>(offset + done));
        if (r < 0) {
            if (errno == EINTR) continue;
            QdRaise(qdmsg::WriteError, {m_fileName});
        }
        // A write of zero bytes is raised rather than retried without end.
        if (r == 0) QdRaise(qdmsg::WriteError, {m_fileName});
        done += static_cast<uint32_t>(r);
    }
    m_lastCount = count;
    m_position = offset + count;
    m_written = true;
}

uint64_t QDO_DiskFile::GetFileSize()
{
    struct stat st {};
    if (m_fd < 0 || fstat(m_fd, &st) != 0) QdRaise(qdmsg::FileSizeError, {m_fileName});
    return static_cast<uint64_t>(st.st_size);
}

void QDO_DiskFile::Flush()
{
    // Flushing a closed file is a no-op; clearing m_written marks the data as flushed.
    if (m_closed) return;
    if (!SysCorv::FlushHandle(m_fd)) QdRaise(qdmsg::FlushError, {m_fileName});
    m_written = false;
}

void QDO_DiskFile::Truncate(uint64_t size)
{
    // Needs an exclusive file, or a shared one holding the lock from LockWholeFile; the message
    // gets "Truncate" as its first %s.
    if (!m_readWrite || !HasFullAccess() || !m_fdWritable)
        QdRaise(qdmsg::FullAccessRequired, {"Truncate", m_fileName});
    // The mapping is dropped so the next mapped read maps again against the new size.
    m_map.Reset();
    if (!SysCorv::TruncateHandle(m_fd, size)) QdRaise(qdmsg::TruncateError, {m_fileName});
}

bool QDO_DiskFile::Rename(const std::string &newName)
{
    if (!Close()) QdRaise(qdmsg::CloseError, {m_fileName});
    const std::string target = SysCorv::ExpandFileName(newName);
    // With the case resolved, a file whose name differs only in letter case counts as existing.
    const std::string existing = SysCorv::ResolveCase(target);
    struct stat mine {
    }, other{};
    // sameFile lets a rename onto the file's own name (such as a case-only change) pass the
    // existence check.
    const bool sameFile = statOf(m_fileName, mine) && statOf(existing, other) &&
                          mine.st_dev == other.st_dev && mine.st_ino == other.st_ino;
    // Renaming never replaces another file.
    if ((!sameFile && SysCorv::FileExists(existing)) ||
        std::rename(m_fileName.c_str(), target.c_str()) != 0) {
        // Tries to restore the open state before reporting the rename failure.
        try {
            Open();
        } catch (const std::exception &) {
            // The rename error below is the failure to report; a file that
            // cannot be opened again stays closed, as Close() left it.
        }
        QdRaise(qdmsg::RenameError, {m_fileName});
    }
    // The object keeps the expanded target, not a case-resolved one.
    m_fileName = target;
    m_exists = true;
    Open();
    return true;
}

void QDO_DiskFile::closeHandle()
{
    // A second call on a closed object does nothing.
    if (m_closed && m_fd < 0) return;
    // Only shared files ever took an OS lock in LockRegion.
    if (m_lockCount > 0 && m_fd >= 0 && m_shared)
        SysCorv::UnlockRange(m_fd, m_lockOffset, m_lockLength);
    m_lockCount = 0;
    // Uses the IfAny form, so a close after the list was freed does not create it again.
    if (QDobjFileColl *open = QdOpenFilesIfAny()) open->Remove(this);
    m_map.Reset();
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_closed = true;
    m_position = 0;
}

bool QDO_DiskFile::Close()
{
    if (m_closed) return true;
    if (m_lockCount > 0) {
        // Collapses any nesting to one level, so the single Unlock releases the OS lock; a count
        // of 3 becomes 1, then 0.
        m_lockCount = 1;
        Unlock();
    }
    closeHandle();
    return true;
}

bool QDO_DiskFile::osLock(uint64_t offset, uint64_t length)
{
    // Takes a write lock on a writable descriptor and a read lock otherwise.
    return m_fd >= 0 && SysCorv::LockRange(m_fd, offset, length, m_fdWritable);
}

bool QDO_DiskFile::LockRegion(uint64_t offset, uint64_t length)
{
    // On a shared file, nested levels must name the same region: LockRegion(0,10) twice gives
    // count 2, while a later LockRegion(5,10) returns false without counting. Exclusive files take
    // no OS lock and just record the region.
    if (m_shared) {
        if (m_lockCount == 0) {
            m_lockOffset = offset;
            m_lockLength = length;
            if (!osLock(offset, length)) return false;
        } else if (offset != m_lockOffset || length != m_lockLength) {
            return false;
        }
    } else {
        m_lockOffset = offset;
        m_lockLength = length;
    }
    ++m_lockCount;
    return true;
}

bool QDO_DiskFile::Unlock()
{
    if (m_lockCount <= 0) return true;
    // Only the last level releases the OS lock; if that fails, the call raises and the count
    // stays.
    if (m_shared && m_lockCount == 1 && m_fd >= 0) {
        if (!SysCorv::UnlockRange(m_fd, m_lockOffset, m_lockLength))
            QdRaise(qdmsg::UnlockError, {m_fileName});
    }
    --m_lockCount;
    return true;
}

bool QDO_DiskFile::LockWholeFile()
{
    // An exclusive file already has full access, so nothing is counted.
    if (!m_shared) return true;
    return LockRegion(0, WholeFileLength);
}

bool QDO_DiskFile::HasFullAccess() const
{
    // A shared file holding (0, WholeFileLength) gives true; one holding (0, 10) gives false.
    return !m_shared || (m_lockCount > 0 && m_lockOffset == 0 && m_lockLength == WholeFileLength);
}

void QDO_DiskFile::Progress(int, int, int) {}

void QDO_DiskFile::CloseAllFiles()
{
    QDobjFileColl *open = QdOpenFilesIfAny();
    if (!open) return;
    // Iterates over a copy because closeHandle removes each file from the list while the loop
    // runs.
    const auto items = open->Items();
    for (QDO_DiskFile *f : items) f->closeHandle();
}
