/*
 * Holds the row sources a report reads and the records made from their rows. TVyReportRows::Record
 * snapshots one row into a TVyReportRecord that reuses a shared column list. Detail sources are
 * refreshed per master row through Reopen: an in-memory table filters its own rows, while a query
 * sets its parameters from the master's columns and opens again.
 */
#include "framework/ui/reports/VyReportRows.h"

#include "framework/storage/database/VyDatabase.h"

TVyReportRecord::TVyReportRecord(std::shared_ptr<const QStringList> columns,
                                 std::vector<QVariant> values)
    : columns_(std::move(columns)), values_(std::move(values))
{}

QVariant TVyReportRecord::Value(const QString &column) const
{
    if (columns_) {
        // An exact (case-sensitive) match is tried first. The case-insensitive scan after it only
        // runs when that fails, and both stay within the values actually held.
        const int i = int(columns_->indexOf(column, 0));
        if (i >= 0 && i < int(values_.size())) return values_[size_t(i)];
        for (int c = 0; c < columns_->size() && c < int(values_.size()); ++c)
            if (columns_->at(c).compare(column, Qt::CaseInsensitive) == 0)
                return values_[size_t(c)];
    }
    // An empty record, or a column found nowhere, falls through to the parent chain and ends in a
    // null QVariant.
    return parent_ ? parent_->Value(column) : QVariant();
}

void TVyReportRows::Reopen(const TVyReportRecord &) {}

TVyReportRecord TVyReportRows::Record(int row) const
{
    // Out of range gives an empty record, whose lookups all go to its parent (none here).
    if (row < 0 || row >= Count()) return {};
    const QStringList columns = Columns();
    // Equal lists that share their data compare at once.
    if (!columns_ || *columns_ != columns) columns_ = std::make_shared<const QStringList>(columns);
    std::vector<QVariant> values;
    values.reserve(size_t(columns.size()));
    for (int c = 0; c < columns.size(); ++c) values.push_back(Value(row, c));
    return TVyReportRecord(columns_, std::move(values));
}

void TVyReportTable::LinkTo(const QString &keyColumn, const QString &masterColumn)
{
    key_ = keyColumn;
    masterKey_ = masterColumn;
}

int TVyReportTable::Count() const
{
    // Once Reopen has filtered the table, Count reports only the matching rows.
    return filtered_ ? int(shown_.size()) : int(rows_.size());
}

QVariant TVyReportTable::Value(int row, int column) const
{
    if (row < 0 || row >= Count()) return {};
    // With a filter, row is an index into shown_, which maps it back to the stored row.
    const auto &values = rows_[size_t(filtered_ ? shown_[size_t(row)] : row)];
    return column >= 0 && column < int(values.size()) ? values[size_t(column)] : QVariant();
}

void TVyReportTable::Reopen(const TVyReportRecord &master)
{
    if (key_.isEmpty()) return;
    filtered_ = true;
    shown_.clear();
    // A missing key column, or a null master value, leaves shown_ empty, so the detail shows no
    // rows. Example: a master with CustId 7 shows only the rows whose key column equals 7 by
    // QVariant comparison.
    const int k = int(columns_.indexOf(key_));
    const QVariant want = master.Value(masterKey_);
    for (size_t r = 0; r < rows_.size(); ++r)
        if (k >= 0 && k < int(rows_[r].size()) && !want.isNull() && rows_[r][size_t(k)] == want)
            shown_.push_back(int(r));
}

QStringList TVyQueryRows::Columns() const
{
    return query_.FieldNames();
}

int TVyQueryRows::Count() const
{
    return query_.RecordCount();
}

QVariant TVyQueryRows::Value(int row, int column) const
{
    if (row < 0 || row >= query_.RecordCount()) return {};
    // The query is moved only when it is not already on the row, so reading the columns of one row
    // in order costs one move.
    if (query_.RecNo() != row) query_.SetRecNo(row);
    return query_.Field(column);
}

void TVyQueryRows::Reopen(const TVyReportRecord &master)
{
    query_.Close();
    if (const QStringList *columns = master.Columns()) {
        // Each parameter takes the value of the first master column whose name matches it,
        // ignoring case. Parameters with no match keep their earlier values.
        for (int p = 0; p < query_.ParamCount(); ++p) {
            const QString name = query_.ParamName(p);
            for (const QString &c : *columns)
                if (c.compare(name, Qt::CaseInsensitive) == 0) {
                    query_.SetParam(p, master.Value(c));
                    break;
                }
        }
    }
    query_.Open();
}
