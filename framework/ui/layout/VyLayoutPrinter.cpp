#include "framework/ui/layout/VyLayoutPrinter.h"

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>

#include "framework/model/system/VyDialogs.h"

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
    if (ShowMessageBox(QStringLiteral("No printer is installed.\nPrint to a PDF file instead?"),
                       QStringLiteral("Print"), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    const QString name = Dialogs().SaveFileName(QStringLiteral("Print to PDF"), QDir::homePath(),
                                                QStringLiteral("PDF files (*.pdf)"));
    if (name.isEmpty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(name);
    return true;
}
