#pragma once
// What the model asks about the system's printers. The model links no
// printing library: the user-interface area installs the answers at
// start-up (InstallPrinterQueries, framework/ui/printing). Until something
// is installed, the system has no printer.

#include <memory>

class TVyPrinterQueries {
public:
    virtual ~TVyPrinterQueries() = default;
    // True when the system knows at least one printer.
    virtual bool PrinterInstalled() const = 0;
    // The logical resolution of the default printer (else the first one);
    // false when there is none or it cannot be read.
    virtual bool PrinterResolution(int &dpiX, int &dpiY) const = 0;
};

// Replaces the installed queries (null removes them).
void SetPrinterQueries(std::unique_ptr<TVyPrinterQueries> queries);
// The installed queries, null when none are.
const TVyPrinterQueries *PrinterQueries();
