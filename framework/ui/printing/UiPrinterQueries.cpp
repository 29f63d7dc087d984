/*
 * Answers the model's printer queries through Qt: whether any printer is listed, and the logical
 * resolution of the default printer (or of the first listed one). InstallPrinterQueries registers
 * one instance through SetPrinterQueries.
 */
#include "framework/ui/printing/UiPrinterQueries.h"

#include "framework/model/system/VyPrinterQueries.h"

#include <QGuiApplication>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
// Printer enumeration needs a running application object.
bool HaveApplication()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

class TUiPrinterQueries final : public TVyPrinterQueries {
public:
    bool PrinterInstalled() const override
    {
        return HaveApplication() && !QPrinterInfo::availablePrinterNames().isEmpty();
    }

    bool PrinterResolution(int &dpiX, int &dpiY) const override
    {
        if (!PrinterInstalled()) return false;
        QPrinterInfo info = QPrinterInfo::defaultPrinter();
        // When there is no default printer, the first listed one is used; PrinterInstalled has
        // already made sure that the list is not empty.
        if (info.isNull())
            info = QPrinterInfo::printerInfo(QPrinterInfo::availablePrinterNames().first());
        QPrinter printer(info, QPrinter::HighResolution);
        // An invalid printer or a non-positive DPI reports failure and leaves dpiX and dpiY
        // untouched.
        if (!printer.isValid() || printer.logicalDpiX() <= 0 || printer.logicalDpiY() <= 0)
            return false;
        dpiX = printer.logicalDpiX();
        dpiY = printer.logicalDpiY();
        return true;
    }
};
}  // namespace

void InstallPrinterQueries()
{
    SetPrinterQueries(std::make_unique<TUiPrinterQueries>());
}
