#pragma once
// The engine's disk file: opened shared or exclusive, positioned reads and
// writes, one byte-range lock region with nesting. Tables, memo files and
// index files derive from it.
#include "tablelib/core/QdSharedMap.h"

#include <cstdint>
#include <string>

class QDO_DiskFile {
public:
    // Offset of the range that every opener locks to emulate share modes:
    // shared openers hold a read lock on it, exclusive openers a write lock.
    // It lies beyond every lock offset the engine uses.
    static constexpr uint64_t ShareLockOffset = 0x100000000ull;
    static constexpr uint64_t WholeFileLength = 0x7FFFFFFFull;

    // Keeps the expanded name (an existing file whose name differs only in
    // letter case is taken) and the flags; does not open the file.
    QDO_DiskFile(const std::string &fileName, bool shared, bool readWrite);
    virtual ~QDO_DiskFile();
    QDO_DiskFile(const QDO_DiskFile &) = delete;
    QDO_DiskFile &operator=(const QDO_DiskFile &) = delete;

    virtual bool Close();
    virtual uint64_t GetFileSize();
    virtual void Flush();
    virtual bool LockWholeFile();
    virtual bool LockRegion(uint64_t offset, uint64_t length);
    virtual uint32_t ReadAt(uint64_t offset, void *buffer, uint32_t count);
    virtual bool Rename(const std::string &newName);
    virtual void Open();
    virtual void CreateNew();
    virtual void Progress(int kind, int value, int total);
    virtual void Truncate(uint64_t size);
    virtual bool Unlock();
    virtual void WriteAt(uint64_t offset, const void *buffer, uint32_t count);

    // Reads of a shared file through a shared memory mapping (as fresh as
    // pread: other processes' writes, growth and truncation are seen by the
    // next read). Off by default.
    void SetMappedReads(bool on);
    bool MappedReads() const { return m_mappedReads; }
    // Reads with pread, never through the mapping.
    uint32_t ReadUnmapped(uint64_t offset, void *buffer, uint32_t count);

    void AddLockLevel() { ++m_lockCount; }
    bool HasFullAccess() const;

    const std::string &FileName() const { return m_fileName; }
    bool Exists() const { return m_exists; }
    bool IsShared() const { return m_shared; }
    bool IsReadWrite() const { return m_readWrite; }
    bool IsClosed() const { return m_closed; }
    bool Written() const { return m_written; }
    int LockCount() const { return m_lockCount; }
    uint64_t LockOffset() const { return m_lockOffset; }
    uint64_t LockLength() const { return m_lockLength; }
    uint64_t Position() const { return m_position; }
    uint32_t LastCount() const { return m_lastCount; }
    int Handle() const { return m_fd; }

    // True when path names the file this object has open (same device and
    // inode).
    bool IsSameFile(const std::string &path) const;

    // Releases the lock of every open file and closes them (library unload).
    static void CloseAllFiles();

protected:
    void closeHandle();

private:
    void openHandle(bool createMode);
    bool osLock(uint64_t offset, uint64_t length);

    int m_fd = -1;
    bool m_exists = false;
    std::string m_fileName;
    uint64_t m_position = 0;
    bool m_shared = false;
    bool m_readWrite = false;
    uint32_t m_lastCount = 0;
    int m_lockCount = 0;
    uint64_t m_lockOffset = 0;
    uint64_t m_lockLength = 0;
    bool m_written = false;
    bool m_closed = true;
    bool m_fdWritable = false;
    bool m_mappedReads = false;
    QdSharedMap m_map;
};
