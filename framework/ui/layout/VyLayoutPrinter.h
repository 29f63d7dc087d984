// The printer a page layout prints on: the installed default printer,
// or, when no printer is installed, a PDF file the user names (the user
// is asked first; false when the user declines or cancels). The file
// dialog proposes the printer's document name (QPrinter::docName, the
// map's name) with ".pdf" (VyPrintToPdf.h).
#pragma once

class QPrinter;

bool VyPrepareLayoutPrinter(QPrinter &printer);
