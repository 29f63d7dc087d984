/*
 * Turns a Jet or ACE map database into an SQLite file by running mdbtools: mdb-tables lists the
 * tables, mdb-export writes each one as CSV, ParseMdbCsv splits that output and ImportTable
 * inserts the rows. DatabaseFormat tells the kinds of file apart by their first bytes.
 * OpenMapDatabase opens an SQLite file directly; for a Jet file it asks the user first, converts
 * into a temporary file in the same folder, renames the original to its backup name and moves the
 * new file into its place. Convert works in one transaction and deletes the target on any failure.
 * The tool runner is the member run_, which is RunTool unless replaced.
 */
#include "framework/storage/database/VyJetFile.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>

#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyReporter.h"
#include "framework/storage/database/VyDatabase.h"
#include "framework/storage/database/VyDatabaseError.h"

namespace {

[[noreturn]] void Fail(const QString &text)
{
    throw EVyDatabaseError(text.toStdString());
}

// Doubles embedded quotes and wraps the name in quotes, so a"b becomes "a""b".
QString QuoteName(const QString &name)
{
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// Runs a tool with nothing on its stdin and answers its stdout; a tool that cannot start, crashes
// or exits nonzero raises an error carrying its stderr.
QByteArray RunTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args, QIODevice::ReadOnly);
    if (!p.waitForStarted()) Fail(QStringLiteral("Cannot run %1 (install mdbtools).").arg(program));
    p.closeWriteChannel();
    QByteArray out;
    while (!p.waitForFinished(200)) out += p.readAllStandardOutput();
    out += p.readAllStandardOutput();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        Fail(QStringLiteral("%1 failed: %2")
                 .arg(program, QString::fromUtf8(p.readAllStandardError()).trimmed()));
    return out;
}

struct Column {
    QString Name;
    bool Blob = false;
};

// Columns of a table of the target database (empty when it has none).
std::vector<Column> TableColumns(sqlite3 *db, const QString &table)
{
    std::vector<Column> cols;
    sqlite3_stmt *stmt = nullptr;
    // Result columns 1 and 2 of table_info are the column name and its declared type; a prepare
    // that fails gives no columns.
    const QByteArray sql = ("PRAGMA table_info(" + QuoteName(table) + ")").toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            Column c;
            c.Name =
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1)));
            const QString type =
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 2)));
            // Only a declared type of exactly BLOB, in any case, counts as binary.
            c.Blob = type.compare(u"BLOB", Qt::CaseInsensitive) == 0;
            cols.push_back(c);
        }
    }
    sqlite3_finalize(stmt);
    return cols;
}

// Answers the stored spelling of a name matched without regard to case, or an empty string.
QString TableNameIn(const QStringList &tables, const QString &name)
{
    for (const QString &t : tables)
        if (t.compare(name, Qt::CaseInsensitive) == 0) return t;
    return QString();
}

void Exec(sqlite3 *db, const QString &sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString why = QString::fromUtf8(err ? err : "");
        sqlite3_free(err);
        Fail(why);
    }
}

// Row 0 of the CSV is the header of column names, and each later row is inserted through one
// prepared statement.
void ImportTable(TVyDatabase &target, const QString &table, const QByteArray &csv)
{
    const auto rows = ParseMdbCsv(csv);
    if (rows.empty()) Fail(QStringLiteral("mdb-export gave no header for table '%1'.").arg(table));
    QStringList header;
    for (const TVyCsvField &f : rows.front()) header << f.Text;
    sqlite3 *db = target.Handle();

    // Matches tables the create script already made, whatever their letter case.
    QString name = TableNameIn(target.TableNames(), table);
    if (name.isEmpty()) {
        QStringList defs;
        // A table the script lacks gets every column as TEXT COLLATE NOCASE.
        for (const QString &c : header)
            defs << QuoteName(c) + QStringLiteral(" TEXT COLLATE NOCASE");
        Exec(db, "CREATE TABLE " + QuoteName(table) + " (" + defs.join(u", ") + ")");
        name = table;
    }
    std::vector<Column> cols = TableColumns(db, name);
    std::vector<bool> blob;
    // Header columns missing from the table are added as text; blob records, per header column,
    // whether hex must be decoded.
    for (const QString &c : header) {
        auto it = std::find_if(cols.begin(), cols.end(), [&](const Column &k) {
            return k.Name.compare(c, Qt::CaseInsensitive) == 0;
        });
        if (it == cols.end()) {
            Exec(db, "ALTER TABLE " + QuoteName(name) + " ADD COLUMN " + QuoteName(c) +
                         " TEXT COLLATE NOCASE");
            blob.push_back(false);
        } else {
            blob.push_back(it->Blob);
        }
    }
    QStringList quoted, marks;
    for (const QString &c : header) {
        quoted << QuoteName(c);
        marks << QStringLiteral("?");
    }
    const QByteArray insert = ("INSERT INTO " + QuoteName(name) + " (" + quoted.join(u", ") +
                               ") VALUES (" + marks.join(u", ") + ")")
                                  .toUtf8();
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, insert.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        Fail(QString::fromUtf8(sqlite3_errmsg(db)));
    for (size_t r = 1; r < rows.size(); ++r) {
        const auto &row = rows[r];
        // A short or long row stops the import: a 2-field row under a 3-field header fails naming
        // its row number.
        if (qsizetype(row.size()) != header.size()) {
            sqlite3_finalize(stmt);
            Fail(QStringLiteral("Table '%1', row %2: %3 fields where the header has %4.")
                     .arg(table)
                     .arg(r)
                     .arg(row.size())
                     .arg(header.size()));
        }
        // Reset before rebinding so the statement can run again.
        sqlite3_reset(stmt);
        for (size_t c = 0; c < row.size(); ++c) {
            const int at = int(c) + 1;
            if (row[c].Null) {
                sqlite3_bind_null(stmt, at);
            } else if (blob[c]) {
                // mdb-export writes binary fields as hex because of its -b hex option.
                const QByteArray bytes = QByteArray::fromHex(row[c].Text.toLatin1());
                sqlite3_bind_blob(stmt, at, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            } else {
                const QByteArray text = row[c].Text.toUtf8();
                sqlite3_bind_text(stmt, at, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
        }
        if (sqlite3_step(stmt) != SQLITE_DONE) {
            const QString why = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_finalize(stmt);
            Fail(why);
        }
    }
    sqlite3_finalize(stmt);
}

}  // namespace

// Sniffs the first 32 bytes: the SQLite header string, or four bytes followed by the Jet or ACE
// signature text.
TVyDatabaseFormat DatabaseFormat(const QString &FileName)
{
    QFile f(FileName);
    if (!QFileInfo(FileName).isFile()) return TVyDatabaseFormat::Missing;
    if (!f.open(QIODevice::ReadOnly)) return TVyDatabaseFormat::Unknown;
    const QByteArray head = f.read(32);
    if (head.startsWith(QByteArray("SQLite format 3\0", 16))) return TVyDatabaseFormat::SQLite;
    if (head.size() >= 19 && head.left(4) == QByteArray("\x00\x01\x00\x00", 4) &&
        (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB"))
        return TVyDatabaseFormat::Jet;
    // A new, empty file is what SQLite creates before the first table.
    if (head.isEmpty()) return TVyDatabaseFormat::SQLite;
    return TVyDatabaseFormat::Unknown;
}

QString JetBackupName(const QString &FileName)
{
    const QFileInfo info(FileName);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".jet.mdb"));
}

// Splits mdb-export CSV into rows of fields: a,,"" followed by a newline gives "a", a null field
// and an empty non-null field.
std::vector<std::vector<TVyCsvField>> ParseMdbCsv(const QByteArray &Csv)
{
    const QString s = QString::fromUtf8(Csv);
    std::vector<std::vector<TVyCsvField>> rows;
    std::vector<TVyCsvField> row;
    qsizetype i = 0;
    const qsizetype n = s.size();
    bool lineHasData = false;
    while (i < n) {
        TVyCsvField field;
        if (s[i] == u'"') {
            ++i;
            for (;;) {
                if (i >= n) Fail(QStringLiteral("mdb-export output ends inside a quoted field."));
                if (s[i] == u'"') {
                    // A doubled quote inside a quoted field stands for one quote.
                    if (i + 1 < n && s[i + 1] == u'"') {
                        field.Text += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field.Text += s[i++];
            }
        } else {
            const qsizetype start = i;
            while (i < n && s[i] != u',' && s[i] != u'\n' && s[i] != u'\r') ++i;
            field.Text = s.mid(start, i - start);
            // Only an unquoted empty field counts as null; a quoted "" stays empty text.
            field.Null = field.Text.isEmpty();
        }
        row.push_back(field);
        lineHasData = true;
        if (i < n && s[i] == u',') {
            ++i;
            // A comma right before the end of the line or of the input adds a final null field: a,
            // followed by a newline gives "a" and null.
            if (i >= n || s[i] == u'\n' || s[i] == u'\r')
                row.push_back({QString(), true});
            else
                continue;
        }
        // Accepts both CRLF and LF line ends.
        if (i < n && s[i] == u'\r') ++i;
        if (i < n && s[i] == u'\n') ++i;
        rows.push_back(std::move(row));
        row.clear();
        lineHasData = false;
    }
    if (lineHasData) rows.push_back(std::move(row));
    return rows;
}

TVyJetConverter::TVyJetConverter() : run_(RunTool) {}

void TVyJetConverter::Convert(const QString &JetFile, const QString &Target,
                              const QString &CreateScript) const
{
    // Refuses to overwrite an existing target.
    if (QFileInfo::exists(Target)) Fail(QStringLiteral("File '%1' already exists.").arg(Target));
    const QByteArray list = run_(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), JetFile});
    QStringList tables;
    for (const QByteArray &line : list.split('\n')) {
        const QString t = QString::fromUtf8(line).trimmed();
        if (!t.isEmpty()) tables << t;
    }
    if (tables.isEmpty()) Fail(QStringLiteral("No tables found in '%1'.").arg(JetFile));
    try {
        // Declared inside the try so that its destructor closes the file before the catch removes
        // it.
        TVyDatabase target;
        target.Open(Target, true);
        // All tables go in one transaction, committed only after every import succeeds.
        target.ExecScript(QStringLiteral("BEGIN"));
        if (!CreateScript.isEmpty()) target.ExecScript(CreateScript);
        for (const QString &table : tables) {
            // Dates and times are written as %Y-%m-%d and binary fields as hex.
            const QByteArray csv =
                run_(QStringLiteral("mdb-export"),
                     {QStringLiteral("-D"), QStringLiteral("%Y-%m-%d"), QStringLiteral("-T"),
                      QStringLiteral("%Y-%m-%d"), QStringLiteral("-b"), QStringLiteral("hex"),
                      JetFile, table});
            ImportTable(target, table, csv);
        }
        target.ExecScript(QStringLiteral("COMMIT"));
        target.Close();
    } catch (...) {
        QFile::remove(Target);
        throw;
    }
}

bool OpenMapDatabase(TVyDatabase &Database, const QString &FileName, const QString &CreateScript,
                     const TVyJetConverter &Converter)
{
    switch (DatabaseFormat(FileName)) {
    case TVyDatabaseFormat::Missing:
        // Fail never returns, so these cases do not fall through.
        Fail(QStringLiteral("Could not find file '%1'.").arg(FileName));
    case TVyDatabaseFormat::Unknown:
        Fail(QStringLiteral("Unrecognized database format '%1'.").arg(FileName));
    case TVyDatabaseFormat::SQLite: Database.Open(FileName); return true;
    case TVyDatabaseFormat::Jet: break;
    }
    const QString backup = JetBackupName(FileName);
    const QString prompt = QString::fromUtf8(SConvertJetPrompt)
                               .arg(QFileInfo(FileName).fileName(), QFileInfo(backup).fileName());
    // Answering no leaves the file untouched and returns false.
    if (ReportToUser(prompt, QStringLiteral("하천관리시스템"), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // An earlier backup is never overwritten.
    if (QFileInfo::exists(backup)) Fail(QStringLiteral("File '%1' already exists.").arg(backup));
    QString temp;
    {
        // The temporary file lives in the map's own folder so the later renames stay in one
        // directory.
        QTemporaryFile t(QFileInfo(FileName).dir().filePath(QStringLiteral("convert-XXXXXX.tmp")));
        t.setAutoRemove(false);
        if (!t.open())
            Fail(QStringLiteral("Cannot create a file in the folder of '%1'.").arg(FileName));
        temp = t.fileName();
    }
    // Only the name is kept; the empty file is removed so Convert's check for an existing target
    // passes.
    QFile::remove(temp);
    Converter.Convert(FileName, temp, CreateScript);
    // The original moves to the backup name first; the new file takes its place only after that
    // succeeds.
    if (!QFile::rename(FileName, backup)) {
        QFile::remove(temp);
        Fail(QStringLiteral("Cannot rename '%1' to '%2'.").arg(FileName, backup));
    }
    if (!QFile::rename(temp, FileName)) {
        // Puts the original back when the new file cannot be moved into place.
        QFile::rename(backup, FileName);
        QFile::remove(temp);
        Fail(QStringLiteral("Cannot rename '%1' to '%2'.").arg(temp, FileName));
    }
    Database.Open(FileName);
    return true;
}
