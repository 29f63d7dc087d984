/*
 * Sends a laid-out report either to a PDF file or to a printer, and both paths end in PaintPages.
 * PaintPages opens one painter on the device, starts a new device page between report pages, and
 * has TVyReportDocument::PaintPage draw each page at the device's pixels per millimetre.
 * FormLayout gives both devices the form's paper with zero margins, so the origin is the paper's
 * corner.
 */
#include "framework/ui/reports/VyReportOutput.h"

#include "framework/ui/reports/VyReportDocument.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace {

// Zero margins in millimetres make the device's drawing origin the paper's top-left corner, which
// is where PaintPage places the form's own coordinates.
QPageLayout FormLayout(const TVyReportDocument &doc)
{
    const TVyReportPage &page = doc.Form().Page;
    return QPageLayout(QPageSize(page.Size), page.Orientation, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

// Paints the pages first..last (from 0) onto a device that starts each page
// at the paper's corner.
bool PaintPages(const TVyReportDocument &doc, QPagedPaintDevice &device, double dpi, int first,
                int last, QString *error)
{
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error) *error = QStringLiteral("출력 장치를 열 수 없습니다.");
        return false;
    }
    // newPage is called only between pages, because the device already starts on a blank first
    // page; calling it before the first page would leave an empty sheet.
    for (int page = first; page <= last; ++page) {
        if (page > first) device.newPage();
        // dpi / 25.4 is pixels per millimetre: at the PDF's 600 dpi it is about 23.62, so 210 mm
        // spans about 4961 pixels.
        doc.PaintPage(painter, page, dpi / 25.4);
    }
    return painter.end();
}

}  // namespace

bool VyWriteReportPdf(const TVyReportDocument &doc, const QString &fileName, QString *error)
{
    {
        // Opening the file for writing first turns an unwritable path into QFile's own error text
        // before any painting starts. The scope closes the file again before QPdfWriter opens it.
        QFile probe(fileName);
        if (!probe.open(QIODevice::WriteOnly)) {
            if (error) *error = probe.errorString();
            return false;
        }
    }
    QPdfWriter writer(fileName);
    writer.setCreator(QCoreApplication::applicationName());
    writer.setTitle(doc.Form().Caption);
    writer.setResolution(600);
    writer.setPageLayout(FormLayout(doc));
    const bool ok = PaintPages(doc, writer, writer.resolution(), 0, doc.PageCount() - 1, error);
    if (!ok && error && error->isEmpty()) *error = QStringLiteral("PDF 파일을 쓸 수 없습니다.");
    return ok;
}

void VySetPrinterPage(const TVyReportDocument &doc, QPrinter &printer)
{
    printer.setFullPage(true);
    printer.setPageLayout(FormLayout(doc));
}

bool VyPrintReport(const TVyReportDocument &doc, QPrinter &printer, QString *error, int fromPage,
                   int toPage)
{
    VySetPrinterPage(doc, printer);
    // Converts the 1-based inclusive range to 0-based indices and clips the end to the page count.
    // For example, fromPage 2 and toPage 5 on a 3-page report give first 1 and last 2. A start
    // past the end prints nothing and still reports success.
    const int first = fromPage > 0 ? fromPage - 1 : 0;
    const int last = toPage > 0 ? std::min(toPage, doc.PageCount()) - 1 : doc.PageCount() - 1;
    if (first > last) return true;
    return PaintPages(doc, printer, printer.resolution(), first, last, error);
}
