#pragma once
// The table object behind every handle of the exported API: one opened table
// with a small dataset state machine (inactive, browse, edit, insert) and the
// checks made before each operation.
#include "tablelib/dbf/QDO_dBHandler.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TqdDBFTable;

// The table as the object owns it: the handler with the accept and status
// callbacks.
class TqdDBFObject : public QDO_dBHandler {
public:
    using AcceptCallback = std::function<bool(TqdDBFTable &)>;
    using StatusCallback = std::function<void(int kind, int value, int total)>;

    TqdDBFObject(TqdDBFTable &owner, const std::string &fileName, bool shared, bool readWrite,
                 const std::string &password);

    bool AcceptRecord() override;
    void Progress(int kind, int value, int total) override;

    void SetAccept(AcceptCallback accept) { m_accept = std::move(accept); }
    void SetStatus(StatusCallback status) { m_status = std::move(status); }
    // Restores the EOF and BOF flags after a record was read again.
    void KeepFlags(bool eof, bool bof) { setPosition(RecNo(), eof, bof); }

private:
    TqdDBFTable &m_owner;
    AcceptCallback m_accept;
    StatusCallback m_status;
};

class TqdDBFTable {
public:
    enum State { StateInactive = 0, StateBrowse = 2, StateEdit = 3, StateInsert = 4 };
    enum FilterOption { FilterIgnoreCase = 1, FilterNoWildcards = 2 };

    // Opens the table (".DBF" added when the name has no extension) for
    // browsing at its first record.
    TqdDBFTable(const std::string &fileName, bool shared, bool readWrite,
                const std::string &password);
    virtual ~TqdDBFTable();
    TqdDBFTable(const TqdDBFTable &) = delete;
    TqdDBFTable &operator=(const TqdDBFTable &) = delete;

    // Creates an empty table from field items "NAME;T;LEN;DEC" (table type 2
    // dBase IV, 3 FoxPro, else dBase III); true when the file was created.
    static bool CreateDBF(const std::string &fileName, const std::string &password, int tableType,
                          const std::vector<std::string> &items);

    State GetState() const { return m_state; }
    bool GetActive() const { return m_table != nullptr; }
    void SetActive(bool active);

    // The table, which must be assigned ("A table is not assigned to this
    // object"); with Editing also in edit or insert state.
    TqdDBFObject &Assigned() const;
    TqdDBFObject &Editing() const;

    int GetRecNo() const { return Assigned().RecNo(); }
    void SetRecNo(int n) { Go(n); }
    void Go(int code);
    void First() { Go(QDO_dBaseDBF::GoFirst); }
    void Last() { Go(QDO_dBaseDBF::GoLast); }
    void Next() { Go(QDO_dBaseDBF::GoNext); }
    void Prior() { Go(QDO_dBaseDBF::GoPrior); }
    bool BOF() const { return Assigned().Bof(); }
    bool EOF_() const { return Assigned().Eof(); }
    bool Deleted() const { return Assigned().IsDeleted(); }
    int RecordCount() const { return Assigned().RecordCount(); }

    void Append();
    void Edit();
    // Writes the edited or inserted record, back to browse. A record one of
    // whose memos could not be written is not written: the memo's failure
    // is raised again until the memo is saved or the edit cancelled.
    void Post();
    void Refresh();
    void Delete();
    void Recall();

    // Numeric value truncated toward zero (64 bits).
    int64_t IntegerGetN(int n) const;
    int64_t IntegerGet(std::string_view name) const;
    void IntegerPut(std::string_view name, int32_t value) const;
    bool IntegerPutN(int n, int32_t value) const;

    // Writes a memo for the record being edited; a failed write is kept
    // against the record (see Post).
    uint32_t MemoSave(std::string_view name, const void *buffer, uint32_t &size);
    uint32_t MemoSaveN(int n, const void *buffer, uint32_t &size);

    bool Find(std::string_view key, bool exact, bool near);
    int Index(std::string_view files, std::string_view tag);
    void IndexOn(const std::string &file, const std::string &tag, const std::string &key,
                 const std::string &forExpr, int unique, int sortOrder);
    void Reindex();
    void SetTagTo(std::string_view name);
    int IndexCount() const { return Assigned().IndexCount(); }
    std::string IndexCurrent() const { return Assigned().ControllingTagName(); }
    std::string IndexTagName(int n) const;
    std::string IndexExpression(int n) const;
    std::string IndexFilter(int n) const;
    bool IndexAscending(int n) const;
    bool IndexUnique(int n) const;

    void Pack();
    void Zap();
    void CopyTo(const std::string &fileName, const std::string &password);
    void CopyStructure(const std::string &fileName, const std::string &password);
    void SetUseDeleted(bool on);
    void FlushDBF();

    virtual void SetFiltered(bool on);
    virtual void SetFilterOptions(int options);
    virtual void SetFilter(const std::string &text);

    // The handle's text result: the last text returned through the API.
    std::string &TextResult() { return m_text; }
    // The outcome of the last call through the API on this handle: kind (0
    // when it succeeded) and message.
    struct ApiError {
        int kind = 0;
        std::string text;
    };
    ApiError &LastApiError() { return m_apiError; }

private:
    void postFirst();
    void requireWritable() const;
    void requireBrowse() const;
    void applyFilter();

    State m_state = StateInactive;
    std::string m_fileName;
    bool m_readWrite = false;
    bool m_shared = false;
    bool m_useDeleted = false;
    bool m_autoFlush = false;
    TqdDBFObject::AcceptCallback m_accept;
    TqdDBFObject::StatusCallback m_status;
    std::unique_ptr<TqdDBFObject> m_table;
    std::string m_filterText;
    int m_filterOptions = 0;
    bool m_filtered = false;
    std::string m_text;
    ApiError m_apiError;
    // Memo fields of the pending record whose last write failed, with the
    // failure.
    std::map<int, std::exception_ptr> m_memoFailures;
};
