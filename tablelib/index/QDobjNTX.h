#pragma once
// The NTX single index: one tag in 1024-byte pages addressed by byte offset,
// the header at offset 0. Pages form a true B-tree (interior entries are
// index entries with their own records); the page lists of the tag keep keys
// in leaves only, so a page read below an interior entry carries that entry
// as its last key (its bound) and writes it back into the uncounted slot.
#include "tablelib/index/QDobjIndexFile.h"
#include "tablelib/index/QDobjIndexTag.h"

#include <string>
#include <utility>
#include <vector>

class QDobjNTXFile;

class QDobjNTXTag : public QDobjIndexTag {
public:
    static constexpr uint32_t PageSize = 1024;

    explicit QDobjNTXTag(QDobjNTXFile &file);

    void KeyAdjust(TqdVariant &key, bool trim) const override;
    void PageRead(uint32_t page, QDobjIndexKey &list) override;
    void PageWrite(QDobjIndexKey &list) override;
    void HeaderWrite() override;
    TqdVariant HighKey() const override;

    // Reads and checks the header; "Index file %s is corrupted" when it does
    // not describe a usable tag.
    void HeaderRead();
    // Defines the tag and builds it from the table.
    void TagCreate(const std::string &keyExpr, const std::string &forExpr, bool ascending,
                   bool unique);
    void SetRoot(uint32_t root) { m_root = root; }
    void AdvanceUpdateCounter();
    void ResetUpdateCounter() { m_updateCounter = 1; }
    int Decimals() const { return m_decimals; }

protected:
    void removeAt(size_t level) override;

private:
    using Entry = std::pair<std::string, int32_t>;  // stored key, record
    void computeLayout(int keyLength);
    bool onRightmostPath(const QDobjIndexKey &list);
    // Writes a tree over sorted entries at the file end and makes it the
    // tag's; the header follows.
    // From firstLevel up: lefts gives each entry's left child page there,
    // rightmost the child right of the last entry.
    void writeTree(const std::vector<Entry> &entries, const std::vector<uint32_t> *lefts = nullptr,
                   int firstLevel = 0, uint32_t rightmost = 0);
    // One page of entries with their left children and the child right of
    // the last; written at the file end, its offset returned.
    uint32_t writePage(const std::vector<const Entry *> &entries,
                       const std::vector<uint32_t> &lefts, uint32_t rightmost);
    void buildFromTable();
    void rebuildWithout(const QDobjIndexKeyData &removed);

    QDobjNTXFile &m_ntx;
    uint16_t m_decimals = 0;
    uint16_t m_updateCounter = 1;
};

class QDobjNTXFile : public QDobjIndexFile {
public:
    // Opens an existing file (its tag read and checked) or creates an empty
    // one (create).
    QDobjNTXFile(QDO_dBHandler &table, const std::string &fileName, bool create);

    QDobjNTXTag &NtxTag() { return *m_ntxTag; }
    void AddTag(const std::string &keyExpr, const std::string &forExpr, bool ascending,
                bool unique);
    uint32_t NewPage() override;
    void ForgetFileEnd() override { m_nextFree = -1; }
    int64_t NextFree();
    void SetNextFree(int64_t offset) { m_nextFree = offset; }
    // Empties the index: header and an empty root page at 1024.
    void Zap();
    void Rebuild() override;
    void UpdateKeys(int record) override;

private:
    QDobjNTXTag *m_ntxTag = nullptr;
    int64_t m_nextFree = -1;
};
