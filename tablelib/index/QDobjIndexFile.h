#pragma once
// The format-independent part of an index file: its disk file, its tags,
// page input and output through the table cipher, the byte-range lock of the
// table's lock scheme, and the key upkeep after every record write.
#include "tablelib/core/QDO_DiskFile.h"
#include "tablelib/index/QdIndexSlot.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QDO_dBHandler;
class QDobjIndexTag;

class QDobjIndexFile : public QdIndexFile {
public:
    QDobjIndexFile(QDO_dBHandler &table, const std::string &fileName, bool create);
    ~QDobjIndexFile() override;

    QDO_dBHandler &Table() { return m_table; }
    QDO_DiskFile &Disk() { return *m_disk; }

    // Reads or writes bytes at a location, deciphering after reading and
    // enciphering a copy before writing when the table is encrypted.
    void ReadBytes(uint64_t location, void *buffer, uint32_t count);
    void WriteBytes(uint64_t location, const void *buffer, uint32_t count);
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
    QDO_dBHandler &m_table;
    std::unique_ptr<QDO_DiskFile> m_disk;
    int m_scheme = 0;
    uint64_t m_lockOffset = 0x7FFFFFFD;
    uint64_t m_lockBytes = 1;
    bool m_lockable = true;
    bool m_generalRequested = false;
};
