/*
 * Wraps a dBase table (QDO_dBaseFld) with a read-ahead buffer, movement in index or filter order,
 * key seeks, and the upkeep of open index files and of a filter bit set. GoRecord and Skip choose
 * the next record through the current tag, the filter set or plain order, then land on it with
 * plainRead. ReadAt may answer that record-sized read from the buffer, and WriteAt patches the
 * buffer for writes made through it. After a write, Notify updates the filter bit and the keys of
 * every open index file. Index files sit in m_slots and m_tag points at one of their tags, so it
 * is cleared before slots close. Index formats come from one process-wide registry set by
 * QdRegisterIndexFormats.
 */
#include "tablelib/dbf/QDO_dBHandler.h"

#include "tablelib/core/CorvelErrors.h"
#include "tablelib/core/QdMessages.h"
#include "tablelib/core/QdScope.h"
#include "tablelib/core/QdText.h"
#include "tablelib/core/QdTool.h"
#include "tablelib/expr/TqdExpHandler.h"
#include "tablelib/expr/TqdExpValue.h"
#include "tablelib/core/TqdVariant.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {

QdIndexFormats *&formatsSlot()
{
    // There is one registry for the whole process; while it is null, opening or creating any index
    // raises FileNotFound.
    static QdIndexFormats *formats = nullptr;
    return formats;
}

// Bytes at or below 0x20 leave both ends, without copying.
std::string_view trimControl(std::string_view s)
{
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 0x20) s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 0x20) s.remove_suffix(1);
    return s;
}

bool hasFolder(std::string_view name)
{
    return name.find('/') != std::string_view::npos;
}

std::string extensionOf(std::string_view name)
{
    const size_t sep = name.find_last_of('/');
    const size_t dot = name.rfind('.');
    // Only a dot after the last slash counts, and the dot is kept in the upper-cased result:
    // "a/x.cdx" gives ".CDX", while "a.b/x" gives an empty string.
    if (dot == std::string_view::npos || (sep != std::string_view::npos && dot < sep)) return {};
    return QdUpper(name.substr(dot));
}

}  // namespace

QdIndexFormats *QdRegisteredIndexFormats()
{
    return formatsSlot();
}
void QdRegisterIndexFormats(QdIndexFormats *formats)
{
    formatsSlot() = formats;
}

QDO_dBHandler::QDO_dBHandler(const std::string &fileName, bool shared, bool readWrite,
                             const std::string &password)
    : QDO_dBaseFld(fileName, shared, readWrite, password)
{
    // A table nobody else can change is walked through the read-ahead
    // buffer from the start; a shared table only once natural order is
    // selected explicitly, since the buffer can hold records that another
    // user has rewritten since.
    if (!shared) EnableReadAhead(true);
}

QDO_dBHandler::~QDO_dBHandler()
{
    // m_tag points at a tag owned by one of the slots, so it is cleared before the slots are
    // reset.
    m_filterSet.reset();
    m_filterExpr.reset();
    m_tag = nullptr;
    for (auto &slot : m_slots) {
        try {
            slot.reset();
        } catch (const std::exception &) {
            // A destructor must not throw; an index file that fails to
            // close (its last pages were written when they changed) must
            // not keep the others open.
        }
    }
}

// ---- read-ahead buffer

void QDO_dBHandler::EnableReadAhead(bool on)
{
    m_readAheadOn = on;
    ResetReadAhead();
    if (!on) {
        m_buffer.clear();
        m_buffer.shrink_to_fit();
        m_bufRecords = 0;
        m_bufBytes = 0;
        return;
    }
    // The buffer holds as many whole records as fit in ReadAheadBytes, and at least one; a
    // 4096-byte limit and 100-byte records would give 40 records in 4000 bytes.
    const auto len = static_cast<uint32_t>(RecordLength());
    m_bufRecords = std::max<uint32_t>(1, ReadAheadBytes / len);
    m_bufBytes = m_bufRecords * len;
    m_buffer.assign(m_bufBytes, 0);
}

uint32_t QDO_dBHandler::ReadAt(uint64_t offset, void *buffer, uint32_t count)
{
    const auto len = static_cast<uint32_t>(RecordLength());
    // Only reads of exactly one record that start past the header are buffered; header reads,
    // other sizes, bypassed reads and a disabled buffer go straight to the file.
    if (!m_readAheadOn || m_bypassBuffer || count != len ||
        offset < static_cast<uint64_t>(HeaderLength()))
        return QDO_dBaseFld::ReadAt(offset, buffer, count);
    const auto pos = static_cast<int64_t>(offset);
    // A miss refills the whole buffer starting at the wanted record, so the window [m_bufStart,
    // m_bufEnd) ends where the file ended if the file was shorter than the buffer.
    if (!(m_bufStart >= 0 && pos >= m_bufStart && pos + len <= m_bufEnd)) {
        const uint32_t got = QDO_dBaseFld::ReadAt(offset, m_buffer.data(), m_bufBytes);
        m_bufStart = pos;
        m_bufEnd = pos + got;
    }
    // Past the last byte read nothing is returned, and a record cut short at the end of the file
    // returns only the bytes that exist.
    if (pos >= m_bufEnd) return 0;
    const auto n = static_cast<uint32_t>(std::min<int64_t>(len, m_bufEnd - pos));
    std::memcpy(buffer, m_buffer.data() + (pos - m_bufStart), n);
    return n;
}

void QDO_dBHandler::WriteAt(uint64_t offset, const void *buffer, uint32_t count)
{
    QDO_dBaseFld::WriteAt(offset, buffer, count);
    // The file is written first, then the overlap with the window is patched so buffered reads see
    // the new bytes: with window [1000,5000), a 100-byte write at 4950 copies its first 50 bytes
    // to buffer index 3950.
    if (!m_readAheadOn || m_bufStart < 0) return;
    const auto from = std::max<int64_t>(static_cast<int64_t>(offset), m_bufStart);
    const auto to = std::min<int64_t>(static_cast<int64_t>(offset + count), m_bufEnd);
    if (from < to)
        std::memcpy(m_buffer.data() + (from - m_bufStart),
                    static_cast<const uint8_t *>(buffer) + (from - static_cast<int64_t>(offset)),
                    static_cast<size_t>(to - from));
}

// ---- navigation

void QDO_dBHandler::plainRead(int n)
{
    // This is the one place that lands on record n through the base class; callers choose
    // beforehand whether the buffer is bypassed.
    QDO_dBaseFld::GoRecord(n);
}

int QDO_dBHandler::goThroughSet(int code, bool &eof, bool &bof)
{
    // The walk is bounded by the set's highest bit and by the record count, so bits for records
    // beyond the count are never used.
    const int64_t highest = std::min<int64_t>(m_filterSet->Highest(), RecordCount());
    if (highest < 1) {
        eof = bof = true;
        return 0;
    }
    int64_t from = 0;
    int direction = 1;
    switch (code) {
    case GoLast:
        from = highest;
        direction = -1;
        break;
    case GoFirst: from = 1; break;
    case GoPrior:
        // From record 1, GoPrior starts at 0, the loop below never runs, and BOF is reported.
        from = RecNo() - 1;
        direction = -1;
        break;
    case GoReread:  // the current record when it is in the set, else the next
        // On record 0 the search starts at 1.
        from = std::max(1, RecNo());
        break;
    default:  // next
        from = RecNo() + 1;
        break;
    }
    for (int64_t n = from; n >= 1 && n <= highest; n += direction)
        if (m_filterSet->Test(n)) return static_cast<int>(n);
    // Running off the set raises only the flag of the end that was walked towards.
    if (direction < 0)
        bof = true;
    else
        eof = true;
    return 0;
}

bool QDO_dBHandler::readCurrentAgain()
{
    // Reads the current record again from the file and keeps its EOF and BOF flags. It returns
    // false when no real record is current, so GoRecord does a full walk instead.
    const int n = RecNo();
    if (n < 1 || n > RecordCount()) return false;
    const bool eof = Eof(), bof = Bof();
    {
        QdScopedValue<bool> bypass(m_bypassBuffer, true);
        plainRead(n);
    }
    setPosition(n, eof, bof);
    return true;
}

void QDO_dBHandler::GoRecord(int code)
{
    // In normal work state a reread of a real record is a plain read again; other states and
    // positions fall through.
    if (code == GoReread && WorkStateValue() == WorkNormal && readCurrentAgain()) return;
    m_outside = false;
    // Outside normal work state (such as while indexing), codes go straight to the base class,
    // ignoring tag, filter and deleted records.
    if (WorkStateValue() != WorkNormal) {
        plainRead(code);
        return;
    }
    m_positioned = false;
    // Codes from GoReread up to -1 are moves, and every other code is a record number. The step is
    // the move that continues past a rejected record: GoFirst and GoReread continue forwards,
    // GoLast backwards.
    const bool relative = code < 0 && code >= GoReread;
    int step = code;
    if (code == GoReread || code == GoFirst)
        step = GoNext;
    else if (code == GoLast)
        step = GoPrior;

    setPosition(RecNo(), false, false);
    if (relative) {
        try {
            goInOrder(code, step);
        } catch (...) {
            // A step that failed (a damaged index) ends the walk it belongs
            // to: backwards at BOF, forwards at EOF, so that a caller's loop
            // until BOF or EOF ends.
            setPosition(RecNo(), step != GoPrior, step == GoPrior);
            m_positioned = false;
            throw;
        }
        return;
    }
    goInOrder(code, step);
}

void QDO_dBHandler::goInOrder(int code, int step)
{
    const bool relative = code < 0 && code >= GoReread;
    // A record read again comes from the file, not from the buffer.
    const bool reread = code == GoReread;
    bool eof = false, bof = false, throughOrder = false;
    int current = code;
    for (;;) {
        int target = 0;
        // Through a tag, entries whose records fail the filter set are stepped over before any
        // record is read.
        if (m_tag && relative) {
            throughOrder = true;
            m_tag->Move(current);
            target = m_tag->Record();
            eof = m_tag->Eof();
            bof = m_tag->Bof();
            while (m_filterActive && !eof && !bof && !m_filterSet->Test(target)) {
                m_tag->Move(step);
                target = m_tag->Record();
                eof = m_tag->Eof();
                bof = m_tag->Bof();
            }
        } else if (m_filterActive && relative) {
            throughOrder = true;
            target = goThroughSet(current, eof, bof);
        }
        if (eof || bof) {
            setPosition(RecNo(), eof, bof);
            break;
        }
        if (throughOrder) {
            // Records reached through a tag bypass the buffer; records reached through the set
            // alone may use it.
            QdScopedValue<bool> bypass(m_bypassBuffer, m_tag != nullptr);
            plainRead(target);
        } else if (relative) {
            {
                // In plain order each pass moves one record in the base class, and the base
                // class's own EOF or BOF ends the walk.
                QdScopedValue<bool> bypass(m_bypassBuffer, reread);
                plainRead(current);
            }
            if (Eof() || Bof()) {
                eof = Eof();
                bof = Bof();
                break;
            }
        } else {
            // A record number within the count is read as it is; the checks after the loop only
            // mark it as outside the order.
            if (code > 0 && code <= RecordCount()) {
                plainRead(code);
            } else {
                // Record 0 or past the end: EOF past the end, a blank buffer.
                if (code != 0) plainRead(code);  // raises beyond count + 1
                BlankRecord();
                eof = Eof();
                bof = Bof();
                m_positioned = false;
                return;
            }
        }
        // An absolute move stops on its record even if that record is deleted or rejected, while a
        // move keeps stepping until a shown, accepted record is reached.
        if (!relative) break;
        if ((!IsDeleted() || UseDeleted()) && AcceptRecord()) break;
        current = step;
    }
    m_positioned = !eof && !bof;
    // After landing on a record number directly, m_outside tells whether that record lies outside
    // the current tag or filter; SetTagTo uses it to fall back to the first record.
    if (!relative && m_positioned) {
        if (m_tag) {
            m_tag->Resync(RecNo());
            if (m_tag->Record() != RecNo()) m_outside = true;
        }
        if (m_filterActive && !m_filterSet->Test(RecNo())) m_outside = true;
    }
}

void QDO_dBHandler::Skip(int n)
{
    // Skip(0) reads the current record again.
    if (n == 0) {
        GoRecord(GoReread);
        return;
    }
    // With no filter wanted and deleted records shown, no record needs testing, so the target is
    // found in one go instead of by |n| reads.
    if (!m_filterWanted && UseDeleted()) {
        int target = 0;
        bool hitEnd = false;
        if (m_tag) {
            const int code = n > 0 ? GoNext : GoPrior;
            for (int i = 0; i < std::abs(n); ++i) {
                m_tag->Move(code);
                if (m_tag->Eof() || m_tag->Bof()) {
                    // Running off the tag puts it back on its last (or first) entry, so the end
                    // record is read and the end flag is raised below.
                    m_tag->Move(n > 0 ? GoLast : GoFirst);
                    hitEnd = true;
                    break;
                }
            }
            target = m_tag->Record();
        } else {
            const int64_t wanted = static_cast<int64_t>(RecNo()) + n;
            const int64_t count = RecordCount();
            // Without a tag the target is clamped to 1..count: record 5 of 7 skipped by 4 wants 9,
            // reads 7 and sets EOF.
            target = static_cast<int>(std::clamp<int64_t>(wanted, 1, std::max<int64_t>(1, count)));
            hitEnd = wanted != target;
        }
        // An empty table reports both ends without reading anything.
        if (RecordCount() == 0) {
            setPosition(RecNo(), true, true);
            return;
        }
        {
            QdScopedValue<bool> bypass(m_bypassBuffer, m_tag != nullptr);
            plainRead(target);
        }
        if (hitEnd) setPosition(RecNo(), n > 0, n < 0);
        return;
    }
    const int code = n > 0 ? GoNext : GoPrior;
    // Otherwise each step is a full GoRecord with tag, filter and deleted tests, stopping at the
    // first end reached.
    for (int i = 0; i < std::abs(n); ++i) {
        GoRecord(code);
        if (Eof() || Bof()) break;
    }
}

// ---- seeks

bool QDO_dBHandler::Find(std::string_view key)
{
    m_found = false;
    if (RecordCount() == 0) {
        // A count of zero is read again from the header before the seek gives up.
        ReadHeader();
        if (RecordCount() == 0) return false;
    }
    if (!m_tag) {
        // With no tag there is nothing to seek in, so the position goes to EOF after the last
        // record and the call fails.
        GoRecord(GoLast);
        setPosition(RecNo(), true, Bof());
        return false;
    }
    // Under lock scheme 2 every index file is locked for the seek and unlocked however the seek
    // ends.
    const bool lockFirst = LockScheme() == 2;
    if (lockFirst) LockIndexes();
    QdScopeExit unlock([&] {
        if (lockFirst) unlockIndexes(MaxIndexFiles);
    });
    {
        const bool onEntry = m_tag->Seek(key, Exact());
        if (!onEntry) {
            // A miss with near on leaves the position on the next entry, unless the seek ran past
            // the last entry.
            if (m_tag->Eof() || !m_near) {
                GoRecord(GoLast);
                setPosition(RecNo(), true, Bof());
            } else {
                plainRead(m_tag->Record());
            }
        } else {
            // The entry's record is read, then records that are rejected, or deleted and hidden,
            // are skipped before the key is compared with the entry the tag now stands on.
            plainRead(m_tag->Record());
            while (!Eof() && (!AcceptRecord() || (IsDeleted() && !UseDeleted()))) Skip(1);
            if (!Eof()) {
                // With exact off, a key that is a proper prefix of the
                // tag's key counts as found.
                const int c = m_tag->CompareCurrent(key, Exact() ? -1 : 0);
                if (c == 0) m_found = true;
                // With near off, a mismatch moves to EOF, like the other misses.
                if (!m_found && !m_near) {
                    GoRecord(GoLast);
                    setPosition(RecNo(), true, Bof());
                }
            }
        }
    }
    return m_found;
}

int QDO_dBHandler::FindInTag(std::string_view tagName, std::string_view key)
{
    // Tag names match case-insensitively; the first match in slot order answers, and -1 means no
    // open tag has that name.
    const std::string wanted = QdUpper(trimControl(tagName));
    for (auto &slot : m_slots) {
        if (!slot) continue;
        for (int i = 0; i < slot->TagCount(); ++i) {
            QdIndexTag *t = slot->Tag(i);
            if (t && QdUpper(t->TagName()) == wanted) return t->FindKey(key);
        }
    }
    return -1;
}

// ---- index upkeep

void QDO_dBHandler::unlockIndexes(int count)
{
    // Unlocks only the first count slots, which lets LockIndexes release exactly the files it had
    // locked.
    for (int i = 0; i < count && i < MaxIndexFiles; ++i) {
        if (!m_slots[static_cast<size_t>(i)]) continue;
        try {
            m_slots[static_cast<size_t>(i)]->Unlock();
        } catch (const std::exception &) {
            // Unlocking runs when an operation ends, often while its own
            // failure is leaving: a lock that cannot be released (its file
            // gone) ends with the handle, and the other files must still
            // be unlocked.
        }
    }
}

void QDO_dBHandler::LockIndexes()
{
    for (int i = 0; i < MaxIndexFiles; ++i) {
        if (!m_slots[static_cast<size_t>(i)]) continue;
        try {
            m_slots[static_cast<size_t>(i)]->Lock();
        } catch (...) {
            // Slots before i were locked by this loop, and they are released before the failure
            // goes on.
            unlockIndexes(i);
            throw;
        }
    }
}

void QDO_dBHandler::beginUpkeep()
{
    if (!IndexOpen() || !IsReadWrite()) return;
    // A begin while one is still open (an earlier write threw before endUpkeep) marks the upkeep
    // broken, so the mark on disk stays set for repair.
    if (m_upkeepOpen) m_upkeepBroken = true;
    m_upkeepOpen = true;
    SetUpkeepMark(true);
}

void QDO_dBHandler::endUpkeep()
{
    if (!m_upkeepOpen) return;
    m_upkeepOpen = false;
    // The mark is cleared only after a clean begin and end pair.
    if (!m_upkeepBroken) SetUpkeepMark(false);
}

void QDO_dBHandler::repairInterruptedUpkeep()
{
    // Only an upkeep mark found on disk starts a repair.
    if (!IndexOpen() || !UpkeepMarkOnDisk()) return;
    if (IsShared()) {
        // A writer at work holds the index locks until its keys are in:
        // wait for it, then look again.
        LockIndexes();
        unlockIndexes(MaxIndexFiles);
        if (!UpkeepMarkOnDisk()) return;
    }
    // A read-only handle cannot rebuild, so the damaged index is reported instead.
    if (!IsReadWrite()) QdRaise(qdmsg::IndexCorrupted, {m_slots[0]->FileName()});
    Reindex();
}

void QDO_dBHandler::AppendRecord()
{
    LockIndexes();
    QdScopeExit unlock([this] { unlockIndexes(MaxIndexFiles); });
    beginUpkeep();
    // If the write throws, endUpkeep is skipped and the mark stays on disk for
    // repairInterruptedUpkeep.
    QDO_dBaseFld::AppendRecord();
    endUpkeep();
}

void QDO_dBHandler::WriteRecord(int n)
{
    // Record numbers outside 1..count become an append.
    if (n <= 0 || n > RecordCount()) {
        AppendRecord();
        return;
    }
    LockIndexes();
    QdScopeExit unlock([this] { unlockIndexes(MaxIndexFiles); });
    beginUpkeep();
    QDO_dBaseFld::WriteRecord(n);
    endUpkeep();
}

void QDO_dBHandler::updateFilterBit(int record)
{
    if (!m_filterSet || !m_filterExpr || !m_filterExpr->HasTree() || record < 1) return;
    // The written record's bit follows the filter's value for the record now in the buffer.
    m_filterSet->Change(record, evaluateFilter() ? TqdHugeSet::OpSet : TqdHugeSet::OpClear);
}

void QDO_dBHandler::Notify(int code, int argument)
{
    QDO_dBaseFld::Notify(code, argument);
    if (code == NotifyAfterWrite) {
        // Argument 0 stands for the current record.
        updateFilterBit(argument == 0 ? RecNo() : argument);
        for (auto &slot : m_slots)
            if (slot) slot->UpdateKeys(argument);
        if (m_tag) {
            m_tag->Resync(RecNo());
            bool eof = m_tag->Eof(), bof = m_tag->Bof();
            // The current record is outside when the tag cannot land on it, or when the active
            // filter's set no longer holds it.
            m_outside = m_tag->Record() != RecNo() ||
                        (m_filterActive && m_filterSet && !m_filterSet->Test(RecNo()));
            // Without a filter, the end flags come from the written position: argument 0 or the
            // last record number gives EOF, and 1 gives BOF.
            if (!m_filterActive) {
                eof = argument == 0 || argument == RecordCount();
                bof = argument == 1;
            }
            setPosition(RecNo(), eof, bof);
        }
    } else if (code == NotifyAfterFlush) {
        // After a flush the tag's cached pages are dropped and loaded again, then the tag is put
        // back on the current record.
        if (m_tag) m_tag->ReleasePages();
        for (auto &slot : m_slots)
            if (slot) slot->Flush();
        if (m_tag) {
            m_tag->Load();
            if (RecNo() > 0) m_tag->Resync(RecNo());
        }
    }
}

void QDO_dBHandler::SetLockScheme(int scheme)
{
    QDO_dBaseFld::SetLockScheme(scheme);
    // Every open index file gets the same lock scheme as the table.
    for (auto &slot : m_slots)
        if (slot) slot->SetLockScheme(scheme);
}

bool QDO_dBHandler::Rename(const std::string &newName)
{
    const std::string oldBase = QdBaseName(FileName());
    QDO_dBaseFld::Rename(newName);
    for (auto &slot : m_slots) {
        if (!slot) continue;
        // Only index files that share the table's old base name (in any case) follow it to the new
        // name; the others keep their names.
        if (strcasecmp(QdBaseName(slot->FileName()).c_str(), oldBase.c_str()) == 0)
            slot->RenameWithTable(FileName());
    }
    return true;
}

// ---- index files and tags

int QDO_dBHandler::IndexCount() const
{
    int count = 0;
    // Tags are counted across all open index files.
    for (const auto &slot : m_slots)
        if (slot) count += slot->TagCount();
    return count;
}

QdIndexTag *QDO_dBHandler::TagByNumber(int n) const
{
    // Numbers run 1-based over all tags in slot order: with slots holding 3 and 2 tags, number 4
    // is tag 0 of the second slot.
    if (n <= 0) return nullptr;
    for (const auto &slot : m_slots) {
        if (!slot) continue;
        if (n <= slot->TagCount()) return slot->Tag(n - 1);
        n -= slot->TagCount();
    }
    return nullptr;
}

void QDO_dBHandler::CloseIndexes()
{
    // The current tag's scope and pages are released before the slots that own it are destroyed.
    if (m_tag) {
        m_tag->ClearScope();
        m_tag->ReleasePages();
    }
    m_tag = nullptr;
    m_tagName.clear();
    for (auto &slot : m_slots) slot.reset();
}

std::string QDO_dBHandler::completeIndexName(std::string_view item, std::string &extension) const
{
    std::string name(item);
    // A name without a folder goes into the table's folder, and is then passed through
    // QdDefaultExtension with ".ndx"; its upper-cased extension comes back through extension.
    if (!hasFolder(name)) {
        const size_t sep = FileName().find_last_of('/');
        if (sep != std::string::npos) name = FileName().substr(0, sep + 1) + name;
    }
    name = QdDefaultExtension(name, ".ndx");
    extension = extensionOf(name);
    return name;
}

int QDO_dBHandler::OpenIndexes(std::string_view list, std::string_view tag)
{
    // All open indexes close first, so an empty list leaves the table with none and returns 1.
    CloseIndexes();
    // Cut trailing blanks, commas and semicolons.
    while (!list.empty() && (static_cast<unsigned char>(list.back()) <= 0x20 ||
                             list.back() == ',' || list.back() == ';'))
        list.remove_suffix(1);
    if (list.empty()) return 1;

    std::vector<std::string> items;
    std::string current;
    bool quoted = false;
    // Double quotes toggle quoting and are dropped, and commas or semicolons outside quotes split
    // items: a, "b,c";d gives "a", " b,c" and "d", which are trimmed below.
    for (char c : list) {
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && (c == ',' || c == ';')) {
            items.push_back(current);
            current.clear();
            continue;
        }
        current.push_back(c);
    }
    items.push_back(current);

    for (const std::string &raw : items) {
        const std::string_view item = trimControl(raw);
        if (item.empty()) continue;
        std::string extension;
        const std::string name = completeIndexName(item, extension);
        // Naming a file that is already open returns -1, and the files opened before it stay open.
        for (const auto &slot : m_slots)
            if (slot && strcasecmp(slot->FileName().c_str(), name.c_str()) == 0) return -1;
        QdIndexFormats *formats = QdRegisteredIndexFormats();
        // Only the four known extensions reach the registry; any other extension, a null registry
        // or a failed open raises FileNotFound.
        const bool known = extension == ".CDX" || extension == ".NTX" || extension == ".MDX" ||
                           extension == ".NDX";
        std::unique_ptr<QdIndexFile> file;
        if (known && formats) file = formats->Open(*this, name);
        if (!file) QdRaise(qdmsg::FileNotFound, {name});
        auto free = std::find(m_slots.begin(), m_slots.end(), nullptr);
        // More files than slots fail with out_of_range.
        if (free == m_slots.end()) throw std::out_of_range("Range check error");
        file->SetLockScheme(LockScheme());
        *free = std::move(file);
    }
    // Indexes left half updated are rebuilt before the tag is chosen, and the current position is
    // kept when possible.
    repairInterruptedUpkeep();
    SetTagTo(tag, true);
    return 0;
}

int QDO_dBHandler::SetTagTo(std::string_view name, bool keepPosition)
{
    std::string wanted(trimControl(name));
    if (!wanted.empty()) {
        wanted = QdUpper(wanted);
        // Names are compared upper-cased and cut to 16 characters.
        if (wanted.size() > 16) wanted.resize(16);
        for (size_t s = 0; s < m_slots.size(); ++s) {
            if (!m_slots[s]) continue;
            for (int i = 0; i < m_slots[s]->TagCount(); ++i) {
                QdIndexTag *t = m_slots[s]->Tag(i);
                if (!t || QdUpper(t->TagName()) != wanted) continue;
                if (m_tag) {
                    m_tag->ClearScope();
                    m_tag->ReleasePages();
                }
                // The read-ahead buffer is off while a tag orders the table.
                EnableReadAhead(false);
                m_tag = t;
                m_tagName = wanted;
                m_tag->Load();
                const int record = RecNo();
                // With keepPosition the current record stays current unless it lies outside the
                // new tag or the filter; in that case the first record in order is taken.
                if (keepPosition && record > 0 && record <= RecordCount()) {
                    GoRecord(record);
                    if (m_outside) GoRecord(GoFirst);
                } else {
                    GoRecord(GoFirst);
                }
                // The result is the 1-based number of the slot holding the tag.
                return static_cast<int>(s) + 1;
            }
        }
        // An unknown name raises NoIndexTag with the trimmed name as it was given.
        QdRaise(qdmsg::NoIndexTag, {std::string(trimControl(name))});
    }
    if (m_tag) {
        m_tag->ClearScope();
        m_tag->ReleasePages();
    }
    m_tag = nullptr;
    m_tagName.clear();
    // Natural order turns read-ahead on and returns 0.
    EnableReadAhead(true);
    if (!keepPosition) GoRecord(GoFirst);
    return 0;
}

void QDO_dBHandler::IndexOn(const std::string &file, const std::string &tag, const std::string &key,
                            const std::string &forExpr, int unique, int sortOrder)
{
    // Creating an index closes every open one first.
    CloseIndexes();
    // The build walks the table through the read-ahead buffer; the mode the
    // caller had comes back however the build ends.
    const bool readAhead = m_readAheadOn;
    EnableReadAhead(true);
    QdScopeExit restoreReadAhead([&] { EnableReadAhead(readAhead); });
    std::string extension;
    const std::string name = completeIndexName(trimControl(file), extension);
    std::string tagName = tag;
    // The multi-tag formats (.CDX, .MDX) need a tag name; single-tag files take the base name of
    // the file.
    if (extension == ".CDX" || extension == ".MDX") {
        if (trimControl(tagName).empty()) QdRaise(qdmsg::NoIndexTag, {tagName});
    } else {
        tagName = QdBaseName(name);
    }
    const bool known =
        extension == ".CDX" || extension == ".NTX" || extension == ".MDX" || extension == ".NDX";
    QdIndexFormats *formats = QdRegisteredIndexFormats();
    if (!known || !formats) QdRaise(qdmsg::FileNotFound, {name});
    const int oldState = WorkStateValue();
    bool created = false;
    {
        bool built = false;
        SetWorkState(WorkIndexing);
        QdScopeExit restoreState([&] {
            // A build that fails leaves the state the caller had (normal
            // when the caller was itself indexing); one that ends leaves
            // normal.
            SetWorkState(built || oldState == WorkIndexing ? WorkNormal : oldState);
        });
        created = formats->Create(*this, name, tagName, key, forExpr, unique == 0, sortOrder);
        built = true;
    }
    // A create that returns false is reported as FileNotFound.
    if (!created) QdRaise(qdmsg::FileNotFound, {name});
}

void QDO_dBHandler::Reindex()
{
    // The tag name is kept so that the same tag is selected again afterwards, positioned on its
    // first record.
    const std::string tagName = m_tagName;
    if (m_tag) {
        m_tag->ClearScope();
        m_tag->ReleasePages();
    }
    m_tag = nullptr;
    m_tagName.clear();
    {
        const bool readAhead = m_readAheadOn;
        EnableReadAhead(true);
        QdScopeExit restoreReadAhead([&] { EnableReadAhead(readAhead); });
        SetWorkState(WorkIndexing);
        QdScopeExit restoreState([this] { SetWorkState(WorkNormal); });
        // An index left half built is rebuilt at the next open.
        const bool mark = IndexOpen() && IsReadWrite();
        if (mark) SetUpkeepMark(true);
        for (auto &slot : m_slots)
            if (slot) slot->Rebuild();
        if (mark) SetUpkeepMark(false);
        // A full rebuild also ends any open or broken upkeep.
        m_upkeepOpen = m_upkeepBroken = false;
    }
    if (!tagName.empty())
        SetTagTo(tagName, false);
    else
        GoRecord(GoFirst);
}

// ---- filter set

bool QDO_dBHandler::evaluateFilter()
{
    TqdVariant result;
    m_filterExpr->EvaluateTyped(result);
    // Only a logical true passes; a value of any other type counts as false.
    return result.Type() == TqdVarType::Logical && result.AsBoolean();
}

void QDO_dBHandler::EnableFilter(bool on)
{
    m_filterWanted = on;
    // The wish is kept apart from whether it can be met, so the filter becomes active as soon as
    // an expression with a tree is set.
    m_filterActive = on && m_filterExpr && m_filterExpr->HasTree();
}

void QDO_dBHandler::scanFilter()
{
    const int remembered = RecNo();
    const bool readAhead = m_readAheadOn;
    QdIndexTag *tag = m_tag;
    const std::string tagName = m_tagName;
    // The scan runs in natural order unless the current tag has a scope; in that case only records
    // within the scope get bits.
    const bool natural = !tag || !tag->HasScope();
    if (natural) {
        m_tag = nullptr;
        EnableReadAhead(true);
    }
    {
        QdScopeExit restore([&] {
            m_tag = tag;
            m_tagName = tagName;
            if (natural) EnableReadAhead(readAhead);
        });
        GoRecord(GoFirst);
        // The filter is off during the scan, so every record that is not hidden as deleted is
        // evaluated; bits are only set, because SetFilterExpression cleared the set before
        // calling.
        while (!Eof() && RecordCount() > 0) {
            if (evaluateFilter()) m_filterSet->Change(RecNo(), TqdHugeSet::OpSet);
            GoRecord(GoNext);
        }
    }
    // The record that was current before the scan is read again without moving through the order.
    if (remembered > 0 && remembered <= RecordCount()) plainRead(remembered);
}

void QDO_dBHandler::SetFilterExpression(std::string_view text, bool caseInsensitive, bool wildcards)
{
    // The filter is off while its set is rebuilt and wanted again as before
    // afterwards; a failed rebuild drops the expression, so no half-built
    // set is ever used.
    const bool wanted = m_filterWanted;
    // The number of exceptions in flight on entry lets the scope exit tell whether it runs because
    // this call threw.
    const int unwinding = std::uncaught_exceptions();
    EnableFilter(false);
    QdScopeExit restoreFilter([&] {
        if (std::uncaught_exceptions() > unwinding) {
            m_filterExpr.reset();
            m_filterText.clear();
        }
        EnableFilter(wanted);
    });
    if (!m_filterSet) m_filterSet = std::make_unique<TqdHugeSet>();
    // Empty text drops the expression, which leaves the filter inactive even when it is wanted.
    if (text.empty()) {
        m_filterExpr.reset();
        m_filterText.clear();
        return;
    }
    // The expression is compiled again and the set rescanned only when the text or an option
    // changed, or when nothing is compiled.
    if (text != m_filterText || caseInsensitive != m_filterCaseInsensitive ||
        wildcards != m_filterWildcards || !m_filterExpr) {
        auto expr = std::make_unique<TqdExpHandler>(&ExpLink());
        expr->SetCaseInsensitive(caseInsensitive);
        expr->SetWildcards(wildcards);
        expr->SetExpression(text);
        m_filterExpr = std::move(expr);
        m_filterText = std::string(text);
        m_filterCaseInsensitive = caseInsensitive;
        m_filterWildcards = wildcards;
        m_filterSet->Clear();
        TqdExpValue probe;
        // A probe evaluation must give a boolean; otherwise the expression is dropped and
        // FilterNotBoolean is raised.
        if (m_filterExpr->EvaluateValue(probe) != etBoolean) {
            m_filterExpr.reset();
            m_filterText.clear();
            QdRaise(qdmsg::FilterNotBoolean);
        }
        scanFilter();
    }
}
