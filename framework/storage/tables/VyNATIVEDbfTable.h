// TVyNATIVEDbfTable: the attribute table over the table engine library
// (libtessdb10.so, bound at start-up by VyDbfLibrary). Every operation of
// TVyBaseTable goes to the library through the one handle this object
// opens in its constructor and releases in its destructor. Names and texts
// cross as CP949 bytes, file names as local 8-bit names; every text the
// library answers is copied at once (it lives only until the next call on
// the handle). The library's failures come back as ETessDbError with the
// engine's text and are not caught here.
//
// Without the library loaded, every operation that needs it raises
// EVyError with VyDbfLibrary::MissingMessage(); nothing calls an unbound
// function. A table made without a file has no handle and serves only the
// file operations.
#pragma once

#include "framework/model/tables/VyBaseTable.h"
#include "tablelib/api/tessdb10.h"

struct TVyTableClass;

class TVyNATIVEDbfTable : public TVyBaseTable {
public:
    // Opens fileName with the extension ".dbf" (empty password).
    TVyNATIVEDbfTable(TVyBaseGIS *gis, const QString &fileName, bool readWrite, bool shared);
    // No handle: file operations only.
    explicit TVyNATIVEDbfTable(TVyBaseGIS *gis);
    ~TVyNATIVEDbfTable() override;

    // The class DefaultTableClass names after start-up.
    static const TVyTableClass &Class();

    bool HasHandle() const { return handle_ != nullptr; }

    bool GetActive() override;
    int32_t GetRecNo() override;
    void SetActive(bool value) override;
    void SetRecNo(int32_t recno) override;
    bool BOF() override;
    void Delete() override;
    bool Deleted() override;
    void Edit() override;
    bool Eof() override;
    QString Field(int fieldNo) override;
    int FieldCount() override;
    int FieldDec(int fieldNo) override;
    QString FieldGet(const QString &fieldName) override;
    QString FieldGetN(int fieldNo) override;
    int FieldLen(int fieldNo) override;
    int FieldNo(const QString &fieldName) override;
    void FieldPut(const QString &fieldName, const QString &text) override;
    void FieldPutN(int fieldNo, const QString &text) override;
    QString FieldType(int fieldNo) override;
    bool Find(const QString &key, bool exact, bool nearest) override;
    void First() override;
    double FloatGet(const QString &fieldName) override;
    double FloatGetN(int fieldNo) override;
    void FloatPut(const QString &fieldName, double value) override;
    void FloatPutN(int fieldNo, double value) override;
    void FlushDBF() override;
    bool WrittenSinceFlush() override;
    void Go(int32_t recno) override;
    bool IndexAscending(int indexNo) override;
    int IndexCount() override;
    QString IndexExpression(int indexNo) override;
    QString IndexFilter(int indexNo) override;
    QString IndexTagName(int indexNo) override;
    bool IndexUnique(int indexNo) override;
    int32_t IntegerGet(const QString &fieldName) override;
    int32_t IntegerGetN(int fieldNo) override;
    void IntegerPut(const QString &fieldName, int32_t value) override;
    void IntegerPutN(int fieldNo, int32_t value) override;
    void Last() override;
    bool LogicGet(const QString &fieldName) override;
    bool LogicGetN(int fieldNo) override;
    void LogicPut(const QString &fieldName, bool value) override;
    void LogicPutN(int fieldNo, bool value) override;
    int32_t MemoSize(const QString &fieldName) override;
    int32_t MemoSizeN(int fieldNo) override;
    void Next() override;
    void Pack() override;
    void Post() override;
    void Prior() override;
    void Recall() override;
    int32_t RecordCount() override;
    void Refresh() override;
    void Reindex() override;
    void SetTagTo(const QString &tag) override;
    void SetUseDeleted(bool value) override;
    QString StringGet(const QString &fieldName) override;
    QString StringGetN(int fieldNo) override;
    void StringPut(const QString &fieldName, const QString &text) override;
    void StringPutN(int fieldNo, const QString &text) override;
    void Zap() override;

protected:
    void LibAppend() override;
    int CreateDBF(const QString &fileName, const QString &password, int tableType,
                  const QString &fieldList) override;
    int LibIndex(const QString &indexFileName, const QString &tag) override;
    void LibIndexOn(const QString &indexFileName, const QString &tag, const QString &key,
                    const QString &filter, uint8_t unique, uint8_t sortOrder) override;
    int32_t LibMemoLoadN(int fieldNo, char *buffer, int32_t size) override;
    void LibMemoSaveN(int fieldNo, const char *buffer, int32_t size) override;

private:
    // The handle; raises when the table has none.
    TessHandle H() const;
    // The handle for a call that may write the table (an edit that may be
    // posted later counts too): marks the table written.
    TessHandle W();

    TessHandle handle_ = nullptr;
    // Written since opening or since the last FlushDBF.
    bool written_ = false;
};
