/*
 * Keeps the one installed printer-queries object in a function-local static, which
 * SetPrinterQueries replaces or clears; PrinterInstalled answers false until one is installed.
 */
#include "framework/model/system/VyPrinterQueries.h"

#include "framework/model/system/VySystem.h"

namespace {
std::unique_ptr<TVyPrinterQueries> &Installed()
{
    static std::unique_ptr<TVyPrinterQueries> queries;
    return queries;
}
}  // namespace

void SetPrinterQueries(std::unique_ptr<TVyPrinterQueries> queries)
{
    Installed() = std::move(queries);
}

const TVyPrinterQueries *PrinterQueries()
{
    return Installed().get();
}

bool PrinterInstalled()
{
    const TVyPrinterQueries *q = PrinterQueries();
    return q && q->PrinterInstalled();
}
