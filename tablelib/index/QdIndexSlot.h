#pragma once
// What the table handler needs of an open index file and of its tags. The
// index formats (CDX, MDX, NDX, NTX) implement it; the handler keeps up to
// 63 such files in its slots and walks the records in the order of one tag.
#include <memory>
#include <string>
#include <string_view>

class QDO_dBHandler;

class QdIndexTag {
public:
    virtual ~QdIndexTag() = default;

    virtual std::string TagName() const = 0;
    virtual std::string KeyExpression() const = 0;
    virtual std::string ForExpression() const = 0;  // empty when none
    virtual bool Ascending() const = 0;
    virtual bool Unique() const = 0;

    virtual bool HasScope() const = 0;
    virtual void ClearScope() = 0;
    virtual void ReleasePages() = 0;
    virtual void Load() = 0;

    // Moves with a navigation code (-1 next, -2 prior, -3 first, -4 last,
    // -5 stay); the position's record, EOF and BOF follow.
    virtual void Move(int code) = 0;
    virtual int Record() const = 0;
    virtual bool Eof() const = 0;
    virtual bool Bof() const = 0;
    // Places the tag on the entry of the record's current key.
    virtual void Resync(int record) = 0;
    // Seeks a text key; true when the tag stands on an entry afterwards.
    virtual bool Seek(std::string_view key, bool exact) = 0;
    // The given key, adjusted by the tag's key rules, compared byte-wise with
    // the current key; a proper prefix of the current key answers
    // prefixResult (lower, -1, unless the caller counts prefixes as equal).
    virtual int CompareCurrent(std::string_view key, int prefixResult = -1) const = 0;
    // Record of the key with exact comparison, without moving; 0 when absent.
    virtual int FindKey(std::string_view key) = 0;
};

class QdIndexFile {
public:
    virtual ~QdIndexFile() = default;

    virtual std::string FileName() const = 0;
    virtual int TagCount() const = 0;
    virtual QdIndexTag *Tag(int index) = 0;  // 0-based

    // Waits up to 5000 ms, then raises "Can not Lock file %s".
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    // Updates the keys of a written record (0: the record just appended).
    virtual void UpdateKeys(int record) = 0;
    virtual void Flush() = 0;
    virtual void Rebuild() = 0;
    virtual void Reencipher(const std::string &password) = 0;
    virtual void RenameWithTable(const std::string &newTableName) = 0;
    virtual void SetLockScheme(int scheme) = 0;
};

// Opens (create false) or creates (create true, then the tag is built by
// CreateTag) an index file of one of the engine's formats for the handler.
// Returns nullptr for a format the engine does not know.
class QdIndexFormats {
public:
    virtual ~QdIndexFormats() = default;
    virtual std::unique_ptr<QdIndexFile> Open(QDO_dBHandler &table,
                                              const std::string &fileName) = 0;
    // Creates the file with one tag; sortOrder as given to IndexOn.
    virtual bool Create(QDO_dBHandler &table, const std::string &fileName, const std::string &tag,
                        const std::string &key, const std::string &forExpr, bool unique,
                        int sortOrder) = 0;
};

// The formats the engine knows; none until index formats are registered.
QdIndexFormats *QdRegisteredIndexFormats();
void QdRegisterIndexFormats(QdIndexFormats *formats);
