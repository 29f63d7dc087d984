/*
 * Wraps one SQLite connection (TVyDatabase) and the queries run on it (TVyQuery), which translate
 * Jet SQL through TranslateJetSql, bind their parameters and copy result rows into memory. A query
 * keeps its statement open while rows remain unread and is listed in the database's pending_ list
 * meanwhile. Before ExecScript or ExecSQL can change the data, ReadPendingRows reads every listed
 * query to its end, so each query's rows are those of the moment it was opened. Closing the
 * connection finalizes the pending statements and bumps the generation, and any query opened
 * earlier then reports Active false.
 */
#include "framework/storage/database/VyDatabase.h"

#include <sqlite3.h>

#include <QFileInfo>

#include "framework/storage/database/VyDatabaseError.h"
#include "framework/storage/database/VyJetSql.h"
#include "framework/storage/database/VyJetValue.h"

namespace {

// Every error path in this file ends here, as an EVyDatabaseError carrying the text.
[[noreturn]] void Fail(const QString &text)
{
    throw EVyDatabaseError(text.toStdString());
}

// Text of the connection's most recent failure.
QString LastError(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// Finalizes its statement when it leaves scope, so a Fail after a prepare leaves no statement
// open; setting Stmt to null hands the statement over, since finalizing null does nothing.
struct StmtGuard {
    sqlite3_stmt *Stmt;
    ~StmtGuard() { sqlite3_finalize(Stmt); }
};

// SQLite integers become qlonglong, text is decoded as UTF-8 using its byte length, blobs are
// copied, and NULL gives an invalid QVariant.
QVariant ColumnValue(sqlite3_stmt *stmt, int col)
{
    switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(stmt, col)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt, col));
    case SQLITE_TEXT:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, col)),
                              sqlite3_column_bytes(stmt, col)));
    case SQLITE_BLOB: {
        const auto *p = static_cast<const char *>(sqlite3_column_blob(stmt, col));
        return QVariant(QByteArray(p, sqlite3_column_bytes(stmt, col)));
    }
    default: return QVariant();
    }
}

}  // namespace

TVyDatabase::~TVyDatabase()
{
    Close();
}

void TVyDatabase::Open(const QString &FileName, bool Create)
{
    // Reopening first drops the old connection and ends its queries.
    Close();
    if (!Create && !QFileInfo(FileName).isFile())
        Fail(QStringLiteral("Could not find file '%1'.").arg(FileName));
    sqlite3 *db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (Create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(FileName.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 can return a handle even when it fails, and that handle must still be
        // closed; no handle at all means SQLite could not allocate one.
        const QString why = db ? LastError(db) : QStringLiteral("out of memory");
        sqlite3_close(db);
        Fail(QStringLiteral("Could not open database '%1': %2").arg(FileName, why));
    }
    // Reading the schema is where a file that is not a database shows it.
    if (sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        Fail(QStringLiteral("Unrecognized database format '%1'.").arg(FileName));
    }
    // Statements wait up to 5000 ms on a locked file before they fail as busy.
    sqlite3_busy_timeout(db, 5000);
    sqlite3_exec(db, "PRAGMA foreign_keys = OFF", nullptr, nullptr, nullptr);
    RegisterJetFunctions(db);
    // The handle is stored only after every check passes, so a failed Open leaves the object
    // closed.
    db_ = db;
    fileName_ = FileName;
}

void TVyDatabase::Close()
{
    // Pending statements are finalized before their connection goes.
    EndPending();
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        // Bumped only when a connection was actually open.
        ++generation_;
    }
}

void TVyDatabase::ExecScript(const QString &Sql)
{
    if (!db_) Fail(QStringLiteral("Operation is not allowed when the object is closed."));
    // Open queries are read to their end before the script can change what they would return.
    ReadPendingRows();
    char *err = nullptr;
    if (sqlite3_exec(db_, Sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString why = QString::fromUtf8(err ? err : "");
        sqlite3_free(err);
        Fail(why);
    }
}

void TVyDatabase::ReadPendingRows()
{
    // Iterates over a copy because ReadUpTo ends each statement once its rows run out, and that
    // erases the query from pending_ during the loop.
    const std::vector<TVyQuery *> pending = pending_;  // each leaves the list
    for (TVyQuery *q : pending) q->ReadUpTo(-1);
}

void TVyDatabase::EndPending()
{
    const std::vector<TVyQuery *> pending = pending_;
    for (TVyQuery *q : pending) q->EndStatement();
    pending_.clear();
}

QStringList TVyDatabase::TableNames() const
{
    QStringList names;
    if (!db_) return names;
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db_,
                       "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                       "'sqlite%' ORDER BY name",
                       -1, &stmt, nullptr);
    // When the prepare fails, stmt stays null, the loop is skipped and the list comes back empty.
    StmtGuard guard{stmt};
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) names << ColumnValue(stmt, 0).toString();
    return names;
}

// --- TVyQuery ---------------------------------------------------------------

TVyQuery::~TVyQuery()
{
    // Takes this query off its database's pending list, so no pointer to it remains there.
    EndStatement();
}

void TVyQuery::SetDatabase(TVyDatabase *Database)
{
    Close();
    database_ = Database;
}

void TVyQuery::SetSQL(const QString &JetSql)
{
    Close();
    sql_ = JetSql;
    translated_.clear();
    placeholders_.clear();
    paramNames_.clear();
    placeholderParam_.clear();
    // The parameter list is built even for text that does not translate;
    // the error is raised when the query is run.
    try {
        // Translated here only to learn the placeholders; Prepare translates the text again when
        // the query runs.
        const TVyJetTranslation t = TranslateJetSql(JetSql);
        translated_ = t.Sql;
        placeholders_ = t.Params;
    } catch (const EVyDatabaseError &) {
        translated_.clear();
    }
    // Named placeholders that match without regard to case share one parameter, and each empty
    // name gets its own: placeholders ["A", "", "a"] give paramNames_ ["A", ""] and
    // placeholderParam_ [0, 1, 0].
    for (const QString &name : placeholders_) {
        int index = -1;
        if (!name.isEmpty())
            for (size_t i = 0; i < paramNames_.size(); ++i)
                if (paramNames_[i].compare(name, Qt::CaseInsensitive) == 0) index = int(i);
        if (index < 0) {
            index = int(paramNames_.size());
            paramNames_.push_back(name);
        }
        placeholderParam_.push_back(index);
    }
    // Every value starts as null, one per distinct parameter.
    values_.assign(paramNames_.size(), QVariant());
}

QString TVyQuery::ParamName(int Index) const
{
    if (Index < 0 || Index >= ParamCount())
        Fail(QStringLiteral("Parameter index %1 out of range.").arg(Index));
    return paramNames_[size_t(Index)];
}

void TVyQuery::SetParam(int Index, const QVariant &Value)
{
    if (Index < 0 || Index >= ParamCount())
        Fail(QStringLiteral("Parameter index %1 out of range.").arg(Index));
    values_[size_t(Index)] = Value;
}

void TVyQuery::SetParam(const QString &Name, const QVariant &Value)
{
    for (size_t i = 0; i < paramNames_.size(); ++i)
        if (!paramNames_[i].isEmpty() && paramNames_[i].compare(Name, Qt::CaseInsensitive) == 0) {
            values_[i] = Value;
            return;
        }
    Fail(QStringLiteral("Parameter '%1' not found.").arg(Name));
}

QVariant TVyQuery::Param(int Index) const
{
    if (Index < 0 || Index >= ParamCount())
        Fail(QStringLiteral("Parameter index %1 out of range.").arg(Index));
    return values_[size_t(Index)];
}

void TVyQuery::ClearParams()
{
    values_.assign(paramNames_.size(), QVariant());
}

sqlite3_stmt *TVyQuery::Prepare(bool &IsSelect)
{
    if (!database_ || !database_->Connected())
        Fail(QStringLiteral("Operation is not allowed when the object is closed."));
    // Only the first statement of the text is compiled; the tail is ignored.
    const TVyJetTranslation t = TranslateJetSql(sql_);  // raises on bad text
    IsSelect = t.IsSelect;
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = t.Sql.toUtf8();
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(database_->Handle(), utf8.constData(), int(utf8.size()), &stmt, &tail) !=
        SQLITE_OK) {
        sqlite3_finalize(stmt);
        Fail(LastError(database_->Handle()));
    }
    // SQLite gives no statement for text that holds only whitespace or comments.
    if (!stmt) Fail(QStringLiteral("Command text was not set for the command object."));
    Bind(stmt);
    return stmt;
}

void TVyQuery::Bind(sqlite3_stmt *Stmt) const
{
    for (size_t k = 0; k < placeholderParam_.size(); ++k) {
        const QVariant &v = values_[size_t(placeholderParam_[k])];
        // Placeholder k takes the value of its parameter at SQLite's 1-based position k + 1.
        const int at = int(k) + 1;
        if (!v.isValid() || v.isNull()) {
            sqlite3_bind_null(Stmt, at);
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Short: sqlite3_bind_int64(Stmt, at, v.toLongLong()); break;
        // True binds as -1, false as 0.
        case QMetaType::Bool: sqlite3_bind_int(Stmt, at, v.toBool() ? -1 : 0); break;
        case QMetaType::Double:
        case QMetaType::Float: sqlite3_bind_double(Stmt, at, v.toDouble()); break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because b is destroyed at the end of
            // this case.
            sqlite3_bind_blob(Stmt, at, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        // Any other type, such as strings or dates, binds as the UTF-8 text of QVariant::toString.
        default: {
            const QByteArray b = v.toString().toUtf8();
            sqlite3_bind_text(Stmt, at, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        }
        }
    }
}

void TVyQuery::Open()
{
    Close();
    bool isSelect = false;
    // The guard finalizes the statement if anything fails before it is handed to stmt_.
    StmtGuard guard{Prepare(isSelect)};
    const int columns = sqlite3_column_count(guard.Stmt);
    // A statement with no result columns belongs to ExecSQL.
    if (columns == 0) Fail(QStringLiteral("The statement returns no rows; run it with ExecSQL."));
    QStringList fields;
    for (int c = 0; c < columns; ++c)
        fields << QString::fromUtf8(sqlite3_column_name(guard.Stmt, c));
    fields_ = fields;
    rows_.clear();
    row_ = 0;
    stmt_ = guard.Stmt;
    // Ownership passes to stmt_; the guard now holds null.
    guard.Stmt = nullptr;
    // Listed as pending until its rows run out or it is closed.
    database_->pending_.push_back(this);
    ++serial_;
    active_ = true;
    // Records the connection's generation so that a later Close of the connection makes Active
    // false.
    generation_ = database_->Generation();
    QString error;
    // A block size of 0 reads every row now.
    if (!ReadRows(fetchBlock_ > 0 ? fetchBlock_ : -1, error)) {
        // Closing first leaves the query inactive instead of holding a half-read set.
        Close();
        Fail(error);
    }
}

bool TVyQuery::ReadRows(int Rows, QString &Error) const
{
    if (!stmt_) return true;
    const int columns = int(fields_.size());
    int rc = SQLITE_ROW;
    for (int n = 0; Rows < 0 || n < Rows; ++n) {
        rc = sqlite3_step(stmt_);
        if (rc != SQLITE_ROW) break;
        std::vector<QVariant> row(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c) row[size_t(c)] = ColumnValue(stmt_, c);
        rows_.push_back(std::move(row));
    }
    // The last step gave a row, so more may remain and the statement stays open; with Rows 2 and 5
    // rows left, two rows are read and 3 wait.
    if (rc == SQLITE_ROW) return true;
    const bool done = rc == SQLITE_DONE;
    if (!done) Error = LastError(database_->Handle());
    // Reaching SQLITE_DONE or an error both end the statement, so no rows remain to read
    // afterwards.
    EndStatement();
    return done;
}

void TVyQuery::ReadUpTo(int Count) const
{
    if (!stmt_ || !Active()) return;
    // Reads only the shortfall: with 10 rows held, Count 15 reads up to 5 more, and Count 8 reads
    // none.
    if (Count >= 0 && Count <= int(rows_.size())) return;
    QString ignored;
    ReadRows(Count < 0 ? -1 : Count - int(rows_.size()), ignored);
}

void TVyQuery::EndStatement() const
{
    if (!stmt_) return;
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    // Off the pending list, so ReadPendingRows and EndPending skip it from now on.
    if (database_) std::erase(database_->pending_, this);
}

int TVyQuery::FetchMore(int Rows)
{
    if (!CanFetchMore()) return 0;
    const int before = int(rows_.size());
    QString error;
    // Rows <= 0 reads everything left; the answer is how many rows were added.
    if (!ReadRows(Rows > 0 ? Rows : -1, error)) Fail(error);
    return int(rows_.size()) - before;
}

int TVyQuery::ExecSQL()
{
    Close();
    // Other queries are read to their end before this statement changes the data.
    if (database_) database_->ReadPendingRows();
    bool isSelect = false;
    StmtGuard guard{Prepare(isSelect)};
    int rc;
    // Rows that the statement returns are stepped past and dropped.
    while ((rc = sqlite3_step(guard.Stmt)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE) Fail(LastError(database_->Handle()));
    return sqlite3_changes(database_->Handle());
}

void TVyQuery::Close()
{
    EndStatement();
    // The serial moves only when an open set ends, so closing twice changes it once.
    if (active_) ++serial_;
    active_ = false;
    rows_.clear();
    fields_.clear();
    row_ = 0;
}

bool TVyQuery::Active() const
{
    // Closing the connection closes its queries.
    return active_ && database_ && database_->Connected() && generation_ == database_->Generation();
}

void TVyQuery::SetRecNo(int Row)
{
    // Row may equal the number of rows, which places the cursor at Eof; with 3 rows held,
    // SetRecNo(5) reads up to 5 and fails if only 4 exist.
    if (Row > int(rows_.size())) ReadUpTo(Row);
    if (Row < 0 || Row > int(rows_.size())) Fail(QStringLiteral("Row %1 out of range.").arg(Row));
    row_ = Row;
}

int TVyQuery::FieldIndex(const QString &Name) const
{
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(Name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant TVyQuery::Field(int Index) const
{
    if (!Active()) Fail(QStringLiteral("Operation is not allowed when the object is closed."));
    if (Index < 0 || Index >= fields_.size())
        Fail(QStringLiteral("Field index %1 out of range.").arg(Index));
    // Eof reads ahead as needed, so row_ indexes a held row past this check.
    if (Eof())
        Fail(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    return rows_[size_t(row_)][size_t(Index)];
}

QVariant TVyQuery::FieldByName(const QString &Name) const
{
    const int i = FieldIndex(Name);
    if (i < 0) Fail(QStringLiteral("Field '%1' not found.").arg(Name));
    return Field(i);
}

QString TVyQuery::AsString(const QString &Name) const
{
    // Raises the FieldByName errors for an unknown field or a missing current row.
    return JetDisplayText(FieldByName(Name));
}
