// An attribute table in memory for layer tests: rows of text fields with
// deletion marks, row numbers from 1. Only what layers use behaves; the
// rest answers nothing.
#pragma once

#include <QStringList>

#include <vector>

#include "framework/model/tables/VyBaseTable.h"

// Implements the table interface over a vector of rows with one cursor, Current, numbered from 1.
// Every row access indexes Rows[Current - 1] directly. The cursor must therefore be on an existing
// row (1 to RecordCount) before a read, write, Delete, Deleted or Recall.
class TVyFakeTable : public TVyBaseTable {
public:
    // Values holds one string per entry of Names, in the same order.
    struct Row {
        QStringList Values;
        bool Deleted = false;
    };
    QStringList Names;
    std::vector<Row> Rows;
    // 0 means no row; First, Go and SetRecNo set it, while Next and Prior step it without any
    // bounds check.
    int32_t Current = 0;
    // Incremented by each Pack call.
    int Packs = 0;

    TVyFakeTable() : TVyBaseTable(nullptr) {}

    QString Get(int32_t row, const QString &name) const
    {
        // Reads by row number without moving Current; name must be in Names, since indexOf gives
        // -1 for an unknown one.
        return Rows[size_t(row - 1)].Values[Names.indexOf(name)];
    }

    bool GetActive() override { return true; }
    int32_t GetRecNo() override { return Current; }
    void SetActive(bool) override {}
    void SetRecNo(int32_t recno) override { Current = recno; }
    bool BOF() override { return false; }
    void Delete() override { Rows[size_t(Current - 1)].Deleted = true; }
    bool Deleted() override { return Rows[size_t(Current - 1)].Deleted; }
    void Edit() override {}
    // True once Current passes the last row, e.g. after Next from row 3 of 3; BOF is never true.
    bool Eof() override { return Current > RecordCount(); }
    // Field numbers start at 1: Field(1) is Names[0], and an out-of-range number gives an empty
    // string.
    QString Field(int f) override { return Names.value(f - 1); }
    int FieldCount() override { return int(Names.size()); }
    int FieldDec(int) override { return 0; }
    QString FieldGet(const QString &n) override { return FieldGetN(FieldNo(n)); }
    QString FieldGetN(int f) override { return Rows[size_t(Current - 1)].Values[f - 1]; }
    int FieldLen(int) override { return 10; }
    // An unknown name gives 0, because indexOf returns -1.
    int FieldNo(const QString &n) override { return int(Names.indexOf(n)) + 1; }
    void FieldPut(const QString &n, const QString &t) override { FieldPutN(FieldNo(n), t); }
    void FieldPutN(int f, const QString &t) override
    {
        Rows[size_t(Current - 1)].Values[f - 1] = t;
    }
    // Every field reports type C, length 10 and no decimals, whatever Names holds.
    QString FieldType(int) override { return QStringLiteral("C"); }
    bool Find(const QString &, bool, bool) override { return false; }
    void First() override { Current = 1; }
    double FloatGet(const QString &) override { return 0; }
    double FloatGetN(int) override { return 0; }
    void FloatPut(const QString &, double) override {}
    void FloatPutN(int, double) override {}
    void FlushDBF() override {}
    void Go(int32_t r) override { Current = r; }
    bool IndexAscending(int) override { return true; }
    int IndexCount() override { return 0; }
    QString IndexExpression(int) override { return {}; }
    QString IndexFilter(int) override { return {}; }
    QString IndexTagName(int) override { return {}; }
    bool IndexUnique(int) override { return false; }
    int32_t IntegerGet(const QString &n) override { return IntegerGetN(FieldNo(n)); }
    // Numbers are kept as text, so text that is not numeric reads as 0.
    int32_t IntegerGetN(int f) override { return FieldGetN(f).toInt(); }
    void IntegerPut(const QString &n, int32_t v) override { IntegerPutN(FieldNo(n), v); }
    void IntegerPutN(int f, int32_t v) override { FieldPutN(f, QString::number(v)); }
    void Last() override { Current = RecordCount(); }
    bool LogicGet(const QString &) override { return false; }
    bool LogicGetN(int) override { return false; }
    void LogicPut(const QString &, bool) override {}
    void LogicPutN(int, bool) override {}
    int32_t MemoSize(const QString &) override { return 0; }
    int32_t MemoSizeN(int) override { return 0; }
    void Next() override { ++Current; }
    // Drops deleted rows and renumbers the rest from 1 in their old order; e.g. rows 1 to 4 with
    // row 2 deleted leave old rows 3 and 4 as rows 2 and 3. Current is not adjusted.
    void Pack() override
    {
        std::vector<Row> kept;
        for (const Row &r : Rows)
            if (!r.Deleted) kept.push_back(r);
        Rows = kept;
        ++Packs;
    }
    void Post() override {}
    void Prior() override { --Current; }
    void Recall() override { Rows[size_t(Current - 1)].Deleted = false; }
    int32_t RecordCount() override { return int32_t(Rows.size()); }
    void Refresh() override {}
    void Reindex() override {}
    // Ignored, so rows are always visited in physical order.
    void SetTagTo(const QString &) override {}
    void SetUseDeleted(bool) override {}
    QString StringGet(const QString &n) override { return FieldGet(n); }
    QString StringGetN(int f) override { return FieldGetN(f); }
    void StringPut(const QString &n, const QString &t) override { FieldPut(n, t); }
    void StringPutN(int f, const QString &t) override { FieldPutN(f, t); }
    // Clears the rows but keeps Names and Current.
    void Zap() override { Rows.clear(); }

protected:
    // Appends a row that is not deleted, with an empty string for each name; Current is not moved
    // here.
    void LibAppend() override { Rows.push_back({QStringList(Names.size(), QString()), false}); }
    int CreateDBF(const QString &, const QString &, int, const QString &) override { return 0; }
    int LibIndex(const QString &, const QString &) override { return 0; }
    void LibIndexOn(const QString &, const QString &, const QString &, const QString &, uint8_t,
                    uint8_t) override
    {}
    int32_t LibMemoLoadN(int, char *, int32_t) override { return 0; }
    void LibMemoSaveN(int, const char *, int32_t) override {}
};
