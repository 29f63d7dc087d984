// A Qt table model over a query of the map database (TVyQuery): the rows of
// the open query in the declared columns, look-up fields shown as names,
// numbers and dates in the columns' formats, and the current row kept in
// step with the query's own current row (so code reading the query sees the
// row the grid shows). The model reads the rows when the query is opened or
// refreshed through it; it never runs SQL on its own. A query opened through
// the model reads its first rows at once and the rest in small blocks while
// the program is idle (or as the grid scrolls to them), so that a large
// result shows its first rows without waiting for the last; RowCount and
// everything that looks at a row not yet read read the rest first.
//
// An editable model keeps the changed values of the current row as pending
// edits until a row writer saves them (TRowWriter) or they are dropped; the
// model never writes to the database itself.
#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <vector>

#include "app/shell/kit/GridColumn.h"

class TDModule;
class TVyQuery;

class TQueryTableModel : public QAbstractTableModel {
public:
    explicit TQueryTableModel(QObject *Parent = nullptr);

    // The query (not owned) and the data module of the look-up sources.
    void SetQuery(TVyQuery *Query);
    TVyQuery *Query() const { return query_; }
    void SetDataModule(TDModule *Data) { data_ = Data; }
    void SetColumns(std::vector<TGridColumn> Columns);
    const std::vector<TGridColumn> &Columns() const { return columns_; }
    void SetLookUps(std::vector<TLookUpField> LookUps);

    // Opens the query with the parameters it holds and reads its rows;
    // raises EVyDatabaseError (the model is then empty).
    void Open();
    // Closes the query; the model is empty.
    void Close();
    // Opens the query again with the same parameters and keeps the current
    // row (the last row when the query shrank).
    void Refresh();
    // Reads the rows of the query as it stands (opened or closed by others).
    void Reload();
    bool Active() const { return active_; }

    // Every row of the query (those not read yet are read first).
    int RowCount() const;
    // The rows read so far (what the grid shows).
    int LoadedRowCount() const { return int(rows_.size()); }
    const QStringList &FieldNames() const { return fields_; }
    // A field of the query or a look-up field (names compared without
    // regard to letter case).
    bool HasField(const QString &Field) const;
    // The stored value (a look-up field's name from its source); null for
    // an unknown field or row. The current row shows its pending edits.
    QVariant Value(int Row, const QString &Field) const;
    // The value as shown: in the format of the field's column, else as Jet
    // shows it.
    QString Text(int Row, const QString &Field) const;
    QString Text(int Row, const QString &Field, const TDisplayFormat &Format) const;
    // The value as read from the database, without pending edits.
    QVariant StoredValue(int Row, const QString &Field) const;

    // -1 when the query holds no row.
    int CurrentRow() const { return current_; }
    // Moves the current row (and the query's). False when the move was
    // refused (pending edits that could not be saved).
    bool SetCurrentRow(int Row);
    QVariant CurrentValue(const QString &Field) const { return Value(current_, Field); }

    // Editing: only editable columns (and fields named by SetEditableFields)
    // take values, and only for the current row.
    void SetEditable(bool Editable) { editable_ = Editable; }
    bool Editable() const { return editable_; }
    void SetEditableFields(const QStringList &Fields) { editableFields_ = Fields; }
    bool FieldEditable(const QString &Field) const;
    // False when the field is not editable or there is no current row.
    bool SetPending(const QString &Field, const QVariant &Value);
    const QHash<QString, QVariant> &Pending() const { return pending_; }
    bool HasPending() const { return !pending_.isEmpty(); }
    void ClearPending();
    // Asked before the current row moves while edits are pending; false
    // keeps the row. Without it the pending edits are dropped.
    std::function<bool()> BeforeRowChange;

    // QAbstractTableModel
    int rowCount(const QModelIndex &Parent = {}) const override;
    int columnCount(const QModelIndex &Parent = {}) const override;
    QVariant data(const QModelIndex &Index, int Role) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
    Qt::ItemFlags flags(const QModelIndex &Index) const override;
    bool setData(const QModelIndex &Index, const QVariant &Value, int Role) override;
    bool canFetchMore(const QModelIndex &Parent) const override;
    void fetchMore(const QModelIndex &Parent) override;

    // Observers, called while Owner lives: the current row moved (also
    // after the rows were read again; -1 for none), the pending edits
    // changed. That the rows were read again is the model's modelReset.
    void WhenCurrentRowChanged(QObject *Owner, std::function<void(int Row)> Call);
    void WhenPendingChanged(QObject *Owner, std::function<void()> Call);

    // Rows a query opened through the model reads at once, and then at a
    // time while the program is idle.
    static constexpr int FirstRows = 200;
    static constexpr int IdleRows = 2000;

private:
    // Takes the rows the query has read beyond the model's (and reads Rows
    // more first when it holds none beyond them; all for Rows < 0). A
    // failing read ends the query's reading; the rows read stay.
    void ReadMore(int Rows);
    void AppendRows(int Upto);
    void CurrentRowChanged(int Row);
    void PendingChanged();

    int QueryField(const QString &Field) const;
    const TLookUpField *LookUp(const QString &Field) const;
    const TGridColumn *Column(const QString &Field) const;
    void LoadLookUps();

    TVyQuery *query_ = nullptr;
    TDModule *data_ = nullptr;
    std::vector<TGridColumn> columns_;
    std::vector<TLookUpField> lookUps_;
    std::vector<QHash<QString, QVariant>> lookUpTables_;
    QStringList fields_;
    std::vector<std::vector<QVariant>> rows_;
    bool active_ = false;
    int current_ = -1;
    bool editable_ = false;
    QStringList editableFields_;
    QHash<QString, QVariant> pending_;  // field name (as declared) -> value
    QTimer idle_;                       // reads the rest block by block
    int serial_ = -1;                   // the query's open serial of the rows
    std::vector<std::pair<QPointer<QObject>, std::function<void(int)>>> rowObservers_;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> pendingObservers_;
};
