// An in-memory attribute table with typed fields and an in-memory layer
// that owns one, for tests of map expressions: the layer keeps entities
// (TVyTestLayer), honours graphic filters on entity boxes and positions its
// table on Synchronize.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "framework/model/tables/VyBaseTable.h"
#include "framework/model/tests/support/VyTestLayer.h"

// One column of the test table. Values are always kept as text, so Type, Len and Dec only describe
// the column to callers through FieldType, FieldLen and FieldDec.
struct TVyQueryField {
    QString Name;
    char Type = 'C';  // dBase type letter
    int Len = 10;
    int Dec = 0;
};

// Keeps each row as a vector of texts in field order, with record numbers running from 1.
// Navigation only moves recno_. Index, memo and numeric write members do nothing, so the table
// changes only through Append, the text puts and Zap.
class TVyQueryTestTable : public TVyBaseTable {
public:
    explicit TVyQueryTestTable(std::vector<TVyQueryField> fields);

    // Appends a row of texts in field order ("yyyymmdd" for dates, "T"/"F").
    void AddRow(const QStringList &values);

    // The table is always open; SetActive has no effect.
    bool GetActive() override { return true; }
    int32_t GetRecNo() override { return recno_; }
    void SetActive(bool) override {}
    void SetRecNo(int32_t recno) override { recno_ = recno; }
    // BOF holds at or before record 1 and Eof past the last row. On an empty table, First sets
    // recno_ to 1 and Eof is already true because 1 > 0.
    bool BOF() override { return recno_ <= 1; }
    void Delete() override {}
    bool Deleted() override { return false; }
    void Edit() override {}
    bool Eof() override { return recno_ > RecordCount(); }
    // Field numbers are 1-based. Valid makes any number outside 1..FieldCount read as an empty
    // name, or as 0 for length and decimals.
    QString Field(int n) override { return Valid(n) ? fields_[size_t(n - 1)].Name : QString(); }
    int FieldCount() override { return int(fields_.size()); }
    int FieldDec(int n) override { return Valid(n) ? fields_[size_t(n - 1)].Dec : 0; }
    QString FieldGet(const QString &name) override { return FieldGetN(FieldNo(name)); }
    QString FieldGetN(int n) override;
    int FieldLen(int n) override { return Valid(n) ? fields_[size_t(n - 1)].Len : 0; }
    int FieldNo(const QString &name) override;
    void FieldPut(const QString &name, const QString &text) override
    {
        FieldPutN(FieldNo(name), text);
    }
    void FieldPutN(int n, const QString &text) override;
    QString FieldType(int n) override;
    // Find never finds a key, since the table has no indexes.
    bool Find(const QString &, bool, bool) override { return false; }
    void First() override { recno_ = 1; }
    double FloatGet(const QString &name) override { return FloatGetN(FieldNo(name)); }
    double FloatGetN(int n) override;
    // Numeric and logic puts are dropped, so a test writes a value only as text, through FieldPut
    // or StringPut.
    void FloatPut(const QString &, double) override {}
    void FloatPutN(int, double) override {}
    void FlushDBF() override {}
    // Go, Next and Prior set recno_ without a range check. BOF, Eof and HasRow tell whether it
    // still points at a row.
    void Go(int32_t recno) override { recno_ = recno; }
    bool IndexAscending(int) override { return true; }
    // No index tags exist, so each index query answers an empty or default value.
    int IndexCount() override { return 0; }
    QString IndexExpression(int) override { return {}; }
    QString IndexFilter(int) override { return {}; }
    QString IndexTagName(int) override { return {}; }
    bool IndexUnique(int) override { return false; }
    int32_t IntegerGet(const QString &name) override { return IntegerGetN(FieldNo(name)); }
    // The text read as an integer (a date answers its digits yyyymmdd).
    int32_t IntegerGetN(int n) override;
    void IntegerPut(const QString &, int32_t) override {}
    void IntegerPutN(int, int32_t) override {}
    void Last() override { recno_ = RecordCount(); }
    bool LogicGet(const QString &name) override { return LogicGetN(FieldNo(name)); }
    bool LogicGetN(int n) override;
    void LogicPut(const QString &, bool) override {}
    void LogicPutN(int, bool) override {}
    int32_t MemoSize(const QString &) override { return 0; }
    int32_t MemoSizeN(int) override { return 0; }
    void Next() override { ++recno_; }
    void Pack() override {}
    void Post() override {}
    void Prior() override { --recno_; }
    void Recall() override {}
    // The record count is the number of rows added so far.
    int32_t RecordCount() override { return int32_t(rows_.size()); }
    void Refresh() override {}
    void Reindex() override {}
    void SetTagTo(const QString &) override {}
    void SetUseDeleted(bool) override {}
    QString StringGet(const QString &name) override { return FieldGet(name); }
    QString StringGetN(int n) override { return FieldGetN(n); }
    void StringPut(const QString &name, const QString &t) override { FieldPut(name, t); }
    void StringPutN(int n, const QString &t) override { FieldPutN(n, t); }
    // Zap drops every row but leaves recno_ where it was.
    void Zap() override { rows_.clear(); }

protected:
    // A newly appended row holds one empty text per field, so every field number in 1..FieldCount
    // has a slot to read or write.
    void LibAppend() override { rows_.emplace_back(fields_.size()); }
    int CreateDBF(const QString &, const QString &, int, const QString &) override { return 0; }
    int LibIndex(const QString &, const QString &) override { return 0; }
    void LibIndexOn(const QString &, const QString &, const QString &, const QString &, uint8_t,
                    uint8_t) override
    {}
    int32_t LibMemoLoadN(int, char *, int32_t) override { return 0; }
    void LibMemoSaveN(int, const char *, int32_t) override {}

private:
    // True for field numbers 1..FieldCount, the only numbers that index fields_ (at n - 1).
    bool Valid(int n) const { return n >= 1 && n <= int(fields_.size()); }
    // True when recno_ names an existing row, 1..RecordCount.
    bool HasRow() const { return recno_ >= 1 && recno_ <= int32_t(rows_.size()); }

    std::vector<TVyQueryField> fields_;
    std::vector<std::vector<QString>> rows_;
    // Starts at 0, before the first record, until First, Go or SetRecNo moves it.
    int32_t recno_ = 0;
};

// Owns its attribute table for its whole life. filter_ holds the record numbers chosen by a
// graphic filter, and filterPos_ walks them during First, Next and Eof.
class TVyQueryTestLayer : public TVyTestLayer {
public:
    TVyQueryTestLayer(TVyBaseLayers *layers, const QString &name,
                      std::vector<TVyQueryField> fields = {});

    // Adds the entity (copied) with its row of attribute texts.
    int32_t AddRecord(TVyEntity &entity, const QStringList &values = {});

    // The pointer stays owned by the layer and is valid as long as the layer lives.
    TVyBaseTable *GetDBTable() override { return table_.get(); }
    TVyQueryTestTable *Table() { return table_.get(); }
    void Synchronize() override;
    void SetGraphicFilter(uint8_t mode, const TVyRect &rect) override;
    // Resetting the optional drops the list of filtered records.
    void CancelFilter() override { filter_.reset(); }
    void First() override;
    void Next() override;
    bool Eof() override;

    // How often a graphic filter was set.
    int FilterCalls = 0;

private:
    void Seek();

    std::unique_ptr<TVyQueryTestTable> table_;
    // Empty while no graphic filter is set. When set, it lists the records the filter kept, and
    // filterPos_ is the index of the current one.
    std::optional<std::vector<int32_t>> filter_;
    size_t filterPos_ = 0;
};

// Entities for query tests.
std::unique_ptr<TVyEntity> MakePolygon(const std::vector<TVyPoint> &points);
// Each factory hands the caller sole ownership of a new entity, ready to be copied in by
// AddRecord.
std::unique_ptr<TVyEntity> MakeBox(double x1, double y1, double x2, double y2);
std::unique_ptr<TVyEntity> MakeLine(const std::vector<TVyPoint> &points);
// The colour defaults to 0 when a test does not care about it.
std::unique_ptr<TVyEntity> MakePoint(double x, double y, TColor color = 0);
