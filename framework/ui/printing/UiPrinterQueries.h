#pragma once
// The printer queries of the model answered through Qt's printing support.

// Installs them (SetPrinterQueries); the program's start-up calls it once.
void InstallPrinterQueries();
