// Side by side with Qt's own SQLite driver (QSQLITE): the district query of
// the data module run through TVyQuery (Jet SQL translated, Jet functions,
// every row read into QVariants) against the same query written by hand in
// SQLite SQL through QSqlQuery (forward only, every value read). Both read
// one file of 100,000 district rows. Prints the times and their ratio.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <cstdio>
#include <map>
#include <string>

#include "framework/storage/database/VyDatabase.h"

namespace {

QTemporaryDir &Dir()
{
    // Static, so the directory and the file in it last until the process exits and are removed
    // then.
    static QTemporaryDir dir;
    return dir;
}

QString File()
{
    static const QString file = [] {
        const QString f = Dir().filePath(QStringLiteral("bench.mdb"));
        TVyDatabase db;
        db.Open(f, true);
        // BEGIN here and COMMIT after the loop put all 100,000 inserts in one transaction instead
        // of one per statement.
        db.ExecScript(QStringLiteral(
            "CREATE TABLE DONG (D_CODE TEXT COLLATE NOCASE, SD_NAME TEXT COLLATE NOCASE, "
            "SGG_NAME TEXT COLLATE NOCASE, UMD_NAME TEXT COLLATE NOCASE, D_NAME TEXT COLLATE "
            "NOCASE); BEGIN;"));
        for (int i = 0; i < 100000; ++i) {
            // Ten-character codes: "34", then i / 100 in three digits, then (i % 100) × 1000 in
            // five; i = 12345 gives "3412345000". The last five digits are 00000 only when i is a
            // multiple of 100, so the query's LIKE pattern matches 1,000 rows.
            const QString code = QStringLiteral("34%1%2")
                                     .arg(i / 100, 3, 10, QChar(u'0'))
                                     .arg((i % 100) * 1000, 5, 10, QChar(u'0'));
            db.ExecScript(
                QStringLiteral("INSERT INTO DONG VALUES ('%1','충청남도','공주시','우성면','리%2')")
                    .arg(code)
                    .arg(i));
        }
        db.ExecScript(QStringLiteral("COMMIT"));
        return f;
    }();
    return file;
}

void BM_VyQuery(benchmark::State &state)
{
    // Opening the file and setting the SQL happen once, outside the timed loop; each iteration
    // binds, reopens and reads all four fields of every row.
    TVyDatabase db;
    db.Open(File());
    TVyQuery q(&db);
    q.SetSQL(QStringLiteral(
        "SELECT MID(D_CODE,1,5) AS D_2, D_CODE, D_NAME, SGG_NAME FROM DONG "
        "WHERE D_CODE LIKE :D_1 & '___00000' AND D_CODE > :D_11 & '00000000' ORDER BY D_NAME"));
    for (auto _ : state) {
        q.SetParam(0, QStringLiteral("34"));
        q.SetParam(1, QVariant());
        q.Open();
        qsizetype n = 0;
        for (q.First(); !q.Eof(); q.Next())
            for (int f = 0; f < 4; ++f) n += q.Field(f).toString().size();
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_VyQuery)->Unit(benchmark::kMillisecond);

void BM_QtSqlite(benchmark::State &state)
{
    {
        // A named connection, so the default one is left alone; the database and query objects end
        // with the inner block because removeDatabase expects nothing still using the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("b"));
        db.setDatabaseName(File());
        db.open();
        QSqlQuery q(db);
        // Forward only, so rows are not cached for scrolling back.
        q.setForwardOnly(true);
        // IFNULL turns the null second parameter into an empty string, so the bound joins with
        // '00000000' to give just '00000000'.
        q.prepare(QStringLiteral(
            "SELECT substr(D_CODE,1,5) AS D_2, D_CODE, D_NAME, SGG_NAME FROM DONG "
            "WHERE D_CODE LIKE ? || '___00000' AND D_CODE > IFNULL(?, '') || '00000000' "
            "ORDER BY D_NAME"));
        for (auto _ : state) {
            q.addBindValue(QStringLiteral("34"));
            q.addBindValue(QVariant());
            q.exec();
            qsizetype n = 0;
            while (q.next())
                for (int f = 0; f < 4; ++f) n += q.value(f).toString().size();
            benchmark::DoNotOptimize(n);
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("b"));
}
BENCHMARK(BM_QtSqlite)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (r.iterations > 0) seconds[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char **argv)
{
    // Created before any Qt SQL use, since QSqlDatabase loads its driver through the application.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Builds the file before timing, so creating the table is never measured.
    File();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // operator[] yields 0 for a benchmark filtered out, which skips the printout.
    const double a = reporter.seconds["BM_VyQuery"], b = reporter.seconds["BM_QtSqlite"];
    if (a > 0 && b > 0)
        std::printf("\nDistrict query, 100000 rows: ratio %.2f (ours / QSQLITE)\n", a / b);
    benchmark::Shutdown();
    return 0;
}
