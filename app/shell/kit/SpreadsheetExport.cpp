/*
 * Writes result rows into a new xlsx workbook through libxlsxwriter and opens it with a
 * replaceable opener. WriteSpreadsheet lays out an optional title, the headers and the cells. It
 * tracks each column's widest text with SheetColumnWidth. ModelRows adapts a query model into the
 * cell callback. ExportToSpreadsheet reserves a unique file in a per-user temporary folder, writes
 * it, and reports failures through the context.
 */
#include "app/shell/kit/SpreadsheetExport.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>

#include <xlsxwriter.h>

#include <algorithm>
#include <vector>

#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/WindowMessages.h"
#include "framework/model/core/VyScopeExit.h"

namespace {

// Characters that take two columns: Hangul, CJK and full-width forms.
bool Wide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Excel's maximum column width.
constexpr double kMaxWidth = 255;
constexpr double kMinWidth = 8.43;  // the default width

// Windows colours of the analysis layout, as RGB.
constexpr lxw_color_t kTitleFill = 0x00FFFF;   // $FFFF00: cyan
constexpr lxw_color_t kHeaderFill = 0xC0C0C0;  // 12632256: silver

bool IsNumber(const QVariant &v)
{
    // Only integer and floating types count; a bool, for example, is written as its text.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

// The text a number shows in its cell's width estimate.
QString NumberText(double d)
{
    // Up to 15 significant digits: 1234.5 gives "1234.5", six characters.
    return QString::number(d, 'g', 15);
}

QString ErrorText(lxw_error e)
{
    return QString::fromUtf8(lxw_strerror(e));
}

QString ExportFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    if (base.isEmpty()) base = QDir::tempPath();
    // Each user name gets its own folder, and "user" is used when USER is unset.
    const QString folder = base + QStringLiteral("/ustravi-exports-") +
                           QString::fromUtf8(qgetenv("USER").isEmpty() ? "user" : qgetenv("USER"));
    QDir().mkpath(folder);
    // Access to the folder is limited to its owner.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

}  // namespace

double SheetColumnWidth(const QString &Text)
{
    double w = 0;
    // "ABCDEFGHIJ" counts 10, plus 2 is 12. Three Hangul syllables count 6, plus 2 is 8, which is
    // raised to the 8.43 minimum, and no result exceeds 255.
    for (char32_t c : Text.toUcs4()) w += Wide(c) ? 2.0 : 1.0;
    // A little room on both sides, as the spreadsheet's own fit leaves.
    return std::min(kMaxWidth, std::max(kMinWidth, w + 2));
}

bool WriteSpreadsheet(const QString &Path, const TSheetLayout &Layout, const TSheetRows &Rows,
                      QString &Error)
{
    Error.clear();
    // encodeName gives the path in the file system's encoding, which the C library expects.
    const QByteArray path = QFile::encodeName(Path);
    lxw_workbook *wb = workbook_new(path.constData());
    if (!wb) {
        Error = QStringLiteral("Cannot create the workbook ") + Path;
        return false;
    }
    bool closed = false;
    // Every early return closes the workbook through this guard; closed is set before the final
    // close so the workbook is not closed twice.
    const TVyScopeExit close([&] {
        if (!closed) workbook_close(wb);
    });
    // Sheet names are cut to the spreadsheet's 31-character limit; an empty name passes null so
    // the library picks its default name.
    const QByteArray sheetName = Layout.SheetName.left(31).toUtf8();
    lxw_worksheet *ws =
        workbook_add_worksheet(wb, sheetName.isEmpty() ? nullptr : sheetName.constData());
    if (!ws) {
        Error = QStringLiteral("Cannot add the sheet ") + Layout.SheetName;
        return false;
    }
    const bool analysis = !Layout.Title.isEmpty();
    const int columns = int(Layout.Headers.size());
    // Rows are zero-based: the analysis layout puts headers at index 3 (row 4) and data from index
    // 4 (row 5); the page layout uses 0 and 1.
    const lxw_row_t headerRow = analysis ? 3 : 0;
    const lxw_row_t firstRow = headerRow + 1;
    // Each column starts at the default width; the title is never measured, so it does not widen
    // column A.
    std::vector<double> widths(size_t(columns), kMinWidth);

    lxw_format *headerFormat = nullptr;
    if (analysis) {
        lxw_format *title = workbook_add_format(wb);
        format_set_bold(title);
        format_set_font_size(title, 16);
        format_set_align(title, LXW_ALIGN_CENTER);
        format_set_align(title, LXW_ALIGN_VERTICAL_CENTER);
        format_set_pattern(title, LXW_PATTERN_SOLID);
        format_set_bg_color(title, kTitleFill);
        const QByteArray text = Layout.Title.toUtf8();
        // A merge needs at least two cells, so with one column, or none, the title is written into
        // A1 alone.
        lxw_error e = columns > 1 ? worksheet_merge_range(ws, 0, 0, 0, lxw_col_t(columns - 1),
                                                          text.constData(), title)
                                  : worksheet_write_string(ws, 0, 0, text.constData(), title);
        if (e != LXW_NO_ERROR) {
            Error = ErrorText(e);
            return false;
        }
        headerFormat = workbook_add_format(wb);
        format_set_bold(headerFormat);
        format_set_font_size(headerFormat, 11);
        format_set_pattern(headerFormat, LXW_PATTERN_SOLID);
        format_set_bg_color(headerFormat, kHeaderFill);
    }
    for (int c = 0; c < columns; ++c) {
        const QByteArray text = Layout.Headers[c].toUtf8();
        // In the page layout headerFormat is null, so the headers get the default format.
        worksheet_write_string(ws, headerRow, lxw_col_t(c), text.constData(), headerFormat);
        widths[size_t(c)] = std::max(widths[size_t(c)], SheetColumnWidth(Layout.Headers[c]));
    }
    for (int r = 0; r < Rows.Rows; ++r) {
        const lxw_row_t row = firstRow + lxw_row_t(r);
        for (int c = 0; c < columns; ++c) {
            // Without a Cell callback every data cell stays blank.
            const QVariant v = Rows.Cell ? Rows.Cell(r, c) : QVariant();
            // Null values and empty texts write nothing and do not widen the column.
            if (v.isNull()) continue;
            lxw_error e;
            double width;
            if (IsNumber(v)) {
                const double d = v.toDouble();
                e = worksheet_write_number(ws, row, lxw_col_t(c), d, nullptr);
                // A number's width is estimated from its 15-digit text, not from the cell's
                // display format.
                width = SheetColumnWidth(NumberText(d));
            } else {
                const QString t = v.toString();
                if (t.isEmpty()) continue;
                const QByteArray bytes = t.toUtf8();
                e = worksheet_write_string(ws, row, lxw_col_t(c), bytes.constData(), nullptr);
                width = SheetColumnWidth(t);
            }
            if (e != LXW_NO_ERROR) {
                Error = ErrorText(e);
                return false;
            }
            if (width > widths[size_t(c)]) widths[size_t(c)] = width;
        }
    }
    for (int c = 0; c < columns; ++c)
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), widths[size_t(c)], nullptr);
    closed = true;
    const lxw_error e = workbook_close(wb);
    if (e != LXW_NO_ERROR) {
        Error = ErrorText(e);
        return false;
    }
    return true;
}

TSheetRows ModelRows(const TQueryTableModel &Model, const QStringList &Fields)
{
    TSheetRows rows;
    rows.Rows = Model.RowCount();
    // The model is captured by reference and must outlive the returned rows; Fields is copied into
    // the callback.
    rows.Cell = [&Model, Fields](int Row, int Column) -> QVariant {
        // A column beyond the field list gives a blank cell.
        if (Column < 0 || Column >= Fields.size()) return {};
        const QVariant v = Model.Value(Row, Fields[Column]);
        if (v.isNull() || IsNumber(v)) return v;
        // Texts come from Model.Text, the form the grid displays, rather than the raw stored
        // value.
        return Model.Text(Row, Fields[Column]);
    };
    return rows;
}

std::function<bool(const QString &Path)> &SpreadsheetOpener()
{
    // Created once on first use; assigning to the returned reference replaces it for every later
    // export.
    static std::function<bool(const QString &)> opener = [](const QString &Path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(Path));
    };
    return opener;
}

QString ExportToSpreadsheet(TWorkContext &Context, const TSheetLayout &Layout,
                            const TSheetRows &Rows)
{
    QString name = Layout.SheetName;
    // Slashes, backslashes and whitespace become '_': "Permit list" gives
    // "Permit_list-XXXXXX.xlsx", with the X's replaced by unique characters.
    for (QChar &c : name)
        if (c == u'/' || c == u'\\' || c.isSpace()) c = u'_';
    QTemporaryFile file(ExportFolder() + u'/' + name + QStringLiteral("-XXXXXX.xlsx"));
    // The file must outlive this object, because the opened program reads it after the function
    // returns.
    file.setAutoRemove(false);
    if (!file.open()) {
        ShowWindowError(&Context, QStringLiteral("Cannot create ") + file.fileTemplate());
        return {};
    }
    const QString path = file.fileName();
    // Closed before writing so the library opens the reserved path on its own.
    file.close();
    QString error;
    if (!WriteSpreadsheet(path, Layout, Rows, error)) {
        // A half-written workbook is removed before the error is shown.
        QFile::remove(path);
        ShowWindowError(&Context, error);
        return {};
    }
    const auto &open = SpreadsheetOpener();
    // A failed open only informs the user; the path is still returned because the workbook exists.
    if (!open || !open(path)) ShowWindowInfo(&Context, QString::fromUtf8(SNoSpreadsheetProgram));
    return path;
}
