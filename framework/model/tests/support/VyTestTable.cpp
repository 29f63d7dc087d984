/*
 * Implements field access for the in-memory table. Texts are stored as UTF-8 bytes in rows_,
 * addressed by the 1-based current record and the 1-based field number. Each reader here returns
 * empty or zero, and each writer does nothing, when the field number or the current record is out
 * of range.
 */
#include "framework/model/tests/support/VyTestTable.h"

#include <cstring>

QString TVyTestTable::FieldGetN(int n)
{
    if (!Valid(n) || !HasRow()) return {};
    return QString::fromUtf8(rows_[size_t(recno_ - 1)][size_t(n - 1)]);
}

int TVyTestTable::FieldNo(const QString &name)
{
    // Case-insensitive, and the first match wins. The result 0 means no match, and Valid rejects
    // it.
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].Name.compare(name, Qt::CaseInsensitive) == 0) return int(i) + 1;
    return 0;
}

void TVyTestTable::FieldPutN(int n, const QString &text)
{
    if (Valid(n) && HasRow()) rows_[size_t(recno_ - 1)][size_t(n - 1)] = text.toUtf8();
}

int32_t TVyTestTable::MemoSizeN(int n)
{
    if (!Valid(n) || !HasRow()) return 0;
    return int32_t(rows_[size_t(recno_ - 1)][size_t(n - 1)].size());
}

void TVyTestTable::LibAppend()
{
    // The new row holds one empty value per field and becomes current.
    rows_.emplace_back(fields_.size());
    recno_ = int32_t(rows_.size());
}

int32_t TVyTestTable::LibMemoLoadN(int n, char *buffer, int32_t size)
{
    if (!Valid(n) || !HasRow()) return 0;
    const QByteArray &memo = rows_[size_t(recno_ - 1)][size_t(n - 1)];
    // The copy stops at the buffer size: a 10-byte memo read with size 4 copies and returns 4.
    const int32_t count = std::min<int32_t>(size, int32_t(memo.size()));
    std::memcpy(buffer, memo.constData(), size_t(count));
    return count;
}

void TVyTestTable::LibMemoSaveN(int n, const char *buffer, int32_t size)
{
    if (Valid(n) && HasRow()) rows_[size_t(recno_ - 1)][size_t(n - 1)] = QByteArray(buffer, size);
}
