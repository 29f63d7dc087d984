// Printing a register on its report form: the form laid out over the rows
// of its query (opened here with the parameters it holds) and shown in the
// modal preview; the call returns when the preview closes.
#pragma once

#include <QStringList>

#include "app/shell/kit/PageDecl.h"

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

// The register print of a page whose rows carry R_STREAM, F_CODE, S_CODE
// and the look-ups "수계명" and "하천명": the selected row (its kind and
// serial) or, with "전체", every row of the selected row's river; the form's
// labels lblStream and lblRiver get the river system and river names.
TReportDecl RowOrRiverReport(const QString &Form);
// The river system and river name look-ups ("수계명", "하천명") by R_STREAM.
std::vector<TLookUpField> RiverNameLookUps();
// Hands a print request to a form and its query: the values named "lbl..."
// fill the form's labels, the others are the query's parameters.
void ApplyPrintRequest(const TPrintRequest &Request, TVyReportForm &Form, TVyQuery &Query);
