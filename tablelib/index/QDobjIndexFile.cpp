/*
 * Implements the shared part of an index file: its disk file, reads and writes passed through the
 * table cipher, a cache of deciphered pages, gathered batch writes, the lock region and the key
 * upkeep. The cache is used only while the file is open unshared and writable; otherwise any kept
 * pages are dropped at the next read or write. Every write raises the generation and removes the
 * cached ranges it overlaps. Bytes gathered by a WriteBatch go to disk before any disk read,
 * Disk(), Unlock, Flush and destruction, so the disk never lags behind a read.
 */
#include "tablelib/index/QDobjIndexFile.h"

#include "tablelib/dbf/QDO_dBHandler.h"
#include "tablelib/index/QDobjIndexTag.h"
#include "tablelib/core/QdCipher.h"
#include "tablelib/core/QdMessages.h"
#include "tablelib/core/SysCorv.h"
#include "tablelib/core/QdText.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <cstring>
#include <thread>
#include <vector>

namespace {
// The cipher runs per chunk of this size, the last chunk possibly shorter: 1300 bytes are ciphered
// as 512, 512 and 276.
constexpr uint32_t CipherChunk = 512;
// Pages kept in memory at most; beyond it the cache starts again empty.
constexpr size_t MaxCachedBytes = size_t(64) << 20;
// Gathered batch bytes written at once.
constexpr size_t BatchBytes = size_t(1) << 20;
}  // namespace

// A file being created is opened unshared and writable, whatever the table's mode.
QDobjIndexFile::QDobjIndexFile(QDO_dBHandler &table, const std::string &fileName, bool create)
    : m_table(table),
      m_disk(std::make_unique<QDO_DiskFile>(fileName, create ? false : table.IsShared(),
                                            create || table.IsReadWrite()))
{
    if (create)
        m_disk->CreateNew();
    else
        m_disk->Open();
}

QDobjIndexFile::~QDobjIndexFile()
{
    m_tags.clear();
    try {
        writePending();
    } catch (...) {
        // A write error was raised already where the batch ended.
    }
    m_disk->Close();
}

QDO_DiskFile &QDobjIndexFile::Disk()
{
    writePending();
    dropCache();
    return *m_disk;
}

bool QDobjIndexFile::caching() const
{
    // Only the holder of the exclusive write lock can be sure that nobody
    // else changes the file.
    return !m_disk->IsShared() && m_disk->IsReadWrite();
}

void QDobjIndexFile::dropCache()
{
    ++m_generation;
    m_pages.clear();
    m_pageOrder.clear();
    m_cachedBytes = 0;
    // The known size goes too, so the next FileSize asks the disk.
    m_sizeKnown = false;
}

void QDobjIndexFile::cacheStore(uint64_t location, const void *plain, uint32_t count)
{
    // Entries overlapping the range go; the range is stored unless plain is
    // null.
    auto it = m_pageOrder.lower_bound(location);
    if (it != m_pageOrder.begin()) {
        const auto before = std::prev(it);
        if (*before + m_pages.at(*before).size() > location) it = before;
    }
    while (it != m_pageOrder.end() && *it < location + count) {
        const auto page = m_pages.find(*it);
        m_cachedBytes -= page->second.size();
        m_pages.erase(page);
        it = m_pageOrder.erase(it);
    }
    if (!plain) return;
    // Over the limit the whole cache is emptied, not trimmed; the hint is reset because its node
    // was just cleared.
    if (m_cachedBytes + count > MaxCachedBytes) {
        m_pages.clear();
        m_pageOrder.clear();
        m_cachedBytes = 0;
        it = m_pageOrder.end();
    }
    const auto *bytes = static_cast<const uint8_t *>(plain);
    m_pages.emplace(location, std::vector<uint8_t>(bytes, bytes + count));
    // After the loop, it points at the first entry past the range, which is the right insertion
    // hint.
    m_pageOrder.insert(it, location);
    m_cachedBytes += count;
}

void QDobjIndexFile::writePending()
{
    if (m_pending.empty()) return;
    std::vector<uint8_t> pending;
    // The bytes leave m_pending before the write, so a failed write discards them rather than
    // retrying them later.
    pending.swap(m_pending);
    try {
        m_disk->WriteAt(m_pendingAt, pending.data(), static_cast<uint32_t>(pending.size()));
    } catch (...) {
        dropCache();
        throw;
    }
    pending.clear();
    // The emptied buffer is kept when it is larger, so later batches reuse its capacity.
    if (m_pending.capacity() < pending.capacity()) m_pending.swap(pending);
}

uint64_t QDobjIndexFile::FileSize()
{
    if (caching() && m_sizeKnown) return m_knownSize;
    // Gathered bytes count toward the size: 512 bytes pending at 4096 on a 4096-byte file give
    // 4608.
    const uint64_t pendingEnd = m_pending.empty() ? 0 : m_pendingAt + m_pending.size();
    const uint64_t size = std::max(m_disk->GetFileSize(), pendingEnd);
    if (caching()) {
        m_knownSize = size;
        m_sizeKnown = true;
    }
    return size;
}

QDobjIndexFile::WriteBatch::WriteBatch(QDobjIndexFile &file) : m_owner(file)
{
    m_owner.m_batching = true;
}

QDobjIndexFile::WriteBatch::~WriteBatch()
{
    // After Finish the bytes are already out, so the destructor has nothing to do.
    if (!m_open) return;
    m_owner.m_batching = false;
    try {
        m_owner.writePending();
    } catch (...) {
        // Left by an exception already on its way.
    }
}

void QDobjIndexFile::WriteBatch::Finish()
{
    m_open = false;
    // Batching is switched off for the whole file, not counted per batch.
    m_owner.m_batching = false;
    m_owner.writePending();
}

std::string QDobjIndexFile::FileName() const
{
    return m_disk->FileName();
}

QdIndexTag *QDobjIndexFile::Tag(int index)
{
    if (index < 0 || index >= TagCount()) return nullptr;
    return m_tags[static_cast<size_t>(index)].get();
}

void QDobjIndexFile::Corrupted() const
{
    QdRaise(qdmsg::IndexCorrupted, {m_disk->FileName()});
}

void QDobjIndexFile::ReadBytes(uint64_t location, void *buffer, uint32_t count)
{
    const bool cached = caching();
    if (cached) {
        const auto it = m_pages.find(location);
        // A hit needs an entry at that exact location with the same length; a read of part of a
        // kept page goes to disk.
        if (it != m_pages.end() && it->second.size() == count) {
            std::memcpy(buffer, it->second.data(), count);
            return;
        }
    } else if (!m_pages.empty()) {
        dropCache();
    }
    // Batched bytes go out first, so the disk read sees them.
    writePending();
    const uint32_t got = m_disk->ReadAt(location, buffer, count);
    // A page that ends past the end of the file means a broken index.
    if (got < count) Corrupted();
    auto *bytes = static_cast<uint8_t *>(buffer);
    if (m_table.Encrypted()) {
        for (uint32_t at = 0; at < count; at += CipherChunk)
            QdCipher(m_table.ReadPassword(), bytes + at, bytes + at,
                     std::min(CipherChunk, count - at), false);
    }
    // The cache keeps the deciphered bytes, so a hit needs no cipher.
    if (cached) cacheStore(location, bytes, count);
}

void QDobjIndexFile::WriteBytes(uint64_t location, const void *buffer, uint32_t count)
{
    ++m_generation;
    const uint8_t *data = static_cast<const uint8_t *>(buffer);
    std::vector<uint8_t> copy;
    // Enciphering works on a copy, so the caller's plain buffer is still there for the cache
    // below.
    if (m_table.Encrypted()) {
        copy.assign(data, data + count);
        for (uint32_t at = 0; at < count; at += CipherChunk)
            QdCipher(m_table.WritePassword(), copy.data() + at, copy.data() + at,
                     std::min(CipherChunk, count - at), true);
        data = copy.data();
    }
    if (m_batching && m_disk->IsReadWrite()) {
        // Only writes that continue the batch are gathered: 512 bytes pending at 1024 take a write
        // at 1536, while a write at 4096 sends them out and starts a new batch there.
        if (!m_pending.empty() && location != m_pendingAt + m_pending.size()) writePending();
        if (m_pending.empty()) m_pendingAt = location;
        m_pending.insert(m_pending.end(), data, data + count);
        if (m_pending.size() >= BatchBytes) writePending();
    } else {
        try {
            m_disk->WriteAt(location, data, count);
        } catch (...) {
            dropCache();
            throw;
        }
    }
    if (caching()) {
        // A build's pages are not read again: they only leave stale copies.
        cacheStore(location, m_batching ? nullptr : buffer, count);
        // The known size grows to cover the end of the write.
        if (m_sizeKnown) m_knownSize = std::max(m_knownSize, location + count);
    } else if (!m_pages.empty()) {
        dropCache();
    }
}

void QDobjIndexFile::SetLockScheme(int scheme)
{
    m_scheme = scheme;
    m_lockable = true;
    switch (scheme) {
    case 0:
    case 3:
        m_lockOffset = 0x7FFFFFFD;
        m_lockBytes = 1;
        break;
    case 1:
        m_lockOffset = 0xEFFFFFFE;
        m_lockBytes = 2;
        break;
    case 2:
        m_lockOffset = 1000000000;
        m_lockBytes = 1;
        break;
    // Other schemes have no lock region, so Lock on a shared file fails and raises CannotLock.
    default: m_lockable = false; break;
    }
}

void QDobjIndexFile::Lock()
{
    // An unshared file needs no lock.
    if (!m_disk->IsShared()) return;
    if (SysCorv::RetryLock(
            [this] { return m_lockable && m_disk->LockRegion(m_lockOffset, m_lockBytes); }))
        return;
    QdRaise(qdmsg::CannotLock, {m_disk->FileName()});
}

void QDobjIndexFile::Unlock()
{
    // Batched bytes are written before the lock goes, while other users are still kept out.
    writePending();
    if (m_disk->IsShared() && m_disk->LockCount() > 0) m_disk->Unlock();
}

void QDobjIndexFile::UpdateKeys(int record)
{
    // Record 0 means an append, whose number is the table's current record.
    const bool append = record == 0;
    const int n = append ? m_table.RecNo() : record;
    // Key updates may allocate pages, and the end is found afresh for them.
    ForgetFileEnd();
    for (auto &tag : m_tags) tag->KeyUpdate(n, append);
}

void QDobjIndexFile::Flush()
{
    writePending();
    for (auto &tag : m_tags) tag->ReleasePages();
    m_disk->Flush();
}

void QDobjIndexFile::Reencipher(const std::string &password)
{
    writePending();
    dropCache();
    const uint64_t size = m_disk->GetFileSize();
    std::vector<uint8_t> block(CipherChunk);
    // Only whole 512-byte blocks are re-enciphered in place: for a 1300-byte file the blocks at 0
    // and 512, with bytes from 1024 on left as they are.
    for (uint64_t at = 0; at + CipherChunk <= size; at += CipherChunk) {
        if (m_disk->ReadAt(at, block.data(), CipherChunk) < CipherChunk) Corrupted();
        QdCipher(m_table.ReadPassword(), block.data(), block.data(), CipherChunk, false);
        QdCipher(password, block.data(), block.data(), CipherChunk, true);
        m_disk->WriteAt(at, block.data(), CipherChunk);
    }
}

void QDobjIndexFile::RenameWithTable(const std::string &newTableName)
{
    const std::string &old = m_disk->FileName();
    const size_t dot = old.rfind('.');
    const size_t sep = old.find_last_of('/');
    // A dot counts as an extension only after the last slash, so in "my.dir/cust" nothing is
    // taken.
    const std::string extension =
        (dot != std::string::npos && (sep == std::string::npos || dot > sep)) ? old.substr(dot)
                                                                              : std::string();
    std::string base = newTableName;
    const size_t ndot = base.rfind('.');
    const size_t nsep = base.find_last_of('/');
    // The new name's own extension is dropped and the old one kept: "data/cust.cdx" renamed with
    // "data/client.dbf" becomes "data/client.cdx".
    if (ndot != std::string::npos && (nsep == std::string::npos || ndot > nsep)) base.resize(ndot);
    m_disk->Rename(base + extension);
}

void QDobjIndexFile::MarkProductionIndex()
{
    QDO_dBHandler &t = Table();
    // Nothing is written for a read-only table or when the flag is already set.
    if (!t.IsReadWrite() || (t.TableFlags() & 1)) return;
    const std::string mine = FileName();
    const std::string table = t.FileName();
    const size_t dot = mine.rfind('.'), tableDot = table.rfind('.');
    const size_t sep = table.find_last_of('/');
    if (dot == std::string::npos || tableDot == std::string::npos ||
        (sep != std::string::npos && tableDot < sep))
        return;
    // The index's name without its extension, given the table's extension, must equal the table's
    // name without regard to case: "CUST.cdx" and "cust.dbf" both give "CUST.DBF".
    if (QdUpper(mine.substr(0, dot) + table.substr(tableDot)) != QdUpper(table)) return;
    t.SetTableFlags(static_cast<uint8_t>(t.TableFlags() | 1));
    t.SetHeaderDirty();
    t.WriteHeader();
}
