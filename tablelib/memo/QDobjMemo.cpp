/*
 * Reads and writes memo texts kept in numbered blocks of a memo file, and picks the memo class
 * from the table's version byte. The base class serves memos that end with a terminator byte, or
 * that carry a 4-byte little-endian length first when encryptedPrefix holds. Subclasses can
 * override ReadLength, AllocateBlocks, WriteBlockHeader and WriteTerminator for their own layouts.
 * A write takes the lock through WithLock, allocates blocks and writes the whole padded area in
 * one call. A read deciphers the bytes with the reading password.
 */
#include "tablelib/memo/QDobjMemo.h"

#include "tablelib/dbf/QDO_DBFBuild.h"
#include "tablelib/memo/QDobjFXMemo20.h"
#include "tablelib/memo/QDobjMemo4.h"
#include "tablelib/core/QdBytes.h"
#include "tablelib/core/QdCipher.h"
#include "tablelib/core/QdMessages.h"
#include "tablelib/core/QdTool.h"
#include "tablelib/core/SysCorv.h"

#include <algorithm>
#include <cstring>

namespace {
// dBase III memos are found by scanning for their terminator.
constexpr uint8_t Terminator = 0x1A;
constexpr uint32_t ScanChunk = 4096;
}  // namespace

std::string QdMemoNameFor(uint8_t version, const std::string &tableFileName)
{
    // Versions 0x30 and 0xF5 use an .fpt memo; every other version uses a .dbt.
    const bool fox = version == 0x30 || version == 0xF5;
    return QdMemoFileName(tableFileName, fox ? ".fpt" : ".dbt");
}

std::unique_ptr<QDobjMemo> QdOpenMemo(uint8_t version, bool shared, bool readWrite,
                                      const std::string &password, const std::string &tableFileName)
{
    switch (version) {
    case 0x8B: return std::make_unique<QDobjMemo4>(shared, readWrite, password, tableFileName);
    case 0x30:
    case 0xF5:
        return std::make_unique<QDobjFXMemo20>(version, shared, readWrite, password, tableFileName);
    default:
        return std::make_unique<QDobjMemo>(version, shared, readWrite, password, tableFileName);
    }
}

QDobjMemo::QDobjMemo(uint8_t version, bool shared, bool readWrite, const std::string &password,
                     const std::string &tableFileName)
    : QDO_DiskFile(QdMemoNameFor(version, tableFileName), shared, readWrite), m_version(version),
      m_readPassword(password), m_writePassword(password)
{
    // A missing memo file raises FileNotFound; it is not created here.
    if (!Exists()) QdRaise(qdmsg::FileNotFound, {FileName()});
    Open();
}

void QDobjMemo::SetPasswords(const std::string &reading, const std::string &writing)
{
    m_readPassword = reading;
    m_writePassword = writing;
}

void QDobjMemo::memoBad() const
{
    QdRaise(qdmsg::MemoBad, {FileName()});
}

uint32_t QDobjMemo::fileBlockCount()
{
    // This rounds up, so a partly filled last block counts, and the count is capped at 0xFFFFFFFF.
    const uint64_t blocks = (GetFileSize() + m_blockSize - 1) / m_blockSize;
    return blocks > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(blocks);
}

uint32_t QDobjMemo::MemoLength(uint32_t block)
{
    if (block == 0) return 0;
    return ReadLength(block);
}

uint32_t QDobjMemo::ReadLength(uint32_t block)
{
    const uint64_t start = blockOffset(block);
    // With a length prefix, the stated length must end inside the file, or the memo is corrupt.
    if (encryptedPrefix()) {
        uint8_t prefix[4];
        if (ReadAt(start, prefix, 4) < 4) memoBad();
        const uint32_t len = QdGetU32LE(prefix);
        if (start + 4 + len > GetFileSize()) memoBad();
        return len;
    }
    // Scan for the first terminator; a memo without one ends with the file.
    uint8_t chunk[ScanChunk];
    uint64_t length = 0;
    for (;;) {
        const uint32_t got = ReadAt(start + length, chunk, ScanChunk);
        const uint8_t *hit = static_cast<const uint8_t *>(std::memchr(chunk, Terminator, got));
        if (hit)
            return static_cast<uint32_t>(std::min<uint64_t>(length + (hit - chunk), 0xFFFFFFFFu));
        length += got;
        // A short read means the file ended; the scan also stops after 0xFFFFFFFF bytes.
        if (got < ScanChunk || length >= 0xFFFFFFFFull) break;
    }
    return static_cast<uint32_t>(std::min<uint64_t>(length, 0xFFFFFFFFu));
}

void QDobjMemo::ReadMemo(void *buffer, uint32_t block, uint32_t &size)
{
    // size is the buffer capacity on entry and the count of bytes read on return. A zero capacity
    // reads nothing; block 0 (no memo) gives size 0 and a zero first byte.
    if (size == 0) return;
    if (block == 0) {
        size = 0;
        static_cast<uint8_t *>(buffer)[0] = 0;
        return;
    }
    const uint32_t length = MemoLength(block);
    const uint32_t count = std::min(size, length);
    // The data starts after m_headerLength bytes of block header, plus 4 more when a length prefix
    // is present.
    const uint64_t start = blockOffset(block) + m_headerLength + (encryptedPrefix() ? 4 : 0);
    const uint32_t got = count ? ReadAt(start, buffer, count) : 0;
    if (got < count) memoBad();
    // Only the count bytes actually read are deciphered, which is fewer than the memo holds when
    // the buffer is smaller.
    QdCipher(m_readPassword, buffer, buffer, count, false);
    size = count;
}

std::string QDobjMemo::ReadMemoBytes(uint32_t block)
{
    const uint32_t length = MemoLength(block);
    std::string out(length, '\0');
    uint32_t size = length;
    if (length) ReadMemo(out.data(), block, size);
    out.resize(size);
    return out;
}

bool QDobjMemo::lockAttempt()
{
    switch (m_lockScheme) {
    case 0:
    // Each scheme locks its own byte range, and schemes 0 and 3 share one. Any other scheme never
    // gets the lock.
    case 3: return LockRegion(0x7FFFFFFDull, 1);
    case 1: return LockRegion(0xEFFFFFFEull, 2);
    case 2: return LockRegion(1000000000ull, 1);
    default: return false;
    }
}

void QDobjMemo::lockMemo()
{
    if (!SysCorv::RetryLock([this] { return lockAttempt(); }))
        QdRaise(qdmsg::CannotLock, {FileName()});
}

uint32_t QDobjMemo::WriteMemo(const void *buffer, uint32_t &block, uint32_t &size)
{
    // Writing nothing to no memo does nothing; an empty text over an existing memo is still
    // written.
    if (size == 0 && block == 0) return 0;
    uint32_t first = 0;
    WithLock([&] {
        uint32_t oldCount = 0;
        // The old block count matters only when the class rewrites in place. Otherwise oldBlock is
        // passed as 0 and new blocks are always allocated.
        if (block != 0 && RewritesInPlace()) {
            const uint64_t oldLength =
                static_cast<uint64_t>(MemoLength(block)) + (encryptedPrefix() ? 4 : 0);
            oldCount = blocksFor(oldLength);
        }
        first = AllocateBlocks(size, RewritesInPlace() ? block : 0, oldCount);
        const std::vector<uint8_t> area = memoArea(buffer, size);
        WriteAt(blockOffset(first), area.data(), static_cast<uint32_t>(area.size()));
    });
    // On return, block is the memo's place: the old block when it was reused, else the new one.
    block = first;
    return first;
}

std::vector<uint8_t> QDobjMemo::memoArea(const void *buffer, uint32_t size) const
{
    // The area is the block header or 4-byte length, then the ciphered data, then the terminator
    // bytes, then zeros up to whole blocks.
    const uint32_t prefix = encryptedPrefix() ? 4 : m_headerLength;
    std::vector<uint8_t> area(prefix + static_cast<size_t>(size));
    if (m_headerLength)
        WriteBlockHeader(area.data(), size);
    else if (prefix)
        QdPutU32LE(area.data(), size);
    if (size) QdCipher(m_writePassword, buffer, area.data() + prefix, size, true);
    WriteTerminator(area);
    area.resize(static_cast<size_t>(blocksFor(area.size())) * m_blockSize, 0);
    return area;
}

void QDobjMemo::RestoreMemo(uint32_t block, const std::string &bytes)
{
    if (block == 0) return;
    WithLock([&] {
        std::vector<uint8_t> area = memoArea(bytes.data(), static_cast<uint32_t>(bytes.size()));
        // Only the bytes the memo had: its data and, for a dBase III memo
        // found by its terminator, that one terminator byte. Padding could
        // reach into the next memo.
        const size_t prefix = encryptedPrefix() ? 4 : m_headerLength;
        area.resize(prefix + bytes.size() + (prefix == 0 ? 1 : 0));
        WriteAt(blockOffset(block), area.data(), static_cast<uint32_t>(area.size()));
    });
}

uint32_t QDobjMemo::AllocateBlocks(uint32_t size, uint32_t oldBlock, uint32_t oldCount)
{
    // The 2 covers the two terminator bytes, and the 4 covers the length prefix.
    const uint32_t needed =
        blocksFor(static_cast<uint64_t>(size) + 2 + (encryptedPrefix() ? 4 : 0));
    if (oldBlock != 0 && oldCount >= needed) return oldBlock;
    uint8_t header[4];
    if (ReadAt(0, header, 4) < 4) memoBad();
    // New blocks go where the data ends (a new file ends with a lone
    // terminator byte in block 1). A header that points elsewhere is wrong:
    // below the end it would overwrite memos, beyond it leave a hole.
    const uint64_t fileSize = GetFileSize();
    // Example: with 512-byte blocks, a new 513-byte file (header block plus a lone terminator)
    // gives used 1 + 0 = 1, so the first memo overwrites that terminator. A 1000-byte file gives 1
    // + 1 = 2.
    const uint64_t used = fileSize / m_blockSize + (fileSize % m_blockSize > 1 ? 1 : 0);
    const uint32_t next =
        static_cast<uint32_t>(std::clamp<uint64_t>(used, 1, 0xFFFFFFFFu - needed));
    QdPutU32LE(header, next + needed);
    WriteAt(0, header, 4);
    return next;
}

void QDobjMemo::WriteTerminator(std::vector<uint8_t> &area) const
{
    // Each memo ends with two terminator bytes; ReadLength stops at the first one.
    area.push_back(Terminator);
    area.push_back(Terminator);
}

void QDobjMemo::WriteBlockHeader(uint8_t *, uint32_t) const {}

void QDobjMemo::ReleaseBlocks(uint32_t) {}

void QDobjMemo::SetLockScheme(int scheme)
{
    // Only the low byte is kept, so 256 acts as scheme 0.
    m_lockScheme = scheme & 0xFF;
}

void QDobjMemo::RenameWithTable(const std::string &newTableName)
{
    Rename(QdMemoNameFor(m_version, newTableName));
    // The table's base name, cut to 8 bytes and zero-filled to 9, goes to offset 8 of the header.
    uint8_t name[9] = {};
    std::string base = QdBaseName(newTableName);
    if (base.size() > 8) base.resize(8);
    std::memcpy(name, base.data(), base.size());
    WriteAt(8, name, 9);
}
