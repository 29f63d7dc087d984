/*
 * Implements the table object behind each API handle and the handler it owns. TqdDBFTable keeps at
 * most one TqdDBFObject in m_table plus a state; each operation first checks through Assigned or
 * Editing, and moves or new edits call postFirst, so a pending edit or insert is written before
 * the record changes. TqdDBFObject forwards record acceptance and progress to callbacks. Memo
 * writes that fail are kept per field in m_memoFailures, and Post refuses to write the record
 * until each has been saved again or the edit is dropped by Refresh or SetActive(false).
 */
#include "tablelib/dbf/TqdDBFTable.h"

#include "tablelib/core/CorvelErrors.h"
#include "tablelib/core/QdMessages.h"
#include "tablelib/dbf/QdFieldCodec.h"

#include <cmath>
#include <stdexcept>

// ---- the owned table

TqdDBFObject::TqdDBFObject(TqdDBFTable &owner, const std::string &fileName, bool shared,
                           bool readWrite, const std::string &password)
    : QDO_dBHandler(fileName, shared, readWrite, password), m_owner(owner)
{}

bool TqdDBFObject::AcceptRecord()
{
    // While an index is built every record is accepted, so the accept callback cannot leave
    // records out of the index.
    if (WorkStateValue() == WorkIndexing) return true;
    // With no callback set every record is accepted.
    return m_accept ? m_accept(m_owner) : true;
}

void TqdDBFObject::Progress(int kind, int value, int total)
{
    if (m_status) m_status(kind, value, total);
}

// ---- the table object

TqdDBFTable::TqdDBFTable(const std::string &fileName, bool shared, bool readWrite,
                         const std::string &password)
    : m_fileName(fileName), m_readWrite(readWrite), m_shared(shared)
{
    // The handler receives the object's current option values; the callbacks are still empty when
    // this constructor runs.
    m_table = std::make_unique<TqdDBFObject>(*this, fileName, shared, readWrite, password);
    m_table->SetUseDeleted(m_useDeleted);
    m_table->SetAutoFlush(m_autoFlush);
    m_table->SetAccept(m_accept);
    m_table->SetStatus(m_status);
    m_state = StateBrowse;
    // First goes through Post, which does nothing in browse state.
    First();
}

TqdDBFTable::~TqdDBFTable() = default;

TqdDBFObject &TqdDBFTable::Assigned() const
{
    if (!m_table) QdRaise(qdmsg::NoTable);
    return *m_table;
}

TqdDBFObject &TqdDBFTable::Editing() const
{
    TqdDBFObject &t = Assigned();
    if (m_state != StateEdit && m_state != StateInsert) QdRaise(qdmsg::NotEditMode);
    return t;
}

void TqdDBFTable::requireWritable() const
{
    if (!m_readWrite) QdRaise(qdmsg::ReadOnlyDataset);
}

void TqdDBFTable::requireBrowse() const
{
    if (m_state != StateBrowse) QdRaise(qdmsg::NotBrowseMode);
}

void TqdDBFTable::SetActive(bool active)
{
    if (active) {
        // Activating only checks that a table is still open: it raises when closed and does not
        // reopen.
        Assigned();
        return;
    }
    // Deactivating destroys the handler, so a later Assigned raises until a new object is made.
    m_table.reset();
    m_state = StateInactive;
    m_memoFailures.clear();
}

// ---- posting and states

void TqdDBFTable::Post()
{
    TqdDBFObject &t = Assigned();
    // std::map orders by field number, so the failure of the lowest-numbered memo field is the one
    // raised.
    if ((m_state == StateEdit || m_state == StateInsert) && !m_memoFailures.empty())
        std::rethrow_exception(m_memoFailures.begin()->second);
    if (m_state == StateEdit) {
        // The edited record goes back to its own number; Release follows, pairing with the
        // LockRecord taken in Edit.
        t.WriteRecord(t.RecNo());
        m_state = StateBrowse;
        t.Release();
    } else if (m_state == StateInsert) {
        // An inserted record is appended, never written over the current one.
        t.AppendRecord();
        m_state = StateBrowse;
    }
}

void TqdDBFTable::postFirst()
{
    Post();
}

void TqdDBFTable::Go(int code)
{
    postFirst();
    TqdDBFObject &t = *m_table;
    // The flags are taken before moving so that a reread can restore them with KeepFlags.
    const bool eof = t.Eof(), bof = t.Bof();
    t.GoRecord(code);
    // Only a reread keeps the old EOF and BOF; every other move sets them anew.
    if (code == QDO_dBaseDBF::GoReread) t.KeepFlags(eof, bof);
}

void TqdDBFTable::Append()
{
    postFirst();
    requireWritable();
    TqdDBFObject &t = *m_table;
    m_state = StateInsert;
    t.BlankRecord();
    // A freshly blanked record counts as unmodified until a field is put.
    t.SetRecordModified(false);
}

void TqdDBFTable::Edit()
{
    postFirst();
    requireWritable();
    TqdDBFObject &t = *m_table;
    // The header is read again so that records added to the file since it was read are counted
    // before falling back to Append.
    if (t.RecordCount() == 0) t.ReadHeader();
    if (t.RecordCount() == 0) {
        Append();
        return;
    }
    Go(QDO_dBaseDBF::GoReread);
    // The reread comes before the lock; when locking fails the state stays browse and nothing is
    // locked.
    if (!t.LockRecord()) QdRaise(qdmsg::RecordLocked);
    m_state = StateEdit;
}

void TqdDBFTable::Refresh()
{
    TqdDBFObject &t = Assigned();
    m_memoFailures.clear();
    // Edits are dropped by rereading the record; after an edit the lock is released and the record
    // read once more, each time keeping the EOF and BOF flags.
    const bool wasEdit = m_state == StateEdit;
    m_state = StateBrowse;
    const bool eof = t.Eof(), bof = t.Bof();
    t.GoRecord(QDO_dBaseDBF::GoReread);
    t.KeepFlags(eof, bof);
    if (wasEdit) t.Release();
    t.GoRecord(QDO_dBaseDBF::GoReread);
    t.KeepFlags(eof, bof);
}

void TqdDBFTable::Delete()
{
    TqdDBFObject &t = Assigned();
    // Without this Post the deletion mark would land on the record that was current before Append.
    if (m_state == StateInsert) {
        // The new record is the current one: it is appended and then marked,
        // never written over the record that was current before.
        Post();
    }
    t.Delete();
}

void TqdDBFTable::Recall()
{
    if (!m_table) return;
    if (m_state == StateInsert) {
        // The new record exists only in the buffer and is live.
        m_table->RecordBuffer()[0] = ' ';
        return;
    }
    m_table->Recall();
}

// ---- numbers

int64_t TqdDBFTable::IntegerGetN(int n) const
{
    // Truncation is toward zero (-2.7 gives -2); the range is -2^63 up to 2^63 exclusive, and NaN
    // fails the test and raises.
    const double v = std::trunc(Assigned().FloatGetN(n));
    if (!(v >= -9223372036854775808.0 && v < 9223372036854775808.0))
        throw std::out_of_range("Range check error");
    return static_cast<int64_t>(v);
}

int64_t TqdDBFTable::IntegerGet(std::string_view name) const
{
    const double v = std::trunc(Assigned().FloatGet(name));
    if (!(v >= -9223372036854775808.0 && v < 9223372036854775808.0))
        throw std::out_of_range("Range check error");
    return static_cast<int64_t>(v);
}

void TqdDBFTable::IntegerPut(std::string_view name, int32_t value) const
{
    // Every int32_t value converts to double exactly.
    Editing().FloatPut(name, value);
}

bool TqdDBFTable::IntegerPutN(int n, int32_t value) const
{
    return Editing().FloatPutN(n, value);
}

// ---- memos

uint32_t TqdDBFTable::MemoSave(std::string_view name, const void *buffer, uint32_t &size)
{
    TqdDBFObject &t = Editing();
    const int n = t.FieldNo(name);
    // An unknown name or a field of another kind raises as it always does;
    // nothing is written then.
    if (n == 0 || !QdIsMemoType(t.Field(n)->type)) return t.MemoSave(name, buffer, size);
    return MemoSaveN(n, buffer, size);
}

uint32_t TqdDBFTable::MemoSaveN(int n, const void *buffer, uint32_t &size)
{
    TqdDBFObject &t = Editing();
    try {
        const uint32_t block = t.MemoSaveN(n, buffer, size);
        // A successful save clears that field's earlier failure so Post can go ahead.
        m_memoFailures.erase(n);
        return block;
    } catch (...) {
        // The failure is kept only for a field number that exists, then raised again to the
        // caller.
        if (t.Field(n)) m_memoFailures[n] = std::current_exception();
        throw;
    }
}

// ---- seeks and indexes

bool TqdDBFTable::Find(std::string_view key, bool exact, bool near)
{
    TqdDBFObject &t = Assigned();
    // Exact and near are set before every seek, so each Find uses its own arguments.
    t.SetExact(exact);
    t.SetNear(near);
    return t.Find(key);
}

int TqdDBFTable::Index(std::string_view files, std::string_view tag)
{
    return Assigned().OpenIndexes(files, tag);
}

void TqdDBFTable::IndexOn(const std::string &file, const std::string &tag, const std::string &key,
                          const std::string &forExpr, int unique, int sortOrder)
{
    Assigned().IndexOn(file, tag, key, forExpr, unique, sortOrder);
}

void TqdDBFTable::Reindex()
{
    Assigned().Reindex();
}

void TqdDBFTable::SetTagTo(std::string_view name)
{
    Assigned().SetTagTo(name, true);
}

std::string TqdDBFTable::IndexTagName(int n) const
{
    QdIndexTag *t = Assigned().TagByNumber(n);
    // With no tag of that number the text is empty and the flags below are false.
    return t ? t->TagName() : std::string();
}

std::string TqdDBFTable::IndexExpression(int n) const
{
    QdIndexTag *t = Assigned().TagByNumber(n);
    return t ? t->KeyExpression() : std::string();
}

std::string TqdDBFTable::IndexFilter(int n) const
{
    QdIndexTag *t = Assigned().TagByNumber(n);
    return t ? t->ForExpression() : std::string();
}

bool TqdDBFTable::IndexAscending(int n) const
{
    QdIndexTag *t = Assigned().TagByNumber(n);
    return t && t->Ascending();
}

bool TqdDBFTable::IndexUnique(int n) const
{
    QdIndexTag *t = Assigned().TagByNumber(n);
    return t && t->Unique();
}

// ---- maintenance

void TqdDBFTable::Pack()
{
    // A pending edit or insert is written before the pack.
    postFirst();
    m_table->Pack();
}

void TqdDBFTable::Zap()
{
    Assigned().Zap();
}

void TqdDBFTable::CopyTo(const std::string &fileName, const std::string &password)
{
    Assigned().CopyTo(fileName, password);
}

void TqdDBFTable::CopyStructure(const std::string &fileName, const std::string &password)
{
    Assigned().CopyStructure(fileName);
    // The password is set by reopening the copy read-write, as CreateDBF does.
    if (!password.empty()) {
        QDO_dBHandler copy(fileName, false, true);
        copy.SetPassword(password);
    }
}

void TqdDBFTable::SetUseDeleted(bool on)
{
    m_useDeleted = on;
    // Without an open table the setting is only stored.
    if (m_table) m_table->SetUseDeleted(on);
}

void TqdDBFTable::FlushDBF()
{
    if (!m_table) return;
    // The header is marked dirty so that Flush writes it too, not only the record data.
    m_table->SetHeaderDirty();
    m_table->Flush();
}

// ---- filter

void TqdDBFTable::applyFilter()
{
    // Until a table is open and filtering is on, text and options are only stored.
    if (!m_table || !m_filtered) return;
    requireBrowse();
    m_table->EnableFilter(true);
    m_table->SetFilterExpression(m_filterText, (m_filterOptions & FilterIgnoreCase) != 0,
                                 (m_filterOptions & FilterNoWildcards) == 0);
    First();
}

void TqdDBFTable::SetFilter(const std::string &text)
{
    m_filterText = text;
    applyFilter();
}

void TqdDBFTable::SetFilterOptions(int options)
{
    m_filterOptions = options;
    applyFilter();
}

void TqdDBFTable::SetFiltered(bool on)
{
    // Without a table the flag is only remembered and nothing is repositioned.
    if (!m_table) {
        m_filtered = on;
        return;
    }
    requireBrowse();
    if (on != m_filtered) {
        m_filtered = on;
        m_table->EnableFilter(on);
        // Turning filtering on goes through applyFilter, which moves to the first record itself
        // before the First below; turning it off only disables the filter before First.
        if (on) applyFilter();
    }
    First();
}
