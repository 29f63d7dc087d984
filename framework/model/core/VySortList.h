// Record sort lists: record numbers of a layer ordered by one or more typed
// keys. The caller declares the keys (AddField), appends one sort record per
// layer record with its record number and key values, sorts, then walks the
// records reading back the record numbers.
//
// A sort record is RecordSize bytes, zero-filled when appended: the int32
// source record number at offset 0, then each key's slot at its Offset:
// string (declared length + 1 bytes, CP949, zero-terminated), float (8),
// integer (4), boolean (2: 0 false, 1 true).
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/model/core/VyErrors.h"

enum TVySortFieldType : uint8_t { sftString = 0, sftFloat = 1, sftInteger = 2, sftBoolean = 3 };

class TVySortFields;
class TVySortList;

class TVySortField {
public:
    explicit TVySortField(TVySortFields *fields) : Fields(fields) {}
    virtual ~TVySortField() = default;
    TVySortField(const TVySortField &) = delete;
    TVySortField &operator=(const TVySortField &) = delete;

    TVySortFields *Fields;
    uint8_t FieldType = 0;
    int32_t DataSize = 0;
    bool Descending = false;
    int32_t Offset = 0;

    // Reads without a current record answer 0, false or empty; accessors of
    // another type answer 0 or false and writes through them do nothing.
    virtual QString GetAsString() const = 0;
    virtual void SetAsString(const QString &s) = 0;
    virtual double GetAsFloat() const { return 0.0; }
    virtual void SetAsFloat(double) {}
    virtual int32_t GetAsInteger() const { return 0; }
    virtual void SetAsInteger(int32_t) {}
    virtual bool GetAsBoolean() const { return false; }
    virtual void SetAsBoolean(bool) {}

    // The slot of the current record through the list.
    bool GetData(void *buffer) const;
    void SetData(const void *buffer);

    // The current record's value against a pivot taken from another record
    // with Pivot(): -1, 0 or 1 in the key's direction.
    struct Value {
        QByteArray Text;
        double Float = 0.0;
        int32_t Integer = 0;
        bool Boolean = false;
    };
    Value Current() const;
    int Compare(const Value &pivot) const;

    TVySortList &List() const;
};

class TVySortStringField final : public TVySortField {
public:
    using TVySortField::TVySortField;
    QString GetAsString() const override;
    // Cut to the declared length (a double-byte character is not split).
    void SetAsString(const QString &s) override;
    // The stored bytes up to the terminator.
    QByteArray GetAsBytes() const;
};

class TVySortFloatField final : public TVySortField {
public:
    using TVySortField::TVySortField;
    QString GetAsString() const override;  // shortest decimal text
    // Empty stores 0; anything but a number raises
    // "Invalid floating point value %s".
    void SetAsString(const QString &s) override;
    double GetAsFloat() const override;
    void SetAsFloat(double v) override;
};

class TVySortIntegerField final : public TVySortField {
public:
    using TVySortField::TVySortField;
    QString GetAsString() const override;
    // Anything but an integer raises "Invalid integer value %s".
    void SetAsString(const QString &s) override;
    int32_t GetAsInteger() const override;
    void SetAsInteger(int32_t v) override;
};

class TVySortBooleanField final : public TVySortField {
public:
    using TVySortField::TVySortField;
    QString GetAsString() const override;  // "T" or "F"
    // Empty is false; a beginning of "False" or "True" in any letter case is
    // false or true; anything else raises "Invalid boolean value %s".
    void SetAsString(const QString &s) override;
    bool GetAsBoolean() const override;
    void SetAsBoolean(bool v) override;
};

class TVySortFields {
public:
    explicit TVySortFields(TVySortList *list) : List(list) {}
    TVySortList *List;

    int Count() const { return int(items_.size()); }
    // An index out of range raises EVyListError.
    TVySortField &Items(int index) const;
    // Creates the key class of that type code (0..3, else EVyError) and
    // appends it.
    TVySortField &Add(uint8_t fieldType);
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TVySortField>> items_;
};

class TVySortList {
public:
    TVySortList();
    virtual ~TVySortList();
    TVySortList(const TVySortList &) = delete;
    TVySortList &operator=(const TVySortList &) = delete;

    TVySortFields &Fields() { return *fields_; }
    int32_t CurrentRecno = -1;
    int32_t RecordSize = 4;

    // A key at Offset = RecordSize with DataSize Length + 1 for strings, else
    // 8, 4 or 2; RecordSize grows by DataSize.
    TVySortField &AddField(uint8_t fieldType, int32_t length, bool descending);
    // "Recno out of range" outside 1..RecordCount.
    void SetRecno(int32_t n);
    // Orders the records on key 0, then each run of records equal on keys
    // 0..k-1 on key k.
    void Sort();

    virtual uint8_t *GetRecordBuffer() = 0;
    virtual bool GetFieldData(const TVySortField &field, void *buffer) = 0;
    virtual void SetFieldData(const TVySortField &field, const void *buffer) = 0;
    virtual void SetSourceRecno(int32_t recno) = 0;
    virtual int32_t GetSourceRecno() = 0;
    virtual int32_t RecordCount() const = 0;
    virtual int32_t Append() = 0;
    virtual void Exchange(int32_t a, int32_t b) = 0;
    virtual void Clear() = 0;

protected:
    void ResetFields();

private:
    void QuickSort(int32_t l, int32_t r, const TVySortField &key);
    int CompareAt(int32_t recno, const TVySortField &key, const TVySortField::Value &pivot);

    std::unique_ptr<TVySortFields> fields_;
};

// Sort records in memory.
class TVyMemSortList final : public TVySortList {
public:
    ~TVyMemSortList() override;

    uint8_t *GetRecordBuffer() override;
    bool GetFieldData(const TVySortField &field, void *buffer) override;
    void SetFieldData(const TVySortField &field, const void *buffer) override;
    void SetSourceRecno(int32_t recno) override;
    int32_t GetSourceRecno() override;
    int32_t RecordCount() const override { return int32_t(records_.size()); }
    int32_t Append() override;
    void Exchange(int32_t a, int32_t b) override;
    void Clear() override;

private:
    // The current record, grown to hold the field's slot; null without one.
    std::vector<uint8_t> *Current(const TVySortField *field);
    std::vector<std::vector<uint8_t>> records_;
};
