// The printer a page layout prints on: the installed default printer,
// or, when no printer is installed, a PDF file the user names (the user
// is asked first; false when the user declines or cancels).
#pragma once

class QPrinter;

bool VyPrepareLayoutPrinter(QPrinter &printer);
