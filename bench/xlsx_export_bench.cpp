// Spreadsheet export: 100,000 rows of nine columns (the levee list's mix of
// texts, Korean names, empty cells and numbers) written as an .xlsx file in
// the analysis layout, against python3-xlsxwriter writing the same cells
// with the same formats and column widths (xlsx_export_peer.py). Both
// write to a file in the same temporary folder; three runs each, min /
// median / max of ours, the peer's and ours / peer.
//
//   xlsx_export_bench [rows]            the side-by-side run
//   xlsx_export_bench --write FILE rows one export (for timing the whole process)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/shell/kit/SpreadsheetExport.h"

namespace {

const QStringList kHeaders = {"ID",           "제방형식",     "제방이름",
                              "좌우안",       "기점측점본번", "기점측점부번",
                              "종점측점본번", "종점측점부번", "제방연장"};

// The cell of row r, column c (the peer computes the same).
QVariant Cell(int r, int c)
{
    switch (c) {
    case 0: return QString::number(r + 1);
    case 1: return QStringLiteral("B0%1").arg(r % 3 + 1);
    case 2: return QStringLiteral("제방%1호").arg(r % 997);
    case 3: return r % 2 ? QStringLiteral("D02") : QStringLiteral("D01");
    case 4: return QString::number(r % 200);
    case 5: return r % 5 ? QVariant() : QVariant(QString::number(r % 100));
    case 6: return QString::number(r % 200 + 5);
    case 7: return QVariant();
    default: return 800.5 + (r % 1000) * 0.25;
    }
}

bool Write(const QString &path, int rows)
{
    QString error;
    const bool ok = WriteSpreadsheet(
        path, {QStringLiteral("제방연산"), QStringLiteral("제방의 측점별 연산"), kHeaders},
        {rows, Cell}, error);
    if (!ok) std::fprintf(stderr, "export failed: %s\n", qPrintable(error));
    return ok;
}

struct TStats {
    double Min, Median, Max;
};
TStats Stats(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args[1] == QLatin1String("--write"))
        return Write(args[2], args[3].toInt()) ? 0 : 1;
    const int rows = args.size() >= 2 ? args[1].toInt() : 100000;
    QTemporaryDir dir;
    const QString peerScript = QStringLiteral(USTRAVI_SOURCE_DIR "/bench/xlsx_export_peer.py");
    std::vector<double> ours, peer, ratio;
    for (int run = 0; run < 3; ++run) {
        const QString a = dir.filePath(QStringLiteral("ours-%1.xlsx").arg(run));
        QElapsedTimer t;
        t.start();
        if (!Write(a, rows)) return 1;
        const double mine = t.nsecsElapsed() / 1e9;
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {peerScript, dir.filePath(QStringLiteral("peer-%1.xlsx").arg(run)),
                 QString::number(rows)});
        if (!p.waitForFinished(600000) || p.exitCode() != 0) {
            std::printf("peer: python3-xlsxwriter did not run: %s\n",
                        p.readAllStandardError().constData());
            return 1;
        }
        // The peer prints the seconds it spent writing (interpreter start-up excluded).
        const double theirs = p.readAllStandardOutput().trimmed().toDouble();
        ours.push_back(mine);
        peer.push_back(theirs);
        ratio.push_back(mine / theirs);
        std::printf("run %d: ours %.3f s (%lld bytes), python3-xlsxwriter %.3f s\n", run + 1, mine,
                    QFile(a).size(), theirs);
    }
    const TStats o = Stats(ours), q = Stats(peer), r = Stats(ratio);
    std::printf("%d rows x %lld columns\n", rows, qlonglong(kHeaders.size()));
    std::printf("ours                s  min %.3f  median %.3f  max %.3f\n", o.Min, o.Median, o.Max);
    std::printf("python3-xlsxwriter  s  min %.3f  median %.3f  max %.3f\n", q.Min, q.Median, q.Max);
    std::printf("ours / peer            min %.3f  median %.3f  max %.3f\n", r.Min, r.Median, r.Max);
    return 0;
}
