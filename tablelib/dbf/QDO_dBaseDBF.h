#pragma once
// A DBF table file: header, field descriptors, record buffer, moving between
// records, writing and appending records, record/append/table locks.
#include "tablelib/core/QDO_DiskFile.h"
#include "tablelib/dbf/TqdFieldDesc.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QDobjMemo;

class QDO_dBaseDBF : public QDO_DiskFile {
public:
    enum NotifyCode {
        NotifyBlanked = 0,
        NotifyOpened = 2,
        NotifyBeforeRead = 4,
        NotifyBeforeWrite = 5,
        NotifyAfterRead = 6,
        NotifyAfterWrite = 7,
        NotifyAfterFlush = 8,
    };
    enum WorkState { WorkNormal = 1, WorkIndexing = 4, WorkEnciphering = 5 };
    enum GoCode { GoNext = -1, GoPrior = -2, GoFirst = -3, GoLast = -4, GoReread = -5 };

    // Opens the table (".DBF" added when the name has no extension).
    QDO_dBaseDBF(const std::string &fileName, bool shared, bool readWrite,
                 const std::string &password = {});
    ~QDO_dBaseDBF() override;

    virtual void AppendRecord();
    virtual void Notify(int code, int argument);
    virtual void GoRecord(int code);
    virtual bool LockAppend();
    virtual bool LockTable();
    virtual bool LockWholeTable();
    virtual bool Release();
    virtual bool LockRecord();
    virtual void WriteRecord(int n);
    virtual void SetLockScheme(int scheme);
    virtual bool IndexOpen() const { return false; }

    void Flush() override;
    // Renames the table and its memo file.
    bool Rename(const std::string &newName) override;

    // The memo file, opened on first need; nullptr for a table without one.
    // Raises "File %s could not be found" when the memo file is missing.
    QDobjMemo *MemoFile();

    void ReadHeader();
    void WriteHeader();
    bool IsDeleted() const { return m_record[0] == '*'; }

    // Header and fields.
    uint8_t Version() const { return m_version; }
    int RecordCount() const { return m_recordCount; }
    int HeaderLength() const { return m_headerLength; }
    int RecordLength() const { return m_recordLength; }
    int FieldCount() const { return static_cast<int>(m_fields.size()); }
    // 1-based; nullptr out of range.
    const TqdFieldDesc *Field(int number) const;
    const std::vector<TqdFieldDesc> &Fields() const { return m_fields; }
    const std::array<uint8_t, 32> &HeaderImage() const { return m_header; }
    const std::string &Alias() const { return m_alias; }
    bool HasMemo() const { return m_hasMemo; }
    bool IsVersion30() const { return m_version == 0x30; }
    uint32_t TimeStamp() const { return m_timeStamp; }
    uint8_t TableFlags() const { return m_flags; }
    void SetTableFlags(uint8_t flags) { m_flags = flags & 7; }

    // Record state.
    int RecNo() const { return m_recNo; }
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    uint8_t *RecordBuffer() { return m_record.data(); }
    const uint8_t *RecordBuffer() const { return m_record.data(); }
    const uint8_t *SavedRecord() const { return m_saved.data(); }
    std::vector<uint8_t> &ChangeFlags() { return m_changed; }
    bool RecordModified() const { return m_recordModified; }
    void SetRecordModified(bool on) { m_recordModified = on; }

    // Header byte 14 (the incomplete-transaction flag of dBase IV): set on
    // disk before a record write whose index upkeep has not finished, and
    // cleared when the indexes are in step again. A table found with it set
    // was left in the middle of such a write.
    static constexpr uint32_t UpkeepMarkOffset = 14;
    bool UpkeepMarkOnDisk();
    void SetUpkeepMark(bool on);

    bool HeaderDirty() const { return m_headerDirty; }
    void SetHeaderDirty() { m_headerDirty = true; }
    int WorkStateValue() const { return m_workState; }
    void SetWorkState(int state) { m_workState = state; }
    bool UseDeleted() const { return m_useDeleted; }
    void SetUseDeleted(bool on) { m_useDeleted = on; }
    bool Exact() const { return m_exact; }
    void SetExact(bool on) { m_exact = on; }
    bool AutoFlush() const { return m_autoFlush; }
    void SetAutoFlush(bool on) { m_autoFlush = on; }
    bool TableLocked() const { return m_tableLocked; }

    bool Encrypted() const { return m_encrypted; }
    const std::string &ReadPassword() const { return m_readPassword; }
    const std::string &WritePassword() const { return m_writePassword; }

    int LockScheme() const { return m_lockScheme; }
    uint64_t LockBase() const { return m_lockBase; }
    uint64_t LockHigh() const { return m_lockHigh; }
    uint64_t LockTableLength() const { return m_lockLength; }

protected:
    // For navigation and maintenance in derived tables: the position flags
    // and the record count after the file was rewritten.
    void setPosition(int recNo, bool eof, bool bof)
    {
        m_recNo = recNo;
        m_eof = eof;
        m_bof = bof;
    }
    void setRecordCount(int count) { m_recordCount = count; }
    void setPasswords(const std::string &reading, const std::string &writing);
    void setEncrypted(bool on) { m_encrypted = on; }
    [[noreturn]] void headerInvalid() const;

private:
    void readStructure();
    void readRecordAt(int n);
    void writeRecordBytes(int n, bool withEof);

    std::array<uint8_t, 32> m_header{};
    std::string m_alias;
    bool m_headerDirty = false;
    int m_workState = WorkNormal;
    int m_recordCount = 0;
    int m_headerLength = 0;
    int m_recordLength = 0;
    std::vector<TqdFieldDesc> m_fields;
    int m_recNo = 0;
    std::vector<uint8_t> m_record;   // record length + 1 (last byte 1Ah)
    std::vector<uint8_t> m_saved;    // record length
    std::vector<uint8_t> m_cipher;   // record length + 1
    std::vector<uint8_t> m_changed;  // field count + 1
    bool m_eof = false;
    bool m_bof = true;
    uint8_t m_version = 0;
    bool m_tableLocked = false;
    uint8_t m_flags = 0;
    uint32_t m_timeStamp = 0;
    bool m_recordModified = false;
    bool m_useDeleted = true;
    bool m_exact = false;
    bool m_autoFlush = false;
    bool m_encrypted = false;
    std::string m_readPassword;
    std::string m_writePassword;
    bool m_hasMemo = false;
    std::unique_ptr<QDobjMemo> m_memo;
    int m_lockScheme = 0;
    uint64_t m_lockBase = 0x40000000;
    uint64_t m_lockHigh = 0x7FFFFFFE;
    uint64_t m_lockLength = 0x3FFFFFFF;
};

// True for the version bytes the engine opens.
bool QdIsTableVersion(uint8_t version);
