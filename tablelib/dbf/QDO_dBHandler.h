#pragma once
// The table handler: walks a table in natural order (through a 32 KB
// read-ahead buffer) or in the order of an index tag, hides deleted records,
// seeks keys, keeps index files and the filter set current on every record
// write, and carries the whole-table maintenance (pack, zap, copies,
// re-enciphering).
#include "tablelib/dbf/QDO_dBaseFld.h"
#include "tablelib/index/QdIndexSlot.h"
#include "tablelib/core/TqdHugeSet.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TqdExpHandler;

class QDO_dBHandler : public QDO_dBaseFld {
public:
    static constexpr int MaxIndexFiles = 63;
    static constexpr uint32_t ReadAheadBytes = 32768;

    QDO_dBHandler(const std::string &fileName, bool shared, bool readWrite,
                  const std::string &password = {});
    ~QDO_dBHandler() override;

    virtual bool Find(std::string_view key);
    virtual int FindInTag(std::string_view tagName, std::string_view key);
    virtual void Skip(int n);
    virtual bool AcceptRecord() { return true; }
    virtual void LockIndexes();
    virtual void SetPassword(const std::string &password);

    uint32_t ReadAt(uint64_t offset, void *buffer, uint32_t count) override;
    void WriteAt(uint64_t offset, const void *buffer, uint32_t count) override;
    bool Rename(const std::string &newName) override;
    void AppendRecord() override;
    void WriteRecord(int n) override;
    void Notify(int code, int argument) override;
    void GoRecord(int code) override;
    void SetLockScheme(int scheme) override;
    bool IndexOpen() const override { return m_slots[0] != nullptr; }

    // Index files and the controlling tag.
    int OpenIndexes(std::string_view list, std::string_view tag);
    void CloseIndexes();
    void IndexOn(const std::string &file, const std::string &tag, const std::string &key,
                 const std::string &forExpr, int unique, int sortOrder);
    int SetTagTo(std::string_view name, bool keepPosition);
    void Reindex();
    int IndexCount() const;
    QdIndexTag *TagByNumber(int n) const;
    QdIndexTag *ControllingTag() const { return m_tag; }
    const std::string &ControllingTagName() const { return m_tagName; }

    // Maintenance.
    void Pack();
    void Zap();
    void CopyTo(const std::string &fileName, const std::string &password);
    void CopyStructure(const std::string &fileName);

    // Filter set.
    void SetFilterExpression(std::string_view text, bool caseInsensitive, bool wildcards);
    void EnableFilter(bool on);
    bool FilterActive() const { return m_filterActive; }
    bool FilterWanted() const { return m_filterWanted; }
    const std::string &FilterText() const { return m_filterText; }

    // Read-ahead buffer.
    void EnableReadAhead(bool on);
    bool ReadAheadEnabled() const { return m_readAheadOn; }
    void ResetReadAhead()
    {
        m_bufStart = -1;
        m_bufEnd = -1;
    }

    bool Found() const { return m_found; }
    bool Near() const { return m_near; }
    void SetNear(bool on) { m_near = on; }
    bool Positioned() const { return m_positioned; }
    bool OutsideOrder() const { return m_outside; }

private:
    bool evaluateFilter();
    void scanFilter();
    // Moves over the filter set: the record found, or 0 with EOF/BOF set.
    int goThroughSet(int code, bool &eof, bool &bof);
    void plainRead(int n);
    // Reading again (code -5) reads the record the table stands on, by its
    // number and from the file, and changes nothing of the position: the
    // record Go reached stays current when the controlling tag or the filter
    // does not hold it, or it is deleted while deleted records are hidden,
    // so that an edit, a cancel or a post after it act on that record. A
    // walk through the order would put it on the tag's entry or the next
    // record instead. False when there is no current record to read.
    bool readCurrentAgain();
    // GoRecord's walk: code through the order, then step until a record
    // is accepted.
    void goInOrder(int code, int step);
    void unlockIndexes(int count);
    void updateFilterBit(int record);
    std::string completeIndexName(std::string_view item, std::string &extension) const;
    void requireFullAccess(const char *operation) const;
    // Memo fields (B, G, M) of the table.
    std::vector<int> memoFields() const;
    // Replaces the table file (and the memo file when memoTemp is given) by
    // the files written beside them, and opens the new ones.
    void replaceFiles(const std::string &tableTemp, const std::string &memoTemp);
    // A record write with open indexes: the table's upkeep mark is on disk
    // from before the write until every index file has its keys. A write
    // that failed half way leaves it set until the indexes are rebuilt.
    void beginUpkeep();
    void endUpkeep();
    // Indexes opened on a table left in the middle of a write (its upkeep
    // mark set, no writer at work) are rebuilt; read-only, that is an error.
    void repairInterruptedUpkeep();

    // Controlling tag and index slots.
    QdIndexTag *m_tag = nullptr;
    std::string m_tagName;
    std::array<std::unique_ptr<QdIndexFile>, MaxIndexFiles> m_slots;

    // Read-ahead buffer.
    int64_t m_bufStart = -1;
    int64_t m_bufEnd = -1;
    uint32_t m_bufRecords = 0;
    uint32_t m_bufBytes = 0;
    std::vector<uint8_t> m_buffer;
    bool m_readAheadOn = false;
    bool m_bypassBuffer = false;

    bool m_found = false;
    bool m_near = false;
    bool m_positioned = false;
    bool m_outside = false;
    // A write with index upkeep has begun and not ended; one did not end.
    bool m_upkeepOpen = false;
    bool m_upkeepBroken = false;

    std::unique_ptr<TqdHugeSet> m_filterSet;
    std::unique_ptr<TqdExpHandler> m_filterExpr;
    std::string m_filterText;
    bool m_filterCaseInsensitive = false;
    bool m_filterWildcards = true;
    bool m_filterWanted = false;
    bool m_filterActive = false;
};
