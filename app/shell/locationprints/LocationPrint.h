// Printing a location map ("약도생성") from a facility search: the main
// view's picture and the fields of the search's current row on the kind's
// report form, shown in the modal report preview.
//
// While the print runs the search window's busy flag is set (its search
// then returns at once) and the window is no longer stay-on-top, so the
// preview comes to the front; both come back on every path, errors
// included. The picture goes to "Temp.JPG" in the user's private temporary
// folder (never the program's folder); the next print overwrites it.
#pragma once

#include "app/shell/locationprints/LocationPrintForms.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class TVyQuery;
class TVyReportDocument;

// The search's current row as text by field name; empty when the search
// found nothing (the labels then print empty).
using TLocationRow = QHash<QString, QString>;

// The current row of a search query as text (empty at the end or when the
// query is closed).
TLocationRow LocationRowOf(const TVyQuery &query);

// The path of the scratch picture: "Temp.JPG" in the private temporary
// folder; empty when that folder cannot be made.
QString LocationScratchImage();

// The form of that kind filled from the row, the picture taken from
// imageFile.
TVyReportForm FilledLocationForm(TLocationKind kind, const TLocationRow &row,
                                 const QString &imageFile);

// Runs the whole print for a search window (steps: map-open check, busy
// flag and stay-on-top off, picture saved from WorkContext().View, form
// filled, modal preview, flag and stay-on-top back). Failures are shown
// through WorkContext().Reporter (or the message box) and never leave the
// window busy or below other windows.
void PrintLocationMap(TLocationKind kind, QWidget *searchWindow, bool &busy,
                      const TLocationRow &row);

// The same steps for a form of the caller's: FormFor gets the saved
// picture's path and returns the filled form.
void PrintLocationForm(QWidget *window, bool &busy,
                       const std::function<TVyReportForm(const QString &imageFile)> &FormFor);
