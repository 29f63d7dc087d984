/*
 * Picks the device a layout prints on: the system default printer if there is one, otherwise the
 * first available printer, otherwise a PDF file. The PDF file is used only when the user agrees
 * and names it; declining or giving no name returns false.
 */
#include "framework/ui/layout/VyLayoutPrinter.h"

#include <QPrinter>
#include <QPrinterInfo>

#include "framework/ui/printing/VyPrintToPdf.h"

bool VyPrepareLayoutPrinter(QPrinter &printer)
{
    const QPrinterInfo installed = QPrinterInfo::defaultPrinter();
    if (!installed.isNull()) {
        printer.setPrinterName(installed.printerName());
        return true;
    }
    if (!QPrinterInfo::availablePrinters().isEmpty()) {
        printer.setPrinterName(QPrinterInfo::availablePrinters().first().printerName());
        return true;
    }
    if (!VyAskPrintToPdf()) return false;
    const QString name = VyAskPdfFileName(printer.docName());
    if (name.isEmpty()) return false;
    // The output switches to PDF only once a file name is known, so a decline leaves the printer
    // unchanged.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(name);
    return true;
}
