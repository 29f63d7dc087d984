// Saving an editable grid's row: the pending edits of the model's current
// row are written to one table by the table's whole key, as one statement
// in one transaction, every value a bound parameter and every name
// quoted. The statement must change exactly that one row: when the key
// matches no row or several, nothing is written. The editors never insert
// rows. After a save the model is read again with the same current row.
#pragma once

#include <QString>
#include <QStringList>

class TQueryTableModel;
class TVyDatabase;
class TVyQuery;

struct TRowWriteResult {
    bool Ok = false;
    QString Error;  // why nothing was written
};

class TRowWriter {
public:
    // Table and KeyFields: the table the edits go to and its whole key
    // (fields of the model's query of the same names).
    TRowWriter(TVyDatabase *Database, QString Table, QStringList KeyFields);

    // Writes the pending edits of the current row (none: nothing to do,
    // Ok). On failure the pending edits stay, so the user can try again.
    TRowWriteResult Save(TQueryTableModel &Model) const;
    // Deletes the current row by the whole key, in one transaction; the
    // statement must remove exactly that row, else nothing is deleted. The
    // model is read again afterwards.
    TRowWriteResult Delete(TQueryTableModel &Model) const;
    // The statement Save runs for these fields (for messages and tests).
    QString UpdateSql(const QStringList &Fields, const QList<bool> &KeyIsNull) const;

private:
    QString KeyWhere(const QList<bool> &KeyIsNull) const;
    // The current row's key values (null flags beside); raises when the
    // model lacks a key field.
    QList<QVariant> KeyValues(const TQueryTableModel &Model, int Row, QList<bool> &KeyIsNull) const;
    // Runs the statement as the one change of one transaction.
    TRowWriteResult RunOne(TVyQuery &Query, const QString &Done) const;

    TVyDatabase *database_;
    QString table_;
    QStringList keys_;
};
