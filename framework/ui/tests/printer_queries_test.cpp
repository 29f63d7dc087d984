/*
 * Checks that the printer queries backed by Qt, once installed, report printer presence the same
 * way QPrinterInfo does, and that a printer grapher takes its resolution from those queries or
 * falls back to 300 dpi. A Qt application must exist before printer information is read. The
 * queries are set to null at the start, so "no printer" can be checked first, and set to null
 * again at the end.
 */
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/system/VyPrinterQueries.h"
#include "framework/model/system/VySystem.h"
#include "framework/ui/printing/UiPrinterQueries.h"

#include <QGuiApplication>
#include <QPrinterInfo>

#include <gtest/gtest.h>

namespace {
void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "printer_queries_test";
    static char *argv[] = {name, nullptr};
    // The statics keep argc and argv alive as long as the application, as QGuiApplication
    // requires, and the function-local static builds the application only on the first call.
    static QGuiApplication app(argc, argv);
}
}  // namespace

// The installed queries answer what Qt's printing support knows, and the
// printer grapher takes the printer's resolution or 300 dpi without one.
TEST(PrinterQueries, InstalledQueriesAnswerForTheModel)
{
    EnsureApplication();
    SetPrinterQueries(nullptr);
    EXPECT_FALSE(PrinterInstalled());
    InstallPrinterQueries();
    ASSERT_NE(PrinterQueries(), nullptr);
    // Having no queries installed must read as no printer, so this check depends on the reset
    // above.
    const bool any = !QPrinterInfo::availablePrinterNames().isEmpty();
    EXPECT_EQ(PrinterInstalled(), any);
    int dpiX = 0, dpiY = 0;
    const bool known = PrinterQueries()->PrinterResolution(dpiX, dpiY);
    if (!any) {
        EXPECT_FALSE(known);
    }
    TVyGrapher printer(true);
    EXPECT_EQ(printer.PrinterDpiX, known ? dpiX : 300);
    EXPECT_EQ(printer.PrinterDpiY, known ? dpiY : 300);
    SetPrinterQueries(nullptr);
}
