/*
 * Gives field-level access to the current record of a DBF table on top of the record buffer that
 * QDO_dBaseDBF keeps. Field names resolve to 1-based numbers, and every by-name call goes through
 * the numbered call. Putters write padded text or binary bytes into the buffer and set that
 * field's change flag and the record-modified flag. Memo saves update the memo file at once but
 * log each field in m_pendingMemos. Notify commits that log after a record write, and rolls it
 * back before a reread, on a blank record or in the destructor. GoRecord clears the change flags
 * after each move.
 */
#include "tablelib/dbf/QDO_dBaseFld.h"

#include "tablelib/core/CorvelErrors.h"
#include "tablelib/memo/QDobjMemo.h"
#include "tablelib/dbf/QdFieldCodec.h"
#include "tablelib/dbf/QdFieldContainer.h"
#include "tablelib/core/QdMessages.h"
#include "tablelib/core/QdText.h"
#include "tablelib/core/QdTool.h"
#include "tablelib/core/TqdDBFDate.h"

#include <cmath>
#include <cstring>

namespace {

// Drops trailing spaces and control bytes, NUL included, and returns a view into the same storage.
// An all-blank field becomes empty.
std::string_view trimEnd(std::string_view s)
{
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 0x20) s.remove_suffix(1);
    return s;
}

std::string_view trimStart(std::string_view s)
{
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 0x20) s.remove_prefix(1);
    return s;
}

// True when raw is non-empty and occurs as a contiguous run inside letters. A one-byte logical
// field matches when its byte is in the set; blank never matches.
bool inLetters(std::string_view raw, const char *letters)
{
    return !raw.empty() && std::string_view(letters).find(raw) != std::string_view::npos;
}

bool typeAccepts(char requested, char actual)
{
    if (requested == actual) return true;
    if (requested == 'G') return actual == 'B' || actual == 'M';
    if (requested == 'N')
        return actual == 'B' || actual == 'F' || actual == 'G' || actual == 'I' || actual == 'M';
    return false;
}

}  // namespace

QDO_dBaseFld::QDO_dBaseFld(const std::string &fileName, bool shared, bool readWrite,
                           const std::string &password)
    : QDO_dBaseDBF(fileName, shared, readWrite, password)
{
    // The password was checked against the record length when the
    // descriptors were read; offsets and numbers are in place.
    QdBindTableToLink(m_link, *this, Alias());
    // A FoxPro table of a database container also answers to the full names
    // of its fields.
    if (IsVersion30()) QdBindFullFieldNames(m_link, *this, Alias(), QdContainerFieldNames(*this));
    // Clears every change flag so the freshly opened record starts with no field marked changed.
    std::fill(ChangeFlags().begin(), ChangeFlags().end(), 0);
}

QDO_dBaseFld::~QDO_dBaseFld()
{
    // Undoes memo changes for a record that was never written, since no NotifyAfterWrite will come
    // to commit them.
    rollbackMemos();
}

// ---- names and descriptors

int QDO_dBaseFld::FieldNo(std::string_view name) const
{
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    // Trailing spaces are ignored. An empty name, or one longer than 11 bytes, returns 0 (not
    // found) without searching.
    if (name.empty() || name.size() > 11) return 0;
    // Letters compare without case; CP949 trail bytes compare exactly.
    for (const TqdFieldDesc &f : Fields())
        if (QdCompareTextNoCase(f.name, name) == 0) return f.number;
    return 0;
}

const TqdFieldDesc &QDO_dBaseFld::FieldByName(std::string_view name) const
{
    const int n = FieldNo(name);
    // FieldNo returns 0 only when nothing matched, so the error names the table and the requested
    // name.
    if (n == 0) QdRaise(qdmsg::NoFieldName, {FileName() + "->" + std::string(name)});
    // n came from a descriptor, so Field(n) is non-null here.
    return *Field(n);
}

const TqdFieldDesc &QDO_dBaseFld::typedField(std::string_view name, char requested) const
{
    const TqdFieldDesc &f = FieldByName(name);
    if (!typeAccepts(requested, f.type)) QdRaise(qdmsg::IncorrectType, {name});
    return f;
}

// These accessors return an empty name, a NUL type or 0 for a number outside 1..FieldCount(),
// instead of raising.
std::string QDO_dBaseFld::FieldName(int n) const
{
    const TqdFieldDesc *f = Field(n);
    return f ? f->name : std::string();
}

char QDO_dBaseFld::FieldType(int n) const
{
    const TqdFieldDesc *f = Field(n);
    return f ? f->type : '\0';
}

int QDO_dBaseFld::FieldLen(int n) const
{
    const TqdFieldDesc *f = Field(n);
    return f ? f->width : 0;
}

int QDO_dBaseFld::FieldDec(int n) const
{
    const TqdFieldDesc *f = Field(n);
    return f ? f->decimals : 0;
}

int QDO_dBaseFld::FieldOffset(int n) const
{
    const TqdFieldDesc *f = Field(n);
    return f ? f->offset : 0;
}

std::string QDO_dBaseFld::fieldLabel(const TqdFieldDesc &f, const std::string &raw) const
{
    // Builds the label used in conversion errors: table base name, "->", field name, then the
    // untrimmed raw bytes in parentheses.
    return QdBaseName(FileName()) + "->" + f.name + " (" + raw + ")";
}

void QDO_dBaseFld::markChanged(const TqdFieldDesc &f)
{
    // Change flags are indexed by field number; slot 0 belongs to the deletion byte, which is why
    // the vector has one more slot than there are fields.
    ChangeFlags()[static_cast<size_t>(f.number)] = 1;
    SetRecordModified(true);
}

// ---- raw text

std::string QDO_dBaseFld::FieldGetN(int n)
{
    // Copies the bytes, because the view points into the record buffer and is overwritten by the
    // next read or put.
    return std::string(FieldView(n));
}

std::string_view QDO_dBaseFld::FieldView(int n) const
{
    const TqdFieldDesc *f = Field(n);
    if (!f) return {};
    // The view aliases the record buffer at the field's offset and stays valid only until the
    // buffer changes.
    return std::string_view(reinterpret_cast<const char *>(RecordBuffer()) + f->offset,
                            static_cast<size_t>(f->width));
}

std::string QDO_dBaseFld::FieldGet(std::string_view name)
{
    return FieldGetN(FieldByName(name).number);
}

bool QDO_dBaseFld::FieldPutN(int n, std::string_view text)
{
    const TqdFieldDesc *f = Field(n);
    if (!f) return false;
    uint8_t *p = RecordBuffer() + f->offset;
    const auto width = static_cast<size_t>(f->width);
    // The field is space-filled first, so shorter text leaves blanks and empty text blanks the
    // field.
    std::memset(p, ' ', width);
    const size_t len = std::min(text.size(), width);
    // C, D and L text is left-aligned and everything else right-aligned. For example, "42" in an N
    // field of width 5 becomes "   42". Text longer than the width is cut to its first width
    // bytes.
    const bool left = f->type == 'C' || f->type == 'D' || f->type == 'L';
    if (len) std::memcpy(p + (left ? 0 : width - len), text.data(), len);
    markChanged(*f);
    return true;
}

void QDO_dBaseFld::FieldPut(std::string_view name, std::string_view text)
{
    FieldPutN(FieldByName(name).number, text);
}

// ---- numbers

double QDO_dBaseFld::FloatGetN(int n)
{
    const TqdFieldDesc *f = Field(n);
    if (!f) return 0;
    // Version 0x30 binary fields hold encoded bytes, not digits, so they are decoded instead of
    // parsed.
    if (IsVersion30() && QdIsBinaryType(f->type))
        return QdDecodeBinary(f->type, RecordBuffer() + f->offset, f->width);
    const std::string_view raw = FieldView(n);
    const std::string_view text = trimEnd(raw);
    // A blank numeric field reads as 0 rather than raising.
    if (text.empty()) return 0;
    double value = 0;
    if (!QdParseNumber(text, value))
        QdRaise(qdmsg::InvalidNumeric, {fieldLabel(*f, std::string(raw))});
    return value;
}

double QDO_dBaseFld::FloatGet(std::string_view name)
{
    return FloatGetN(typedField(name, 'N').number);
}

bool QDO_dBaseFld::FloatPutN(int n, double value)
{
    const TqdFieldDesc *f = Field(n);
    if (!f) return false;
    const char t = f->type;
    const bool binary30 = IsVersion30() && QdIsBinaryType(t);
    // Only numeric, float, block-number fields, and binary fields of a 0x30 table take a number;
    // anything else raises IncorrectType.
    if (!(t == 'B' || t == 'F' || t == 'G' || t == 'M' || t == 'N' || binary30))
        QdRaise(qdmsg::IncorrectType, {f->name});
    if (binary30) {
        uint8_t bytes[8] = {};
        // Encodes into an 8-byte scratch buffer and copies at most 8 bytes, so a wider descriptor
        // cannot overrun the scratch.
        if (!QdEncodeBinary(t, value, bytes, f->width))
            QdRaise(qdmsg::InvalidValue, {"Number", f->name});
        std::memcpy(RecordBuffer() + f->offset, bytes,
                    std::min<size_t>(8, static_cast<size_t>(f->width)));
        markChanged(*f);
        return true;
    }
    std::string text;
    if (!QdFormatFixed(value, f->decimals, text)) QdRaise(qdmsg::InvalidValue, {"Number", f->name});
    // The formatted text must fit the width. For example, 123456.78 with 2 decimals is 9
    // characters and raises NumericTooBig in a width-8 field. Text that fits is right-aligned by
    // FieldPutN.
    if (static_cast<int>(text.size()) > f->width)
        QdRaise(qdmsg::NumericTooBig, {f->name + " - " + text});
    return FieldPutN(n, text);
}

bool QDO_dBaseFld::FloatPut(std::string_view name, double value)
{
    return FloatPutN(typedField(name, 'N').number, value);
}

// ---- dates

int32_t QDO_dBaseFld::DateGetN(int n)
{
    const TqdFieldDesc *f = Field(n);
    if (!f) return 0;
    const std::string raw = FieldGetN(n);
    try {
        // Parses the raw stored bytes; a conversion failure is re-raised as InvalidDate with the
        // field label.
        return QdDate().CTOD(raw);
    } catch (const EqdConvertError &) {
        QdRaise(qdmsg::InvalidDate, {fieldLabel(*f, raw)});
    }
}

int32_t QDO_dBaseFld::DateGet(std::string_view name)
{
    return DateGetN(typedField(name, 'D').number);
}

bool QDO_dBaseFld::DatePutN(int n, int32_t julian)
{
    const TqdFieldDesc *f = Field(n);
    if (!f || f->type != 'D') return false;
    // -1 raises, while a day outside the range below only returns false and leaves the field
    // untouched.
    if (julian == -1) QdRaise(qdmsg::InvalidValue, {"Date", f->name});
    // 0 is the blank date; any other day must lie in 0001-01-01 to
    // 9999-12-31, the dates the field's eight digits can hold.
    static const int32_t first = TqdDBFDate::DateToJulian(1, 1, 1);
    static const int32_t last = TqdDBFDate::DateToJulian(9999, 12, 31);
    // Julian 0 passes unchecked and is written as the blank date.
    if (julian != 0 && (julian < first || julian > last)) return false;
    return FieldPutN(n, QdDate().DTOS(julian));
}

bool QDO_dBaseFld::DatePut(std::string_view name, int32_t julian)
{
    const TqdFieldDesc &f = typedField(name, 'D');
    // By name there is no result to refuse with: a day outside the field's
    // range is an invalid value.
    if (!DatePutN(f.number, julian)) QdRaise(qdmsg::InvalidValue, {"Date", f.name});
    return true;
}

// ---- logicals

bool QDO_dBaseFld::LogicGetN(int n)
{
    if (!Field(n)) return false;
    // Any byte outside the true letters, a blank field included, reads as false.
    return inLetters(FieldGetN(n), QdTrueLetters);
}

bool QDO_dBaseFld::LogicGet(std::string_view name)
{
    return LogicGetN(typedField(name, 'L').number);
}

bool QDO_dBaseFld::LogicPutN(int n, bool value)
{
    const TqdFieldDesc *f = Field(n);
    if (!f) return false;
    // A wrong field type raises here, whereas an unknown field number only returns false.
    if (f->type != 'L') QdRaise(qdmsg::InvalidValue, {"Logical", f->name});
    return FieldPutN(n, value ? "T" : "F");
}

bool QDO_dBaseFld::LogicPut(std::string_view name, bool value)
{
    return LogicPutN(typedField(name, 'L').number, value);
}

// ---- display text

bool QDO_dBaseFld::StringViewN(int n, std::string_view &out)
{
    const TqdFieldDesc *f = Field(n);
    if (!f) return false;
    const std::string_view text = trimEnd(FieldView(n));
    switch (f->type) {
    // Returns views without allocating for C, F, N and L. A blank F/N field returns false, so
    // StringGetN falls back to a formatted zero. The L results point at string literals.
    case 'C': out = text; return true;
    case 'F':
    case 'N': out = trimStart(text); return !out.empty();
    case 'L': out = inLetters(text, QdTrueLetters) ? "T" : "F"; return true;
    default: return false;
    }
}

std::string QDO_dBaseFld::StringGetN(int n)
{
    const TqdFieldDesc *f = Field(n);
    if (!f) return {};
    // Fast path for C, non-blank F/N and L; the switch below handles only what StringViewN
    // refused.
    if (std::string_view quick; StringViewN(n, quick)) return std::string(quick);
    const std::string_view raw = FieldView(n);
    const std::string_view text = trimEnd(raw);
    switch (f->type) {
    case 'B':
    case 'G': {
        const std::string_view v = trimStart(text);
        // Lexicographic test: blank and "0" give the lower-case marker, while "12" or "00" compare
        // above "0" and give the upper-case one.
        const bool set = v.compare("0") > 0;
        if (f->type == 'B') return set ? "--BINARY--" : "--binary--";
        return set ? "-GENERAL--" : "-general--";
    }
    case 'D': {
        // Unlike DateGetN, a CTOD failure here propagates unchanged.
        const int32_t j = QdDate().CTOD(raw);
        return std::string(trimEnd(QdDate().DTOC(j)));
    }
    case 'F':
    case 'N': {
        const std::string_view v = trimStart(text);
        if (!v.empty()) return std::string(v);
        // Reached only for a blank numeric field, which displays as zero with the field's
        // decimals.
        std::string zero;
        QdFormatFixed(0, f->decimals, zero);
        return zero;
    }
    case 'L': return inLetters(text, QdTrueLetters) ? "T" : "F";
    case 'M': return MemoGetN(n);
    default: return std::string(text);
    }
}

std::string QDO_dBaseFld::StringGet(std::string_view name)
{
    return StringGetN(FieldByName(name).number);
}

bool QDO_dBaseFld::StringPutN(int n, std::string_view text)
{
    const TqdFieldDesc *f = Field(n);
    if (!f) return false;
    switch (f->type) {
    // The text goes through CTOD, so an out-of-range day returns false from DatePutN instead of
    // raising.
    case 'D': return DatePutN(n, QdDate().CTOD(text));
    case 'L': {
        // Empty text means false.
        const char first = text.empty() ? 'F' : text.front();
        bool value;
        // The `first` test matters because strchr also finds the terminating NUL, so a NUL first
        // byte would otherwise count as a true letter.
        if (std::strchr(QdTrueLetters, first) && first) {
            value = true;
        } else if (std::strchr(QdFalseLetters, first) && first) {
            value = false;
        } else {
            double number = 0;
            if (!QdParseNumber(text, number) || !std::isfinite(number))
                QdRaise(qdmsg::InvalidValue, {"Logical", f->name});
            // Numeric text decides the value: the integer part, reduced to its low 32 bits, is
            // true when non-zero. For example, "2.7" gives true and "0.5" gives false, while
            // 4294967296 has low bits 0 and gives false. Magnitudes at or above 9.2e18 count as 0.
            const double t = std::trunc(number);
            const auto low = static_cast<uint32_t>(
                static_cast<uint64_t>(static_cast<int64_t>(std::fabs(t) < 9.2e18 ? t : 0)));
            value = low != 0;
        }
        return LogicPutN(n, value);
    }
    case 'M': {
        auto size = static_cast<uint32_t>(text.size());
        MemoSaveN(n, text.data(), size);
        return true;
    }
    case 'N': {
        const std::string_view v = trimEnd(text);
        double number = 0;
        // Blank text stores 0; text that is not blank and fails to parse raises.
        if (!v.empty() && !QdParseNumber(v, number))
            QdRaise(qdmsg::InvalidValue, {"Number", f->name});
        return FloatPutN(n, number);
    }
    default: return FieldPutN(n, text);
    }
}

void QDO_dBaseFld::StringPut(std::string_view name, std::string_view text)
{
    StringPutN(FieldByName(name).number, text);
}

// ---- memos

uint32_t QDO_dBaseFld::memoBlock(int n)
{
    // The block number is the field's numeric value. Blank, zero, negative, NaN or values of 2^32
    // and above give 0, meaning no memo; 12.0 gives block 12.
    const double v = FloatGetN(n);
    if (!(v > 0) || v >= 4294967296.0) return 0;
    return static_cast<uint32_t>(v);
}

uint32_t QDO_dBaseFld::MemoSizeN(int n)
{
    const TqdFieldDesc *f = Field(n);
    if (!f || !QdIsMemoType(f->type)) return 0;
    QDobjMemo *memo = MemoFile();
    if (!memo) return 0;
    return memo->MemoLength(memoBlock(n));
}

uint32_t QDO_dBaseFld::MemoSize(std::string_view name)
{
    return MemoSizeN(typedField(name, 'G').number);
}

bool QDO_dBaseFld::MemoLoadN(int n, void *buffer, uint32_t &size)
{
    const TqdFieldDesc *f = Field(n);
    if (!f || !QdIsMemoType(f->type)) return false;
    QDobjMemo *memo = MemoFile();
    if (!memo) {
        // A table without a memo file loads nothing and reports success with size 0.
        size = 0;
        return true;
    }
    memo->ReadMemo(buffer, memoBlock(n), size);
    return true;
}

void QDO_dBaseFld::MemoLoad(std::string_view name, void *buffer, uint32_t &size)
{
    MemoLoadN(typedField(name, 'G').number, buffer, size);
}

std::string QDO_dBaseFld::MemoGetN(int n)
{
    const TqdFieldDesc *f = Field(n);
    if (!f || !QdIsMemoType(f->type)) return {};
    QDobjMemo *memo = MemoFile();
    if (!memo) return {};
    return memo->ReadMemoBytes(memoBlock(n));
}

uint32_t QDO_dBaseFld::MemoSaveN(int n, const void *buffer, uint32_t &size)
{
    const TqdFieldDesc *f = Field(n);
    if (!f || !QdIsMemoType(f->type)) return 0;
    QDobjMemo *memo = MemoFile();
    if (!memo) return 0;
    const uint32_t old = memoBlock(n);
    uint32_t written = 0;
    // The memo file decides whether text is rewritten into its old blocks or always placed in new
    // ones.
    if (memo->RewritesInPlace()) {
        // dBase III and FoxPro: in place when the memo fits its blocks; the
        // old text is kept until the record is written, so that dropping
        // the record puts it back.
        if (size > 0) {
            // Only the first save since the last commit or rollback snapshots the original block
            // and bytes, so a rollback restores the value from before any change.
            auto it = m_pendingMemos.find(n);
            if (it == m_pendingMemos.end()) {
                PendingMemo p{old, old, old ? memo->ReadMemoBytes(old) : std::string(), false};
                it = m_pendingMemos.emplace(n, std::move(p)).first;
            }
            uint32_t block = old;
            written = memo->WriteMemo(buffer, block, size);
            it->second.current = written;
            // Marked overwritten only when the text landed in the original block, the one case
            // where rollback must restore the saved bytes.
            if (written != 0 && written == it->second.original) it->second.overwritten = true;
        }
    } else {
        // dBase IV: the old memo stays untouched until the record is
        // written; a memo written earlier for this same unwritten record is
        // not referenced by anything and goes back at once.
        auto it = m_pendingMemos.find(n);
        // The original block is recorded with no current block yet.
        if (it == m_pendingMemos.end())
            it = m_pendingMemos.emplace(n, PendingMemo{old, 0, {}, false}).first;
        if (size > 0) {
            uint32_t block = 0;
            written = memo->WriteMemo(buffer, block, size);
        }
        // A block written by an earlier save of this unwritten record is freed now. For example,
        // save → 50, then save → 60 frees 50; the original is freed only at commit.
        const uint32_t unreferenced = it->second.current;
        it->second.current = written;
        if (unreferenced != 0) memo->ReleaseBlocks(unreferenced);
    }
    // Points the record's field at the new block, or blanks it when nothing was written.
    MemoBlockPutN(n, written);
    return written;
}

void QDO_dBaseFld::MemoBlockPutN(int n, uint32_t block)
{
    const TqdFieldDesc *f = Field(n);
    if (!f) return;
    // Binary 0x30 fields store the number 0 instead of spaces.
    if (block == 0 && !(IsVersion30() && QdIsBinaryType(f->type)))
        FieldPutN(n, {});
    else
        FloatPutN(n, block);
}

uint32_t QDO_dBaseFld::MemoSave(std::string_view name, const void *buffer, uint32_t &size)
{
    return MemoSaveN(typedField(name, 'G').number, buffer, size);
}

void QDO_dBaseFld::commitMemos()
{
    auto pending = std::move(m_pendingMemos);
    // The log is emptied up front, so it is gone even if a release below throws; clear() gives the
    // moved-from map a known empty state. The memo file is opened only when there is something to
    // commit.
    m_pendingMemos.clear();
    QDobjMemo *memo = pending.empty() ? nullptr : MemoFile();
    // In-place mode defers no releases, so committing only discards the log.
    if (!memo || memo->RewritesInPlace()) return;
    for (const auto &[n, p] : pending) {
        // Skips fields that had no memo before, or whose text stayed in its original block.
        if (p.original == 0 || p.original == p.current) continue;
        try {
            memo->ReleaseBlocks(p.original);
        } catch (const std::exception &) {
            // The record is written; a run that cannot be released stays unused.
        }
    }
}

void QDO_dBaseFld::rollbackMemos()
{
    auto pending = std::move(m_pendingMemos);
    m_pendingMemos.clear();
    if (pending.empty()) return;
    QDobjMemo *memo = nullptr;
    try {
        // MemoFile can raise when the memo file is missing; that is swallowed so rollback from
        // Notify or the destructor never throws.
        memo = MemoFile();
    } catch (const std::exception &) {}
    if (!memo) return;
    for (const auto &[n, p] : pending) {
        try {
            if (memo->RewritesInPlace()) {
                // In-place mode restores bytes only where the original block was overwritten.
                if (p.overwritten) memo->RestoreMemo(p.original, p.originalBytes);
            } else if (p.current != 0 && p.current != p.original) {
                // The other mode frees the uncommitted new block; the original was never touched.
                memo->ReleaseBlocks(p.current);
            }
        } catch (const std::exception &) {
            // Dropping a record must not fail; unreferenced blocks that
            // cannot be released stay unused.
        }
    }
}

// ---- records

void QDO_dBaseFld::Delete()
{
    // Does nothing when the record is already deleted or there is no current record. Otherwise it
    // writes at once.
    if (IsDeleted() || RecNo() <= 0) return;
    RecordBuffer()[0] = '*';
    ChangeFlags()[0] = 1;
    SetRecordModified(true);
    WriteRecord(RecNo());
}

void QDO_dBaseFld::Recall()
{
    if (!IsDeleted() || RecNo() <= 0) return;
    // Same guards as Delete, reversed: only a deleted current record is written back as undeleted.
    RecordBuffer()[0] = ' ';
    ChangeFlags()[0] = 1;
    SetRecordModified(true);
    WriteRecord(RecNo());
}

void QDO_dBaseFld::BlankRecord()
{
    // Filling the whole record with spaces also clears the deletion byte at offset 0.
    std::memset(RecordBuffer(), ' ', static_cast<size_t>(RecordLength()));
    for (const TqdFieldDesc &f : Fields()) {
        // Numeric, float and 0x30 binary fields get a stored zero rather than spaces.
        const bool zeroed =
            f.type == 'F' || f.type == 'N' || (IsVersion30() && QdIsBinaryType(f.type));
        if (!zeroed) continue;
        try {
            FloatPutN(f.number, 0);
        } catch (const ECorvelError &) {
            // A field too narrow for its own zero stays blank.
        }
    }
    // Every flag is set, the deletion slot included, so the whole record counts as changed.
    std::fill(ChangeFlags().begin(), ChangeFlags().end(), 1);
    SetRecordModified(true);
    // Through this class's Notify, blanking also rolls back pending memos.
    Notify(NotifyBlanked, 0);
}

void QDO_dBaseFld::GoRecord(int code)
{
    QDO_dBaseDBF::GoRecord(code);
    // Flags are cleared after the base move so the newly read record starts with no field changed.
    std::fill(ChangeFlags().begin(), ChangeFlags().end(), 0);
}

void QDO_dBaseFld::Notify(int code, int argument)
{
    // Pending memos are committed once the record is on disk, and rolled back when the buffer is
    // about to be reread or blanked; the base Notify then runs in each case.
    if (code == NotifyAfterWrite)
        commitMemos();
    else if (code == NotifyBeforeRead || code == NotifyBlanked)
        rollbackMemos();
    QDO_dBaseDBF::Notify(code, argument);
}
