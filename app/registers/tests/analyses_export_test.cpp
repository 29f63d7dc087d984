// The spreadsheet export read back by openpyxl: the analysis layout (title
// merged over row 1, bold, size 16, cyan; headers in row 4, bold, silver;
// the rows from row 5 with their values and types; column widths that show
// Korean text), the page layout of the permit search, and the export of a
// computed levee list through the window's "Excel" button on the sample map.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <sqlite3.h>

#include "app/shell/database/DM.h"
#include "app/shell/kit/SpreadsheetExport.h"
#include "app/shell/kit/WorkWindowBase.h"
#include "app/shell/tests/support/ShellTestEnvironment.h"
#include "app/shell/tests/support/TypeText.h"
#include "app/shell/tests/support/WorkWindowFixture.h"

namespace {

const auto *const environment = ::testing::AddGlobalTestEnvironment(
    new TShellTestEnvironment("registers_analyses_export_test"));

// Python script run by Dump. It loads the workbook named by its first argument, reads only the
// first sheet, and prints one JSON object: sheet names, merged ranges as sorted strings, max_row,
// each cell's value, Python type, bold, size, solid fill, and horizontal and vertical alignment,
// plus the column widths. A cell with neither a value nor a solid fill is left out, so a missing
// key under "cells" means an empty, unfilled cell. ensure_ascii=False keeps the Korean text as
// UTF-8 in the output.
const char *const kDump = R"(
import sys, json, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
out = {"sheets": wb.sheetnames, "merged": sorted(str(r) for r in ws.merged_cells.ranges),
       "max_row": ws.max_row, "cells": {}, "widths": {}}
for row in ws.iter_rows():
    for c in row:
        fill = c.fill.fgColor.rgb if c.fill is not None and c.fill.fill_type == "solid" else None
        if c.value is None and fill is None:
            continue
        out["cells"][c.coordinate] = {"value": c.value, "type": type(c.value).__name__,
                                      "bold": bool(c.font.b), "size": c.font.sz, "fill": fill,
                                      "h": c.alignment.horizontal, "v": c.alignment.vertical}
for k, d in ws.column_dimensions.items():
    out["widths"][k] = d.width
print(json.dumps(out, ensure_ascii=False))
)";

// Chooses the sample's surveyed river in a window's river combo.
void ChooseMainRiver(QWidget *w)
{
    // dynamic_cast gives null for a window that is not a TWorkWindowBase. An ASSERT in a void
    // helper returns only from the helper, so the caller goes on with the river left unchanged.
    auto *base = dynamic_cast<TWorkWindowBase *>(w);
    ASSERT_NE(base, nullptr);
    // indexOf gives -1 when the sample river is not listed, and the next assert stops before
    // setCurrentIndex could receive it.
    const int i = int(base->RiverCodes().indexOf(QStringLiteral("300100000")));
    ASSERT_GE(i, 0);
    base->RiverCombo()->setCurrentIndex(i);
}

// True only when /usr/bin/python3 can import openpyxl, exits normally with code 0, and does so
// within 60 seconds. Each spreadsheet test skips instead of failing when this is false.
bool HavePeer()
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
    // waitForFinished is false both when the process never started and when it timed out, so the
    // status checks after it are never reached in those cases.
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The workbook as openpyxl reads it.
QJsonObject Dump(const QString &path)
{
    // Runs kDump with the workbook path as sys.argv[1]. A failure is only a non-fatal expectation
    // carrying Python's stderr, and the caller then gets an empty object, because fromJson of
    // empty or invalid output gives a null document whose object() is empty.
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QString::fromUtf8(kDump), path});
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// An A1-style reference that is missing from "cells" yields an empty object, which the tests read
// as an empty, unfilled cell.
QJsonObject Cell(const QJsonObject &d, const QString &ref)
{
    return d.value(QStringLiteral("cells")).toObject().value(ref).toObject();
}

// The columns a text takes in a fixed-width view: Hangul two, others one.
int Columns(const QString &t)
{
    // Example: "제방이름" counts 8 and "D01" counts 3. The range 0xAC00 to 0xD7A3 is the Unicode
    // Hangul syllables block; jamo and other wide characters count as one.
    int n = 0;
    for (QChar c : t) n += (c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3) ? 2 : 1;
    return n;
}

// Zero-based index to a single column letter: 0 gives "A" and 8 gives "I". It is only meaningful
// up to 25, which covers every sheet here.
QString Col(int c)
{
    return QString(QChar(u'A' + c));
}

TEST(SpreadsheetExport, AnalysisLayoutReadByOpenpyxl)
{
    if (!HavePeer()) GTEST_SKIP() << "python3-openpyxl is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.xlsx"));
    // The headers mix ASCII and Hangul, so the width check sees both one-column and two-column
    // characters.
    const QStringList headers = {"ID", "제방이름", "좌우안", "제방연장"};
    // The rows cover a long Hangul name, a null QVariant, an empty QString, and both a double and
    // an int. Each value kind's cell handling is therefore exercised.
    const std::vector<std::vector<QVariant>> rows = {
        {QStringLiteral("1"), QStringLiteral("우성제"), QStringLiteral("D01"), 1250.0},
        {QStringLiteral("2"), QStringLiteral("아주 긴 이름을 가진 제방입니다"), QVariant(), 830.5},
        {QStringLiteral("3"), QString(), QStringLiteral("D02"), 12},
    };
    // The callback captures rows by reference, so rows must outlive the write. Rows and columns
    // are zero-based here, and the writer places them from row 5.
    TSheetRows source{int(rows.size()), [&](int r, int c) { return rows[size_t(r)][size_t(c)]; }};
    QString error;
    // The second argument holds the sheet name, the title and the headers, as the sheet-name and
    // A1 checks below show.
    ASSERT_TRUE(WriteSpreadsheet(
        path, {QStringLiteral("제방연산"), QStringLiteral("제방의 측점별 연산"), headers}, source,
        error))
        << error.toStdString();
    const QJsonObject d = Dump(path);
    EXPECT_EQ(d.value(QStringLiteral("sheets")).toArray().at(0).toString(),
              QStringLiteral("제방연산"));
    // The title is merged across exactly the four header columns.
    EXPECT_EQ(d.value(QStringLiteral("merged")).toArray(), QJsonArray({QStringLiteral("A1:D1")}));
    const QJsonObject title = Cell(d, QStringLiteral("A1"));
    EXPECT_EQ(title.value(QStringLiteral("value")).toString(),
              QStringLiteral("제방의 측점별 연산"));
    EXPECT_TRUE(title.value(QStringLiteral("bold")).toBool());
    EXPECT_EQ(title.value(QStringLiteral("size")).toDouble(), 16);
    EXPECT_EQ(title.value(QStringLiteral("fill")).toString(), QStringLiteral("FF00FFFF"));
    EXPECT_EQ(title.value(QStringLiteral("h")).toString(), QStringLiteral("center"));
    EXPECT_EQ(title.value(QStringLiteral("v")).toString(), QStringLiteral("center"));
    // Rows 2 and 3 stay blank between the title and the headers; A2, A3 and B2 are sampled.
    for (const char *empty : {"A2", "A3", "B2"})
        EXPECT_FALSE(d.value(QStringLiteral("cells")).toObject().contains(QLatin1String(empty)));
    for (int c = 0; c < headers.size(); ++c) {
        const QJsonObject h = Cell(d, Col(c) + u'4');
        EXPECT_EQ(h.value(QStringLiteral("value")).toString(), headers[c]);
        EXPECT_TRUE(h.value(QStringLiteral("bold")).toBool());
        EXPECT_EQ(h.value(QStringLiteral("size")).toDouble(), 11);
        EXPECT_EQ(h.value(QStringLiteral("fill")).toString(), QStringLiteral("FFC0C0C0"));
    }
    // Title in row 1, blanks in rows 2 and 3, headers in row 4, then three data rows in 5 to 7, so
    // max_row is 7.
    EXPECT_EQ(d.value(QStringLiteral("max_row")).toInt(), 7);
    for (int r = 0; r < int(rows.size()); ++r) {
        for (int c = 0; c < headers.size(); ++c) {
            const QVariant want = rows[size_t(r)][size_t(c)];
            const QString ref = Col(c) + QString::number(r + 5);
            const QJsonObject cell = Cell(d, ref);
            // Null and empty-string values must both leave no cell at all. Row index 1 with a null
            // side lands in C6, and row index 2 with an empty name lands in B7.
            if (want.isNull() || want.toString().isEmpty()) {
                EXPECT_TRUE(cell.isEmpty()) << ref.toStdString();
            } else if (want.typeId() == QMetaType::QString) {
                EXPECT_EQ(cell.value(QStringLiteral("type")).toString(), QStringLiteral("str"))
                    << ref.toStdString();
                EXPECT_EQ(cell.value(QStringLiteral("value")).toString(), want.toString());
                EXPECT_FALSE(cell.value(QStringLiteral("bold")).toBool());
            } else {
                // Either Python numeric type is accepted, as long as the value read back equals
                // the source as a double (1250.0, 830.5, 12).
                const QString type = cell.value(QStringLiteral("type")).toString();
                EXPECT_TRUE(type == QLatin1String("int") || type == QLatin1String("float"))
                    << ref.toStdString();
                EXPECT_EQ(cell.value(QStringLiteral("value")).toDouble(), want.toDouble());
            }
        }
    }
    // Every column shows its widest header or value; the title does not widen A.
    const QJsonObject widths = d.value(QStringLiteral("widths")).toObject();
    for (int c = 0; c < headers.size(); ++c) {
        // need is the widest text in the column. For B, "아주 긴 이름을 가진 제방입니다" has 13 syllables and 4
        // spaces, so 30. A null QVariant converts to "" and counts 0.
        int need = Columns(headers[c]);
        for (const auto &row : rows) need = std::max(need, Columns(row[size_t(c)].toString()));
        const double w = widths.value(Col(c)).toDouble();
        EXPECT_GE(w, need) << c;
        // The upper bound is the larger of need and 9, plus 4. For column C, need is 6 (from
        // "좌우안"), so the width must fall between 6 and 13.
        EXPECT_LE(w, std::max(need, 9) + 4) << c;
    }
    // The title is 8 syllables and 2 spaces, 18 columns. Column A's need is only 2 ("ID"), so a
    // width below 18 shows the merged title did not feed A's width.
    EXPECT_LT(widths.value(QStringLiteral("A")).toDouble(),
              Columns(QStringLiteral("제방의 측점별 연산")));
}

TEST(SpreadsheetExport, EmptyResultAndPageLayout)
{
    if (!HavePeer()) GTEST_SKIP() << "python3-openpyxl is not installed";
    QTemporaryDir dir;
    QString error;
    const QString empty = dir.filePath(QStringLiteral("e.xlsx"));
    // Empty rows ({}) still write the title and the header row: max_row is 4, and the title is
    // merged across the two header columns.
    ASSERT_TRUE(WriteSpreadsheet(empty,
                                 {QStringLiteral("홍수위연산"),
                                  QStringLiteral("하천의 홍수위 연산"),
                                  {"측점본번", "구간거리"}},
                                 {}, error));
    QJsonObject d = Dump(empty);
    EXPECT_EQ(d.value(QStringLiteral("max_row")).toInt(), 4);
    EXPECT_EQ(d.value(QStringLiteral("merged")).toArray(), QJsonArray({QStringLiteral("A1:B1")}));

    // The permit search's page layout: headers in row 1, 100 rows from row 2, no formats.
    const QString page = dir.filePath(QStringLiteral("p.xlsx"));
    const QStringList headers = {"일련번호", "하천명", "허가일"};
    // Values are produced on demand. Column 0 is an int r+1, column 1 a fixed river name, and
    // column 2 a date whose day is r%28+1 padded to two digits. For r=99 the day is 99%28+1 = 16,
    // which C101 checks.
    TSheetRows rows{
        100, [](int r, int c) -> QVariant {
            if (c == 0) return r + 1;
            if (c == 1) return QStringLiteral("금강");
            return QStringLiteral("2010-01-%1").arg(r % 28 + 1, 2, 10, QLatin1Char('0'));
        }};
    ASSERT_TRUE(
        WriteSpreadsheet(page, {QStringLiteral("기간별검색"), QString(), headers}, rows, error));
    d = Dump(page);
    EXPECT_EQ(d.value(QStringLiteral("sheets")).toArray().at(0).toString(),
              QStringLiteral("기간별검색"));
    EXPECT_TRUE(d.value(QStringLiteral("merged")).toArray().isEmpty());
    // One header row plus 100 data rows gives 101.
    EXPECT_EQ(d.value(QStringLiteral("max_row")).toInt(), 101);
    for (int c = 0; c < 3; ++c) {
        const QJsonObject h = Cell(d, Col(c) + u'1');
        EXPECT_EQ(h.value(QStringLiteral("value")).toString(), headers[c]);
        EXPECT_FALSE(h.value(QStringLiteral("bold")).toBool());
        EXPECT_TRUE(h.value(QStringLiteral("fill")).isNull());
    }
    EXPECT_EQ(Cell(d, QStringLiteral("A2")).value(QStringLiteral("value")).toInt(), 1);
    EXPECT_EQ(Cell(d, QStringLiteral("A101")).value(QStringLiteral("value")).toInt(), 100);
    EXPECT_EQ(Cell(d, QStringLiteral("C101")).value(QStringLiteral("value")).toString(),
              QStringLiteral("2010-01-16"));

    // A path that cannot be written is an error, not a silent success.
    EXPECT_FALSE(WriteSpreadsheet(dir.filePath(QStringLiteral("missing/x.xlsx")),
                                  {QStringLiteral("s"), QString(), headers}, rows, error));
    EXPECT_FALSE(error.isEmpty());
}

class AnalysesExport : public TWorkWindowFixture {};

// The levee computation over the whole reach, exported through its button:
// every levee row of the river, in S_CODE order, with the stored values.
TEST_F(AnalysesExport, LeveeComputationExportedFromItsButton)
{
    if (!HavePeer()) GTEST_SKIP() << "python3-openpyxl is not installed";
    QStringList opened;
    // Each exported path is recorded and the open is reported as successful. The workbooks are
    // read back from these paths and removed at the end.
    SpreadsheetOpener() = [&opened](const QString &p) {
        opened << p;
        return true;
    };
    QWidget *w = OpenRegistered(QStringLiteral("frmAL1"));
    ASSERT_NE(w, nullptr);
    ChooseMainRiver(w);
    TypeText(w->findChild<QLineEdit *>(QStringLiteral("edtStart")), QStringLiteral("0"));
    TypeText(w->findChild<QLineEdit *>(QStringLiteral("edtEnd")), QStringLiteral("20"));
    QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("btnCal")), Qt::LeftButton);
    // Dialogs raised by the computation are dropped, so the emptiness check below sees only
    // dialogs from the two exports.
    Dialogs.Shown.clear();
    QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("spbExcel")), Qt::LeftButton);
    // A second click must produce a distinct file rather than reuse the first path.
    QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("spbExcel")), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_NE(opened[0], opened[1]);  // every export is a new workbook
    EXPECT_TRUE(Dialogs.Shown.empty());
    const QJsonObject d = Dump(opened[1]);
    // Nine columns, A to I, match the nine BANK fields selected below, in the same order.
    EXPECT_EQ(d.value(QStringLiteral("merged")).toArray(), QJsonArray({QStringLiteral("A1:I1")}));
    EXPECT_EQ(Cell(d, QStringLiteral("A1")).value(QStringLiteral("value")).toString(),
              QStringLiteral("제방의 측점별 연산"));
    EXPECT_EQ(Cell(d, QStringLiteral("I4")).value(QStringLiteral("value")).toString(),
              QStringLiteral("제방연장"));

    sqlite3 *db = Data->dBase.Handle();
    sqlite3_stmt *st = nullptr;
    // Expected rows are read straight from BANK. CAST orders S_CODE numerically, so "10" sorts
    // after "2" rather than before it.
    ASSERT_EQ(sqlite3_prepare_v2(
                  db,
                  "SELECT S_CODE, F_CODE, NAME, LR_CODE, ST_S1, ST_S2, ST_E1, ST_E2, BANK_DIST "
                  "FROM BANK WHERE R_STREAM = '300100000' ORDER BY CAST(S_CODE AS INTEGER)",
                  -1, &st, nullptr),
              SQLITE_OK);
    // Data rows start under the title, the two blank rows and the header row.
    int row = 5;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < 9; ++c) {
            const QJsonObject cell = Cell(d, Col(c) + QString::number(row));
            // A NULL field must be an absent cell. Integer fields fall through to the numeric
            // branch and are compared as doubles.
            if (sqlite3_column_type(st, c) == SQLITE_NULL) {
                EXPECT_TRUE(cell.isEmpty()) << row << " " << c;
            } else if (sqlite3_column_type(st, c) == SQLITE_TEXT) {
                EXPECT_EQ(
                    cell.value(QStringLiteral("value")).toString(),
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c))))
                    << row << " " << c;
            } else {
                EXPECT_EQ(cell.value(QStringLiteral("value")).toDouble(),
                          sqlite3_column_double(st, c))
                    << row;
            }
        }
        ++row;
    }
    sqlite3_finalize(st);
    // Starting from 5, eight rows leave row at 13.
    EXPECT_EQ(row, 13);  // eight levees
    // The last data row is 12, so nothing is written after the levee list.
    EXPECT_EQ(d.value(QStringLiteral("max_row")).toInt(), row - 1);
    // The exported files are not inside a QTemporaryDir of this test, so they are deleted here.
    for (const QString &p : opened) QFile::remove(p);
    w->close();
    FreeClosedWindows();
}

}  // namespace
