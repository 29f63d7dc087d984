// Printing a register page on its official form: the form's own query (and
// detail query, reopened for each row from the row's columns) opened with
// the request's values, look-up fields added to the rows as columns, the
// labels the register fills, the document laid out and previewed modally.
// The queries are closed when the preview has closed.
#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <vector>

#include "app/shell/kit/GridColumn.h"
#include "framework/ui/reports/VyReportForm.h"

class QWidget;
class TDModule;
class TVyReportDocument;

struct TFormJob {
    TVyReportForm Form;
    QString Sql;  // the form's query (Jet SQL with ":PARAM" parameters)
    QList<QPair<QString, QString>> Params;
    std::vector<TLookUpField> LookUps;
    QString DetailSql;  // optional: its parameters take the row's columns of their names
    std::vector<TLookUpField> DetailLookUps;
    QHash<QString, QString> Labels;          // label -> text
    QHash<QString, QString> FirstRowLabels;  // label -> column of the query's first row
};

// Opens the queries and lays the form out (the rows are read at once, so
// the document outlives the queries). Raises EVyDatabaseError.
std::shared_ptr<const TVyReportDocument> BuildFormJob(TFormJob Job, TDModule &Data);

// Builds and previews modally; returns when the preview has closed.
void PreviewFormJob(TFormJob Job, TDModule &Data, QWidget *Parent);
