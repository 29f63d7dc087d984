// Parcel search over 100,000 parcels: the time from pressing "검 색" in the
// parcel search window until its grid has painted the first rows, in a
// map database made here (a copy of the sample map's database with
// 100,000 generated parcels over its districts; nothing of it is shipped).
//
//   parcel_search_bench generate <sample.mdb> <out.mdb>
//       writes the database and prints the peer's query (the window's
//       query in SQLite's own SQL, with the window's parameter values) for
//       the sqlite3 shell;
//   parcel_search_bench run <out.mdb> [runs]
//       opens the window on that database (offscreen), searches every
//       parcel that is not a mountain parcel under "전체" and prints the
//       milliseconds to the first painted rows of each run.
//
// The whole-process comparison with the sqlite3 shell running the printed
// query is made from outside (the same three runs of both commands).
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTableView>

#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <random>

#include "app/shell/database/DM.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"

namespace {

constexpr int kParcels = 100000;

// The window's query as SQLite runs it, with the values of a search of
// every non-mountain parcel under "전체".
const char *const kPeerQuery =
    "SELECT DISTINCT D.SGG_NAME, D.UMD_NAME, D.D_NAME, "
    "CASE WHEN P.SAN_CODE = 'M01' THEN '산' ELSE '' END || IFNULL(P.BON_BUN, '') || "
    "CASE WHEN P.BU_BUN = '0' THEN '' ELSE '-' || IFNULL(P.BU_BUN, '') END AS JIBUN, "
    "P.BON_BUN, P.BU_BUN, P.SAN_CODE, P.S_CODE, P.CLASS_CODE, P.D_CODE, P.R_STREAM "
    "FROM STV023_ P LEFT JOIN DONG D ON P.D_CODE = D.D_CODE "
    "WHERE P.R_STREAM LIKE '%' AND P.BON_BUN LIKE '%' ESCAPE '\\' AND P.BU_BUN LIKE '%' ESCAPE "
    "'\\' "
    "AND P.SAN_CODE LIKE 'M00' AND ('0' = '0' OR TRIM(D.SD_NAME) = '') "
    "AND ('0' = '0' OR TRIM(D.SGG_NAME) = '') AND ('0' = '0' OR TRIM(D.UMD_NAME) = '') "
    "AND ('0' = '0' OR TRIM(D.D_NAME) = '');";

int Generate(const char *Sample, const char *Out)
{
    QFile::remove(QString::fromUtf8(Out));
    if (!QFile::copy(QString::fromUtf8(Sample), QString::fromUtf8(Out))) {
        std::fprintf(stderr, "cannot copy %s\n", Sample);
        return 1;
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open(Out, &db) != SQLITE_OK) return 1;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    std::vector<std::string> codes, rivers;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT D_CODE FROM DONG WHERE D_CODE NOT LIKE '%00'", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        codes.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db, "SELECT DISTINCT R_STREAM FROM HA_BASIC", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        rivers.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (codes.empty() || rivers.empty()) return 1;
    std::mt19937 random(37);
    sqlite3_prepare_v2(
        db,
        "INSERT INTO STV023_ (R_STREAM, S_CODE, BON_BUN, BU_BUN, SAN_CODE, CLASS_CODE, D_CODE) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)",
        -1, &st, nullptr);
    for (int k = 0; k < kParcels; ++k) {
        const std::string river = rivers[random() % rivers.size()];
        const std::string serial = std::to_string(100000 + k);
        const std::string bon = std::to_string(1 + random() % 2000);
        const std::string bu = std::to_string(random() % 4 == 0 ? 0 : 1 + random() % 30);
        const char *san = random() % 20 == 0 ? "M01" : "M00";
        const std::string cls = std::to_string(10 + random() % 20);
        const std::string &code = codes[random() % codes.size()];
        const std::string *values[] = {&river, &serial, &bon, &bu, nullptr, &cls, &code};
        for (int i = 0; i < 7; ++i)
            sqlite3_bind_text(st, i + 1, values[i] ? values[i]->c_str() : san, -1,
                              SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::printf("%s\n", kPeerQuery);
    return 0;
}

int Run(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString file = QString::fromUtf8(argv[2]);
    const int runs = argc > 3 ? std::atoi(argv[3]) : 1;
    TDModule data;
    if (!data.ConnectMap(file)) return 1;
    TWorkContext &context = WorkContext();
    context.Data = &data;
    QWidget *w = OpenWindow(QStringLiteral("frmOB2_6"), context);
    if (!w) return 1;
    auto *river = w->findChild<QComboBox *>(QStringLiteral("cmbRiverName"));
    auto *search = w->findChild<QPushButton *>(QStringLiteral("btnSearch"));
    auto *grid = w->findChild<QTableView *>();
    if (!river || !search || !grid) return 1;
    river->setCurrentIndex(0);
    QApplication::processEvents();
    // The first paint of the grid's rows after the press.
    struct TPainted : QObject {
        bool Painted = false;
        QTableView *Grid = nullptr;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint && Grid->model()->rowCount() > 0) Painted = true;
            return false;
        }
    } watch;
    watch.Grid = grid;
    grid->viewport()->installEventFilter(&watch);
    for (int r = 0; r < runs; ++r) {
        watch.Painted = false;
        QElapsedTimer clock;
        clock.start();
        search->click();
        while (!watch.Painted) {
            grid->viewport()->repaint();
            QApplication::processEvents();
        }
        std::printf("first rows shown: %.1f ms (%d rows)\n", clock.nsecsElapsed() / 1e6,
                    grid->model()->rowCount());
    }
    w->close();
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc >= 4 && std::string(argv[1]) == "generate") return Generate(argv[2], argv[3]);
    if (argc >= 3 && std::string(argv[1]) == "run") return Run(argc, argv);
    std::fprintf(
        stderr,
        "usage: parcel_search_bench generate <sample.mdb> <out.mdb> | run <out.mdb> [runs]\n");
    return 2;
}
