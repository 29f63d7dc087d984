/*
 * Sorts fixed-layout byte records by typed keys. Each TVySortField holds its type, offset, size
 * and direction, and reads and writes its slot through the owning list's GetFieldData and
 * SetFieldData. Those calls act on the record selected by CurrentRecno, so every comparison first
 * moves CurrentRecno. AddField places the keys one after another behind a 4-byte source record
 * number. Sort orders all records by the first key, then sorts each run of records whose earlier
 * keys agree by the next key. TVyMemSortList keeps the records as byte vectors numbered from 1.
 */
#include "framework/model/core/VySortList.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

#include "framework/model/core/VyCodec.h"

namespace {

[[noreturn]] void InvalidValue(const char *what, const QString &s)
{
    throw EVyError(std::string("Invalid ") + what + " value " + s.toStdString());
}

// When no record is current, GetData leaves v untouched, so the result is zero.
template <typename T> T ReadSlot(const TVySortField &f)
{
    T v{};
    f.GetData(&v);
    return v;
}

}  // namespace

// --- TVySortField -----------------------------------------------------------

TVySortList &TVySortField::List() const
{
    return *Fields->List;
}

bool TVySortField::GetData(void *buffer) const
{
    return List().GetFieldData(*this, buffer);
}

void TVySortField::SetData(const void *buffer)
{
    List().SetFieldData(*this, buffer);
}

TVySortField::Value TVySortField::Current() const
{
    // Copies the current record's key out, so it can serve as a pivot after CurrentRecno moves and
    // records are exchanged.
    Value v;
    switch (FieldType) {
    case sftString: v.Text = static_cast<const TVySortStringField *>(this)->GetAsBytes(); break;
    case sftFloat: v.Float = GetAsFloat(); break;
    case sftInteger: v.Integer = GetAsInteger(); break;
    default: v.Boolean = GetAsBoolean(); break;
    }
    return v;
}

int TVySortField::Compare(const Value &pivot) const
{
    const Value v = Current();
    int c = 0;
    switch (FieldType) {
    case sftString: {
        // By character codes: the bytes as unsigned values.
        const int n = std::memcmp(v.Text.constData(), pivot.Text.constData(),
                                  size_t(std::min(v.Text.size(), pivot.Text.size())));
        // When the common prefix is equal, the shorter string sorts first: "AB" before "ABC".
        c = n != 0 ? n
                   : (v.Text.size() < pivot.Text.size() ? -1 : v.Text.size() > pivot.Text.size());
        break;
    }
    // NaN is neither less nor greater, so it compares as equal to any pivot.
    case sftFloat: c = v.Float < pivot.Float ? -1 : (v.Float > pivot.Float ? 1 : 0); break;
    case sftInteger:
        c = v.Integer < pivot.Integer ? -1 : (v.Integer > pivot.Integer ? 1 : 0);
        break;
    // false sorts before true.
    default: c = int(v.Boolean) - int(pivot.Boolean); break;
    }
    // Clamped first because memcmp may return any magnitude; descending keys then still yield -1,
    // 0 or 1.
    c = c < 0 ? -1 : (c > 0 ? 1 : 0);
    return Descending ? -c : c;
}

// --- string key ------------------------------------------------------------

QByteArray TVySortStringField::GetAsBytes() const
{
    // Reads the raw slot of at least one byte and cuts it at the first zero byte. When no record
    // is current, the result is an empty array.
    QByteArray slot(std::max(DataSize, 1), '\0');
    if (!GetData(slot.data())) return {};
    return QByteArray(slot.constData(), qsizetype(std::strlen(slot.constData())));
}

QString TVySortStringField::GetAsString() const
{
    return Cp949ToString(GetAsBytes());
}

void TVySortStringField::SetAsString(const QString &s)
{
    // One byte is kept for the terminator: a key of length L has DataSize L + 1 and holds at most
    // L bytes.
    const qsizetype limit = std::max(DataSize - 1, 0);
    QByteArray bytes = StringToCp949(s);
    // Stop at an embedded terminator; do not split a double-byte character.
    if (const qsizetype z = bytes.indexOf('\0'); z >= 0) bytes.truncate(z);
    qsizetype n = 0;
    while (n < bytes.size()) {
        // A lead byte takes its following byte with it. With a limit of 2, "A" followed by a
        // double-byte character stores only "A", not half of the character.
        const qsizetype step = IsCp949LeadByte(uint8_t(bytes[n])) && n + 1 < bytes.size() ? 2 : 1;
        if (n + step > limit) break;
        n += step;
    }
    // Zero-filled, so the bytes after the text, and the terminator, are always zero.
    QByteArray slot(std::max(DataSize, 1), '\0');
    std::memcpy(slot.data(), bytes.constData(), size_t(n));
    SetData(slot.constData());
}

// --- float key -------------------------------------------------------------

double TVySortFloatField::GetAsFloat() const
{
    return ReadSlot<double>(*this);
}

void TVySortFloatField::SetAsFloat(double v)
{
    SetData(&v);
}

QString TVySortFloatField::GetAsString() const
{
    double v = 0;
    if (!GetData(&v)) return {};
    char buf[32];
    // Without a format argument, to_chars writes the shortest text that reads back to the same
    // double, so 0.1 gives "0.1".
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, int(r.ptr - buf));
}

void TVySortFloatField::SetAsString(const QString &s)
{
    // A leading '+' is skipped because from_chars rejects it. Blank text stores 0.
    const QByteArray text = s.trimmed().toLatin1();
    double v = 0;
    if (!text.isEmpty()) {
        const char *end = text.constData() + text.size();
        const char *begin = text.constData() + (text.startsWith('+') ? 1 : 0);
        const auto r = std::from_chars(begin, end, v);
        // Text left over after the number fails, so "1.5x" raises.
        if (r.ec != std::errc() || r.ptr != end || s.trimmed().size() != text.size())
            InvalidValue("floating point", s);
    }
    SetAsFloat(v);
}

// --- integer key -----------------------------------------------------------

int32_t TVySortIntegerField::GetAsInteger() const
{
    return ReadSlot<int32_t>(*this);
}

void TVySortIntegerField::SetAsInteger(int32_t v)
{
    SetData(&v);
}

QString TVySortIntegerField::GetAsString() const
{
    int32_t v = 0;
    if (!GetData(&v)) return {};
    return QString::number(v);
}

void TVySortIntegerField::SetAsString(const QString &s)
{
    const QByteArray text = s.trimmed().toLatin1();
    const char *end = text.constData() + text.size();
    const char *begin = text.constData() + (text.startsWith('+') ? 1 : 0);
    int32_t v = 0;
    const auto r = std::from_chars(begin, end, v);
    // Unlike the float parser, empty text fails here. Values outside the 32-bit range fail with
    // result_out_of_range.
    if (text.isEmpty() || r.ec != std::errc() || r.ptr != end) InvalidValue("integer", s);
    SetAsInteger(v);
}

// --- boolean key -----------------------------------------------------------

bool TVySortBooleanField::GetAsBoolean() const
{
    // Booleans take a 2-byte slot, and any nonzero value reads as true.
    return ReadSlot<int16_t>(*this) != 0;
}

void TVySortBooleanField::SetAsBoolean(bool v)
{
    const int16_t slot = v ? 1 : 0;
    SetData(&slot);
}

QString TVySortBooleanField::GetAsString() const
{
    int16_t v = 0;
    if (!GetData(&v)) return {};
    return v ? QStringLiteral("T") : QStringLiteral("F");
}

void TVySortBooleanField::SetAsString(const QString &s)
{
    // Accepts any prefix of the word in any case, so "t", "Tr" and "TRUE" are true. Empty text is
    // false, and "yes" raises.
    auto begins = [&](QLatin1StringView word) {
        return s.size() <= word.size() && word.startsWith(s, Qt::CaseInsensitive);
    };
    if (s.isEmpty() || begins(QLatin1StringView("False")))
        SetAsBoolean(false);
    else if (begins(QLatin1StringView("True")))
        SetAsBoolean(true);
    else
        InvalidValue("boolean", s);
}

// --- TVySortFields ---------------------------------------------------------

TVySortField &TVySortFields::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EVyListError("List index out of bounds (" + std::to_string(index) + ")");
    return *items_[size_t(index)];
}

TVySortField &TVySortFields::Add(uint8_t fieldType)
{
    std::unique_ptr<TVySortField> f;
    switch (fieldType) {
    case sftString: f = std::make_unique<TVySortStringField>(this); break;
    case sftFloat: f = std::make_unique<TVySortFloatField>(this); break;
    case sftInteger: f = std::make_unique<TVySortIntegerField>(this); break;
    case sftBoolean: f = std::make_unique<TVySortBooleanField>(this); break;
    // Raises before anything is added, so AddField leaves RecordSize unchanged.
    default: throw EVyError("Invalid sort field type " + std::to_string(fieldType));
    }
    f->FieldType = fieldType;
    items_.push_back(std::move(f));
    return *items_.back();
}

// --- TVySortList -----------------------------------------------------------

TVySortList::TVySortList() : fields_(std::make_unique<TVySortFields>(this)) {}

TVySortList::~TVySortList() = default;

void TVySortList::ResetFields()
{
    fields_->Clear();
    // Bytes 0 to 3 of each record hold the source record number, so the first key starts at offset
    // 4.
    RecordSize = 4;
    CurrentRecno = -1;
}

TVySortField &TVySortList::AddField(uint8_t fieldType, int32_t length, bool descending)
{
    int64_t size = 0;
    switch (fieldType) {
    // A string of length 10 takes 11 bytes. Keys of string 10, then float, then integer sit at
    // offsets 4, 15 and 23, with RecordSize 27.
    case sftString: size = int64_t(std::max(length, 0)) + 1; break;
    case sftFloat: size = 8; break;
    case sftInteger: size = 4; break;
    case sftBoolean: size = 2; break;
    default: break;  // Add raises
    }
    // Summed in 64 bits, so an oversized record raises instead of wrapping.
    if (int64_t(RecordSize) + size > std::numeric_limits<int32_t>::max())
        throw EVyError("Sort record too large");
    TVySortField &f = fields_->Add(fieldType);
    f.DataSize = int32_t(size);
    f.Descending = descending;
    // Existing records are not resized here; Current zero-extends them when the new key is first
    // accessed.
    f.Offset = RecordSize;
    RecordSize += int32_t(size);
    return f;
}

void TVySortList::SetRecno(int32_t n)
{
    // Record numbers run from 1 to RecordCount().
    if (n < 1 || n > RecordCount()) throw EVyError(SRecnoOutOfRange);
    CurrentRecno = n;
}

int TVySortList::CompareAt(int32_t recno, const TVySortField &key, const TVySortField::Value &pivot)
{
    // Selects the record first, since the key always reads the current record.
    SetRecno(recno);
    return key.Compare(pivot);
}

void TVySortList::QuickSort(int32_t l, int32_t r, const TVySortField &key)
{
    while (l < r) {
        // The middle record becomes current only to copy its key. Exchange may later move that
        // record, but the copied pivot stays fixed.
        SetRecno(l + (r - l) / 2);
        const TVySortField::Value pivot = key.Current();
        int32_t i = l, j = r;
        do {
            while (CompareAt(i, key, pivot) < 0) ++i;
            while (CompareAt(j, key, pivot) > 0) --j;
            if (i <= j) {
                Exchange(i, j);
                ++i;
                --j;
            }
        } while (i <= j);
        // Recurses into the left part and loops on the right.
        if (l < j) QuickSort(l, j, key);
        l = i;
    }
}

void TVySortList::Sort()
{
    const int32_t count = RecordCount();
    if (fields_->Count() == 0 || count == 0) return;
    // The first pass orders all records by the first key.
    QuickSort(1, count, fields_->Items(0));
    for (int k = 1; k < fields_->Count(); ++k) {
        const TVySortField &key = fields_->Items(k);
        QString previous;
        int32_t runStart = 1;
        for (int32_t n = 1; n <= count; ++n) {
            SetRecno(n);
            QString joined;
            // Records stay in one run while the text forms of keys 0 to k-1, joined together, stay
            // equal.
            for (int j = 0; j < k; ++j) joined += fields_->Items(j).GetAsString();
            if (n > 1 && joined != previous) {
                // A run that just ended with two or more records is sorted by key k alone.
                if (n - 1 > runStart) QuickSort(runStart, n - 1, key);
                runStart = n;
            }
            previous = joined;
        }
        // The final run has no following record to close it, so it is sorted here.
        if (count > runStart) QuickSort(runStart, count, key);
    }
}

// --- TVyMemSortList --------------------------------------------------------

TVyMemSortList::~TVyMemSortList()
{
    Clear();
}

std::vector<uint8_t> *TVyMemSortList::Current(const TVySortField *field)
{
    // With no current record this returns null: reads then report false and writes do nothing.
    if (CurrentRecno < 1 || CurrentRecno > RecordCount()) return nullptr;
    std::vector<uint8_t> &record = records_[size_t(CurrentRecno - 1)];
    // A key added after records were appended finds its slot zero-filled.
    if (field && record.size() < size_t(field->Offset) + size_t(field->DataSize))
        record.resize(size_t(field->Offset) + size_t(field->DataSize), 0);
    return &record;
}

uint8_t *TVyMemSortList::GetRecordBuffer()
{
    std::vector<uint8_t> *r = Current(nullptr);
    return r ? r->data() : nullptr;
}

bool TVyMemSortList::GetFieldData(const TVySortField &field, void *buffer)
{
    std::vector<uint8_t> *r = Current(&field);
    if (!r) return false;
    // A null buffer only tests whether a record is current.
    if (buffer) std::memcpy(buffer, r->data() + field.Offset, size_t(field.DataSize));
    return true;
}

void TVyMemSortList::SetFieldData(const TVySortField &field, const void *buffer)
{
    std::vector<uint8_t> *r = Current(&field);
    if (r && buffer) std::memcpy(r->data() + field.Offset, buffer, size_t(field.DataSize));
}

void TVyMemSortList::SetSourceRecno(int32_t recno)
{
    // Fills the reserved first 4 bytes of the current record.
    if (std::vector<uint8_t> *r = Current(nullptr)) std::memcpy(r->data(), &recno, 4);
}

int32_t TVyMemSortList::GetSourceRecno()
{
    int32_t v = 0;
    if (std::vector<uint8_t> *r = Current(nullptr)) std::memcpy(&v, r->data(), 4);
    return v;
}

int32_t TVyMemSortList::Append()
{
    // The new record is RecordSize zero bytes and becomes the current record.
    records_.emplace_back(size_t(RecordSize), uint8_t(0));
    CurrentRecno = RecordCount();
    return CurrentRecno;
}

void TVyMemSortList::Exchange(int32_t a, int32_t b)
{
    if (a < 1 || b < 1 || a > RecordCount() || b > RecordCount()) throw EVyError(SRecnoOutOfRange);
    // Swaps the vectors themselves, not their bytes.
    std::swap(records_[size_t(a - 1)], records_[size_t(b - 1)]);
}

void TVyMemSortList::Clear()
{
    records_.clear();
    // Also drops every key, so keys must be added again before the next Append.
    ResetFields();
}
