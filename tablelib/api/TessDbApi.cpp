// The flat C interface of the table engine: 76 functions over table handles
// and LastError. Each forwards to the table object; no failure leaves the
// library: it becomes the last error of the handle and of the thread, and
// the function returns its failure value.
#include "tablelib/api/TessDbError.h"
#include "tablelib/api/tessdb10.h"

#include "tablelib/core/CorvelErrors.h"
#include "tablelib/core/QdMessages.h"
#include "tablelib/core/QdText.h"
#include "tablelib/dbf/TqdDBFTable.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Each entry of the two lists becomes an extern "C" declaration with default visibility and
// noexcept, and the assembler name is taken from the list. This is why the identifier EOF_ is
// exported as EOF. The definitions below must match these signatures exactly.
#define TESSDB_DECLARE(id, symbol, result, args)                                                   \
    extern "C" __attribute__((visibility("default"))) result id args noexcept __asm__(symbol);
TESSDB10_FUNCTIONS(TESSDB_DECLARE)
TESSDB10_LAST_ERROR(TESSDB_DECLARE)
#undef TESSDB_DECLARE

namespace {

// Turns an opaque handle back into its table. The caller must pass a non-null handle that
// InitDBFTable returned and ReleaseDBFTable has not yet deleted, because nothing is checked here.
TqdDBFTable &T(TessHandle h)
{
    return *static_cast<TqdDBFTable *>(h);
}

using ApiError = TqdDBFTable::ApiError;

// The outcome of the calling thread's last call.
thread_local ApiError threadError;

// What a failing call returns: a null handle, false, 0 or an empty text.
template <typename R> R failureValue()
{
    // For text results the failure value is a pointer to a static empty string, not null, so a C
    // caller can read it without testing for null. For a void R neither branch returns anything.
    if constexpr (std::is_same_v<R, const char *>)
        return "";
    else if constexpr (!std::is_void_v<R>)
        return R{};
}

// A null slot is ignored, so run can pass the handle's slot even when there is none.
void keep(ApiError *slot, ETessDbError::Kind kind, const char *text) noexcept
{
    if (!slot) return;
    // The kind is stored plus one so that 0 stays free for "no error": Range (3) is stored as 4,
    // and TessDbRaiseLastError subtracts one again. It is written before the text, so the slot
    // reports the failure even if copying the text runs out of memory.
    slot->kind = static_cast<int>(kind) + 1;
    try {
        slot->text = text;
    } catch (const std::bad_alloc &) {
        // No memory for the text: the kind still tells the failure.
        slot->text.clear();
    }
}

// Runs f for an exported function. Every failure stays in the library: it
// becomes the last error of the thread and of the handle (when h is not
// null), and the function returns its failure value.
template <typename F> auto run(ApiError *handleError, F f) -> decltype(f())
{
    using R = decltype(f());
    // Both last errors are cleared before f runs, so a call that succeeds leaves "no error" on the
    // thread and on the handle.
    threadError.kind = 0;
    threadError.text.clear();
    if (handleError) {
        handleError->kind = 0;
        handleError->text.clear();
    }
    ETessDbError::Kind kind = ETessDbError::Other;
    std::string text;
    try {
        // On success f's value is returned at once and nothing is recorded.
        return f();
    } catch (const ECorvelEncryption &e) {
        kind = ETessDbError::Encryption;
        text = e.what();
    } catch (const ECorvelExpression &e) {
        kind = ETessDbError::Expression;
        text = e.what();
    } catch (const ECorvelError &e) {
        kind = ETessDbError::General;
        text = e.what();
    } catch (const EqdConvertError &e) {
        kind = ETessDbError::Conversion;
        text = e.what();
    } catch (const std::out_of_range &e) {
        kind = ETessDbError::Range;
        text = e.what();
    } catch (const std::bad_alloc &) {
        // The text stays empty, since building a message could itself fail for lack of memory.
        kind = ETessDbError::Other;
    } catch (const std::exception &e) {
        kind = ETessDbError::Other;
        // Copying what() allocates. The inner catch keeps that failure from leaving a noexcept
        // function, which would terminate the program.
        try {
            text = e.what();
        } catch (const std::bad_alloc &) {
            // The kind alone is kept.
        }
    } catch (...) {
        // Whatever else was thrown still must not reach a C caller.
        kind = ETessDbError::Other;
    }
    // The message was copied into text inside the handler, so it is still readable here after the
    // exception object is gone. The thread and the handle get the same kind and text.
    keep(&threadError, kind, text.c_str());
    keep(handleError, kind, text.c_str());
    return failureValue<R>();
}

// Calls on a handle; a null handle fails as a handle without a table.
template <typename F> auto guarded(TessHandle h, F f) -> decltype(f())
{
    // A null handle has no slot, so NoTable goes only to the thread's last error. Throwing inside
    // run sends it through the same catch chain as any failure, and the decltype(f()) return gives
    // the right failure value, for example an empty text for a text function.
    if (!h) return run(nullptr, [&]() -> decltype(f()) { throw ECorvelError(qdmsg::NoTable); });
    // The handle's own slot lives inside the table object, so run clears and fills it along with
    // the thread's.
    return run(&T(h).LastApiError(), f);
}

// Calls without a handle.
template <typename F> auto guardedNoHandle(F f) -> decltype(f())
{
    // Used where no table exists yet (InitDBFTable, CreateDBF) or where the table is being
    // destroyed (ReleaseDBFTable), so only the thread's last error changes.
    return run(nullptr, f);
}

// A null pointer becomes an empty view, following the rule that null is an empty text. The view
// borrows the caller's bytes for the length of the call.
std::string_view S(const char *text)
{
    return text ? std::string_view(text) : std::string_view();
}
// Like S, but makes an owning copy for parameters that are passed on as std::string.
std::string Str(const char *text)
{
    return text ? std::string(text) : std::string();
}
TessBool B(bool b)
{
    return b ? 1 : 0;
}

// The text is copied into the handle's buffer, which keeps its capacity
// from call to call.
const char *textResult(TqdDBFTable &t, std::string_view text)
{
    // The returned pointer is valid only until the next call that writes this handle's text
    // result, so two text calls in a row overwrite the first answer.
    t.TextResult().assign(text);
    return t.TextResult().c_str();
}

uint32_t sizeIn(const int32_t *size)
{
    // A null or non-positive size reads as 0 (-5 gives 0), so a negative count never becomes a
    // huge unsigned one.
    return size && *size > 0 ? static_cast<uint32_t>(*size) : 0;
}

// Returns the number of the first field whose name has the same length and compares equal under
// QdCompareTextNoCase, or 0 when none matches. The length test rejects most names before the
// comparison runs.
int32_t fieldNoExact(TqdDBFTable &t, std::string_view name)
{
    // ASCII letters compare without case; CP949 trail bytes (which can be
    // letters) compare exactly.
    const TqdDBFObject &table = t.Assigned();
    for (const TqdFieldDesc &f : table.Fields())
        if (f.name.size() == name.size() && QdCompareTextNoCase(f.name, name) == 0) return f.number;
    return 0;
}

// Items of a field list joined by backslashes; the text after the last
// backslash counts only when it is not empty.
std::vector<std::string> splitFieldList(std::string_view list)
{
    // Worked example: "A\B\" gives {"A","B"}. "A\\B" gives {"A","","B"}, because an empty item
    // between two backslashes is kept. An empty list gives no items.
    std::vector<std::string> items;
    size_t start = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] != '\\') continue;
        items.emplace_back(list.substr(start, i - start));
        start = i + 1;
    }
    if (start < list.size()) items.emplace_back(list.substr(start));
    return items;
}

}  // namespace

TessHandle InitDBFTable(const char *FileName, const char *Password, TessBool ReadWrite,
                        TessBool Shared) noexcept
{
    return guardedNoHandle([&]() -> TessHandle {
        // The caller owns the table through the returned handle and frees it with ReleaseDBFTable.
        // If the constructor throws, the handle is null. Shared comes before ReadWrite in the
        // constructor call, the reverse of the exported parameters.
        return new TqdDBFTable(Str(FileName), Shared != 0, ReadWrite != 0, Str(Password));
    });
}

int32_t CreateDBF(const char *FileName, const char *Password, uint8_t TableType,
                  const char *FieldList) noexcept
{
    return guardedNoHandle([&]() -> int32_t {
        // A false answer and a failure both give 0; only LastError tells them apart.
        return TqdDBFTable::CreateDBF(Str(FileName), Str(Password), TableType,
                                      splitFieldList(S(FieldList)))
                   ? 1
                   : 0;
    });
}

void ReleaseDBFTable(TessHandle h) noexcept
{
    // After this the handle must not be used again, including with LastError, because its error
    // slot is freed along with it.
    guardedNoHandle([&] { delete static_cast<TqdDBFTable *>(h); });
}

TessBool GetActive(TessHandle h) noexcept
{
    return guarded(h, [&] { return B(T(h).GetActive()); });
}
void SetActive(TessHandle h, TessBool Active) noexcept
{
    guarded(h, [&] { T(h).SetActive(Active != 0); });
}
int32_t GetRecNo(TessHandle h) noexcept
{
    return guarded(h, [&] { return T(h).GetRecNo(); });
}
void SetRecNo(TessHandle h, int32_t RecNo) noexcept
{
    guarded(h, [&] { T(h).SetRecNo(RecNo); });
}
void Append(TessHandle h) noexcept
{
    guarded(h, [&] { T(h).Append(); });
}
TessBool BOF(TessHandle h) noexcept
{
    return guarded(h, [&] { return B(T(h).BOF()); });
}
TessBool EOF_(TessHandle h) noexcept
{
    return guarded(h, [&] { return B(T(h).EOF_()); });
}

int32_t DateGet(TessHandle h, const char *Name) noexcept
{
    // Reads go through Assigned(), and most writes below go through Editing().
    return guarded(h, [&] { return T(h).Assigned().DateGet(S(Name)); });
}
int32_t DateGetN(TessHandle h, int32_t FieldNo) noexcept
{
    return guarded(h, [&] { return T(h).Assigned().DateGetN(FieldNo); });
}
TessBool Deleted(TessHandle h) noexcept
{
    return guarded(h, [&] { return B(T(h).Deleted()); });
}

const char *Field(TessHandle h, int32_t FieldNo) noexcept
{
    // Field names, like every text result, are copied into the handle's buffer, so the pointer
    // handed out does not depend on how long the engine keeps its own value.
    return guarded(h, [&] { return textResult(T(h), T(h).Assigned().FieldName(FieldNo)); });
}

int32_t FieldCount(TessHandle h) noexcept
{
    return guarded(h, [&] { return T(h).Assigned().FieldCount(); });
}
int32_t FieldDec(TessHandle h, int32_t FieldNo) noexcept
{
    return guarded(h, [&] { return T(h).Assigned().FieldDec(FieldNo); });
}

const char *FieldGet(TessHandle h, const char *Name) noexcept
{
    return guarded(h, [&] { return textResult(T(h), T(h).Assigned().FieldGet(S(Name))); });
}

const char *FieldGetN(TessHandle h, int32_t FieldNo) noexcept
{
    return guarded(h, [&] { return textResult(T(h), T(h).Assigned().FieldView(FieldNo)); });
}

int32_t FieldLen(TessHandle h, int32_t FieldNo) noexcept
{
    return guarded(h, [&] { return T(h).Assigned().FieldLen(FieldNo); });
}
int32_t FieldNo(TessHandle h, const char *Name) noexcept
{
    // Unlike the other name lookups, which pass the name to the engine, this one scans the field
    // list here. A result of 0 means no field has that name.
    return guarded(h, [&] { return fieldNoExact(T(h), S(Name)); });
}

uint8_t FieldType(TessHandle h, int32_t FieldNo) noexcept
{
    // The engine's field type is narrowed to one byte for the C result.
    return guarded(h, [&] { return static_cast<uint8_t>(T(h).Assigned().FieldType(FieldNo)); });
}

TessBool Find(TessHandle h, const char *Key, TessBool Exact, TessBool Near) noexcept
{
    return guarded(h, [&] { return B(T(h).Find(S(Key), Exact != 0, Near != 0)); });
}

double FloatGet(TessHandle h, const char *Name) noexcept
{
    return guarded(h, [&] { return T(h).Assigned().FloatGet(S(Name)); });
}
double FloatGetN(TessHandle h, int32_t FieldNo) noexcept
{
    return guarded(h, [&] { return T(h).Assigned().FloatGetN(FieldNo); });
}
int32_t IndexCount(TessHandle h) noexcept
{
    return guarded(h, [&] { return T(h).IndexCount(); });
}
TessBool IndexAscending(TessHandle h, int32_t TagNo) noexcept
{
    return guarded(h, [&] { return B(T(h).IndexAscending(TagNo)); });
}

int32_t Index(TessHandle h, const char *FileNames, const char *TagName) noexcept
{
    // 0 means every file opened: a failure answers non-zero.
    bool returned = false;
    // On failure guarded yields 0, which would read as success. An exception from T(h).Index
    // leaves returned false, and 1 is answered instead.
    const int32_t result = guarded(h, [&] {
        const int32_t r = T(h).Index(S(FileNames), S(TagName));
        returned = true;
        return r;
    });
    // A null handle also arrives here with returned false, so it answers 1.
    return returned ? result : 1;
}

const char *IndexCurrent(TessHandle h) noexcept
{
    return guarded(h, [&] { return textResult(T(h), T(h).IndexCurrent()); });
}
TessBool IndexUnique(TessHandle h, int32_t TagNo) noexcept
{
    return guarded(h, [&] { return B(T(h).IndexUnique(TagNo)); });
}

const char *IndexExpression(TessHandle h, int32_t TagNo) noexcept
{
    return guarded(h, [&] { return textResult(T(h), T(h).IndexExpression(TagNo)); });
}

const char *IndexTagName(TessHandle h, int32_t TagNo) noexcept
{
    return guarded(h, [&] { return textResult(T(h), T(h).IndexTagName(TagNo)); });
}

const char *IndexFilter(TessHandle h, int32_t TagNo) noexcept
{
    return guarded(h, [&] { return textResult(T(h), T(h).IndexFilter(TagNo)); });
}

int32_t IntegerGet(TessHandle h, const char *Name) noexcept
{
    return guarded(h, [&] {
        // The result type has 32 bits: a value that does not fit is an
        // error, never its low bits.
        const int64_t v = T(h).IntegerGet(S(Name));
        // The check runs inside the lambda, so a value such as 3000000000 throws out_of_range, is
        // recorded as a Range error, and the call returns 0. IntegerGetN returns int64_t and needs
        // no such check.
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            throw std::out_of_range("Range check error");
        return static_cast<int32_t>(v);
    });
}

int64_t IntegerGetN(TessHandle h, int32_t FieldNo) noexcept
{
    return guarded(h, [&] { return T(h).IntegerGetN(FieldNo); });
}
TessBool LogicGet(TessHandle h, const char *Name) noexcept
{
    return guarded(h, [&] { return B(T(h).Assigned().LogicGet(S(Name))); });
}
TessBool LogicGetN(TessHandle h, int32_t FieldNo) noexcept
{
    return guarded(h, [&] { return B(T(h).Assigned().LogicGetN(FieldNo)); });
}

int32_t MemoSave(TessHandle h, const char *Name, const void *Buffer, int32_t *Size) noexcept
{
    return guarded(h, [&] {
        // Size works both ways: on entry it is the byte count of Buffer (non-positive counts as
        // 0), and on success it receives the size the engine wrote back. On failure *Size is left
        // as the caller set it. The engine's uint32_t result is cast to int32_t.
        uint32_t size = sizeIn(Size);
        const uint32_t block = T(h).MemoSave(S(Name), Buffer, size);
        if (Size) *Size = static_cast<int32_t>(size);
        return static_cast<int32_t>(block);
    });
}

int32_t MemoSaveN(TessHandle h, int32_t FieldNo, const void *Buffer, int32_t *Size) noexcept
{
    return guarded(h, [&] {
        uint32_t size = sizeIn(Size);
        const uint32_t block = T(h).MemoSaveN(FieldNo, Buffer, size);
        if (Size) *Size = static_cast<int32_t>(size);
        return static_cast<int32_t>(block);
    });
}

int32_t MemoSize(TessHandle h, const char *Name) noexcept
{
    // The size is cast to int32_t for the C result.
    return guarded(h, [&] { return static_cast<int32_t>(T(h).Assigned().MemoSize(S(Name))); });
}

int32_t MemoSizeN(TessHandle h, int32_t FieldNo) noexcept
{
    return guarded(h, [&] { return static_cast<int32_t>(T(h).Assigned().MemoSizeN(FieldNo)); });
}

int32_t RecordCount(TessHandle h) noexcept
{
    return guarded(h, [&] { return T(h).RecordCount(); });
}

const char *StringGet(TessHandle h, const char *Name) noexcept
{
    return guarded(h, [&] { return textResult(T(h), T(h).Assigned().StringGet(S(Name))); });
}

const char *StringGetN(TessHandle h, int32_t FieldNo) noexcept
{
    return guarded(h, [&] {
        // Character, numeric and logical fields go straight from the record
        // to the result buffer, without a string of their own.
        auto &table = T(h).Assigned();
        // StringViewN reports whether it could give a view into the record; if not, StringGetN
        // builds the text. Either way the result is copied into the handle's buffer.
        if (std::string_view quick; table.StringViewN(FieldNo, quick))
            return textResult(T(h), quick);
        return textResult(T(h), table.StringGetN(FieldNo));
    });
}

void CopyStructure(TessHandle h, const char *FileName, const char *Password) noexcept
{
    guarded(h, [&] { T(h).CopyStructure(Str(FileName), Str(Password)); });
}

void CopyTo(TessHandle h, const char *FileName, const char *Password) noexcept
{
    guarded(h, [&] { T(h).CopyTo(Str(FileName), Str(Password)); });
}

void DatePut(TessHandle h, const char *Name, int32_t Julian) noexcept
{
    guarded(h, [&] { T(h).Editing().DatePut(S(Name), Julian); });
}

TessBool DatePutN(TessHandle h, int32_t FieldNo, int32_t Julian) noexcept
{
    // DatePutN, FloatPutN, IntegerPutN and LogicPutN return the engine's bool as 1 or 0. The named
    // puts, FieldPutN and StringPutN return nothing, so their failures show only through
    // LastError.
    return guarded(h, [&] { return B(T(h).Editing().DatePutN(FieldNo, Julian)); });
}

void Delete(TessHandle h) noexcept
{
    guarded(h, [&] { T(h).Delete(); });
}
void Edit(TessHandle h) noexcept
{
    guarded(h, [&] { T(h).Edit(); });
}

void FieldPut(TessHandle h, const char *Name, const char *Text) noexcept
{
    guarded(h, [&] { T(h).Editing().FieldPut(S(Name), S(Text)); });
}

void FieldPutN(TessHandle h, int32_t FieldNo, const char *Text) noexcept
{
    guarded(h, [&] { T(h).Editing().FieldPutN(FieldNo, S(Text)); });
}

void First(TessHandle h) noexcept
{
    guarded(h, [&] { T(h).First(); });
}
void FloatPut(TessHandle h, const char *Name, double Value) noexcept
{
    guarded(h, [&] { T(h).Editing().FloatPut(S(Name), Value); });
}

TessBool FloatPutN(TessHandle h, int32_t FieldNo, double Value) noexcept
{
    return guarded(h, [&] { return B(T(h).Editing().FloatPutN(FieldNo, Value)); });
}

void FlushDBF(TessHandle h) noexcept
{
    guarded(h, [&] { T(h).FlushDBF(); });
}
void Go(TessHandle h, int32_t RecNo) noexcept
{
    guarded(h, [&] { T(h).Go(RecNo); });
}

void IndexOn(TessHandle h, const char *IndexFile, const char *TagName, const char *KeyExpr,
             const char *ForExpr, uint8_t Unique, uint8_t SortOrder) noexcept
{
    guarded(h, [&] {
        // Unique and SortOrder are passed on unchanged, unlike the TessBool flags of other calls,
        // which become bool through != 0. The four texts are copied into std::string.
        T(h).IndexOn(Str(IndexFile), Str(TagName), Str(KeyExpr), Str(ForExpr), Unique, SortOrder);
    });
}

void IntegerPut(TessHandle h, const char *Name, int32_t Value) noexcept
{
    guarded(h, [&] { T(h).IntegerPut(S(Name), Value); });
}

TessBool IntegerPutN(TessHandle h, int32_t FieldNo, int32_t Value) noexcept
{
    return guarded(h, [&] { return B(T(h).IntegerPutN(FieldNo, Value)); });
}

void Last(TessHandle h) noexcept
{
    guarded(h, [&] { T(h).Last(); });
}
void LogicPut(TessHandle h, const char *Name, TessBool Value) noexcept
{
    // Any non-zero byte counts as true.
    guarded(h, [&] { T(h).Editing().LogicPut(S(Name), Value != 0); });
}

TessBool LogicPutN(TessHandle h, int32_t FieldNo, TessBool Value) noexcept
{
    return guarded(h, [&] { return B(T(h).Editing().LogicPutN(FieldNo, Value != 0)); });
}

void MemoLoad(TessHandle h, const char *Name, void *Buffer, int32_t *Size) noexcept
{
    guarded(h, [&] {
        // On entry *Size is the capacity of Buffer. MemoLoad writes it back whenever no exception
        // is thrown.
        uint32_t size = sizeIn(Size);
        T(h).Assigned().MemoLoad(S(Name), Buffer, size);
        if (Size) *Size = static_cast<int32_t>(size);
    });
}

TessBool MemoLoadN(TessHandle h, int32_t FieldNo, void *Buffer, int32_t *Size) noexcept
{
    return guarded(h, [&] {
        uint32_t size = sizeIn(Size);
        const bool ok = T(h).Assigned().MemoLoadN(FieldNo, Buffer, size);
        // *Size is written only when the engine reports success; a false result leaves it
        // unchanged.
        if (ok && Size) *Size = static_cast<int32_t>(size);
        return B(ok);
    });
}

void Next(TessHandle h) noexcept
{
    guarded(h, [&] { T(h).Next(); });
}
void Pack(TessHandle h) noexcept
{
    guarded(h, [&] { T(h).Pack(); });
}
void Post(TessHandle h) noexcept
{
    guarded(h, [&] { T(h).Post(); });
}
void Prior(TessHandle h) noexcept
{
    guarded(h, [&] { T(h).Prior(); });
}
void Recall(TessHandle h) noexcept
{
    guarded(h, [&] { T(h).Recall(); });
}
void Refresh(TessHandle h) noexcept
{
    guarded(h, [&] { T(h).Refresh(); });
}
void Reindex(TessHandle h) noexcept
{
    guarded(h, [&] { T(h).Reindex(); });
}
void SetTagTo(TessHandle h, const char *TagName) noexcept
{
    guarded(h, [&] { T(h).SetTagTo(S(TagName)); });
}
void SetUseDeleted(TessHandle h, TessBool UseDeleted) noexcept
{
    guarded(h, [&] { T(h).SetUseDeleted(UseDeleted != 0); });
}

void StringPut(TessHandle h, const char *Name, const char *Text) noexcept
{
    guarded(h, [&] { T(h).Editing().StringPut(S(Name), S(Text)); });
}

void StringPutN(TessHandle h, int32_t FieldNo, const char *Text) noexcept
{
    guarded(h, [&] { T(h).Editing().StringPutN(FieldNo, S(Text)); });
}

void Zap(TessHandle h) noexcept
{
    guarded(h, [&] { T(h).Zap(); });
}

int32_t LastError(TessHandle h, const char **Text) noexcept
{
    // Not wrapped in run and never clears anything, so both last errors stay as they were. A
    // non-null h must still be a live handle. The text pointer refers into the slot and stays
    // valid until the next call that resets that slot.
    const ApiError &error = h ? T(h).LastApiError() : threadError;
    if (Text) *Text = error.text.c_str();
    return error.kind;
}
