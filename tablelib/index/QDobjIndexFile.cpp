#include "tablelib/index/QDobjIndexFile.h"

#include "tablelib/dbf/QDO_dBHandler.h"
#include "tablelib/index/QDobjIndexTag.h"
#include "tablelib/core/QdCipher.h"
#include "tablelib/core/QdMessages.h"
#include "tablelib/core/SysCorv.h"
#include "tablelib/core/QdText.h"

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {
constexpr uint32_t CipherChunk = 512;
}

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
    m_disk->Close();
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
    const uint32_t got = m_disk->ReadAt(location, buffer, count);
    if (got < count) Corrupted();
    if (!m_table.Encrypted()) return;
    auto *bytes = static_cast<uint8_t *>(buffer);
    for (uint32_t at = 0; at < count; at += CipherChunk)
        QdCipher(m_table.ReadPassword(), bytes + at, bytes + at, std::min(CipherChunk, count - at),
                 false);
}

void QDobjIndexFile::WriteBytes(uint64_t location, const void *buffer, uint32_t count)
{
    if (!m_table.Encrypted()) {
        m_disk->WriteAt(location, buffer, count);
        return;
    }
    std::vector<uint8_t> copy(static_cast<const uint8_t *>(buffer),
                              static_cast<const uint8_t *>(buffer) + count);
    for (uint32_t at = 0; at < count; at += CipherChunk)
        QdCipher(m_table.WritePassword(), copy.data() + at, copy.data() + at,
                 std::min(CipherChunk, count - at), true);
    m_disk->WriteAt(location, copy.data(), count);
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
    default: m_lockable = false; break;
    }
}

void QDobjIndexFile::Lock()
{
    if (!m_disk->IsShared()) return;
    if (SysCorv::RetryLock(
            [this] { return m_lockable && m_disk->LockRegion(m_lockOffset, m_lockBytes); }))
        return;
    QdRaise(qdmsg::CannotLock, {m_disk->FileName()});
}

void QDobjIndexFile::Unlock()
{
    if (m_disk->IsShared() && m_disk->LockCount() > 0) m_disk->Unlock();
}

void QDobjIndexFile::UpdateKeys(int record)
{
    const bool append = record == 0;
    const int n = append ? m_table.RecNo() : record;
    ForgetFileEnd();
    for (auto &tag : m_tags) tag->KeyUpdate(n, append);
}

void QDobjIndexFile::Flush()
{
    for (auto &tag : m_tags) tag->ReleasePages();
    m_disk->Flush();
}

void QDobjIndexFile::Reencipher(const std::string &password)
{
    const uint64_t size = m_disk->GetFileSize();
    std::vector<uint8_t> block(CipherChunk);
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
    const std::string extension =
        (dot != std::string::npos && (sep == std::string::npos || dot > sep)) ? old.substr(dot)
                                                                              : std::string();
    std::string base = newTableName;
    const size_t ndot = base.rfind('.');
    const size_t nsep = base.find_last_of('/');
    if (ndot != std::string::npos && (nsep == std::string::npos || ndot > nsep)) base.resize(ndot);
    m_disk->Rename(base + extension);
}

void QDobjIndexFile::MarkProductionIndex()
{
    QDO_dBHandler &t = Table();
    if (!t.IsReadWrite() || (t.TableFlags() & 1)) return;
    const std::string mine = FileName();
    const std::string table = t.FileName();
    const size_t dot = mine.rfind('.'), tableDot = table.rfind('.');
    const size_t sep = table.find_last_of('/');
    if (dot == std::string::npos || tableDot == std::string::npos ||
        (sep != std::string::npos && tableDot < sep))
        return;
    if (QdUpper(mine.substr(0, dot) + table.substr(tableDot)) != QdUpper(table)) return;
    t.SetTableFlags(static_cast<uint8_t>(t.TableFlags() | 1));
    t.SetHeaderDirty();
    t.WriteHeader();
}
