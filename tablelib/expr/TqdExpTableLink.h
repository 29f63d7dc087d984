#pragma once
// Binding of a table to the expression engine: the record source interface
// that a table offers, the field variables (one per field, answering to NAME
// and ALIAS.NAME) and the table functions RECNO, DELETED, BOF, EOF, TYPE,
// LEN and FIELDNO, all reading the table's current record.
#include "tablelib/expr/TqdExpRegistry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the expression engine reads from a table. Fields count from 1.
class TqdExpRecordSource {
public:
    virtual ~TqdExpRecordSource() = default;

    virtual int FieldCount() const = 0;
    virtual std::string FieldName(int n) const = 0;
    virtual char FieldType(int n) const = 0;
    // Width (C fields: decimals x 256 + length) and decimal count.
    virtual int FieldLen(int n) const = 0;
    virtual int FieldDec(int n) const = 0;
    // 1-based number of a field (case-insensitive), 0 when absent.
    virtual int FieldNo(std::string_view name) const = 0;
    // The table's full file name, used in messages.
    virtual std::string TableFileName() const = 0;

    // Values of the current record.
    virtual std::string FieldGetN(int n) = 0;  // raw bytes, full width
    virtual double FloatGetN(int n) = 0;
    virtual int32_t DateGetN(int n) = 0;  // Julian day, 0 when blank
    virtual bool LogicGetN(int n) = 0;
    virtual std::string MemoGetN(int n) = 0;  // the whole memo, empty without one

    virtual int RecNo() const = 0;
    virtual bool Deleted() const = 0;
    virtual bool Bof() const = 0;
    virtual bool Eof() const = 0;
};

// The field variable of one field of a table.
class TqdlDBFFieldVars : public TqdUserDefFieldVar {
public:
    TqdlDBFFieldVars(TqdExpRecordSource &source, int fieldNo, std::string names);
    int VarKind() const override { return 17; }
    // C: Text (raw field); D: Date (Julian day, 0 when blank); F, N: Number;
    // L: Boolean; M: Text (the memo up to its first zero byte); any other
    // type: Memo (the raw field).
    void Evaluate(TqdExpValue &value, int &type) override;

private:
    TqdExpRecordSource &m_source;
    int m_fieldNo;
};

// Adds the seven table functions and one field variable per field (named
// NAME;ALIAS.NAME) to a table's expression link.
void QdBindTableToLink(TqdExpUserLink &link, TqdExpRecordSource &source, std::string_view alias);
// Adds the full names of the fields (one per field, in field order, as a
// database container lists them) as further names of their variables (NAME
// and ALIAS.NAME); the link then knows its fields' full names.
void QdBindFullFieldNames(TqdExpUserLink &link, TqdExpRecordSource &source, std::string_view alias,
                          const std::vector<std::string> &fullNames);
