#pragma once
// The format-independent part of an index file: its disk file, its tags,
// page input and output through the table cipher, the byte-range lock of the
// table's lock scheme, and the key upkeep after every record write.
#include "tablelib/core/QDO_DiskFile.h"
#include "tablelib/index/QdIndexSlot.h"

#include <cstdint>
#include <set>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QDO_dBHandler;
class QDobjIndexTag;

class QDobjIndexFile : public QdIndexFile {
public:
    QDobjIndexFile(QDO_dBHandler &table, const std::string &fileName, bool create);
    ~QDobjIndexFile() override;

    QDO_dBHandler &Table() { return m_table; }
    // The disk file itself: pending batched writes go out first, and the
    // page cache and known size are dropped (the caller may change the file
    // behind them).
    QDO_DiskFile &Disk();

    // Reads or writes bytes at a location, deciphering after reading and
    // enciphering a copy before writing when the table is encrypted. A file
    // opened exclusively keeps the deciphered bytes of what it read and
    // wrote (nobody else changes it), so that seeks read pages from memory.
    void ReadBytes(uint64_t location, void *buffer, uint32_t count);
    void WriteBytes(uint64_t location, const void *buffer, uint32_t count);
    // The file's size, counting batched writes; known without asking the
    // system while the file is open exclusively.
    uint64_t FileSize();
    // Whether read pages are kept (the file is held with the exclusive write
    // lock), and a number that changes with every write and every drop of
    // the kept pages: copies decoded from pages while it holds one value
    // still match the file.
    bool KeepsPages() const { return caching(); }
    uint64_t PageGeneration() const { return m_generation; }

    // While a batch is open, writes that continue the previous one are
    // gathered and go to the disk in large sequential writes (builds write
    // their pages in allocation order). Reads, Disk() and the end of the
    // batch write them out first; a batch left by an exception still writes
    // what it holds.
    class WriteBatch {
    public:
        explicit WriteBatch(QDobjIndexFile &file);
        ~WriteBatch();
        WriteBatch(const WriteBatch &) = delete;
        WriteBatch &operator=(const WriteBatch &) = delete;
        // Writes out what is gathered; errors are raised here.
        void Finish();

    private:
        QDobjIndexFile &m_owner;
        bool m_open = true;
    };
    // Allocates a page at the end of the file.
    virtual uint32_t NewPage() = 0;
    // Marks the next free location unknown.
    virtual void ForgetFileEnd() = 0;
    [[noreturn]] void Corrupted() const;
    // A compound index named like its table is the table's production index:
    // a read-write open marks the table header; a read-only open writes
    // nothing.
    void MarkProductionIndex();
    // Set when IndexOn was asked for the GENERAL collation (orders 7 and 8).
    // Only CDX tags carry that collation; the other formats build their
    // keys as for any other order.
    void SetGeneralCollationRequested(bool on) { m_generalRequested = on; }
    bool GeneralCollationRequested() const { return m_generalRequested; }

    // QdIndexFile
    std::string FileName() const override;
    int TagCount() const override { return static_cast<int>(m_tags.size()); }
    QdIndexTag *Tag(int index) override;
    void Lock() override;
    void Unlock() override;
    void UpdateKeys(int record) override;
    void Flush() override;
    void Reencipher(const std::string &password) override;
    void RenameWithTable(const std::string &newTableName) override;
    void SetLockScheme(int scheme) override;

protected:
    std::vector<std::unique_ptr<QDobjIndexTag>> m_tags;

private:
    bool caching() const;
    void cacheStore(uint64_t location, const void *plain, uint32_t count);
    void dropCache();
    void writePending();

    QDO_dBHandler &m_table;
    std::unique_ptr<QDO_DiskFile> m_disk;
    // Deciphered pages by location (exclusive files only), their locations
    // in order (to find the ones a write overlaps), their total size.
    std::unordered_map<uint64_t, std::vector<uint8_t>> m_pages;
    std::set<uint64_t> m_pageOrder;
    size_t m_cachedBytes = 0;
    uint64_t m_generation = 0;
    uint64_t m_knownSize = 0;
    bool m_sizeKnown = false;
    // The open batch: gathered (enciphered) bytes starting at m_pendingAt.
    bool m_batching = false;
    uint64_t m_pendingAt = 0;
    std::vector<uint8_t> m_pending;
    int m_scheme = 0;
    uint64_t m_lockOffset = 0x7FFFFFFD;
    uint64_t m_lockBytes = 1;
    bool m_lockable = true;
    bool m_generalRequested = false;
};
