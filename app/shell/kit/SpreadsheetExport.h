// Spreadsheet export of the analysis and permit windows: the rows of a
// result list written into a new .xlsx workbook (libxlsxwriter) that the
// desktop's default program then opens; the program keeps nothing of it.
//
// Analysis layout: the title in A1, merged over row 1 up to the last
// header's column, centred, bold, size 16, cyan fill; rows 2 and 3 empty;
// the headers in row 4, bold, size 11, silver fill; the rows from row 5.
// Page layout (the permit search): the headers in row 1, the rows from
// row 2, no title and no formats. The columns are as wide as their widest
// header or value (Korean characters count double; the title does not
// widen column A).
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class TQueryTableModel;
struct TWorkContext;

inline constexpr const char *SNoSpreadsheetProgram =
    "엑셀이 설치되어 있지 않아 실행할 수 없습니다.";
inline constexpr const char *SNothingToExport = "Excel로 보낼 내용이 없습니다.!";

// The cells to write: Cell(row, column) for rows 0..Rows-1 and the columns
// of the headers. A number (int, double) is written as a number, a null or
// empty value leaves the cell blank, anything else is written as its text.
struct TSheetRows {
    int Rows = 0;
    std::function<QVariant(int Row, int Column)> Cell;
};

struct TSheetLayout {
    QString SheetName;
    QString Title;  // empty: the page layout (headers in row 1, no formats)
    QStringList Headers;
};

// Writes the workbook; false with the library's message in Error.
bool WriteSpreadsheet(const QString &Path, const TSheetLayout &Layout, const TSheetRows &Rows,
                      QString &Error);

// The width (in characters of the sheet's default font) that shows Text.
double SheetColumnWidth(const QString &Text);

// The rows of a result model: the named fields (look-up fields included) of
// every row in the model's order; numbers stay numbers, texts are shown as
// the grid shows them.
TSheetRows ModelRows(const TQueryTableModel &Model, const QStringList &Fields);

// Opens a written workbook with the desktop's default program; the program
// installs QDesktopServices, tests record the path. False when nothing can
// open it.
std::function<bool(const QString &Path)> &SpreadsheetOpener();

// Writes the rows into a new workbook in the user's private export folder
// and opens it. Failures are shown through the context's reporter: no
// program to open it shows SNoSpreadsheetProgram. Answers the workbook's
// path (empty when it was not written).
QString ExportToSpreadsheet(TWorkContext &Context, const TSheetLayout &Layout,
                            const TSheetRows &Rows);
