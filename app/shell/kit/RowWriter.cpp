/*
 * Turns a grid row's pending edits, or its deletion, into one parameterised statement on one table
 * that is matched by every key field. Save and Delete both read the current row's keys through
 * KeyValues and build the condition with KeyWhere. They bind values as V0.. and keys as K0.., then
 * hand the query to RunOne, which commits only when exactly one row changed.
 */
#include "app/shell/kit/RowWriter.h"

#include <QLocale>

#include "app/shell/kit/QueryTableModel.h"
#include "framework/model/core/VyErrors.h"
#include "framework/storage/database/VyDatabase.h"
#include "framework/storage/database/VyDatabaseError.h"

namespace {

// A declared name in Jet's brackets; a name that cannot be bracketed is a
// fault of the declaration.
QString Bracket(const QString &Name)
{
    // A bracket inside the name would end or open the quoting early, so such a name is refused
    // before any statement is built, as is an empty one.
    if (Name.isEmpty() || Name.contains(u']') || Name.contains(u'['))
        throw EVyDatabaseError(QStringLiteral("Invalid name '%1'.").arg(Name).toStdString());
    return u'[' + Name + u']';
}

// What an edited text stores: empty text is null; a number column takes a
// number (a text that is not one is refused).
QVariant StoredForm(const QVariant &value, const QVariant &before, const QString &field)
{
    if (value.typeId() != QMetaType::QString) return value;
    const QString text = value.toString();
    // Blank or whitespace-only text becomes null rather than an empty string.
    if (text.trimmed().isEmpty()) return QVariant();
    // The column's kind comes from the value stored before the edit; when that value is null its
    // type is not a number, so the text is stored unchanged.
    const int was = before.typeId();
    if (was == QMetaType::Double || was == QMetaType::LongLong || was == QMetaType::Int) {
        bool ok = false;
        // The C locale always reads '.' as the decimal point: "12.5" gives 12.5, while "abc"
        // raises and nothing is written.
        const double d = QLocale::c().toDouble(text.trimmed(), &ok);
        if (!ok)
            throw EVyDatabaseError(QStringLiteral("'%1' is not a valid number for %2.")
                                       .arg(text, field)
                                       .toStdString());
        return d;
    }
    return text;
}

}  // namespace

TRowWriter::TRowWriter(TVyDatabase *Database, QString Table, QStringList KeyFields)
    : database_(Database), table_(std::move(Table)), keys_(std::move(KeyFields))
{}

QString TRowWriter::KeyWhere(const QList<bool> &KeyIsNull) const
{
    QStringList where;
    // A null key is tested with IS NULL and gets no placeholder; the number stays the key's
    // position. Keys A and B with B null give "[A] = :K0 AND [B] IS NULL", and the callers skip
    // binding K1.
    for (int i = 0; i < keys_.size(); ++i)
        where << (KeyIsNull.value(i) ? QStringLiteral("%1 IS NULL").arg(Bracket(keys_[i]))
                                     : QStringLiteral("%1 = :K%2").arg(Bracket(keys_[i])).arg(i));
    return where.join(QStringLiteral(" AND "));
}

QString TRowWriter::UpdateSql(const QStringList &Fields, const QList<bool> &KeyIsNull) const
{
    QStringList sets;
    // Fields Name and Len give "[Name] = :V0, [Len] = :V1"; each Vn index must match the order in
    // which Save binds the values.
    for (int i = 0; i < Fields.size(); ++i)
        sets << QStringLiteral("%1 = :V%2").arg(Bracket(Fields[i])).arg(i);
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3")
        .arg(Bracket(table_), sets.join(QStringLiteral(", ")), KeyWhere(KeyIsNull));
}

QList<QVariant> TRowWriter::KeyValues(const TQueryTableModel &Model, int Row,
                                      QList<bool> &KeyIsNull) const
{
    QList<QVariant> keyValues;
    KeyIsNull.clear();
    for (const QString &k : keys_) {
        // The key is looked up case-insensitively among the model's fields; a missing key raises
        // rather than building a condition without it.
        if (!Model.FieldNames().contains(k, Qt::CaseInsensitive))
            throw EVyDatabaseError(
                QStringLiteral("Key field '%1' not found.").arg(k).toStdString());
        const QVariant v = Model.StoredValue(Row, k);
        KeyIsNull << v.isNull();
        keyValues << v;
    }
    return keyValues;
}

TRowWriteResult TRowWriter::RunOne(TVyQuery &Query, const QString &Done) const
{
    TRowWriteResult result;
    // The catch uses this to roll back only a transaction that BEGIN really opened.
    bool inTransaction = false;
    try {
        database_->ExecScript(QStringLiteral("BEGIN IMMEDIATE"));
        inTransaction = true;
        const int changed = Query.ExecSQL();
        // Zero means the key no longer names a row and more than one means the key is not unique;
        // both are rolled back.
        if (changed != 1) {
            database_->ExecScript(QStringLiteral("ROLLBACK"));
            inTransaction = false;
            result.Error = changed == 0
                               ? QStringLiteral("The row was not found; nothing was %1.").arg(Done)
                               : QStringLiteral("The key matches %1 rows; nothing was %2.")
                                     .arg(changed)
                                     .arg(Done);
            return result;
        }
        database_->ExecScript(QStringLiteral("COMMIT"));
        inTransaction = false;
    } catch (const EVyError &e) {
        if (inTransaction) {
            try {
                // A failing rollback is swallowed so the caller sees the statement's own error.
                database_->ExecScript(QStringLiteral("ROLLBACK"));
            } catch (const EVyError &) {}
        }
        result.Error = QString::fromUtf8(e.what());
        return result;
    }
    result.Ok = true;
    return result;
}

TRowWriteResult TRowWriter::Save(TQueryTableModel &Model) const
{
    TRowWriteResult result;
    const int row = Model.CurrentRow();
    // No pending edits counts as success and needs no current row or connection.
    if (!Model.HasPending()) {
        result.Ok = true;
        return result;
    }
    if (row < 0 || !database_ || !database_->Connected() || keys_.isEmpty()) {
        result.Error = QStringLiteral("There is no row to save.");
        return result;
    }
    TVyQuery q(database_);
    try {
        QStringList fields;
        QList<QVariant> values;
        const auto &pending = Model.Pending();
        for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
            fields << it.key();
            // The stored value of the same field decides whether the text must be a number; fields
            // and values are collected in one pass so their indices line up.
            values << StoredForm(it.value(), Model.StoredValue(row, it.key()), it.key());
        }
        QList<bool> keyIsNull;
        const QList<QVariant> keyValues = KeyValues(Model, row, keyIsNull);
        q.SetSQL(UpdateSql(fields, keyIsNull));
        for (int i = 0; i < values.size(); ++i) q.SetParam(QStringLiteral("V%1").arg(i), values[i]);
        for (int i = 0; i < keyValues.size(); ++i)
            if (!keyIsNull[i]) q.SetParam(QStringLiteral("K%1").arg(i), keyValues[i]);
    } catch (const EVyError &e) {
        // A fault found while building the statement (bad name, bad number, missing key) returns
        // before any transaction starts, and the edits stay pending.
        result.Error = QString::fromUtf8(e.what());
        return result;
    }
    result = RunOne(q, QStringLiteral("saved"));
    if (!result.Ok) return result;
    // Cleared only after the commit, so a failed save keeps the edits for another try.
    Model.ClearPending();
    try {
        // A refresh failure leaves Ok true with Error set: the row was written but could not be
        // read again.
        Model.Refresh();
    } catch (const EVyError &e) {
        result.Error = QString::fromUtf8(e.what());  // saved, but the rows could not be read again
    }
    return result;
}

TRowWriteResult TRowWriter::Delete(TQueryTableModel &Model) const
{
    TRowWriteResult result;
    const int row = Model.CurrentRow();
    // Unlike Save there is no pending check: a delete always needs a current row, a connection and
    // a key.
    if (row < 0 || !database_ || !database_->Connected() || keys_.isEmpty()) {
        result.Error = QStringLiteral("There is no row to delete.");
        return result;
    }
    TVyQuery q(database_);
    try {
        QList<bool> keyIsNull;
        const QList<QVariant> keyValues = KeyValues(Model, row, keyIsNull);
        q.SetSQL(
            QStringLiteral("DELETE FROM %1 WHERE %2").arg(Bracket(table_), KeyWhere(keyIsNull)));
        for (int i = 0; i < keyValues.size(); ++i)
            if (!keyIsNull[i]) q.SetParam(QStringLiteral("K%1").arg(i), keyValues[i]);
    } catch (const EVyError &e) {
        result.Error = QString::fromUtf8(e.what());
        return result;
    }
    result = RunOne(q, QStringLiteral("deleted"));
    if (!result.Ok) return result;
    Model.ClearPending();
    try {
        Model.Refresh();
    } catch (const EVyError &e) {
        result.Error = QString::fromUtf8(e.what());
    }
    return result;
}
