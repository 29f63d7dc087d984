// The program's start-up wiring, shared by the program and the window
// tests so that both run the same program:
// - InstallProgramServices: the framework services the program installs
//   once per process (the table engine, the vector text reader, printer
//   queries, the default action, the hint command, the text, vector-text
//   and vertex dialogs, the measure balloon, the Korean texts of printing
//   without a printer), and the reporter that shows the lower layers'
//   reports as boxes. The caller starts the framework
//   afterwards (StartFramework / TVyFrameworkScope).
// - TProgramWiring: around one main window, fills the work windows'
//   context (WorkContext()), makes the map links over the main view and
//   installs the map panels; its end empties
//   the context again.
#pragma once

#include <memory>

#include <QString>

#include "app/shell/kit/Reporter.h"

class TDModule;
class TfrmMain;

// Folder: where the table engine's library lies.
void InstallProgramServices(const QString &TableLibraryFolder);

class TMapLinks;

class TProgramWiring {
public:
    TProgramWiring(TfrmMain &Main, TDModule *Data);
    ~TProgramWiring();
    TProgramWiring(const TProgramWiring &) = delete;
    TProgramWiring &operator=(const TProgramWiring &) = delete;

    TBoxReporter Reporter;
    std::unique_ptr<TMapLinks> Links;
};
