// An attribute table held in memory: named, typed fields and rows of texts,
// for tests of the table contract's own behaviour.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

#include "framework/model/tables/VyBaseTable.h"

// A field name is looked up case-insensitively by FieldNo, and its type text is returned as is by
// FieldType.
struct TVyTestField {
    QString Name;
    QString Type;  // "C", "N", "D", "M", ...
};

// Navigation only moves recno_, with no bounds check. Readers and writers check the record through
// HasRow. Deletion, indexes and logic fields do nothing, and Post and CreateDBF only record their
// calls.
class TVyTestTable : public TVyBaseTable {
public:
    // The fields are fixed here. There are no rows and recno_ is 0, so reads return empty until
    // LibAppend or Go selects an existing row.
    TVyTestTable(std::vector<TVyTestField> fields, const QString &fileName = {})
        : TVyBaseTable(nullptr, fileName, true, true), fields_(std::move(fields))
    {}

    bool GetActive() override { return true; }
    int32_t GetRecNo() override { return recno_; }
    void SetActive(bool) override {}
    void SetRecNo(int32_t recno) override { recno_ = recno; }
    // True at record 1, and also at 0 or below.
    bool BOF() override { return recno_ <= 1; }
    void Delete() override {}
    bool Deleted() override { return false; }
    void Edit() override {}
    // On an empty table at record 0, Eof is false (0 > 0), while BOF is true.
    bool Eof() override { return recno_ > RecordCount(); }
    QString Field(int n) override { return Valid(n) ? fields_[n - 1].Name : QString(); }
    int FieldCount() override { return int(fields_.size()); }
    int FieldDec(int) override { return 0; }
    // An unknown name gives field 0, so the result is an empty text.
    QString FieldGet(const QString &name) override { return FieldGetN(FieldNo(name)); }
    QString FieldGetN(int n) override;
    // Every field reports length 10 and 0 decimals, whatever its type.
    int FieldLen(int) override { return 10; }
    int FieldNo(const QString &name) override;
    void FieldPut(const QString &name, const QString &text) override
    {
        // An unknown name writes nothing.
        FieldPutN(FieldNo(name), text);
    }
    void FieldPutN(int n, const QString &text) override;
    QString FieldType(int n) override { return Valid(n) ? fields_[n - 1].Type : QString(); }
    bool Find(const QString &, bool, bool) override { return false; }
    // Sets 1 even on an empty table, where HasRow then fails.
    void First() override { recno_ = 1; }
    // Text that is not a number reads as 0.
    double FloatGet(const QString &name) override { return FieldGet(name).toDouble(); }
    double FloatGetN(int n) override { return FieldGetN(n).toDouble(); }
    // QString::number keeps 6 significant digits by default, so 3.14159265 is stored as "3.14159".
    void FloatPut(const QString &name, double v) override { FieldPut(name, QString::number(v)); }
    void FloatPutN(int n, double v) override { FieldPutN(n, QString::number(v)); }
    void FlushDBF() override {}
    void Go(int32_t recno) override { recno_ = recno; }
    bool IndexAscending(int) override { return true; }
    int IndexCount() override { return 0; }
    QString IndexExpression(int) override { return {}; }
    QString IndexFilter(int) override { return {}; }
    QString IndexTagName(int) override { return {}; }
    bool IndexUnique(int) override { return false; }
    // Text that is not an integer reads as 0.
    int32_t IntegerGet(const QString &name) override { return FieldGet(name).toInt(); }
    int32_t IntegerGetN(int n) override { return FieldGetN(n).toInt(); }
    void IntegerPut(const QString &name, int32_t v) override { FieldPut(name, QString::number(v)); }
    void IntegerPutN(int n, int32_t v) override { FieldPutN(n, QString::number(v)); }
    // On an empty table this sets record 0.
    void Last() override { recno_ = RecordCount(); }
    bool LogicGet(const QString &) override { return false; }
    bool LogicGetN(int) override { return false; }
    void LogicPut(const QString &, bool) override {}
    void LogicPutN(int, bool) override {}
    int32_t MemoSize(const QString &name) override { return MemoSizeN(FieldNo(name)); }
    int32_t MemoSizeN(int n) override;
    // Next can move past the last row, after which reads return empty and Eof is true.
    void Next() override { ++recno_; }
    void Pack() override {}
    void Post() override { ++Posts; }
    void Prior() override { --recno_; }
    void Recall() override {}
    int32_t RecordCount() override { return int32_t(rows_.size()); }
    void Refresh() override {}
    void Reindex() override {}
    void SetTagTo(const QString &) override {}
    void SetUseDeleted(bool) override {}
    QString StringGet(const QString &name) override { return FieldGet(name); }
    QString StringGetN(int n) override { return FieldGetN(n); }
    void StringPut(const QString &name, const QString &t) override { FieldPut(name, t); }
    void StringPutN(int n, const QString &t) override { FieldPutN(n, t); }
    // recno_ is left unchanged, so it may now point past the cleared rows and reads return empty.
    void Zap() override { rows_.clear(); }

    int Posts = 0;
    // Arguments of the last CreateDBF call.
    QString CreatedFile, CreatedFields;
    int CreatedType = 0;
    // Counts LibIndex calls. Each call returns the new count, so the first call returns 1.
    int LibIndexCalls = 0;

protected:
    void LibAppend() override;
    // Records the file, type and field list, ignores the second argument and reports 1.
    int CreateDBF(const QString &f, const QString &, int type, const QString &list) override
    {
        CreatedFile = f;
        CreatedType = type;
        CreatedFields = list;
        return 1;
    }
    int LibIndex(const QString &, const QString &) override { return ++LibIndexCalls; }
    void LibIndexOn(const QString &, const QString &, const QString &, const QString &, uint8_t,
                    uint8_t) override
    {}
    int32_t LibMemoLoadN(int n, char *buffer, int32_t size) override;
    void LibMemoSaveN(int n, const char *buffer, int32_t size) override;

private:
    // Field numbers are 1-based: with 3 fields, 1 to 3 are valid and 0 is not.
    bool Valid(int n) const { return n >= 1 && n <= int(fields_.size()); }
    bool HasRow() const { return recno_ >= 1 && recno_ <= int32_t(rows_.size()); }

    std::vector<TVyTestField> fields_;
    // One byte array per field in each row. Row recno-1 holds record recno.
    std::vector<std::vector<QByteArray>> rows_;
    int32_t recno_ = 0;
};
