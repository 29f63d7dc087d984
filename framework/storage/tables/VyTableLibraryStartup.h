// The start and end of the attribute-table module: at framework start-up
// the table engine library is loaded from the program's folder and bound
// (VyDbfLibrary::Instance()), a missing library is reported in one error
// box ("VyGIS: Unable to load required libtessdb10.so", caption "Error")
// and start-up goes on, and DefaultTableClass becomes TVyNATIVEDbfTable
// in both cases. A loaded library that lacks a function stops start-up
// (std::logic_error naming module VyImpl). At the end the library is freed
// when it was loaded and DefaultTableClass is cleared.
#pragma once

#include <QString>

// Registers the module in the framework's start-up slot gsTableLibrary;
// folder is where libtessdb10.so lives (the program's own folder).
void RegisterTableLibrary(const QString &folder);
