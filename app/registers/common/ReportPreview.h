// Printing a register on its report form: the form laid out over the rows
// of its query (opened here with the parameters it holds) and shown in the
// modal preview; the call returns when the preview closes.
#pragma once

#include <QStringList>

class QWidget;
class TQueryTableModel;
class TVyQuery;
struct TVyReportForm;

// Raises what the query raises when it cannot be opened; the query is
// closed again on return.
void PreviewQueryReport(const TVyReportForm &Form, TVyQuery *Query, QWidget *Parent);

// The rows as a window's grid holds them (look-up fields as names): the
// named fields of every row of the model.
void PreviewModelReport(const TVyReportForm &Form, const TQueryTableModel &Model,
                        const QStringList &Fields, QWidget *Parent);
