// Puts the style-sample painters of the style boxes behind the sample
// columns of table entities (line types, brush patterns, symbols).
#pragma once

void InstallTableSamplePainters();
