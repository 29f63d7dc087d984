// The rows a report prints: an abstract source (so forms render over a
// table in tests as over a map-database query in the program), a record
// snapshot of one row, an in-memory table and the adapter over TVyQuery.
#pragma once

#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

class TVyQuery;

// One row's values by column name (letter case ignored, as Jet does). An
// empty record answers null for every column.
class TVyReportRecord {
public:
    TVyReportRecord() = default;
    TVyReportRecord(std::shared_ptr<const QStringList> columns, std::vector<QVariant> values);

    // A column the record lacks is looked up in the parent (a detail row
    // reads its master's columns).
    void SetParent(std::shared_ptr<const TVyReportRecord> parent) { parent_ = std::move(parent); }

    QVariant Value(const QString &column) const;
    bool IsEmpty() const { return values_.empty(); }
    const QStringList *Columns() const { return columns_.get(); }

private:
    std::shared_ptr<const QStringList> columns_;
    std::vector<QVariant> values_;
    std::shared_ptr<const TVyReportRecord> parent_;
};

class TVyReportRows {
public:
    virtual ~TVyReportRows() = default;
    virtual QStringList Columns() const = 0;
    virtual int Count() const = 0;
    virtual QVariant Value(int row, int column) const = 0;
    // A detail source opens again for each master row; the default keeps
    // its rows.
    virtual void Reopen(const TVyReportRecord &master);

    // The row as a record (an empty record outside the rows).
    TVyReportRecord Record(int row) const;

private:
    mutable std::shared_ptr<const QStringList> columns_;
};

// Rows held in memory; a detail table may filter itself per master row.
class TVyReportTable : public TVyReportRows {
public:
    explicit TVyReportTable(QStringList columns) : columns_(std::move(columns)) {}
    void AddRow(std::vector<QVariant> values) { rows_.push_back(std::move(values)); }
    // Detail use: on Reopen, only the rows whose KeyColumn equals the
    // master's MasterColumn are shown.
    void LinkTo(const QString &keyColumn, const QString &masterColumn);

    QStringList Columns() const override { return columns_; }
    int Count() const override;
    QVariant Value(int row, int column) const override;
    void Reopen(const TVyReportRecord &master) override;

private:
    QStringList columns_;
    std::vector<std::vector<QVariant>> rows_;
    QString key_, masterKey_;
    std::vector<int> shown_;
    bool filtered_ = false;
};

// A map-database query as report rows. As a detail source, Reopen closes
// the query, sets every parameter whose name is a column of the master row
// to that row's value, and opens it again (errors of the query propagate).
class TVyQueryRows : public TVyReportRows {
public:
    explicit TVyQueryRows(TVyQuery &query) : query_(query) {}
    QStringList Columns() const override;
    int Count() const override;
    QVariant Value(int row, int column) const override;
    void Reopen(const TVyReportRecord &master) override;

private:
    TVyQuery &query_;
};
