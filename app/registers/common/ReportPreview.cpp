/*
 * Previews register reports from a query or from a model's rows. It also holds shared
 * declarations: the row-or-river parameters, the look-ups naming the stream system and river, and
 * the split of a print request into labels and query parameters.
 */
#include "app/registers/common/ReportPreview.h"

#include <memory>

#include "app/shell/kit/QueryTableModel.h"
#include "framework/storage/database/VyDatabase.h"
#include "framework/ui/reports/VyReportDocument.h"
#include "framework/ui/reports/VyReportPreview.h"
#include "framework/ui/reports/VyReportForm.h"

void PreviewQueryReport(const TVyReportForm &Form, TVyQuery *Query, QWidget *Parent)
{
    std::shared_ptr<TVyReportDocument> doc;
    if (Query) {
        // Opened here and closed again before the preview shows, so callers set its parameters
        // beforehand.
        Query->Open();
        TVyQueryRows rows(*Query);
        doc = std::make_shared<TVyReportDocument>(TVyReportDocument::Build(Form, &rows));
        Query->Close();
    } else {
        // Without a query, the form is built with no rows.
        doc = std::make_shared<TVyReportDocument>(TVyReportDocument::Build(Form, nullptr));
    }
    VyShowReportPreview(doc, Parent);
}

void PreviewModelReport(const TVyReportForm &Form, const TQueryTableModel &Model,
                        const QStringList &Fields, QWidget *Parent)
{
    // Copies the listed fields of every model row, in Fields order, into an in-memory table.
    TVyReportTable rows(Fields);
    for (int r = 0; r < Model.RowCount(); ++r) {
        std::vector<QVariant> values;
        values.reserve(size_t(Fields.size()));
        for (const QString &f : Fields) values.push_back(Model.Value(r, f));
        rows.AddRow(std::move(values));
    }
    VyShowReportPreview(std::make_shared<TVyReportDocument>(TVyReportDocument::Build(Form, &rows)),
                        Parent);
}

TReportDecl RowOrRiverReport(const QString &Form)
{
    // lblStream and lblRiver name the columns 수계명 and 하천명, which RiverNameLookUps adds.
    return TReportDecl(
        Form, {TReportParam(QStringLiteral("VF_CODE"), QStringLiteral("F_CODE")),
               TReportParam(QStringLiteral("VS_CODE"), QStringLiteral("S_CODE")),
               TReportParam(QStringLiteral("VR_STREAM"), QStringLiteral("R_STREAM"), {}, false),
               TReportParam(QStringLiteral("lblStream"), QStringLiteral("수계명"), {}, false),
               TReportParam(QStringLiteral("lblRiver"), QStringLiteral("하천명"), {}, false)});
}

std::vector<TLookUpField> RiverNameLookUps()
{
    // Both look-ups key on R_STREAM in qryHa_Basic; one yields R_SYSTEM as 수계명, the other HANAME
    // as 하천명.
    return {{QStringLiteral("수계명"), QStringLiteral("R_STREAM"), QStringLiteral("qryHa_Basic"),
             QStringLiteral("R_STREAM"), QStringLiteral("R_SYSTEM")},
            {QStringLiteral("하천명"), QStringLiteral("R_STREAM"), QStringLiteral("qryHa_Basic"),
             QStringLiteral("R_STREAM"), QStringLiteral("HANAME")}};
}

void ApplyPrintRequest(const TPrintRequest &Request, TVyReportForm &Form, TVyQuery &Query)
{
    // Names starting with "lbl" fill form labels; every other name becomes a query parameter.
    for (const auto &[name, value] : Request.Params)
        if (name.startsWith(QStringLiteral("lbl")))
            Form.SetText(name, value);
        else
            Query.SetParam(name, value);
}
