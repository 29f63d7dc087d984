// A laid-out report to a PDF file or to a printer, both through
// TVyReportDocument::PaintPage at the form's nominal scale (1 mm on the
// form is 1 mm on the paper).
#pragma once

#include <QString>

class QPrinter;
class TVyReportDocument;

// Writes every page to a PDF file on the form's paper, the Nanum fonts
// embedded. False (with the reason in error) when the file cannot be
// written.
bool VyWriteReportPdf(const TVyReportDocument &doc, const QString &fileName,
                      QString *error = nullptr);

// Sets the printer's paper and orientation from the form.
void VySetPrinterPage(const TVyReportDocument &doc, QPrinter &printer);

// Prints the pages fromPage..toPage (from 1; 0 for all) on the printer: its
// paper and orientation are taken from the form, the page is placed from the
// paper's corner so the printable area shows the form at its own size.
bool VyPrintReport(const TVyReportDocument &doc, QPrinter &printer, QString *error = nullptr,
                   int fromPage = 0, int toPage = 0);
