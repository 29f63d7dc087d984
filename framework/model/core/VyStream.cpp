/*
 * Implements the streams. The base class derives Size from seeks and copies between streams in 64
 * KiB chunks. The memory stream reads and writes a byte buffer, and the file stream wraps a POSIX
 * file descriptor. A memory stream is either a read-only view over caller memory or an owned,
 * growable vector; data_ points at whichever is in use and is refreshed after every call that may
 * move the vector. The file stream retries open, read and write calls interrupted by a signal, and
 * reports failures as EVyFileError or EVyStreamError.
 */
#include "framework/model/core/VyStream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// ---------------------------------------------------------------------------
// TVyStream

int64_t TVyStream::Size()
{
    // The size is found by seeking to the end and then back, so the position is unchanged
    // afterwards.
    const int64_t pos = Seek(0, soFromCurrent);
    const int64_t size = Seek(0, soFromEnd);
    Seek(pos, soFromBeginning);
    return size;
}

void TVyStream::SetSize(int64_t)
{
    // Only streams that override this can be resized.
    throw EVyStreamError("Stream cannot change its size");
}

QByteArray TVyStream::ReadBytes(int64_t n)
{
    // Availability is checked before the buffer is allocated.
    CheckAvailable(n);
    QByteArray bytes(static_cast<qsizetype>(n), Qt::Uninitialized);
    ReadBuffer(bytes.data(), n);
    return bytes;
}

int64_t TVyStream::CopyFrom(TVyStream &source, int64_t count)
{
    // A count of zero or less copies the whole source from its start. The number of bytes copied
    // is returned.
    if (count <= 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    // A fixed 64 KiB stack buffer: a 150,000-byte copy moves chunks of 65,536, 65,536 and 18,928
    // bytes.
    char chunk[64 * 1024];
    int64_t left = count;
    while (left > 0) {
        const int64_t n = std::min<int64_t>(left, sizeof chunk);
        source.ReadBuffer(chunk, n);
        WriteBuffer(chunk, n);
        left -= n;
    }
    return count;
}

// ---------------------------------------------------------------------------
// TVyMemoryStream

TVyMemoryStream::TVyMemoryStream(const void *data, int64_t size)
    : view_(static_cast<const uint8_t *>(data)), size_(size > 0 ? size : 0)
{
    // A null pointer is swapped for a static byte, so Memory() is never null and the stream stays
    // a read-only view even over nothing.
    static const uint8_t none = 0;
    if (!view_) view_ = &none;
    data_ = view_;
    EnableFastReads();
}

TVyMemoryStream::TVyMemoryStream(const QByteArray &bytes)
    : buf_(bytes.begin(), bytes.end()), size_(bytes.size())
{
    // This constructor copies the bytes into an owned buffer, so the stream can be written.
    data_ = buf_.data();
    EnableFastReads();
}

int64_t TVyMemoryStream::Read(void *buffer, int64_t count)
{
    // Reading at or past the end, which Seek allows, answers 0. Otherwise at most the bytes left
    // are copied.
    if (count <= 0 || pos_ >= size_) return 0;
    const int64_t n = std::min(count, size_ - pos_);
    std::memcpy(buffer, Memory() + pos_, static_cast<size_t>(n));
    pos_ += n;
    return n;
}

int64_t TVyMemoryStream::Write(const void *buffer, int64_t count)
{
    // A view is never written, so Write answers 0.
    if (count <= 0 || view_) return 0;
    const int64_t end = pos_ + count;
    if (end > static_cast<int64_t>(buf_.size())) {
        // Capacity starts at 256 and grows by half until it covers the end: from an empty buffer,
        // an end of 300 reserves 384.
        size_t cap = std::max<size_t>(buf_.capacity(), 256);
        while (cap < static_cast<size_t>(end)) cap += cap / 2;
        buf_.reserve(cap);
        // Resizing zero-fills any gap left by a seek beyond the end.
        buf_.resize(static_cast<size_t>(end));
    }
    // reserve and resize may move the vector, so the data pointer is taken again.
    data_ = buf_.data();
    std::memcpy(buf_.data() + pos_, buffer, static_cast<size_t>(count));
    pos_ = end;
    if (end > size_) size_ = end;
    return count;
}

int64_t TVyMemoryStream::Seek(int64_t offset, TVySeekOrigin origin)
{
    int64_t base = 0;
    if (origin == soFromCurrent)
        base = pos_;
    else if (origin == soFromEnd)
        base = size_;
    const int64_t target = base + offset;
    // Seeking beyond the end is allowed; only a negative target raises.
    if (target < 0) throw EVyStreamError("Stream seek error");
    pos_ = target;
    return pos_;
}

void TVyMemoryStream::SetSize(int64_t size)
{
    // Only an owned buffer can be resized. Growing zero-fills, and shrinking pulls the position
    // back to the new end.
    if (view_ || size < 0) throw EVyStreamError(SStreamWriteError);
    buf_.resize(static_cast<size_t>(size));
    data_ = buf_.data();
    size_ = size;
    if (pos_ > size_) pos_ = size_;
}

QByteArray TVyMemoryStream::ToByteArray() const
{
    return QByteArray(reinterpret_cast<const char *>(Memory()), static_cast<qsizetype>(size_));
}

void TVyMemoryStream::Clear()
{
    // Clearing drops any view, so afterwards the stream is an empty owned buffer that can be
    // written.
    buf_.clear();
    buf_.shrink_to_fit();
    view_ = nullptr;
    data_ = buf_.data();
    size_ = 0;
    pos_ = 0;
}

// ---------------------------------------------------------------------------
// TVyFileStream

TVyFileStream::TVyFileStream(const QString &fileName, TVyFileMode mode) : fileName_(fileName)
{
    // The name is converted to the file system's encoding before the POSIX call.
    const QByteArray path = QFile::encodeName(fileName);
    int flags = O_CLOEXEC;
    switch (mode) {
    case fmCreate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    case fmOpenRead: flags |= O_RDONLY; break;
    case fmOpenReadWrite: flags |= O_RDWR; break;
    }
    do {
        // New files get mode 0666, reduced by the process umask.
        fd_ = ::open(path.constData(), flags, 0666);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) {
        // errno is read right after the failed open, before any Qt call can change it.
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        const QString text = (mode == fmCreate ? QStringLiteral("Cannot create file \"%1\". %2")
                                               : QStringLiteral("Cannot open file \"%1\". %2"))
                                 .arg(fileName, reason);
        throw EVyFileError(text.toStdString());
    }
}

TVyFileStream::~TVyFileStream()
{
    if (fd_ >= 0) ::close(fd_);
}

int64_t TVyFileStream::Read(void *buffer, int64_t count)
{
    int64_t done = 0;
    auto *p = static_cast<char *>(buffer);
    while (done < count) {
        // Reading loops until count bytes arrive. End of file or any error other than an
        // interruption stops the loop, and the shorter count is returned.
        const ssize_t n = ::read(fd_, p + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    return done;
}

int64_t TVyFileStream::Write(const void *buffer, int64_t count)
{
    int64_t done = 0;
    const auto *p = static_cast<const char *>(buffer);
    while (done < count) {
        // Writing loops the same way, so a short count means the write stopped on an error.
        const ssize_t n = ::write(fd_, p + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    return done;
}

int64_t TVyFileStream::Seek(int64_t offset, TVySeekOrigin origin)
{
    const int whence = origin == soFromBeginning ? SEEK_SET
                       : origin == soFromCurrent ? SEEK_CUR
                                                 : SEEK_END;
    const off_t r = ::lseek(fd_, static_cast<off_t>(offset), whence);
    if (r < 0) throw EVyStreamError("Stream seek error");
    return r;
}

int64_t TVyFileStream::Size()
{
    struct stat st;
    // The size comes from fstat, so the position is not touched.
    if (::fstat(fd_, &st) != 0) throw EVyStreamError(SStreamReadError);
    return st.st_size;
}

void TVyFileStream::SetSize(int64_t size)
{
    if (size < 0 || ::ftruncate(fd_, static_cast<off_t>(size)) != 0)
        throw EVyStreamError(SStreamWriteError);
    // A position beyond the truncated end is pulled back to it; growing the file leaves the
    // position as it was.
    if (Position() > size) SetPosition(size);
}

void TVyFileStream::Flush()
{
    ::fsync(fd_);
}
