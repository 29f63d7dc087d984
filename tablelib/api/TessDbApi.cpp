// The flat C interface of the table engine: 76 functions over table handles.
// Each forwards to the table object; every engine failure leaves the
// library as ETessDbError carrying the engine's message text.
#include "tablelib/api/TessDbError.h"
#include "tablelib/api/tessdb10.h"

#include "tablelib/core/CorvelErrors.h"
#include "tablelib/dbf/TqdDBFTable.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <strings.h>
#include <vector>

#define TESSDB_DECLARE(id, symbol, result, args)                                                   \
    extern "C" __attribute__((visibility("default"))) result id args __asm__(symbol);
TESSDB10_FUNCTIONS(TESSDB_DECLARE)
#undef TESSDB_DECLARE

namespace {

template <typename F> auto guarded(F f) -> decltype(f())
{
    try {
        return f();
    } catch (const ECorvelEncryption &e) {
        throw ETessDbError(ETessDbError::Encryption, e.what());
    } catch (const ECorvelExpression &e) {
        throw ETessDbError(ETessDbError::Expression, e.what());
    } catch (const ECorvelError &e) {
        throw ETessDbError(ETessDbError::General, e.what());
    } catch (const EqdConvertError &e) {
        throw ETessDbError(ETessDbError::Conversion, e.what());
    } catch (const std::out_of_range &e) {
        throw ETessDbError(ETessDbError::Range, e.what());
    } catch (const std::exception &e) {
        throw ETessDbError(ETessDbError::Other, e.what());
    }
}

TqdDBFTable &T(TessHandle h)
{
    return *static_cast<TqdDBFTable *>(h);
}
std::string_view S(const char *text)
{
    return text ? std::string_view(text) : std::string_view();
}
std::string Str(const char *text)
{
    return text ? std::string(text) : std::string();
}
TessBool B(bool b)
{
    return b ? 1 : 0;
}

const char *textResult(TqdDBFTable &t, std::string text)
{
    t.TextResult() = std::move(text);
    return t.TextResult().c_str();
}

uint32_t sizeIn(const int32_t *size)
{
    return size && *size > 0 ? static_cast<uint32_t>(*size) : 0;
}

int32_t fieldNoExact(TqdDBFTable &t, std::string_view name)
{
    const TqdDBFObject &table = t.Assigned();
    const std::string wanted(name);
    for (const TqdFieldDesc &f : table.Fields())
        if (strcasecmp(f.name.c_str(), wanted.c_str()) == 0) return f.number;
    return 0;
}

// Items of a field list joined by backslashes; the text after the last
// backslash counts only when it is not empty.
std::vector<std::string> splitFieldList(std::string_view list)
{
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
                        TessBool Shared)
{
    return guarded([&]() -> TessHandle {
        return new TqdDBFTable(Str(FileName), Shared != 0, ReadWrite != 0, Str(Password));
    });
}

int32_t CreateDBF(const char *FileName, const char *Password, uint8_t TableType,
                  const char *FieldList)
{
    return guarded([&]() -> int32_t {
        return TqdDBFTable::CreateDBF(Str(FileName), Str(Password), TableType,
                                      splitFieldList(S(FieldList)))
                   ? 1
                   : 0;
    });
}

void ReleaseDBFTable(TessHandle h)
{
    guarded([&] { delete static_cast<TqdDBFTable *>(h); });
}

TessBool GetActive(TessHandle h)
{
    return B(T(h).GetActive());
}
void SetActive(TessHandle h, TessBool Active)
{
    guarded([&] { T(h).SetActive(Active != 0); });
}
int32_t GetRecNo(TessHandle h)
{
    return guarded([&] { return T(h).GetRecNo(); });
}
void SetRecNo(TessHandle h, int32_t RecNo)
{
    guarded([&] { T(h).SetRecNo(RecNo); });
}
void Append(TessHandle h)
{
    guarded([&] { T(h).Append(); });
}
TessBool BOF(TessHandle h)
{
    return guarded([&] { return B(T(h).BOF()); });
}
TessBool EOF_(TessHandle h)
{
    return guarded([&] { return B(T(h).EOF_()); });
}

int32_t DateGet(TessHandle h, const char *Name)
{
    return guarded([&] { return T(h).Assigned().DateGet(S(Name)); });
}
int32_t DateGetN(TessHandle h, int32_t FieldNo)
{
    return guarded([&] { return T(h).Assigned().DateGetN(FieldNo); });
}
TessBool Deleted(TessHandle h)
{
    return guarded([&] { return B(T(h).Deleted()); });
}

const char *Field(TessHandle h, int32_t FieldNo)
{
    return guarded([&] { return textResult(T(h), T(h).Assigned().FieldName(FieldNo)); });
}

int32_t FieldCount(TessHandle h)
{
    return guarded([&] { return T(h).Assigned().FieldCount(); });
}
int32_t FieldDec(TessHandle h, int32_t FieldNo)
{
    return guarded([&] { return T(h).Assigned().FieldDec(FieldNo); });
}

const char *FieldGet(TessHandle h, const char *Name)
{
    return guarded([&] { return textResult(T(h), T(h).Assigned().FieldGet(S(Name))); });
}

const char *FieldGetN(TessHandle h, int32_t FieldNo)
{
    return guarded([&] { return textResult(T(h), T(h).Assigned().FieldGetN(FieldNo)); });
}

int32_t FieldLen(TessHandle h, int32_t FieldNo)
{
    return guarded([&] { return T(h).Assigned().FieldLen(FieldNo); });
}
int32_t FieldNo(TessHandle h, const char *Name)
{
    return guarded([&] { return fieldNoExact(T(h), S(Name)); });
}

uint8_t FieldType(TessHandle h, int32_t FieldNo)
{
    return guarded([&] { return static_cast<uint8_t>(T(h).Assigned().FieldType(FieldNo)); });
}

TessBool Find(TessHandle h, const char *Key, TessBool Exact, TessBool Near)
{
    return guarded([&] { return B(T(h).Find(S(Key), Exact != 0, Near != 0)); });
}

double FloatGet(TessHandle h, const char *Name)
{
    return guarded([&] { return T(h).Assigned().FloatGet(S(Name)); });
}
double FloatGetN(TessHandle h, int32_t FieldNo)
{
    return guarded([&] { return T(h).Assigned().FloatGetN(FieldNo); });
}
int32_t IndexCount(TessHandle h)
{
    return guarded([&] { return T(h).IndexCount(); });
}
TessBool IndexAscending(TessHandle h, int32_t TagNo)
{
    return guarded([&] { return B(T(h).IndexAscending(TagNo)); });
}

int32_t Index(TessHandle h, const char *FileNames, const char *TagName)
{
    return guarded([&] { return T(h).Index(S(FileNames), S(TagName)); });
}

const char *IndexCurrent(TessHandle h)
{
    return guarded([&] { return textResult(T(h), T(h).IndexCurrent()); });
}
TessBool IndexUnique(TessHandle h, int32_t TagNo)
{
    return guarded([&] { return B(T(h).IndexUnique(TagNo)); });
}

const char *IndexExpression(TessHandle h, int32_t TagNo)
{
    return guarded([&] { return textResult(T(h), T(h).IndexExpression(TagNo)); });
}

const char *IndexTagName(TessHandle h, int32_t TagNo)
{
    return guarded([&] { return textResult(T(h), T(h).IndexTagName(TagNo)); });
}

const char *IndexFilter(TessHandle h, int32_t TagNo)
{
    return guarded([&] { return textResult(T(h), T(h).IndexFilter(TagNo)); });
}

int32_t IntegerGet(TessHandle h, const char *Name)
{
    return guarded([&] {
        // The result type has 32 bits: a value that does not fit is an
        // error, never its low bits.
        const int64_t v = T(h).IntegerGet(S(Name));
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            throw std::out_of_range("Range check error");
        return static_cast<int32_t>(v);
    });
}

int64_t IntegerGetN(TessHandle h, int32_t FieldNo)
{
    return guarded([&] { return T(h).IntegerGetN(FieldNo); });
}
TessBool LogicGet(TessHandle h, const char *Name)
{
    return guarded([&] { return B(T(h).Assigned().LogicGet(S(Name))); });
}
TessBool LogicGetN(TessHandle h, int32_t FieldNo)
{
    return guarded([&] { return B(T(h).Assigned().LogicGetN(FieldNo)); });
}

int32_t MemoSave(TessHandle h, const char *Name, const void *Buffer, int32_t *Size)
{
    return guarded([&] {
        uint32_t size = sizeIn(Size);
        const uint32_t block = T(h).Editing().MemoSave(S(Name), Buffer, size);
        if (Size) *Size = static_cast<int32_t>(size);
        return static_cast<int32_t>(block);
    });
}

int32_t MemoSaveN(TessHandle h, int32_t FieldNo, const void *Buffer, int32_t *Size)
{
    return guarded([&] {
        uint32_t size = sizeIn(Size);
        const uint32_t block = T(h).Editing().MemoSaveN(FieldNo, Buffer, size);
        if (Size) *Size = static_cast<int32_t>(size);
        return static_cast<int32_t>(block);
    });
}

int32_t MemoSize(TessHandle h, const char *Name)
{
    return guarded([&] { return static_cast<int32_t>(T(h).Assigned().MemoSize(S(Name))); });
}

int32_t MemoSizeN(TessHandle h, int32_t FieldNo)
{
    return guarded([&] { return static_cast<int32_t>(T(h).Assigned().MemoSizeN(FieldNo)); });
}

int32_t RecordCount(TessHandle h)
{
    return guarded([&] { return T(h).RecordCount(); });
}

const char *StringGet(TessHandle h, const char *Name)
{
    return guarded([&] { return textResult(T(h), T(h).Assigned().StringGet(S(Name))); });
}

const char *StringGetN(TessHandle h, int32_t FieldNo)
{
    return guarded([&] { return textResult(T(h), T(h).Assigned().StringGetN(FieldNo)); });
}

void CopyStructure(TessHandle h, const char *FileName, const char *Password)
{
    guarded([&] { T(h).CopyStructure(Str(FileName), Str(Password)); });
}

void CopyTo(TessHandle h, const char *FileName, const char *Password)
{
    guarded([&] { T(h).CopyTo(Str(FileName), Str(Password)); });
}

void DatePut(TessHandle h, const char *Name, int32_t Julian)
{
    guarded([&] { T(h).Editing().DatePut(S(Name), Julian); });
}

TessBool DatePutN(TessHandle h, int32_t FieldNo, int32_t Julian)
{
    return guarded([&] { return B(T(h).Editing().DatePutN(FieldNo, Julian)); });
}

void Delete(TessHandle h)
{
    guarded([&] { T(h).Delete(); });
}
void Edit(TessHandle h)
{
    guarded([&] { T(h).Edit(); });
}

void FieldPut(TessHandle h, const char *Name, const char *Text)
{
    guarded([&] { T(h).Editing().FieldPut(S(Name), S(Text)); });
}

void FieldPutN(TessHandle h, int32_t FieldNo, const char *Text)
{
    guarded([&] { T(h).Editing().FieldPutN(FieldNo, S(Text)); });
}

void First(TessHandle h)
{
    guarded([&] { T(h).First(); });
}
void FloatPut(TessHandle h, const char *Name, double Value)
{
    guarded([&] { T(h).Editing().FloatPut(S(Name), Value); });
}

TessBool FloatPutN(TessHandle h, int32_t FieldNo, double Value)
{
    return guarded([&] { return B(T(h).Editing().FloatPutN(FieldNo, Value)); });
}

void FlushDBF(TessHandle h)
{
    guarded([&] { T(h).FlushDBF(); });
}
void Go(TessHandle h, int32_t RecNo)
{
    guarded([&] { T(h).Go(RecNo); });
}

void IndexOn(TessHandle h, const char *IndexFile, const char *TagName, const char *KeyExpr,
             const char *ForExpr, uint8_t Unique, uint8_t SortOrder)
{
    guarded([&] {
        T(h).IndexOn(Str(IndexFile), Str(TagName), Str(KeyExpr), Str(ForExpr), Unique, SortOrder);
    });
}

void IntegerPut(TessHandle h, const char *Name, int32_t Value)
{
    guarded([&] { T(h).IntegerPut(S(Name), Value); });
}

TessBool IntegerPutN(TessHandle h, int32_t FieldNo, int32_t Value)
{
    return guarded([&] { return B(T(h).IntegerPutN(FieldNo, Value)); });
}

void Last(TessHandle h)
{
    guarded([&] { T(h).Last(); });
}
void LogicPut(TessHandle h, const char *Name, TessBool Value)
{
    guarded([&] { T(h).Editing().LogicPut(S(Name), Value != 0); });
}

TessBool LogicPutN(TessHandle h, int32_t FieldNo, TessBool Value)
{
    return guarded([&] { return B(T(h).Editing().LogicPutN(FieldNo, Value != 0)); });
}

void MemoLoad(TessHandle h, const char *Name, void *Buffer, int32_t *Size)
{
    guarded([&] {
        uint32_t size = sizeIn(Size);
        T(h).Assigned().MemoLoad(S(Name), Buffer, size);
        if (Size) *Size = static_cast<int32_t>(size);
    });
}

TessBool MemoLoadN(TessHandle h, int32_t FieldNo, void *Buffer, int32_t *Size)
{
    return guarded([&] {
        uint32_t size = sizeIn(Size);
        const bool ok = T(h).Assigned().MemoLoadN(FieldNo, Buffer, size);
        if (ok && Size) *Size = static_cast<int32_t>(size);
        return B(ok);
    });
}

void Next(TessHandle h)
{
    guarded([&] { T(h).Next(); });
}
void Pack(TessHandle h)
{
    guarded([&] { T(h).Pack(); });
}
void Post(TessHandle h)
{
    guarded([&] { T(h).Post(); });
}
void Prior(TessHandle h)
{
    guarded([&] { T(h).Prior(); });
}
void Recall(TessHandle h)
{
    guarded([&] { T(h).Recall(); });
}
void Refresh(TessHandle h)
{
    guarded([&] { T(h).Refresh(); });
}
void Reindex(TessHandle h)
{
    guarded([&] { T(h).Reindex(); });
}
void SetTagTo(TessHandle h, const char *TagName)
{
    guarded([&] { T(h).SetTagTo(S(TagName)); });
}
void SetUseDeleted(TessHandle h, TessBool UseDeleted)
{
    guarded([&] { T(h).SetUseDeleted(UseDeleted != 0); });
}

void StringPut(TessHandle h, const char *Name, const char *Text)
{
    guarded([&] { T(h).Editing().StringPut(S(Name), S(Text)); });
}

void StringPutN(TessHandle h, int32_t FieldNo, const char *Text)
{
    guarded([&] { T(h).Editing().StringPutN(FieldNo, S(Text)); });
}

void Zap(TessHandle h)
{
    guarded([&] { T(h).Zap(); });
}
