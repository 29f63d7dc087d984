/*
 * Loads the rows of a query into a row cache and serves them to Qt views, reading the first block
 * at open and the rest on an idle timer or as views ask. Open, Close and Refresh act on the query
 * and then call Reload, which rebuilds everything from the query as it stands: field names, cached
 * rows, the open serial that later reads are checked against, the current row and the look-up
 * tables. ReadMore appends rows the query fetched beyond the cache inside an insert-rows block.
 * Value lays pending edits over the current row, and registered observers hear of each row move
 * and pending change.
 */
#include "app/shell/kit/QueryTableModel.h"

#include <QCoreApplication>

#include "app/shell/kit/LookUpSources.h"
#include "app/shell/kit/WindowMessages.h"
#include "app/shell/kit/WorkContext.h"
#include "framework/model/core/VyErrors.h"
#include "framework/storage/database/VyDatabase.h"
#include "framework/storage/database/VyJetValue.h"

TQueryTableModel::TQueryTableModel(QObject *Parent) : QAbstractTableModel(Parent)
{
    // An interval of 0 makes the timer fire whenever the event loop is idle, so each timeout reads
    // one IdleRows block until ReadMore stops it.
    idle_.setInterval(0);
    connect(&idle_, &QTimer::timeout, this, [this] { ReadMore(IdleRows); });
}

void TQueryTableModel::SetQuery(TVyQuery *Query)
{
    query_ = Query;
    // The model is rebuilt from whatever state the new query is in, open or closed.
    Reload();
}

void TQueryTableModel::SetColumns(std::vector<TGridColumn> Columns)
{
    beginResetModel();
    columns_ = std::move(Columns);
    endResetModel();
}

void TQueryTableModel::SetLookUps(std::vector<TLookUpField> LookUps)
{
    beginResetModel();
    lookUps_ = std::move(LookUps);
    // Until the next Reload refills them, look-up fields read null, because StoredValue checks a
    // look-up's index against this vector's size.
    lookUpTables_.clear();
    endResetModel();
}

void TQueryTableModel::Open()
{
    try {
        if (query_) {
            // Only FirstRows (200) rows are fetched here; Reload starts the idle timer for the
            // rest.
            query_->SetFetchBlock(FirstRows);
            query_->Open();
        }
    } catch (...) {
        // A failing open still rebuilds the model from the query's state before the error
        // propagates, so views are not left holding the old rows.
        Reload();
        throw;
    }
    Reload();
}

void TQueryTableModel::Close()
{
    if (query_) query_->Close();
    Reload();
}

void TQueryTableModel::Refresh()
{
    if (!query_) return;
    // Read before the reopen, because Reload resets current_ to -1.
    const int keep = current_;
    try {
        query_->SetFetchBlock(FirstRows);
        query_->Open();
        // Read as far as the row kept.
        while (keep >= 0 && query_->FetchedCount() <= keep && query_->CanFetchMore())
            query_->FetchMore(keep + 1 - query_->FetchedCount());
    } catch (...) {
        Reload();
        throw;
    }
    // Example: kept row 500 and the query now holds 300 rows, so the loop fetches until
    // CanFetchMore is false, the query's row becomes min(500, 299) = 299, and Reload then takes
    // 299 as the current row.
    if (keep >= 0 && query_->FetchedCount() > 0)
        query_->SetRecNo(std::min(keep, query_->FetchedCount() - 1));
    Reload();
}

void TQueryTableModel::LoadLookUps()
{
    // One table per look-up field, in the order of lookUps_, so StoredValue finds a field's table
    // by its index; without a data module every table is empty.
    lookUpTables_.clear();
    for (const TLookUpField &l : lookUps_)
        lookUpTables_.push_back(data_ ? LookUpTable(*data_, l.Source, l.SourceKey, l.SourceResult)
                                      : QHash<QString, QVariant>());
}

void TQueryTableModel::Reload()
{
    // The reset starts before the cache is emptied, and the timer stops because its reads belonged
    // to the previous opening.
    beginResetModel();
    idle_.stop();
    pending_.clear();
    fields_.clear();
    rows_.clear();
    active_ = query_ && query_->Active();
    current_ = -1;
    if (active_) {
        fields_ = query_->FieldNames();
        // The serial ties the cache to this opening: ReadMore and canFetchMore refuse to append
        // once the query has been reopened by other code.
        serial_ = query_->OpenSerial();
        // The query's row is kept before AppendRows moves it from row to row.
        const int keep = query_->RecNo();
        AppendRows(query_->FetchedCount());
        if (query_->CanFetchMore()) idle_.start();
        // The query's own row becomes current, clamped to the cached rows; with no rows current
        // stays -1 and the query is put on row 0.
        if (!rows_.empty()) current_ = std::min(keep, int(rows_.size()) - 1);
        query_->SetRecNo(current_ < 0 ? 0 : current_);
        try {
            LoadLookUps();
        } catch (...) {
            // One empty table per field keeps StoredValue's index lookup valid, and the reset is
            // closed before rethrowing.
            lookUpTables_.assign(lookUps_.size(), {});
            endResetModel();
            throw;
        }
    }
    endResetModel();
    // Observers hear of the current row after every reload, even when it did not change.
    CurrentRowChanged(current_);
    PendingChanged();
}

// Reads each missing row by moving the query's row to it and copying every field, then puts the
// query's row back, bounded by FetchedCount.
void TQueryTableModel::AppendRows(int Upto)
{
    const int keep = query_->RecNo();
    for (int r = int(rows_.size()); r < Upto; ++r) {
        query_->SetRecNo(r);
        std::vector<QVariant> row;
        row.reserve(size_t(fields_.size()));
        for (int i = 0; i < fields_.size(); ++i) row.push_back(query_->Field(i));
        rows_.push_back(std::move(row));
    }
    query_->SetRecNo(std::min(keep, query_->FetchedCount()));
}

void TQueryTableModel::ReadMore(int Rows)
{
    // If the model is inactive, the query is closed or its serial no longer matches, the timer
    // stops and nothing is appended.
    if (!active_ || !query_ || !query_->Active() || query_->OpenSerial() != serial_) {
        idle_.stop();
        return;
    }
    // A fetch happens only when the query holds no fetched rows beyond the cache; Rows < 0 is
    // passed as 0, the case RowCount uses to read the whole result.
    if (Rows < 0 || query_->FetchedCount() <= LoadedRowCount()) {
        try {
            query_->FetchMore(Rows < 0 ? 0 : Rows);
        } catch (const EVyError &e) {
            // The query stops reading and the rows read stay: the user is
            // told that the grid does not hold the whole result. The box
            // opens after the call (a view may be asking for its rows).
            const QString text =
                QStringLiteral("조회 결과를 끝까지 읽지 못했습니다. 읽은 %1행만 표시합니다.\n%2")
                    .arg(query_->FetchedCount())
                    .arg(QString::fromUtf8(e.what()));
            QTimer::singleShot(0, QCoreApplication::instance(),
                               [text] { ShowWindowError(&WorkContext(), text); });
        }
    }
    const int upto = query_->FetchedCount();
    if (upto > LoadedRowCount()) {
        // Example: 200 cached and 2200 fetched inserts rows 200 to 2199 in a single block.
        beginInsertRows({}, LoadedRowCount(), upto - 1);
        AppendRows(upto);
        endInsertRows();
    }
    if (!query_->CanFetchMore()) idle_.stop();
}

int TQueryTableModel::RowCount() const
{
    // RowCount is const but must read the rest, so it casts away const to call ReadMore(-1);
    // rowCount, by contrast, reports only cached rows and lets views pull more through
    // canFetchMore and fetchMore.
    if (active_ && query_ && (query_->CanFetchMore() || query_->FetchedCount() > LoadedRowCount()))
        const_cast<TQueryTableModel *>(this)->ReadMore(-1);
    return LoadedRowCount();
}

bool TQueryTableModel::canFetchMore(const QModelIndex &Parent) const
{
    // The same conditions as ReadMore's guard, so views ask only when an append can happen.
    return !Parent.isValid() && active_ && query_ && query_->Active() &&
           query_->OpenSerial() == serial_ &&
           (query_->CanFetchMore() || query_->FetchedCount() > LoadedRowCount());
}

void TQueryTableModel::fetchMore(const QModelIndex &Parent)
{
    if (!Parent.isValid()) ReadMore(IdleRows);
}

int TQueryTableModel::QueryField(const QString &Field) const
{
    // Linear, case-insensitive scan returning the first match.
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(Field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

const TLookUpField *TQueryTableModel::LookUp(const QString &Field) const
{
    for (const TLookUpField &l : lookUps_)
        if (l.Name.compare(Field, Qt::CaseInsensitive) == 0) return &l;
    return nullptr;
}

const TGridColumn *TQueryTableModel::Column(const QString &Field) const
{
    for (const TGridColumn &c : columns_)
        if (c.Field.compare(Field, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

bool TQueryTableModel::HasField(const QString &Field) const
{
    return QueryField(Field) >= 0 || LookUp(Field) != nullptr;
}

QVariant TQueryTableModel::StoredValue(int Row, const QString &Field) const
{
    // Asking for a row past the cache reads the whole result first.
    if (Row >= LoadedRowCount()) RowCount();  // a row not read yet
    if (Row < 0 || Row >= LoadedRowCount()) return {};
    const int at = QueryField(Field);
    if (at >= 0) return rows_[size_t(Row)][size_t(at)];
    const TLookUpField *l = LookUp(Field);
    if (!l) return {};
    // The look-up's position in lookUps_ selects its table; the key comes through StoredValue, so
    // it ignores pending edits, and is upper-cased before the lookup.
    const size_t which = size_t(l - lookUps_.data());
    if (which >= lookUpTables_.size()) return {};
    const QVariant key = StoredValue(Row, l->KeyField);
    if (key.isNull()) return {};
    return lookUpTables_[which].value(key.toString().toUpper());
}

QVariant TQueryTableModel::Value(int Row, const QString &Field) const
{
    // Pending edits apply to the current row only, their declared names matched without regard to
    // case.
    if (Row == current_ && !pending_.isEmpty()) {
        for (auto it = pending_.cbegin(); it != pending_.cend(); ++it)
            if (it.key().compare(Field, Qt::CaseInsensitive) == 0) return it.value();
    }
    return StoredValue(Row, Field);
}

QString TQueryTableModel::Text(int Row, const QString &Field, const TDisplayFormat &Format) const
{
    return FormatValue(Value(Row, Field), Format);
}

QString TQueryTableModel::Text(int Row, const QString &Field) const
{
    // A field without a column is shown in a default format.
    const TGridColumn *c = Column(Field);
    return Text(Row, Field, c ? c->Format : TDisplayFormat());
}

bool TQueryTableModel::SetCurrentRow(int Row)
{
    if (Row >= LoadedRowCount()) RowCount();  // a row not read yet
    // An out-of-range row keeps the current row when rows exist, else becomes -1. Example: 10
    // rows, current 3, Row 15 gives 3 and returns true without moving.
    if (Row < 0 || Row >= LoadedRowCount()) Row = LoadedRowCount() > 0 ? current_ : -1;
    if (Row == current_) return true;
    if (!pending_.isEmpty()) {
        // A refused move re-announces the kept row so views put their selection back; without
        // BeforeRowChange the pending edits are dropped.
        if (BeforeRowChange && !BeforeRowChange()) {
            CurrentRowChanged(current_);  // the views go back to the row kept
            return false;
        }
        ClearPending();
    }
    current_ = Row;
    // Keeps the query's own row in step with the grid.
    if (query_ && query_->Active() && Row >= 0) query_->SetRecNo(Row);
    CurrentRowChanged(current_);
    return true;
}

bool TQueryTableModel::FieldEditable(const QString &Field) const
{
    if (!editable_ || QueryField(Field) < 0) return false;
    for (const QString &f : editableFields_)
        if (f.compare(Field, Qt::CaseInsensitive) == 0) return true;
    const TGridColumn *c = Column(Field);
    return c && c->Editable;
}

bool TQueryTableModel::SetPending(const QString &Field, const QVariant &Value)
{
    if (current_ < 0 || !FieldEditable(Field)) return false;
    // The pending key takes the query's spelling of the name, not the caller's.
    const QString name = fields_[QueryField(Field)];
    // A value equal in both content and type to the stored one removes the entry, so typing the
    // original back clears the edit.
    if (Value == StoredValue(current_, name) &&
        Value.typeId() == StoredValue(current_, name).typeId())
        pending_.remove(name);
    else
        pending_.insert(name, Value);
    const int row = current_;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    PendingChanged();
    return true;
}

void TQueryTableModel::ClearPending()
{
    if (pending_.isEmpty()) return;
    pending_.clear();
    if (current_ >= 0) emit dataChanged(index(current_, 0), index(current_, columnCount() - 1));
    PendingChanged();
}

int TQueryTableModel::rowCount(const QModelIndex &Parent) const
{
    return Parent.isValid() ? 0 : LoadedRowCount();
}

int TQueryTableModel::columnCount(const QModelIndex &Parent) const
{
    return Parent.isValid() ? 0 : int(columns_.size());
}

QVariant TQueryTableModel::data(const QModelIndex &Index, int Role) const
{
    if (!Index.isValid() || Index.column() >= int(columns_.size())) return {};
    const TGridColumn &c = columns_[size_t(Index.column())];
    switch (Role) {
    case Qt::DisplayRole: return Text(Index.row(), c.Field, c.Format);
    // Editing starts from the raw value (with pending edits) as Jet text, not in the column's
    // display format.
    case Qt::EditRole: return JetDisplayText(Value(Index.row(), c.Field));
    case Qt::TextAlignmentRole:
        return c.Format.Kind == TDisplayKind::Number
                   ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                   : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    default: return {};
    }
}

QVariant TQueryTableModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    if (Role != Qt::DisplayRole) return {};
    if (Orientation == Qt::Vertical) return {};
    if (Section < 0 || Section >= int(columns_.size())) return {};
    const TGridColumn &c = columns_[size_t(Section)];
    // A column without a caption is headed by its field name.
    return c.Caption.isEmpty() ? c.Field : c.Caption;
}

Qt::ItemFlags TQueryTableModel::flags(const QModelIndex &Index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(Index);
    if (Index.isValid() && Index.column() < int(columns_.size()) &&
        FieldEditable(columns_[size_t(Index.column())].Field))
        f |= Qt::ItemIsEditable;
    return f;
}

bool TQueryTableModel::setData(const QModelIndex &Index, const QVariant &Value, int Role)
{
    if (Role != Qt::EditRole || !Index.isValid() || Index.column() >= int(columns_.size()))
        return false;
    // Editing another row first moves the current row there, which BeforeRowChange may refuse.
    if (Index.row() != current_ && !SetCurrentRow(Index.row())) return false;
    return SetPending(columns_[size_t(Index.column())].Field, Value);
}

void TQueryTableModel::WhenCurrentRowChanged(QObject *Owner, std::function<void(int)> Call)
{
    rowObservers_.emplace_back(Owner, std::move(Call));
}

void TQueryTableModel::WhenPendingChanged(QObject *Owner, std::function<void()> Call)
{
    pendingObservers_.emplace_back(Owner, std::move(Call));
}

void TQueryTableModel::CurrentRowChanged(int Row)
{
    // Observers whose owner was destroyed are dropped; the loop runs over a copy, and each owner
    // is checked again because a call may destroy another owner.
    std::erase_if(rowObservers_, [](const auto &o) { return o.first.isNull(); });
    const auto observers = rowObservers_;  // an observer may add others
    for (const auto &[owner, call] : observers)
        if (owner) call(Row);
}

void TQueryTableModel::PendingChanged()
{
    std::erase_if(pendingObservers_, [](const auto &o) { return o.first.isNull(); });
    const auto observers = pendingObservers_;
    for (const auto &[owner, call] : observers)
        if (owner) call();
}
