// The map database: an SQLite file (named "<map>.mdb" like the Jet file it
// replaces) that runs the application's Jet SQL through TVyQuery. SQLite
// gets Jet's functions (JETMID, JETINT, ... see VyJetSql.h) on every
// connection.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

struct sqlite3;
class TVyQuery;

class TVyDatabase {
public:
    TVyDatabase() = default;
    ~TVyDatabase();
    TVyDatabase(const TVyDatabase &) = delete;
    TVyDatabase &operator=(const TVyDatabase &) = delete;

    // Opens the SQLite file (created when Create and missing). Raises
    // EVyDatabaseError when the file is missing, is not an SQLite database
    // or cannot be opened.
    void Open(const QString &FileName, bool Create = false);
    void Close();
    bool Connected() const { return db_ != nullptr; }
    const QString &FileName() const { return fileName_; }

    // Runs SQLite text of our own making (schema scripts); never text
    // built from values.
    void ExecScript(const QString &Sql);
    // Table names of the database, in name order.
    QStringList TableNames() const;

    sqlite3 *Handle() const { return db_; }
    // Bumped by every Close, so queries know their rows are stale.
    int Generation() const { return generation_; }

    // Queries whose rows are still being read (TVyQuery::SetFetchBlock) read
    // the rest before anything changes the database through it, so that
    // their rows stay those of the moment they were opened.
    void ReadPendingRows();

private:
    friend class TVyQuery;
    void EndPending();

    sqlite3 *db_ = nullptr;
    QString fileName_;
    int generation_ = 0;
    std::vector<TVyQuery *> pending_;
};

// Registers the Jet functions on a connection (also used by the converter).
void RegisterJetFunctions(sqlite3 *Db);

// A query in the manner of the application's datasets: Jet SQL text with
// parameters, opened into a static set of rows with a current row.
class TVyQuery {
public:
    explicit TVyQuery(TVyDatabase *Database = nullptr) : database_(Database) {}
    ~TVyQuery();
    TVyQuery(const TVyQuery &) = delete;
    TVyQuery &operator=(const TVyQuery &) = delete;

    void SetDatabase(TVyDatabase *Database);
    TVyDatabase *Database() const { return database_; }

    // Setting the text closes the query and rebuilds its parameter list:
    // one parameter per distinct ":NAME" in order of first use, one per "?".
    void SetSQL(const QString &JetSql);
    const QString &SQL() const { return sql_; }

    int ParamCount() const { return int(paramNames_.size()); }
    QString ParamName(int Index) const;
    // Raises EVyDatabaseError for an index or name the query lacks.
    void SetParam(int Index, const QVariant &Value);
    void SetParam(const QString &Name, const QVariant &Value);
    QVariant Param(int Index) const;
    // Clears every parameter value to null.
    void ClearParams();

    // Runs a statement that returns rows and keeps them; raises
    // EVyDatabaseError on any failure (the query is then closed).
    void Open();
    // Runs a statement that changes rows; answers the number changed.
    int ExecSQL();
    void Close();
    bool Active() const;

    // Reading in blocks: with Rows > 0, Open reads the first Rows rows and
    // the rest as they are asked for (FetchMore; RecordCount reads them all,
    // Eof and SetRecNo as far as they look). The set of rows is the same as
    // with 0, the default, which reads every row on Open.
    void SetFetchBlock(int Rows) { fetchBlock_ = Rows > 0 ? Rows : 0; }
    int FetchBlock() const { return fetchBlock_; }
    // Changes with every Open and Close: rows read under one value belong
    // to one set.
    int OpenSerial() const { return serial_; }
    // The rows read so far.
    int FetchedCount() const { return Active() ? int(rows_.size()) : 0; }
    // Rows remain to be read.
    bool CanFetchMore() const { return Active() && stmt_ != nullptr; }
    // Reads up to Rows more rows (all that remain for Rows <= 0) and answers
    // how many; raises EVyDatabaseError (the rows read before stay; none
    // remain to be read). Reading the rest on behalf of RecordCount, Eof or
    // SetRecNo ends quietly at such an error.
    int FetchMore(int Rows);

    int RecordCount() const
    {
        ReadUpTo(-1);
        return Active() ? int(rows_.size()) : 0;
    }
    bool IsEmpty() const
    {
        ReadUpTo(1);
        return FetchedCount() == 0;
    }
    bool Eof() const
    {
        if (stmt_ && row_ >= int(rows_.size())) ReadUpTo(row_ + 1);
        return !Active() || row_ >= int(rows_.size());
    }
    void First() { row_ = 0; }
    void Next()
    {
        if (row_ < int(rows_.size())) ++row_;
    }
    int RecNo() const { return row_; }
    void SetRecNo(int Row);

    const QStringList &FieldNames() const { return fields_; }
    // Field index by name, compared without regard to letter case; -1 when
    // the query has no such field.
    int FieldIndex(const QString &Name) const;
    // The current row's value; raises EVyDatabaseError for an unknown field
    // or when there is no current row.
    QVariant Field(int Index) const;
    QVariant FieldByName(const QString &Name) const;
    // The value as Jet shows it (VyJetValue.h).
    QString AsString(const QString &Name) const;

private:
    friend class TVyDatabase;
    void Bind(struct sqlite3_stmt *Stmt) const;
    struct sqlite3_stmt *Prepare(bool &IsSelect);
    // Reads rows until Count are held (all for Count < 0); quiet on errors.
    void ReadUpTo(int Count) const;
    // Reads up to Rows rows (all for Rows < 0); false and the text of the
    // error when the statement failed. Either way the statement is ended
    // once no rows remain.
    bool ReadRows(int Rows, QString &Error) const;
    void EndStatement() const;

    TVyDatabase *database_ = nullptr;
    QString sql_;
    QString translated_;
    QStringList placeholders_;         // parameter name of each "?"
    std::vector<QString> paramNames_;  // distinct parameters
    std::vector<int> placeholderParam_;
    std::vector<QVariant> values_;
    QStringList fields_;
    // The rows read so far, and the statement still reading (its rows are
    // part of the query's set from Open on, read when needed).
    mutable std::vector<std::vector<QVariant>> rows_;
    mutable struct sqlite3_stmt *stmt_ = nullptr;
    int fetchBlock_ = 0;
    int serial_ = 0;
    bool active_ = false;
    int generation_ = -1;
    int row_ = 0;
};
